// The program's command line: --help and --version answered without a
// window, the settings files as --help lists them, anything else refused.
#include "CommandLine.h"
#include "PortalRequests.h"
#include "ProgramVersion.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks AnswerCommandLine, which turns the arguments, a list of settings paths and the home
// folder into a plain answer: open the window, or print text and leave with an exit code. The
// settings test writes real files into a temporary folder, passes their paths in order of
// precedence and picks each file's state out of the help text with StateOf. In this sample the
// host starts at offset 25 and is 24 characters long; that test replaces exactly this stretch, so
// a change to the first line must be carried over there.
const char kValidSettings[] = "online_upd_server_name = portal.test.example:8443\n"
                              "update_mail_address = update@test.example\n"
                              "private_key = 5O9QRTZ4BKOJVZI5L0GJ\n"
                              "alphabet = ISF19ZNC2MAEL3J6VUBW5H8PQDYKTG4O07XR\n"
                              "swap_pairs = 3:16 7:12 1:18\n";

// The line below `path` in the help's listing of the settings files.
std::string StateOf(const std::string& help, const std::string& path)
{
    // The help prints a path indented by two and its state on the next line indented by four.
    // Searching for both together keeps a path that is only the beginning of another from
    // matching.
    const std::string head = "  " + path + "\n    ";
    const std::size_t at = help.find(head);
    if (at == std::string::npos)
        return "(not listed)";
    const std::size_t from = at + head.size();
    // With no line end after the state, find gives npos, and substr cuts the huge count that
    // results to the rest of the text.
    return help.substr(from, help.find('\n', from) - from);
}

TEST(CommandLine, NoArgumentOpensTheWindow)
{
    const CommandLineAnswer a = AnswerCommandLine({}, {"/nowhere/portal.conf"}, "/home/pilot/");
    EXPECT_TRUE(a.start_window);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "");
}

TEST(CommandLine, VersionAndHelpAnswerOnStandardOutput)
{
    const std::string version_line = "zor-config " + std::string(kProgramVersion) + "\n";
    for (const char* option : {"--version", "-V"}) {
        const CommandLineAnswer a = AnswerCommandLine({option}, {}, "/home/pilot/");
        EXPECT_FALSE(a.start_window) << option;
        EXPECT_EQ(a.exit_code, 0) << option;
        EXPECT_EQ(a.out, version_line) << option;
        EXPECT_EQ(a.err, "") << option;
    }
    for (const char* option : {"--help", "-h"}) {
        const CommandLineAnswer a = AnswerCommandLine({option}, {}, "/home/pilot/");
        EXPECT_FALSE(a.start_window) << option;
        EXPECT_EQ(a.exit_code, 0) << option;
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(a.out.rfind("Aufruf: zor-config [--help] [--version]\n", 0), 0u) << a.out;
        for (const char* part :
             {"--help", "--version", "/home/pilot/", "comm.cfg", "onlineupdate.zfw", ".zcf", "man zor-config"})
            EXPECT_NE(a.out.find(part), std::string::npos) << part;
        EXPECT_EQ(a.err, "") << option;
    }
}

TEST(CommandLine, TheVersionIsTheOneThePortalIsTold)
{
    // Digits, one point, digits: "1.0015".
    const std::string version = kProgramVersion;
    const std::size_t point = version.find('.');
    ASSERT_NE(point, std::string::npos) << version;
    EXPECT_GT(point, 0u) << version;
    // For "1.0015" the point is at 1 and the size is 6, so 2 < 6 holds; "1." would fail here.
    EXPECT_LT(point + 1, version.size()) << version;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    EXPECT_EQ(version.find('.', point + 1), std::string::npos) << version;
    EXPECT_STREQ(kPortalToolVersion, kProgramVersion);
}

TEST(CommandLine, OtherArgumentsAreRefused)
{
    // The last case is an empty string: it still counts as an argument, is refused and is quoted
    // as two bare quotation marks.
    const std::vector<std::vector<std::string>> cases = {
        {"--verison"}, {"-x"}, {"datei.zcf"}, {"--help", "--version"}, {"--version", "x"}, {""},
    };
    for (const std::vector<std::string>& args : cases) {
        const CommandLineAnswer a = AnswerCommandLine(args, {}, "/home/pilot/");
        // With two arguments the second is the one to be named, even when both are known options:
        // for --help --version the message quotes --version.
        const std::string& wrong = args.size() > 1 ? args[1] : args[0];
        EXPECT_FALSE(a.start_window) << wrong;
        EXPECT_EQ(a.exit_code, 2) << wrong;
        EXPECT_EQ(a.out, "") << wrong;
        EXPECT_NE(a.err.find("\"" + wrong + "\""), std::string::npos) << a.err;
        EXPECT_NE(a.err.find("Aufruf: zor-config"), std::string::npos) << a.err;
    }
}

TEST(CommandLine, HelpShowsWhichSettingsFileIsRead)
{
    zortest::TempDir dir;
    // Not written until later, so the first help finds it missing.
    const std::string user = dir.file("user.conf");
    const std::string system = dir.file("system.conf");
    const std::string broken = dir.file("broken.conf");
    zortest::WriteFileBytes(system, kValidSettings);
    // The settings after the server name are left out, which is enough to make the file invalid.
    zortest::WriteFileBytes(broken, "online_upd_server_name = portal.test.example\n");

    auto help = [](const std::vector<std::string>& paths) {
        return AnswerCommandLine({"--help"}, paths, "/home/pilot/").out;
    };
    // The user's file is missing: the system's file is read.
    std::string out = help({user, system});
    EXPECT_EQ(StateOf(out, user), "nicht vorhanden");
    EXPECT_EQ(StateOf(out, system), "gilt, Portal: portal.test.example:8443");

    // The user's file exists: it is read, the system's is passed over.
    zortest::WriteFileBytes(user, std::string(kValidSettings).replace(25, 24, "user.test.example"));
    out = help({user, system});
    EXPECT_EQ(StateOf(out, user), "gilt, Portal: user.test.example");
    EXPECT_EQ(StateOf(out, system), "übergangen");

    // A file that is read but not valid: says why, and that the portal then
    // counts as unreachable (no other file stands in).
    out = help({broken, system});
    // Only the beginning is compared, since the bracket goes on with the reason.
    EXPECT_EQ(StateOf(out, broken).rfind("gilt, ist aber fehlerhaft (", 0), 0u) << out;
    EXPECT_NE(StateOf(out, broken).find("nicht erreichbar"), std::string::npos);
    EXPECT_EQ(StateOf(out, system), "übergangen");
    EXPECT_EQ(out.find("5O9QRTZ4BKOJVZI5L0GJ"), std::string::npos) << "the key is never shown";

    // None exists.
    out = help({dir.file("a.conf"), dir.file("b.conf")});
    EXPECT_NE(out.find("Keine vorhanden: das Portal gilt als nicht erreichbar."), std::string::npos) << out;

    // No home folder known.
    out = AnswerCommandLine({"--help"}, {}, "").out;
    EXPECT_NE(out.find("keiner bekannt"), std::string::npos) << out;
}

}  // namespace
