// Helpers for the tests of the session without a window: a listener that
// plays the window (it keeps the view it is given, runs the keep-alive timer
// on a shortened clock, answers the port dialog from a script), a home
// folder of its own with comm.cfg naming the controller simulator, the
// scripted prompter, and a pump that plays the window's event loop.
#pragma once

#include "BootProtocol.h"
#include "ControllerSim.h"
#include "OfflinePortal.h"
#include "RecordBytes.h"
#include "RunTestTiming.h"
#include "ScriptedPrompts.h"
#include "SessionTestAccess.h"
#include "Session.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sessiontest {

using Clock = std::chrono::steady_clock;

// The window as the session sees it.
class FakeWindow : public SessionListener {
public:
    // The keep-alive timer runs this much faster than the program's.
    double timerScale = 0.05;

    FakeWindow();
    ~FakeWindow() override;

    void Wake() override;
    void ApplyView(const SessionView& v) override;
    void ArmTimer(int ms) override;
    void StopTimer() override;
    ViewFacts Facts() override { return facts; }
    // The pages: they keep what they are given to show.
    EEConfig ShowRecord(const EEConfig& record) override
    {
        ++recordsShown;
        pages = record;
        return record;
    }
    EEConfig ShowLoadedRecord(const EEConfig& record) override
    {
        ++loadedRecordsShown;
        pages = record;
        return record;
    }
    void ApplyModel(std::uint32_t type, std::uint32_t, ModelPart part) override
    {
        if (part == ModelPart::Family)
            models.push_back(type);
        modelParts.emplace_back(type, part);
    }
    void ForgetModel() override { ++modelsForgotten; }
    bool PortDialog(bool modeless) override;
    void EndProgram() override { programEnded = true; }
    void* Window() override { return this; }

    // Waits (at most `ms`) for a wake.
    void WaitWake(int ms);
    // The timer is armed and its time has come.
    bool TimerDue() const { return timerMs && Clock::now() >= m_due; }

    SessionView view;
    int applied = 0;
    // The connect button's labels in the order they were shown.
    std::vector<std::string> connectLabels;
    // The views that changed the small status field's text, in order: what
    // a click showed, also where its run has ended before the click returns.
    std::vector<SessionView> smallStatusViews;
    // The first of them after the first `from` that shows `text`, or null.
    const SessionView* SmallShownSince(std::size_t from, const std::string& text) const;
    std::optional<int> timerMs;
    std::vector<int> armedIntervals;
    int timerStops = 0;
    ViewFacts facts;
    int recordsShown = 0;
    int loadedRecordsShown = 0;
    // The record the pages show (and the user edits in the window).
    EEConfig pages{};
    // The firmware type of each model lookup handed over, and every part of
    // it in order.
    std::vector<std::uint32_t> models;
    std::vector<std::pair<std::uint32_t, ModelPart>> modelParts;
    int modelsForgotten = 0;
    std::vector<std::string> portDialogs;
    // Answers a modal port dialog (true: confirmed, comm.cfg written).
    std::function<bool()> portDialogAnswer;
    bool programEnded = false;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_woken = false;
    Clock::time_point m_due{};
};

// What a scenario step expects of the controls afterwards; what is not
// named is not looked at. Written as Expect().Connect(true, "Verbinden").Read(false)...
struct Expect {
    Expect();
    Expect(const Expect&);
    Expect(Expect&&) noexcept;
    Expect& operator=(const Expect&);
    Expect& operator=(Expect&&) noexcept;
    ~Expect();

    std::optional<bool> connectEnabled;
    std::optional<std::string> connectLabel;
    std::optional<bool> read, write, update, loadFile, pages, download;
    std::optional<std::string> statusSmall;
    std::optional<std::string> statusHas;  // the status text holds this
    std::optional<std::string> infoHas;    // the update log holds this
    std::optional<int> gauge;
    std::optional<bool> timerArmed, runActive, connected;

    Expect& Connect(bool enabled, const char* label = nullptr)
    {
        connectEnabled = enabled;
        if (label)
            connectLabel = label;
        return *this;
    }
    Expect& Label(const char* label)
    {
        connectLabel = label;
        return *this;
    }
    Expect& Read(bool on)
    {
        read = on;
        return *this;
    }
    Expect& Write(bool on)
    {
        write = on;
        return *this;
    }
    Expect& Update(bool on)
    {
        update = on;
        return *this;
    }
    Expect& LoadFile(bool on)
    {
        loadFile = on;
        return *this;
    }
    Expect& Pages(bool on)
    {
        pages = on;
        return *this;
    }
    Expect& Download(bool on)
    {
        download = on;
        return *this;
    }
    Expect& Small(const char* text)
    {
        statusSmall = text;
        return *this;
    }
    Expect& Status(const char* part)
    {
        statusHas = part;
        return *this;
    }
    Expect& Info(const char* part)
    {
        infoHas = part;
        return *this;
    }
    Expect& Gauge(int value)
    {
        gauge = value;
        return *this;
    }
    Expect& Timer(bool armed)
    {
        timerArmed = armed;
        return *this;
    }
    Expect& Running(bool active)
    {
        runActive = active;
        return *this;
    }
    Expect& Connected(bool on)
    {
        connected = on;
        return *this;
    }
};

// One step of a scenario: what the user or the controller does, what the
// window's event loop then waits for, and what the controls show after it.
// A step that acts and waits for nothing shows the controls as the act left
// them (a run it started may end at any moment after it); a step that
// neither acts nor waits lets the loop run a moment first.
struct ScenarioStep {
    const char* what;
    std::function<void()> act;    // may be empty
    std::function<bool()> until;  // may be empty
    Expect expect;
};

// A record and bytes of the simulator (its area, its last write) alike, in
// their first `n` bytes.
inline bool SameBytes(const EEConfig& a, const std::vector<uint8_t>& b, std::size_t n = sizeof(EEConfig))
{
    return n <= sizeof a && b.size() >= n && std::memcmp(&a, b.data(), n) == 0;
}

// The offline answer of the news request.
inline PortalPostResult OfflineNews()
{
    return PortalPostResult{false, "HttpSendRequest failed"};
}

// A home folder, a simulator, the scripted prompter and a session.
class SessionTest : public ::testing::Test {
protected:
    SessionTest();
    ~SessionTest() override;

    void SetUp() override;
    void TearDown() override;

    std::string Cfg() const { return home.file("comm.cfg"); }
    void PointAt(const zorsim::ControllerSim& s) { zortest::WriteFileBytes(Cfg(), s.Path()); }

    SessionSetup MakeSetup();

    // A session whose first run has ended and been handled; offline (its
    // notice answered) unless `news` says otherwise.
    // `answers` answer the boxes after the offline notice.
    Session& Make(std::optional<PortalPostResult> news = OfflineNews(), std::vector<PromptAnswer> answers = {});

    // A session that opened the simulator's port at start.
    Session& MakeWithSim();

    // Make() and MakeWithSim() for a session that reports to `listener`
    // instead of the fake window.
    Session& MakeFor(SessionListener& listener, std::optional<PortalPostResult> news,
                     std::vector<PromptAnswer> answers);
    Session& MakeWithSimFor(SessionListener& listener);

    // Plays the window's event loop: handles what the session queued and
    // fires the keep-alive timer when it is due, until `cond` holds.
    bool PumpUntil(const std::function<bool()>& cond, int timeout_ms = 15000);
    void PumpFor(int ms);

    // The run of `command` has ended and its end was handled.
    bool WaitRunEnded(ComCommand_t command, int timeout_ms = 15000);
    // A connect through the button that ends in its first keep-alive run.
    bool Connect();
    // What the window's end does: its timer stops, then the session shuts
    // down. A session made afterwards on the same window gets no tick that
    // was meant for this one.
    void EndSession();

    // Runs the steps in order and checks the controls after each.
    void RunScenario(const std::vector<ScenarioStep>& steps);

    void Check(const Expect& e);

    // The controller answers its next link check 200 ms late (within the
    // wait a test sets in `timing` first); true once that check runs, so
    // that what the test does next comes during a keep-alive run.
    bool UntilASlowLinkCheckRuns();

    // The latest run is of `command` and it is under way / has ended.
    std::function<bool()> Running(ComCommand_t command);
    std::function<bool()> Ended(ComCommand_t command);
    // A run of `command` started during this step has ended (a keep-alive
    // tick, when the step itself starts nothing).
    std::function<bool()> Ticked(ComCommand_t command);
    // A box with this caption has been shown.
    std::function<bool()> BoxShown(const std::string& caption);

    // Login bytes the simulator received (every 'B' on the line).
    std::size_t Logins() const;
    std::size_t CountCommand(uint8_t c) const;

    // The waits of the runs; a paced simulator needs a longer receive
    // time-out (a record of 2048 bytes is 180 ms on the line at 115200).
    RunTiming timing = zortest::RunTestTiming();
    // The connect button's guard and its clock (see SessionSetup); off
    // unless a test sets it.
    std::chrono::milliseconds clickGuard{0};
    std::function<Clock::time_point()> clock;
    // How the sessions made from now on start their worker threads (empty:
    // the program's way).
    ThreadStarter startThread;
    std::uint64_t m_RunsAtStep = 0;

    zortest::TempDir home{"zor_session_core_home"};
    zortest::EnvGuard env;
    zortest::ScriptedPrompts prompts;
    zortest::ScopedPrompts scope{prompts};
    zorsim::ControllerSim sim;
    FakeWindow win;
    std::unique_ptr<Session> session;
};

}  // namespace sessiontest
