// comm.cfg: the device name written and read back byte for byte, the
// 255-byte limit that never cuts a UTF-8 character, the line ends ignored on
// reading, and failed writes that leave the old file as it was.
#include "CommConfigFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zortest::ReadFileBytes;
using zortest::TempDir;
using zortest::WriteFileBytes;

// A USB adapter's by-id name, well beyond 49 bytes.
const std::string kByIdPath =
    "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-abcdefg";

struct CutCase {
    std::string text;
    std::size_t max;
    std::string expected;
};

TEST(CommConfigFile, CutNeverSplitsAUtf8Character)
{
    const std::string ue = "\xC3\xBC";            // ü, 2 bytes
    const std::string euro = "\xE2\x82\xAC";      // €, 3 bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // 𝄞, 4 bytes
    const CutCase cases[] = {
        {"COM5", 10, "COM5"},
        {"COM5", 4, "COM5"},
        {"COM5", 3, "COM"},
        {"a" + ue, 2, "a"},
        {"a" + ue, 3, "a" + ue},
        {"a" + euro, 2, "a"},
        {"a" + euro, 3, "a"},
        {"a" + euro, 4, "a" + euro},
        {"ab" + clef, 5, "ab"},
        {"ab" + clef, 6, "ab" + clef},
        {ue, 0, ""},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(CutUtf8(c.text, c.max), c.expected) << c.text << " / " << c.max;
}

TEST(CommConfigFile, NamesRoundTripByteForByte)
{
    const std::string ue = "\xC3\xBC";
    const std::string at255 = std::string(254, 'x') + ue;  // 256 bytes: ü does not fit
    struct RoundTrip {
        const char* what;
        std::string name;
        std::string stored;
    };
    const RoundTrip cases[] = {
        {"short", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"by-id path beyond 49 bytes", kByIdPath, kByIdPath},
        {"non-ASCII letter", "/dev/serial/by-id/usb-M" + ue + "ller-if00", "/dev/serial/by-id/usb-M" + ue + "ller-if00"},
        {"exactly 255 bytes", std::string(255, 'a'), std::string(255, 'a')},
        {"longer than 255 bytes", std::string(300, 'b'), std::string(255, 'b')},
        {"character across the limit", at255, std::string(254, 'x')},
        {"only the first line", "COM5\nsecond line", "COM5"},
        {"a line end", "COM5\r\n", "COM5"},
        {"empty", "", ""},
    };
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(WriteCommConfig(path, c.name, &error)) << error;
        EXPECT_EQ(ReadFileBytes(path), c.stored);
        const std::optional<std::string> back = ReadCommConfig(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.stored);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"comm.cfg"}) << "no temporary file left";
    }
}

TEST(CommConfigFile, ReadingTakesTheFirstLineWithoutItsEnd)
{
    struct ReadCase {
        const char* what;
        std::string content;
        std::string name;
    };
    const ReadCase cases[] = {
        {"no line end", "/dev/ttyUSB1", "/dev/ttyUSB1"},
        {"trailing newline", "/dev/ttyUSB1\n", "/dev/ttyUSB1"},
        {"trailing CR LF", "/dev/ttyUSB1\r\n", "/dev/ttyUSB1"},
        {"further lines", "/dev/ttyACM0\nrest\n", "/dev/ttyACM0"},
        {"empty file (consent only)", "", ""},
        {"only a line end", "\n", ""},
        {"long first line", std::string(400, 'z') + "\nx", std::string(255, 'z')},
        {"255-byte name with its line end", std::string(255, 'q') + "\r\n", std::string(255, 'q')},
        {"by-id path with newline", kByIdPath + "\n", kByIdPath},
    };
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, c.content);
        const std::optional<std::string> name = ReadCommConfig(path);
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(*name, c.name);
    }
}

TEST(CommConfigFile, MissingFileCannotBeRead)
{
    TempDir dir("zor_commcfg");
    EXPECT_FALSE(ReadCommConfig(dir.file("comm.cfg")).has_value());
    EXPECT_FALSE(ReadCommConfig("").has_value());
    // A folder of that name cannot be read as a file either.
    fs::create_directory(dir.file("comm.cfg"));
    EXPECT_FALSE(ReadCommConfig(dir.file("comm.cfg")).has_value());
}

// Whatever stands at the path counts, even an empty file or a folder.
TEST(CommConfigFile, ExistsWhateverStandsAtThePath)
{
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    EXPECT_FALSE(CommConfigExists(path));
    EXPECT_FALSE(CommConfigExists(""));
    ASSERT_TRUE(WriteCommConfig(path, std::string()));
    EXPECT_TRUE(CommConfigExists(path));
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_TRUE(CommConfigExists(path));
}

TEST(CommConfigFile, WriteIntoAFolderThatCannotTakeFilesFails)
{
    const std::string paths[] = {
        "/proc/comm.cfg",                         // not writable, even for root
        "/nonexistent-zor-home/sub/comm.cfg",     // no such folder
        "",                                       // no home folder at all
    };
    for (const std::string& p : paths) {
        std::string error;
        EXPECT_FALSE(WriteCommConfig(p, "/dev/ttyUSB0", &error)) << p;
        EXPECT_FALSE(error.empty()) << p;
    }
}

TEST(CommConfigFile, WriteProtectedHomeFolderKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into write-protected folders";
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    WriteFileBytes(path, "/dev/ttyUSB0");
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(WriteCommConfig(path, kByIdPath, &error));
    EXPECT_FALSE(error.empty());
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(path), "/dev/ttyUSB0");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"comm.cfg"});
}

// A write that fails half-way (here: a file-size limit of 10 bytes, as a
// full disk would) leaves the old file whole and no partial file behind.
TEST(CommConfigFile, WriteFailingHalfWayKeepsTheOldFile)
{
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    WriteFileBytes(path, "/dev/ttyUSB0");

    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = 10;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = WriteCommConfig(path, kByIdPath, &error);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileBytes(path), "/dev/ttyUSB0");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"comm.cfg"});
}

// A folder in the file's place cannot be replaced: the write fails and
// removes its temporary file.
TEST(CommConfigFile, FolderInTheFilesPlaceFailsCleanly)
{
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    fs::create_directory(path);
    WriteFileBytes(dir.file("comm.cfg") + "/keep", "x");
    std::string error;
    EXPECT_FALSE(WriteCommConfig(path, "/dev/ttyUSB0", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadFileBytes(path + "/keep"), "x");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"comm.cfg"});
}

TEST(CommConfigFile, RewriteReplacesALongerName)
{
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    ASSERT_TRUE(WriteCommConfig(path, kByIdPath));
    ASSERT_TRUE(WriteCommConfig(path, "COM5"));
    EXPECT_EQ(ReadFileBytes(path), "COM5");
}

}  // namespace
