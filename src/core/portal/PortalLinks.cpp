#include "PortalLinks.h"

#include "NumberText.h"

#include <atomic>

namespace {

std::atomic<BrowserLauncher*> g_launcher{nullptr};

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool Open(const std::string& address)
{
    BrowserLauncher* launcher = g_launcher.load();
    return launcher && launcher->OpenAddress(address);
}

}  // namespace

std::string PercentEncode(const std::string& text)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += DIGITS[c >> 4];
            out += DIGITS[c & 0x0F];
        }
    }
    return out;
}

std::string PortalURL(const PortalSettings& settings)
{
    return settings.online_upd_server_name + "/index.php?controller=Products&action=user_product_login&Id=";
}

std::string RegisterAddress(const PortalSettings& settings, const std::string& access_key,
                            const std::string& serial_text)
{
    return "https://" + PortalURL(settings) + PercentEncode(access_key) + "&SerNr=" + PercentEncode(serial_text);
}

std::string ToolUpdateAddress(const PortalSettings& settings)
{
    return "https://" + settings.online_upd_server_name +
           "/index.php?controller=products&action=DownloadTool&id=da_ZazodaDovev";
}

std::string MailBody(const std::string& type_name, std::uint32_t serial)
{
    return "Hallo ZOR-Team\n\nIch bitte um Freischaltung der neuesten Software zum Update\nHardware Typ: " +
           type_name + "\nSerial: " + FormatC("%i", static_cast<int>(serial));
}

std::string MailTarget(const PortalSettings& settings, std::uint32_t serial, std::uint32_t hw_id,
                       std::uint32_t fw_version, const std::string& type_name)
{
    const std::string subject = "Update:" + FormatC("%10.10i", static_cast<int>(serial)) + "#" +
                                FormatC("%10.10X", static_cast<unsigned>(hw_id)) +
                                FormatC("%i", static_cast<int>(serial)) + "_Now_" +
                                FormatC("%i", static_cast<int>(fw_version));
    std::string body;
    for (char c : MailBody(type_name, serial)) {
        if (c == '\n')
            body += "\r\n";
        else
            body += c;
    }
    return "mailto:" + settings.update_mail_address + "?subject=" + PercentEncode(subject) +
           "&body=" + PercentEncode(body);
}

void SetBrowserLauncher(BrowserLauncher* launcher)
{
    g_launcher.store(launcher);
}

BrowserLauncher* GetBrowserLauncher()
{
    return g_launcher.load();
}

bool OpenRegisterPage(const PortalSettings& settings, const std::string& access_key, const std::string& serial_text)
{
    return Open(RegisterAddress(settings, access_key, serial_text));
}

bool OpenToolUpdatePage(const PortalSettings& settings)
{
    return Open(ToolUpdateAddress(settings));
}
