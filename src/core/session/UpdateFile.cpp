/*
 * Tests a firmware update file against the connected controller and turns the result into page
 * contents, questions and the decision to start. CheckUpdateFile comes first: its UpdateFileCheck
 * carries the header, the verdict and the reason that the later steps read. The look functions
 * return data for the window to apply, while DecideUpdateStart runs the plan from PlanUpdateStart,
 * shows its boxes and loads the backup. The one state kept between calls is the caller's
 * UnsuitableDownloadCounter.
 */
#include "UpdateFile.h"

#include "AtomicFile.h"
#include "LittleEndian.h"
#include "NumberText.h"
#include "ParameterFile.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kHeaderSize = sizeof(FW_Header_t);
// DecodeFwHeader takes its positions in the file from this struct's layout, so padding or an added
// field would shift them. Eight 32-bit, four 16-bit and two 32-bit fields make 32 + 8 + 8 = 48.
static_assert(kHeaderSize == 48);
constexpr std::uint32_t kDefaultSizeLimit = 32768;
// An update carries at most a whole record.
constexpr std::uint16_t kLargestEeSize = sizeof(EEConfig);

UpdateFileCheck Refuse(UpdateFileCheck c, UpdateFileProblem problem, std::string reason)
{
    // What was filled in before the refusal (opened, length, header) stays in the result, so
    // callers can still use the header of a refused file.
    c.suits = false;
    c.problem = problem;
    c.reason = std::move(reason);
    return c;
}

UpdateFileCheck CannotOpen(UpdateFileCheck c, int err)
{
    c.opened = false;
    c.system_error = std::strerror(err);
    // Built as its own string first, because c is moved in the call below and its system_error
    // could already be empty by then.
    std::string reason = "nicht lesbar (" + c.system_error + ")";
    return Refuse(std::move(c), UpdateFileProblem::CannotOpen, std::move(reason));
}

std::string UnsuitableLogLine(const UpdateFileCheck& check)
{
    return "Update-Datei passt nicht: " + check.reason + "\n";
}

// The boxes and questions of the update start.
constexpr char kWrongFirmwareText[] =
    "Die bereitliegende Firmware passt nicht zu diesem Gerät!\nDas Update wird nicht durchgeführt\n"
    "Bitte überprüfen Sie ihr Update!";
constexpr char kDowngradeText[] =
    "Sind sie sicher, dass sie die aktuelle Firmware downgraden wollen?\n"
    "die Einstellungen gehen dabei in jedem Fall verloren!";
constexpr char kSameVersionText[] =
    "Ihre Software auf dem Gerät ist auf dem gleichen Stand wie das Update\n"
    "wollen sie wirklich nochmal die gleiche Firmware aufspielen?";
constexpr char kRestoreText[] =
    "Möchten sie die gesicherte Kofiguration nach dem Update wieder herstellen?\n"
    " Bei Nein bleibt der Regler im Werkszustand";
constexpr char kCorruptBackupText[] = "Fataler Fehler: Parameter korrupt/beschädigt!!";
constexpr char kCorruptBackupCaption[] = "Parameter sind nicht konsistent und werden NICHT geladen!";
constexpr char kUnsuitableDownloadText[] =
    "Firmware Update does not suit to the connected Hardware!\nPlease contact ZOR!";
constexpr unsigned kUnsuitableDownloadsBeforeBox = 4;

}  // namespace

std::uint32_t DownloadStartAddress(const Boot_Header_t& hw)
{
    return (hw.HW_Offset == 0x1000 || hw.HW_Offset == 0x4000) ? hw.HW_Offset : 0x1000;
}

std::int32_t DownloadSizeLimit(const Boot_Header_t& hw)
{
    // A size with the top bit set turns negative: 0xFFFFFFFF becomes -1, which CheckUpdateFile
    // refuses as NoApplicationArea.
    return static_cast<std::int32_t>(hw.HW_Size != 0 ? hw.HW_Size : kDefaultSizeLimit);
}

FW_Header_t DecodeFwHeader(const std::uint8_t* b)
{
    // The caller must supply 48 readable bytes, as no length is checked here.
    FW_Header_t h{};
    h.FW_ID = Le32(b + offsetof(FW_Header_t, FW_ID));
    h.FW_SerialNumber = Le32(b + offsetof(FW_Header_t, FW_SerialNumber));
    h.FW_Compat = Le32(b + offsetof(FW_Header_t, FW_Compat));
    h.FW_Version = Le32(b + offsetof(FW_Header_t, FW_Version));
    h.FW_Type = Le32(b + offsetof(FW_Header_t, FW_Type));
    h.FW_Variant = Le32(b + offsetof(FW_Header_t, FW_Variant));
    h.FW_Offset = Le32(b + offsetof(FW_Header_t, FW_Offset));
    h.FW_Size = Le32(b + offsetof(FW_Header_t, FW_Size));
    h.FW_PSize = Le16(b + offsetof(FW_Header_t, FW_PSize));
    h.FW_EESize = Le16(b + offsetof(FW_Header_t, FW_EESize));
    h.FW_CryptMethod = Le16(b + offsetof(FW_Header_t, FW_CryptMethod));
    h.FW_Crc = Le16(b + offsetof(FW_Header_t, FW_Crc));
    h.reserve1 = Le32(b + offsetof(FW_Header_t, reserve1));
    h.reserve2 = Le32(b + offsetof(FW_Header_t, reserve2));
    return h;
}

UpdateFileCheck CheckUpdateFile(const std::string& path, const Boot_Header_t& hw)
{
    // Starts as unsuitable, and the first test that fails decides the reason. Later tests rely on
    // earlier ones, so their order matters.
    UpdateFileCheck c;
    if (path.empty())
        return CannotOpen(std::move(c), ENOENT);
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here before the file type
    // could be tested. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return CannotOpen(std::move(c), errno);
    // Asking the descriptor rather than the path ensures that type, length and header come from
    // the same file, even if the path is replaced in between.
    struct stat st;
    int stat_err = 0;
    if (::fstat(fd, &st) != 0)
        stat_err = errno;
    else if (S_ISDIR(st.st_mode))
        stat_err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        stat_err = EINVAL;  // a device or a pipe has no length to test
    // The error was saved in stat_err because close() may overwrite errno.
    if (stat_err != 0) {
        ::close(fd);
        return CannotOpen(std::move(c), stat_err);
    }
    std::uint8_t bytes[kHeaderSize] = {};
    int err = 0;
    // Fewer than 48 bytes is no read error: the rest of the zeroed buffer stays 0 and the file is
    // refused as ShortHeader below.
    const ssize_t n = ReadUpTo(fd, bytes, kHeaderSize, err);
    ::close(fd);
    if (n < 0)
        return CannotOpen(std::move(c), err);
    const std::size_t got = static_cast<std::size_t>(n);

    // From here on the file counts as opened, even if a test below refuses it; LookOfChosenFile
    // hands its header on in that case too.
    c.opened = true;
    c.length = static_cast<std::uintmax_t>(st.st_size);
    c.header = DecodeFwHeader(bytes);
    const FW_Header_t& h = c.header;

    if (got < kHeaderSize)
        return Refuse(std::move(c), UpdateFileProblem::ShortHeader,
                      FormatC("zu kurz, %zu Bytes (der Kopf allein hat %zu)", got, kHeaderSize));
    if (h.FW_ID != hw.HW_ID)
        return Refuse(std::move(c), UpdateFileProblem::WrongHardware,
                      FormatC("für andere Hardware (FW_ID 0x%08" PRIX32 ", Gerät 0x%08" PRIX32 ")", h.FW_ID, hw.HW_ID));
    if (h.FW_Offset != kUpdateImageOffset)
        return Refuse(std::move(c), UpdateFileProblem::WrongOffset,
                      FormatC("FW_Offset ist %" PRIu32 " statt %" PRIu32, h.FW_Offset, kUpdateImageOffset));
    if (h.FW_Size == 0)
        return Refuse(std::move(c), UpdateFileProblem::EmptyImage, "FW_Size ist 0, die Datei enthält keine Firmware");
    // Added in 64 bits because a 32-bit sum could wrap: 4096 + 0xFFFFF000 would give 0. A file
    // with FW_Size 20000 must be 24096 bytes long.
    const std::uint64_t expected = std::uint64_t{h.FW_Offset} + std::uint64_t{h.FW_Size};
    if (c.length != expected)
        return Refuse(std::move(c), UpdateFileProblem::WrongLength,
                      FormatC("Dateilänge %ju Bytes statt FW_Offset + FW_Size = %" PRIu64 " Bytes", c.length,
                              expected));
    const std::int32_t limit = DownloadSizeLimit(hw);
    // Must come before the cast below, where a negative limit would become a huge unsigned number
    // and let images of any size through.
    if (limit < 1)
        return Refuse(std::move(c), UpdateFileProblem::NoApplicationArea,
                      FormatC("das Gerät meldet keinen Anwendungsbereich (HW_Size 0x%08" PRIX32 ")", hw.HW_Size));
    if (std::uint64_t{h.FW_Size} > static_cast<std::uint64_t>(limit))
        return Refuse(std::move(c), UpdateFileProblem::TooLarge,
                      FormatC("Firmware zu groß, %" PRIu32 " Bytes (der Anwendungsbereich fasst %" PRId32 ")",
                              h.FW_Size, limit));
    const std::uint32_t start = DownloadStartAddress(hw);
    // A sum of exactly 0x10000 passes, since the last byte then lies at 0xFFFF. From 0x4000 there
    // is room for 49152 bytes, from 0x1000 for 61440, however large HW_Size is.
    if (std::uint64_t{start} + std::uint64_t{h.FW_Size} > kFlashAddressEnd)
        return Refuse(std::move(c), UpdateFileProblem::PastFlashEnd,
                      FormatC("Firmware reicht über das Flash-Ende (0x%04" PRIX32 " + %" PRIu32 " Bytes > 0x10000)",
                              start, h.FW_Size));
    if (h.FW_EESize < 1 || h.FW_EESize > kLargestEeSize)
        return Refuse(std::move(c), UpdateFileProblem::BadRecordSize,
                      FormatC("FW_EESize %u liegt nicht in 1..%u", unsigned{h.FW_EESize}, unsigned{kLargestEeSize}));

    c.suits = true;
    // A new check starts with CannotOpen, so the problem has to be cleared here; reason is still
    // empty.
    c.problem = UpdateFileProblem::None;
    return c;
}

std::string FirmwareVersionText(std::uint32_t version)
{
    // The precision keeps leading zeros in the second part: 200007 gives "2.00007", where a plain
    // number would give "2.7".
    return FormatC("%" PRIu32 ".%5.5" PRIu32, version / 100000, version % 100000);
}

VersionRelation CompareFirmwareVersions(std::uint32_t file, std::uint32_t installed)
{
    if (file > installed)
        return VersionRelation::Newer;
    if (file == installed)
        return VersionRelation::Same;
    return VersionRelation::Older;
}

Rgb OfferedVersionColour(VersionRelation relation)
{
    switch (relation) {
    case VersionRelation::Newer: return kColourGreen;
    case VersionRelation::Same: return kColourYellow;
    // Leaves the switch for the red below, which also serves as the return value for the
    // compiler's sake.
    case VersionRelation::Older: break;
    }
    return kColourRed;
}

bool UnsuitableDownloadCounter::Count(bool suits)
{
    if (suits) {
        // One suitable file ends the row, so four unsuitable ones, a suitable one and four more
        // raise no box.
        m_count = 0;
        return false;
    }
    ++m_count;
    return m_count > kUnsuitableDownloadsBeforeBox;
}

DownloadedFileLook LookOfDownloadedFile(const UpdateFileCheck& check, std::uint32_t installed_version,
                                        UnsuitableDownloadCounter& counter, void* parent)
{
    DownloadedFileLook look;
    // Returns before the counter is touched: a file that could not be opened neither lengthens nor
    // ends the row of unsuitable ones.
    if (!check.opened) {
        look.log = UnsuitableLogLine(check);
        return look;
    }
    look.page_changes = true;
    look.suits = check.suits;
    // Called for suitable files as well, because that call is what resets the row.
    if (counter.Count(check.suits))
        look.box
            = MakePromptMessage(kUnsuitableDownloadText, "Error!", PromptButtons::Ok, PromptIcon::Information, parent);
    // The colours and the mail link stay unset, so the page keeps those it had.
    if (!check.suits) {
        look.update_enabled = false;
        look.offered_text = kNotValidText;
        look.log = UnsuitableLogLine(check);
        return look;
    }
    // A newer file colours the installed version and the button and leaves the offered version's
    // colour alone; otherwise just the offered version is coloured. The mail link is enabled for
    // an older file alone.
    switch (CompareFirmwareVersions(check.header.FW_Version, installed_version)) {
    case VersionRelation::Newer:
        look.installed_colour = kColourGreen;
        look.update_colour = kColourGreen;
        look.mail_link_enabled = false;
        break;
    case VersionRelation::Same:
        look.offered_colour = kColourYellow;
        look.mail_link_enabled = false;
        break;
    case VersionRelation::Older:
        look.offered_colour = kColourRed;
        look.mail_link_enabled = true;
        break;
    }
    // Holds for the same and older versions too; PlanUpdateStart asks about those when the update
    // is started.
    look.update_enabled = true;
    look.offered_text = FirmwareVersionText(check.header.FW_Version);
    look.show_type = true;
    look.type = check.header.FW_Type;
    // Keeps the top bit and the low 16 bits: 0x80120003 becomes 0x80000003.
    look.variant = check.header.FW_Variant & 0x8000FFFFu;
    return look;
}

ChosenFileLook LookOfChosenFile(const UpdateFileCheck& check, std::uint32_t installed_version)
{
    ChosenFileLook look;
    // Depends on opened, not on suits: a refused file's header is taken as well, so suits has to
    // be checked before the header is relied on.
    look.take_header = check.opened;
    look.suits = check.suits;
    if (!check.suits) {
        look.offered_text = kNotValidText;
        look.log = UnsuitableLogLine(check);
        return look;
    }
    // Unlike LookOfDownloadedFile, this colours the offered version for a newer file too and also
    // fills in the installed version's text.
    look.offered_colour = OfferedVersionColour(CompareFirmwareVersions(check.header.FW_Version, installed_version));
    look.offered_text = FirmwareVersionText(check.header.FW_Version);
    look.installed_text = FirmwareVersionText(installed_version);
    return look;
}

bool UpdateButtonEnabled(bool connected, bool file_suits)
{
    return connected && file_suits;
}

std::string UpdateFilePattern(const Boot_Header_t& hw)
{
    // Serial number 17 with id 0x1234 gives "*17#0000001234.zfw". The serial is printed signed, so
    // 0xFFFFFFFF appears as -1.
    return FormatC("*%" PRId32 "#%10.10" PRIX32 ".zfw", static_cast<std::int32_t>(hw.HW_SerialNumber), hw.HW_ID);
}

PromptFile UpdateFileOpenRequest(const Boot_Header_t& hw, void* parent)
{
    PromptFile f;
    f.message = "Open ZOR-Firmware-Update-File";
    f.defaultDir = ".";
    // The picker shows the part before the bar and filters by the part after it.
    f.wildcard = "Specific file (Serial#Id.zfw)|" + UpdateFilePattern(hw);
    f.save = false;
    f.parent = parent;
    return f;
}

PromptMessage ForcedUpdateQuestion(void* parent)
{
    return MakePromptMessage("Firmware muss(!) upgedatet werden!\nParameter sichern?", "Firmware on device has a bug!",
                             PromptButtons::YesNo, PromptIcon::Question, parent);
}

UpdateStartPlan PlanUpdateStart(const UpdateStartInputs& in)
{
    UpdateStartPlan plan;
    if (!in.file.suits) {
        PromptMessage box
            = MakePromptMessage(kWrongFirmwareText, "Attention!", PromptButtons::Ok, PromptIcon::Warning, nullptr);
        // Adds the failed test's reason to the fixed text, so the user sees why the file was
        // refused.
        box.text += "\n" + in.file.reason;
        plan.refusal = box;
        return plan;
    }
    const VersionRelation relation = CompareFirmwareVersions(in.file.header.FW_Version, in.installed.FW_Version);
    // Versions are compared with the installed one only if that firmware belongs to the hardware;
    // otherwise no question is asked and the plan goes on to the backup. The return leaves
    // read_backup false, in line with the box's warning that the settings are lost.
    if (relation == VersionRelation::Older && in.firmware_valid_for_hw) {
        // After a downgrade nothing is written back.
        plan.question
            = MakePromptMessage(kDowngradeText, "Attention!", PromptButtons::YesNo, PromptIcon::Question, nullptr);
        return plan;
    }
    // No return here: the same version can lead to this question and then to the restore offer.
    if (relation == VersionRelation::Same && in.firmware_valid_for_hw)
        plan.question = MakePromptMessage(kSameVersionText, "Same software!", PromptButtons::YesNo,
                                          PromptIcon::Question, nullptr);
    if (!in.preserve_config)
        return plan;
    // The write-back sends the installed firmware's record length; the new
    // firmware refuses a record of another length.
    if (in.file.header.FW_EESize != in.installed.FW_EESize) {
        plan.log = FormatC("Die neue Firmware hat %u Parameter-Bytes statt %u: die gesicherten Parameter "
                           "können nicht zurückgeschrieben werden.\n",
                           unsigned{in.file.header.FW_EESize}, unsigned{in.installed.FW_EESize});
        // The update itself still goes ahead; just the restore is dropped, and the log says why.
        return plan;
    }
    plan.read_backup = true;
    return plan;
}

std::optional<PromptMessage> RestoreStepBox(int load_result, void* parent)
{
    // The question has no parent window, while the error box for 0 gets the caller's.
    if (load_result > 0)
        return MakePromptMessage(kRestoreText, "Restoring parameters", PromptButtons::YesNo, PromptIcon::Question,
                                 nullptr);
    if (load_result == 0)
        return MakePromptMessage(kCorruptBackupText, kCorruptBackupCaption, PromptButtons::Ok, PromptIcon::Error,
                                 parent);
    return std::nullopt;
}

UpdateStartDecision DecideUpdateStart(const UpdateStartInputs& in, void* parent)
{
    UpdateStartDecision d;
    const UpdateStartPlan plan = PlanUpdateStart(in);
    if (plan.refusal) {
        Prompts().Message(*plan.refusal);
        d.log = UnsuitableLogLine(in.file);
        return d;
    }
    // Without a question nothing is shown and the start goes on. Any answer but Yes returns with
    // start false and an empty log.
    if (plan.question && Prompts().Message(*plan.question) != PromptAnswer::Yes)
        return d;
    // Set before the backup is read, so a missing or corrupt backup, or a No to the restore, still
    // lets the update start and leaves out just the write-back.
    d.start = true;
    d.log = plan.log;
    if (!plan.read_backup)
        return d;
    EEConfig backup{};
    const int loaded = LoadBackupRecord(in.hw, &backup, parent);
    const std::optional<PromptMessage> next = RestoreStepBox(loaded, parent);
    // The box must be shown before loaded is tested, or the corrupt-backup box would not appear.
    // The test itself keeps a Yes to that box from restoring a corrupt record.
    if (next && Prompts().Message(*next) == PromptAnswer::Yes && loaded > 0) {
        d.transfer_parameters = true;
        d.restore_record = backup;
        // Named to the user should the write-back fail.
        BackupFileNames names;
        std::string error;
        // If the names cannot be found, restore_file stays empty and the write-back is still made.
        if (GetBackupFileNames(in.hw, &names, &error))
            d.restore_file = names.current;
    }
    return d;
}

std::string RestoreReadBackNote(const EEConfig& written, const EEConfig& read_back, std::uint16_t eesize)
{
    // Limits the comparison to the record's size so that a larger eesize does not read past it; an
    // eesize of 0 compares nothing and gives an empty note.
    const std::size_t n = eesize < sizeof(EEConfig) ? eesize : sizeof(EEConfig);
    const auto* a = reinterpret_cast<const std::uint8_t*>(&written);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&read_back);
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            // Tested before the count goes up, so first keeps the earliest position, counted from
            // 0. Written 01 02 03 04 and read back 01 FF 03 00 gives 2 differing bytes, the first
            // at 1.
            if (differing == 0)
                first = i;
            ++differing;
        }
    }
    if (differing == 0)
        return std::string();
    return FormatC("Achtung: die zurückgelesenen Parameter weichen in %zu Bytes von den zurückgeschriebenen ab "
                   "(erstes bei Byte %zu)!\n",
                   differing, first);
}
