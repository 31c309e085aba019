/*
 * Builds the form texts for the portal's news, update and report requests, sends them through the
 * PortalClient passed in, and turns the news answer into a decision for the window. UpdateForm
 * yields a form only for a full access key, and PostDeviceInfoToPortal sends nothing without one.
 * TryOnlineUpdate instead takes a finished form from its caller. The functions keep no state of
 * their own, so everything they need comes in as arguments.
 */
#include "PortalRequests.h"

#include "NumberText.h"

namespace {

// Length of the UTF-8 sequence that starts at s[i], or 0 when it is not a
// well-formed one.
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80)
        return 1;
    // C0 and C1 could only start an overlong form of an ASCII character, and F5 and above would
    // lie beyond U+10FFFF, so neither range counts as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and ends as
        // 0x20AC, the euro sign.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses values that fit a shorter sequence, values above U+10FFFF and the UTF-16 surrogates.
    // Two-byte sequences need no minimum check, since C2 already starts at 0x80.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool IsValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceLength(s, i);
        // Besides reporting the bad sequence, this return keeps the loop from standing still, as a
        // length of 0 would never advance i.
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// The text without its first `count` characters (not bytes).
std::string DropCharacters(const std::string& s, std::size_t count)
{
    // Needs valid UTF-8, because a malformed sequence has length 0 and would not be skipped;
    // DecideNews checks this first. Dropping two characters from "ä<Hi" skips three bytes and
    // leaves "Hi".
    std::size_t i = 0;
    for (std::size_t k = 0; k < count && i < s.size(); ++k)
        i += Utf8SequenceLength(s, i);
    return i >= s.size() ? std::string() : s.substr(i);
}

// Whether the text holds anything but blanks, tabs and line ends: a box
// without one would show nothing.
bool HasVisibleText(const std::string& s)
{
    return s.find_first_not_of(" \t\r\n\v\f") != std::string::npos;
}

}  // namespace

std::string GetHexString(const void* addr, const std::string& buf, int len)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = buf;
    const unsigned char* p = static_cast<const unsigned char*>(addr);
    for (int i = 0; i < len; ++i) {
        // The high half of the byte comes first, so 0x3C is written as "3C".
        out += kDigits[p[i] >> 4];
        out += kDigits[p[i] & 0x0F];
    }
    return out;
}

bool HasFullAccessKey(const std::string& access_key)
{
    // Characters, not bytes: the window holds the key as text.
    std::size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character and add 0, all others add 1, so "ä" with its
    // two bytes counts once.
    for (const char c : access_key)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters == kPortalKeyLength;
}

bool RecordConditionHolds(const PortalDeviceValues& device)
{
    return device.config_gotten && device.record.Signature == kEeSignatureValid &&
           HasFullAccessKey(device.access_key);
}

std::string NewsForm()
{
    return std::string("get_news=startup_info_de&tool_version=") + kPortalToolVersion + "&tool_variant=" +
           kPortalToolVariant;
}

std::optional<std::string> UpdateForm(UpdateFormKind kind, const PortalDeviceValues& device)
{
    if (!HasFullAccessKey(device.access_key))
        return std::nullopt;
    // Both variants are formatted ahead because their order in the form depends on the kind. The
    // format pads to eight digits: 0x1A becomes "0000001A".
    const std::string fw_variant = "&fw_variant=" + FormatC("%8.8X", static_cast<unsigned>(device.fw.FW_Variant));
    const std::string hw_variant = "&hw_variant=" + FormatC("%8.8X", static_cast<unsigned>(device.hw.HW_Variant));
    std::string form = kind == UpdateFormKind::Poll ? "poll_upd=" : "get_upd=";
    form += device.access_key;
    form += "&serial_nr=" + FormatC("%u", static_cast<unsigned>(device.hw.HW_SerialNumber));
    form += "&fw_version=" + FormatC("%u", static_cast<unsigned>(device.fw.FW_Version));
    form += "&boot_version=" + FormatC("%8.8X", static_cast<unsigned>(device.hw.HW_Version));
    form += kind == UpdateFormKind::Connect ? hw_variant + fw_variant : fw_variant + hw_variant;
    form += "&hw_type=" + FormatC("%8.8X", static_cast<unsigned>(device.hw.HW_Type));
    form += "&fw_type=" + FormatC("%8.8X", static_cast<unsigned>(device.fw.FW_Type));
    form += std::string("&tool_version=") + kPortalToolVersion;
    // The record's place is between the two tool fields. Its bytes are sent as they lie in memory,
    // so a change to the layout of EEConfig changes what the portal receives.
    if (RecordConditionHolds(device))
        form += "&ee_data=" + GetHexString(&device.record, std::string(), static_cast<int>(sizeof(EEConfig)));
    form += std::string("&tool_variant=") + kPortalToolVariant;
    return form;
}

std::string UpdateDoneForm(const std::string& access_key, std::uint32_t serial, std::uint32_t fw_version,
                           std::uint32_t fw_variant)
{
    // The key is not checked here, unlike in UpdateForm: with an empty one the report begins
    // "success=&serial_nr=".
    return "success=" + access_key + "&serial_nr=" + FormatC("%u", static_cast<unsigned>(serial)) +
           "&fw_version=" + FormatC("%u", static_cast<unsigned>(fw_version)) +
           "&fw_variant=" + FormatC("%8.8X", static_cast<unsigned>(fw_variant));
}

NewsDecision DecideNews(const PortalPostResult& answer)
{
    static constexpr char kOffline[] = "Offline-Modus!\nKeine Internet-Verbindung";
    // The decision starts as offline, so only the branches that count as online have to set the
    // three flags.
    NewsDecision d;
    const std::string& text = answer.text;
    // This exact match must come before the search for '<', which "<no news>" would also satisfy;
    // the window would then show "o news>".
    if (answer.ok && text == "<no news>") {
        d.online_update_active = d.online_connect_active = true;
        d.no_internet = false;
    } else if (answer.ok && text.empty()) {
        d.show_notice = true;
        d.caption = "Info";
        d.text = kOffline;
    } else if (answer.ok && IsValidUtf8(text) && text.find('<') != std::string::npos) {
        // A notice: its text from the third character on, shown only when
        // there is something to read.
        const std::string notice = DropCharacters(text, 2);
        if (HasVisibleText(notice)) {
            d.show_notice = true;
            d.caption = "Info";
            d.text = notice;
        }
        // Set outside the inner test, so an answer such as "x<", which leaves no text to show,
        // still counts as online.
        d.online_update_active = d.online_connect_active = true;
        d.no_internet = false;
    } else {
        d.show_notice = true;
        d.caption = "Info_";
        d.text = kOffline;
    }
    return d;
}

PortalPostResult GetOnlineNews(const PortalClient& client, StopRequestSource* stop)
{
    return client.DoPostRequest(PortalScript("product_get_news_message"), NewsForm(), kPortalShortTimeoutMs, stop);
}

bool TryOnlineUpdate(const PortalClient& client, const std::string& post_cmd, bool download_success,
                     PortalEvents& events, StopRequestSource* stop)
{
    if (!download_success) {
        // SetMessage comes first and AppendMessage adds to it, both before the request, so the
        // text is in place while the request runs.
        events.SetMessage("Suche nach Update...\n");
        events.AppendMessage(kPortalMsgNoUpdate);
    }
    return client.DoPostRequestBin(PortalScript("product_get_update_file"), post_cmd, kPortalReportTimeoutMs,
                                   download_success, events, stop);
}

std::string PostDeviceInfoToPortal(const PortalClient& client, const PortalDeviceValues& device,
                                   StopRequestSource* stop)
{
    const std::optional<std::string> form = UpdateForm(UpdateFormKind::DeviceInfo, device);
    if (!form)
        return std::string();
    // Only the text is passed on, so the caller cannot tell a report that was not sent from an
    // empty answer.
    return client.DoPostRequest(PortalScript("product_get_update_file"), *form, kPortalReportTimeoutMs, stop).text;
}

PortalPostResult PostUpdateDone(const PortalClient& client, const std::string& access_key, std::uint32_t serial,
                                std::uint32_t fw_version, std::uint32_t fw_variant, StopRequestSource* stop)
{
    return client.DoPostRequest(PortalScript("product_update_done"),
                                UpdateDoneForm(access_key, serial, fw_version, fw_variant), kPortalShortTimeoutMs,
                                stop);
}
