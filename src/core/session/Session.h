// The session with a controller: the engine behind the main window. It owns
// the session state, the session object of the open port (m_Com), the worker
// thread that runs one command at a time, and the portal requests of the
// session, which run on a request thread of their own. It takes the window's
// commands, lets SessionFlow decide what each event means, carries the
// decision's steps out and tells the window what to show through its
// listener. Nothing here includes the window or the toolkit.
//
// Threads: every public method is for the GUI thread. The worker and the
// request thread only queue events and call SessionListener::Wake; the
// window answers a wake by calling ProcessEvents on the GUI thread. The
// state is the GUI thread's alone: a run works on its own copy (RunState) and
// hands back what it learnt when its end is handled. The GUI thread never
// waits for the worker, except in Shutdown, which first asks it to stop.
#pragma once

#include "ClickGuard.h"
#include "PortalTransport.h"
#include "RunState.h"
#include "SessionFlow.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// What the session needs from its window. Wake may be called on any thread,
// every other method is called on the GUI thread.
class SessionListener {
public:
    virtual ~SessionListener() = default;

    // Events wait in the session: call Session::ProcessEvents soon, on the
    // GUI thread.
    virtual void Wake() = 0;

    // The controls the session touches take `view`.
    virtual void ApplyView(const SessionView& view) = 0;
    // The keep-alive timer: one-shot for `ms`, or stopped.
    virtual void ArmTimer(int ms) = 0;
    virtual void StopTimer() = 0;
    // The notebook page shown and the mail link's state.
    virtual ViewFacts Facts() = 0;

    // `record` onto the pages, then the window's compatibility check (it
    // may show its boxes). The pages keep their own copy, which the user
    // edits; it comes back only with the commands that carry it. Returns the
    // record as the pages show it: showing corrects a few fields.
    virtual EEConfig ShowRecord(const EEConfig& record) = 0;
    // The same for a record loaded from a parameter file.
    virtual EEConfig ShowLoadedRecord(const EEConfig& record) = 0;
    // The settings of the connected controller's model onto the pages, from
    // the firmware type and variant, in two parts: the board family's (with
    // the factor and the ranges of the lookup as a whole), then the model
    // row's (or the family's fallback's); the box of an unknown model comes
    // between them. ForgetModel when the link is gone.
    virtual void ApplyModel(std::uint32_t type, std::uint32_t variant, ModelPart part) = 0;
    virtual void ForgetModel() = 0;

    // The COM-port dialog. Modal: true when the user confirmed it and the
    // port was written. Modeless: shown, false. At most one is open: while
    // one is, it is raised and false returned.
    virtual bool PortDialog(bool modeless) = 0;
    // The main window closes (the program ends).
    virtual void EndProgram() = 0;
    // The parent of the boxes that belong to the main window.
    virtual void* Window() = 0;
};

// A ComThread that hands the device link's progress on.
class SerCommunication : public ComThread {
public:
    SerCommunication(unsigned int baud, const std::string& device, StopRequestSource* stop,
                     std::function<void(int)> progress);
    void InformProgress_cb(int percent) override;

private:
    std::function<void(int)> m_progress;
};

// Starts a worker thread running `body`; throws std::system_error when the
// system gives none.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

struct SessionSetup {
    explicit SessionSetup(PortalClient client) : portal(std::move(client)) {}

    PortalClient portal;
    RunTiming timing;                  // the device link's waits; the program keeps the defaults
    std::string configPath;            // comm.cfg in the home folder
    std::string updatePath;            // onlineupdate.zfw in the home folder
    std::string errorCaption = "Error"; // caption of the portal client's error boxes
    // A click on the connect button this soon after its label or meaning
    // changed is not taken (the window gives the desktop's double-click
    // time); 0: every click counts.
    std::chrono::milliseconds connectClickGuard{0};
    // The clock of that guard; empty: the steady clock. Tests give their own.
    std::function<ClickGuard::Clock::time_point()> clock;
    // How a run's worker thread is started (empty: std::thread); tests
    // replace it to see a start fail.
    ThreadStarter startThread;
};

class Session {
public:
    Session(SessionListener& listener, SessionSetup setup);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The start: the news request decides online or offline mode (`news`
    // given: taken as the portal's answer, nothing asked), and the first run
    // opens the port named in comm.cfg. Quiet (`firstRun` false and an
    // offline answer): nothing is asked and nothing opened.
    void Start(std::optional<PortalPostResult> news, bool firstRun);
    // A start without portal and port: offline, no box, nothing opened (the
    // screenshot tool).
    void StartOffline();

    // A user command. False when it was refused: closing the window while
    // the firmware is written, or while a decision is carried out (a box is
    // open), when the session closes the window itself once it is done.
    // A close that is not refused ends the session: nothing happens after it.
    bool Command(UserCommand command);
    // A user command that carries the record the pages show: "schreibe
    // Werte" writes exactly it, "Parameter in Datei Speichern" saves it.
    bool Command(UserCommand command, const EEConfig& record);
    // The keep-alive timer expired.
    void TimerExpired();
    // Handles what the threads queued.
    void ProcessEvents();
    // Stops the worker and the portal requests (each sees the stop within a
    // fraction of a second), waits for them and closes the port. Nothing
    // happens afterwards. Called by the destructor at the latest.
    void Shutdown();

    const SessionState& State() const { return m_State; }
    const SessionView& View() const { return m_View; }
    const PortalClient& Portal() const { return m_Setup.portal; }

    // A run has been started and its end not yet handled.
    bool RunActive() const { return m_Run != nullptr; }
    // The command of that run (DONE when none).
    ComCommand_t ActiveCommand() const;
    // Runs started so far, and the command of the latest.
    std::uint64_t RunsStarted() const { return m_RunCounter; }
    ComCommand_t LatestCommand() const { return m_LatestCommand; }
    // A session object exists (a port was opened and not closed again).
    bool HasSessionObject() const;
    // No run, no portal request, no event waiting.
    bool Idle() const;
    // The port's device name of the session object (empty: none).
    std::string SessionDevice() const;

private:
    // Tests set up states no run of the simulator reaches.
    friend struct SessionTestAccess;

    struct Run;
    class Host;
    class PortalEventsOfRun;
    class RequestThread;
    struct Event;

    // Carries a decision out.
    void Apply(Decision decision);
    void Execute(const Step& step);
    void Show(const SessionView& view);
    ClickGuard::Clock::time_point Now() const;
    flow::CommandContext Context();
    void Post(Event event);
    void HandleEvent(Event& event);

    bool CommandWith(UserCommand command, const EEConfig* record);
    void StartRun(ComCommand_t command, std::optional<EEConfig> record);
    // Where no worker thread can be started, the run does not take place
    // and the user is told.
    void Launch(ComCommand_t command, std::optional<EEConfig> record);
    void LaunchPending();
    // A read of the user's under way or waiting gives way to a newer
    // command: a waiting one is dropped, the end of one under way is.
    void SupersedeRecordRead();
    // A user's command overtakes the run under way: its end is dropped, and
    // its portal requests give up; its talk with the controller is never cut
    // short, so that no late answer meets the next command.
    void SupersedeRunUnderWay();
    bool RecordReadPending() const;
    void RunEndedEvent(std::uint64_t id);
    void ReleaseNotice(Run& run);
    void CloseSession();
    void StopRun();
    void StopDownload();

    void StartLogin(std::uint64_t number);
    void Ask(Question question, ConsentPlace place);
    void Report(const std::string& text, bool append, bool show);
    void ShowPendingText();
    void RefuseConsent(int exitCode, bool windowIsParent);

    SessionListener& m_Listener;
    SessionSetup m_Setup;
    SessionState m_State;
    SessionView m_View;
    SessionView m_Shown;     // what the window was last given
    bool m_ShownOnce = false;
    // What the connect button showed and meant, and when that last changed.
    ClickGuard m_ConnectGuard;

    std::unique_ptr<ComThread> m_Com;
    std::shared_ptr<PortalDownloadClient> p_http;
    // The update request of a run reads this between its attempts.
    std::atomic<bool> m_FilePathSelected{false};

    std::unique_ptr<Run> m_Run;          // the run started last, until its end is handled
    // Commands started while a run was under way, in order: each starts once
    // the run before it has ended and its end has been handled.
    struct PendingStart {
        ComCommand_t command;
        std::optional<EEConfig> record; // what a WRITE_EEPROM run writes
    };
    std::deque<PendingStart> m_PendingStarts;
    std::uint64_t m_RunCounter = 0;
    std::atomic<std::uint64_t> m_CurrentRun{0}; // the id of the run under way
    ComCommand_t m_LatestCommand = DONE;

    // The stop request of the runs (cleared when a run starts).
    class StopFlag : public StopRequestSource {
    public:
        bool TestDestroy() override { return flag.load() || (downloadAbort.load() && !downloadEnded.load()); }
        std::atomic<bool> flag{false};
        // The user's abort of a firmware download stops the download only:
        // once it has ended, the restore and the read-back go on.
        std::atomic<bool> downloadAbort{false};
        std::atomic<bool> downloadEnded{false};
    };
    StopFlag m_Stop;
    // The stop request of a run's portal requests: the run's, or a user's
    // command that overtakes a keep-alive run.
    class PortalStopFlag : public StopRequestSource {
    public:
        explicit PortalStopFlag(const StopFlag& run) : m_run(run) {}
        bool TestDestroy() override { return superseded.load() || m_run.flag.load(); }
        std::atomic<bool> superseded{false};

    private:
        const StopFlag& m_run;
    };
    PortalStopFlag m_PortalStop{m_Stop};

    // The pending status text, written by both threads under its lock.
    std::mutex m_MessageLock;
    std::string m_PendingText;

    mutable std::mutex m_EventLock;
    std::deque<Event> m_Events;

    std::unique_ptr<RequestThread> m_Requests;

    bool m_Busy = false;     // a decision is being carried out
    bool m_Ended = false;    // the program ends: nothing happens any more
    bool m_ShutDown = false;
};
