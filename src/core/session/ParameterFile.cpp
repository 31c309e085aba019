/*
 * Moves a controller's record between memory and disk, both for files the user picks and for the
 * backups in the home folder. Reading runs through ReadRecordFile, which shows nothing and returns
 * a status; the callers further down turn that status into a box and a return code. Writing hands
 * the raw record to the atomic writers. The functions at the end combine these steps with the
 * pickers and touch the caller's record only after a read has fully succeeded.
 */
#include "ParameterFile.h"

#include "HomeDir.h"
#include "LittleEndian.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kRecordSize = sizeof(EEConfig);
// The struct is written and copied as raw bytes, so its size is the file format. A new field or
// changed padding would make existing files unreadable, and this stops the build instead.
static_assert(kRecordSize == 386);

RecordFileRead CannotOpen(int err)
{
    RecordFileRead r;
    r.status = RecordFileStatus::CannotOpen;
    r.reason = std::strerror(err);
    return r;
}

RecordFileRead WrongLength(std::uintmax_t length)
{
    RecordFileRead r;
    r.status = RecordFileStatus::WrongLength;
    r.length = length;
    return r;
}

std::string FolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The box for a record file that was not taken; `cant_open` builds the one
// for a file that could not be opened or read.
template <typename CantOpen>
void ShowRefusal(const RecordFileRead& r, const std::string& path, void* parent, CantOpen cant_open)
{
    // Does nothing for Ok, so callers may pass a result without testing it first. Only the box for
    // CannotOpen differs between backups and picked files, which is why just that one is passed
    // in.
    switch (r.status) {
    case RecordFileStatus::Ok:
        return;
    case RecordFileStatus::CannotOpen:
        Prompts().Message(cant_open(path, r.reason, parent));
        return;
    case RecordFileStatus::WrongLength:
        Prompts().Message(WrongLengthBox(path, r.length, parent));
        return;
    case RecordFileStatus::BadMarkers:
        Prompts().Message(ConfigCorruptBox(parent));
        return;
    }
}

}  // namespace

bool RecordBytesValid(const std::uint8_t* bytes)
{
    // Works on the raw bytes, before anything is copied into an EEConfig. The caller must supply a
    // full record, since the last marker is read from bytes 384 and 385.
    return bytes[offsetof(EEConfig, Id)] == kEeIdValid
        && Le16(bytes + offsetof(EEConfig, Signature)) == kEeSignatureValid
        && Le16(bytes + offsetof(EEConfig, Crc)) == kEeCrcMarkerValid;
}

RecordFileRead ReadRecordFile(const std::string& path)
{
    // Not blocking on a named pipe: a record file is a plain file.
    int open_err = 0;
    const int fd = OpenFileForReading(path, open_err);
    if (fd < 0)
        return CannotOpen(open_err);
    struct stat st;
    // Asks the open descriptor rather than the path, so the type and size belong to the very file
    // that is read below.
    if (::fstat(fd, &st) != 0) {
        // close() may overwrite errno, so the reason is saved first.
        const int err = errno;
        ::close(fd);
        return CannotOpen(err);
    }
    // A folder can be opened read-only on POSIX systems, so it is caught here and reported with
    // the system's own text for EISDIR.
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return CannotOpen(EISDIR);
    }
    // Only a regular file has a size worth comparing up front, and this reports its true length.
    // Anything else is judged below by how many bytes it delivers.
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) != kRecordSize) {
        ::close(fd);
        return WrongLength(static_cast<std::uintmax_t>(st.st_size));
    }
    // One byte more than a record, to see a file that grew or is no plain file.
    std::uint8_t bytes[kRecordSize + 1];
    int err = 0;
    const ssize_t got = ReadUpTo(fd, bytes, sizeof bytes, err);
    ::close(fd);
    if (got < 0)
        return CannotOpen(err);
    // Covers what the size check could not: a file that changed after fstat, or something that is
    // not a regular file. The read stops at 387 bytes, so a reported length of 387 means "at least
    // that many".
    if (static_cast<std::size_t>(got) != kRecordSize)
        return WrongLength(static_cast<std::uintmax_t>(got));

    RecordFileRead r;
    r.length = kRecordSize;
    // On bad markers the bytes are not copied, so r.record stays all zero, while r.length still
    // says that the length was right.
    if (!RecordBytesValid(bytes)) {
        r.status = RecordFileStatus::BadMarkers;
        return r;
    }
    r.status = RecordFileStatus::Ok;
    std::memcpy(&r.record, bytes, kRecordSize);
    return r;
}

bool WriteRecordFile(const std::string& path, const EEConfig& record, std::string* error,
                     AtomicWriteStep* failed)
{
    // The markers are not looked at here. The caller must pass a record that carries them, or
    // ReadRecordFile will later turn the file down as BadMarkers.
    return AtomicWriteFile(path, &record, sizeof record, error, failed);
}

std::string BackupFileName(const std::string& home, std::uint32_t serial, std::uint32_t id, bool earlier)
{
    char name[64];
    // Serial 1234 with id 0x1A2B gives "1234#0000001A2B.zcf", and a serial of 0xFFFFFFFF is
    // printed as -1. The longest possible name has 30 characters, so the buffer is ample. The home
    // folder is joined without a separator and must bring its own.
    std::snprintf(name, sizeof name, "%" PRId32 "#%10.10" PRIX32 "%s.zcf", static_cast<std::int32_t>(serial), id,
                  earlier ? "_old" : "");
    return home + name;
}

bool GetBackupFileNames(const Boot_Header_t& hw, BackupFileNames* names, std::string* error)
{
    // Both names are filled in before the check for a home folder, because the callers show
    // names->current in their box even when this returns false. In that case it is the bare file
    // name.
    const std::string home = get_home_dir();
    names->current = BackupFileName(home, hw.HW_SerialNumber, hw.HW_ID, false);
    names->previous = BackupFileName(home, hw.HW_SerialNumber, hw.HW_ID, true);
    if (home.empty()) {
        if (error)
            *error = "kein Home-Verzeichnis bekannt (die Umgebungsvariable HOME ist nicht gesetzt)";
        return false;
    }
    return true;
}

bool WriteBackupFile(const BackupFileNames& names, const EEConfig& record, std::string* error,
                     AtomicWriteStep* failed)
{
    return AtomicWriteFileKeepingPrevious(names.current, names.previous, &record, sizeof record, error, failed);
}

PromptFile ParameterFileOpenRequest(void* parent)
{
    PromptFile f;
    f.message = "Open ZOR Config-File";
    f.wildcard = kParameterFileWildcard;
    f.save = false;
    f.parent = parent;
    return f;
}

PromptFile ParameterFileSaveRequest(void* parent)
{
    PromptFile f;
    f.message = "Testing save file dialog";
    f.defaultFile = "unnamed.zcf";
    f.wildcard = kParameterFileWildcard;
    f.save = true;
    f.parent = parent;
    return f;
}

PromptMessage CantOpenFileBox(const std::string& path, const std::string& reason, void* parent)
{
    return MakePromptMessage("Can't open " + path + "\nPath: " + FolderOf(path) + "\nName: " + NameOf(path) + "\n"
                                 + reason,
                             kSelectedFileCaption, PromptButtons::Ok, PromptIcon::None, parent);
}

PromptMessage WrongLengthBox(const std::string& path, std::uintmax_t length, void* parent)
{
    char text[96];
    // Only the two numbers go through the fixed buffer, where even a 20-digit length fits. The
    // path has no such bound and is joined as a std::string.
    std::snprintf(text, sizeof text, "\nLänge: %ju Bytes, eine Parameter-Datei hat %zu Bytes", length, kRecordSize);
    return MakePromptMessage("Keine Parameter-Datei: " + path + text, kSelectedFileCaption, PromptButtons::Ok,
                             PromptIcon::None, parent);
}

PromptMessage ConfigCorruptBox(void* parent)
{
    return MakePromptMessage(kConfigCorruptText, kConfigCorruptCaption, PromptButtons::Ok, PromptIcon::Error, parent);
}

PromptMessage BackupWriteFailedBox(const std::string& path, const std::string& reason, void* parent)
{
    return MakePromptMessage("Can't open for Write " + path + "\n" + reason, kSelectedFileCaption, PromptButtons::Ok,
                             PromptIcon::None, parent);
}

PromptMessage BackupReadFailedBox(const std::string& path, const std::string& reason, void* parent)
{
    return MakePromptMessage("Can't open for Read: " + path + "\n" + reason, kSelectedFileCaption, PromptButtons::Ok,
                             PromptIcon::None, parent);
}

int SaveBackupRecord(const Boot_Header_t& hw, const EEConfig& record, void* parent)
{
    BackupFileNames names;
    std::string error;
    if (!GetBackupFileNames(hw, &names, &error)) {
        Prompts().Message(BackupWriteFailedBox(names.current, error, parent));
        return -1;
    }
    // Tells the two failure codes apart: a failure at the Create step gives -1, a failure at any
    // other step gives 0. The box is the same for both, with the reason taken from error.
    AtomicWriteStep failed = AtomicWriteStep::None;
    if (WriteBackupFile(names, record, &error, &failed))
        return 1;
    Prompts().Message(BackupWriteFailedBox(names.current, error, parent));
    return failed == AtomicWriteStep::Create ? -1 : 0;
}

int LoadBackupRecord(const Boot_Header_t& hw, EEConfig* record, void* parent)
{
    BackupFileNames names;
    std::string error;
    if (!GetBackupFileNames(hw, &names, &error)) {
        Prompts().Message(BackupReadFailedBox(names.current, error, parent));
        return -1;
    }
    const RecordFileRead r = ReadRecordFile(names.current);
    // Shows the box for any failure before the status is turned into a return code, so the cases
    // below only choose the number.
    ShowRefusal(r, names.current, parent, BackupReadFailedBox);
    switch (r.status) {
    case RecordFileStatus::Ok:
        *record = r.record;
        return 1;
    case RecordFileStatus::CannotOpen:
        return -1;
    case RecordFileStatus::WrongLength:
    case RecordFileStatus::BadMarkers:
        break;
    }
    return 0;
}

FileOutcome ReadParameterFile(const std::string& path, EEConfig* record, void* parent)
{
    // Reads into a local result, so the caller's record keeps its old content when the file is
    // refused.
    const RecordFileRead r = ReadRecordFile(path);
    if (r.status != RecordFileStatus::Ok) {
        ShowRefusal(r, path, parent, CantOpenFileBox);
        return FileOutcome::Refused;
    }
    *record = r.record;
    return FileOutcome::Done;
}

FileOutcome ChooseAndReadParameterFile(EEConfig* record, void* parent)
{
    const std::optional<std::string> path = Prompts().File(ParameterFileOpenRequest(parent));
    // No path means the user closed the picker, which is no error and gets no box.
    if (!path)
        return FileOutcome::Cancelled;
    return ReadParameterFile(*path, record, parent);
}

FileOutcome ChooseAndWriteParameterFile(const EEConfig& record, void* parent)
{
    const std::optional<std::string> path = Prompts().File(ParameterFileSaveRequest(parent));
    if (!path)
        return FileOutcome::Cancelled;
    std::string error;
    // The failed step is not asked for, unlike in SaveBackupRecord, because every write failure
    // here ends in the same box and in Refused.
    if (!WriteRecordFile(*path, record, &error)) {
        Prompts().Message(CantOpenFileBox(*path, error, parent));
        return FileOutcome::Refused;
    }
    return FileOutcome::Done;
}
