// Helpers for the device link tests: a ComThread that records its progress
// and status texts, a stop request the test can set, a fixture that starts
// the controller simulator, and a stopwatch.
#pragma once

#include "ComThread.h"
#include "ControllerSim.h"
#include "serial.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

inline std::vector<uint8_t> RecordBytes(const EEConfig& c)
{
    std::vector<uint8_t> v(sizeof c);
    std::memcpy(v.data(), &c, sizeof c);
    return v;
}

// Starts the simulator; Open() connects a RecordingCom to it.
class SimFixture : public ::testing::Test {
protected:
    // The receive time-out T these tests run with.
    virtual long RecvTimeout() const { return 200; }

    void SetUp() override
    {
        serial_recv_timeout = RecvTimeout();
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        path = sim.Path();
    }

    void TearDown() override
    {
        com.reset();
        sim.Stop();
        serial_recv_timeout = 1000;
    }

    // Opens the PC side at baud. With logged_in the controller starts logged
    // in at the same rate, so a test can go straight to its command.
    void Open(unsigned baud = 115200, bool logged_in = true)
    {
        if (logged_in) {
            sim.SetBaud(baud);
            sim.SetLoginState(zorsim::LoginState::LoggedIn);
        }
        com = std::make_unique<RecordingCom>(baud, path.c_str(), &stop);
        ComTiming timing;
        timing.recv_timeout_ms = RecvTimeout();
        com->SetTiming(timing);
        ASSERT_EQ(com->ComOpen(), 1) << ser_error_text(com->LastSystemError());
    }

    // Bytes the controller received after the first occurrence of command.
    std::vector<uint8_t> ReceivedAfter(uint8_t command)
    {
        const std::vector<uint8_t> all = sim.Received();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == command)
                return std::vector<uint8_t>(all.begin() + static_cast<long>(i) + 1, all.end());
        return {};
    }

    zorsim::ControllerSim sim;
    std::string path;
    StopFlag stop;
    std::unique_ptr<RecordingCom> com;
};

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
