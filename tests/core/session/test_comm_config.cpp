// comm.cfg: the device name written and read back byte for byte, the
// 255-byte limit that never cuts a UTF-8 character, the line ends ignored on
// reading, what the reader makes of every kind of entry at the path (without
// ever blocking), and failed or refused writes that leave the old file or
// entry as it was.
#include "AtomicFile.h"
#include "CommConfigFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zortest::ReadFileBytes;
using zortest::Sorted;
using zortest::TempDir;
using zortest::WithFileSizeLimit;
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

// What may stand at the path of comm.cfg, and how the reader takes it.
struct KindCase {
    const char* what;
    std::function<void(const std::string& path, const TempDir& dir)> make;
    CommConfigKind kind;
    std::string name;         // File: the device name
    const char* text_part;    // a part of the problem text (nullptr for File)
    bool unreadable = false;  // opening is refused (EACCES), as for a file without read permission
};

TEST(CommConfigFile, EveryKindOfEntryIsToldApartWithoutBlocking)
{
    const KindCase cases[] = {
        {"regular file", [](const std::string& p, const TempDir&) { WriteFileBytes(p, "/dev/ttyUSB0\n"); },
         CommConfigKind::File, "/dev/ttyUSB0", nullptr},
        {"empty file (consent only)", [](const std::string& p, const TempDir&) { WriteFileBytes(p, ""); },
         CommConfigKind::File, "", nullptr},
        {"nothing there", [](const std::string&, const TempDir&) {}, CommConfigKind::Missing, "",
         "Die Schnittstellen-Einstellung fehlt:\n"},
        {"directory", [](const std::string& p, const TempDir&) { fs::create_directory(p); }, CommConfigKind::NotAFile,
         "", "ist keine gewöhnliche Datei, sondern ein Verzeichnis."},
        {"FIFO with no writer", [](const std::string& p, const TempDir&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         CommConfigKind::NotAFile, "", "sondern eine Named Pipe (FIFO)."},
        {"symbolic link to a regular file",
         [](const std::string& p, const TempDir& d) {
             WriteFileBytes(d.file("real.cfg"), "/dev/ttyACM1");
             fs::create_symlink(d.file("real.cfg"), p);
         },
         CommConfigKind::File, "/dev/ttyACM1", nullptr},
        {"symbolic link to a FIFO",
         [](const std::string& p, const TempDir& d) {
             ASSERT_EQ(::mkfifo(d.file("pipe").c_str(), 0600), 0);
             fs::create_symlink(d.file("pipe"), p);
         },
         CommConfigKind::NotAFile, "", "sondern eine Named Pipe (FIFO)."},
        {"dangling symbolic link",
         [](const std::string& p, const TempDir& d) { fs::create_symlink(d.file("gone"), p); }, CommConfigKind::Missing,
         "", "Die Schnittstellen-Einstellung fehlt:\n"},
        {"unreadable regular file", [](const std::string& p, const TempDir&) { WriteFileBytes(p, "/dev/ttyUSB0"); },
         CommConfigKind::Unreadable, "", "\nPermission denied\n\nBitte prüfen Sie", true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir("zor_commcfg");
        const std::string path = dir.file("comm.cfg");
        c.make(path, dir);
        std::optional<ScopedFileFault> denied;
        if (c.unreadable)
            denied.emplace(FileFaultStep::Open, EACCES, path);

        // On another thread, so that a read that blocks fails the test instead
        // of hanging it: a writer that comes and goes sets a reader blocked on
        // a pipe free (and it then reads the end of the data).
        auto reading = std::async(std::launch::async, [&] {
            return std::make_tuple(ReadCommConfigFile(path), ReadCommConfig(path), CommConfigExists(path));
        });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "reading blocked";
            while (reading.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        const auto [read, name, exists] = reading.get();

        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(exists, c.kind == CommConfigKind::File || c.kind == CommConfigKind::Unreadable)
            << "only a regular file records the consent";
        const std::string text = CommConfigProblemText(read, path);
        if (c.kind == CommConfigKind::File) {
            EXPECT_EQ(read.name, c.name);
            ASSERT_TRUE(name.has_value());
            EXPECT_EQ(*name, c.name);
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_FALSE(name.has_value());
        EXPECT_NE(text.find(c.text_part), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + path + "\n"), std::string::npos) << "names the path: " << text;
        EXPECT_NE(text.find("unter Konfiguration > USB-Verbindung"), std::string::npos) << "says what to do: " << text;
        if (c.unreadable) {
            EXPECT_EQ(denied->Hits(), 2) << "both readers were refused";
        }
    }
}

TEST(CommConfigFile, NoHomeFolderIsMissingWithItsOwnText)
{
    const CommConfigRead read = ReadCommConfigFile("");
    EXPECT_EQ(read.kind, CommConfigKind::Missing);
    EXPECT_FALSE(ReadCommConfig("").has_value());
    EXPECT_FALSE(CommConfigExists(""));
    const std::string text = CommConfigProblemText(read, "");
    EXPECT_NE(text.find("kein Home-Verzeichnis bekannt"), std::string::npos) << text;
    EXPECT_NE(text.find("HOME"), std::string::npos) << text;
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

// A home folder that takes no new file (write-protected; made so by the file
// layer's fault injection, since root writes into any folder): the old file
// stays as it was and nothing is left beside it.
TEST(CommConfigFile, WriteProtectedHomeFolderKeepsTheOldFile)
{
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    WriteFileBytes(path, "/dev/ttyUSB0");
    const ScopedFileFault write_protected(FileFaultStep::Create, EACCES, path);
    std::string error;
    EXPECT_FALSE(WriteCommConfig(path, kByIdPath, &error));
    EXPECT_EQ(error, "Permission denied");
    EXPECT_EQ(write_protected.Hits(), 1);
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

    std::string error;
    const bool ok = WithFileSizeLimit(10, [&] { return WriteCommConfig(path, kByIdPath, &error); });

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileBytes(path), "/dev/ttyUSB0");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"comm.cfg"});
}

// Something that is not a file in comm.cfg's place is never replaced: the
// write is refused with a German reason and leaves nothing beside it.
TEST(CommConfigFile, NoFileInTheFilesPlaceIsLeftAlone)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path, const TempDir& dir)> make;
        const char* reason_part;
    };
    const Case cases[] = {
        {"directory",
         [](const std::string& p, const TempDir&) {
             fs::create_directory(p);
             WriteFileBytes(p + "/keep", "x");
         },
         "ist keine gewöhnliche Datei, sondern ein Verzeichnis."},
        {"FIFO", [](const std::string& p, const TempDir&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "ist keine gewöhnliche Datei, sondern eine Named Pipe (FIFO)."},
        {"symbolic link to a directory",
         [](const std::string& p, const TempDir& d) {
             fs::create_directory(d.file("folder"));
             fs::create_symlink(d.file("folder"), p);
         },
         "sondern ein Verzeichnis."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir("zor_commcfg");
        const std::string path = dir.file("comm.cfg");
        c.make(path, dir);
        const std::vector<std::string> before = dir.Entries();
        const fs::file_status status_before = fs::symlink_status(path);
        std::string error;
        EXPECT_FALSE(WriteCommConfig(path, "/dev/ttyUSB0", &error));
        EXPECT_NE(error.find(c.reason_part), std::string::npos) << error;
        EXPECT_NE(error.find("Bitte entfernen oder verschieben Sie diesen Eintrag"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(path).type(), status_before.type());
        EXPECT_EQ(dir.Entries(), before) << "nothing left beside it";
    }
}

// A link to a regular file keeps pointing at it: the file behind it gets the
// name. A link that points nowhere is replaced by the file.
TEST(CommConfigFile, WritingThroughSymbolicLinks)
{
    TempDir dir("zor_commcfg");
    const std::string path = dir.file("comm.cfg");
    fs::create_directory(dir.file("dotfiles"));
    const std::string real = dir.file("dotfiles") + "/comm.cfg";
    WriteFileBytes(real, "/dev/ttyOLD");
    fs::create_symlink(real, path);
    std::string error;
    ASSERT_TRUE(WriteCommConfig(path, "/dev/ttyUSB3", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadFileBytes(real), "/dev/ttyUSB3");
    EXPECT_EQ(ReadCommConfig(path), std::optional<std::string>("/dev/ttyUSB3"));
    EXPECT_EQ(Sorted(dir.Entries()), (std::vector<std::string>{"comm.cfg", "dotfiles"}));

    fs::remove(path);
    fs::create_symlink(dir.file("gone"), path);
    ASSERT_TRUE(WriteCommConfig(path, "/dev/ttyUSB4", &error)) << error;
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadFileBytes(path), "/dev/ttyUSB4");
    EXPECT_FALSE(fs::exists(dir.file("gone")));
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
