// The program's time-outs and waits at their real values: each test runs a
// session as the program makes it (no SetTiming) against the simulated
// controller and measures one of them. The protocol tests run at a tenth of
// these values; this shows that the program's sessions do not.
//
// Slow (each test waits what the controller is given): registered in parts
// that run side by side, and not repeated under the sanitizers.

#include "DevLinkTestSupport.h"
#include "ser_posix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace devlinktest;

namespace {

// Upper bounds allow this much beyond the program's figure.
constexpr long long kLateMs = 700;

class RealTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
    }
    void TearDown() override
    {
        com.reset();
        sim.Stop();
    }
    // A session as the program makes it, open at baud; with logged_in the
    // controller takes commands at that rate.
    void Open(unsigned baud, bool logged_in)
    {
        sim.SetBaud(baud);
        sim.SetLoginState(logged_in ? zorsim::LoginState::LoggedIn : zorsim::LoginState::Off);
        com = std::make_unique<RecordingCom>(baud, sim.Path().c_str(), &stop);
        ASSERT_EQ(com->ComOpen(), 1);
        ASSERT_EQ(com->Timing(), ComTiming{}) << "a new session runs at the program's values";
    }
    // Expects ms to lie in [floor, floor + kLateMs).
    static void ExpectAbout(long long ms, long long floor)
    {
        EXPECT_GE(ms, floor - 2);
        EXPECT_LT(ms, floor + kLateMs);
    }

    zorsim::ControllerSim sim;
    StopFlag stop;
    std::unique_ptr<RecordingCom> com;
};

constexpr long long kDrain = 500; // a drain on a quiet line: twice 250 ms

} // namespace

// The drain's time-out: a quiet line is drained in twice 250 ms.
TEST_F(RealTime, DrainEndsAfterHalfASecondOfSilence)
{
    Open(9600, false);
    Stopwatch sw;
    EXPECT_EQ(com->SetBaudHostOnly(9600), 0);
    ExpectAbout(sw.Ms(), kDrain);
}

// The babble limit: a drain gives up on input that keeps coming for 2000 ms.
TEST_F(RealTime, DrainGivesUpOnTwoSecondsOfInput)
{
    Open(115200, true);
    zorsim::Faults f;
    f.babble = true;
    sim.SetFaults(f);
    Stopwatch sw;
    EXPECT_EQ(com->SetBaudHostOnly(115200), -1);
    ExpectAbout(sw.Ms(), 2000);
}

// T: the record read ends with a receive that gets nothing after 2 * 1000 ms.
TEST_F(RealTime, ReceiveTimeOutIsOneSecond)
{
    Open(115200, true);
    EEConfig record{};
    Stopwatch sw;
    EXPECT_EQ(com->ReadEeprom(&record, sizeof record), READ_EEPROM_DONE);
    ExpectAbout(sw.Ms(), kDrain + 2 * 1000 + kDrain);
}

// The link check waits 2 * 300 ms for its answer.
TEST_F(RealTime, LinkCheckWaitsTwiceThreeHundredMs)
{
    Open(115200, false);
    Stopwatch sw;
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
    ExpectAbout(sw.Ms(), kDrain + 2 * 300);
}

// The configuration-area check waits 2 * 3000 ms for its answer.
TEST_F(RealTime, ConfigurationAreaCheckWaitsTwiceThreeSeconds)
{
    Open(115200, true);
    sim.SetInitEEAnswer(-1);
    Stopwatch sw;
    EXPECT_EQ(com->CheckFirmwareInitEE(), CHECK_FIRMWARE_INIT_EE_ERROR);
    ExpectAbout(sw.Ms(), kDrain + 2 * 3000 + kDrain);
}

// The unlock wait receives with 2 * 300 ms: a controller that unlocks but
// never answers costs the wait all its eleven receives, and the download
// then fails on the spent budget as soon as 'f' arrives.
TEST_F(RealTime, UnlockWaitReceivesWithThreeHundredMs)
{
    Open(115200, true);
    zorsim::Faults f;
    f.no_unlock_answer = true;
    sim.SetFaults(f);
    std::vector<uint8_t> file(4096 + 100, 0x5A);
    TempFile tmp(file);
    ASSERT_EQ(com->File.Open(tmp.Name()), 1);
    com->SetBootloaderVersion(13);
    Stopwatch sw;
    EXPECT_EQ(com->WriteMemory(0x1000, 0x8000, 4096, 2048), WRITE_FILE_ERROR);
    ExpectAbout(sw.Ms(), kDrain + 11 * 2 * 300 + kDrain);
    EXPECT_TRUE(sim.Frames().empty());
    com->File.Close();
}

// The rate switch: 90 ms pass between 'b' reaching the controller and the
// PC side taking the new rate.
TEST_F(RealTime, RateSwitchWaitsNinetyMs)
{
    Open(9600, true);
    std::mutex mu;
    Stopwatch clock;
    long long switched_at = -1;
    sim.SetLogger([&](const std::string& line) {
        if (line.rfind("line switched", 0) == 0) {
            std::lock_guard<std::mutex> lock(mu);
            switched_at = clock.Ms();
        }
    });
    std::atomic<long long> pc_at{-1};
    std::atomic<bool> done{false};
    const int h = com->UniFd.ifd;
    std::thread watch([&] {
        while (!done) {
            struct termios t;
            if (tcgetattr(h, &t) == 0 && cfgetospeed(&t) == B115200 && pc_at < 0)
                pc_at = clock.Ms();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    const long long called_at = clock.Ms();
    EXPECT_EQ(com->ChangeBaudTarget(), 115200);
    done = true;
    watch.join();
    std::lock_guard<std::mutex> lock(mu);
    ASSERT_GE(switched_at, 0);
    ASSERT_GE(pc_at.load(), 0);
    // The PC sent 'b' after the call began and waits 90 ms after that. The
    // controller's note of the switch comes when its thread gets to the
    // byte, which a busy machine may delay: it bounds the wait from above.
    EXPECT_GE(pc_at - called_at, 90);
    EXPECT_LT(pc_at - switched_at, 90 + 150);
}

// A send that cannot hand a byte to the port for 5000 ms fails (the serial
// layer on a new thread, where a session finds the same value).
TEST_F(RealTime, SendStallsForFiveSeconds)
{
    EXPECT_EQ(ComTiming{}.send_stall_ms, serial_send_stall) << "a session applies what a new thread has";
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char name[128];
    ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
    int result = 0;
    int error = 0;
    long long ms = 0;
    std::thread worker([&] {
        RecordingCom session(9600, name, nullptr);
        if (session.ComOpen() != 1)
            return;
        FillUntilStalled(session.UniFd.ifd);
        const uint8_t more[16] = {};
        Stopwatch sw;
        result = serdev->send(&session.UniFd, more, sizeof more);
        ms = sw.Ms();
        error = ser_last_error();
    });
    worker.join();
    close(master);
    EXPECT_EQ(result, kSerFailed);
    EXPECT_EQ(error, ETIMEDOUT);
    ExpectAbout(ms, 5000);
}
