// The portal's requests against the fake portal through the real client:
// the forms as the portal receives them, the news and login answers, the
// access key checked by the portal under two alphabet orders, and a whole
// session's output without the tool key, the alphabet or the swap pairs.
#include "PortalLinks.h"
#include "PortalLogin.h"
#include "PortalRequests.h"
#include "PortalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace portaltest;

namespace {

// Exactly 20 characters, the one length with which the update forms are built;
// KeysOfOtherLengthsSendNoUpdateRequest tries 0, 19 and 21.
const char KEY20[] = "ABCDEFGHIJKLMNOPQRST";
// The line end is part of the searched text, so a header with anything after the media type does
// not match. The search is case-sensitive, which is why the connect request, sent with
// "Content-type", carries its own string in the case table.
const char FORM_TYPE[] = "Content-Type: application/x-www-form-urlencoded\n";

// Adds the client, the sample controller and the expected record text to the shared fixture. The
// helpers are static and work on the fixture's static portal and directory, so a test that counts
// requests has to mind what was sent before.
class PortalRequests : public SharedPortalTest {
protected:
    // The host of the passed spec is always replaced by the fake portal's, so a caller sets only
    // the other settings. The port comes in through the options, not through the settings.
    static PortalClient Client(SettingsSpec spec = SettingsSpec{})
    {
        spec.host = s_portal->Host();
        return PortalClient(ParsedSettings(spec), TestOptions(s_portal->Port(), s_dir->file("onlineupdate.zfw")));
    }

    // The controller of the form tests: serial 1234, hardware id 7, type 0x2A.
    static PortalDeviceValues Device()
    {
        PortalDeviceValues d;
        d.hw.HW_ID = 7;
        d.hw.HW_SerialNumber = 1234;
        d.hw.HW_Version = 0x0E;
        d.hw.HW_Type = 0x2A;
        d.hw.HW_Variant = 3;
        d.fw.FW_Version = 103300;
        d.fw.FW_Variant = 0x00010002;
        d.fw.FW_Type = 0x11;
        d.access_key = KEY20;
        d.config_gotten = true;
        // Fills the whole record with a pattern in which neighbouring bytes differ, so a shifted
        // or dropped byte shows in the hex text. Byte i holds (i * 7 + 1) mod 256: byte 36 is 253,
        // byte 37 is 260 - 256 = 4.
        auto* bytes = reinterpret_cast<unsigned char*>(&d.record);
        for (std::size_t i = 0; i < sizeof d.record; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + 1);
        bytes[0] = 0xFA;
        bytes[1] = 0x05;
        // Set after the fill, which would otherwise overwrite it. With this value and
        // config_gotten true the forms carry ee_data; the form tests change one of the two to make
        // the record disappear.
        d.record.Signature = 0xFAB1;
        return d;
    }

    // The record as the form must carry it, written out byte by byte.
    static std::string RecordHex(const PortalDeviceValues& d)
    {
        // Built here with its own loop rather than with the client's code, so an error in the
        // client's encoding cannot also hide in the expected value. Digits are upper case, two per
        // byte, without separators.
        std::string hex;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&d.record);
        for (std::size_t i = 0; i < sizeof d.record; ++i) {
            // Room for two digits and the terminating zero. The bytes are read as unsigned char; a
            // signed one above 7F would be widened to a negative int and print as more than two
            // digits.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
            hex += buf;
        }
        return hex;
    }
};

// Each case sends one request and compares the complete body, so field order, number format and
// omitted fields all count. Serial number and firmware version are decimal, while boot version,
// variants and types are hexadecimal with eight digits: HW_Version 0x0E becomes 0000000E.
TEST_F(PortalRequests, FormsAsReceived)
{
    const PortalClient client = Client();
    const std::string hex = RecordHex(Device());
    // 772 digits are 386 bytes at two digits each. A change in the record's size or padding stops
    // the test here, before it turns into a mismatch in the long bodies below.
    ASSERT_EQ(hex.size(), 772u);
    // The two leading bytes set by Device() are still in place, so the later assignment to
    // Signature did not touch them.
    ASSERT_EQ(hex.substr(0, 4), "FA05");
    const std::string head = "&serial_nr=1234&fw_version=103300&boot_version=0000000E";
    const std::string tail = "&hw_type=0000002A&fw_type=00000011&tool_version=1.0015";
    const std::string variants = "&fw_variant=00010002&hw_variant=00000003";
    // The connect form swaps the two variant fields compared with the poll and device information
    // forms, so it needs an expected string of its own.
    const std::string variants_hw_first = "&hw_variant=00000003&fw_variant=00010002";
    const std::string end = "&tool_variant=PortalWindows_de";
    const std::string upd = "/index.php?controller=Products&action=product_get_update_file";

    // Used by the connect case only; the other cases hand over the client itself. The lambdas in
    // the table capture this object, the client, the flag and the events by reference, so all of
    // them must live until the loop has ended.
    PortalDownloadClient http(client);
    const std::atomic<bool> no_file{false};
    RecordingEvents events;

    struct Case {
        const char* what;
        std::function<void()> send;
        std::string path;
        std::string body;
        const char* content_type;
    };
    // The bodies are put together while the table is built, but nothing is sent until the loop
    // calls send(). The hardware id 7 is in none of the expected bodies, not even in the login's,
    // which is just dev_login=1234.
    const std::vector<Case> cases = {
        {"news", [&] { GetOnlineNews(client); },
         "/index.php?controller=Products&action=product_get_news_message",
         "get_news=startup_info_de&tool_version=1.0015&tool_variant=PortalWindows_de", FORM_TYPE},
        {"poll with the record",
         [&] { TryOnlineUpdate(client, *UpdateForm(UpdateFormKind::Poll, Device()), false, events, nullptr); }, upd,
         "poll_upd=ABCDEFGHIJKLMNOPQRST" + head + variants + tail + "&ee_data=" + hex + end, FORM_TYPE},
        {"poll, Signature not FAB1",
         [&] {
             PortalDeviceValues d = Device();
             // config_gotten stays true here, so the missing ee_data field is due to the Signature
             // alone.
             d.record.Signature = 0xFAB0;
             TryOnlineUpdate(client, *UpdateForm(UpdateFormKind::Poll, d), false, events, nullptr);
         },
         upd, "poll_upd=ABCDEFGHIJKLMNOPQRST" + head + variants + tail + end, FORM_TYPE},
        {"poll in recovery mode: no record, no firmware header",
         [&] {
             PortalDeviceValues d = Device();
             d.config_gotten = false;
             // A zeroed header still yields all its fields: fw_version=0 in decimal, and eight
             // zeros each for the variant and the type. Only ee_data is left out.
             d.fw = FW_Header_t{};
             TryOnlineUpdate(client, *UpdateForm(UpdateFormKind::Poll, d), false, events, nullptr);
         },
         upd,
         "poll_upd=ABCDEFGHIJKLMNOPQRST&serial_nr=1234&fw_version=0&boot_version=0000000E"
         "&fw_variant=00000000&hw_variant=00000003&hw_type=0000002A&fw_type=00000000&tool_version=1.0015" + end,
         FORM_TYPE},
        {"device information", [&] { PostDeviceInfoToPortal(client, Device(), nullptr); }, upd,
         "get_upd=ABCDEFGHIJKLMNOPQRST" + head + variants + tail + "&ee_data=" + hex + end, FORM_TYPE},
        {"device information without a record",
         [&] {
             PortalDeviceValues d = Device();
             d.config_gotten = false;
             PostDeviceInfoToPortal(client, d, nullptr);
         },
         upd, "get_upd=ABCDEFGHIJKLMNOPQRST" + head + variants + tail + end, FORM_TYPE},
        {"update request after the connect: hardware variant first",
         [&] { PostEE_Data(&http, *UpdateForm(UpdateFormKind::Connect, Device()), no_file, events, nullptr); }, upd,
         "get_upd=ABCDEFGHIJKLMNOPQRST" + head + variants_hw_first + tail + "&ee_data=" + hex + end,
         "Content-type: application/x-www-form-urlencoded\n"},
        {"update done with a key of 19",
         [&] { PostUpdateDone(client, "ABCDEFGHIJKLMNOPQRS", 1234, 103400, 0x00010003); },
         "/index.php?controller=Products&action=product_update_done",
         "success=ABCDEFGHIJKLMNOPQRS&serial_nr=1234&fw_version=103400&fw_variant=00010003", FORM_TYPE},
        {"login",
         [&] {
             LoginInput in;
             in.online_connect_active = true;
             in.serial = 1234;
             in.hw_id = 7;
             ProductLogin(client, in);
         },
         "/index.php?controller=Products&action=product_login", "dev_login=1234", FORM_TYPE},
        {"logout with an empty key", [&] { ProductLogout(client, true, "", 1234); },
         "/index.php?controller=Products&action=product_logout", "dev_logout=&dev_serial=1234", FORM_TYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the requests of the preceding case; without it the count below would grow with
        // each round and got[0] would stay the first case's request.
        s_portal->Clear();
        c.send();
        const std::vector<FakePortal::Request> got = s_portal->Requests();
        // Must be an ASSERT, as the lines below index got[0], which does not exist if nothing was
        // sent.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, c.path);
        EXPECT_EQ(got[0].body, c.body);
        EXPECT_NE(got[0].headers.find(c.content_type), std::string::npos) << got[0].headers;
        EXPECT_NE(got[0].headers.find("Host: " + s_portal->Host() + "\n"), std::string::npos);
    }
}

// The lengths 0, 19 and 21 lie on both sides of the required 20. With such a key UpdateForm gives
// no form and PostDeviceInfoToPortal returns an empty text, both without contacting the portal.
TEST_F(PortalRequests, KeysOfOtherLengthsSendNoUpdateRequest)
{
    const PortalClient client = Client();
    for (const char* key : {"", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRSTU"}) {
        SCOPED_TRACE(key);
        s_portal->Clear();
        PortalDeviceValues d = Device();
        d.access_key = key;
        EXPECT_EQ(PostDeviceInfoToPortal(client, d, nullptr), "");
        EXPECT_FALSE(UpdateForm(UpdateFormKind::Poll, d));
        EXPECT_FALSE(UpdateForm(UpdateFormKind::Connect, d));
        EXPECT_TRUE(s_portal->Requests().empty());
        // The update-done report goes out with whatever key there is.
        PostUpdateDone(client, key, 1234, 1, 2);
        // Exactly one request in total also confirms that the refused calls above sent nothing
        // late. The body shows the two number formats again: version 1 stays "1", variant 2
        // becomes 00000002.
        const auto got = s_portal->Requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].body, std::string("success=") + key + "&serial_nr=1234&fw_version=1&fw_variant=00000002");
    }
}

TEST_F(PortalRequests, NewsAnswers)
{
    const PortalClient client = Client();
    const std::string offline = "Offline-Modus!\nKeine Internet-Verbindung";
    // "<>" then 1021 letters: the 'Ü' spans bytes 1023 and 1024.
    const std::string long_news = "<>" + std::string(1021, 'a') + "\xC3\x9C" "ber";
    // spec is the JSON script for the fake portal's answer; the remaining fields are the decision
    // expected from it. Text is compared as UTF-8 bytes.
    struct Case {
        const char* what;
        std::string spec;
        const char* caption;  // "" for no notice
        std::string text;
        bool online;
    };
    // A usable answer starts with '<', and the notice is what follows the first two characters.
    // "<no news>" counts only as the entire answer: with a line end it is ordinary news and loses
    // two characters, leaving "o news>\n". An empty answer gives the offline text under "Info",
    // while the other failures use "Info_". At the size limit, 65536 bytes are '<' and 65535 times
    // '3', so 65534 characters remain; one byte more is refused. The split cases cut a two-byte
    // letter between writes, which must not count as invalid UTF-8.
    const Case cases[] = {
        {"no news", R"({"body":"<no news>"})", "", "", true},
        {"news", R"({"body":"<>Neue Firmware 1.03300"})", "Info", "Neue Firmware 1.03300", true},
        {"empty", R"({"body":""})", "Info", offline, false},
        // Nothing to read after the first two characters: online, no box.
        {"only <", R"({"body":"<"})", "", "", true},
        {"<x", R"({"body":"<x"})", "", "", true},
        {"no news with a line end", R"({"body":"<no news>\n"})", "Info", "o news>\n", true},
        {"plain text", R"({"body":"Wartung"})", "Info_", offline, false},
        {"server error page", R"({"status":500,"body":"<html><body>Internal error</body></html>"})", "Info_", offline,
         false},
        {"invalid UTF-8", R"({"body_hex":"3c3e4e6575ff"})", "Info_", offline, false},
        {"umlaut split across two writes", R"({"body":"<>Über uns","split_at":[3]})", "Info", "\xC3\x9C" "ber uns",
         true},
        {"umlaut across the 1024-byte mark", "{\"body\":" + JsonString(long_news) + ",\"split_at\":[1024]}", "Info",
         long_news.substr(2), true},
        {"answer of 64 KiB", R"({"body_hex":")" + std::string(65536 * 2, '3').replace(0, 2, "3c") + "\"}", "Info",
         std::string(65535, '3').substr(1), true},
        {"answer over 64 KiB", R"({"size":65537})", "Info_", offline, false},
        {"answer cut short", R"({"body":"<>abc","length":20,"close_after":5})", "Info_", offline, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_portal->Answer("product_get_news_message", {c.spec});
        const NewsDecision d = DecideNews(GetOnlineNews(client));
        // The table has no column for this flag: an empty caption stands for no notice.
        EXPECT_EQ(d.show_notice, c.caption[0] != '\0');
        EXPECT_EQ(d.caption, c.caption);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.online_connect_active, c.online);
        // The three flags move together: both active flags follow the online column and
        // no_internet is its opposite.
        EXPECT_EQ(d.online_update_active, c.online);
        EXPECT_EQ(d.no_internet, !c.online);
    }
    // The failure texts of the transport.
    SettingsSpec no_host;
    PortalSettings s = ParsedSettings(no_host);
    // Cleared after parsing, directly in the settings object. The failure text travels in the same
    // field as an answer would, so ok has to tell them apart, and DecideNews must not show that
    // text as news.
    s.online_upd_server_name.clear();
    const PortalPostResult open_failed = GetOnlineNews(PortalClient(s, TestOptions(s_portal->Port())));
    EXPECT_FALSE(open_failed.ok);
    EXPECT_EQ(open_failed.text, "InternetOpen failed");
    EXPECT_EQ(DecideNews(open_failed).caption, "Info_");
}

// Checks the length limits of host name and script, and that the failure text repeats the whole
// URL, however long.
TEST_F(PortalRequests, InvalidUrls)
{
    PortalSettings s = ParsedSettings(SettingsSpec{});
    s.online_upd_server_name = std::string(252, 'a') + ".test";  // 257 characters
    const PortalClient long_host(s, TestOptions(s_portal->Port()));
    const std::string script = PortalScript("product_get_news_message");
    PortalPostResult r = long_host.DoPostRequest(script, "x=1", 300);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "Invalid URL:https://" + s.online_upd_server_name + script);

    const PortalClient client = Client();
    // The slash and 1023 letters make 1024 characters, one more than fits. The substr(0, 1023)
    // further down keeps the slash and 1022 letters.
    const std::string long_script = "/" + std::string(1023, 'x');
    r = client.DoPostRequest(long_script, "x=1", 300);
    EXPECT_EQ(r.text, "Invalid URL:https://" + s_portal->Host() + long_script);
    // 1023 characters fit (the portal does not know the page).
    r = client.DoPostRequest(long_script.substr(0, 1023), "x=1", 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "HttpSendRequest failed");
    // Only the script of 1023 characters reached the portal; the URL that was one character longer
    // failed before anything was sent.
    EXPECT_EQ(s_portal->Requests().size(), 1u);
}

TEST_F(PortalRequests, LoginAnswers)
{
    const PortalClient client = Client();
    s_portal->Device(1234, 7, "1.03300");
    LoginInput in;
    in.online_connect_active = true;
    in.serial = 1234;
    in.hw_id = 7;
    in.fw_version = 103229;
    in.type_name = "Regler 80";
    // Computed from the same values that go into the login, so each answer below can be checked
    // against one and the same target.
    const std::string mail = MailTarget(client.Settings(), 1234, 7, 103229, "Regler 80");

    // The portal's own login.
    LoginResult r = ProductLogin(client, in);
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(r.status_word, "ACCESS_KEY");
    EXPECT_EQ(r.access_key, s_portal->AccessKey(1234));
    EXPECT_EQ(r.access_key.size(), 20u);
    EXPECT_EQ(r.latest_version, "1.03300");
    EXPECT_FALSE(r.lock_the_portal_button);
    EXPECT_EQ(r.button, RegisterButtonAction::Enable);
    EXPECT_EQ(r.mail_target, mail);

    struct Case {
        const char* what;
        std::string spec;
        const char* status;
        std::size_t key_length;
        const char* version;
        bool lock;
        RegisterButtonAction button;
    };
    // In these rows the lock follows the length of the resulting key: anything but 20 sets it. The
    // button follows key and status word: no key gives Disable, a key with ACCESS_KEY gives
    // Enable, a key with another word gives Keep. So the key of 19, which comes out with 2
    // characters, locks and still enables. A fourth field is ignored. With status 404, 500 or 302
    // the body is not evaluated, although it holds a complete answer.
    const Case cases[] = {
        {"key of 19", R"({"body":"ACCESS_KEY:QAZ2WSX3EDC4RFV5TGB:1.2"})", "ACCESS_KEY", 2, "1.2", true,
         RegisterButtonAction::Enable},
        {"other status word", R"({"body":"KEY_LOCKED:QAZ2WSX3EDC4RFV5TGB6:1.2"})", "KEY_LOCKED", 20, "1.2", false,
         RegisterButtonAction::Keep},
        {"empty key field", R"({"body":"ACCESS_KEY::1.03400"})", "ACCESS_KEY", 0, "1.03400", true,
         RegisterButtonAction::Disable},
        {"a fourth field", R"({"body":"ACCESS_KEY:QAZ2WSX3EDC4RFV5TGB6:1.0:x"})", "ACCESS_KEY", 20, "1.0", false,
         RegisterButtonAction::Enable},
        {"separators at the end", R"({"body":"ACCESS_KEY:QAZ2WSX3EDC4RFV5TGB6::"})", "ACCESS_KEY", 20, "", false,
         RegisterButtonAction::Enable},
        {"no separator", R"({"body":"UNKNOWN_DEVICE"})", "UNKNOWN_DEVICE", 0, "", true, RegisterButtonAction::Disable},
        {"page not found", R"({"status":404,"body":"ACCESS_KEY:QAZ2WSX3EDC4RFV5TGB6:1.0"})", "", 0, "", true,
         RegisterButtonAction::Disable},
        {"server error", R"({"status":500,"body":"ACCESS_KEY:QAZ2WSX3EDC4RFV5TGB6:1.0"})", "", 0, "", true,
         RegisterButtonAction::Disable},
        {"redirect", R"({"status":302,"location":"https://other.test/","body":"ACCESS_KEY:QAZ2WSX3EDC4RFV5TGB6:1.0"})",
         "", 0, "", true, RegisterButtonAction::Disable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_portal->Answer("product_login", {c.spec});
        r = ProductLogin(client, in);
        // True for the error statuses as well: sent tells that a login was attempted, not that it
        // succeeded.
        EXPECT_TRUE(r.sent);
        EXPECT_EQ(r.status_word, c.status);
        EXPECT_EQ(r.access_key.size(), c.key_length);
        EXPECT_EQ(r.latest_version, c.version);
        EXPECT_EQ(r.lock_the_portal_button, c.lock);
        EXPECT_EQ(r.button, c.button);
        EXPECT_EQ(r.mail_target, mail);  // set all the same
    }

    // A transport failure: the URL's failure text is no login answer.
    PortalSettings bad = client.Settings();
    bad.online_upd_server_name = std::string(260, 'h');
    r = ProductLogin(PortalClient(bad, TestOptions(s_portal->Port())), in);
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(r.access_key, "");
    EXPECT_EQ(r.latest_version, "");
    EXPECT_EQ(r.button, RegisterButtonAction::Disable);

    // Offline nothing is sent and nothing changes.
    s_portal->Clear();
    // The logout gets the same state as its second argument and must hold back even with a valid
    // key of 20.
    in.online_connect_active = false;
    r = ProductLogin(client, in);
    EXPECT_FALSE(r.sent);
    EXPECT_EQ(r.button, RegisterButtonAction::Keep);
    EXPECT_FALSE(ProductLogout(client, false, KEY20, 1234));
    EXPECT_TRUE(s_portal->Requests().empty());
}

// The portal derives the access key it expects from its database key; the
// tool must arrive at the same key through its own transformation.
TEST_F(PortalRequests, AccessKeyRoundTripUnderTwoAlphabetOrders)
{
    SettingsSpec second;
    second.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    second.key = "PL8CR1NZ6BT4WX9M2Q7K";
    second.pairs = "0:19 5:6 11:3";
    // The fake portal reads its settings from a file, the tool gets them as a parsed object; both
    // come from the same spec here, so they agree.
    const std::string second_path = s_dir->file("portal-b.conf");
    zortest::WriteFileBytes(second_path, SettingsText(second));

    struct Case {
        const char* what;
        const std::string* portal_settings;
        SettingsSpec tool;
        bool match;
    };
    const Case cases[] = {
        {"first order", &s_settingsPath, SettingsSpec{}, true},
        {"second order", &second_path, second, true},
        {"tool and portal disagree", &s_settingsPath, second, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new portal for each case, as the alphabet order is fixed by its settings file. It also
        // starts with an empty request list, which the count of 8 relies on.
        FakePortal portal(*c.portal_settings);
        SettingsSpec spec = c.tool;
        spec.host = portal.Host();
        const PortalClient client(ParsedSettings(spec), TestOptions(portal.Port()));
        for (std::uint32_t serial : {1234u, 98765u}) {
            portal.Device(serial, serial == 1234 ? 7 : 0x1F00AA);
            LoginInput in;
            in.online_connect_active = true;
            in.serial = serial;
            // Must be the same id as registered with the portal two statements above. The second
            // id is larger than 16 bits, so the two serials cover a small and a large value.
            in.hw_id = serial == 1234 ? 7 : 0x1F00AA;
            const LoginResult r = ProductLogin(client, in);
            // A wrong key has 20 characters too, so disagreement shows only in the comparison that
            // follows. With any other length the device information would not be sent and the
            // count after the loop would be short.
            ASSERT_EQ(r.access_key.size(), 20u);
            EXPECT_EQ(r.access_key == portal.AccessKey(serial), c.match);

            PortalDeviceValues d = Device();
            d.hw.HW_SerialNumber = serial;
            d.access_key = r.access_key;
            PostDeviceInfoToPortal(client, d, nullptr);
            PostUpdateDone(client, r.access_key, serial, 1, 1);
            ProductLogout(client, true, r.access_key, serial);
        }
        const auto got = portal.Requests();
        // Two serials with four requests each: login, device information, update done and logout.
        ASSERT_EQ(got.size(), 8u);
        for (const auto& req : got) {
            // The login is the request that fetches the key and carries none, so there is no
            // verdict on a key to check.
            if (req.body.rfind("dev_login=", 0) == 0)
                continue;
            EXPECT_EQ(req.key, c.match ? "ok" : "bad") << req.body.substr(0, 40);
        }
    }
}

// Everything the client prints in a session with logins, polls, reports,
// refusals and broken answers: neither the tool key, nor the alphabet, nor
// the swap pairs, nor a form or an access key.
TEST_F(PortalRequests, SecretsNeverAppearInTheOutput)
{
    // Client() starts from the same default spec and changes only the host, so the key, alphabet
    // and pairs searched for at the end are the ones this session worked with.
    const SettingsSpec spec;
    const PortalClient client = Client();
    // A second portal with a foreign certificate. Each call through refused takes the path of a
    // failed connection, whose messages are checked along with the others.
    FakePortal foreign(s_settingsPath, FakePortal::Cert::Foreign);
    SettingsSpec foreign_spec;
    foreign_spec.host = foreign.Host();
    const PortalClient refused(ParsedSettings(foreign_spec), TestOptions(foreign.Port()));
    s_portal->Device(1234, 7);

    // Capturing starts after the setup and must be ended by the two GetCaptured calls, so nothing
    // in between may leave the test early.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RecordingEvents events;
    std::string access_key;
    {
        PortalSettings unused;
        std::string error;
        // The appended line puts the key itself into the text to be parsed, so a message quoting
        // its input would show it. The parse result is not needed, only the error text.
        ParsePortalSettings(SettingsText(spec) + "private_key = " + spec.key + "\n", unused, &error);
        std::printf("%s\n", error.c_str());
        SettingsSpec bad = spec;
        // Makes two neighbouring characters equal, so the alphabet is no longer free of repeats
        // and the parser's message about it is exercised.
        bad.alphabet[3] = bad.alphabet[4];
        ParsePortalSettings(SettingsText(bad), unused, &error);
        std::printf("%s\n", error.c_str());

        DecideNews(GetOnlineNews(client));
        LoginInput in;
        in.online_connect_active = true;
        in.serial = 1234;
        in.hw_id = 7;
        // Taken before the prepared answers are queued, so this is the portal's real key, used by
        // the rest of the session and searched for at the end.
        access_key = ProductLogin(client, in).access_key;
        s_portal->Answer("product_login", {R"({"body":"ACCESS_KEY:qaz2:1"})", R"({"status":500})"});
        ProductLogin(client, in);
        ProductLogin(client, in);
        ProductLogin(refused, in);

        PortalDeviceValues d = Device();
        d.access_key = access_key;
        PostDeviceInfoToPortal(client, d, nullptr);
        PostDeviceInfoToPortal(refused, d, nullptr);
        // Two answers for the two polls on s_portal that follow. The device information goes to
        // the same page, so it has to be posted before this line or it would use up the first one.
        s_portal->Answer("product_get_update_file", {R"({"status":404})", R"({"size":63001})"});
        TryOnlineUpdate(client, *UpdateForm(UpdateFormKind::Poll, d), false, events, nullptr);
        TryOnlineUpdate(client, *UpdateForm(UpdateFormKind::Poll, d), false, events, nullptr);
        TryOnlineUpdate(refused, *UpdateForm(UpdateFormKind::Poll, d), false, events, nullptr);
        PortalDownloadClient http(client);
        const std::atomic<bool> no_file{false};
        // Announces 40000 bytes and closes after 100, so the connect request runs into a download
        // that breaks off.
        s_portal->Answer("product_get_update_file", {R"({"size":40000,"length":40000,"close_after":100})"});
        PostEE_Data(&http, *UpdateForm(UpdateFormKind::Connect, d), no_file, events, nullptr);
        PostUpdateDone(client, access_key, 1234, 2, 3);
        PostUpdateDone(refused, access_key, 1234, 2, 3);
        ProductLogout(client, true, access_key, 1234);
        OpenRegisterPage(client.Settings(), access_key, "1234");
    }
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    // The session did print its diagnostics.
    EXPECT_NE(out.find("portal: "), std::string::npos) << out;
    EXPECT_NE(out.find("interner Schluessel1"), std::string::npos);
    // An empty key would be found at position 0 of any text and a short one by chance, so the
    // search for it makes sense only at full length.
    ASSERT_EQ(access_key.size(), 20u);
    const auto absent = [&](const std::string& what) {
        EXPECT_EQ(out.find(what), std::string::npos) << "printed: " << what << "\n" << out;
    };
    absent(spec.key);
    absent(spec.alphabet);
    // The pieces catch an alphabet printed in part or broken over lines, which the search for the
    // whole string would miss.
    absent(spec.alphabet.substr(0, 12));
    absent(spec.alphabet.substr(12, 12));
    absent(spec.alphabet.substr(24));
    absent(spec.pairs);
    // Finds pairs printed one at a time, which the search for the complete list does not cover.
    // The space after "19:4" keeps longer numbers such as 19:45 from matching.
    for (const char* pair : {"19:4 ", "6:13", "2:17"})
        absent(pair);
    absent(access_key);
    // The field names stand for the forms: whichever of them turns up, a request body was printed,
    // even if the key in it was cut or masked.
    absent("dev_login=");
    absent("poll_upd=");
    absent("get_upd=");
    absent("success=");
    absent("ee_data=");
}

}  // namespace
