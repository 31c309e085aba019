/*
 * Runs the controller simulator for each test, connects a session to its line and moves raw bytes
 * over a descriptor. SetUp must have stored the simulator's path before Open uses it. Loops that
 * wait for the line check a time limit, and give a false or short result once it has passed.
 */
#include "DevLinkTestSupport.h"

#include <poll.h>

namespace devlinktest {

SimFixture::SimFixture() = default;
SimFixture::~SimFixture() = default;

void SimFixture::SetUp()
{
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    path = sim.Path();
}

void SimFixture::TearDown()
{
    // The session ends while the simulator still serves the other side of its line.
    com.reset();
    sim.Stop();
}

void SimFixture::Open(unsigned baud, bool logged_in)
{
    if (logged_in) {
        sim.SetBaud(baud);
        sim.SetLoginState(zorsim::LoginState::LoggedIn);
    }
    com = std::make_unique<RecordingCom>(baud, path.c_str(), &stop);
    com->SetTiming(timing);
    ASSERT_EQ(com->ComOpen(), 1) << ser_error_text(com->LastSystemError());
}

bool SimFixture::LineTaken()
{
    const Stopwatch sw;
    // Garbled bytes count as taken too. Counts of 0, 40 and 40 return true after the second pause,
    // the first one without progress.
    std::size_t taken = sim.ReceivedCount() + sim.GarbledCount();
    while (sw.Ms() < 30000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(zortest::kBusyMachineStallMs));
        const std::size_t now = sim.ReceivedCount() + sim.GarbledCount();
        if (now == taken)
            return true;
        taken = now;
    }
    return false;
}

std::vector<uint8_t> SimFixture::ReceivedAfter(uint8_t command)
{
    const std::vector<uint8_t> all = sim.Received();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == command)
            return std::vector<uint8_t>(all.begin() + static_cast<long>(i) + 1, all.end());
    // Not found; a command that came last gives an empty result too.
    return {};
}

bool SendRaw(int h, const std::vector<uint8_t>& bytes)
{
    std::size_t sent = 0;
    const Stopwatch sw;
    while (sent < bytes.size() && sw.Ms() < 5000) {
        const ssize_t n = write(h, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        // No room, or an error: wait at most 10 ms, so that the 5 s limit is checked again.
        pollfd p{h, POLLOUT, 0};
        poll(&p, 1, 10);
    }
    return sent == bytes.size();
}

std::vector<uint8_t> ReceiveRaw(int h, std::size_t n, int timeout_ms)
{
    std::vector<uint8_t> got;
    const Stopwatch sw;
    while (got.size() < n && sw.Ms() < timeout_ms) {
        pollfd p{h, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0)
            continue;
        uint8_t buf[512];
        // Never more than asked for, so later bytes stay on the line for the next read.
        const ssize_t r = read(h, buf, std::min(sizeof buf, n - got.size()));
        if (r > 0)
            got.insert(got.end(), buf, buf + r);
    }
    return got;
}

}  // namespace devlinktest
