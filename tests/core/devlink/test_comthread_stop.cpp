// The stop request against a controller that stops answering: every
// operation ends moments after the request with its own error result and
// tells that it was stopped, and the same session works again once the
// controller answers. Without a stop request an unanswered operation still
// waits its whole time-out. Also: the simulated controller that stands still
// for a while answers late.

#include "DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace devlinktest;

namespace {

// The waits of the stopped operations: long enough that an operation that
// sees the stop only at the end of its wait cannot pass for one that sees
// it at once. Each operation below would wait 2 * kLongWaitMs or more.
constexpr long kLongWaitMs = 3000;

ComTiming LongWaits()
{
    ComTiming t = TestTiming();
    t.recv_timeout_ms = kLongWaitMs;
    t.link_check_timeout_ms = kLongWaitMs;
    t.init_ee_timeout_ms = kLongWaitMs;
    t.unlock_timeout_ms = kLongWaitMs;
    t.baud_switch_wait_ms = 2 * kLongWaitMs;
    t.drain_limit_ms = 2 * kLongWaitMs;
    t.send_stall_ms = 2 * kLongWaitMs;
    return t;
}

// From the stop request to the operation's end: the 50 ms of a slice, with
// room for a loaded machine, and well below every wait above.
constexpr long long kStopBoundMs = kSlackMs;
static_assert(kStopBoundMs < kLongWaitMs);

std::vector<uint8_t> UpdateFile(std::size_t image)
{
    std::vector<uint8_t> file(4096 + image);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 7 + 3);
    return file;
}

class Stop : public SimFixture {
protected:
    bool Got(uint8_t b)
    {
        const std::vector<uint8_t> rx = sim.Received();
        return std::find(rx.begin(), rx.end(), b) != rx.end();
    }
    bool GotCommand(uint8_t b)
    {
        const std::vector<uint8_t> c = sim.Commands();
        return std::find(c.begin(), c.end(), b) != c.end();
    }
    // One download of an image in records of 2048 bytes.
    int Download(unsigned bootloader, std::size_t image = 5000)
    {
        TempFile file(UpdateFile(image));
        if (com->File.Open(file.Name()) != 1)
            return -100;
        com->SetBootloaderVersion(bootloader);
        const int r = com->WriteMemory(0x1000, 0x8000, 4096, 2048);
        com->File.Close();
        return r;
    }

    // Runs op on a worker thread, sets the stop request once begun() holds
    // (polled) and the operation has had 100 ms to get into its wait, and
    // returns op's result; *ms gets the time from the stop request to the
    // operation's end, *restored whether the worker's serial layer has its
    // own values and no stop hook afterwards.
    int StopWhen(const std::function<bool()>& begun, const std::function<int()>& op, long long* ms, bool* restored,
                 const std::function<void()>& at_begin = {})
    {
        int result = -100;
        std::thread worker([&] {
            result = op();
            *restored = LayerAtDefaults() && serial_stop_source == nullptr;
        });
        const bool seen = zorsim::ControllerSim::WaitUntil(begun, 5000);
        if (seen && at_begin)
            at_begin();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Stopwatch sw;
        stop.stop = true;
        worker.join();
        *ms = sw.Ms();
        EXPECT_TRUE(seen) << "the operation did not get to its wait";
        return result;
    }
};

}  // namespace

// A table over the operations, each against a controller that leaves it
// waiting at one point: the stop ends the operation at once with its error,
// and once the controller answers again the next operation of the same
// session succeeds.
TEST_F(Stop, EveryWaitEndsAtAStopAndTheSessionGoesOn)
{
    EEConfig record = zorsim::DefaultRecord();
    Boot_Header_t hw{};
    FW_Header_t fw{};
    auto ignoring = [](std::vector<uint8_t> commands) {
        zorsim::Faults f;
        f.ignored_commands = std::move(commands);
        return f;
    };
    auto with = [](auto set) {
        zorsim::Faults f;
        set(f);
        return f;
    };
    const struct {
        const char* what;
        unsigned baud;                  // the line's rate; the controller is logged in at it
        zorsim::Faults faults;          // how the controller leaves the operation waiting
        std::function<void()> arrange;  // more of that, before the operation
        std::function<bool()> begun;    // true once the operation waits
        bool freeze;                    // the controller stands still once begun() holds
        std::function<int()> op;
        int error;
        std::function<int()> next;  // once the controller answers again
        int next_done;
    } cases[] = {
        {"login",
         9600,
         {},
         [&] { sim.SetLoginState(zorsim::LoginState::Off); },
         [&] { return Got(kComLogin); },
         false,
         [&] { return com->Login(); },
         LOGIN_TARGET_ABORT,
         [&] {
             sim.SetLoginState(zorsim::LoginState::Waiting);
             return com->Login();
         },
         LOGIN_TARGET_DONE},
        // Only the stop ends the drain: no pause of the babble (the
        // simulator's thread kept waiting) is long enough to.
        {"drain of a babbling line",
         115200,
         with([](zorsim::Faults& f) { f.babble = true; }),
         [&] {
             ComTiming t = LongWaits();
             t.drain_timeout_ms = kLongWaitMs;
             com->SetTiming(t);
         },
         [] { return true; },
         false,
         [&] { return com->SetBaudHostOnly(115200); },
         -1,
         [&] { return com->SetBaudHostOnly(115200); },
         0},
        {"send that stalls",
         115200,
         {},
         [&] {
             sim.Freeze();
             FillUntilStalled(com->UniFd.ifd);
         },
         [] { return true; },
         false,
         [&] { return com->CheckLink(); },
         LINK_CHECK_ERROR,
         [&] { return com->CheckLink(); },
         LINK_CHECK_DONE},
        {"link check",
         115200,
         ignoring({kComLogin}),
         {},
         [&] { return GotCommand(kComLogin); },
         false,
         [&] { return com->CheckLink(); },
         LINK_CHECK_ERROR,
         [&] { return com->CheckLink(); },
         LINK_CHECK_DONE},
        {"rate query",
         9600,
         ignoring({kComCmdBaudQuery}),
         {},
         [&] { return GotCommand(kComCmdBaudQuery); },
         false,
         [&] { return com->ChangeBaudTarget(); },
         -1,
         [&] { return com->ChangeBaudTarget(); },
         115200},
        // The controller has switched; the PC side stays, and the next
        // connect finds the controller at the high rate.
        {"pause of the rate switch",
         9600,
         {},
         {},
         [&] { return GotCommand(kComCmdBaudSwitch); },
         false,
         [&] { return com->ChangeBaudTarget(); },
         -1,
         [&] { return com->SetBaudHostOnly(115200) == 0 ? com->CheckLink() : -1; },
         LINK_CHECK_DONE},
        {"hardware header",
         115200,
         ignoring({kComCmdHwInfo}),
         {},
         [&] { return GotCommand(kComCmdHwInfo); },
         false,
         [&] { return com->ReadHwInfo(&hw); },
         READ_TARGET_HW_INFO_ERROR,
         [&] { return com->ReadHwInfo(&hw); },
         READ_TARGET_HW_INFO_DONE},
        {"firmware header",
         115200,
         ignoring({kComCmdFwInfo}),
         {},
         [&] { return GotCommand(kComCmdFwInfo); },
         false,
         [&] { return com->ReadFwInfo(&fw); },
         READ_TARGET_FW_INFO_ERROR,
         [&] { return com->ReadFwInfo(&fw); },
         READ_TARGET_FW_INFO_DONE},
        {"configuration-area check",
         115200,
         ignoring({kComCmdInitEe}),
         {},
         [&] { return GotCommand(kComCmdInitEe); },
         false,
         [&] { return com->CheckFirmwareInitEE(); },
         CHECK_FIRMWARE_INIT_EE_ERROR,
         [&] { return com->CheckFirmwareInitEE(); },
         CHECK_FIRMWARE_INIT_EE_DONE},
        {"record read: answer",
         115200,
         ignoring({kComCmdReadEe}),
         {},
         [&] { return GotCommand(kComCmdReadEe); },
         false,
         [&] { return com->ReadEeprom(&record, sizeof record); },
         READ_EEPROM_ERROR,
         [&] { return com->ReadEeprom(&record, sizeof record); },
         READ_EEPROM_DONE},
        {"record read: record bytes",
         115200,
         with([](zorsim::Faults& f) { f.record_bytes = 10; }),
         {},
         [&] { return GotCommand(kComCmdReadEe); },
         false,
         [&] { return com->ReadEeprom(&record, sizeof record); },
         READ_EEPROM_ERROR,
         [&] { return com->ReadEeprom(&record, sizeof record); },
         READ_EEPROM_DONE},
        {"record write: answer",
         115200,
         ignoring({kComCmdWriteEe}),
         {},
         [&] { return GotCommand(kComCmdWriteEe); },
         false,
         [&] { return com->WriteEeprom(&record, sizeof record); },
         WRITE_EEPROM_ERROR,
         [&] { return com->WriteEeprom(&record, sizeof record); },
         WRITE_EEPROM_DONE},
        // Each byte takes its time on the line: the controller stands still
        // well before the last echo.
        {"record write: echo",
         9600,
         {},
         [&] { sim.SetPaced(true); },
         [&] { return ReceivedAfter(kComCmdWriteEe).size() >= 50; },
         true,
         [&] { return com->WriteEeprom(&record, sizeof record); },
         WRITE_EEPROM_ERROR,
         [&] { return com->WriteEeprom(&record, sizeof record); },
         WRITE_EEPROM_DONE},
        {"download: unlock answer",
         115200,
         with([](zorsim::Faults& f) { f.no_unlock_answer = true; }),
         {},
         [&] { return Got(kBootUnlockSequence[2]); },
         false,
         [&] { return Download(13); },
         UNKNOW_RESULT,
         [&] { return Download(13); },
         WRITE_FILE_DONE},
        {"download: start answer",
         115200,
         ignoring({kComCmdStart}),
         {},
         [&] { return GotCommand(kComCmdStart); },
         false,
         [&] { return Download(4); },
         UNKNOW_RESULT,
         [&] { return Download(4); },
         WRITE_FILE_DONE},
        {"download: record answer",
         115200,
         with([](zorsim::Faults& f) { f.silent_from_frame = 1; }),
         {},
         [&] { return sim.Frames().size() >= 2; },
         false,
         [&] { return Download(4); },
         UNKNOW_RESULT,
         [&] { return Download(4); },
         WRITE_FILE_DONE},
    };

    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        stop.stop = false;
        sim.Thaw();
        sim.SetPaced(false);
        sim.SetFaults(k.faults);
        timing = LongWaits();
        Open(k.baud, true);
        if (k.arrange)
            k.arrange();
        sim.ClearLog();

        long long ms = 0;
        bool restored = false;
        const int r = StopWhen(k.begun, k.op, &ms, &restored, [&] {
            if (k.freeze)
                sim.Freeze();
        });
        EXPECT_EQ(r, k.error);
        EXPECT_TRUE(com->LastOperationStopped());
        EXPECT_LT(ms, kStopBoundMs) << "the stop is honoured long before the wait would end";
        EXPECT_TRUE(restored) << "the operation leaves the worker's serial layer as it found it";

        // The controller answers again (what waited for it is taken before a
        // half-done transfer is dropped); the session runs at its usual times.
        stop.stop = false;
        sim.Thaw();
        ASSERT_TRUE(LineTaken());
        sim.SetFaults({});
        com->SetTiming(TestTiming());
        EXPECT_EQ(k.next(), k.next_done);
        EXPECT_FALSE(com->LastOperationStopped());
    }
}

// A stop request already set when an operation begins ends it before
// anything is sent.
TEST_F(Stop, AStopBeforeTheOperationSendsNothing)
{
    Open();
    stop.stop = true;
    sim.ClearLog();
    Boot_Header_t hw{};
    EEConfig record = zorsim::DefaultRecord();
    const struct {
        const char* what;
        std::function<int()> op;
        int error;
    } cases[] = {
        {"login", [&] { return com->Login(); }, LOGIN_TARGET_ABORT},
        {"link check", [&] { return com->CheckLink(); }, LINK_CHECK_ERROR},
        {"rate query", [&] { return com->ChangeBaudTarget(); }, -1},
        {"hardware header", [&] { return com->ReadHwInfo(&hw); }, READ_TARGET_HW_INFO_ERROR},
        {"record write", [&] { return com->WriteEeprom(&record, sizeof record); }, WRITE_EEPROM_ERROR},
        {"download", [&] { return Download(4); }, UNKNOW_RESULT},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Stopwatch sw;
        EXPECT_EQ(k.op(), k.error);
        EXPECT_LT(sw.Ms(), kStopBoundMs);
        EXPECT_TRUE(com->LastOperationStopped());
    }
    Settle();
    EXPECT_TRUE(sim.Received().empty()) << "nothing reached the controller";
}

// A controller that stands still in the middle of a download: the stop ends
// the download well within two receive time-outs, and once the controller
// goes on (and gives up the download it was in) the port serves a link check
// and a login as before.
TEST_F(Stop, AStoppedDownloadLeavesThePortUsable)
{
    timing = LongWaits();
    Open();
    sim.SetPaced(true);  // each of the 12 records takes about 180 ms on the line
    long long ms = 0;
    bool restored = false;
    const int r = StopWhen([&] { return sim.Frames().size() >= 1; }, [&] { return Download(4, 0x6000); }, &ms,
                           &restored, [&] { sim.Freeze(); });
    EXPECT_EQ(r, UNKNOW_RESULT);
    EXPECT_TRUE(com->LastOperationStopped());
    EXPECT_LT(ms, 2 * T());
    EXPECT_LT(ms, kStopBoundMs) << "not only after the receive's time-out";
    EXPECT_TRUE(restored);
    EXPECT_LT(sim.Frames().size(), 12u) << "the download did not end by itself";

    stop.stop = false;
    sim.Thaw();
    EXPECT_TRUE(zorsim::ControllerSim::WaitUntil([&] { return !sim.Downloading(); }, 5000));
    com->SetTiming(TestTiming());
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_DONE);
    EXPECT_FALSE(com->LastOperationStopped());
    EXPECT_EQ(com->Login(), LOGIN_TARGET_DONE);
    EXPECT_FALSE(com->LastOperationStopped());
}

// A stop that comes once the controller has taken the last record cuts
// nothing: the download ends done and does not count as stopped. One that
// comes with records still to send stops it.
TEST_F(Stop, AStopAfterTheLastRecordLeavesTheDownloadDone)
{
    Open();
    const struct {
        const char* what;
        int at_percent;  // the stop comes when the progress reaches this
        int result;
        bool stopped;
    } cases[] = {
        {"after the last record", 100, WRITE_FILE_DONE, false},
        {"after the first record", 40, UNKNOW_RESULT, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        stop.stop = false;
        sim.ClearLog();
        com->on_progress = [&](int percent) {
            if (percent >= k.at_percent)
                stop.stop = true;
        };
        EXPECT_EQ(Download(4), k.result);
        EXPECT_EQ(com->LastOperationStopped(), k.stopped);
        com->on_progress = nullptr;
        stop.stop = false;
        EXPECT_TRUE(zorsim::ControllerSim::WaitUntil([&] { return !sim.Downloading(); }, 5000));
    }
}

// Without a stop request an unanswered operation waits its whole time-out,
// and it is not taken for a stopped one.
TEST_F(Stop, WithoutAStopTheWaitIsUnchanged)
{
    zorsim::Faults f;
    f.ignored_commands = {kComLogin};
    sim.SetFaults(f);
    Open();
    Stopwatch sw;
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
    const long long ms = sw.Ms();
    EXPECT_FALSE(com->LastOperationStopped());
    EXPECT_GE(ms, DrainMs() + 2 * timing.link_check_timeout_ms);
    EXPECT_LT(ms, DrainMs() + 2 * timing.link_check_timeout_ms + kSlackMs);
}

// A controller that stands still answers late but in full: a command taken
// just before (its answer waits) and one sent while it stands still (the
// command waits on the line) are both answered once it goes on.
TEST_F(Stop, AControllerThatStandsStillAnswersLate)
{
    constexpr int kFreezeMs = 400;
    Open();
    Boot_Header_t hw{};
    FW_Header_t fw{};
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::function<int()> op;
        int done;
    } cases[] = {
        {"after taking the command",
         [&] {
             zorsim::Faults f;
             f.freeze_on_command = kComCmdHwInfo;
             f.freeze_ms = kFreezeMs;
             sim.SetFaults(f);
         },
         [&] { return com->ReadHwInfo(&hw); }, READ_TARGET_HW_INFO_DONE},
        {"before the command", [&] { sim.FreezeFor(kFreezeMs); }, [&] { return com->ReadFwInfo(&fw); },
         READ_TARGET_FW_INFO_DONE},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Stopwatch sw;
        k.arrange();
        EXPECT_EQ(k.op(), k.done);
        const long long ms = sw.Ms();
        EXPECT_GE(ms, kFreezeMs);
        EXPECT_LT(ms, kFreezeMs + 2 * DrainMs() + kSlackMs);
        EXPECT_FALSE(sim.Frozen());
        sim.SetFaults({});
    }
    EXPECT_EQ(hw.HW_SerialNumber, zorsim::DefaultHwHeader().HW_SerialNumber);
    EXPECT_EQ(fw.FW_Version, zorsim::DefaultFwHeader().FW_Version);
}
