#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The living test fault, if any.
std::mutex g_fault_mutex;
ScopedFileFault* g_fault = nullptr;

// Where a write reports its failure; a new one reports no failure yet.
struct Failure {
    Failure(std::string* error_out, AtomicWriteStep* failed_out) : error(error_out), failed(failed_out)
    {
        if (failed)
            *failed = AtomicWriteStep::None;
    }

    std::string* error;
    AtomicWriteStep* failed;

    bool operator()(AtomicWriteStep step, int err, const std::string& prefix = std::string()) const
    {
        if (error)
            *error = prefix + std::strerror(err);
        if (failed)
            *failed = step;
        return false;
    }
};

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A name beside `path` that the program never uses otherwise.
std::string TempNameBeside(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// Creates a new file beside `path` that no one else uses.
int CreateTempBeside(const std::string& path, std::string& tmp_path, int& err)
{
    if (ScopedFileFault::Strikes(FileFaultStep::Create, path, err))
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp_path = TempNameBeside(path);
        const int fd = ::open(tmp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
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

// Writes the content into a new file beside `path` and flushes it to the
// disk. On failure the new file is gone again.
bool WriteTemp(const std::string& path, const void* data, std::size_t size, std::string& tmp_path,
               const Failure& fail)
{
    if (path.empty())
        return fail(AtomicWriteStep::Create, ENOENT);
    int err = 0;
    const int fd = CreateTempBeside(path, tmp_path, err);
    if (fd < 0)
        return fail(AtomicWriteStep::Create, err);

    bool ok = !ScopedFileFault::Strikes(FileFaultStep::Write, path, err)
        && WriteAll(fd, static_cast<const char*>(data), size, err);
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp_path.c_str());
        return fail(AtomicWriteStep::Write, err);
    }
    return true;
}

// Makes the new directory entries durable as well.
void SyncDirectoryOf(const std::string& path)
{
    const int dfd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// The new file takes the target's name, and the folder's entries go to the
// disk; when it cannot, the new file is gone again.
bool MoveIntoPlace(const std::string& tmp_path, const std::string& path, const Failure& fail)
{
    int err = 0;
    if (ScopedFileFault::Strikes(FileFaultStep::Rename, path, err)
        || std::rename(tmp_path.c_str(), path.c_str()) != 0) {
        if (err == 0)
            err = errno;
        ::unlink(tmp_path.c_str());
        return fail(AtomicWriteStep::Rename, err);
    }
    SyncDirectoryOf(path);
    return true;
}

// A second name for the file at `path`, beside `near`; empty when the file
// system has no hard links (err then says why).
std::string HardLinkBeside(const std::string& path, const std::string& near, int& err)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TempNameBeside(near);
        if (::link(path.c_str(), name.c_str()) == 0)
            return name;
        if (errno != EEXIST) {
            err = errno;
            return std::string();
        }
    }
    err = EEXIST;
    return std::string();
}

bool NoHardLinks(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EMLINK;
}

}  // namespace

bool AtomicWriteFile(const std::string& path, const void* data, std::size_t size, std::string* error,
                     AtomicWriteStep* failed)
{
    const Failure fail(error, failed);
    std::string tmp_path;
    return WriteTemp(path, data, size, tmp_path, fail) && MoveIntoPlace(tmp_path, path, fail);
}

bool AtomicWriteFile(const std::string& path, std::string_view bytes, std::string* error,
                     AtomicWriteStep* failed)
{
    return AtomicWriteFile(path, bytes.data(), bytes.size(), error, failed);
}

bool AtomicWriteFileKeepingPrevious(const std::string& path, const std::string& previous_path,
                                    const void* data, std::size_t size, std::string* error,
                                    AtomicWriteStep* failed)
{
    const Failure fail(error, failed);
    std::string tmp_path;
    if (!WriteTemp(path, data, size, tmp_path, fail))
        return false;
    auto give_up = [&](int err, const std::string& prefix = std::string()) {
        ::unlink(tmp_path.c_str());
        return fail(AtomicWriteStep::Rename, err, prefix);
    };

    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return give_up(EISDIR);
        // The current content gets a second name first and then becomes the
        // earlier generation; the current name keeps pointing at it until
        // the new file takes that name.
        int err = 0;
        const std::string hold = HardLinkBeside(path, previous_path, err);
        if (!hold.empty()) {
            if (std::rename(hold.c_str(), previous_path.c_str()) != 0) {
                err = errno;
                ::unlink(hold.c_str());
                return give_up(err, previous_path + ": ");
            }
        } else if (NoHardLinks(err) && S_ISREG(st.st_mode)) {
            // A file system without hard links: move the current file
            // aside; the new one takes its name right after.
            if (std::rename(path.c_str(), previous_path.c_str()) != 0)
                return give_up(errno, previous_path + ": ");
            if (std::rename(tmp_path.c_str(), path.c_str()) != 0) {
                err = errno;
                std::rename(previous_path.c_str(), path.c_str());
                return give_up(err);
            }
            SyncDirectoryOf(path);
            return true;
        } else {
            return give_up(err);
        }
    } else if (errno != ENOENT) {
        return give_up(errno);
    }

    return MoveIntoPlace(tmp_path, path, fail);
}

int OpenFileForReading(const std::string& path, int& err)
{
    if (ScopedFileFault::Strikes(FileFaultStep::Open, path, err))
        return -1;
    if (path.empty()) {
        err = ENOENT;
        return -1;
    }
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno != EINTR) {
            err = errno;
            return -1;
        }
    }
}

ssize_t ReadUpTo(int fd, void* buf, std::size_t size, int& err)
{
    char* const bytes = static_cast<char*>(buf);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN)
                break;
            err = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

ScopedFileFault::ScopedFileFault(FileFaultStep step, int err, std::string path)
    : m_step(step)
    , m_err(err)
    , m_path(std::move(path))
{
    const std::lock_guard<std::mutex> lock(g_fault_mutex);
    m_previous = g_fault;
    g_fault = this;
}

ScopedFileFault::~ScopedFileFault()
{
    const std::lock_guard<std::mutex> lock(g_fault_mutex);
    // Scopes end in reverse order of their start.
    if (g_fault == this)
        g_fault = m_previous;
}

int ScopedFileFault::Hits() const
{
    const std::lock_guard<std::mutex> lock(g_fault_mutex);
    return m_hits;
}

bool ScopedFileFault::Strikes(FileFaultStep step, const std::string& path, int& err)
{
    const std::lock_guard<std::mutex> lock(g_fault_mutex);
    ScopedFileFault* f = g_fault;
    if (!f || f->m_step != step || (!f->m_path.empty() && f->m_path != path))
        return false;
    ++f->m_hits;
    err = f->m_err;
    return true;
}
