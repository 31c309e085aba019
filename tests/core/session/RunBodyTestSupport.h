// Helpers for the tests of the run body: a RunHost that records what a run
// reports, and a fixture with a home folder whose comm.cfg names the
// controller simulator.
#pragma once

#include "ControllerSim.h"
#include "RecordBytes.h"
#include "RunBody.h"
#include "RunState.h"
#include "RunTestTiming.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace runtest {

// RecordingHost creates HostCom objects and HostCom reports back to it, so the HostCom members
// that need the complete host are defined after both classes.
class RecordingHost;

// The session object a run creates here: its progress goes to the host.
class HostCom : public ComThread {
public:
    HostCom(unsigned baud, const std::string& dev, RecordingHost* host);
    void InformProgress_cb(int percent) override;

private:
    // Not owned: the host must outlive each session it created.
    RecordingHost* m_host;
};

// Records everything a run reports. Thread-safe: the run may work on
// another thread than the test.
class RecordingHost : public RunHost, public StopRequestSource {
public:
    enum class Notice {
        Release,    // the window's reaction is done at once
        HoldUntilStop, // the reaction never ends; only a stop ends the wait
    };

    // Atomic because a test may set it while the run reads it on another thread. It answers both
    // TestDestroy() and StopRequested().
    std::atomic<bool> stop{false};
    // This and the two portal answers are plain members, so set them before a run starts on
    // another thread.
    Notice notice = Notice::Release;

    // Portal answers.
    bool pollAnswer = false;
    bool requestAnswer = false;

    bool TestDestroy() override { return stop.load(); }
    bool StopRequested() override { return stop.load(); }

    void SetMessage(const std::string& text) override
    {
        // Only the pending text changes here; it counts as shown once PostMessageEvent() copies
        // it.
        std::lock_guard<std::mutex> g(m_mu);
        m_pending = text;
    }
    void AppendMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_pending += text;
    }
    void PostMessageEvent() override
    {
        std::lock_guard<std::mutex> g(m_mu);
        // The pending text is kept after it is shown, so a later append extends it: set "A", post,
        // append "B", post records "A" and then "AB".
        m_shown.push_back(m_pending);
        m_events.push_back("msg");
    }
    void PostProgress(int percent) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_progress.push_back(percent);
    }
    void DownloadEnded() override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_events.push_back("download-ended");
    }
    void PostSerialError(int error) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_serialErrors.push_back(error);
        m_events.push_back("serial-error");
    }
    void PostConfig2Widgets(const EEConfig& record) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_records.push_back(record);
        m_events.push_back("config2widgets");
    }
    void PostNotice() override
    {
        std::lock_guard<std::mutex> g(m_mu);
        ++m_notices;
        m_events.push_back("notice");
        m_cv.notify_all();
    }
    bool WaitNoticeReaction(RunState&) override
    {
        // With Release the call returns at once, true unless a stop is already requested. With
        // HoldUntilStop the result is false, since only a stop ends the loop.
        std::unique_lock<std::mutex> lk(m_mu);
        if (notice == Notice::HoldUntilStop) {
            // Setting stop does not notify m_cv, so the flag is looked at again at least every 5
            // ms. The wait releases the mutex meanwhile, which lets other threads record and read.
            while (!stop.load())
                m_cv.wait_for(lk, std::chrono::milliseconds(5));
        }
        return !stop.load();
    }
    std::unique_ptr<ComThread> CreateSession(std::uint32_t baud, const std::string& device) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        // Counts sessions created, whether or not their port is opened later.
        ++m_sessions;
        return std::make_unique<HostCom>(baud, device, this);
    }
    void ProductLogin(RunState&) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_events.push_back("login");
    }
    std::string PostDeviceInfoToPortal(RunState&) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_events.push_back("device-info");
        return std::string();
    }
    bool TryOnlineUpdate(const std::string& form, RunState&) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_events.push_back("poll");
        // The form is recorded whatever the scripted answer is, so a test can check what was sent
        // even when the portal refuses.
        m_forms.push_back(form);
        return pollAnswer;
    }
    bool PostEE_Data(const std::string& form, RunState&) override
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_events.push_back("update-request");
        m_forms.push_back(form);
        return requestAnswer;
    }

    // Reached from the session's InformProgress_cb(). It shares one list with PostProgress(), so
    // values from both sources stand in the order they arrived.
    void Progress(int percent)
    {
        std::lock_guard<std::mutex> g(m_mu);
        m_progress.push_back(percent);
    }

    // What was shown (the pending text at each message event).
    std::vector<std::string> Shown() const { return Locked(m_shown); }
    // This and the other list getters return copies, so a test can walk through them while the run
    // goes on recording.
    std::vector<std::string> Events() const { return Locked(m_events); }
    std::vector<int> ProgressValues() const { return Locked(m_progress); }
    std::vector<int> SerialErrors() const { return Locked(m_serialErrors); }
    std::vector<EEConfig> Records() const { return Locked(m_records); }
    std::vector<std::string> Forms() const { return Locked(m_forms); }
    int Notices() const
    {
        std::lock_guard<std::mutex> g(m_mu);
        return m_notices;
    }
    int Sessions() const
    {
        std::lock_guard<std::mutex> g(m_mu);
        return m_sessions;
    }
    int Count(const std::string& event) const
    {
        int n = 0;
        // Events() takes the mutex itself. Locking it here as well would deadlock, since
        // std::mutex is not recursive; ShownContains() follows the same rule with Shown().
        for (const std::string& e : Events())
            n += e == event;
        return n;
    }
    bool ShownContains(const std::string& text) const
    {
        for (const std::string& s : Shown()) {
            if (s.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    // Passing the member by reference reads nothing yet; the copy for the return value is made
    // while the lock is held.
    template <class T>
    T Locked(const T& v) const
    {
        std::lock_guard<std::mutex> g(m_mu);
        return v;
    }

    // Guards the members below; mutable so that the const getters can lock it.
    mutable std::mutex m_mu;
    std::condition_variable m_cv;
    std::string m_pending;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_events;
    std::vector<int> m_progress;
    std::vector<int> m_serialErrors;
    std::vector<EEConfig> m_records;
    std::vector<std::string> m_forms;
    int m_notices = 0;
    int m_sessions = 0;
};

inline HostCom::HostCom(unsigned baud, const std::string& dev, RecordingHost* host)
    : ComThread(baud, dev.c_str(), host), m_host(host)
{
}

inline void HostCom::InformProgress_cb(int percent)
{
    m_host->Progress(percent);
}

using zortest::RecordVector;
using zortest::SameRecord;

// A home folder whose comm.cfg names the simulator.
class RunFixture : public ::testing::Test {
protected:
    // The simulator has to be started before its path is written to comm.cfg. If the start fails,
    // the assertion ends SetUp() and the test body is not run.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        cfg = home.file("comm.cfg");
        zortest::WriteFileBytes(cfg, sim.Path());
    }

    // The inputs of a first run of `command`, as the window would hand them.
    RunState Fresh(ComCommand_t command)
    {
        RunState s;
        s.command = command;
        s.configPath = cfg;
        s.updatePath = home.file("onlineupdate.zfw");
        s.timing = zortest::RunTestTiming();
        s.baud.value = 9600;
        s.firstConnect.value = true;
        s.doOnlineSearchCyclic.value = true;
        // The record starts out marked invalid, so a test cannot mistake it for one read from the
        // controller.
        MarkConfigInvalid(s.config.value);
        return s;
    }

    // The inputs of the next run: the previous run's outputs and its session.
    static RunState Next(RunState& prev, ComCommand_t command)
    {
        // Only the fields listed here carry over; the others start from their defaults. A new
        // RunState field that must survive from one run to the next has to be added here.
        RunState s;
        s.command = command;
        s.configPath = prev.configPath;
        s.updatePath = prev.updatePath;
        s.timing = prev.timing;
        s.forceRecoverFirmware = prev.forceRecoverFirmware;
        s.onlineUpdateActive = prev.onlineUpdateActive;
        s.onlineConnectActive = prev.onlineConnectActive;
        s.noInternet = prev.noInternet;
        s.baud.value = prev.baud();
        s.config.value = prev.config();
        s.hwHeader.value = prev.hwHeader();
        s.fwTarget.value = prev.fwTarget();
        s.accessKey.value = prev.accessKey();
        s.configGotten.value = prev.configGotten();
        s.doOnlineSearchCyclic.value = prev.doOnlineSearchCyclic();
        s.firstConnect.value = prev.firstConnect();
        s.downloadSuccess.value = prev.downloadSuccess();
        // The session moves, so prev no longer has it and cannot serve as the start of a second
        // follow-up run on the same connection.
        s.session = std::move(prev.session);
        return s;
    }

    // A logged-in session after a complete login.
    RunState Connected()
    {
        // The state is returned even when the login fails: EXPECT_EQ marks the test as failed but
        // does not stop it, and ASSERT_EQ cannot be used in a function that returns a value.
        RunState s = Fresh(LOGIN_TARGET);
        EXPECT_EQ(RunCommand(s, host), LOGIN_TARGET_DONE);
        return s;
    }

    // Members are destroyed in reverse order, so the folder outlasts the simulator. The host goes
    // first, hence a RunState whose session points to it must be gone before the fixture is.
    zortest::TempDir home{"zor_run_home"};
    zorsim::ControllerSim sim;
    std::string cfg;
    RecordingHost host;
};

// Polls until cond holds; false after timeout_ms.
inline bool WaitFor(const std::function<bool()>& cond, int timeout_ms)
{
    return zorsim::ControllerSim::WaitUntil(cond, timeout_ms);
}

} // namespace runtest
