// The port settings file comm.cfg in the home folder: the serial device name
// in UTF-8, without a line end. The file's existence also records the user's
// data-protection consent, so an empty file is valid and names no port.
//
// comm.cfg counts only as a regular file (or a symbolic link to one). A
// folder, a named pipe, a device or a socket of that name is neither read
// (nothing waits on a pipe or touches a device) nor replaced, and does not
// record the consent.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Longest device name kept, in bytes of UTF-8 (long enough for the
// /dev/serial/by-id/... names of USB adapters).
inline constexpr std::size_t kCommCfgMaxNameBytes = 255;

// `text` cut to at most `max_bytes` bytes, never inside a UTF-8 character:
// a multi-byte character that does not fit whole is dropped whole.
std::string CutUtf8(const std::string& text, std::size_t max_bytes);

// The first line of `text` (everything before the first '\n', a '\r' before
// it dropped too).
std::string FirstLine(const std::string& text);

// What stands at the path of comm.cfg, as its reader found it.
enum class CommConfigKind {
    File,        // a regular file, read; `name` holds the device name
    Missing,     // nothing there (a link that points nowhere too), or no home folder
    NotAFile,    // a folder, named pipe, device or socket; `what` says which
    Unreadable,  // there, but it cannot be looked at, opened or read; `error` says why
};

struct CommConfigRead {
    CommConfigKind kind = CommConfigKind::Missing;
    std::string name;  // File: the device name (empty for an empty file)
    std::string what;  // NotAFile: e.g. "ein Verzeichnis"
    int error = 0;     // Missing, Unreadable: the system's error number
};

// Reads the device name from the file at `path`: its first line, without the
// line end, cut to kCommCfgMaxNameBytes. Only a regular file is opened,
// and without waiting; everything else gives its kind at once.
CommConfigRead ReadCommConfigFile(const std::string& path);

// The text of a box that tells the user why comm.cfg at `path` gives no
// device name and what to do about it (German, UTF-8); empty for File.
std::string CommConfigProblemText(const CommConfigRead& read, const std::string& path);

// The device name, as ReadCommConfigFile reads it; std::nullopt for anything
// but a regular file that could be read. An empty file gives an empty name.
std::optional<std::string> ReadCommConfig(const std::string& path);

// True when a regular file (or a link to one) stands at `path`: the consent
// has been given. False for nothing there, for a folder, pipe, device or
// socket, and when that cannot be found out.
bool CommConfigExists(const std::string& path);

// Writes `name` (its first line, cut to kCommCfgMaxNameBytes) as the whole
// content of the file at `path`, without a line end. The content goes to a
// new file beside it which then replaces the old one, so a failed write
// leaves the old file as it was and no half-written file. When `path` is a
// symbolic link to a regular file, that file is written and the link stays.
// A folder, pipe, device or socket at `path` is left alone: the write is
// refused. Returns false on any failure and puts the reason into *error when
// given (the system's, or a German one for a refusal).
bool WriteCommConfig(const std::string& path, const std::string& name,
                     std::string* error = nullptr);
