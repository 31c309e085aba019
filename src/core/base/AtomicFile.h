// Writing a whole file so that it is either replaced completely or not at
// all: the content goes into a new file beside the target (same folder),
// is flushed to the disk, and only then takes the target's name. A failed
// write leaves the old file as it was and no temporary file behind.
//
// Used for comm.cfg, the parameter files and backups, and the downloaded
// update file. The readers of those files open them through
// OpenFileForReading below and read them with ReadUpTo.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

// The step at which a write failed.
enum class AtomicWriteStep {
    None,    // no failure
    Create,  // the new file could not be created (missing or closed folder)
    Write,   // writing, flushing or closing the new file failed (disk full, size limit)
    Rename,  // the new file could not take the target's name (or keep the previous one)
};

// Writes `size` bytes at `data` as the whole content of the file at `path`.
// True on success. On failure: false, the system's reason in *error (e.g.
// "No such file or directory") and the failed step in *failed, when given.
bool AtomicWriteFile(const std::string& path, const void* data, std::size_t size,
                     std::string* error = nullptr, AtomicWriteStep* failed = nullptr);
bool AtomicWriteFile(const std::string& path, std::string_view bytes,
                     std::string* error = nullptr, AtomicWriteStep* failed = nullptr);

// As AtomicWriteFile, and the content that `path` held before moves to
// `previous_path` (replacing what was there), so that one earlier
// generation is kept. The new content is on the disk before any name
// changes; then the current content gets `previous_path` as a second name,
// and then the new file takes the name `path`, so at every moment `path`
// holds either its old or its new content. A failure up to and including
// that second name leaves both files as they were. When only the last step
// fails, `path` still holds its old content, but `previous_path` holds that
// same content by then: the earlier generation is gone. When `path` does
// not exist yet, `previous_path` is left alone.
// On a file system without hard links the current file is renamed to
// `previous_path` instead, and `path` is missing until the new file takes
// its name; when that fails, the old content is renamed back to `path` and
// `previous_path` no longer exists (and should that rename fail too, the
// old content stays at `previous_path`).
bool AtomicWriteFileKeepingPrevious(const std::string& path, const std::string& previous_path,
                                    const void* data, std::size_t size,
                                    std::string* error = nullptr, AtomicWriteStep* failed = nullptr);

// Opens `path` for reading without waiting: a named pipe without a writer
// does not block, and a terminal does not become the process's controlling
// terminal. The file descriptor (close-on-exec; the caller closes it), or -1
// with the system's reason in `err`. Callers that want a regular file only
// check fstat() themselves.
int OpenFileForReading(const std::string& path, int& err);

// Reads from `fd` into `buf` until `size` bytes are there, the file ends, or
// a descriptor opened without waiting has nothing more for now (a pipe
// whose writer is still open). The number of bytes read, or -1 with the
// system's reason in `err`.
ssize_t ReadUpTo(int fd, void* buf, std::size_t size, int& err);

// ---------------------------------------------------------------------------
// Fault injection for tests
// ---------------------------------------------------------------------------

// The system calls that a test can make fail.
enum class FileFaultStep {
    Create,  // creating the new file beside the target (AtomicWriteStep::Create)
    Write,   // writing the new file (AtomicWriteStep::Write)
    Rename,  // the new file taking the target's name (AtomicWriteStep::Rename)
    Open,    // OpenFileForReading
};

// While one lives, the chosen call fails with `err` as if the system had
// refused it, for the target `path` only (every path when empty); what the
// caller does next is its ordinary failure path (the new file is removed, the
// reason comes from strerror(err), ...). Failures that a test cannot bring
// about otherwise (a write-protected folder or an unreadable file when the
// tests run as root) are made this way. One fault at a time; a fault made
// while another lives replaces it until it ends.
class ScopedFileFault {
public:
    ScopedFileFault(FileFaultStep step, int err, std::string path = std::string());
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

    // How many calls the fault has made fail so far.
    int Hits() const;

    // The fault for `step` on `path`: true with its error in `err`, and
    // counted, when the living fault matches. Called by the file functions.
    static bool Strikes(FileFaultStep step, const std::string& path, int& err);

private:
    FileFaultStep m_step;
    int m_err;
    std::string m_path;
    int m_hits = 0;
    ScopedFileFault* m_previous;
};
