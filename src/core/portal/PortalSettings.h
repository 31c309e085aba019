// The settings of the maker's web portal, read once at start from one
// settings file: the default installed with the program in the system's
// configuration folder of its installation prefix (/etc/zor-config/portal.conf
// for the prefix /usr, <prefix>/etc/zor-config/portal.conf otherwise, and
// <build>/etc/zor-config/portal.conf in the build tree), or the user's own
// file ($XDG_CONFIG_HOME/zor-config/portal.conf, else
// ~/.config/zor-config/portal.conf), which replaces it when present.
//
// The file holds "name = value" lines; blank lines and lines beginning with
// '#' are skipped. Every name below must appear once:
//   online_upd_server_name  host name of the portal, optionally ":port"
//   update_mail_address     the maker's address for update requests by mail
//   private_key             the tool key: 20 characters of the alphabet
//   alphabet                A-Z and 0-9, each once, in the key scrambler's order
//   swap_pairs              three pairs "a:b" of positions below 20, blank separated
//
// The tool key, the alphabet and the swap pairs are never printed, logged
// or shown; the loader's messages name the setting, not its value.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::size_t kPortalKeyLength = 20;
inline constexpr std::size_t kPortalAlphabetLength = 36;

struct PortalSettings {
    std::string online_upd_server_name;
    std::string update_mail_address;
    std::string private_key;
    std::string alphabet;
    std::array<std::pair<unsigned, unsigned>, 3> swap_pairs{};
};

// A host name (letters, digits, '-', labels joined by '.') with an optional
// ":port" (1 to 65535).
bool IsValidPortalHost(std::string_view host);
// local@domain with letters, digits and ". _ + -" in the local part and a
// host name as domain.
bool IsValidMailAddress(std::string_view address);

// Reads settings from the text of a settings file. On failure `out` is left
// as it was and *error names the first problem (line number or setting).
bool ParsePortalSettings(std::string_view text, PortalSettings& out, std::string* error = nullptr);
// The same from a file.
bool LoadPortalSettings(const std::string& path, PortalSettings& out, std::string* error = nullptr);

// The system's configuration folder for a program at `executable` (an
// absolute path): the installation prefix is the folder above the
// program's folder; its configuration folder is /etc for the prefixes /usr
// and /, <prefix>/etc otherwise. Pure path logic, no file is looked at.
// Empty when `executable` is not an absolute path with a folder above it.
std::string SystemConfigDirFor(const std::string& executable);

// Where the program looks, in this order: the user's file (from
// XDG_CONFIG_HOME when it is an absolute path, else from HOME; none when
// neither), then the installed default beside the program at `executable`.
// Pure: the arguments stand for the environment and /proc/self/exe.
std::vector<std::string> PortalSettingsSearchPaths(const char* xdg_config_home, const char* home,
                                                   const std::string& executable);
// The same for this process: its environment and its own executable.
std::vector<std::string> PortalSettingsSearchPaths();

// The settings file that counts among `paths`: the first one that exists.
struct PortalSettingsChoice {
    std::size_t index = 0;  // of that file in `paths`; paths.size() when none exists
    bool valid = false;     // it was read and is valid: `settings` holds it
    PortalSettings settings;
    std::string error;      // why it is not valid
};
PortalSettingsChoice ChoosePortalSettings(const std::vector<std::string>& paths);

// The program's settings, read on the first call from the first existing
// file of PortalSettingsSearchPaths(). When no file exists or the file is
// not valid, the reason goes to standard output and every value is empty
// (the portal then counts as unreachable).
const PortalSettings& PortalSettingsAtStart();
