// The portal client's parts that need no portal: settings, the key
// scrambler, the device key, the record's hexadecimal text, the news
// decision, the register button's rule, the browser and mail addresses,
// and what a link that no program opens tells the user.
#include "ControllerTypes.h"
#include "PortalLinks.h"
#include "PortalLogin.h"
#include "PortalRequests.h"
#include "PortalSettings.h"
#include "PortalTestSupport.h"
#include "TextCrypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

using namespace portaltest;

namespace {

// ---------------------------------------------------------------- settings

TEST(PortalSettings, ValidFileGivesEveryValue)
{
    PortalSettings s;
    std::string error;
    // The text mixes the forms the parser has to accept: a comment, an empty line, blanks around
    // name and value, a carriage return before the line feed, an equals sign without blanks and
    // two blanks between pairs. The exact comparisons below show that none of this ends up in a
    // value.
    ASSERT_TRUE(ParsePortalSettings("# comment\n\n  online_upd_server_name = portal.test:8443 \r\n"
                                    "update_mail_address=update@velorin.example\n"
                                    "private_key = K7W1Y1CL7CC3OW1YY4WP\n"
                                    "alphabet = QAO3LNT0SCI5ICH2SGQ1TLE7UJM8IK9OL0P1\n"
                                    "swap_pairs = 19:4 6:13  2:17\n",
                                    s, &error))
        << error;
    EXPECT_EQ(s.online_upd_server_name, "portal.test:8443");
    EXPECT_EQ(s.update_mail_address, "update@velorin.example");
    EXPECT_EQ(s.private_key, "K7W1Y1CL7CC3OW1YY4WP");
    EXPECT_EQ(s.alphabet, "QAO3LNT0SCI5ICH2SGQ1TLE7UJM8IK9OL0P1");
    // The pairs keep the order of the file. That matters because the swaps are done one after the
    // other, and an earlier one can change what a later one finds.
    EXPECT_EQ(s.swap_pairs[0], std::make_pair(19u, 4u));
    EXPECT_EQ(s.swap_pairs[1], std::make_pair(6u, 13u));
    EXPECT_EQ(s.swap_pairs[2], std::make_pair(2u, 17u));
}

// Each row spoils one line of an otherwise good text, so the refusal can come from that line
// alone. Besides refusing, the parser must leave the caller's settings as they were and must not
// repeat a key, an alphabet or a pair in its message.
TEST(PortalSettings, LoaderRefusesBadValuesWithoutNamingThem)
{
    struct Case {
        const char* what;
        std::string setting;  // replaces the line of that setting
        const char* secret;   // must not appear in the message
    };
    // Many rows sit just outside a limit: port 65536, keys of 19 and 21 characters around the
    // required 20, position 20 where 19 is the last. The alphabet with Q twice still has 36
    // characters, so a length check alone would let it pass.
    const Case cases[] = {
        {"host with a path", "online_upd_server_name = portal.test/x", ""},
        {"host with a scheme", "online_upd_server_name = https://portal.test", ""},
        {"port 0", "online_upd_server_name = portal.test:0", ""},
        {"port too large", "online_upd_server_name = portal.test:65536", ""},
        {"empty host", "online_upd_server_name =", ""},
        {"host label ends in -", "online_upd_server_name = portal-.test", ""},
        {"mail without @", "update_mail_address = update.velorin.example", ""},
        {"mail with a blank", "update_mail_address = up date@velorin.example", ""},
        {"key of 19", "private_key = K7S1I8KB6SO7QB0IJ7W", "K7S1I8KB6SO7QB0IJ7W"},
        {"key of 21", "private_key = K7X7Z8VB2MC5AS8MF8BWG", "K7X7Z8VB2MC5AS8MF8BWG"},
        {"key lower case", "private_key = k7c2e7ao6yr0hd9ne4kh", "k7c2e7ao6yr0hd9ne4kh"},
        {"key with a sign", "private_key = K7S1I8KB6SO7QB0IJ7W!", "K7S1I8KB6SO7QB0IJ7W!"},
        {"alphabet of 35", "alphabet = QAO3LNT0SCI5ICH2SGQ1TLE7UJM8IK9OL0P", "QAO3LNT0SCI5ICH2SGQ1TLE7UJM8IK9OL0P"},
        {"alphabet twice Q", "alphabet = QAO3LNT0SCI5ICH2SGQ1TLE7UJM8IK9OL0PQ", "QAO3LNT0SCI5ICH2SGQ1TLE7UJM8IK9OL0PQ"},
        {"alphabet lower", "alphabet = qAZ2WSX3EDC4RFV5TGB6YHN7UJM8IK9OL0P1", "qAZ2WSX3EDC4RFV5TGB6YHN7UJM8IK9OL0P1"},
        {"pair of 20", "swap_pairs = 19:4 6:20 2:17", "6:20"},
        {"two pairs", "swap_pairs = 19:4 6:13", "19:4 6:13"},
        {"four pairs", "swap_pairs = 19:4 6:13 2:17 1:2", "19:4 6:13 2:17 1:2"},
        {"pair without colon", "swap_pairs = 19-4 6:13 2:17", "19-4"},
        {"unknown setting", "proxy = none", "none"},
        {"no equals sign", "private_key K7W1Y1CL7CC3OW1YY4WP", "K7W1Y1CL7CC3OW1YY4WP"},
    };
    const SettingsSpec base;
    const std::string good = SettingsText(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name ends at the first blank or equals sign. So the row without an equals sign still
        // gives private_key and replaces that line, instead of being added as a second one.
        const std::string name = c.setting.substr(0, c.setting.find_first_of(" ="));
        std::string text;
        bool replaced = false;
        std::size_t start = 0;
        while (start < good.size()) {
            const std::size_t nl = good.find('\n', start);
            const std::string line = good.substr(start, nl - start);
            // The blank after the name keeps it from matching a longer name that begins the same
            // way. Lines that do not match, such as the leading comment, are copied unchanged.
            if (line.rfind(name + " ", 0) == 0) {
                text += c.setting + "\n";
                replaced = true;
            } else {
                text += line + "\n";
            }
            start = nl + 1;
        }
        // Reached by the row with the unknown name: nothing was replaced, so the text still has
        // all required settings and the added line must be the cause of the refusal.
        if (!replaced)
            text += c.setting + "\n";
        PortalSettings s;
        // A marker that a refused text must not overwrite, not even with the valid host line that
        // most rows still contain.
        s.online_upd_server_name = "kept";
        std::string error;
        EXPECT_FALSE(ParsePortalSettings(text, s, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(s.online_upd_server_name, "kept");
        // Rows without a secret are skipped, since find() with an empty text gives position 0 and
        // would look like a leak.
        if (c.secret[0]) {
            EXPECT_EQ(error.find(c.secret), std::string::npos) << error;
        }
    }
}

TEST(PortalSettings, MissingAndDoubledSettingsAreRefused)
{
    const std::string good = SettingsText(SettingsSpec{});
    // Each setting is tested in two ways, first left out and then given twice. The message has to
    // name the missing one; for the doubled one just the refusal is checked.
    for (const char* name : {"online_upd_server_name", "update_mail_address", "private_key", "alphabet", "swap_pairs"}) {
        SCOPED_TRACE(name);
        const std::size_t at = good.find(std::string(name) + " =");
        const std::size_t nl = good.find('\n', at);
        // The line is taken with its line feed. Cutting it out leaves no empty line behind, and
        // adding it to the end of the text makes a complete second line with the same value, so
        // even an equal repetition is refused.
        const std::string line = good.substr(at, nl - at + 1);
        PortalSettings s;
        std::string error;
        EXPECT_FALSE(ParsePortalSettings(good.substr(0, at) + good.substr(nl + 1), s, &error));
        EXPECT_NE(error.find(name), std::string::npos);
        EXPECT_FALSE(ParsePortalSettings(good + line, s, &error));
    }
}

TEST(PortalSettings, TheInstalledDefaultIsValid)
{
    PortalSettings s;
    std::string error;
    // The folder is a string literal from the build, joined with the rest by the compiler. The
    // test therefore reads the file in the source tree, not an installed copy.
    ASSERT_TRUE(LoadPortalSettings(ZOR_SOURCE_DIR "/config/portal.conf", s, &error)) << error;
    EXPECT_EQ(s.online_upd_server_name, "portal.velorin.example");
    EXPECT_EQ(s.update_mail_address, "update@velorin.example");
    PortalSettings none;
    EXPECT_FALSE(LoadPortalSettings(ZOR_SOURCE_DIR "/config/no-such-file.conf", none, &error));
}

TEST(PortalSettings, TheUserFileComesBeforeTheDefault)
{
    struct Case {
        const char* xdg;
        const char* home;
        std::vector<std::string> paths;
    };
    // The user's file comes first and the system file last. An XDG value that is unset, empty or
    // relative falls back to .config below the home folder; with no home folder either, the system
    // path is the single entry left.
    const Case cases[] = {
        {"/xdg/conf", "/home/pilot", {"/xdg/conf/zor-config/portal.conf", "/etc/zor-config/portal.conf"}},
        {nullptr, "/home/pilot", {"/home/pilot/.config/zor-config/portal.conf", "/etc/zor-config/portal.conf"}},
        // XDG_CONFIG_HOME counts only as an absolute path.
        {"relative/conf", "/home/pilot",
         {"/home/pilot/.config/zor-config/portal.conf", "/etc/zor-config/portal.conf"}},
        {"", "/home/pilot", {"/home/pilot/.config/zor-config/portal.conf", "/etc/zor-config/portal.conf"}},
        {nullptr, nullptr, {"/etc/zor-config/portal.conf"}},
        {nullptr, "", {"/etc/zor-config/portal.conf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // The program path is the same in all rows and lies in /usr/bin, which is why the system
        // entry is /etc throughout.
        EXPECT_EQ(PortalSettingsSearchPaths(c.xdg, c.home, "/usr/bin/zor-config"), c.paths);
    }
    // The process's own: from its environment and its executable (the
    // test program lives in the build tree, one folder below <build>).
    zortest::EnvGuard env;
    // The call without arguments takes its values from the process. With an absolute
    // XDG_CONFIG_HOME the home folder plays no part, so the first path is the same for whoever
    // runs the test.
    env.Set("XDG_CONFIG_HOME", "/xdg/conf");
    const std::vector<std::string> own = PortalSettingsSearchPaths();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0], "/xdg/conf/zor-config/portal.conf");
    // The system path depends on where the test program was built, so it is worked out from the
    // program's own link in /proc, not written down as a fixed text.
    EXPECT_EQ(own[1], SystemConfigDirFor(std::filesystem::canonical("/proc/self/exe").string())
                          + "/zor-config/portal.conf");
}

TEST(PortalSettings, TheSystemFileIsFoundFromTheProgramsPlace)
{
    // The folder above the program's folder counts as the prefix: /opt/zor/bin/zor-config gives
    // /opt/zor/etc. The prefixes /usr and / both lead to /etc, and doubled slashes count as one. A
    // relative path, or a program directly in the root, gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        // The Debian package: the prefix /usr keeps its settings in /etc.
        {"/usr/bin/zor-config", "/etc"},
        {"/bin/zor-config", "/etc"},
        // Any other prefix: <prefix>/etc, as `cmake --install --prefix` puts it.
        {"/usr/local/bin/zor-config", "/usr/local/etc"},
        {"/opt/zor/bin/zor-config", "/opt/zor/etc"},
        {"/tmp/inst.x1/bin/zor-config", "/tmp/inst.x1/etc"},
        {"/usr//bin//zor-config", "/etc"},
        // The build tree: <build>/src/zor-config finds <build>/etc.
        {"/work/zor/build/src/zor-config", "/work/zor/build/etc"},
        {"/work/zor/build/tests/test_x", "/work/zor/build/etc"},
        // No prefix can be told.
        {"/zor-config", ""},
        {"zor-config", ""},
        {"bin/zor-config", ""},
        {"", ""},
    };
    for (const auto& [exe, etc] : cases)
        EXPECT_EQ(SystemConfigDirFor(exe), etc) << exe;
}

TEST(PortalSettings, TheBuildTreeKeepsItsCopyOfTheDefault)
{
    // Where the build's programs look, the default file is found and valid.
    const std::string path = SystemConfigDirFor(std::filesystem::canonical("/proc/self/exe").string())
        + "/zor-config/portal.conf";
    PortalSettings s;
    std::string error;
    // The path is part of the failure text because it changes with the build folder.
    ASSERT_TRUE(LoadPortalSettings(path, s, &error)) << path << ": " << error;
    EXPECT_EQ(s.online_upd_server_name, "portal.velorin.example");
}

// ---------------------------------------------------------------- TextCrypt

const char ALPHABET_A[] = "QAO3LNT0SCI5ICH2SGQ1TLE7UJM8IK9OL0P1";
// In this alphabet the positions can be read off directly: A is 0, Z is 25, 0 is 26 and 9 is 35.
// The worked sums in the tests below rely on that.
const char ALPHABET_B[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

TEST(TextCrypt, EncryptThenDecryptGivesTheTextBack)
{
    // The fixed seed gives the same texts and keys in each run, so a failure can be repeated.
    std::mt19937 rng(16);
    for (const char* alphabet : {ALPHABET_A, ALPHABET_B}) {
        const TextCrypt crypt(alphabet);
        for (int round = 0; round < 200; ++round) {
            // Twenty characters and the closing zero. Both buffers start zeroed, so text and key
            // are terminated without a further step.
            char text[21] = {};
            char key[21] = {};
            for (int i = 0; i < 20; ++i) {
                text[i] = alphabet[rng() % 36];
                key[i] = alphabet[rng() % 36];
            }
            char enc[31] = {};
            char dec[31] = {};
            crypt.LightASCIICrypt(text, key, enc, 20);
            crypt.LightASCIIDeCrypt(enc, key, dec, 20);
            ASSERT_STREQ(dec, text);
            // The encrypted text must have its full length as well. A zero inside it would cut it
            // short for code that treats it as a C string.
            ASSERT_EQ(std::strlen(enc), 20u);
        }
    }
}

TEST(TextCrypt, CryptAddsPositionsModulo36)
{
    const TextCrypt crypt(ALPHABET_B);
    // The buffer is reused by the calls below, so each must write its own closing zero. A count of
    // 20 is more than the three characters given, and the result still has to end with the text.
    char out[31] = {};
    // B(1) + C(2) = D(3); 9(35) + B(1) = A(0); Z(25) + 0(26) = 51 - 36 = 15 = P
    EXPECT_STREQ(crypt.LightASCIICrypt("B9Z", "CB0", out, 20), "DAP");
    // Decrypting subtracts the key positions: D(3) - C(2) = B(1); A(0) - B(1) = -1, plus 36 is 35
    // = 9; P(15) - 0(26) = -11, plus 36 is 25 = Z.
    EXPECT_STREQ(crypt.LightASCIIDeCrypt("DAP", "CB0", out, 20), "B9Z");
    // cnt limits the length; the key needs only that many characters.
    EXPECT_STREQ(crypt.LightASCIICrypt("B9ZZZ", "CB", out, 2), "DA");
    // In the other order the same positions give other characters.
    const TextCrypt other(ALPHABET_A);
    EXPECT_STREQ(other.LightASCIICrypt("AZ", "AA", out, 20), "Z2");  // A(1)+A(1)=2: Z, Z(2)+A(1)=3: 2
}

// The text is treated as a field of 30 positions with zeros after its end. A swap that brings one
// of those zeros into the text therefore shortens it, and this is expected behaviour that the
// access key length depends on.
TEST(TextCrypt, SwapDigitsInsideAtAndPastTheEnd)
{
    struct Case {
        const char* text;
        unsigned a;
        unsigned b;
        const char* expected;
    };
    // Positions above 29 are set to 29 before the swap. With 35 and 29 both become 29 and nothing
    // changes; with 1 and 99 on a text of 20 characters, position 29 holds a zero, which moves to
    // position 1 and leaves "A".
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", 0, 19, "TBCDEFGHIJKLMNOPQRSA"},
        {"ABCDEFGHIJKLMNOPQRST", 3, 16, "ABCQEFGHIJKLMNOPDRST"},
        {"ABCDEFGHIJKLMNOPQRST", 7, 7, "ABCDEFGHIJKLMNOPQRST"},
        // b at the end: the zero after the text comes to a, the text ends there
        {"ABCDEFGHIJKLMNOPQRST", 5, 20, "ABCDE"},
        // past the end
        {"ABCDEFGHIJKLMNOPQRST", 2, 25, "AB"},
        {"ABCDE", 4, 10, "ABCD"},
        // a past the end, b inside: b gets a zero
        {"ABCDEFGHIJ", 12, 3, "ABC"},
        // above 29 counts as 29
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 0, 40, "3BCDEFGHIJKLMNOPQRSTUVWXYZ012A"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 35, 29, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 1, 30, "A3CDEFGHIJKLMNOPQRSTUVWXYZ012B"},
        {"ABCDEFGHIJKLMNOPQRST", 1, 99, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        // Thirty positions and a closing zero, all zero at first, so the text can be copied in
        // without its own terminator.
        char field[31] = {};
        std::memcpy(field, c.text, std::strlen(c.text));
        // A plain swap would not be enough. For "ABCDE" with 4 and 10, the E would land at
        // position 10 behind the new end; the loop below requires that position to be zero too, so
        // whatever follows the first zero must be cleared.
        EXPECT_STREQ(TextCrypt::SwapDigits(field, c.a, c.b), c.expected);
        // The rest of the 30 characters is zero.
        for (std::size_t i = std::strlen(c.expected); i < 30; ++i)
            ASSERT_EQ(field[i], '\0') << i;
    }
}

TEST(TextCrypt, CharactersOutsideTheAlphabetAreSubstitutedWithALine)
{
    const TextCrypt crypt(ALPHABET_A);
    // The two lines differ in the number after the word Schluessel, 1 or 12, which tells the two
    // substitutions apart. They are compared exactly, with the line feed and the blank after it.
    const std::string line1 = "Fatal error!!!!!!!! interner Schluessel1 korrupt!!!!!!!!!\n ";
    const std::string line12 = "Fatal error!!!!!!!! interner Schluessel12 korrupt!!!!!!!!!\n ";
    struct Case {
        char c;
        int index;
        const std::string* line;
    };
    // Position of Z in this alphabet, here 2. It is looked up because the substitute is the place
    // of the letter Z, not a fixed number.
    const int z = static_cast<int>(std::strchr(ALPHABET_A, 'Z') - ALPHABET_A);
    // A character outside the alphabet is sorted by its place relative to 'Z' in ASCII. Those
    // above it, such as 'a' and '[', count as Z; those below it, such as ':' and the blank, count
    // as 36, one past the last position. The byte 0xC3 belongs to the upper group, although it is
    // negative where char is signed.
    const Case cases[] = {
        {'Q', 0, nullptr}, {'1', 35, nullptr}, {'Z', z, nullptr},
        {'a', z, &line1},  {'z', z, &line1},   {'[', z, &line1},  {'\xC3', z, &line1},
        {':', 36, &line12}, {'@', 36, &line12}, {'!', 36, &line12}, {' ', 36, &line12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.c));
        // The capture covers a single call, so the printed text belongs to this character.
        // Characters of the alphabet must print nothing.
        testing::internal::CaptureStdout();
        const int index = crypt.ASCII_ToIndex(c.c);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(out, c.line ? *c.line : std::string());
    }
    // The transformation goes on with the substitute: ':' counts as 36,
    // that is position 0 after the modulo.
    char out[31] = {};
    testing::internal::CaptureStdout();
    crypt.LightASCIICrypt(":a", "QQ", out, 20);
    const std::string lines = testing::internal::GetCapturedStdout();
    // The key is Q, position 0, so the sums show the substitutes themselves: 36 + 0 = 36, modulo
    // 36 is 0, the first character; 'a' counts as 2 and gives Z.
    EXPECT_EQ(out[0], ALPHABET_A[0]);
    EXPECT_EQ(out[1], ALPHABET_A[z]);
    // The lines come in the order of the text, first for ':' and then for 'a'. The key characters
    // are in the alphabet and add no line.
    EXPECT_EQ(lines, line12 + line1);
}

// ---------------------------------------------------------------- access key

TEST(AccessKey, DeviceKeyIsSerialAndIdInTenDigitsEach)
{
    // Both numbers are filled with zeros to ten digits, which makes 20 characters, the same length
    // as the private key. 4294967295 already has ten digits and must come out unsigned, unlike the
    // serial in the mail text.
    EXPECT_EQ(DeviceKey(1234, 7), "00000012340000000007");
    EXPECT_EQ(DeviceKey(4294967295u, 0), "42949672950000000000");
}

TEST(AccessKey, LoginInputComesFromTheHeaders)
{
    // The headers start zeroed and the test sets the fields it needs. The values differ from each
    // other, so a mix-up of serial, id and version would show.
    Boot_Header_t hw{};
    hw.HW_ID = 7;
    hw.HW_SerialNumber = 1234;
    hw.HW_Type = 0x2A;
    FW_Header_t fw{};
    fw.FW_Version = 103300;
    const LoginInput in = LoginInputFor(true, hw, fw);
    EXPECT_TRUE(in.online_connect_active);
    EXPECT_EQ(in.serial, 1234u);
    EXPECT_EQ(in.hw_id, 7u);
    EXPECT_EQ(in.fw_version, 103300u);
    EXPECT_EQ(in.type_name, HardwareTypeName(hw));
    // The line above compares with the function's own result, so this one makes sure that the two
    // are not equal merely by both being empty.
    EXPECT_FALSE(in.type_name.empty());
    // The connect flag comes from the argument; the same headers give false when false is passed.
    EXPECT_FALSE(LoginInputFor(false, hw, fw).online_connect_active);
}

TEST(AccessKey, LengthFollowsTheReceivedKey)
{
    // The default pairs are 19:4, 6:13 and 2:17, and the length of the result follows from them.
    // In the case of 19 characters below, position 17 holds a character at first; it is zero by
    // the time 2:17 runs because the swap 19:4 clears what follows the new end.
    const PortalSettings s = ParsedSettings(SettingsSpec{});
    EXPECT_EQ(MakeAccessKey(s, "", 1234, 7), "");
    EXPECT_EQ(MakeAccessKey(s, "QAE1IMM0EIO1IBA6SUA8", 1234, 7).size(), 20u);
    // Three characters more give the same result, so what follows the twentieth character of the
    // received key has no effect.
    EXPECT_EQ(MakeAccessKey(s, "QAO3LNT0SCI5ICH2SGQ1TLE", 1234, 7), MakeAccessKey(s, "QAE1IMM0EIO1IBA6SUA8", 1234, 7));
    // 19 characters: the pair 19:4 brings the zero after the text to
    // position 4, then 2:17 brings one to position 2: two characters.
    EXPECT_EQ(MakeAccessKey(s, "QAD3JFF5UJL1IPP8UNS", 1234, 7).size(), 2u);
    // Every character of a full key is one of the alphabet.
    for (char c : MakeAccessKey(s, "QAE1IMM0EIO1IBA6SUA8", 1234, 7))
        EXPECT_NE(s.alphabet.find(c), std::string::npos);
    // Other device, other key.
    EXPECT_NE(MakeAccessKey(s, "QAE1IMM0EIO1IBA6SUA8", 1234, 7), MakeAccessKey(s, "QAE1IMM0EIO1IBA6SUA8", 1234, 8));
}

TEST(AccessKey, RegisterButtonRule)
{
    struct Case {
        const char* status;
        bool lock;
        const char* key;
        RegisterButtonAction expected;
    };
    // In these rows the lock alone gives Disable and no lock gives Keep. The status ACCESS_KEY
    // together with a key overrides both with Enable, also for a key of 19 characters. The status
    // is compared with its case, so "access_key" changes nothing.
    const Case cases[] = {
        {"ACCESS_KEY", false, "ABCDEFGHIJKLMNOPQRST", RegisterButtonAction::Enable},
        {"ACCESS_KEY", true, "ABCDEFGHIJKLMNOPQRS", RegisterButtonAction::Enable},  // 19: off, then on
        {"ACCESS_KEY", true, "", RegisterButtonAction::Disable},
        {"NO_KEY", false, "ABCDEFGHIJKLMNOPQRST", RegisterButtonAction::Keep},
        {"NO_KEY", true, "ABC", RegisterButtonAction::Disable},
        {"access_key", false, "ABCDEFGHIJKLMNOPQRST", RegisterButtonAction::Keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterButtonFor(c.status, c.lock, c.key), c.expected) << c.status << " " << c.key;
}

// ---------------------------------------------------------------- forms

TEST(PortalForms, HexStringOfTheRecord)
{
    EEConfig cfg{};
    // Reading and writing an object through unsigned char is allowed by the language, so the
    // record can be filled without knowing its fields.
    auto* bytes = reinterpret_cast<unsigned char*>(&cfg);
    // The bytes follow a pattern that tells positions apart: byte 2 is 14 = 0E and byte 3 is 21 =
    // 15. Larger products keep their low eight bits.
    for (std::size_t i = 0; i < sizeof cfg; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    // These two values show that letters are written as capitals and that a small value keeps its
    // leading zero.
    bytes[0] = 0xFA;
    bytes[1] = 0x05;
    const std::string hex = GetHexString(&cfg, "", static_cast<int>(sizeof cfg));
    // Two digits for each byte, so the record has 386 bytes. A change in its size or padding shows
    // up here, and ASSERT stops before substr could run past the end.
    ASSERT_EQ(hex.size(), 772u);
    EXPECT_EQ(hex.substr(0, 8), "FA050E15");
    EXPECT_EQ(hex.substr(770), "87");  // 385 * 7 = 0xA87
    // The length is passed separately, so the zero byte at the start does not end the data. The
    // second argument is put in front of the digits, and with length 0 it comes back alone.
    EXPECT_EQ(GetHexString("\x00\x0F\xF0\xFF", "pre", 4), "pre000FF0FF");
    EXPECT_EQ(GetHexString("x", "keep", 0), "keep");
}

TEST(PortalForms, NoUpdateFormWithoutAKeyOfTwentyCharacters)
{
    PortalDeviceValues d;
    // Characters count, not bytes: "\xC3\x84" is one ('Ä').
    for (const char* key : {"", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRSTU", "\xC3\x84" "BCDEFGHIJKLMNOPQRS"}) {
        // The last key has 19 characters but 20 bytes, because its first letter takes two bytes in
        // UTF-8. Counting bytes would accept it by mistake.
        d.access_key = key;
        EXPECT_FALSE(HasFullAccessKey(key)) << key;
        // The key is the condition for all three kinds of form; without a full one there is no
        // form at all, not one with an empty field.
        for (UpdateFormKind k : {UpdateFormKind::Poll, UpdateFormKind::DeviceInfo, UpdateFormKind::Connect})
            EXPECT_FALSE(UpdateForm(k, d).has_value()) << key;
    }
    // The counterpart: 20 characters in 21 bytes must be accepted. The literal is split after \x84
    // because the B that follows is a hexadecimal digit and would be read as part of the escape.
    for (const char* key : {"ABCDEFGHIJKLMNOPQRST", "\xC3\x84" "BCDEFGHIJKLMNOPQRST"}) {
        d.access_key = key;
        EXPECT_TRUE(HasFullAccessKey(key)) << key;
        EXPECT_TRUE(UpdateForm(UpdateFormKind::Poll, d).has_value()) << key;
    }
}

// ---------------------------------------------------------------- news

TEST(PortalNews, DecisionRows)
{
    // The caption tells two offline cases apart: a successful but empty answer gives "Info", while
    // a failed request or an answer that is no notice gives "Info_". The text is the same in both.
    struct Case {
        bool ok;
        std::string answer;
        bool notice;
        const char* caption;
        std::string text;
        bool online;
    };
    const std::string offline = "Offline-Modus!\nKeine Internet-Verbindung";
    // A failed request is offline whatever its text says, even "<no news>". Of the successful
    // answers, exactly "<no news>" means online without a box. Other valid UTF-8 with a '<'
    // anywhere is a notice and loses its first two characters: "Hinweis <b>" becomes "nweis <b>".
    // That is also why "<no news>" with a line feed after it shows "o news>".
    const Case cases[] = {
        {true, "<no news>", false, "", "", true},
        {true, "", true, "Info", offline, false},
        {true, "<>Neue Firmware!", true, "Info", "Neue Firmware!", true},
        {true, "<>Neue Firmware verf\xC3\xBCgbar", true, "Info", "Neue Firmware verf\xC3\xBCgbar", true},
        // A notice with nothing to read after its first two characters: no
        // box, online all the same.
        {true, "<", false, "", "", true},
        {true, "<x", false, "", "", true},
        {true, "a<", false, "", "", true},
        {true, "<> ", false, "", "", true},
        {true, "<>\r\n\t \n", false, "", "", true},
        {true, "<x   ", false, "", "", true},
        {true, "< x", true, "Info", "x", true},
        {true, "<>\n Wartung ", true, "Info", "\n Wartung ", true},
        {true, "<no news>\n", true, "Info", "o news>\n", true},
        {true, "<no news> ", true, "Info", "o news> ", true},
        {true, "Hinweis <b>", true, "Info", "nweis <b>", true},
        {true, "xx<yy", true, "Info", "<yy", true},
        {true, "\xC3\xA4\xC3\xB6<\xC3\xBC", true, "Info", "<\xC3\xBC", true},  // two umlauts dropped
        {true, "<\xC3\x9C" "ber uns", true, "Info", "ber uns", true},  // two characters, not bytes
        {true, "<x\xC3\xBC" "ber", true, "Info", "\xC3\xBC" "ber", true},
        {true, "<x\xFF\xFE", true, "Info_", offline, false},       // not UTF-8
        {true, "<x\xC3", true, "Info_", offline, false},           // cut character
        {true, "<x\xED\xA0\x80", true, "Info_", offline, false},   // surrogate
        {true, "kein Zeichen", true, "Info_", offline, false},
        {true, "   ", true, "Info_", offline, false},  // blanks without '<' are no notice
        {true, "no news", true, "Info_", offline, false},
        {false, "InternetOpen failed", true, "Info_", offline, false},
        {false, "HttpSendRequest failed", true, "Info_", offline, false},
        {false, "", true, "Info_", offline, false},
        {false, "<no news>", true, "Info_", offline, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The braces build the request's result from the success flag and the answer text, so no
        // transport takes part.
        const NewsDecision d = DecideNews({c.ok, c.answer});
        EXPECT_EQ(d.show_notice, c.notice);
        EXPECT_EQ(d.caption, c.caption);
        EXPECT_EQ(d.text, c.text);
        // In all rows the two online flags go together and no_internet is their opposite, so one
        // column of the table covers all three.
        EXPECT_EQ(d.online_update_active, c.online);
        EXPECT_EQ(d.online_connect_active, c.online);
        EXPECT_EQ(d.no_internet, !c.online);
    }
}

// ---------------------------------------------------------------- links

std::string PercentDecode(const std::string& s)
{
    // A decoder of the test's own, so that encoded text can be checked by what it turns back into.
    // It expects hexadecimal digits after a '%' that has two characters behind it; std::stoi
    // throws where it finds none. A '%' closer to the end is copied.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop itself steps over the '%'.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

TEST(PortalLinks, PercentEncodingKeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
    // A blank becomes %20 and not a plus sign, and a plus sign is encoded too, so no reader can
    // take one for the other.
    EXPECT_EQ(PercentEncode("a b&c#d%e+f=g?h/i:j"), "a%20b%26c%23d%25e%2Bf%3Dg%3Fh%2Fi%3Aj");
    // The encoding works on bytes: the letter ü has two in UTF-8 and gives two escapes, with
    // capital hexadecimal digits.
    EXPECT_EQ(PercentEncode("\xC3\xBC\n\r"), "%C3%BC%0A%0D");
    EXPECT_EQ(PercentDecode(PercentEncode("Fw!=Hw: 1234 &#%\xC3\xA4")), "Fw!=Hw: 1234 &#%\xC3\xA4");
}

TEST(PortalLinks, RegisterAndToolAddresses)
{
    const PortalSettings s = ParsedSettings(SettingsSpec{});
    EXPECT_EQ(PortalURL(s), "portal.test/index.php?controller=Products&action=user_product_login&Id=");
    struct Case {
        const char* key;
        const char* serial;
        const char* expected;
    };
    // Key and serial are both encoded. A raw '&' in the key would begin another field and a raw
    // '#' would end the query, so "A&B#C" has to become A%26B%23C. An empty key still gives a
    // complete address with an empty Id.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "1234",
         "https://portal.test/index.php?controller=Products&action=user_product_login&Id=ABCDEFGHIJKLMNOPQRST&SerNr=1234"},
        {"", "1234", "https://portal.test/index.php?controller=Products&action=user_product_login&Id=&SerNr=1234"},
        {"ABCDEFGHIJKLMNOPQRST", "Fw!=Hw: 1234",
         "https://portal.test/index.php?controller=Products&action=user_product_login&Id=ABCDEFGHIJKLMNOPQRST"
         "&SerNr=Fw%21%3DHw%3A%201234"},
        {"A&B#C", "1", "https://portal.test/index.php?controller=Products&action=user_product_login&Id=A%26B%23C&SerNr=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterAddress(s, c.key, c.serial), c.expected);
    // Here the controller is spelled with a small p, unlike in the register address, so the two
    // cannot share that part of the text.
    EXPECT_EQ(ToolUpdateAddress(s), "https://portal.test/index.php?controller=products&action=DownloadTool&id=da_ZazodaDovev");
}

TEST(PortalLinks, MailTargetDecodesToTheRequestText)
{
    const PortalSettings s = ParsedSettings(SettingsSpec{});
    struct Case {
        std::uint32_t serial;
        std::uint32_t hw_id;
        std::uint32_t fw;
        std::string type;
        std::string subject;
    };
    // The subject holds the serial in ten decimal digits, '#', the hardware id in ten hexadecimal
    // digits, the serial again without filling, and the firmware version. For 1234 and 0xABCDEF
    // the middle is 0000ABCDEF followed by 1234. As a signed number 4294967295 is -1, which gives
    // -0000000001 in front and -1 behind.
    const Case cases[] = {
        {1234, 7, 103300, "Regler 80 HV", "Update:0000001234#00000000071234_Now_103300"},
        {1234, 0xABCDEF, 103229, "Typ & Co #1 100% gr\xC3\xBCn", "Update:0000001234#0000ABCDEF1234_Now_103229"},
        // The serial is formatted signed.
        {4294967295u, 7, 0, "X", "Update:-0000000001#0000000007-1_Now_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string target = MailTarget(s, c.serial, c.hw_id, c.fw, c.type);
        const std::string head = "mailto:update@velorin.example?subject=";
        // ASSERT is used here and for the body position because the cuts below are measured from
        // both.
        ASSERT_EQ(target.substr(0, head.size()), head);
        const std::size_t body_at = target.find("&body=");
        ASSERT_NE(body_at, std::string::npos);
        const std::string subject = target.substr(head.size(), body_at - head.size());
        // Six is the length of "&body=".
        const std::string body = target.substr(body_at + 6);
        // Nothing in the query beyond the two fields: no raw '#', '&' or blank.
        EXPECT_EQ(subject.find_first_of("#& \n"), std::string::npos);
        EXPECT_EQ(body.find_first_of("#& \n\r"), std::string::npos);
        EXPECT_NE(body.find("%0D%0A"), std::string::npos);
        // Checked after decoding, so a '#' that was encoded for the link must come back as the
        // plain one in the expected subject.
        EXPECT_EQ(PercentDecode(subject), c.subject);
        std::string decoded = PercentDecode(body);
        // The body is compared with line feeds alone. The loop drops a carriage return just when a
        // line feed follows, so a stray one would stay in the text and fail the comparison.
        std::string lf;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n')
                continue;
            lf += decoded[i];
        }
        // The first line feed has to stand directly behind the first carriage return, which shows
        // that the body uses both for its line ends.
        EXPECT_EQ(decoded.find('\n') - 1, decoded.find('\r'));
        // The same signed reading as in the subject: the serial 4294967295 appears in the body as
        // -1.
        const std::string serial_text = std::to_string(static_cast<int>(c.serial));
        EXPECT_EQ(lf, "Hallo ZOR-Team\n\nIch bitte um Freischaltung der neuesten Software zum Update\nHardware Typ: " +
                          c.type + "\nSerial: " + serial_text);
    }
}

// Stands in for a real browser: it starts nothing, notes each address it is given and returns the
// result the test has set.
class RecordingLauncher : public BrowserLauncher {
public:
    bool OpenAddress(const std::string& address) override
    {
        opened.push_back(address);
        return result;
    }
    std::vector<std::string> opened;
    bool result = true;
};

TEST(PortalLinks, EachLinkOpensThroughTheLauncherOrTellsWhatToOpenByHand)
{
    const PortalSettings s = ParsedSettings(SettingsSpec{});
    const std::string key = "ABCDEFGHIJKLMNOPQRST";
    const std::string mail = MailTarget(s, 1234, 7, 103600, "Tetra 80");
    // One row for each kind of link: the call that opens it, the address it should pass on and the
    // text for the user if that fails. The calls refer to s, key and mail of this test, which live
    // longer than the rows.
    struct Link {
        const char* what;
        std::function<LinkOpening()> open;
        std::string address;
        std::string failure;
    };
    const Link links[] = {
        {"register", [&] { return OpenRegisterPage(s, key, "Fw!=Hw: 12"); }, RegisterAddress(s, key, "Fw!=Hw: 12"),
         BrowserFailureText(RegisterAddress(s, key, "Fw!=Hw: 12"))},
        {"tool", [&] { return OpenToolUpdatePage(s); }, ToolUpdateAddress(s), BrowserFailureText(ToolUpdateAddress(s))},
        {"mail", [&] { return OpenMailLink(mail); }, mail, MailFailureText(mail)},
    };
    // No launcher at all and a launcher that reports failure must look the same to the user, so
    // both are run beside the successful one.
    enum class Launcher { None, Opens, Fails };
    for (const Link& link : links) {
        for (const Launcher l : {Launcher::None, Launcher::Opens, Launcher::Fails}) {
            SCOPED_TRACE(std::string(link.what) + " " + std::to_string(static_cast<int>(l)));
            RecordingLauncher launcher;
            launcher.result = l == Launcher::Opens;
            // The launcher is set for the whole process through a pointer to a local object. It is
            // taken out again right after the call, before the object ends with this pass of the
            // loop and before the next link is tried.
            SetBrowserLauncher(l == Launcher::None ? nullptr : &launcher);
            const LinkOpening r = link.open();
            SetBrowserLauncher(nullptr);
            // The address is reported in all three cases; the failure text is there just when
            // nothing was opened.
            EXPECT_EQ(r.address, link.address);
            EXPECT_EQ(r.opened, l == Launcher::Opens);
            EXPECT_EQ(r.failure, l == Launcher::Opens ? std::string() : link.failure);
            // The launcher is called once with the unchanged address, also when it then reports
            // failure. With none set, the local object must stay untouched.
            EXPECT_EQ(launcher.opened,
                      l == Launcher::None ? std::vector<std::string>{} : std::vector<std::string>{link.address});
        }
    }
}

TEST(PortalLinks, FailureTextsNameWhatToOpenByHand)
{
    const PortalSettings s = ParsedSettings(SettingsSpec{});
    const std::string tool = ToolUpdateAddress(s);
    EXPECT_EQ(BrowserFailureText(tool),
              "Es konnte kein Browser gestartet werden.\n"
              "Bitte öffnen Sie diese Adresse selbst in einem Browser:\n\n"
                  + tool);

    // The mail: recipient, subject and body decoded, with "\n" line ends.
    const std::string type = "Typ A&B #1 %20 ü";
    // The type contains "%20" as plain text. In the link its '%' is encoded, giving %2520, and a
    // single decoding brings back "%20"; decoding twice would turn it into a blank.
    const std::string text = MailFailureText(MailTarget(s, 1234, 0x135001, 103600, type));
    EXPECT_EQ(text,
              "Es konnte kein E-Mail-Programm gestartet werden.\n"
              "Bitte schreiben Sie selbst eine E-Mail an update@velorin.example\n"
              "Betreff: Update:0000001234#00001350011234_Now_103600\n\n"
                  + MailBody(type, 1234));
    // The link has a carriage return and a line feed at its line ends; the text for the user keeps
    // the line feed.
    EXPECT_EQ(text.find('\r'), std::string::npos);

    struct Case {
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        // Not a mail-to link: named as it is.
        {"https://portal.test/a b",
         "Es konnte kein E-Mail-Programm gestartet werden.\n"
         "Bitte öffnen Sie diese Adresse selbst:\n\nhttps://portal.test/a b"},
        // No subject or body; a '%' without two hexadecimal digits stays.
        {"mailto:a%40b.example",
         "Es konnte kein E-Mail-Programm gestartet werden.\n"
         "Bitte schreiben Sie selbst eine E-Mail an a@b.example"},
        {"mailto:x@y?body=50%25%2&subject=%zz%4",
         "Es konnte kein E-Mail-Programm gestartet werden.\n"
         "Bitte schreiben Sie selbst eine E-Mail an x@y\n"
         "Betreff: %zz%4\n\n50%%2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailFailureText(c.target), c.expected) << c.target;
}

}  // namespace
