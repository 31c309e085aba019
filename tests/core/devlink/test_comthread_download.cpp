// The firmware download against the simulated controller: the records on
// the wire, repeats, silence after the last record, refusals before anything
// is sent, stray bytes on the line, and the controller's faults.

#include "DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include <unistd.h>

using namespace devlinktest;

namespace {

// Gives a file of 4096 header bytes followed by image bytes of test data. std::mt19937 yields the
// same sequence for the same seed, so a call with equal arguments returns equal content. The
// header is random too, so a test must not expect meaningful fields in it.
std::vector<uint8_t> UpdateFile(std::size_t image, unsigned seed = 1)
{
    std::vector<uint8_t> file(4096 + image);
    std::mt19937 rng(seed);
    for (auto& b : file)
        b = static_cast<uint8_t>(rng());
    return file;
}

// What a record looks like on the wire apart from its data. In the expected values the low 12 bits
// of lentype are the data length and a top nibble of 0xF marks the last record: 0xF388 is the last
// record with 0x388 = 904 bytes, 0x0800 an earlier one with 2048.
struct FrameShape {
    uint16_t addr;
    uint16_t lentype;
};

class Download : public SimFixture {
protected:
    // Runs one download of file to start with the given block size.
    int Run(const std::vector<uint8_t>& file, uint32_t start, int blocksize, int32_t remaining = 0x8000,
            int32_t headersize = 4096)
    {
        // Read, changed and written back, so that only HW_Offset differs from what the simulator
        // already holds.
        Boot_Header_t hw = sim.HwHeader();
        hw.HW_Offset = start;
        sim.SetHwHeader(hw);
        tmp = std::make_unique<TempFile>(file);
        // Blocks of 16 go with bootloader version 3, every other size with version 4. Both are
        // below 13, which the check on the first received byte in RecordsOnTheWire relies on.
        com->SetBootloaderVersion(blocksize == 16 ? 3 : 4);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns int.
        EXPECT_EQ(com->File.Open(tmp->Name()), 1);
        // The result is kept until the file is closed, so a refused or failed download also leaves
        // File closed for the next case.
        const int r = com->WriteMemory(start, remaining, headersize, blocksize);
        com->File.Close();
        return r;
    }
    std::vector<FrameShape> Shapes()
    {
        std::vector<FrameShape> v;
        for (const zorsim::Frame& f : sim.Frames())
            v.push_back({f.DestAddr, f.LenType});
        return v;
    }
    // Compares the file from byte 4096 on with flash, where the index is the controller address
    // itself: 40 bytes at 0x4000 are compared with flash[0x4000] to flash[0x4027]. std::equal
    // takes its length from the file alone, so start plus the image size must lie within the
    // flash.
    void ExpectImageInFlash(const std::vector<uint8_t>& file, uint32_t start)
    {
        const std::vector<uint8_t> flash = sim.Flash();
        EXPECT_TRUE(std::equal(file.begin() + 4096, file.end(), flash.begin() + start));
    }
    // Holds the file on disk beyond the end of Run; the next Run replaces it.
    std::unique_ptr<TempFile> tmp;
};

// Needed by EXPECT_EQ on the vectors of shapes. It stays in the namespace of FrameShape so that
// the lookup from within the standard library finds it.
bool operator==(const FrameShape& a, const FrameShape& b)
{
    return a.addr == b.addr && a.lentype == b.lentype;
}

// Lets a failed comparison print addresses in hex. The stream keeps its base setting, so std::dec
// at the end stops later numbers from coming out in hex.
std::ostream& operator<<(std::ostream& os, const FrameShape& f)
{
    return os << std::hex << "{0x" << f.addr << ", 0x" << f.lentype << "}" << std::dec;
}

} // namespace

// 5000 bytes split into 2048 + 2048 + 904. The 4096-byte case is an exact multiple: the second
// full block itself carries the last-record mark, and no empty record follows it.
TEST_F(Download, RecordsOnTheWire)
{
    const struct {
        const char* what;
        std::size_t image;
        uint32_t start;
        int blocksize;
        std::vector<FrameShape> frames;
    } cases[] = {
        {"5000 bytes in blocks of 2048", 5000, 0x1000, 2048, {{0x1000, 0x0800}, {0x1800, 0x0800}, {0x2000, 0xF388}}},
        {"4096 bytes in blocks of 2048", 4096, 0x1000, 2048, {{0x1000, 0x0800}, {0x1800, 0xF800}}},
        {"40 bytes in blocks of 16", 40, 0x4000, 16, {{0x4000, 0x0010}, {0x4010, 0x0010}, {0x4020, 0xF008}}},
    };
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        sim.ClearLog();
        com->progress.clear();
        // Seeding with the size gives each case its own content. The first two cases share a start
        // address, and an image left there by the first would not match the second.
        const std::vector<uint8_t> file = UpdateFile(k.image, static_cast<unsigned>(k.image));
        EXPECT_EQ(Run(file, k.start, k.blocksize), WRITE_FILE_DONE);
        EXPECT_EQ(Shapes(), k.frames);
        const std::vector<zorsim::Frame> frames = sim.Frames();
        for (const auto& f : frames)
            EXPECT_TRUE(f.crc_ok);
        ASSERT_FALSE(frames.empty());
        // The remainder after the full blocks: 5000 - 2 * 2048 = 904, 40 - 2 * 16 = 8, and a full
        // 2048 for the 4096-byte image.
        EXPECT_EQ(frames.back().data.size(), k.image - (k.frames.size() - 1) * k.blocksize);
        ExpectImageInFlash(file, k.start);
        EXPECT_TRUE(std::is_sorted(com->progress.begin(), com->progress.end()));
        // One progress report for each record, none for the start command.
        EXPECT_EQ(com->progress.size(), k.frames.size());
        EXPECT_EQ(com->progress.back(), 100);
        const std::vector<uint8_t> rx = sim.Received();
        ASSERT_FALSE(rx.empty());
        EXPECT_EQ(rx.front(), kComCmdStart) << "no unlock below bootloader 13";
    }
}

TEST_F(Download, SilenceAfterTheLastRecord)
{
    const struct {
        int blocksize;
        std::size_t image;
        // Counted from 0: 48 bytes in blocks of 16 are records 0 to 2, so 2 is the last one and 1
        // the one before it.
        int silent_frame;
        int expected;
    } cases[] = {
        {16, 48, 2, WRITE_FILE_DONE},   // silence after the last 16-byte record counts as done
        {2048, 4096, 1, WRITE_FILE_ERROR},
        {16, 48, 1, WRITE_FILE_ERROR},  // silence after any other record does not
    };
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.blocksize);
        zorsim::Faults f;
        f.silent_from_frame = k.silent_frame;
        sim.SetFaults(f);
        sim.ClearLog();
        Stopwatch sw;
        EXPECT_EQ(Run(UpdateFile(k.image), 0x1000, k.blocksize), k.expected);
        EXPECT_LT(sw.Ms(), DrainMs() + 2 * T() + kSlackMs);
        // The record left without an answer is the last one sent. Silence does not cause a repeat;
        // only an 'l' does.
        EXPECT_EQ(sim.Frames().size(), static_cast<std::size_t>(k.silent_frame + 1));
    }
}

TEST_F(Download, RepeatAnswers)
{
    const struct {
        const char* what;
        int repeats;
        // false puts all the repeats on one record, true puts one on each of several. The limit of
        // 20 comes out the same both ways, so it counts over the whole download and not per
        // record.
        bool spread;
        int expected;
    } cases[] = {
        {"20 on one record", 20, false, WRITE_FILE_DONE},
        {"21 on one record", 21, false, WRITE_FILE_ERROR},
        {"20 over 20 records", 20, true, WRITE_FILE_DONE},
        {"21 over 21 records", 21, true, WRITE_FILE_ERROR},
    };
    Open();
    // 25 records, enough for 21 of them to be rejected once each.
    const std::vector<uint8_t> file = UpdateFile(16 * 25);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        zorsim::Faults f;
        f.repeat_answers = k.repeats;
        f.repeat_spread = k.spread;
        sim.SetFaults(f);
        sim.ClearLog();
        EXPECT_EQ(Run(file, 0x1000, 16), k.expected);
        const std::vector<zorsim::Frame> frames = sim.Frames();
        // Every record answered 'l' comes again with the same address and data.
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
            // The last frame is left out by the loop's bound because nothing follows it; in the
            // failing cases it is itself answered 'l'.
            if (frames[i].answer == kComRecRepeat) {
                EXPECT_EQ(frames[i + 1].DestAddr, frames[i].DestAddr) << i;
                EXPECT_EQ(frames[i + 1].data, frames[i].data) << i;
            }
        }
        const auto repeats = std::count_if(frames.begin(), frames.end(),
                                           [](const zorsim::Frame& fr) { return fr.answer == kComRecRepeat; });
        EXPECT_EQ(repeats, k.repeats);
        if (k.expected == WRITE_FILE_DONE) {
            // 25 records plus 20 repeats make 45 frames.
            EXPECT_EQ(frames.size(), 25u + static_cast<std::size_t>(k.repeats));
            ExpectImageInFlash(file, 0x1000);
        } else {
            EXPECT_EQ(frames.back().answer, kComRecRepeat) << "ends at the 21st repeat";
        }
    }
}

// A controller that sends one stray byte (an answer sent twice, such as
// "nd" for a record or "fn" after 'S'): the byte is dropped before the next
// record goes out, so every later answer is read for its own record. Each
// case ends with the whole image in flash, every record taken once and in
// order, repeated only where the controller asked for it.
TEST_F(Download, AStrayByteIsNeverReadAsTheNextAnswer)
{
    const struct {
        const char* what;
        std::vector<int> stray_after; // records whose answer comes twice
        uint8_t stray;
        int after_start;              // byte sent after 'f' (-1: none)
        int repeat_at;                // record answered 'l' (-1: none)
    } cases[] = {
        {"\"nn\" at the first record", {0}, 'n', -1, -1},
        {"\"nd\" at two records", {1, 2}, 'd', -1, -1},
        {"\"nl\" at a record", {1}, 'l', -1, -1},
        {"\"ne\" at the second last record", {3}, 'e', -1, -1},
        {"\"fn\" after 'S'", {}, 'n', 'n', -1},
        {"\"fd\" after 'S'", {}, 'n', 'd', -1},
        {"\"fl\" after 'S' and \"nn\" at a record", {2}, 'n', 'l', -1},
        // Without the drop, the last record's 'l' would go unread and the
        // download end as done with the last record missing.
        {"\"nn\" at a record, the last record rejected once", {2}, 'n', -1, 4},
        {"\"ln\": a rejected record answered twice", {1}, 'n', -1, 1},
    };
    Open();
    // Five records: four of 2048 bytes and a last one of 100, each 0x800 after the one before, as
    // listed in addresses.
    const std::vector<uint8_t> file = UpdateFile(4 * 2048 + 100, 11);
    const std::vector<uint16_t> addresses = {0x1000, 0x1800, 0x2000, 0x2800, 0x3000};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        zorsim::Faults f;
        f.stray_after_frames = k.stray_after;
        f.stray_byte = k.stray;
        f.stray_after_start = k.after_start;
        f.repeat_at_frame = k.repeat_at;
        sim.SetFaults(f);
        // All cases send the same file, so without this reset an image left by the case before
        // would pass the comparison even if this download lost a record.
        sim.SetFlash({});
        sim.ClearLog();
        com->progress.clear();
        EXPECT_EQ(Run(file, 0x1000, 2048), WRITE_FILE_DONE);
        std::vector<uint16_t> expected = addresses;
        // The rejected record's address is put in once more beside itself: repeat_at 1 gives
        // 0x1000, 0x1800, 0x1800, 0x2000 and so on.
        if (k.repeat_at >= 0)
            expected.insert(expected.begin() + k.repeat_at, addresses[static_cast<std::size_t>(k.repeat_at)]);
        std::vector<uint16_t> sent;
        for (const zorsim::Frame& fr : sim.Frames())
            sent.push_back(fr.DestAddr);
        EXPECT_EQ(sent, expected);
        const std::vector<uint8_t> flash = sim.Flash();
        EXPECT_TRUE(std::equal(file.begin() + 4096, file.end(), flash.begin() + 0x1000)) << "the whole image";
        // The image ends at 0x1000 + 8292 = 0x3064; from there on the flash must still be blank,
        // so nothing was written past the end.
        EXPECT_TRUE(std::all_of(flash.begin() + 0x1000 + static_cast<long>(file.size()) - 4096, flash.end(),
                                [](uint8_t b) { return b == 0xFF; }));
        EXPECT_TRUE(!com->progress.empty() && com->progress.back() == 100);
    }
}

TEST_F(Download, ControllerFaultsEndTheDownload)
{
    const struct {
        const char* what;
        // Each value is built by a lambda called on the spot, which changes one field and leaves
        // the others at their defaults.
        zorsim::Faults faults;
        // The index of the faulty record plus one. 5000 bytes would take three records, so each
        // case stops short of the full number.
        std::size_t frames_sent;
    } cases[] = {
        {"'e' at the second record", [] { zorsim::Faults f; f.error_at_frame = 1; return f; }(), 2},
        {"'d' before the last record", [] { zorsim::Faults f; f.early_done_at_frame = 0; return f; }(), 1},
        {"an unknown answer", [] { zorsim::Faults f; f.unknown_answer_at_frame = 1; return f; }(), 2},
    };
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        sim.SetFaults(k.faults);
        sim.ClearLog();
        com->progress.clear();
        Stopwatch sw;
        EXPECT_EQ(Run(UpdateFile(5000), 0x1000, 2048), WRITE_FILE_ERROR);
        EXPECT_LT(sw.Ms(), DrainMs() + 2 * T() + kSlackMs);
        // Counted only after this, so that a record sent late would still show up.
        Settle();
        EXPECT_EQ(sim.Frames().size(), k.frames_sent) << "nothing is sent after the answer";
        // 100 is reported only for a finished download. A fault at the first record may leave no
        // report at all.
        EXPECT_TRUE(com->progress.empty() || com->progress.back() < 100);
    }
}

TEST_F(Download, TheLineGoesAwayMidDownload)
{
    zorsim::Faults f;
    f.hangup_at_frame = 1;
    sim.SetFaults(f);
    Open();
    Stopwatch sw;
    EXPECT_EQ(Run(UpdateFile(5000), 0x1000, 2048), WRITE_FILE_ERROR);
    // Unlike the bounds of the other fault tests this one has no T() in it, so a failure that came
    // from waiting out the receive time-out would be noticed.
    EXPECT_LT(sw.Ms(), DrainMs() + kSlackMs) << "no time-out wait on a dead line";
    EXPECT_TRUE(sim.HungUp());
    EXPECT_NE(com->LastSystemError(), 0);
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
}

TEST_F(Download, RefusedBeforeAnythingIsSent)
{
    const struct {
        const char* what;
        std::size_t file_size;
        uint32_t start;
        // Limits the image without its header: a file of 4096 + 0x8000 bytes just fits 0x8000. The
        // address space is a separate limit: 0x2000 bytes at 0xF000 would end at 0x11000, although
        // they are well below remaining.
        int32_t remaining;
        int expected;
    } cases[] = {
        {"negative size limit", 4096 + 100, 0x1000, -1, UNKNOW_RESULT},
        {"image one byte too large", 4096 + 0x8000 + 1, 0x1000, 0x8000, kWriteFileDoesNotFit},
        {"file shorter than its header", 100, 0x1000, 0x8000, kWriteFileDoesNotFit},
        {"empty image", 4096, 0x1000, 0x8000, kWriteFileDoesNotFit},
        {"past the 16-bit address space", 4096 + 0x2000, 0xF000, 0x8000, kWriteFileDoesNotFit},
        {"image exactly at the limit still fits the check", 4096 + 0x8000, 0x1000, 0x8000, WRITE_FILE_DONE},
    };
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        sim.ClearLog();
        // UpdateFile cannot give less than the header, and 100 - 4096 would wrap around in an
        // unsigned type. The short file is therefore made as a bare header and cut to 100 bytes by
        // the resize, which changes nothing in the other cases.
        std::vector<uint8_t> file = UpdateFile(k.file_size > 4096 ? k.file_size - 4096 : 0);
        file.resize(k.file_size);
        EXPECT_EQ(Run(file, k.start, 2048, k.remaining), k.expected);
        Settle();
        if (k.expected != WRITE_FILE_DONE) {
            // Not even the start command may have gone out: the size checks come before the first
            // byte.
            EXPECT_EQ(sim.ReceivedCount(), 0u);
        } else {
            ExpectImageInFlash(file, k.start);
        }
    }
    // No file open.
    sim.ClearLog();
    // Called directly, since Run would open a file. Run closed the last one, and the result is the
    // general error, not the one for an image that does not fit.
    EXPECT_EQ(com->WriteMemory(0x1000, 0x8000, 4096, 2048), WRITE_FILE_ERROR);
    Settle();
    EXPECT_EQ(sim.ReceivedCount(), 0u);
}

TEST_F(Download, AFileThatEndsEarlySendsNoEmptyRecord)
{
    Open();
    const std::vector<uint8_t> file = UpdateFile(6 * 2048);
    tmp = std::make_unique<TempFile>(file);
    const std::string name = tmp->Name();
    // Cut the file after the first record is taken.
    com->on_progress = [&](int) {
        // Leaves the header and exactly one block. The cut goes by name while the session has the
        // file open, so its later reads meet the new end. Further progress calls cut to the same
        // length and change nothing.
        if (truncate(name.c_str(), 4096 + 2048) != 0)
            ADD_FAILURE() << "truncate";
    };
    com->SetBootloaderVersion(4);
    ASSERT_EQ(com->File.Open(name.c_str()), 1);
    EXPECT_EQ(com->WriteMemory(0x1000, 0x8000, 4096, 2048), WRITE_FILE_ERROR);
    com->File.Close();
    const std::vector<zorsim::Frame> frames = sim.Frames();
    // A bound and not an exact number, because data buffered before the cut may still be sent.
    EXPECT_LT(frames.size(), 6u);
    for (const auto& f : frames)
        EXPECT_GT(RecordDataLen(f.LenType), 0) << "no empty record";
}

TEST_F(Download, AStopRequestEndsTheDownloadAfterARecord)
{
    Open();
    // Set from within the progress report of the first record, on the thread that runs the
    // download, so the request is there before the second record is due and the count below is
    // exact.
    com->on_progress = [this](int) { stop.stop = true; };
    // A stop gives UNKNOW_RESULT, which keeps it apart from WRITE_FILE_ERROR for a failed
    // transfer. Two of the three records are never sent.
    EXPECT_EQ(Run(UpdateFile(5000), 0x1000, 2048), UNKNOW_RESULT);
    EXPECT_EQ(sim.Frames().size(), 1u);
}
