// Link check, configuration-area check, baud negotiation, opening and
// closing the session's port, and what a session keeps to itself (its
// timing, its device name, the reason of its last failure), against the
// simulated controller.

#include "DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <termios.h>

using namespace devlinktest;

namespace {

class Link : public SimFixture {
protected:
    speed_t PcSpeed()
    {
        struct termios t;
        EXPECT_EQ(tcgetattr(com->UniFd.ifd, &t), 0);
        return cfgetospeed(&t);
    }
    bool SentSwitch()
    {
        const std::vector<uint8_t> c = sim.Commands();
        return std::find(c.begin(), c.end(), kComCmdBaudSwitch) != c.end();
    }
};

} // namespace

TEST_F(Link, LinkCheck)
{
    const struct {
        const char* what;
        zorsim::LoginState state;
        uint32_t controller_baud;
        int expected;
    } cases[] = {
        {"logged in at the same rate", zorsim::LoginState::LoggedIn, 115200, LINK_CHECK_DONE},
        {"logged in at another rate", zorsim::LoginState::LoggedIn, 9600, LINK_CHECK_ERROR},
        {"waiting for a login", zorsim::LoginState::Waiting, 115200, LINK_CHECK_ERROR},
        {"without power", zorsim::LoginState::Off, 115200, LINK_CHECK_ERROR},
    };
    Open(115200, false);
    for (const auto& k : cases) {
        sim.SetBaud(k.controller_baud);
        sim.SetLoginState(k.state);
        Stopwatch sw;
        EXPECT_EQ(com->CheckLink(), k.expected) << k.what;
        EXPECT_LT(sw.Ms(), DrainMs() + 2 * timing.link_check_timeout_ms + kSlackMs) << k.what;
        EXPECT_TRUE(LayerAtDefaults()) << k.what;
    }
}

TEST_F(Link, ConfigurationAreaCheck)
{
    const struct {
        int answer;
        int expected;
    } cases[] = {
        {'i', CHECK_FIRMWARE_INIT_EE_DONE},
        {'x', CHECK_FIRMWARE_INIT_EE_DONE},
        {'-', CHECK_FIRMWARE_INIT_EE_ERROR},
        {-1, CHECK_FIRMWARE_INIT_EE_ERROR},
    };
    Open();
    for (const auto& k : cases) {
        sim.SetInitEEAnswer(k.answer);
        Stopwatch sw;
        EXPECT_EQ(com->CheckFirmwareInitEE(), k.expected) << k.answer;
        const long long ms = sw.Ms();
        if (k.answer < 0) {
            EXPECT_GE(ms, 2 * timing.init_ee_timeout_ms) << "a silent controller gets twice the check's time-out";
            EXPECT_LT(ms, 2 * DrainMs() + 2 * timing.init_ee_timeout_ms + kSlackMs);
        }
        EXPECT_TRUE(LayerAtDefaults());
    }
}

TEST_F(Link, BaudNegotiation)
{
    const struct {
        const char* what;
        int64_t offer;
        int offer_bytes;
        bool silent;
        int expected;
        bool sends_switch;
        speed_t pc_after;
    } cases[] = {
        {"57600", 57600, 4, false, 57600, true, B57600},
        {"115200", 115200, 4, false, 115200, true, B115200},
        {"above the range", 250000, 4, false, 9600, false, B9600},
        {"below the range", 4800, 4, false, 9600, false, B9600},
        {"not a rate of the table", 14400, 4, false, -1, false, B9600},
        {"two bytes only", 115200, 2, false, -1, false, B9600},
        {"no answer", 115200, 4, true, -1, false, B9600},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        sim.ClearLog();
        zorsim::Faults f;
        f.baud_answer = k.offer;
        f.baud_answer_bytes = k.offer_bytes;
        if (k.silent)
            f.silent_from_command = kComCmdBaudQuery;
        sim.SetFaults(f);
        Open(9600, true);
        Stopwatch sw;
        EXPECT_EQ(com->ChangeBaudTarget(), k.expected);
        EXPECT_LT(sw.Ms(), 5 * T() + timing.baud_switch_wait_ms + DrainMs() + kSlackMs);
        EXPECT_EQ(SentSwitch(), k.sends_switch);
        EXPECT_EQ(PcSpeed(), k.pc_after);
        if (!k.silent) {
            EXPECT_EQ(com->CheckLink(), LINK_CHECK_DONE) << "both sides still agree";
        }
        com.reset();
    }
}

TEST_F(Link, AnIgnoredSwitchLosesTheLink)
{
    zorsim::Faults f;
    f.ignore_baud_switch = true;
    sim.SetFaults(f);
    Open(9600, true);
    EXPECT_EQ(com->ChangeBaudTarget(), 115200);
    EXPECT_EQ(sim.Baud(), 9600u);
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
}

// The controller switches as it takes the 'b', the PC a pause later. A
// controller that comes to read the 'b' only after the PC has switched and
// sent its next command (its thread waited for the processor on a busy
// machine) still switches, and takes that command at the new rate: the 'b'
// went out at the old one.
TEST_F(Link, ASwitchTheControllerReadsLateStillHolds)
{
    Open(9600, true);
    const int h = com->UniFd.ifd;
    ASSERT_TRUE(SendRaw(h, {kComCmdBaudQuery}));
    EXPECT_EQ(ReceiveRaw(h, 4, 2000), (std::vector<uint8_t>{0x00, 0xC2, 0x01, 0x00})) << "115200";
    sim.Freeze();
    ASSERT_TRUE(SendRaw(h, {kComCmdBaudSwitch}));
    ASSERT_EQ(com->SetBaudHostOnly(115200), 0);
    ASSERT_TRUE(SendRaw(h, {kComLogin}));
    sim.Thaw();
    EXPECT_EQ(ReceiveRaw(h, 1, 2000), std::vector<uint8_t>{kComLoginAck}) << "the link check after the 'b'";
    EXPECT_EQ(sim.Baud(), 115200u);
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_DONE);
}

TEST_F(Link, OpeningAndClosing)
{
    RecordingCom none(0, path.c_str(), nullptr);
    EXPECT_EQ(none.ComOpen(), 0);
    EXPECT_EQ(none.UniFd.ifd, -1);

    RecordingCom missing(9600, "/dev/zor-no-such-adapter", nullptr);
    EXPECT_EQ(missing.ComOpen(), -1);
    EXPECT_EQ(missing.UniFd.ifd, -1);
    EXPECT_EQ(missing.LastSystemError(), ENOENT);

    {
        RecordingCom first(9600, path.c_str(), nullptr);
        first.SetTiming(timing);
        ASSERT_EQ(first.ComOpen(), 1);
        RecordingCom second(9600, path.c_str(), nullptr);
        EXPECT_EQ(second.ComOpen(), -1);
        EXPECT_EQ(ser_error_kind(second.LastSystemError()), SerialErrorKind::Busy);
        EXPECT_EQ(first.ComOpen(), 1) << "opening an open session again";
        EXPECT_EQ(first.SetBaudHostOnly(250000), -1);
    } // the destructor releases the port
    RecordingCom third(9600, path.c_str(), nullptr);
    EXPECT_EQ(third.ComOpen(), 1);
    EXPECT_EQ(third.ComClose(), 0);
    EXPECT_EQ(third.ComClose(), 0);

    // Every operation on a closed session fails at once with its own error.
    Stopwatch sw;
    EEConfig c{};
    FW_Header_t fw{};
    Boot_Header_t hw{};
    EXPECT_EQ(third.Login(), LOGIN_TARGET_ERROR);
    EXPECT_EQ(third.CheckLink(), LINK_CHECK_ERROR);
    EXPECT_EQ(third.CheckFirmwareInitEE(), CHECK_FIRMWARE_INIT_EE_ERROR);
    EXPECT_EQ(third.ReadHwInfo(&hw), READ_TARGET_HW_INFO_ERROR);
    EXPECT_EQ(third.ReadFwInfo(&fw), READ_TARGET_FW_INFO_ERROR);
    EXPECT_EQ(third.ChangeBaudTarget(), -1);
    EXPECT_EQ(third.ReadEeprom(&c, 386), READ_EEPROM_ERROR);
    EXPECT_EQ(third.WriteEeprom(&c, 386), WRITE_EEPROM_ERROR);
    EXPECT_EQ(third.SetBaudHostOnly(9600), -1);
    EXPECT_EQ(third.LastSystemError(), EBADF);
    EXPECT_LT(sw.Ms(), kSlackMs);
    EXPECT_TRUE(LayerAtDefaults());
}

// Scaled multiplies every time, rounds to whole milliseconds, never gives
// less than 1 ms, and keeps the receive count.
TEST(ComTimingScale, EveryTimeScaledTheCountKept)
{
    ComTiming base;
    base.recv_timeout_ms = 1000;
    base.link_check_timeout_ms = 300;
    base.init_ee_timeout_ms = 3000;
    base.unlock_timeout_ms = 300;
    base.start_wait_receives = 10;
    base.baud_switch_wait_ms = 90;
    base.drain_timeout_ms = 250;
    base.drain_limit_ms = 2000;
    base.send_stall_ms = 5000;
    const struct {
        double factor;
        ComTiming expected;
    } cases[] = {
        {1.0, base},
        {0.1, {100, 30, 300, 30, 10, 9, 25, 200, 500}},
        {0.25, {250, 75, 750, 75, 10, 23, 63, 500, 1250}}, // 22.5 and 62.5 round up
        {2.0, {2000, 600, 6000, 600, 10, 180, 500, 4000, 10000}},
        {0.0001, {1, 1, 1, 1, 10, 1, 1, 1, 1}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(base.Scaled(k.factor), k.expected) << k.factor;
}

// Two sessions on one thread, each with its own timing: each operation runs
// at its own session's values, and the thread's serial layer is as it was
// after every one of them.
TEST_F(Link, EachSessionRunsAtItsOwnTiming)
{
    sim.SetLoginState(zorsim::LoginState::Off); // nobody answers the link check
    timing.link_check_timeout_ms = 30;
    Open(115200, false);
    // Far enough apart that a busy machine's pause cannot make the fast
    // session's wait as long as the slow one's.
    ComTiming slower = timing;
    slower.link_check_timeout_ms = zortest::kBusyMachineStallMs;
    RecordingCom other(115200, path.c_str(), nullptr);
    other.SetTiming(slower);
    EXPECT_EQ(other.Timing(), slower);
    EXPECT_EQ(com->Timing(), timing);

    const long long fast_floor = 2 * timing.link_check_timeout_ms;
    const long long slow_floor = 2 * slower.link_check_timeout_ms;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Stopwatch sw1;
        EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
        const long long fast = sw1.Ms();
        EXPECT_TRUE(LayerAtDefaults());
        com->ComClose();
        ASSERT_EQ(other.ComOpen(), 1);
        Stopwatch sw2;
        EXPECT_EQ(other.CheckLink(), LINK_CHECK_ERROR);
        const long long slow = sw2.Ms();
        EXPECT_TRUE(LayerAtDefaults());
        other.ComClose();
        ASSERT_EQ(com->ComOpen(), 1);
        EXPECT_GE(fast, fast_floor);
        EXPECT_LT(fast, slow_floor) << "the other session's time-out must not stay behind";
        EXPECT_GE(slow, slow_floor);
    }
}

// A session as the window's worker uses it: made on one thread and run on
// another, while this thread's own serial layer values stay as they are. The
// session keeps its own copy of the device name, and the reason of its last
// failure can be read once the run has ended.
TEST_F(Link, ASessionRunOnAWorkerThread)
{
    char name[128];
    std::snprintf(name, sizeof name, "%s", path.c_str());
    RecordingCom session(115200, name, nullptr);
    session.SetTiming(timing);
    std::memset(name, 0, sizeof name); // the window replaces its buffer
    EXPECT_EQ(session.DeviceName, path);

    serial_recv_timeout = 1234; // this thread's own values
    ser_set_last_error(0);
    sim.SetBaud(115200);
    sim.SetLoginState(zorsim::LoginState::LoggedIn);
    int opened = 0;
    int checked = 0;
    int after_unplug = 0;
    std::atomic<bool> running{true};
    std::thread worker([&] {
        opened = session.ComOpen();
        checked = session.CheckLink();
        sim.Unplug();
        after_unplug = session.CheckLink();
        running = false;
    });
    while (running) {
        EXPECT_EQ(serial_recv_timeout, 1234);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(checked, LINK_CHECK_DONE);
    EXPECT_EQ(after_unplug, LINK_CHECK_ERROR);
    EXPECT_NE(session.LastSystemError(), 0) << "read on another thread than the failure's";
    EXPECT_EQ(ser_last_error(), 0) << "this thread has had no failure";
    serial_recv_timeout = kSerRecvTimeoutMs;
}
