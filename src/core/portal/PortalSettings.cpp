/*
 * Finds, reads and checks the portal settings file and keeps the result for the whole process.
 * PortalSettingsAtStart runs LoadAtStart once; this has ChoosePortalSettings pick the first
 * existing file from the search paths and stores its values in g_settings only when they are
 * valid. LoadPortalSettings reads the file, and ParsePortalSettings checks each line and then the
 * set as a whole. An existing but invalid file ends the search: the next path is not tried in its
 * place.
 */
#include "PortalSettings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <unistd.h>

namespace {

bool IsAlnum(char c)
{
    // Plain comparisons keep the result independent of the locale and also work for negative char
    // values, which std::isalnum does not accept.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsUpperAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string_view Trim(std::string_view s)
{
    // '\r' counts as blank so that files with Windows line ends read the same; '\n' is already
    // gone, as the parser splits there.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool IsHostName(std::string_view name)
{
    if (name.empty() || name.size() > 253)
        return false;
    std::size_t label = 0;
    // Runs one step past the end so that the last label gets the same check as one closed by a
    // dot. This also refuses a trailing dot, which leaves a label of length 0.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '.') {
            // The test for length 0 must stay first: it stops a leading dot before name[i - 1]
            // would reach in front of the text. In "ab.-c" the last label has length 2 at i = 5,
            // so name[3], its '-', fails the name.
            if (label == 0 || label > 63 || name[i - 1] == '-' || name[i - label] == '-')
                return false;
            label = 0;
            continue;
        }
        if (!IsAlnum(name[i]) && name[i] != '-')
            return false;
        ++label;
    }
    return true;
}

bool ParseUnsigned(std::string_view s, unsigned long max, unsigned long& value)
{
    // Ten digits cannot overflow a 64-bit unsigned long, so the range check after the loop sees
    // the true number. On a false return, value may already have been changed.
    if (s.empty() || s.size() > 10)
        return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value <= max;
}

bool ParseSwapPairs(std::string_view text, std::array<std::pair<unsigned, unsigned>, 3>& pairs)
{
    std::size_t n = 0;
    while (true) {
        // Trimming in each round skips any run of blanks between the pairs and lets trailing
        // blanks end the loop.
        text = Trim(text);
        if (text.empty())
            break;
        const std::size_t end = text.find_first_of(" \t");
        const std::string_view item = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
        const std::size_t colon = item.find(':');
        // A fourth pair is refused here, before it would be written past the end of the array.
        // Blanks around the colon fail too: "3 : 7" yields the item "3", which has none.
        if (colon == std::string_view::npos || n == pairs.size())
            return false;
        unsigned long a = 0;
        unsigned long b = 0;
        if (!ParseUnsigned(item.substr(0, colon), kPortalKeyLength - 1, a) ||
            !ParseUnsigned(item.substr(colon + 1), kPortalKeyLength - 1, b))
            return false;
        pairs[n++] = {static_cast<unsigned>(a), static_cast<unsigned>(b)};
    }
    // Fewer than three pairs is also an error. "0:5 2:9 11:19" passes, 19 being the highest
    // position allowed. Pairs read before an error stay in the array, which is why the parser
    // passes its local copy.
    return n == pairs.size();
}

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

std::string OwnExecutable()
{
    char buf[4096];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    return std::string(buf, static_cast<std::size_t>(n));
}

// The path without its last part and the slashes before it; empty when
// nothing is left but the root.
std::string ParentOf(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    const std::size_t slash = path.find_last_of('/', end == 0 ? 0 : end - 1);
    if (slash == std::string::npos)
        return std::string();
    // Repeated slashes before the last part go as well: "/usr//bin/" gives "/usr". For "/zor"
    // nothing is left, and callers take the empty result as the root.
    std::size_t keep = slash;
    while (keep > 0 && path[keep - 1] == '/')
        --keep;
    return path.substr(0, keep);
}

bool FileExists(const std::string& path)
{
    // Asks only whether the file is there. One that exists but may not be read is still chosen and
    // then reported as "cannot be read".
    return ::access(path.c_str(), F_OK) == 0;
}

// Written only by LoadAtStart under g_once and not changed afterwards, so later readers need no
// lock.
PortalSettings g_settings;
std::once_flag g_once;

void LoadAtStart()
{
    const std::vector<std::string> paths = PortalSettingsSearchPaths();
    PortalSettingsChoice choice = ChoosePortalSettings(paths);
    if (choice.valid)
        g_settings = std::move(choice.settings);
    else if (choice.index < paths.size())
        std::printf("portal settings: %s: %s\n", paths[choice.index].c_str(), choice.error.c_str());
    else
        std::printf("portal settings: no settings file found\n");
    // Output to a file or pipe is buffered in blocks; flushing makes the message appear at once.
    std::fflush(stdout);
}

}  // namespace

bool IsValidPortalHost(std::string_view host)
{
    const std::size_t colon = host.find(':');
    if (colon == std::string_view::npos)
        return IsHostName(host);
    unsigned long port = 0;
    // Everything after the first colon must be a number, so a second colon, an empty port and port
    // 0 are all refused.
    return IsHostName(host.substr(0, colon)) && ParseUnsigned(host.substr(colon + 1), 65535, port) && port > 0;
}

bool IsValidMailAddress(std::string_view address)
{
    const std::size_t at = address.find('@');
    // The position of '@' equals the length of the part before it, so this limits that part to 1
    // to 64 characters. A second '@' fails later, in IsHostName.
    if (at == std::string_view::npos || at == 0 || at > 64)
        return false;
    for (char c : address.substr(0, at)) {
        if (!IsAlnum(c) && c != '.' && c != '_' && c != '+' && c != '-')
            return false;
    }
    return IsHostName(address.substr(at + 1));
}

bool ParsePortalSettings(std::string_view text, PortalSettings& out, std::string* error)
{
    // Values are collected in a local object and moved to the caller's only at the very end, so an
    // error at any point leaves `out` untouched.
    PortalSettings s;
    std::set<std::string> seen;
    static constexpr const char* kSettingNames[] = {"online_upd_server_name", "update_mail_address", "private_key",
                                            "alphabet", "swap_pairs"};
    unsigned line_no = 0;
    while (!text.empty()) {
        ++line_no;
        const std::size_t nl = text.find('\n');
        const std::string_view line = Trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            SetError(error, "line " + std::to_string(line_no) + ": expected name = value");
            return false;
        }
        const std::string name(Trim(line.substr(0, eq)));
        const std::string_view value = Trim(line.substr(eq + 1));
        bool known = false;
        for (const char* n : kSettingNames)
            known = known || name == n;
        if (!known) {
            // The message gives the line number and not the text, so a mistyped line that holds a
            // key does not reach the output.
            SetError(error, "line " + std::to_string(line_no) + ": unknown setting");
            return false;
        }
        if (!seen.insert(name).second) {
            SetError(error, name + " is given twice");
            return false;
        }
        if (name == "online_upd_server_name") {
            if (!IsValidPortalHost(value)) {
                SetError(error, name + " must be a host name with an optional :port");
                return false;
            }
            s.online_upd_server_name = value;
        } else if (name == "update_mail_address") {
            if (!IsValidMailAddress(value)) {
                SetError(error, name + " must be an address of the form name@host");
                return false;
            }
            s.update_mail_address = value;
        } else if (name == "private_key") {
            // Key and alphabet are stored unchecked here; their checks follow once the whole file
            // has been read.
            s.private_key = value;
        } else if (name == "alphabet") {
            s.alphabet = value;
        } else if (!ParseSwapPairs(value, s.swap_pairs)) {
            SetError(error, name + " must be three pairs a:b of positions below 20");
            return false;
        }
    }
    // An empty file fails here with the first name in the list. A name with an empty value counts
    // as given and is left to the checks of the values.
    for (const char* n : kSettingNames) {
        if (!seen.count(n)) {
            SetError(error, std::string(n) + " is missing");
            return false;
        }
    }
    // The alphabet: the 26 letters and 10 digits, each exactly once.
    std::set<char> letters;
    bool alphabet_ok = s.alphabet.size() == kPortalAlphabetLength;
    // 36 characters, all from a set of 36 and none repeated, must be the complete set.
    // insert(c).second is false for a repeated character.
    for (char c : s.alphabet)
        alphabet_ok = alphabet_ok && IsUpperAlnum(c) && letters.insert(c).second;
    if (!alphabet_ok) {
        SetError(error, "alphabet must hold A-Z and 0-9, each once");
        return false;
    }
    bool key_ok = s.private_key.size() == kPortalKeyLength;
    // Testing for A-Z and 0-9 is enough, since the alphabet has just been shown to contain all of
    // them.
    for (char c : s.private_key)
        key_ok = key_ok && IsUpperAlnum(c);
    if (!key_ok) {
        SetError(error, "private_key must be 20 characters of the alphabet");
        return false;
    }
    out = std::move(s);
    return true;
}

bool LoadPortalSettings(const std::string& path, PortalSettings& out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot be read");
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        SetError(error, "cannot be read");
        return false;
    }
    if (text.size() > 65536) {
        SetError(error, "is too large");
        return false;
    }
    return ParsePortalSettings(text, out, error);
}

std::string SystemConfigDirFor(const std::string& executable)
{
    if (executable.empty() || executable.front() != '/')
        return std::string();
    const std::string bin_dir = ParentOf(executable);
    if (bin_dir.empty())
        return std::string();  // a program in the root folder has no prefix above it
    const std::string prefix = ParentOf(bin_dir);
    // "/usr/bin/x" and "/bin/x" both lead to "/etc", while "/usr/local/bin/x" leads to
    // "/usr/local/etc".
    if (prefix.empty() || prefix == "/usr")
        return "/etc";
    return prefix + "/etc";
}

std::vector<std::string> PortalSettingsSearchPaths(const char* xdg, const char* home, const std::string& executable)
{
    std::vector<std::string> paths;
    // A relative XDG_CONFIG_HOME is ignored in favour of HOME. An absolute one rules HOME out,
    // even when no settings file exists under it.
    if (xdg && xdg[0] == '/')
        paths.push_back(std::string(xdg) + "/zor-config/portal.conf");
    else if (home && home[0] != '\0')
        paths.push_back(std::string(home) + "/.config/zor-config/portal.conf");
    const std::string etc = SystemConfigDirFor(executable);
    if (!etc.empty())
        paths.push_back(etc + "/zor-config/portal.conf");
    return paths;
}

std::vector<std::string> PortalSettingsSearchPaths()
{
    return PortalSettingsSearchPaths(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), OwnExecutable());
}

PortalSettingsChoice ChoosePortalSettings(const std::vector<std::string>& paths)
{
    PortalSettingsChoice choice;
    // Stops at the first existing file, or at paths.size() when there is none, which LoadAtStart
    // uses to tell the two cases apart.
    while (choice.index < paths.size() && !FileExists(paths[choice.index]))
        ++choice.index;
    if (choice.index < paths.size())
        choice.valid = LoadPortalSettings(paths[choice.index], choice.settings, &choice.error);
    return choice;
}

const PortalSettings& PortalSettingsAtStart()
{
    // Threads that call at the same time wait until the first has finished loading. The file is
    // not read again, so a change to it takes effect at the next start of the program.
    std::call_once(g_once, LoadAtStart);
    return g_settings;
}
