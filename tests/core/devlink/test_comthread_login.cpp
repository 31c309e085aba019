// The bootloader login against the simulated controller: the answers it
// waits for, wrong and repeated answers, a controller powered later, one
// that announces itself without pause for longer than every drain before the
// login, a stop request, a line that goes away and a babbling line.

#include "DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace devlinktest;

namespace {

class Login : public SimFixture {
protected:
    std::size_t LoginBytesSent()
    {
        const std::vector<uint8_t> r = sim.Received();
        return static_cast<std::size_t>(std::count(r.begin(), r.end(), kComLogin));
    }
    // Sets the stop request after ms, from another thread.
    std::unique_ptr<DelayedAction> StopAfter(int ms)
    {
        return std::make_unique<DelayedAction>(ms, [this] { stop.stop = true; });
    }
};

const std::string kWrongAnnouncement = "Falsche Antwort: 0x40, ret: 0 -> Login wird wiederholt\n";

} // namespace

TEST_F(Login, AfterOneExchange)
{
    Open(9600, false);
    EXPECT_EQ(com->Login(), LOGIN_TARGET_DONE);
    EXPECT_EQ(LoginBytesSent(), 2u);
    EXPECT_EQ(sim.GetLoginState(), zorsim::LoginState::LoggedIn);
    EXPECT_EQ(com->Messages(), (std::vector<std::string>{"Warte auf LOGIN ...", "Verbindungsaufbau..."}));
}

TEST_F(Login, IgnoresOtherBytesUntilTheControllerAnnouncesItself)
{
    zorsim::Faults f;
    f.login_first_answer = 'x';
    sim.SetFaults(f);
    sim.SetBeaconPeriod(100);
    Open(9600, false);
    EXPECT_EQ(com->Login(), LOGIN_TARGET_DONE);
    // 0xEA ('x' comes back and is ignored), then 0xEA after the '@'.
    EXPECT_EQ(LoginBytesSent(), 2u);
}

TEST_F(Login, AfterAWrongAnswerWaitsWithoutSending)
{
    zorsim::Faults f;
    f.login_wrong_answers = 1;
    sim.SetFaults(f);
    // The first '@' announced unasked comes after the controller has
    // answered the first 0xEA, also when its thread was kept waiting.
    sim.SetBeaconPeriod(2 * zortest::kBusyMachineStallMs);
    Open(9600, false);
    EXPECT_EQ(com->Login(), LOGIN_TARGET_DONE);
    const std::vector<std::string> m = com->Messages();
    EXPECT_NE(std::find(m.begin(), m.end(), "Falsche Antwort: 0x61, ret: 0 -> Login wird wiederholt\n"), m.end());
    // 0xEA -> '@', 0xEA -> 'a', nothing until the next '@', 0xEA -> '#'.
    EXPECT_EQ(LoginBytesSent(), 3u);
}

TEST_F(Login, AnAnnouncementStillPendingIsNotTakenForTheAnswer)
{
    // The first 0xEA gets "@@": the second '@' must not be read as the answer
    // to the next 0xEA, or the drain after it would swallow the '#' of a
    // controller that is then logged in and silent for good.
    zorsim::Faults f;
    f.login_first_answer_repeats = 1;
    sim.SetFaults(f);
    Open(9600, false);
    auto stopper = StopAfter(2000);
    EXPECT_EQ(com->Login(), LOGIN_TARGET_DONE);
    stopper->Cancel();
    EXPECT_EQ(LoginBytesSent(), 2u);
    EXPECT_EQ(sim.GetLoginState(), zorsim::LoginState::LoggedIn);
}

TEST_F(Login, WaitsForPowerAndEndsOnAStopRequest)
{
    sim.SetLoginState(zorsim::LoginState::Off);
    Open(9600, false);
    auto stopper = StopAfter(300);
    Stopwatch sw;
    const int r = com->Login();
    const long long ms = sw.Ms();
    stopper->Cancel();
    EXPECT_EQ(r, LOGIN_TARGET_ABORT);
    EXPECT_GE(ms, 290);
    EXPECT_LT(ms, 300 + 2 * T() + kSlackMs) << "within one receive time-out of the request";
}

TEST_F(Login, CompletesWhenTheControllerIsPoweredLater)
{
    sim.SetLoginState(zorsim::LoginState::Off);
    Open(9600, false);
    std::thread power([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sim.SetBeaconPeriod(100);
        sim.PowerOn();
    });
    const int r = com->Login();
    power.join();
    EXPECT_EQ(r, LOGIN_TARGET_DONE);
}

// The connect as the worker runs it, against a controller switched on just
// before that announces itself without pause for longer than all the drains
// before the login together (the checks at 115200 see its '@' as garbage).
// Every other drain still gives up at its bound; the login takes the
// announcements for what they are and logs in once the controller listens.
TEST_F(Login, AControllerThatAnnouncesForLongIsLoggedInOnceItListens)
{
    // The announcements come without pause, unless a busy machine keeps the
    // simulator's thread waiting: only a longer silence ends a drain here.
    timing.drain_timeout_ms = zortest::kBusyMachineStallMs / 2;
    // Four drains that give up at their bound and the link check's wait.
    const long announce_ms = 4 * timing.drain_limit_ms + 2 * timing.link_check_timeout_ms + 500;
    sim.SetLoginState(zorsim::LoginState::Off);
    sim.SetBeaconPeriod(100);
    Open(9600, false);
    sim.PowerOn(static_cast<int>(announce_ms));
    Stopwatch sw;

    Stopwatch drain;
    EXPECT_EQ(com->SetBaudHostOnly(115200), -1) << "its drain gives up on the garbage";
    EXPECT_LT(drain.Ms(), timing.drain_limit_ms + kSlackMs);
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
    EXPECT_EQ(com->SetBaudHostOnly(9600), -1) << "its drain gives up on the announcements";
    EXPECT_TRUE(sim.Announcing()) << "the announcements outlast the drains before the login";

    EXPECT_EQ(com->Login(), LOGIN_TARGET_DONE);
    const long long ms = sw.Ms();
    EXPECT_FALSE(sim.Announcing());
    EXPECT_EQ(sim.GetLoginState(), zorsim::LoginState::LoggedIn);
    EXPECT_GE(ms, announce_ms) << "a deaf controller cannot have been logged in";
    EXPECT_LT(ms, announce_ms + 2 * timing.drain_limit_ms + 2 * T() + kSlackMs);
    const std::vector<std::string> m = com->Messages();
    EXPECT_NE(std::find(m.begin(), m.end(), kWrongAnnouncement), m.end())
        << "the login went on through announcements that came without pause";
    EXPECT_EQ(m.back(), "Verbindungsaufbau...");
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_DONE);
}

TEST_F(Login, AStopRequestEndsTheLoginDuringLongAnnouncements)
{
    sim.SetLoginState(zorsim::LoginState::Off);
    Open(9600, false);
    sim.PowerOn(60000);
    auto stopper = StopAfter(500);
    Stopwatch sw;
    const int r = com->Login();
    const long long ms = sw.Ms();
    stopper->Cancel();
    EXPECT_EQ(r, LOGIN_TARGET_ABORT);
    EXPECT_GE(ms, 490);
    EXPECT_LT(ms, 500 + timing.drain_limit_ms + 2 * T() + kSlackMs);
}

TEST_F(Login, EndsWithAnErrorWhenTheLineGoesAway)
{
    sim.SetLoginState(zorsim::LoginState::Off);
    Open(9600, false);
    std::thread unplug([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sim.Unplug();
    });
    Stopwatch sw;
    const int r = com->Login();
    const long long ms = sw.Ms();
    unplug.join();
    EXPECT_EQ(r, LOGIN_TARGET_ERROR);
    EXPECT_LT(ms, 300 + 2 * T() + kSlackMs);
    EXPECT_NE(com->LastSystemError(), 0);
}

TEST_F(Login, ABabblingLineKeepsItWaitingUntilAStopRequest)
{
    zorsim::Faults f;
    f.babble = true;
    sim.SetFaults(f);
    Open(9600, false);
    auto stopper = StopAfter(500);
    Stopwatch sw;
    const int r = com->Login();
    const long long ms = sw.Ms();
    stopper->Cancel();
    EXPECT_EQ(r, LOGIN_TARGET_ABORT);
    EXPECT_GE(ms, 490) << "the babble does not end the login";
    EXPECT_LT(ms, 500 + timing.drain_limit_ms + 2 * T() + kSlackMs);
}
