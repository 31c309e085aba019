// Replacing a whole file so that a reader sees either the old content or the
// new one, never a half-written file: the content goes to a new file beside
// the target, is flushed to the disk and then renamed over the target.
#pragma once

#include <cstddef>
#include <string>

// Writes `size` bytes at `data` as the whole content of the file at `path`.
// The old file stays as it was on any failure, and no temporary file is left
// behind. Returns false on failure and puts a short English reason into
// *error when given (the reason names paths, never the content).
bool AtomicWriteFile(const std::string& path, const void* data, std::size_t size,
                     std::string* error = nullptr);
