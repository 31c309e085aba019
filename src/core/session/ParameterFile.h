// Parameter files (zcf) and the backups of a controller's record in the home
// folder: one format, the 386-byte record byte for byte, taken only whole
// and with the three markers of a valid record.
//
// The window's SaveEEConfig, LoadEEConfig, FileOpen and FileSave are thin
// calls into the functions at the end; the boxes they show go through the
// message-box seam (UserPrompts) with the window as parent.
#pragma once

#include "AtomicFile.h"
#include "BlueConfig.h"
#include "Boot_Header.h"
#include "UserPrompts.h"

#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// Reading and writing one record file
// ---------------------------------------------------------------------------

enum class RecordFileStatus {
    Ok,           // 386 bytes with valid markers
    CannotOpen,   // not opened or not read; `reason` holds the system's reason
    WrongLength,  // `length` bytes found
    BadMarkers,   // 386 bytes, but Id, Signature or Crc is not that of a valid record
};

struct RecordFileRead {
    RecordFileStatus status = RecordFileStatus::CannotOpen;
    EEConfig record{};         // the record; all zero unless status is Ok
    std::uintmax_t length = 0; // bytes in the file (not for CannotOpen)
    std::string reason;        // CannotOpen: e.g. "No such file or directory"
};

// True when the 386 bytes carry the markers of a valid record: Id 0xFA at
// offset 0, Signature 0xFAB1 at 382 and the marker word 0xC0C0 at 384, both
// little-endian.
bool RecordBytesValid(const std::uint8_t* bytes);

// Reads the record file at `path` (UTF-8). The record is taken only from a
// file of exactly 386 bytes with valid markers.
RecordFileRead ReadRecordFile(const std::string& path);

// Writes the record's 386 bytes as the whole file, atomically.
bool WriteRecordFile(const std::string& path, const EEConfig& record, std::string* error = nullptr,
                     AtomicWriteStep* failed = nullptr);

// ---------------------------------------------------------------------------
// Backup names and the backup write
// ---------------------------------------------------------------------------

struct BackupFileNames {
    std::string current;   // <home><serial>#<ID>.zcf
    std::string previous;  // <home><serial>#<ID>_old.zcf
};

// "<home>%d#%10.10X.zcf" (earlier = false) or "<home>%d#%10.10X_old.zcf":
// the serial number as a signed number, the id as ten upper-case hex digits.
std::string BackupFileName(const std::string& home, std::uint32_t serial, std::uint32_t id, bool earlier);

// The names for the controller of `hw` in get_home_dir(). False, with a
// reason in *error, when there is no home folder.
bool GetBackupFileNames(const Boot_Header_t& hw, BackupFileNames* names, std::string* error);

// Writes the record as the current backup; the content the current file
// held before becomes the earlier generation, but only once the new file is
// safely on the disk. A failure in writing the new file or in moving the
// current content to the earlier generation's name leaves both old files as
// they were. When only the last step fails (the new file cannot take the
// current file's name), the current file keeps its old content but the
// earlier generation is already gone (see AtomicWriteFileKeepingPrevious).
// No temporary file is left.
bool WriteBackupFile(const BackupFileNames& names, const EEConfig& record, std::string* error = nullptr,
                     AtomicWriteStep* failed = nullptr);

// ---------------------------------------------------------------------------
// Texts and boxes
// ---------------------------------------------------------------------------

inline constexpr char kSelectedFileCaption[] = "Selected file";
inline constexpr char kConfigCorruptCaption[] = "ESC-Config corrupt";
inline constexpr char kConfigCorruptText[] =
    "Konfigurationsdaten des Reglers sind fehlerhaft!\nFalsche Signatur!\nod. zu hohe BEC-Spannung\n"
    "bitte machen Sie vorsichtshalber einen Firmwareupdate mit Werkseinstellungen";

// Title, wildcard and the rest of the parameter-file pickers. The "All
// files" pattern is "*" (GTK's "*.*" hides names without a dot).
inline constexpr char kParameterFileWildcard[] =
    "ZCF files (*.zcf)|*.zcf| Hex files (*.hex)|*.hex| All files(*.*)|*";
PromptFile ParameterFileOpenRequest(void* parent);
PromptFile ParameterFileSaveRequest(void* parent);

// "Can't open %s\nPath: %s\nName: %s" (path, its folder, its name) and the
// reason on a line of its own; caption "Selected file".
PromptMessage CantOpenFileBox(const std::string& path, const std::string& reason, void* parent);
// A file of the wrong length: its name, the length found and 386.
PromptMessage WrongLengthBox(const std::string& path, std::uintmax_t length, void* parent);
// The marker box "ESC-Config corrupt" (error icon).
PromptMessage ConfigCorruptBox(void* parent);
// "Can't open for Write %s\n" / "Can't open for Read: %s\n" and the reason.
PromptMessage BackupWriteFailedBox(const std::string& path, const std::string& reason, void* parent);
PromptMessage BackupReadFailedBox(const std::string& path, const std::string& reason, void* parent);

// ---------------------------------------------------------------------------
// What the window's methods do (boxes shown through Prompts())
// ---------------------------------------------------------------------------

// SaveEEConfig: writes `record` as the backup of the controller of `hw`.
// 1 written; -1 the file could not be created (or there is no home folder);
// 0 the write failed later (write, flush, rename). Every failure shows the
// "Can't open for Write" box with the reason.
int SaveBackupRecord(const Boot_Header_t& hw, const EEConfig& record, void* parent);

// LoadEEConfig: reads the backup of the controller of `hw`. 1: a valid
// record, copied to *record. 0: the file is there but not a valid record
// (wrong length: the length box; bad markers: the "ESC-Config corrupt"
// box). -1: it cannot be opened or read (the "Can't open for Read" box).
// *record changes only on 1, so callers may pass the live record.
int LoadBackupRecord(const Boot_Header_t& hw, EEConfig* record, void* parent);

enum class FileOutcome {
    Cancelled,  // the user cancelled the picker
    Done,       // read (a valid record) or written
    Refused,    // not read or not written; the box has been shown
};

// Reads a parameter file at `path`: Done with the record in *record, or
// Refused after its box (cannot open, wrong length, bad markers). *record
// changes only on Done.
FileOutcome ReadParameterFile(const std::string& path, EEConfig* record, void* parent);
// FileOpen: the open picker, then ReadParameterFile.
FileOutcome ChooseAndReadParameterFile(EEConfig* record, void* parent);
// FileSave: the save picker (it asks before overwriting), then the atomic
// write; a failure shows the "Can't open" box with the reason.
FileOutcome ChooseAndWriteParameterFile(const EEConfig& record, void* parent);
