// The firmware update file: the acceptance test with each limit at its value
// and one past, the header decoded byte by byte, the version texts and
// colours of the "Update" page, the box after five unsuitable downloads, the
// picker's filter, and the decision tree of the update start with the
// backup restore.
#include "ParameterFile.h"
#include "PlausibleRecord.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "UpdateFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Readable names in failure messages.
std::ostream& operator<<(std::ostream& os, UpdateFileProblem p)
{
    // Indexed by the enumerator's value, so the names must stand in the order of the enum, and a
    // new enumerator needs its name added here.
    static constexpr const char* kNames[] = {
        "None",        "CannotOpen", "ShortHeader",       "WrongHardware", "WrongOffset",  "EmptyImage",
        "WrongLength", "NoApplicationArea", "TooLarge", "PastFlashEnd", "BadRecordSize",
    };
    return os << kNames[static_cast<int>(p)];
}

namespace {

using zortest::EnvGuard;
using zortest::ScopedPrompts;
using zortest::ScriptedPrompts;
using zortest::TempDir;
using zortest::WriteFileBytes;

// Hw() and Fw() share this id, so a header matches the controller unless a test changes it. It
// also appears as ten hex digits in the backup's name, 0000135001.
constexpr uint32_t kHwId = 0x00135001;

// The controller side of a check. The defaults give an application area of 0x8000 bytes at 0x1000;
// tests of the limits pass their own offset and size.
Boot_Header_t Hw(uint32_t offset = 0x1000, uint32_t size = 0x8000)
{
    Boot_Header_t h{};
    h.HW_ID = kHwId;
    h.HW_SerialNumber = 12345;
    h.HW_Offset = offset;
    h.HW_Size = size;
    return h;
}

// A header that fits Hw() as long as `size` does: same id, image at 4096, record length 386. Tests
// then spoil one field at a time, so a refusal can be traced to that field.
FW_Header_t Fw(uint32_t size, uint32_t version = 103564)
{
    FW_Header_t f{};
    f.FW_ID = kHwId;
    f.FW_Version = version;
    f.FW_Type = 0x2051;
    f.FW_Variant = 0x135;
    f.FW_Offset = 4096;
    f.FW_Size = size;
    f.FW_EESize = 386;
    return f;
}

// An update file of `length` bytes starting with `header` (cut when shorter).
std::string FileBytes(const FW_Header_t& header, std::size_t length)
{
    std::string bytes(length, '\x5A');
    // The smaller of the two lengths keeps the copy inside the string: a 40-byte file gets the
    // first 40 header bytes, and an empty one gets none.
    std::memcpy(bytes.data(), &header, std::min(length, sizeof header));
    return bytes;
}

// The length is kept apart from the header, so a row can describe a file whose real size
// contradicts FW_Offset + FW_Size.
struct Row {
    const char* what;
    Boot_Header_t hw;
    FW_Header_t fw;
    std::size_t length;
    UpdateFileProblem problem;
};

// Derives the length from the size, so the two agree: 30000 image bytes give a file of 34096
// bytes.
Row Fits(const char* what, Boot_Header_t hw, uint32_t size)
{
    return {what, hw, Fw(size), 4096u + size, UpdateFileProblem::None};
}

// The length agrees with the header here too. A size of 0x8001 gives 4096 + 32769 = 36865 bytes,
// so the row meets the area or flash limit and not WrongLength.
Row Fails(const char* what, Boot_Header_t hw, uint32_t size, UpdateFileProblem p)
{
    return {what, hw, Fw(size), 4096u + size, p};
}

// Takes the header by value and returns the edited copy, which lets a table row change one field
// inline without touching another row.
FW_Header_t With(FW_Header_t f, const std::function<void(FW_Header_t&)>& edit)
{
    edit(f);
    return f;
}

TEST(UpdateFile, AcceptanceTable)
{
    using P = UpdateFileProblem;
    // The wrap rows have sums that match the file length when cut to 32 bits: 0xFFFFF000 + 0x2000
    // gives 0x1000, the 4096 bytes of that file, and 0x1000 + 0xFFFFF064 gives 100. Both must
    // still be refused. The flash rows use an area of 0x10000 bytes, so that the end of the
    // address space is reached before the area's own limit.
    const Row rows[] = {
        Fits("30000-byte image", Hw(), 30000),
        {"length one past", Hw(), Fw(30000), 4096 + 30001, P::WrongLength},
        {"length one short", Hw(), Fw(30000), 4096 + 29999, P::WrongLength},
        {"32-bit wrap through FW_Offset", Hw(), With(Fw(0x2000), [](FW_Header_t& f) { f.FW_Offset = 0xFFFFF000; }),
         4096, P::WrongOffset},
        {"32-bit wrap through FW_Size", Hw(), Fw(0xFFFFF064), 100, P::WrongLength},
        {"FW_Offset 2048", Hw(), With(Fw(1000), [](FW_Header_t& f) { f.FW_Offset = 2048; }), 3048, P::WrongOffset},
        {"FW_Size 0", Hw(), Fw(0), 4096, P::EmptyImage},
        Fits("FW_Size 1", Hw(), 1),
        {"wrong hardware id", Hw(), With(Fw(100), [](FW_Header_t& f) { f.FW_ID = kHwId + 1; }), 4196, P::WrongHardware},
        // The area's limit.
        Fits("area 0x8000 at 0x1000, full", Hw(0x1000, 0x8000), 0x8000),
        Fails("area 0x8000 at 0x1000, one past", Hw(0x1000, 0x8000), 0x8001, P::TooLarge),
        Fits("area 0x8000 at 0x4000, full", Hw(0x4000, 0x8000), 0x8000),
        Fails("area 0x8000 at 0x4000, one past", Hw(0x4000, 0x8000), 0x8001, P::TooLarge),
        Fits("HW_Size 0 allows 32768", Hw(0x1000, 0), 0x8000),
        Fails("HW_Size 0, one past 32768", Hw(0x1000, 0), 0x8001, P::TooLarge),
        Fits("HW_Size 1, one byte", Hw(0x1000, 1), 1),
        Fails("HW_Size 1, two bytes", Hw(0x1000, 1), 2, P::TooLarge),
        Fails("HW_Size negative as signed", Hw(0x1000, 0x80000000u), 1, P::NoApplicationArea),
        Fails("HW_Size -1 as signed", Hw(0x1000, 0xFFFFFFFFu), 1, P::NoApplicationArea),
        // The 16-bit address space.
        Fits("0x1000 + 0xF000 reaches 0x10000", Hw(0x1000, 0x10000), 0xF000),
        Fails("0x1000 + 0xF001 passes 0x10000", Hw(0x1000, 0x10000), 0xF001, P::PastFlashEnd),
        Fits("0x4000 + 0xC000 reaches 0x10000", Hw(0x4000, 0x10000), 0xC000),
        Fails("0x4000 + 0xC001 passes 0x10000", Hw(0x4000, 0x10000), 0xC001, P::PastFlashEnd),
        Fits("HW_Offset 0x2000 starts at 0x1000", Hw(0x2000, 0x10000), 0xF000),
        Fails("HW_Offset 0x2000, one past", Hw(0x2000, 0x10000), 0xF001, P::PastFlashEnd),
        // The record length of the new firmware.
        {"FW_EESize 0", Hw(), With(Fw(100), [](FW_Header_t& f) { f.FW_EESize = 0; }), 4196, P::BadRecordSize},
        {"FW_EESize 1", Hw(), With(Fw(100), [](FW_Header_t& f) { f.FW_EESize = 1; }), 4196, P::None},
        {"FW_EESize 386", Hw(), With(Fw(100), [](FW_Header_t& f) { f.FW_EESize = 386; }), 4196, P::None},
        {"FW_EESize 387", Hw(), With(Fw(100), [](FW_Header_t& f) { f.FW_EESize = 387; }), 4196, P::BadRecordSize},
        // Short files.
        {"40-byte file", Hw(), Fw(100), 40, P::ShortHeader},
        {"47-byte file", Hw(), Fw(100), 47, P::ShortHeader},
        {"empty file", Hw(), Fw(100), 0, P::ShortHeader},
        {"48-byte file: a whole header, no image", Hw(), Fw(100), 48, P::WrongLength},
    };
    TempDir dir("zor_zfw");
    const std::string path = dir.file("u.zfw");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Every row writes to the same path, so the file must be replaced completely; a longer
        // remainder of the row before would change the measured length.
        WriteFileBytes(path, FileBytes(r.fw, r.length));
        const UpdateFileCheck c = CheckUpdateFile(path, r.hw);
        EXPECT_EQ(c.problem, r.problem) << c.reason;
        EXPECT_EQ(c.suits, r.problem == UpdateFileProblem::None);
        // Refused files count as opened too, even the empty one. Later steps use this flag to tell
        // a file that does not suit from one that cannot be read.
        EXPECT_TRUE(c.opened);
        EXPECT_EQ(c.length, r.length);
        EXPECT_EQ(c.reason.empty(), c.suits);
        // Below 48 bytes there is no whole header to compare. From 48 on it is handed out even
        // when the file is refused, as the row with a header and no image shows.
        if (r.length >= 48) {
            EXPECT_EQ(std::memcmp(&c.header, &r.fw, sizeof r.fw), 0) << "the header as read";
        }
    }
}

// Each file breaks one rule, so the text of that rule is what comes back. The first is 4096 +
// 30001 = 34097 bytes long against a header that promises 34096.
TEST(UpdateFile, ReasonsNameTheNumbers)
{
    TempDir dir("zor_zfw");
    const std::string path = dir.file("u.zfw");
    WriteFileBytes(path, FileBytes(Fw(30000), 4096 + 30001));
    EXPECT_EQ(CheckUpdateFile(path, Hw()).reason, "Dateilänge 34097 Bytes statt FW_Offset + FW_Size = 34096 Bytes");
    WriteFileBytes(path, FileBytes(Fw(0x8001), 4096 + 0x8001));
    EXPECT_EQ(CheckUpdateFile(path, Hw()).reason, "Firmware zu groß, 32769 Bytes (der Anwendungsbereich fasst 32768)");
    // One image byte and a length of 4097 agree with each other, which leaves the foreign FW_ID as
    // the cause. The text pads it to eight hex digits.
    WriteFileBytes(path, FileBytes(With(Fw(1), [](FW_Header_t& f) { f.FW_ID = 0x1A2B; }), 4097));
    EXPECT_EQ(CheckUpdateFile(path, Hw()).reason, "für andere Hardware (FW_ID 0x00001A2B, Gerät 0x00135001)");
}

// A missing path, a folder and an empty path end the same way: not opened, CannotOpen, and the
// system's error text both on its own and inside the reason.
TEST(UpdateFile, FilesThatCannotBeRead)
{
    TempDir dir("zor_zfw");
    fs::create_directory(dir.file("folder.zfw"));
    const struct {
        std::string path;
        const char* error;
    } cases[] = {
        {dir.file("missing.zfw"), "No such file or directory"},
        {dir.file("folder.zfw"), "Is a directory"},
        {"", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const UpdateFileCheck r = CheckUpdateFile(c.path, Hw());
        EXPECT_FALSE(r.suits);
        EXPECT_FALSE(r.opened);
        EXPECT_EQ(r.problem, UpdateFileProblem::CannotOpen);
        EXPECT_EQ(r.system_error, c.error);
        EXPECT_EQ(r.reason, std::string("nicht lesbar (") + c.error + ")");
    }
}

TEST(UpdateFile, HeaderIsDecodedLittleEndian)
{
    uint8_t b[48];
    // Each byte holds its offset plus one, so an expected value shows where its field lies.
    // FW_Version starts at offset 12 with 0x0D and ends with 0x10, which read with the low byte
    // first is 0x100F0E0D.
    for (int i = 0; i < 48; ++i)
        b[i] = static_cast<uint8_t>(i + 1);
    const FW_Header_t h = DecodeFwHeader(b);
    EXPECT_EQ(h.FW_ID, 0x04030201u);
    EXPECT_EQ(h.FW_Version, 0x100F0E0Du);
    EXPECT_EQ(h.FW_Offset, 0x1C1B1A19u);
    EXPECT_EQ(h.FW_Size, 0x201F1E1Du);
    EXPECT_EQ(h.FW_PSize, 0x2221u);
    EXPECT_EQ(h.FW_EESize, 0x2423u);
    EXPECT_EQ(h.FW_Crc, 0x2827u);
    EXPECT_EQ(h.reserve2, 0x302F2E2Du);
}

TEST(UpdateFile, DownloadParametersFromTheHardwareHeader)
{
    // The start is 0x4000 for an offset of 0x4000 and 0x1000 for the other offsets listed. A size
    // of 0 becomes 32768, while 0xFFFFFFFF comes out as -1 because the limit is signed;
    // CheckUpdateFile reports such an area as NoApplicationArea.
    const struct {
        uint32_t offset, size, start;
        int32_t limit;
    } cases[] = {
        {0x1000, 0x8000, 0x1000, 0x8000}, {0x4000, 0x8000, 0x4000, 0x8000}, {0x2000, 0, 0x1000, 32768},
        {0, 0x10000, 0x1000, 0x10000},    {0x4000, 0xFFFFFFFF, 0x4000, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadStartAddress(Hw(c.offset, c.size)), c.start);
        EXPECT_EQ(DownloadSizeLimit(Hw(c.offset, c.size)), c.limit);
    }
}

TEST(UpdateFile, VersionTexts)
{
    // The last five digits follow the point and are padded with zeros: 103532 splits into 1 and
    // 3532, shown as 1.03532.
    EXPECT_EQ(FirmwareVersionText(103532), "1.03532");
    EXPECT_EQ(FirmwareVersionText(103229), "1.03229");
    EXPECT_EQ(FirmwareVersionText(0), "0.00000");
    EXPECT_EQ(FirmwareVersionText(4294967295u), "42949.67295");
    EXPECT_EQ(CompareFirmwareVersions(103564, 103532), VersionRelation::Newer);
    EXPECT_EQ(CompareFirmwareVersions(103564, 103564), VersionRelation::Same);
    EXPECT_EQ(CompareFirmwareVersions(103564, 103604), VersionRelation::Older);
    // 0x80000000 is 2147483648 unsigned. Taken as a signed number it would be negative and come
    // out as Older.
    EXPECT_EQ(CompareFirmwareVersions(0x80000000u, 103604), VersionRelation::Newer) << "compared unsigned";
}

// Builds the result of an accepted check by hand, so the page and start logic can be tested
// without a file on disk.
UpdateFileCheck Suitable(uint32_t version, uint32_t variant = 0x135)
{
    UpdateFileCheck c;
    c.suits = true;
    c.opened = true;
    c.problem = UpdateFileProblem::None;
    c.header = Fw(100, version);
    c.header.FW_Variant = variant;
    return c;
}

UpdateFileCheck Unsuitable()
{
    UpdateFileCheck c;
    // Must be set, because a result that was not opened is treated as unreadable: it leaves the
    // page as it is and does not count towards the box.
    c.opened = true;
    c.problem = UpdateFileProblem::WrongHardware;
    c.reason = "für andere Hardware";
    return c;
}

TEST(UpdateFile, DownloadedFileColoursThePage)
{
    struct Case {
        uint32_t installed;
        std::optional<Rgb> offered, installed_colour, button;
        bool mail;
    };
    // The offered version is 103564 throughout. Against 103532 it is newer and the installed
    // version and the button turn green; against 103564 the offered text turns yellow; against
    // 103604 it turns red and the mail link is enabled.
    const Case cases[] = {
        {103532, std::nullopt, kColourGreen, kColourGreen, false},
        {103564, kColourYellow, std::nullopt, std::nullopt, false},
        {103604, kColourRed, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed);
        UnsuitableDownloadCounter counter;
        const DownloadedFileLook look = LookOfDownloadedFile(Suitable(103564, 0x80010002u), c.installed, counter, nullptr);
        EXPECT_TRUE(look.page_changes);
        EXPECT_TRUE(look.update_enabled);
        EXPECT_EQ(look.offered_text, "1.03564");
        EXPECT_EQ(look.offered_colour, c.offered);
        EXPECT_EQ(look.installed_colour, c.installed_colour);
        EXPECT_EQ(look.update_colour, c.button);
        EXPECT_EQ(look.mail_link_enabled, std::optional<bool>(c.mail));
        EXPECT_TRUE(look.show_type);
        EXPECT_EQ(look.type, 0x2051u);
        // The header carries 0x80010002, so bit 16 is dropped from the variant that is shown while
        // the top bit stays.
        EXPECT_EQ(look.variant, 0x80000002u);
        EXPECT_FALSE(look.box);
        EXPECT_TRUE(look.log.empty());
    }
}

TEST(UpdateFile, FifthUnsuitableDownloadRaisesTheBox)
{
    UnsuitableDownloadCounter counter;
    // Only the address matters: it stands in for the parent window and must come back unchanged in
    // the box.
    int parent = 0;
    auto download = [&](const UpdateFileCheck& c) { return LookOfDownloadedFile(c, 103532, counter, &parent); };
    for (int i = 1; i <= 4; ++i) {
        const DownloadedFileLook look = download(Unsuitable());
        EXPECT_FALSE(look.box) << i;
        EXPECT_FALSE(look.update_enabled);
        EXPECT_EQ(look.offered_text, "Not Valid!");
        EXPECT_EQ(look.log, "Update-Datei passt nicht: für andere Hardware\n");
    }
    // The box does not start the count again, so the sixth unsuitable file raises it as well.
    for (int i = 5; i <= 6; ++i) {
        const DownloadedFileLook look = download(Unsuitable());
        ASSERT_TRUE(look.box) << i;
        EXPECT_EQ(look.box->text, "Firmware Update does not suit to the connected Hardware!\nPlease contact ZOR!");
        EXPECT_EQ(look.box->caption, "Error!");
        EXPECT_EQ(look.box->icon, PromptIcon::Information);
        EXPECT_EQ(look.box->parent, &parent);
    }
    // A file that cannot be opened changes nothing, the count included.
    UpdateFileCheck unreadable;
    // A default result has neither `suits` nor `opened` set, which is the state after a failed
    // open. The counter must still hold the 6 from the two loops.
    const DownloadedFileLook none = download(unreadable);
    EXPECT_FALSE(none.page_changes);
    EXPECT_FALSE(none.box);
    EXPECT_EQ(counter.Value(), 6u);
    // A suitable one starts the count again.
    EXPECT_FALSE(download(Suitable(103564)).box);
    EXPECT_EQ(counter.Value(), 0u);
    // After the reset a full run of five is needed again; a count that had merely been lowered
    // would raise the box within these four.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(download(Unsuitable()).box) << i;
    EXPECT_TRUE(download(Unsuitable()).box);
}

// Unlike a downloaded file, a chosen one has its own version text coloured in all three relations,
// and the installed version is written out beside it.
TEST(UpdateFile, ChosenFileShowsVersionsOrNotValid)
{
    const struct {
        uint32_t installed;
        Rgb colour;
    } cases[] = {{103532, kColourGreen}, {103564, kColourYellow}, {103604, kColourRed}};
    for (const auto& c : cases) {
        const ChosenFileLook look = LookOfChosenFile(Suitable(103564), c.installed);
        EXPECT_TRUE(look.take_header);
        EXPECT_EQ(look.offered_colour, std::optional<Rgb>(c.colour));
        EXPECT_EQ(look.offered_text, "1.03564");
        EXPECT_EQ(look.installed_text, std::optional<std::string>(FirmwareVersionText(c.installed)));
    }
    const ChosenFileLook bad = LookOfChosenFile(Unsuitable(), 103532);
    // The header is taken over from an unsuitable file too. Only a file that could not be opened
    // leaves the earlier one in place, as the default result further down shows.
    EXPECT_TRUE(bad.take_header);
    EXPECT_EQ(bad.offered_text, "Not Valid!");
    EXPECT_FALSE(bad.offered_colour);
    EXPECT_FALSE(bad.installed_text);
    EXPECT_EQ(bad.log, "Update-Datei passt nicht: für andere Hardware\n");
    EXPECT_FALSE(LookOfChosenFile(UpdateFileCheck{}, 103532).take_header);

    EXPECT_TRUE(UpdateButtonEnabled(true, true));
    EXPECT_FALSE(UpdateButtonEnabled(true, false));
    EXPECT_FALSE(UpdateButtonEnabled(false, true));
}

TEST(UpdateFile, PickerFilterNamesTheController)
{
    Boot_Header_t hw = Hw();
    hw.HW_ID = 0x1A2B;
    EXPECT_EQ(UpdateFilePattern(hw), "*12345#0000001A2B.zfw");
    // The serial number is printed as a signed 32-bit value: 2147483649 - 4294967296 =
    // -2147483647. The pattern has to follow the file names, so the minus sign belongs to it.
    hw.HW_SerialNumber = 2147483649u;
    EXPECT_EQ(UpdateFilePattern(hw), "*-2147483647#0000001A2B.zfw");
    int parent = 0;
    const PromptFile f = UpdateFileOpenRequest(hw, &parent);
    EXPECT_EQ(f.message, "Open ZOR-Firmware-Update-File");
    EXPECT_EQ(f.defaultDir, ".");
    EXPECT_EQ(f.wildcard, "Specific file (Serial#Id.zfw)|*-2147483647#0000001A2B.zfw");
    EXPECT_FALSE(f.save);
    EXPECT_EQ(f.parent, &parent);
}

// The installed header has a record length of 386, as has the file from Suitable(), so a backup
// can be restored unless a test changes one of them.
UpdateStartInputs Inputs(uint32_t file_version, uint32_t installed_version, bool valid_for_hw, bool preserve)
{
    UpdateStartInputs in;
    in.file = Suitable(file_version);
    in.hw = Hw();
    in.installed = Fw(0x6000, installed_version);
    in.firmware_valid_for_hw = valid_for_hw;
    in.preserve_config = preserve;
    return in;
}

// PlanUpdateStart decides from its inputs alone, without showing a box or reading a file; the
// tests of DecideUpdateStart cover what is then carried out.
TEST(UpdateFile, UpdateStartPlan)
{
    enum Q { None, Downgrade, Same };
    struct Case {
        const char* what;
        UpdateStartInputs in;
        bool refused;
        Q question;
        bool read_backup;
        bool log;
    };
    // Versions and the preserve setting are those of a normal update, so the refusal can only come
    // from the file's own check.
    UpdateStartInputs bad = Inputs(103564, 103532, true, true);
    bad.file = Unsuitable();
    UpdateStartInputs other_size = Inputs(103564, 103532, true, true);
    other_size.file.header.FW_EESize = 300;
    // Installed firmware that is not valid for the hardware suppresses both version questions. A
    // downgrade does not read the backup even with preserve set, and neither does a file with
    // another record length, which explains itself in the log.
    const Case cases[] = {
        {"unsuitable file", bad, true, None, false, false},
        {"newer", Inputs(103564, 103532, true, false), false, None, false, false},
        {"newer, preserve", Inputs(103564, 103532, true, true), false, None, true, false},
        {"newer, preserve, other record length", other_size, false, None, false, true},
        {"same", Inputs(103564, 103564, true, true), false, Same, true, false},
        {"same, firmware not valid", Inputs(103564, 103564, false, true), false, None, true, false},
        {"older", Inputs(103532, 103564, true, true), false, Downgrade, false, false},
        {"older, firmware not valid", Inputs(103532, 103564, false, false), false, None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateStartPlan p = PlanUpdateStart(c.in);
        EXPECT_EQ(p.refusal.has_value(), c.refused);
        EXPECT_EQ(p.read_backup, c.read_backup);
        EXPECT_EQ(!p.log.empty(), c.log);
        switch (c.question) {
        case None: EXPECT_FALSE(p.question); break;
        case Downgrade:
            // ASSERT leaves the test here, before the lines below dereference an empty optional.
            ASSERT_TRUE(p.question);
            EXPECT_EQ(p.question->caption, "Attention!");
            EXPECT_EQ(p.question->buttons, PromptButtons::YesNo);
            // Searching backwards from position 0 can only match at the start, so this checks the
            // beginning of the text and leaves the rest open.
            EXPECT_EQ(p.question->text.rfind("Sind sie sicher, dass sie die aktuelle Firmware downgraden", 0), 0u);
            break;
        case Same:
            ASSERT_TRUE(p.question);
            EXPECT_EQ(p.question->caption, "Same software!");
            EXPECT_EQ(p.question->buttons, PromptButtons::YesNo);
            break;
        }
        if (p.question) {
            // The plan knows no window; the parent is passed to DecideUpdateStart instead.
            EXPECT_EQ(p.question->parent, nullptr);
        }
    }
    const UpdateStartPlan refused = PlanUpdateStart(bad);
    EXPECT_EQ(refused.refusal->text,
              "Die bereitliegende Firmware passt nicht zu diesem Gerät!\nDas Update wird nicht durchgeführt\n"
              "Bitte überprüfen Sie ihr Update!\nfür andere Hardware");
    EXPECT_EQ(refused.refusal->caption, "Attention!");
    EXPECT_EQ(refused.refusal->icon, PromptIcon::Warning);
    EXPECT_EQ(PlanUpdateStart(other_size).log,
              "Die neue Firmware hat 300 Parameter-Bytes statt 386: die gesicherten Parameter können nicht "
              "zurückgeschrieben werden.\n");
}

class UpdateStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DecideUpdateStart is given no path, so the tests rely on home pointing at the temporary
        // folder and on the backup being named after serial number and id of Hw().
        env.SetHome(dir.path());
        backup_path = dir.file("12345#0000135001.zcf");
        backup = zortest::PlausibleRecord();
        backup.StickRange = 777;
    }

    TempDir dir{"zor_upd"};
    EnvGuard env;
    ScriptedPrompts prompts;
    // Refers to `prompts` and therefore has to be declared after it. Members are destroyed in
    // reverse order, so the scope ends while the prompts still exist, and the folder goes last.
    ScopedPrompts scope{prompts};
    std::string backup_path;
    EEConfig backup{};
    int parent = 0;
};

TEST_F(UpdateStartTest, RestoreAnsweredYesHandsTheBackupToTheRun)
{
    ASSERT_TRUE(WriteRecordFile(backup_path, backup));
    prompts.answers = {PromptAnswer::Yes};
    // The file is newer, so no version question comes first and the single scripted answer goes to
    // the restore question.
    const UpdateStartDecision d = DecideUpdateStart(Inputs(103564, 103532, true, true), &parent);
    EXPECT_TRUE(d.start);
    EXPECT_TRUE(d.transfer_parameters);
    // The whole record is compared, since these are the bytes the run will write back after the
    // update.
    EXPECT_EQ(std::memcmp(&d.restore_record, &backup, sizeof backup), 0);
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Restoring parameters"});
    EXPECT_EQ(prompts.Messages()[0].text,
              "Möchten sie die gesicherte Kofiguration nach dem Update wieder herstellen?\n"
              " Bei Nein bleibt der Regler im Werkszustand");
    // Counts boxes that had no scripted answer, so an additional question would fail the test.
    EXPECT_EQ(prompts.unscripted, 0);
}

TEST_F(UpdateStartTest, RestoreAnsweredNoWritesNothingBack)
{
    ASSERT_TRUE(WriteRecordFile(backup_path, backup));
    prompts.answers = {PromptAnswer::No};
    const UpdateStartDecision d = DecideUpdateStart(Inputs(103564, 103532, true, true), &parent);
    // A No concerns the parameters alone; the update itself still starts.
    EXPECT_TRUE(d.start);
    EXPECT_FALSE(d.transfer_parameters);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Restoring parameters"});
}

TEST_F(UpdateStartTest, FlowsAndTheirBoxes)
{
    struct Case {
        const char* what;
        std::function<void()> make_backup;
        UpdateStartInputs in;
        std::vector<PromptAnswer> answers;
        std::vector<std::string> captions;
        bool start;
        bool transfer;
    };
    // An ASSERT inside a lambda returns from the lambda only, so after a failed write the case
    // goes on and reports its own failures too.
    auto good = [&] { ASSERT_TRUE(WriteRecordFile(backup_path, backup)); };
    auto corrupt = [&] {
        EEConfig c = backup;
        // Changes the signature in a record of full length, so the file can be read and is
        // rejected for its content, with another first box than the short one.
        c.Signature = 0xB1FA;
        ASSERT_TRUE(WriteRecordFile(backup_path, c));
    };
    auto short_backup = [&] { WriteFileBytes(backup_path, std::string(100, '\xFA')); };
    auto missing = [&] { fs::remove(backup_path); };
    UpdateStartInputs unsuitable = Inputs(103564, 103532, true, true);
    unsuitable.file = Unsuitable();
    const Case cases[] = {
        {"unsuitable file", good, unsuitable, {PromptAnswer::Ok}, {"Attention!"}, false, false},
        {"same version, No", good, Inputs(103564, 103564, true, true), {PromptAnswer::No}, {"Same software!"}, false,
         false},
        {"same version, Yes, restore Yes", good, Inputs(103564, 103564, true, true),
         {PromptAnswer::Yes, PromptAnswer::Yes}, {"Same software!", "Restoring parameters"}, true, true},
        {"downgrade, No", good, Inputs(103532, 103564, true, true), {PromptAnswer::No}, {"Attention!"}, false, false},
        {"downgrade, Yes: no restore", good, Inputs(103532, 103564, true, true), {PromptAnswer::Yes}, {"Attention!"},
         true, false},
        // A question closed without an answer (Escape, its close button) is
        // no "Ja".
        {"same version, closed", good, Inputs(103564, 103564, true, true), {PromptAnswer::Cancel}, {"Same software!"},
         false, false},
        {"downgrade, closed", good, Inputs(103532, 103564, true, true), {PromptAnswer::Cancel}, {"Attention!"}, false,
         false},
        {"restore closed", good, Inputs(103564, 103532, true, true), {PromptAnswer::Cancel}, {"Restoring parameters"},
         true, false},
        {"preserve unticked", good, Inputs(103564, 103532, true, false), {}, {}, true, false},
        {"corrupt backup", corrupt, Inputs(103564, 103532, true, true), {PromptAnswer::Ok, PromptAnswer::Ok},
         {"ESC-Config corrupt", "Parameter sind nicht konsistent und werden NICHT geladen!"}, true, false},
        {"short backup", short_backup, Inputs(103564, 103532, true, true), {PromptAnswer::Ok, PromptAnswer::Ok},
         {"Selected file", "Parameter sind nicht konsistent und werden NICHT geladen!"}, true, false},
        {"missing backup", missing, Inputs(103564, 103532, true, true), {PromptAnswer::Ok}, {"Selected file"}, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.Clear();
        // Runs for each case because they share one path: the missing case follows the short one,
        // whose 100-byte file must be gone by then.
        c.make_backup();
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        const UpdateStartDecision d = DecideUpdateStart(c.in, &parent);
        // The captions are compared in order, so this also fixes the sequence: the version
        // question comes before the restore question, and a No or a closed version question ends
        // the flow before the backup is asked about.
        EXPECT_EQ(prompts.Captions(), c.captions);
        EXPECT_EQ(prompts.unscripted, 0);
        EXPECT_EQ(d.start, c.start);
        EXPECT_EQ(d.transfer_parameters, c.transfer);
    }
    // The missing backup keeps its "Can't open for Read" box.
    prompts.Clear();
    fs::remove(backup_path);
    DecideUpdateStart(Inputs(103564, 103532, true, true), &parent);
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Can't open for Read: " + backup_path + "\nNo such file or directory");
}

TEST_F(UpdateStartTest, OtherRecordLengthOffersNoRestore)
{
    // A valid backup is present on purpose: what prevents the restore is the length of 300 against
    // 386, not a missing file.
    ASSERT_TRUE(WriteRecordFile(backup_path, backup));
    UpdateStartInputs in = Inputs(103564, 103532, true, true);
    in.file.header.FW_EESize = 300;
    const UpdateStartDecision d = DecideUpdateStart(in, &parent);
    EXPECT_TRUE(d.start);
    EXPECT_FALSE(d.transfer_parameters);
    EXPECT_TRUE(prompts.records.empty()) << "no backup read, no question";
    EXPECT_NE(d.log.find("300 Parameter-Bytes statt 386"), std::string::npos) << d.log;
}

TEST(UpdateFile, RestoreReadBackNote)
{
    // Both records start zeroed with the same Id, so the differences are exactly those set below.
    EEConfig a{}, b{};
    a.Id = b.Id = 0xFA;
    EXPECT_EQ(RestoreReadBackNote(a, b, 386), "");
    b.StickRange = 5;    // bytes 4..5: one differs
    b.Reserve2[63] = 1;  // byte 380: beyond a 300-byte record
    EXPECT_EQ(RestoreReadBackNote(a, b, 300),
              "Achtung: die zurückgelesenen Parameter weichen in 1 Bytes von den zurückgeschriebenen ab "
              "(erstes bei Byte 4)!\n");
    // The same two records now differ twice, because byte 380 lies within the 386 compared bytes.
    EXPECT_NE(RestoreReadBackNote(a, b, 386).find("in 2 Bytes"), std::string::npos);
    // Four bytes cover offsets 0 to 3 and end just before the first difference, so the note stays
    // empty.
    EXPECT_EQ(RestoreReadBackNote(a, b, 4), "");
}

}  // namespace
