// Parameter files and backups: the record round trip, every reason a file is
// refused, the backup names, the rotation of two generations, writes that
// fail half-way or into a missing folder, and the boxes the window shows.
#include "ParameterFile.h"
#include "RecordBytes.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Readable names in failure messages.
std::ostream& operator<<(std::ostream& os, RecordFileStatus s)
{
    // Indexed by the status value, so the names must stand in the order of the enum; a status
    // added without a name here would index past the end.
    static constexpr const char* kNames[] = {"Ok", "CannotOpen", "WrongLength", "BadMarkers"};
    return os << kNames[static_cast<int>(s)];
}

namespace {

using zortest::EnvGuard;
using zortest::ReadFileBytes;
using zortest::RecordBytes;
using zortest::SameRecord;
using zortest::ScopedPrompts;
using zortest::ScriptedPrompts;
using zortest::Sorted;
using zortest::TempDir;
using zortest::WithFileSizeLimit;
using zortest::WriteFileBytes;

// A valid record whose every byte between the markers differs from its
// neighbours (reserved areas included), told apart by `seed`.
EEConfig Record(unsigned seed)
{
    EEConfig c;
    auto* b = reinterpret_cast<uint8_t*>(&c);
    // Neighbours differ by 7 modulo 256, and two different seeds below 256 give a different value
    // at every place, so a shifted, swapped or half-copied record shows up. With seed 1 the second
    // byte is 8.
    for (std::size_t i = 0; i < sizeof c; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + seed);
    // The markers go in after the loop, which has just filled their bytes as well.
    c.Id = kEeIdValid;
    c.Signature = kEeSignatureValid;
    c.Crc = kEeCrcMarkerValid;
    return c;
}

// Bytes of a valid record with `edit` applied to the raw bytes.
std::string EditedRecord(const std::function<void(std::string&)>& edit)
{
    // The edit works on the string, so it can hit single bytes at file offsets: Id at 0, Signature
    // at 382 and 383, Crc at 384 and 385, low byte first.
    std::string b = RecordBytes(Record(1));
    edit(b);
    return b;
}

// A Unix socket at `path`: a name that no one can open as a file, root
// included.
void MakeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less, so that strcpy has room for the terminating zero in the fixed-size sun_path.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, path.c_str());
    // bind creates the name in the file system, and the name stays after the descriptor is closed,
    // which is what the refusal test needs.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST(ParameterFile, RoundTripIsByteIdentical)
{
    TempDir dir("zor_zcf");
    const std::string path = dir.file("set.zcf");
    const EEConfig rec = Record(3);
    std::string error;
    ASSERT_TRUE(WriteRecordFile(path, rec, &error)) << error;
    const std::string on_disk = ReadFileBytes(path);
    // The file is the bare record, with nothing before or after it; the next check compares it
    // with the bytes in memory.
    ASSERT_EQ(on_disk.size(), 386u);
    EXPECT_EQ(on_disk, RecordBytes(rec));
    EXPECT_EQ(static_cast<uint8_t>(on_disk[0]), 0xFA) << "the file starts with the Id byte";

    const RecordFileRead r = ReadRecordFile(path);
    ASSERT_EQ(r.status, RecordFileStatus::Ok) << r.reason;
    EXPECT_EQ(r.length, 386u);
    EXPECT_TRUE(SameRecord(r.record, rec));
    // Writing must leave nothing beside the target, such as a temporary file.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"set.zcf"});
}

// Each case prepares a path of its own, reads it and compares status, length and reason. A wrong
// length is reported with the length found, a wrong marker with the full 386, and a failure to
// open with length 0 and the system's text. One wrong byte among the five marker bytes is enough
// for a refusal.
TEST(ParameterFile, RefusalsNameTheirReason)
{
    TempDir dir("zor_zcf");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        RecordFileStatus status;
        std::uintmax_t length;
        const char* reason;
    };
    // The inner lambda keeps its own copy of the bytes, because it runs in the loop, after the
    // outer call has returned.
    auto content = [](std::string bytes) { return [bytes](const std::string& p) { WriteFileBytes(p, bytes); }; };
    const std::string valid = RecordBytes(Record(1));
    const Case cases[] = {
        {"0 bytes", content(""), RecordFileStatus::WrongLength, 0, ""},
        {"385 bytes", content(valid.substr(0, 385)), RecordFileStatus::WrongLength, 385, ""},
        {"387 bytes", content(valid + "x"), RecordFileStatus::WrongLength, 387, ""},
        {"100 bytes", content(valid.substr(0, 100)), RecordFileStatus::WrongLength, 100, ""},
        {"Id wrong", content(EditedRecord([](std::string& b) { b[0] = '\xFB'; })), RecordFileStatus::BadMarkers, 386, ""},
        {"Signature low byte wrong", content(EditedRecord([](std::string& b) { b[382] = '\xB2'; })),
         RecordFileStatus::BadMarkers, 386, ""},
        {"Signature high byte wrong", content(EditedRecord([](std::string& b) { b[383] = '\xFB'; })),
         RecordFileStatus::BadMarkers, 386, ""},
        {"Crc low byte wrong", content(EditedRecord([](std::string& b) { b[384] = '\xC1'; })),
         RecordFileStatus::BadMarkers, 386, ""},
        {"Crc high byte wrong", content(EditedRecord([](std::string& b) { b[385] = '\x00'; })),
         RecordFileStatus::BadMarkers, 386, ""},
        {"marked invalid by the window", content(EditedRecord([](std::string& b) {
             // Goes through the struct so that MarkConfigInvalid itself does the marking; the case
             // then proves that what it leaves behind is refused on reading.
             EEConfig c;
             std::memcpy(&c, b.data(), sizeof c);
             MarkConfigInvalid(c);
             b = RecordBytes(c);
         })),
         RecordFileStatus::BadMarkers, 386, ""},
        {"Signature stored big-endian", content(EditedRecord([](std::string& b) {
             // The valid low byte 0xB1 belongs at 382 and 0xFA at 383; exchanged, the same two
             // bytes must not pass.
             b[382] = '\xFA';
             b[383] = '\xB1';
         })),
         RecordFileStatus::BadMarkers, 386, ""},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, RecordFileStatus::CannotOpen, 0,
         "Is a directory"},
        {"no such file", [](const std::string&) {}, RecordFileStatus::CannotOpen, 0, "No such file or directory"},
        {"a socket (cannot be opened, even by root)", [](const std::string& p) { MakeSocket(p); },
         RecordFileStatus::CannotOpen, 0, "No such device or address"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name per case, since a folder or socket left by one case would be in the way of
        // another.
        const std::string path = dir.file(("f" + std::to_string(n++)).c_str());
        c.make(path);
        const RecordFileRead r = ReadRecordFile(path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.length, c.length);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_TRUE(SameRecord(r.record, EEConfig{})) << "nothing of a refused file is handed out";
    }
}

// A file the user may not read (made so by the file layer's fault
// injection, since the tests also run as root, who reads any file): refused
// with the system's reason, the record untouched, and the box names both.
TEST(ParameterFile, UnreadableFileIsRefused)
{
    TempDir dir("zor_zcf");
    const std::string path = dir.file("locked.zcf");
    WriteFileBytes(path, RecordBytes(Record(1)));
    // Stays in force until the end of the test, so both reads below run into it.
    const ScopedFileFault denied(FileFaultStep::Open, EACCES, path);

    const RecordFileRead r = ReadRecordFile(path);
    EXPECT_EQ(r.status, RecordFileStatus::CannotOpen);
    EXPECT_EQ(r.reason, "Permission denied");
    EXPECT_TRUE(SameRecord(r.record, EEConfig{}));

    ScriptedPrompts prompts;
    ScopedPrompts scope(prompts);
    // Differs from the record in the file, so a read that slipped through would show.
    EEConfig live = Record(2);
    EXPECT_EQ(ReadParameterFile(path, &live, nullptr), FileOutcome::Refused);
    EXPECT_TRUE(SameRecord(live, Record(2)));
    const auto boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Can't open " + path + "\nPath: " + dir.path().string() + "\nName: locked.zcf\nPermission denied");
    // One hit from ReadRecordFile and one from ReadParameterFile: the error came from the injected
    // fault both times.
    EXPECT_EQ(denied.Hits(), 2);
}

TEST(ParameterFile, BackupNames)
{
    struct Case {
        const char* home;
        uint32_t serial;
        uint32_t id;
        const char* current;
        const char* previous;
    };
    const std::string long_home = "/" + std::string(300, 'h') + "/";
    // The serial number is printed as a signed decimal: 2147483649 becomes 2147483649 - 4294967296
    // = -2147483647. The id is printed as ten upper-case hex digits, so 0x1A2B becomes 0000001A2B.
    // The home folder goes in front as it is, with its own final separator, and the earlier
    // generation gets _old before the extension.
    const Case cases[] = {
        {"/home/user/", 12345, 0x1A2B, "/home/user/12345#0000001A2B.zcf", "/home/user/12345#0000001A2B_old.zcf"},
        {"C:\\Users\\user\\", 12345, 0x1A2B, "C:\\Users\\user\\12345#0000001A2B.zcf",
         "C:\\Users\\user\\12345#0000001A2B_old.zcf"},
        {"/h/", 2147483649u, 0x00135001, "/h/-2147483647#0000135001.zcf", "/h/-2147483647#0000135001_old.zcf"},
        {"/h/", 0, 0xFFFFFFFFu, "/h/0#00FFFFFFFF.zcf", "/h/0#00FFFFFFFF_old.zcf"},
        {"/h/", 0xFFFFFFFFu, 0xabcdef, "/h/-1#0000ABCDEF.zcf", "/h/-1#0000ABCDEF_old.zcf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackupFileName(c.home, c.serial, c.id, false), c.current);
        EXPECT_EQ(BackupFileName(c.home, c.serial, c.id, true), c.previous);
    }
    // A long home folder is never cut.
    EXPECT_EQ(BackupFileName(long_home, 12345, 0x1A2B, true), long_home + "12345#0000001A2B_old.zcf");
}

// Gives each backup test a home folder of its own, a controller with a fixed serial number and id,
// and prompts that record boxes. cur and old are the full names the code under test must arrive at
// from those values; they are worked out once, so they keep pointing into the first folder when a
// test changes HOME later. The save and load calls answer 1 for success, -1 where the home folder,
// the target folder or the file to load is missing, and 0 for the other failures tried here.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // HOME decides where the backups go; without this the tests would write into the home
        // folder of whoever runs them.
        env.SetHome(dir.path());
        hw.HW_SerialNumber = 12345;
        hw.HW_ID = 0x1A2B;
        cur = dir.file("12345#0000001A2B.zcf");
        old = dir.file("12345#0000001A2B_old.zcf");
    }

    TempDir dir{"zor_backup"};
    EnvGuard env;
    ScriptedPrompts prompts;
    // Built from prompts, so it must be declared after it; members are destroyed in reverse order,
    // and scope goes first.
    ScopedPrompts scope{prompts};
    Boot_Header_t hw{};
    std::string cur, old;
    int parent = 0;  // stands for the window
};

TEST_F(BackupTest, NamesComeFromTheHomeFolder)
{
    BackupFileNames names;
    std::string error;
    ASSERT_TRUE(GetBackupFileNames(hw, &names, &error));
    EXPECT_EQ(names.current, cur);
    EXPECT_EQ(names.previous, old);

    // Null takes HOME out of the environment, and no other folder is used in its place.
    env.Set("HOME", nullptr);
    EXPECT_FALSE(GetBackupFileNames(hw, &names, &error));
    EXPECT_NE(error.find("kein Home-Verzeichnis"), std::string::npos) << error;
}

TEST_F(BackupTest, ThreeGenerationsKeepTheLastTwo)
{
    const EEConfig a = Record(10), b = Record(20), c = Record(30);
    EXPECT_EQ(SaveBackupRecord(hw, a, &parent), 1);
    EXPECT_EQ(ReadFileBytes(cur), RecordBytes(a));
    EXPECT_FALSE(fs::exists(old));

    EXPECT_EQ(SaveBackupRecord(hw, b, &parent), 1);
    EXPECT_EQ(ReadFileBytes(cur), RecordBytes(b));
    EXPECT_EQ(ReadFileBytes(old), RecordBytes(a));

    // The third save pushes out a: the former current file b becomes the earlier one.
    EXPECT_EQ(SaveBackupRecord(hw, c, &parent), 1);
    EXPECT_EQ(ReadFileBytes(cur), RecordBytes(c));
    EXPECT_EQ(ReadFileBytes(old), RecordBytes(b));

    EXPECT_TRUE(prompts.records.empty()) << "a good save shows nothing";
    EXPECT_EQ(Sorted(dir.Entries()), Sorted({"12345#0000001A2B.zcf", "12345#0000001A2B_old.zcf"}));
}

TEST_F(BackupTest, WriteStoppedByFileSizeLimitKeepsBothGenerations)
{
    const EEConfig a = Record(10), b = Record(20);
    ASSERT_EQ(SaveBackupRecord(hw, a, &parent), 1);
    ASSERT_EQ(SaveBackupRecord(hw, b, &parent), 1);

    // 100 bytes is less than the 386 of a record, so the write breaks off part-way. The two
    // generations must still be in their places, and no partial file may be left behind.
    const int result = WithFileSizeLimit(100, [&] { return SaveBackupRecord(hw, Record(30), &parent); });

    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFileBytes(cur), RecordBytes(b));
    EXPECT_EQ(ReadFileBytes(old), RecordBytes(a));
    EXPECT_EQ(Sorted(dir.Entries()), Sorted({"12345#0000001A2B.zcf", "12345#0000001A2B_old.zcf"}));
    const auto boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't open for Write " + cur + "\nFile too large");
    EXPECT_EQ(boxes[0].caption, "Selected file");
    EXPECT_EQ(boxes[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(boxes[0].parent, &parent);
}

TEST_F(BackupTest, WriteIntoMissingFolderTouchesNothing)
{
    const EEConfig a = Record(10), b = Record(20);
    ASSERT_EQ(SaveBackupRecord(hw, a, &parent), 1);
    ASSERT_EQ(SaveBackupRecord(hw, b, &parent), 1);

    // HOME now names a folder that does not exist; cur and old still point at the backups made
    // before.
    const std::string missing = dir.file("gone") + "/";
    env.Set("HOME", missing.c_str());
    EXPECT_EQ(SaveBackupRecord(hw, Record(30), &parent), -1);

    EXPECT_EQ(ReadFileBytes(cur), RecordBytes(b));
    EXPECT_EQ(ReadFileBytes(old), RecordBytes(a));
    EXPECT_FALSE(fs::exists(dir.file("gone")));
    EXPECT_EQ(Sorted(dir.Entries()), Sorted({"12345#0000001A2B.zcf", "12345#0000001A2B_old.zcf"}));
    const auto boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't open for Write " + missing + "12345#0000001A2B.zcf\nNo such file or directory");
}

TEST_F(BackupTest, FolderInTheWayFailsAndKeepsTheOtherGeneration)
{
    const EEConfig a = Record(10);
    // A folder where the earlier generation goes.
    ASSERT_EQ(SaveBackupRecord(hw, a, &parent), 1);
    // The current file cannot be moved onto a folder, so the save has to fail with the current
    // backup still under its name.
    fs::create_directory(old);
    EXPECT_EQ(SaveBackupRecord(hw, Record(20), &parent), 0);
    EXPECT_EQ(ReadFileBytes(cur), RecordBytes(a));
    EXPECT_TRUE(fs::is_directory(old));
    // A folder where the current backup goes.
    fs::remove(old);
    // Both names are cleared first, so that only the folder made next can be the cause of the
    // second failure.
    fs::remove(cur);
    fs::create_directory(cur);
    EXPECT_EQ(SaveBackupRecord(hw, a, &parent), 0);
    EXPECT_TRUE(fs::is_directory(cur));
    // A folder under the current name must not be moved aside as if it were an earlier backup.
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(Sorted(dir.Entries()), Sorted({"12345#0000001A2B.zcf"}));
    EXPECT_EQ(prompts.Messages().size(), 2u);
}

TEST_F(BackupTest, NoHomeFolderIsAFailureWithAReason)
{
    env.Set("HOME", nullptr);
    EXPECT_EQ(SaveBackupRecord(hw, Record(1), &parent), -1);
    EEConfig rec = Record(5);
    EXPECT_EQ(LoadBackupRecord(hw, &rec, &parent), -1);
    EXPECT_TRUE(SameRecord(rec, Record(5)));
    const auto boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), 2u);
    // Without a home folder there is no path to show, so the box gives the bare file name.
    EXPECT_EQ(boxes[0].text,
              "Can't open for Write 12345#0000001A2B.zcf\nkein Home-Verzeichnis bekannt (die Umgebungsvariable "
              "HOME ist nicht gesetzt)");
    EXPECT_EQ(boxes[1].text,
              "Can't open for Read: 12345#0000001A2B.zcf\nkein Home-Verzeichnis bekannt (die Umgebungsvariable "
              "HOME ist nicht gesetzt)");
}

// Runs the cases in order on the same current file: "missing" removes what "valid" wrote, and the
// two after it write the file anew.
TEST_F(BackupTest, LoadTakesOnlyAValidRecord)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        int result;
        const char* caption;  // nullptr: no box
        std::string text;
    };
    const EEConfig good = Record(40);
    const Case cases[] = {
        {"valid", [&] { WriteFileBytes(cur, RecordBytes(good)); }, 1, nullptr, ""},
        {"missing", [&] { fs::remove(cur); }, -1, "Selected file",
         "Can't open for Read: " + cur + "\nNo such file or directory"},
        {"short", [&] { WriteFileBytes(cur, RecordBytes(good).substr(0, 200)); }, 0, "Selected file",
         "Keine Parameter-Datei: " + cur + "\nLänge: 200 Bytes, eine Parameter-Datei hat 386 Bytes"},
        {"bad markers", [&] { WriteFileBytes(cur, EditedRecord([](std::string& b) { b[384] = 0; })); }, 0,
         "ESC-Config corrupt", kConfigCorruptText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes of the case before would otherwise be counted below.
        prompts.Clear();
        c.make();
        EEConfig live = Record(99);
        EXPECT_EQ(LoadBackupRecord(hw, &live, &parent), c.result);
        // Either the whole record from the file or the old one unchanged; a mixture of both fails
        // too.
        EXPECT_TRUE(SameRecord(live, c.result == 1 ? good : Record(99)));
        const auto boxes = prompts.Messages();
        if (!c.caption) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].parent, &parent);
    }
}

TEST_F(BackupTest, ParameterFilePickersAndBoxes)
{
    // The pickers as the window shows them.
    const PromptFile open = ParameterFileOpenRequest(&parent);
    EXPECT_EQ(open.message, "Open ZOR Config-File");
    EXPECT_EQ(open.wildcard, "ZCF files (*.zcf)|*.zcf| Hex files (*.hex)|*.hex| All files(*.*)|*");
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.parent, &parent);
    const PromptFile save = ParameterFileSaveRequest(&parent);
    EXPECT_EQ(save.message, "Testing save file dialog");
    EXPECT_EQ(save.defaultFile, "unnamed.zcf");
    EXPECT_EQ(save.wildcard, open.wildcard);
    EXPECT_TRUE(save.save);

    // Save, then load the same file: the same 386 bytes.
    const std::string path = dir.file("set.zcf");
    const EEConfig rec = Record(7);
    // Each picker call takes the next path: the save the first, the load the second. With none
    // left, a picker counts as cancelled, which the step after this relies on.
    prompts.files = {path, path};
    EXPECT_EQ(ChooseAndWriteParameterFile(rec, &parent), FileOutcome::Done);
    EXPECT_EQ(ReadFileBytes(path), RecordBytes(rec));
    EEConfig back = Record(99);
    EXPECT_EQ(ChooseAndReadParameterFile(&back, &parent), FileOutcome::Done);
    EXPECT_TRUE(SameRecord(back, rec));
    EXPECT_TRUE(prompts.Messages().empty());

    // Cancelled pickers change nothing.
    EXPECT_EQ(ChooseAndReadParameterFile(&back, &parent), FileOutcome::Cancelled);
    EXPECT_EQ(ChooseAndWriteParameterFile(Record(8), &parent), FileOutcome::Cancelled);
    EXPECT_TRUE(SameRecord(back, rec));
    EXPECT_EQ(ReadFileBytes(path), RecordBytes(rec));

    // Refusals: the record stays as it was, each with its box.
    const std::string missing = dir.file("nofolder") + "/x.zcf";
    const std::string short_file = dir.file("short.zcf");
    WriteFileBytes(short_file, std::string(100, '\xFA'));
    const std::string corrupt = dir.file("corrupt.zcf");
    WriteFileBytes(corrupt, EditedRecord([](std::string& b) { b[0] = 0x11; }));
    // Three loads, then one save; the boxes are checked in the same order.
    prompts.files = {missing, short_file, corrupt, missing};
    EXPECT_EQ(ChooseAndReadParameterFile(&back, &parent), FileOutcome::Refused);
    EXPECT_EQ(ChooseAndReadParameterFile(&back, &parent), FileOutcome::Refused);
    EXPECT_EQ(ChooseAndReadParameterFile(&back, &parent), FileOutcome::Refused);
    EXPECT_EQ(ChooseAndWriteParameterFile(Record(8), &parent), FileOutcome::Refused);
    EXPECT_TRUE(SameRecord(back, rec));
    const auto boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), 4u);
    // Loading from and saving to the same missing place give the same text, so it serves for the
    // first and the last box.
    const std::string cant_open =
        "Can't open " + missing + "\nPath: " + dir.file("nofolder") + "\nName: x.zcf\nNo such file or directory";
    EXPECT_EQ(boxes[0].text, cant_open);
    EXPECT_EQ(boxes[0].caption, "Selected file");
    EXPECT_EQ(boxes[1].text,
              "Keine Parameter-Datei: " + short_file + "\nLänge: 100 Bytes, eine Parameter-Datei hat 386 Bytes");
    EXPECT_EQ(boxes[1].caption, "Selected file");
    EXPECT_EQ(boxes[2].caption, "ESC-Config corrupt");
    EXPECT_EQ(boxes[2].icon, PromptIcon::Error);
    EXPECT_EQ(boxes[3].text, cant_open);
    for (const PromptMessage& m : boxes)
        EXPECT_EQ(m.parent, &parent);
    EXPECT_FALSE(fs::exists(dir.file("nofolder")));
}

}  // namespace
