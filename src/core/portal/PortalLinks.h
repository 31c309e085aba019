// The addresses that take the user out of the program: the portal's device
// page (register button), the tool's download page ("Update PC-Tool") and
// the mail-to link of an update request. Values inside an address are
// percent-encoded (RFC 3986 unreserved characters kept, every other byte
// %XX in upper case), so that nothing the portal or the device sends can
// change the address's structure.
#pragma once

#include "PortalSettings.h"

#include <cstdint>
#include <string>

// A-Z a-z 0-9 - . _ ~ kept; every other byte of the UTF-8 text as %XX.
std::string PercentEncode(const std::string& text);

// The register page's address without the key: host +
// "/index.php?controller=Products&action=user_product_login&Id="
std::string PortalURL(const PortalSettings& settings);
// "https://" + PortalURL + key + "&SerNr=" + serial text (both encoded).
std::string RegisterAddress(const PortalSettings& settings, const std::string& access_key,
                            const std::string& serial_text);
// "https://" + host + "/index.php?controller=products&action=DownloadTool&id=da_ZazodaDovev"
std::string ToolUpdateAddress(const PortalSettings& settings);

// The mail-to target of an update request: the maker's update address,
// subject "Update:" + serial "%10.10i" + "#" + HW_ID "%10.10X" + serial
// "%i" + "_Now_" + firmware version "%i", and the request text with the
// controller's type name and serial; subject and body encoded per RFC 6068,
// line ends "%0D%0A".
std::string MailTarget(const PortalSettings& settings, std::uint32_t serial, std::uint32_t hw_id,
                       std::uint32_t fw_version, const std::string& type_name);
// The body of that mail as the user reads it ("\n" line ends).
std::string MailBody(const std::string& type_name, std::uint32_t serial);

// Opens an address in the system's browser or mail program. The program
// installs the toolkit's launcher at start; tests install one that records.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    // False when no program could be started for the address.
    virtual bool OpenAddress(const std::string& address) = 0;
};

// Installs the launcher (null: none; addresses are then not opened).
void SetBrowserLauncher(BrowserLauncher* launcher);
BrowserLauncher* GetBrowserLauncher();

// The caption of the box that tells the user a link did not open (UTF-8).
inline constexpr char kLinkFailedCaption[] = "Link nicht geöffnet";

// What a click on a link came to.
struct LinkOpening {
    bool opened = false;  // the launcher started a program
    std::string address;  // what was handed to the launcher
    std::string failure;  // not opened: what the user is told (UTF-8)
};

// The text for a web address that no browser opened: it names the address
// so that the user can open it by hand.
std::string BrowserFailureText(const std::string& address);
// The text for a mail-to link that no mail program opened: recipient,
// subject and body as the user would write them by hand. A target that is
// no mail-to link is named as it is.
std::string MailFailureText(const std::string& target);

// The register button: opens RegisterAddress.
LinkOpening OpenRegisterPage(const PortalSettings& settings, const std::string& access_key,
                             const std::string& serial_text);
// "Update PC-Tool": opens ToolUpdateAddress.
LinkOpening OpenToolUpdatePage(const PortalSettings& settings);
// The mail link: opens its target (MailTarget of the last login).
LinkOpening OpenMailLink(const std::string& target);
