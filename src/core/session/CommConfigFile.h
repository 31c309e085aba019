// The port settings file comm.cfg in the home folder: the serial device name
// in UTF-8, without a line end. The file's existence also records the user's
// data-protection consent, so an empty file is valid and names no port.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Longest device name kept, in bytes of UTF-8 (long enough for the
// /dev/serial/by-id/... names of USB adapters).
inline constexpr std::size_t COMM_CFG_MAX_NAME_BYTES = 255;

// `text` cut to at most `max_bytes` bytes, never inside a UTF-8 character:
// a multi-byte character that does not fit whole is dropped whole.
std::string CutUtf8(const std::string& text, std::size_t max_bytes);

// The first line of `text` (everything before the first '\n', a '\r' before
// it dropped too).
std::string FirstLine(const std::string& text);

// Reads the device name from the file at `path`: its first line, without the
// line end, cut to COMM_CFG_MAX_NAME_BYTES. An empty file gives an empty
// name. std::nullopt when the file cannot be opened or read.
std::optional<std::string> ReadCommConfig(const std::string& path);

// True when a file or folder exists at `path`, whatever it holds (so the
// consent has been given); false too when that cannot be found out.
bool CommConfigExists(const std::string& path);

// Writes `name` (its first line, cut to COMM_CFG_MAX_NAME_BYTES) as the whole
// content of the file at `path`, without a line end. The content goes to a
// new file beside it which then replaces the old one, so a failed write
// leaves the old file as it was and no half-written file. Returns false on
// any failure and puts the system's reason into *error when given.
bool WriteCommConfig(const std::string& path, const std::string& name,
                     std::string* error = nullptr);
