// The atomic file writer: whole content or nothing, the step that failed
// with the system's reason, no temporary file left, and the variant that
// keeps the previous content under a second name.
#include "AtomicFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zortest::ReadFileBytes;
using zortest::Sorted;
using zortest::TempDir;
using zortest::WithFileSizeLimit;
using zortest::WriteFileBytes;

TEST(AtomicFile, WritesAndReplacesWholeContent)
{
    TempDir dir("zor_atomic");
    const std::string path = dir.file("a.bin");
    const std::string binary("\x00\x01\xFF\n\r", 5);
    for (const std::string& content : {std::string("first, the longer one"), binary, std::string()}) {
        std::string error;
        AtomicWriteStep step = AtomicWriteStep::Rename;
        ASSERT_TRUE(AtomicWriteFile(path, content, &error, &step)) << error;
        EXPECT_EQ(step, AtomicWriteStep::None);
        EXPECT_EQ(ReadFileBytes(path), content);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.bin"});
    }
}

TEST(AtomicFile, FailuresNameTheirStepAndLeaveTheOldFile)
{
    TempDir dir("zor_atomic");
    const std::string path = dir.file("a.bin");
    WriteFileBytes(path, "old content");
    fs::create_directory(dir.file("folder"));
    WriteFileBytes(dir.file("folder") + "/keep", "x");

    struct Case {
        const char* what;
        std::string path;
        AtomicWriteStep step;
        const char* reason;
    };
    const Case cases[] = {
        {"missing folder", dir.file("missing") + "/a.bin", AtomicWriteStep::Create, "No such file or directory"},
        {"empty path", "", AtomicWriteStep::Create, "No such file or directory"},
        {"a folder in the file's place", dir.file("folder"), AtomicWriteStep::Rename, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        AtomicWriteStep step = AtomicWriteStep::None;
        EXPECT_FALSE(AtomicWriteFile(c.path, std::string(2000, 'n'), &error, &step));
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(error, c.reason);
    }
    // Stopped half-way by a file-size limit, as a full disk would.
    std::string error;
    AtomicWriteStep step = AtomicWriteStep::None;
    EXPECT_FALSE(WithFileSizeLimit(100, [&] { return AtomicWriteFile(path, std::string(2000, 'n'), &error, &step); }));
    EXPECT_EQ(step, AtomicWriteStep::Write);
    EXPECT_EQ(error, "File too large");

    EXPECT_EQ(ReadFileBytes(path), "old content");
    EXPECT_EQ(ReadFileBytes(dir.file("folder") + "/keep"), "x");
    EXPECT_EQ(Sorted(dir.Entries()), (std::vector<std::string>{"a.bin", "folder"}));
}

TEST(AtomicFile, KeepingPreviousRotatesOnlyAfterTheNewContentIsWritten)
{
    TempDir dir("zor_atomic");
    const std::string cur = dir.file("c");
    const std::string prev = dir.file("c_old");

    ASSERT_TRUE(AtomicWriteFileKeepingPrevious(cur, prev, "one", 3));
    EXPECT_EQ(ReadFileBytes(cur), "one");
    EXPECT_FALSE(fs::exists(prev)) << "no earlier generation yet";

    for (const char* next : {"two", "three"}) {
        const std::string before = ReadFileBytes(cur);
        ASSERT_TRUE(AtomicWriteFileKeepingPrevious(cur, prev, next, std::char_traits<char>::length(next)));
        EXPECT_EQ(ReadFileBytes(cur), next);
        EXPECT_EQ(ReadFileBytes(prev), before);
        EXPECT_EQ(fs::hard_link_count(cur), 1u);
        EXPECT_EQ(fs::hard_link_count(prev), 1u);
    }
    EXPECT_EQ(Sorted(dir.Entries()), (std::vector<std::string>{"c", "c_old"}));

    // Failures: both generations stay as they were.
    std::string error;
    AtomicWriteStep step = AtomicWriteStep::None;
    EXPECT_FALSE(WithFileSizeLimit(2, [&] { return AtomicWriteFileKeepingPrevious(cur, prev, "four", 4, &error, &step); }));
    EXPECT_EQ(step, AtomicWriteStep::Write);
    EXPECT_EQ(ReadFileBytes(cur), "three");
    EXPECT_EQ(ReadFileBytes(prev), "two");

    fs::remove(prev);
    fs::create_directory(prev);
    EXPECT_FALSE(AtomicWriteFileKeepingPrevious(cur, prev, "four", 4, &error, &step));
    EXPECT_EQ(step, AtomicWriteStep::Rename);
    EXPECT_EQ(error, prev + ": Is a directory");
    EXPECT_EQ(ReadFileBytes(cur), "three");
    EXPECT_TRUE(fs::is_directory(prev));
    EXPECT_EQ(Sorted(dir.Entries()), (std::vector<std::string>{"c", "c_old"}));
}

// A fault made by a test goes the way a real failure of that call goes:
// the step and the system's text for the error, the old file whole and no
// new file left beside it. It strikes only its own path.
TEST(AtomicFile, InjectedFaultsTakeTheOrdinaryFailurePath)
{
    struct Case {
        FileFaultStep fault;
        int err;
        AtomicWriteStep step;
        const char* reason;
    };
    const Case cases[] = {
        {FileFaultStep::Create, EACCES, AtomicWriteStep::Create, "Permission denied"},
        {FileFaultStep::Write, ENOSPC, AtomicWriteStep::Write, "No space left on device"},
        {FileFaultStep::Rename, EROFS, AtomicWriteStep::Rename, "Read-only file system"},
    };
    TempDir dir("zor_atomic");
    const std::string path = dir.file("a.bin");
    const std::string other = dir.file("b.bin");
    WriteFileBytes(path, "old content");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const ScopedFileFault fault(c.fault, c.err, path);
        std::string error;
        AtomicWriteStep step = AtomicWriteStep::None;
        EXPECT_FALSE(AtomicWriteFile(path, std::string("new"), &error, &step));
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(fault.Hits(), 1);
        EXPECT_EQ(ReadFileBytes(path), "old content");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.bin"});

        ASSERT_TRUE(AtomicWriteFile(other, std::string("other"))) << "another path is not struck";
        EXPECT_EQ(fault.Hits(), 1);
        fs::remove(other);
    }
    // Over, nothing strikes any more.
    ASSERT_TRUE(AtomicWriteFile(path, std::string("new")));
    EXPECT_EQ(ReadFileBytes(path), "new");
}

TEST(AtomicFile, AFaultWithoutAPathStrikesEveryPathAndAnInnerOneWinsWhileItLives)
{
    TempDir dir("zor_atomic");
    const std::string path = dir.file("a.bin");
    WriteFileBytes(path, "x");
    const ScopedFileFault outer(FileFaultStep::Open, EACCES);
    int err = 0;
    EXPECT_EQ(OpenFileForReading(path, err), -1);
    EXPECT_EQ(err, EACCES);
    EXPECT_EQ(OpenFileForReading(dir.file("other"), err), -1);
    EXPECT_EQ(err, EACCES);
    {
        const ScopedFileFault inner(FileFaultStep::Open, EIO, path);
        EXPECT_EQ(OpenFileForReading(path, err), -1);
        EXPECT_EQ(err, EIO);
        EXPECT_EQ(inner.Hits(), 1);
        const int fd = OpenFileForReading(dir.file("other"), err);
        EXPECT_EQ(err, ENOENT) << "the inner fault is for `path` only, the real call runs";
        EXPECT_EQ(fd, -1);
    }
    EXPECT_EQ(OpenFileForReading(path, err), -1);
    EXPECT_EQ(err, EACCES);
    EXPECT_EQ(outer.Hits(), 3);
}

// Opening for reading never waits: a named pipe without a writer opens at
// once (its reader then finds no data), a missing file gives its reason.
TEST(AtomicFile, OpeningForReadingNeverWaits)
{
    TempDir dir("zor_atomic");
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int err = 0;
    const int fd = OpenFileForReading(fifo, err);
    ASSERT_GE(fd, 0) << std::strerror(err);
    char byte;
    EXPECT_EQ(::read(fd, &byte, 1), 0);
    ::close(fd);
    EXPECT_EQ(OpenFileForReading(dir.file("missing"), err), -1);
    EXPECT_EQ(err, ENOENT);
    EXPECT_EQ(OpenFileForReading("", err), -1);
    EXPECT_EQ(err, ENOENT);
}

// A read takes what is there up to the limit: the whole of a shorter file,
// the limit of a longer one, and what a pipe holds while its writer stays
// open (it does not wait for more). A descriptor that cannot be read gives
// the system's reason.
TEST(AtomicFile, ReadUpToStopsAtTheLimitTheEndOrAnEmptyPipe)
{
    TempDir dir("zor_atomic");
    const std::string path = dir.file("data.bin");
    WriteFileBytes(path, "0123456789");
    struct Case {
        std::size_t limit;
        std::string expected;
    };
    for (const Case& c : {Case{4, "0123"}, Case{10, "0123456789"}, Case{16, "0123456789"}, Case{0, ""}}) {
        int err = 0;
        const int fd = OpenFileForReading(path, err);
        ASSERT_GE(fd, 0) << std::strerror(err);
        char buf[16] = {};
        const ssize_t got = ReadUpTo(fd, buf, c.limit, err);
        ::close(fd);
        EXPECT_EQ(std::string(buf, got < 0 ? 0 : static_cast<std::size_t>(got)), c.expected) << "limit " << c.limit;
    }

    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int err = 0;
    const int reader = OpenFileForReading(fifo, err);
    ASSERT_GE(reader, 0) << std::strerror(err);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0) << std::strerror(errno);
    ASSERT_EQ(::write(writer, "abc", 3), 3);
    char buf[16] = {};
    EXPECT_EQ(ReadUpTo(reader, buf, sizeof buf, err), 3) << "the open writer must not make the read wait";
    EXPECT_EQ(std::string(buf, 3), "abc");
    ::close(writer);
    ::close(reader);

    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0) << std::strerror(errno);
    err = 0;
    EXPECT_EQ(ReadUpTo(folder, buf, sizeof buf, err), -1);
    EXPECT_EQ(err, EISDIR);
    ::close(folder);
}

}  // namespace
