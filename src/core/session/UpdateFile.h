// The firmware update file (zfw): its acceptance test against the connected
// controller, how its version shows on the "Update" page, the picker, and
// the questions before an update starts.
//
// File layout, little-endian: the 48-byte firmware header at 0, the rest of
// a 4096-byte header area, then the image that the download sends unchanged.
//
// Texts are UTF-8; the window converts them with wxString::FromUTF8.
#pragma once

#include "BlueConfig.h"
#include "Boot_Header.h"
#include "FW_Header.h"
#include "StatusColours.h"
#include "UserPrompts.h"

#include <cstdint>
#include <optional>
#include <string>

// ---------------------------------------------------------------------------
// The acceptance test
// ---------------------------------------------------------------------------

// The download always skips this many bytes of the file.
inline constexpr std::uint32_t kUpdateImageOffset = 4096;
// The download's addresses are 16 bits wide.
inline constexpr std::uint64_t kFlashAddressEnd = 0x10000;

// Flash address of the image's first byte: HW_Offset when it is 0x1000 or
// 0x4000, else 0x1000.
std::uint32_t DownloadStartAddress(const Boot_Header_t& hw);
// The largest image the application area takes: HW_Size, or 32768 when it
// is 0, read as a signed number (a value below 1 allows no image at all).
std::int32_t DownloadSizeLimit(const Boot_Header_t& hw);

// The 48 header bytes, decoded field by field (little-endian).
FW_Header_t DecodeFwHeader(const std::uint8_t* bytes);

enum class UpdateFileProblem {
    None,
    CannotOpen,        // not opened or not read
    ShortHeader,       // fewer than 48 bytes
    WrongHardware,     // FW_ID differs from HW_ID
    WrongOffset,       // FW_Offset is not 4096
    EmptyImage,        // FW_Size is 0
    WrongLength,       // length differs from FW_Offset + FW_Size (64-bit sum)
    NoApplicationArea, // the size limit read as signed is below 1
    TooLarge,          // FW_Size above the size limit
    PastFlashEnd,      // start address + FW_Size above 0x10000
    BadRecordSize,     // FW_EESize not within 1..386
};

struct UpdateFileCheck {
    bool suits = false;
    UpdateFileProblem problem = UpdateFileProblem::CannotOpen;
    bool opened = false;         // the file was opened and read
    FW_Header_t header{};        // its first 48 bytes (zero past a short file)
    std::uintmax_t length = 0;   // the file's length in bytes
    std::string system_error;    // CannotOpen: the system's reason
    std::string reason;          // why it does not suit, for the update log; empty when it suits
};

// Reads the header of the update file at `path` (UTF-8) and tests it
// against the controller's hardware header. The file suits only when all
// hold: the whole header was read and FW_ID = HW_ID; FW_Offset = 4096;
// FW_Size >= 1 and the length = FW_Offset + FW_Size; FW_Size <= the size
// limit (>= 1); start address + FW_Size <= 0x10000; FW_EESize in 1..386.
UpdateFileCheck CheckUpdateFile(const std::string& path, const Boot_Header_t& hw);

// ---------------------------------------------------------------------------
// Versions, colours and the page's look
// ---------------------------------------------------------------------------

// "%u.%5.5u" of version / 100000 and version % 100000: 103532 -> "1.03532".
std::string FirmwareVersionText(std::uint32_t version);

enum class VersionRelation { Newer, Same, Older };
// The file's version against the installed one, as unsigned numbers.
VersionRelation CompareFirmwareVersions(std::uint32_t file, std::uint32_t installed);

inline constexpr char kNotValidText[] = "Not Valid!";

// The offered version's colour for a chosen file: green newer, yellow the
// same, red older.
Rgb OfferedVersionColour(VersionRelation relation);

// Counts unsuitable downloaded files in a row; a suitable one starts again.
class UnsuitableDownloadCounter {
public:
    // Counts one downloaded file; true when its box is due (the fifth
    // unsuitable file in a row and every further one).
    bool Count(bool suits);
    unsigned Value() const { return m_count; }

private:
    unsigned m_count = 0;
};

// What ReadFileFwInfo does to the "Update" page for a downloaded file.
// Unset optionals leave a control as it is.
struct DownloadedFileLook {
    bool suits = false;
    bool page_changes = false;              // false: a file that could not be opened changes nothing
    bool update_enabled = false;            // m_buttonUpdate
    std::string offered_text;               // m_textCtrlVersionAvail: version or "Not Valid!"
    std::optional<Rgb> offered_colour;      // m_textCtrlVersionAvail
    std::optional<Rgb> installed_colour;    // m_textCtrlVersionU
    std::optional<Rgb> update_colour;       // m_buttonUpdate
    std::optional<bool> mail_link_enabled;  // m_hyperlinkMailTo
    bool show_type = false;                 // m_textCtrlFwType := name of (type, variant)
    std::uint32_t type = 0;
    std::uint32_t variant = 0;              // FW_Variant AND 0x8000FFFF
    std::optional<PromptMessage> box;       // the box at the fifth unsuitable file in a row
    std::string log;                        // the reason, for the update log
};
DownloadedFileLook LookOfDownloadedFile(const UpdateFileCheck& check, std::uint32_t installed_version,
                                        UnsuitableDownloadCounter& counter, void* parent);

// What SetFilePath does to the page for a chosen file.
struct ChosenFileLook {
    bool suits = false;
    bool take_header = false;            // m_FW_FileheaderFile := check.header (the file was read)
    std::string offered_text;            // m_textCtrlVersionAvail: version or "Not Valid!"
    std::optional<Rgb> offered_colour;   // m_textCtrlVersionAvail
    std::optional<std::string> installed_text; // m_textCtrlVersionU: the installed version
    std::string log;                     // the reason, for the update log
};
ChosenFileLook LookOfChosenFile(const UpdateFileCheck& check, std::uint32_t installed_version);

// "Update durchführen" may be clicked only while connected with a file that
// passed the test.
bool UpdateButtonEnabled(bool connected, bool file_suits);

// The update-file picker: one filter "*%d#%10.10X.zfw" of the controller's
// serial number (signed) and id, default folder ".".
std::string UpdateFilePattern(const Boot_Header_t& hw);
PromptFile UpdateFileOpenRequest(const Boot_Header_t& hw, void* parent);

// ---------------------------------------------------------------------------
// Texts of the downloaded-file reaction
// ---------------------------------------------------------------------------

inline constexpr char kNoOnlineUpdateText[] = "Kein Online-Update verfügbar oder Übertragungsfehler\n";
inline constexpr char kOnlineUpdateReadyText[] = "Online-Update liegt bereit\n";
inline constexpr char kForcedUpdateLogText[] = "Fehlerhafte Software im Gerät Update wird erzwungen!\n";
// "Firmware muss(!) upgedatet werden!\nParameter sichern?" (Yes/No).
PromptMessage ForcedUpdateQuestion(void* parent);

// ---------------------------------------------------------------------------
// The update start
// ---------------------------------------------------------------------------

struct UpdateStartInputs {
    UpdateFileCheck file;              // the check of the very file the run will flash
    Boot_Header_t hw{};                // m_HW_Fileheader
    FW_Header_t installed{};           // m_FW_FileheaderTarget
    bool firmware_valid_for_hw = false; // m_FW_ValidForHW
    bool preserve_config = false;      // "Einstellungen behalten" ticked
};

// The part of the decision that needs no answer yet.
struct UpdateStartPlan {
    std::optional<PromptMessage> refusal;  // show it and start nothing
    std::optional<PromptMessage> question; // ask it; anything but Yes starts nothing
    bool read_backup = false;              // then read the backup and offer the restore
    std::string log;                       // for the update log (why no restore is offered)
};
UpdateStartPlan PlanUpdateStart(const UpdateStartInputs& in);

// After the backup was read with LoadBackupRecord (its own boxes shown):
// the restore question for 1, the "Fataler Fehler" box for 0, nothing for -1.
std::optional<PromptMessage> RestoreStepBox(int load_result, void* parent);

struct UpdateStartDecision {
    bool start = false;               // start WRITE_FILE
    bool transfer_parameters = false; // m_TransferParameters: write restore_record back
    EEConfig restore_record{};        // the backup record, when transfer_parameters
    std::string restore_file;         // the backup file it was read from
    std::string log;                  // for the update log
};
// The whole decision of "Update durchführen": plan, questions and the
// backup through Prompts(). `parent` is the window (the boxes that belong
// to it); the questions have none. The window's live record is not touched.
UpdateStartDecision DecideUpdateStart(const UpdateStartInputs& in, void* parent);

// After a restore: a note for the update log when the first `eesize` bytes
// read back differ from what was written; empty when they agree.
std::string RestoreReadBackNote(const EEConfig& written, const EEConfig& read_back, std::uint16_t eesize);
