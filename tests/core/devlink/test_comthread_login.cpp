// The bootloader login against the simulated controller: the answers it
// waits for, wrong answers, a controller powered later, a stop request, a
// line that goes away and a babbling line.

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
        return static_cast<std::size_t>(std::count(r.begin(), r.end(), COM_LOGIN));
    }
};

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
    sim.SetBeaconPeriod(1000);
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
    sim.SetBeaconPeriod(1500);
    Open(9600, false);
    EXPECT_EQ(com->Login(), LOGIN_TARGET_DONE);
    const std::vector<std::string> m = com->Messages();
    EXPECT_NE(std::find(m.begin(), m.end(), "Falsche Antwort: 0x61, ret: 0 -> Login wird wiederholt\n"), m.end());
    // 0xEA -> '@', 0xEA -> 'a', nothing until the next '@', 0xEA -> '#'.
    EXPECT_EQ(LoginBytesSent(), 3u);
}

TEST_F(Login, WaitsForPowerAndEndsOnAStopRequest)
{
    sim.SetLoginState(zorsim::LoginState::Off);
    Open(9600, false);
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        stop.stop = true;
    });
    Stopwatch sw;
    const int r = com->Login();
    const long long ms = sw.Ms();
    stopper.join();
    EXPECT_EQ(r, LOGIN_TARGET_ABORT);
    EXPECT_GE(ms, 1190);
    EXPECT_LT(ms, 1200 + 2 * RecvTimeout() + kSlackMs) << "within one receive time-out of the request";
}

TEST_F(Login, CompletesWhenTheControllerIsPoweredLater)
{
    sim.SetLoginState(zorsim::LoginState::Off);
    Open(9600, false);
    std::thread power([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        sim.SetBeaconPeriod(1000);
        sim.PowerOn();
    });
    const int r = com->Login();
    power.join();
    EXPECT_EQ(r, LOGIN_TARGET_DONE);
}

TEST_F(Login, EndsWithAnErrorWhenTheLineGoesAway)
{
    sim.SetLoginState(zorsim::LoginState::Off);
    Open(9600, false);
    std::thread unplug([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        sim.Unplug();
    });
    Stopwatch sw;
    const int r = com->Login();
    const long long ms = sw.Ms();
    unplug.join();
    EXPECT_EQ(r, LOGIN_TARGET_ERROR);
    EXPECT_LT(ms, 1200 + 2 * RecvTimeout() + kSlackMs);
    EXPECT_NE(com->LastSystemError(), 0);
}

TEST_F(Login, EndsWithAnErrorOnABabblingLine)
{
    zorsim::Faults f;
    f.babble = true;
    sim.SetFaults(f);
    Open(9600, false);
    Stopwatch sw;
    EXPECT_EQ(com->Login(), LOGIN_TARGET_ERROR);
    EXPECT_LT(sw.Ms(), 2500 + kSlackMs);
}
