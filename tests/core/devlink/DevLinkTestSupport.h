// Helpers for the device link tests: a ComThread that records its progress
// and status texts, a stop request the test can set, a fixture that starts
// the controller simulator, and a stopwatch.
//
// The protocol tests run their sessions at a tenth of the program's time-outs
// and waits, with room for a busy machine (TestTiming()); test_devlink_realtime
// shows, one by one, that a session as the program makes it uses the
// program's values.
#pragma once

#include "ComThread.h"
#include "ControllerSim.h"
#include "RecordBytes.h"
#include "RunTestTiming.h"
#include "serial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace devlinktest {

class StopFlag : public StopRequestSource {
public:
    bool TestDestroy() override { return stop.load(); }
    std::atomic<bool> stop{false};
};

// A session object like the window's: it records what the hooks get.
class RecordingCom : public ComThread {
public:
    using ComThread::ComThread;
    void InformProgress_cb(int percent) override
    {
        progress.push_back(percent);
        if (on_progress)
            on_progress(percent);
    }
    void ComPostMessage(int, int, int, const char* str) override
    {
        std::lock_guard<std::mutex> lock(mu);
        messages.emplace_back(str ? str : "");
    }
    std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> lock(mu);
        return messages;
    }
    std::vector<int> progress;
    std::function<void(int)> on_progress;

private:
    std::mutex mu;
    std::vector<std::string> messages;
};

// Runs action on its own thread after ms, unless Cancel() or the destructor
// comes first; Cancel() waits for an action that has begun.
class DelayedAction {
public:
    DelayedAction(int ms, std::function<void()> action)
        : m_thread([this, ms, action = std::move(action)] {
              std::unique_lock<std::mutex> lock(m_mu);
              if (m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_cancelled; }))
                  return;
              lock.unlock();
              action();
          })
    {
    }
    ~DelayedAction() { Cancel(); }
    DelayedAction(const DelayedAction&) = delete;
    DelayedAction& operator=(const DelayedAction&) = delete;
    void Cancel()
    {
        {
            std::lock_guard<std::mutex> lock(m_mu);
            m_cancelled = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mu;
    std::condition_variable m_cv;
    bool m_cancelled = false;
    std::thread m_thread; // last: starts once the members above exist
};

class Stopwatch {
public:
    Stopwatch() : m_start(std::chrono::steady_clock::now()) {}
    long long Ms() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

// Slack added to every upper time bound: the tests run on loaded machines.
constexpr long long kSlackMs = 1500;

// The scale of the protocol tests' sessions: a tenth of the program's times,
// except that no wait for an answer is shorter than a thread may wait for
// the processor on a busy machine (zortest::ScaledLinkTiming). A test that
// waits for silence sets a shorter time itself.
constexpr double kTestScale = 0.1;
inline ComTiming TestTiming()
{
    return zortest::ScaledLinkTiming(kTestScale);
}

using zortest::RecordVector;

// Starts the simulator; Open() connects a RecordingCom to it, running at
// the fixture's timing.
class SimFixture : public ::testing::Test {
protected:
    SimFixture();
    ~SimFixture() override;

    void SetUp() override;
    void TearDown() override;

    // The receive time-out T of the fixture's sessions.
    long T() const { return timing.recv_timeout_ms; }
    // What a drain on a quiet line costs.
    long DrainMs() const { return 2 * timing.drain_timeout_ms; }
    // Gives the simulator time to take what is already on the line before
    // the test looks at what it received.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }
    // Waits until the simulator has taken all that waits for it on the line,
    // however much that is: it took nothing for as long as a busy machine
    // may keep its thread waiting. False when it is still taking after 30 s.
    bool LineTaken();
    // True when the calling thread's serial layer has its own values again
    // (a session applies its timing only while one of its operations runs).
    static bool LayerAtDefaults()
    {
        return serial_recv_timeout == kSerRecvTimeoutMs && serial_drain_timeout == kSerDrainTimeoutMs
            && serial_drain_limit == kSerDrainLimitMs && serial_send_stall == kSerSendStallMs;
    }

    // Opens the PC side at baud. With logged_in the controller starts logged
    // in at the same rate, so a test can go straight to its command.
    void Open(unsigned baud = 115200, bool logged_in = true);

    // Bytes the controller received after the first occurrence of command.
    std::vector<uint8_t> ReceivedAfter(uint8_t command);

    ComTiming timing = TestTiming();
    zorsim::ControllerSim sim;
    std::string path;
    StopFlag stop;
    std::unique_ptr<RecordingCom> com;
};

// Writes to the port's descriptor until the pseudo-terminal takes nothing
// more, also after the kernel has moved what it had to the other side's
// buffer: a send then waits for room that never comes (nobody reads).
inline void FillUntilStalled(int h)
{
    std::vector<uint8_t> chunk(4096, 0xAA);
    int quiet_rounds = 0;
    while (quiet_rounds < 3) {
        bool took = false;
        while (write(h, chunk.data(), chunk.size()) > 0)
            took = true;
        quiet_rounds = took ? 0 : quiet_rounds + 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The PC side's bytes without a session, on the port's descriptor: sends
// all of `bytes`, or reads `n` bytes (fewer when they do not come within
// timeout_ms).
bool SendRaw(int h, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReceiveRaw(int h, std::size_t n, int timeout_ms);

// A temporary file that is removed at the end of the test.
class TempFile {
public:
    explicit TempFile(const std::vector<uint8_t>& content)
    {
        char name[] = "/tmp/zor_devlink_XXXXXX";
        const int fd = mkstemp(name);
        m_name = name;
        if (fd >= 0) {
            if (!content.empty())
                (void)!write(fd, content.data(), content.size());
            close(fd);
        }
    }
    ~TempFile() { std::remove(m_name.c_str()); }
    const char* Name() const { return m_name.c_str(); }

private:
    std::string m_name;
};

} // namespace devlinktest
