/*
 * Replaces a file by writing a uniquely named temporary beside it, flushing that to disk and
 * renaming it over the target. Each step runs only while the earlier ones succeeded, and the first
 * failure supplies the reported reason. Until the rename the target is untouched, so a failure
 * just removes the temporary.
 */
#include "AtomicWriteFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void SetError(std::string* error, const std::string& what, int err)
{
    if (error)
        *error = what + ": " + std::strerror(err);
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Opens a new file beside `path` that no one else uses.
int CreateTempBeside(const std::string& path, std::string& tmp_path, int& err)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates running processes and the atomic counter separates threads and
        // repeated calls within one.
        tmp_path = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        // O_EXCL makes the open fail on an existing name, so a leftover file is never overwritten.
        const int fd = ::open(tmp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        // Only a name collision is worth another try; other errors, such as a missing directory,
        // would repeat.
        if (errno != EEXIST) {
            err = errno;
            return -1;
        }
    }
    err = EEXIST;
    return -1;
}

bool WriteAll(int fd, const char* data, std::size_t size, int& err)
{
    while (size > 0) {
        // A write may take fewer bytes than asked, so the loop advances by what was accepted.
        const ssize_t w = ::write(fd, data, size);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        data += w;
        size -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

bool AtomicWriteFile(const std::string& path, const void* data, std::size_t size, std::string* error)
{
    if (path.empty()) {
        if (error)
            *error = "no home folder";
        return false;
    }

    std::string tmp_path;
    int err = 0;
    const int fd = CreateTempBeside(path, tmp_path, err);
    if (fd < 0) {
        SetError(error, "cannot create a file in " + DirectoryOf(path), err);
        return false;
    }

    bool ok = WriteAll(fd, static_cast<const char*>(data), size, err);
    if (!ok)
        SetError(error, "cannot write " + tmp_path, err);
    // The data must reach the disk before the rename, or a crash could leave the target name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
        SetError(error, "cannot write " + tmp_path, err);
    }
    // Close runs even after a failure so the descriptor is not leaked, but its error counts only
    // if nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
        SetError(error, "cannot write " + tmp_path, err);
    }
    if (ok && std::rename(tmp_path.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
        SetError(error, "cannot replace " + path, err);
    }
    if (!ok) {
        ::unlink(tmp_path.c_str());
        return false;
    }
    // Make the new directory entry durable as well.
    const int dfd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place, so a failure here is not reported; false would wrongly
    // mean the old file remains.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
