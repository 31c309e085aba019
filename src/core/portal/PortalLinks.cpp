/*
 * Builds the web and mail-to addresses that lead out of the program and hands them to one
 * installed launcher. The Open... functions at the end pair an address with the text to show on
 * failure, and both pass through Open, which fills the LinkOpening. Until SetBrowserLauncher has
 * installed a launcher, each attempt ends with that failure text. The mail failure text is won
 * back from the finished target, so the decoding helpers here must stay the inverse of
 * PercentEncode and of the query layout in MailTarget.
 */
#include "PortalLinks.h"

#include "NumberText.h"

#include <algorithm>
#include <atomic>

namespace {

// Not owned: nothing here deletes the launcher, so it must outlive its installation.
std::atomic<BrowserLauncher*> g_launcher{nullptr};

bool IsUnreserved(unsigned char c)
{
    // Spelled out as ASCII ranges, so the answer doesn't depend on the locale and bytes from 0x80
    // up are never kept.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Hands the address to the launcher; without one nothing is opened.
LinkOpening Open(const std::string& address, std::string (*failure_text)(const std::string&))
{
    LinkOpening r;
    r.address = address;
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces the launcher in between.
    BrowserLauncher* launcher = g_launcher.load();
    r.opened = launcher && launcher->OpenAddress(address);
    if (!r.opened)
        r.failure = failure_text(address);
    return r;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// %XX sequences back to their bytes; a '%' without two hexadecimal digits
// stays as it is.
std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%4" at the end is copied unchanged, while "%41"
        // becomes "A".
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's own step passes the '%'. Decoded bytes are not
            // scanned again, so "%2541" gives "%41" and not "A".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value of `name` in the query "a=1&b=2", decoded; empty when missing.
std::string QueryValue(const std::string& query, const std::string& name)
{
    std::size_t start = 0;
    while (start <= query.size()) {
        // Without a further '&' the field runs to the end of the query; start then becomes size +
        // 1, which ends the loop.
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string field = query.substr(start, end - start);
        // Comparing with the '=' included keeps a longer name that merely begins with this one
        // from matching. The first match wins.
        if (field.compare(0, name.size() + 1, name + "=") == 0)
            return PercentDecode(field.substr(name.size() + 1));
        start = end + 1;
    }
    return std::string();
}

// Line ends as the user reads them.
std::string WithoutCarriageReturns(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

}  // namespace

std::string PercentEncode(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // A plain char may be negative, and shifting it would then index outside kDigits. As
        // unsigned bytes, "ö" in UTF-8 (C3 B6) becomes "%C3%B6".
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 0x0F];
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
    // The ten-digit padding fixes where the hardware id ends, as no separator stands between it
    // and the second serial. Serial 1234, hw_id 0x1F and fw_version 205 give
    // "Update:0000001234#000000001F1234_Now_205".
    const std::string subject = "Update:" + FormatC("%10.10i", static_cast<int>(serial)) + "#" +
                                FormatC("%10.10X", static_cast<unsigned>(hw_id)) +
                                FormatC("%i", static_cast<int>(serial)) + "_Now_" +
                                FormatC("%i", static_cast<int>(fw_version));
    std::string body;
    // Line ends are widened before encoding, so that each one arrives in the target as "%0D%0A".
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

std::string BrowserFailureText(const std::string& address)
{
    return "Es konnte kein Browser gestartet werden.\n"
           "Bitte öffnen Sie diese Adresse selbst in einem Browser:\n\n"
        + address;
}

std::string MailFailureText(const std::string& target)
{
    static const std::string SCHEME = "mailto:";
    static const std::string HEAD = "Es konnte kein E-Mail-Programm gestartet werden.\n";
    if (target.compare(0, SCHEME.size(), SCHEME) != 0)
        return HEAD + "Bitte öffnen Sie diese Adresse selbst:\n\n" + target;
    // The scheme contains no '?', so a hit lies at or behind its end and the length computed below
    // cannot wrap around.
    const std::size_t question = target.find('?');
    const std::string recipient = PercentDecode(
        target.substr(SCHEME.size(), question == std::string::npos ? std::string::npos : question - SCHEME.size()));
    const std::string query = question == std::string::npos ? std::string() : target.substr(question + 1);
    std::string text = HEAD + "Bitte schreiben Sie selbst eine E-Mail an " + recipient;
    // The query is split while still encoded: an '&' inside the subject or body is "%26" there and
    // does not end the field early.
    const std::string subject = QueryValue(query, "subject");
    if (!subject.empty())
        text += "\nBetreff: " + subject;
    const std::string body = WithoutCarriageReturns(QueryValue(query, "body"));
    if (!body.empty())
        text += "\n\n" + body;
    return text;
}

LinkOpening OpenRegisterPage(const PortalSettings& settings, const std::string& access_key,
                             const std::string& serial_text)
{
    return Open(RegisterAddress(settings, access_key, serial_text), BrowserFailureText);
}

LinkOpening OpenToolUpdatePage(const PortalSettings& settings)
{
    return Open(ToolUpdateAddress(settings), BrowserFailureText);
}

LinkOpening OpenMailLink(const std::string& target)
{
    return Open(target, MailFailureText);
}
