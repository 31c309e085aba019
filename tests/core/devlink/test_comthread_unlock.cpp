// The start of a download: the unlock of newer bootloaders, 'S' and 'f',
// and the budget of ten receives that both waits share.

#include "DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

using namespace devlinktest;

namespace {

// Runs whole downloads against a simulated bootloader and checks what must happen before the first
// record may go out. ControllerVersion sets what the controller is, while Run tells the session
// which version to assume, so the two can be made to disagree. Faults then delay or withhold the
// unlock answer and the 'f', and the tests judge the result code, the elapsed time and whether any
// frame was sent.
class Unlock : public SimFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, before the test's own file is made.
        SimFixture::SetUp();
        file.resize(4096 + 3000);
        // A fixed seed gives the same file on every run, so a failure can be repeated.
        std::mt19937 rng(3);
        for (auto& b : file)
            b = static_cast<uint8_t>(rng());
        tmp = std::make_unique<TempFile>(file);
    }
    void ControllerVersion(unsigned version)
    {
        Boot_Header_t hw = sim.HwHeader();
        // The version sits in the low bits of HW_Version; the other header fields keep the
        // simulator's values.
        hw.HW_Version = 0x00020000u | version;
        sim.SetHwHeader(hw);
    }
    int Run(unsigned pc_version)
    {
        com->SetBootloaderVersion(pc_version);
        EXPECT_EQ(com->File.Open(tmp->Name()), 1);
        const int r = com->WriteMemory(0x1000, 0x8000, 4096, 2048);
        com->File.Close();
        return r;
    }
    std::vector<uint8_t> Head(std::size_t n)
    {
        std::vector<uint8_t> r = sim.Received();
        // min keeps resize from growing the vector with zeros, so when too few bytes arrived the
        // comparison fails on the length.
        r.resize(std::min(n, r.size()));
        return r;
    }
    std::vector<uint8_t> file;
    std::unique_ptr<TempFile> tmp;
};

} // namespace

TEST_F(Unlock, NewerBootloadersAreUnlockedFirst)
{
    // With the PC's version at 12 the download opens directly with 'S'; from 13 on the three
    // unlock bytes precede it.
    const struct {
        unsigned controller;
        unsigned pc;
        int expected;
        std::vector<uint8_t> head;
    } cases[] = {
        {13, 13, WRITE_FILE_DONE, {0x55, 0xAA, 0xC3, 'S'}},
        {4, 12, WRITE_FILE_DONE, {'S'}},
        {14, 14, WRITE_FILE_DONE, {0x55, 0xAA, 0xC3, 'S'}},
    };
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pc);
        ControllerVersion(k.controller);
        sim.ClearLog();
        EXPECT_EQ(Run(k.pc), k.expected);
        EXPECT_EQ(Head(k.head.size()), k.head);
        EXPECT_TRUE(LayerAtDefaults());
        // The image starts 4096 bytes into the file and lands at flash address 0x1000, the first
        // argument of WriteMemory.
        EXPECT_TRUE(std::equal(file.begin() + 4096, file.end(), sim.Flash().begin() + 0x1000));
    }
}

TEST_F(Unlock, TheUnlockAndStartWaitsShareTenReceives)
{
    // In the last case the answer takes one receive and leaves nine: eight other bytes and then
    // 'f'. With seven bytes before 'f' in the second case, 'f' would need an eighth receive where
    // only seven are left.
    const struct {
        const char* what;
        int before_unlock_answer;
        int before_f;
        int expected;
    } cases[] = {
        // The answer on the 3rd receive leaves 7 for 'f': 6 other bytes and 'f'.
        {"'f' on the last receive of the budget", 2, 6, WRITE_FILE_DONE},
        {"'f' one receive too late", 2, 7, WRITE_FILE_ERROR},
        {"answer at once, 'f' on the 9th receive", 0, 8, WRITE_FILE_DONE},
    };
    ControllerVersion(13);
    Open();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        zorsim::Faults f;
        f.unlock_answer_garbage = k.before_unlock_answer;
        f.start_answer_garbage = k.before_f;
        sim.SetFaults(f);
        sim.ClearLog();
        EXPECT_EQ(Run(13), k.expected);
        // No record may be sent until 'f' has been seen, so frames exist exactly when the download
        // succeeded.
        EXPECT_EQ(sim.Frames().empty(), k.expected != WRITE_FILE_DONE);
    }
}

TEST_F(Unlock, ALockedBootloaderThatGetsNoUnlockFails)
{
    ControllerVersion(13);
    // Ten receives of 2 * 20 ms make 400 ms, which keeps the full wait short.
    timing.recv_timeout_ms = 20; // the 'f' wait is ten receives of 2 * T
    Open();
    Stopwatch sw;
    EXPECT_EQ(Run(12), WRITE_FILE_ERROR) << "no 'f' without the unlock";
    EXPECT_GE(sw.Ms(), DrainMs() + 10 * 2 * T());
    EXPECT_LT(sw.Ms(), DrainMs() + 10 * 2 * T() + kSlackMs);
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(Unlock, NoUnlockAnswerUsesUpTheBudget)
{
    ControllerVersion(13);
    zorsim::Faults f;
    f.no_unlock_answer = true;
    sim.SetFaults(f);
    timing.unlock_timeout_ms = 30; // nothing comes anyway
    Open();
    Stopwatch sw;
    EXPECT_EQ(Run(13), WRITE_FILE_ERROR);
    const long long ms = sw.Ms();
    // Eleven receives of twice the unlock time-out, two drains, and the 'f'
    // wait ends after its one receive.
    const long long unlock_wait = 11 * 2 * timing.unlock_timeout_ms;
    EXPECT_GE(ms, unlock_wait + 2 * DrainMs());
    // The extra 2 * T() leaves room for the single receive of the 'f' wait; a fresh budget of ten
    // there would show up as a longer time.
    EXPECT_LT(ms, unlock_wait + 2 * DrainMs() + 2 * T() + kSlackMs);
    EXPECT_TRUE(LayerAtDefaults()) << "the unlock time-out is restored";
    EXPECT_TRUE(sim.Frames().empty());
}

TEST_F(Unlock, AStopRequestInTheUnlockWaitRestoresTheTimeOut)
{
    ControllerVersion(13);
    zorsim::Faults f;
    f.no_unlock_answer = true;
    sim.SetFaults(f);
    Open();
    // Run blocks this thread, so the stop is scheduled beforehand, to fall about three receives
    // into the unlock wait.
    DelayedAction stopper(DrainMs() + 3 * 2 * timing.unlock_timeout_ms, [this] { stop.stop = true; });
    Stopwatch sw;
    const int r = Run(13);
    // Taken before Cancel, so that only the download itself is timed.
    const long long ms = sw.Ms();
    stopper.Cancel();
    // A stopped download has its own result, distinct from the WRITE_FILE_ERROR that the same
    // silence gives once the budget is used up.
    EXPECT_EQ(r, UNKNOW_RESULT);
    EXPECT_LT(ms, DrainMs() + 4 * 2 * timing.unlock_timeout_ms + DrainMs() + kSlackMs);
    EXPECT_TRUE(LayerAtDefaults());
    const std::vector<uint8_t> rx = sim.Received();
    EXPECT_EQ(std::count(rx.begin(), rx.end(), kComCmdStart), 0) << "'S' is not sent";
}
