/*
 * Logs the device in to the portal and out again. ProductLogin posts the serial number, splits the
 * answer into fields, has MakeAccessKey turn the received key into the access key, and lets
 * RegisterButtonFor choose the button state from the outcome. Nothing is kept here between calls:
 * the caller gets the access key in LoginResult and hands it back to ProductLogout. The settings
 * come from the PortalClient passed in.
 */
#include "PortalLogin.h"

#include "ControllerTypes.h"
#include "NumberText.h"
#include "PortalLinks.h"
#include "PortalRequests.h"
#include "TextCrypt.h"

#include <cstring>
#include <vector>

namespace {

// Splits at every ':'; separators at the end are ignored, an empty field
// between two separators counts.
std::vector<std::string> SplitAnswer(std::string text)
{
    // "A::" becomes "A" and gives one field, while "A::B" gives three, the middle one empty.
    while (!text.empty() && text.back() == ':')
        text.pop_back();
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return fields;
}

}  // namespace

std::string DeviceKey(std::uint32_t serial, std::uint32_t hw_id)
{
    // Ten digits hold the largest 32-bit value, so the result has 20 characters for every input,
    // which is kPortalKeyLength. Serial 123 and hardware id 7 give "00000001230000000007".
    return FormatC("%10.10u%10.10u", static_cast<unsigned>(serial), static_cast<unsigned>(hw_id));
}

std::string MakeAccessKey(const PortalSettings& settings, const std::string& received_key, std::uint32_t serial,
                          std::uint32_t hw_id)
{
    // Settings that failed to load have empty strings and end here, before the alphabet and the
    // tool key are used with fixed lengths.
    if (settings.alphabet.size() != kPortalAlphabetLength || settings.private_key.size() != kPortalKeyLength)
        return std::string();  // no valid settings: no key
    const TextCrypt crypt(settings.alphabet);
    const std::string device_key = DeviceKey(serial, hw_id);

    // Working fields of 30 characters and a terminator, cleared.
    char input[TextCrypt::kFieldSize + 1] = {};
    // At most 20 characters are copied into a cleared, longer array, so the text stays terminated
    // even when the portal sends a longer key.
    std::strncpy(input, received_key.c_str(), kPortalKeyLength);
    char random_database_key[TextCrypt::kFieldSize + 1] = {};
    crypt.LightASCIIDeCrypt(input, device_key.c_str(), random_database_key, kPortalKeyLength);
    // The exchange belongs between the two crypt steps, on the unscrambled text. The order of the
    // pairs counts when two share a position: 0:1 then 1:2 turns "ABC" into "BCA", the other way
    // round into "CAB".
    for (const auto& [a, b] : settings.swap_pairs)
        TextCrypt::SwapDigits(random_database_key, a, b);
    char result[TextCrypt::kFieldSize + 1] = {};
    crypt.LightASCIICrypt(random_database_key, settings.private_key.c_str(), result, kPortalKeyLength);
    return result;
}

LoginInput LoginInputFor(bool online_connect_active, const Boot_Header_t& hw, const FW_Header_t& fw)
{
    LoginInput in;
    in.online_connect_active = online_connect_active;
    in.serial = hw.HW_SerialNumber;
    in.hw_id = hw.HW_ID;
    in.fw_version = fw.FW_Version;
    in.type_name = HardwareTypeName(hw);
    return in;
}

RegisterButtonAction RegisterButtonFor(const std::string& status_word, bool lock_the_portal_button,
                                       const std::string& access_key)
{
    if (status_word == kPortalStatusAccessKey && !access_key.empty())
        return RegisterButtonAction::Enable;
    return lock_the_portal_button ? RegisterButtonAction::Disable : RegisterButtonAction::Keep;
}

LoginResult ProductLogin(const PortalClient& client, const LoginInput& input, StopRequestSource* stop)
{
    LoginResult r;
    if (!input.online_connect_active)
        return r;
    r.sent = true;

    const std::string form = FormatC("dev_login=%u", static_cast<unsigned>(input.serial));
    const PortalPostResult answer =
        client.DoPostRequest(PortalScript("product_login"), form, kPortalShortTimeoutMs, stop);

    // A failed request leaves all three fields empty and still runs through the steps below:
    // length 0 sets the lock, and the empty status word then gives Disable.
    std::string received_key;
    if (answer.ok) {
        const std::vector<std::string> fields = SplitAnswer(answer.text);
        // A short answer leaves the missing fields empty, and fields after the third are ignored.
        r.status_word = fields.size() > 0 ? fields[0] : std::string();
        received_key = fields.size() > 1 ? fields[1] : std::string();
        r.latest_version = fields.size() > 2 ? fields[2] : std::string();
    }
    r.lock_the_portal_button = received_key.size() != kPortalKeyLength;
    r.access_key = MakeAccessKey(client.Settings(), received_key, input.serial, input.hw_id);
    r.mail_target = MailTarget(client.Settings(), input.serial, input.hw_id, input.fw_version, input.type_name);
    r.button = RegisterButtonFor(r.status_word, r.lock_the_portal_button, r.access_key);
    return r;
}

bool ProductLogout(const PortalClient& client, bool online_connect_active, const std::string& access_key,
                   std::uint32_t serial, StopRequestSource* stop)
{
    if (!online_connect_active)
        return false;
    client.DoPostRequest(PortalScript("product_logout"),
                         "dev_logout=" + access_key + "&dev_serial=" + FormatC("%u", static_cast<unsigned>(serial)),
                         kPortalShortTimeoutMs, stop);
    // True means only that the request was made; its result is dropped.
    return true;
}
