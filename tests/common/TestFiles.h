// Temporary folders, environment variables, whole-file reads and writes and
// a file-size limit for tests. Everything is undone when the objects go out
// of scope.
#pragma once

#include <stdlib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zortest {

// A fresh folder below the system's temporary folder, removed with all it
// holds (write permission restored first).
class TempDir {
public:
    explicit TempDir(const char* prefix = "zor_test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const char* name) const;
    // The names of the folder's entries, in no particular order.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path m_path;
};

// Sets or clears environment variables and restores their old values.
class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard();
    // value nullptr clears the variable.
    void Set(const char* name, const char* value);
    // Makes `home` the program's home folder: HOME points at it, HOMEDRIVE
    // and HOMEPATH are cleared, and so are the XDG folder variables, so that
    // the user's settings, data and caches are looked for below `home` too
    // (the portal settings, and what GTK reads and writes).
    void SetHome(const std::filesystem::path& home);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Names (of a folder's entries) in sorted order, for comparing with a list.
std::vector<std::string> Sorted(std::vector<std::string> names);

// Stops this process's files from growing past `bytes`, as a full disk
// would, also for root: a write beyond fails with EFBIG (SIGXFSZ is ignored
// meanwhile instead of ending the process). The old limit and signal
// handling come back with the object's end. Throws when the limit cannot be
// set.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// What `write` returns when it runs under a FileSizeLimit of `bytes`.
template <typename F>
auto WithFileSizeLimit(rlim_t bytes, F write)
{
    const FileSizeLimit limit(bytes);
    return write();
}

}  // namespace zortest
