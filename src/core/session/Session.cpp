#include "Session.h"

#include "CommConfigFile.h"
#include "ControllerTypes.h"
#include "ParameterFile.h"
#include "PortalLogin.h"
#include "PortalRequests.h"
#include "RunBody.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <type_traits>

namespace {

// False for every step: the last branch of Session::Execute names the step
// it was not written for.
template <class> inline constexpr bool kStepNotHandled = false;

// The runs of the keep-alive cycle and the update request after a connect:
// a user's command may overtake them.
bool IsKeepAliveCommand(ComCommand_t c)
{
    return c == LINK_CHECK || c == TRY_ONLINE_UPDATE || c == TRY_ONLINE_CONNECT;
}

// Whether the device exists. Looked at, never opened: opening would raise
// the modem lines and take the port's lock.
bool IsComPortAvailable(const std::string& name)
{
    struct stat st;
    if (::stat(name.c_str(), &st) == 0)
        return true;
    return errno == EACCES; // it exists, but is not ours to look into
}

} // namespace

// ---------------------------------------------------------------------------
// What the threads queue for the GUI thread
// ---------------------------------------------------------------------------

struct Session::Event {
    enum class Kind;
    explicit Event(Kind k, std::uint64_t r = 0) : kind(k), run(r) {}

    enum class Kind {
        ShowPending,   // the pending status text is to be shown
        Progress,      // `value`: percent
        SerialError,   // `value`: the system's reason
        Notice,        // a login's early notice
        ReadBack,      // the record read back after a firmware write
        UpdateSaved,   // the update poll saved a downloaded update file
        RunEnded,
        PortalError,   // `text`: an error of the portal client
        LoginDone,
        NewsDone,
        Command,       // a user command that came while a decision was carried out
        Timer,         // the timer expired while a decision was carried out
    };
    Kind kind;
    std::uint64_t run = 0;
    std::uint64_t login = 0;   // LoginDone: the login's number
    int value = 0;
    std::string text;
    EEConfig record{};
    LoginResult loginResult;
    PortalPostResult news;
    UserCommand command = UserCommand::Connect;
    std::optional<EEConfig> commandRecord; // what the command carries
};

// ---------------------------------------------------------------------------
// The run under way
// ---------------------------------------------------------------------------

struct Session::Run {
    std::uint64_t id = 0;
    RunState state;
    std::thread thread;
    std::shared_ptr<PortalDownloadClient> http;
    // A user's command superseded it: its end is dropped.
    bool superseded = false;
    // The session was closed while the run held its session object: it is
    // closed when the run hands it back.
    bool closeSessionAtEnd = false;
    // The handshake of the login's early notice.
    std::mutex lock;
    std::condition_variable changed;
    bool noticeWaiting = false;
    bool noticeReleased = false;
};

// What the portal client tells the session from a run.
class Session::PortalEventsOfRun : public PortalEvents {
public:
    PortalEventsOfRun(Session& s, std::uint64_t run) : m_s(s), m_run(run) {}
    void SetMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> g(m_s.m_MessageLock);
        m_s.m_PendingText = text;
    }
    void AppendMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> g(m_s.m_MessageLock);
        m_s.m_PendingText += text;
    }
    void PostThreadMsgEvent() override { m_s.Post(Event{Event::Kind::ShowPending, m_run}); }
    void PostThreadEvent() override { m_s.Post(Event{Event::Kind::UpdateSaved, m_run}); }
    void LogError(const std::string& text) override
    {
        Event e{Event::Kind::PortalError, m_run};
        e.text = text;
        m_s.Post(std::move(e));
    }

private:
    Session& m_s;
    std::uint64_t m_run;
};

// What a run needs from the session; called on the worker thread.
class Session::Host : public RunHost {
public:
    Host(Session& s, Run& run) : m_s(s), m_run(run), m_portalEvents(s, run.id) {}

    bool StopRequested() override { return m_s.m_Stop.TestDestroy(); }
    void SetMessage(const std::string& text) override { m_portalEvents.SetMessage(text); }
    void AppendMessage(const std::string& text) override { m_portalEvents.AppendMessage(text); }
    void PostMessageEvent() override { m_portalEvents.PostThreadMsgEvent(); }
    void PostProgress(int percent) override
    {
        Event e{Event::Kind::Progress, m_run.id};
        e.value = percent;
        m_s.Post(std::move(e));
    }
    void DownloadEnded() override { m_s.m_Stop.downloadEnded = true; }
    void PostSerialError(int error) override
    {
        Event e{Event::Kind::SerialError, m_run.id};
        e.value = error;
        m_s.Post(std::move(e));
    }
    void PostConfig2Widgets(const EEConfig& record) override
    {
        Event e{Event::Kind::ReadBack, m_run.id};
        e.record = record;
        m_s.Post(std::move(e));
    }
    void PostNotice() override
    {
        {
            std::lock_guard<std::mutex> g(m_run.lock);
            m_run.noticeWaiting = true;
            m_run.noticeReleased = false;
        }
        m_s.Post(Event{Event::Kind::Notice, m_run.id});
    }
    bool WaitNoticeReaction(RunState&) override
    {
        std::unique_lock<std::mutex> lk(m_run.lock);
        m_run.changed.wait(lk, [this] { return m_run.noticeReleased || m_s.m_Stop.TestDestroy(); });
        m_run.noticeWaiting = false;
        // A stop seen here ends the login, even when the reaction was done.
        return !m_s.m_Stop.TestDestroy();
    }
    std::unique_ptr<ComThread> CreateSession(std::uint32_t baud, const std::string& device) override
    {
        // The session object outlives this run: its progress goes to the run
        // under way at the time.
        Session* s = &m_s;
        return std::make_unique<SerCommunication>(baud, device, &m_s.m_Stop, [s](int percent) {
            Event e{Event::Kind::Progress, s->m_CurrentRun.load()};
            e.value = percent;
            s->Post(std::move(e));
        });
    }
    void ProductLogin(RunState& state) override
    {
        const LoginResult r = ::ProductLogin(
            m_s.m_Setup.portal, LoginInputFor(state.onlineConnectActive, state.hwHeader(), state.fwTarget()),
            &m_s.m_PortalStop);
        if (!r.sent)
            return;
        state.accessKey.Set(r.access_key);
        state.latestSwVersion.Set(r.latest_version);
        state.pendingLogin.Set({r.status_word, r.lock_the_portal_button, r.mail_target});
    }
    std::string PostDeviceInfoToPortal(RunState& state) override
    {
        return ::PostDeviceInfoToPortal(m_s.m_Setup.portal, PortalDeviceValuesOf(state), &m_s.m_PortalStop);
    }
    bool TryOnlineUpdate(const std::string& form, RunState& state) override
    {
        return ::TryOnlineUpdate(m_s.m_Setup.portal, form, state.downloadSuccess(), m_portalEvents,
                                 &m_s.m_PortalStop);
    }
    bool PostEE_Data(const std::string& form, RunState&) override
    {
        return ::PostEE_Data(m_run.http.get(), form, m_s.m_FilePathSelected, m_portalEvents, &m_s.m_PortalStop);
    }

private:
    Session& m_s;
    Run& m_run;
    PortalEventsOfRun m_portalEvents;
};

// ---------------------------------------------------------------------------
// The portal requests of the session: one thread, one request at a time, in
// the order they were asked for.
// ---------------------------------------------------------------------------

class Session::RequestThread {
public:
    using Job = std::function<void(StopRequestSource&)>;

    RequestThread() : m_thread([this] { Loop(); }) {}
    ~RequestThread() { Stop(); }

    void Post(Job job)
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            if (m_stopping)
                return;
            m_jobs.push_back(std::move(job));
        }
        m_changed.notify_all();
    }
    // True while a request runs or waits.
    bool Busy() const
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_running || !m_jobs.empty();
    }
    // Ends the running request (it sees the stop within a fraction of a
    // second), drops the waiting ones and waits for the thread.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_stopping = true;
            m_jobs.clear();
        }
        m_stop.flag = true;
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lk(m_lock);
        for (;;) {
            m_changed.wait(lk, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_running = true;
            lk.unlock();
            job(m_stop);
            lk.lock();
            m_running = false;
        }
    }

    StopFlag m_stop;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread; // last: the loop uses everything above
};

// ---------------------------------------------------------------------------
// The session class
// ---------------------------------------------------------------------------

SerCommunication::SerCommunication(unsigned int baud, const std::string& device, StopRequestSource* stop,
                                   std::function<void(int)> progress)
    : ComThread(baud, device.c_str(), stop), m_progress(std::move(progress))
{
}

void SerCommunication::InformProgress_cb(int percent)
{
    if (m_progress)
        m_progress(percent > 100 ? 100 : percent);
}

// ---------------------------------------------------------------------------
// Construction, start, end
// ---------------------------------------------------------------------------

Session::Session(SessionListener& listener, SessionSetup setup)
    : m_Listener(listener), m_Setup(std::move(setup)), m_ConnectGuard(m_Setup.connectClickGuard),
      m_Requests(std::make_unique<RequestThread>())
{
    InvalidateConfig(m_State);
}

Session::~Session()
{
    Shutdown();
}

void Session::Start(std::optional<PortalPostResult> news, bool firstRun)
{
    Show(m_View);
    if (news) {
        Apply(flow::NewsAnswered(m_State, m_View, DecideNews(*news)));
    } else {
        const PortalClient* portal = &m_Setup.portal;
        m_Requests->Post([this, portal](StopRequestSource& stop) {
            Event e{Event::Kind::NewsDone};
            e.news = ::GetOnlineNews(*portal, &stop);
            Post(std::move(e));
        });
    }
    if (firstRun) {
        std::printf("Main-Thread stops and starts new-Thread...\n");
        std::printf("starting thread...\n");
        std::fflush(stdout);
        StartRun(DONE, std::nullopt);
    }
}

void Session::StartOffline()
{
    m_State.m_OnlineUpdateActive = false;
    m_State.m_OnlineConnectActive = false;
    m_State.m_NoInternet = true;
    Show(m_View);
}

void Session::Shutdown()
{
    if (m_ShutDown)
        return;
    m_ShutDown = true;
    m_Ended = true;
    m_PendingStarts.clear();
    m_Stop.flag = true;
    if (m_Run) {
        {
            std::lock_guard<std::mutex> g(m_Run->lock);
        }
        m_Run->changed.notify_all();
        if (m_Run->thread.joinable())
            m_Run->thread.join();
        if (m_Run->state.session && !m_Com)
            m_Com = std::move(m_Run->state.session);
        m_Run.reset();
    }
    m_Requests->Stop();
    CloseSession();
}

// ---------------------------------------------------------------------------
// Events in
// ---------------------------------------------------------------------------

void Session::Post(Event event)
{
    {
        std::lock_guard<std::mutex> g(m_EventLock);
        m_Events.push_back(std::move(event));
    }
    m_Listener.Wake();
}

bool Session::Command(UserCommand command)
{
    return CommandWith(command, nullptr);
}

bool Session::Command(UserCommand command, const EEConfig& record)
{
    return CommandWith(command, &record);
}

bool Session::CommandWith(UserCommand command, const EEConfig* record)
{
    if (m_Ended)
        return true;
    // A click meant for what the connect button showed a moment ago.
    if (command == UserCommand::Connect && !m_ConnectGuard.Accepts(Now()))
        return true;
    if (m_Busy) {
        // A modal box of a decision is open: the command follows it. A close
        // request keeps the window until then; it is carried out (or refused,
        // while the firmware is written) once the decision is done.
        Event e{Event::Kind::Command};
        e.command = command;
        if (record)
            e.commandRecord = *record;
        Post(std::move(e));
        return command != UserCommand::CloseWindow;
    }
    const Decision d = flow::Command(m_State, m_View, command, Context(), record);
    const bool refused = d.refused;
    if (command == UserCommand::CloseWindow && !refused) {
        // The window closes now: nothing happens any more, no box of a run
        // that ends meanwhile.
        m_Ended = true;
        m_Listener.StopTimer();
        return true;
    }
    Apply(d);
    ProcessEvents();
    return !refused;
}

void Session::TimerExpired()
{
    if (m_Ended)
        return;
    if (m_Busy) {
        Post(Event{Event::Kind::Timer});
        return;
    }
    Apply(flow::TimerExpired(m_State, m_View, m_Listener.Facts(), RunActive()));
    ProcessEvents();
}

void Session::ProcessEvents()
{
    if (m_Busy)
        return; // the decision under way handles them when it is done
    for (;;) {
        if (m_Ended) {
            std::lock_guard<std::mutex> g(m_EventLock);
            m_Events.clear();
            return;
        }
        std::optional<Event> e;
        {
            std::lock_guard<std::mutex> g(m_EventLock);
            if (m_Events.empty())
                return;
            e = std::move(m_Events.front());
            m_Events.pop_front();
        }
        HandleEvent(*e);
    }
}

void Session::HandleEvent(Event& e)
{
    const bool currentRun = m_Run && e.run == m_Run->id;
    switch (e.kind) {
    case Event::Kind::ShowPending:
        ShowPendingText();
        break;
    case Event::Kind::Progress:
        Apply(flow::Progress(m_State, m_View, e.value));
        break;
    case Event::Kind::SerialError:
        Apply(flow::SerialError(m_State, m_View, e.value));
        break;
    case Event::Kind::Notice:
        if (!currentRun)
            break;
        // The run waits for this reaction; one the user aborted is left to
        // end.
        if (!m_State.connectAborted && !m_Stop.TestDestroy()) {
            m_State.m_Command = DONE;
            Apply(flow::NoticeFromTarget(m_State, m_View));
        }
        if (m_Run)
            ReleaseNotice(*m_Run);
        break;
    case Event::Kind::ReadBack:
        if (currentRun)
            Apply(flow::RecordReadBack(m_State, m_View, e.record));
        break;
    case Event::Kind::UpdateSaved:
        if (currentRun) {
            const std::string path = m_Setup.portal.UpdateFilePath();
            Apply(flow::UpdateDownloaded(m_State, m_View, path, CheckUpdateFile(path, m_State.m_HW_Fileheader)));
        }
        break;
    case Event::Kind::RunEnded:
        RunEndedEvent(e.run);
        break;
    case Event::Kind::PortalError: {
        PromptBox(e.text, m_Setup.errorCaption, PromptButtons::Ok, PromptIcon::Error, m_Listener.Window());
        break;
    }
    case Event::Kind::LoginDone: {
        flow::LoginAnswer a;
        a.number = e.login;
        a.sent = e.loginResult.sent;
        a.accessKey = e.loginResult.access_key;
        a.latestVersion = e.loginResult.latest_version;
        a.statusWord = e.loginResult.status_word;
        a.lockPortalButton = e.loginResult.lock_the_portal_button;
        a.mailTarget = e.loginResult.mail_target;
        Apply(flow::LoginAnswered(m_State, m_View, a, m_Listener.Facts(), RunActive()));
        break;
    }
    case Event::Kind::NewsDone:
        Apply(flow::NewsAnswered(m_State, m_View, DecideNews(e.news)));
        break;
    case Event::Kind::Command: {
        const Decision d = flow::Command(m_State, m_View, e.command, Context(),
                                         e.commandRecord ? &*e.commandRecord : nullptr);
        // A close request that waited for a decision: the window stayed open
        // meanwhile and is closed now, unless the close is refused.
        const bool close = e.command == UserCommand::CloseWindow && !d.refused;
        Apply(d);
        if (close && !m_Ended)
            Execute(step::EndProgram{});
        break;
    }
    case Event::Kind::Timer:
        Apply(flow::TimerExpired(m_State, m_View, m_Listener.Facts(), RunActive()));
        break;
    }
}

flow::CommandContext Session::Context()
{
    flow::CommandContext c;
    c.facts = m_Listener.Facts();
    c.runActive = RunActive();
    const CommConfigRead cfg = ReadCommConfigFile(m_Setup.configPath);
    c.commConfigExists = cfg.kind == CommConfigKind::File;
    if (cfg.kind == CommConfigKind::NotAFile || cfg.kind == CommConfigKind::Unreadable)
        c.commConfigProblem = CommConfigProblemText(cfg, m_Setup.configPath);
    c.portNamedExists = cfg.kind != CommConfigKind::File || IsComPortAvailable(cfg.name);
    c.recordReadPending = RecordReadPending();
    return c;
}

// ---------------------------------------------------------------------------
// Decisions out
// ---------------------------------------------------------------------------

ClickGuard::Clock::time_point Session::Now() const
{
    return m_Setup.clock ? m_Setup.clock() : ClickGuard::Clock::now();
}

void Session::Show(const SessionView& view)
{
    // The button's meaning may change with the state alone: looked at on
    // every show, also when the controls stay as they were.
    m_ConnectGuard.Show(ConnectButtonLook(m_State, view), Now());
    if (m_ShownOnce && view == m_Shown)
        return;
    m_Shown = view;
    m_ShownOnce = true;
    m_Listener.ApplyView(view);
}

void Session::Apply(Decision d)
{
    // The session stays usable whatever a step throws.
    struct BusyScope {
        explicit BusyScope(bool& busy) : m_busy(busy), m_outer(!busy) { m_busy = true; }
        ~BusyScope()
        {
            if (m_outer)
                m_busy = false;
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        bool& m_busy;
        bool m_outer;
    } busy(m_Busy);
    m_State = std::move(d.state);
    m_View = std::move(d.view);
    m_FilePathSelected = m_State.m_file_path_selected;
    for (const PlannedStep& p : d.steps) {
        if (m_Ended)
            break;
        Show(p.view);
        Execute(p.step);
    }
    if (!m_Ended)
        Show(m_View);
}

void Session::Execute(const Step& step)
{
    std::visit(
        [this](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, step::StartRun>) {
                StartRun(s.command, s.record);
            } else if constexpr (std::is_same_v<T, step::StopRun>) {
                StopRun();
            } else if constexpr (std::is_same_v<T, step::StopDownload>) {
                StopDownload();
            } else if constexpr (std::is_same_v<T, step::SupersedeRecordRead>) {
                SupersedeRecordRead();
            } else if constexpr (std::is_same_v<T, step::ArmTimer>) {
                m_Listener.ArmTimer(s.ms);
            } else if constexpr (std::is_same_v<T, step::StopTimer>) {
                m_Listener.StopTimer();
            } else if constexpr (std::is_same_v<T, step::CloseSession>) {
                CloseSession();
            } else if constexpr (std::is_same_v<T, step::Report>) {
                Report(s.text, s.append, s.show);
            } else if constexpr (std::is_same_v<T, step::Login>) {
                StartLogin(s.number);
            } else if constexpr (std::is_same_v<T, step::Logout>) {
                // The decision has forgotten the device by now: the step
                // carries its key and serial number.
                const PortalClient* portal = &m_Setup.portal;
                const std::string key = s.accessKey;
                const std::uint32_t serial = s.serial;
                m_Requests->Post([portal, key, serial](StopRequestSource& stop) {
                    ::ProductLogout(*portal, true, key, serial, &stop);
                });
            } else if constexpr (std::is_same_v<T, step::ReportUpdateDone>) {
                const PortalClient* portal = &m_Setup.portal;
                const std::string key = m_State.m_AccessKey;
                const std::uint32_t serial = m_State.m_HW_Fileheader.HW_SerialNumber;
                const std::uint32_t version = m_State.m_FW_FileheaderTarget.FW_Version;
                const std::uint32_t variant = m_State.m_FW_FileheaderTarget.FW_Variant;
                m_Requests->Post([=](StopRequestSource& stop) {
                    ::PostUpdateDone(*portal, key, serial, version, variant, &stop);
                });
            } else if constexpr (std::is_same_v<T, step::ReplaceDownloadClient>) {
                p_http = std::make_shared<PortalDownloadClient>(m_Setup.portal);
            } else if constexpr (std::is_same_v<T, step::Box>) {
                PromptMessage m = s.message;
                m.parent = s.windowIsParent ? m_Listener.Window() : nullptr;
                Prompts().Message(m);
            } else if constexpr (std::is_same_v<T, step::Ask>) {
                Ask(s.question, s.place);
            } else if constexpr (std::is_same_v<T, step::EndProgram>) {
                m_Ended = true;
                m_Listener.StopTimer();
                m_Listener.EndProgram();
            } else if constexpr (std::is_same_v<T, step::RefuseConsent>) {
                RefuseConsent(s.exitCode, s.windowIsParent);
            } else if constexpr (std::is_same_v<T, step::CreateConsentRecord>) {
                WriteCommConfig(m_Setup.configPath, std::string());
            } else if constexpr (std::is_same_v<T, step::PortDialog>) {
                const bool confirmed = m_Listener.PortDialog(s.modeless);
                if (!s.modeless)
                    Apply(flow::PortDialogClosed(m_State, m_View, confirmed, Context()));
            } else if constexpr (std::is_same_v<T, step::ShowRecord>) {
                m_State.Config = m_Listener.ShowRecord(s.record);
            } else if constexpr (std::is_same_v<T, step::ShowLoadedRecord>) {
                m_State.Config = m_Listener.ShowLoadedRecord(s.record);
            } else if constexpr (std::is_same_v<T, step::ApplyModel>) {
                m_Listener.ApplyModel(s.type, s.variant, s.part);
            } else if constexpr (std::is_same_v<T, step::ForgetModel>) {
                m_Listener.ForgetModel();
            } else if constexpr (std::is_same_v<T, step::SaveBackup>) {
                const bool saved = SaveBackupRecord(m_State.m_HW_Fileheader, m_State.Config, m_Listener.Window()) > 0;
                m_View.info.text += saved ? s.okText : s.failText;
            } else if constexpr (std::is_same_v<T, step::LoadParameterFile>) {
                EEConfig loaded{};
                const bool read = ChooseAndReadParameterFile(&loaded, m_Listener.Window()) == FileOutcome::Done;
                Apply(flow::ParameterFileEnded(m_State, m_View, read ? &loaded : nullptr));
            } else if constexpr (std::is_same_v<T, step::SaveParameterFile>) {
                ChooseAndWriteParameterFile(s.record, m_Listener.Window());
                Apply(flow::ParameterFileEnded(m_State, m_View, nullptr));
            } else if constexpr (std::is_same_v<T, step::PickUpdateFile>) {
                const std::optional<std::string> picked =
                    Prompts().File(UpdateFileOpenRequest(m_State.m_HW_Fileheader, m_Listener.Window()));
                const std::string path = picked.value_or(std::string());
                const UpdateFileCheck check =
                    path.empty() ? UpdateFileCheck{} : CheckUpdateFile(path, m_State.m_HW_Fileheader);
                Apply(flow::UpdateFilePicked(m_State, m_View, path, check));
            } else if constexpr (std::is_same_v<T, step::PlanUpdate>) {
                // The very file the run will flash is checked again now: it may
                // have changed on the disk since it was chosen.
                const std::string path = FirstLineOf(m_View.file);
                UpdateStartInputs in;
                in.file = CheckUpdateFile(path, m_State.m_HW_Fileheader);
                in.hw = m_State.m_HW_Fileheader;
                in.installed = m_State.m_FW_FileheaderTarget;
                in.firmware_valid_for_hw = m_State.m_FW_ValidForHW;
                in.preserve_config = m_View.preserveChecked;
                const UpdateStartDecision decision = DecideUpdateStart(in, m_Listener.Window());
                Apply(flow::UpdatePlanned(m_State, m_View, path, in.file, decision));
            } else if constexpr (std::is_same_v<T, step::PressUpdate>) {
                Event e{Event::Kind::Command};
                e.command = UserCommand::Update;
                Post(std::move(e));
            } else if constexpr (std::is_same_v<T, step::Print>) {
                std::fputs(s.line.c_str(), stdout);
                std::fflush(stdout);
            } else {
                static_assert(kStepNotHandled<T>, "Session::Execute does not carry this step out");
            }
        },
        step);
}

void Session::Ask(Question question, ConsentPlace place)
{
    PromptMessage m;
    m.buttons = PromptButtons::YesNo;
    m.icon = PromptIcon::Question;
    switch (question) {
    case Question::Consent:
        m = ConsentQuestion(place, m_Listener.Window());
        break;
    case Question::AbortDownload:
        m.text = "Soll das Firmware-Update wirklich abgebrochen werden?\n\nDie Firmware des Reglers ist dann "
                 "unvollständig: Der Regler muss neu verbunden und das Update wiederholt werden.";
        m.caption = "Update abbrechen";
        m.parent = m_Listener.Window();
        break;
    case Question::Exit:
        m.text = "Wollen Sie das Programm wirklich beenden?";
        m.caption = "Beenden";
        break;
    case Question::ForcedUpdate:
        m = ForcedUpdateQuestion(m_Listener.Window());
        break;
    }
    const PromptAnswer answer = Prompts().Message(m);
    Apply(flow::Answer(m_State, m_View, question, place, answer, Context()));
}

void Session::RefuseConsent(int exitCode, bool windowIsParent)
{
    // The consent record goes, and so does the program. A firmware download
    // under way ("USB-Verbindung" asks while one runs) is never cut off: it
    // runs to its end first. Any other run is stopped and waited for before
    // the port closes. Only a file (or a link) is the record; a folder or
    // pipe of that name is not the program's to delete. Then a box says why
    // the program ends; nothing runs any more while it is open.
    if (m_Run && m_Run->state.command == WRITE_FILE && m_Run->thread.joinable())
        m_Run->thread.join();
    std::error_code ec;
    bool removed = false;
    const std::filesystem::file_status st = std::filesystem::symlink_status(m_Setup.configPath, ec);
    if (!ec && (std::filesystem::is_regular_file(st) || std::filesystem::is_symlink(st)))
        removed = std::filesystem::remove(m_Setup.configPath, ec);
    m_Listener.StopTimer();
    Shutdown();
    Prompts().Message(ConsentRefusedBox(removed, windowIsParent ? m_Listener.Window() : nullptr));
    Prompts().EndProcess(exitCode);
}

// ---------------------------------------------------------------------------
// Runs
// ---------------------------------------------------------------------------

ComCommand_t Session::ActiveCommand() const
{
    return m_Run ? m_Run->state.command : DONE;
}

bool Session::HasSessionObject() const
{
    return m_Com != nullptr || (m_Run && m_Run->state.session != nullptr);
}

std::string Session::SessionDevice() const
{
    return m_Com ? m_Com->DeviceName : std::string();
}

bool Session::Idle() const
{
    std::lock_guard<std::mutex> g(m_EventLock);
    return !m_Run && !m_Requests->Busy() && m_Events.empty();
}

void Session::StartRun(ComCommand_t command, std::optional<EEConfig> record)
{
    if (m_Ended)
        return;
    // What the window shows from now on, also while the command waits.
    Apply(flow::RunStarted(m_State, m_View, command));
    if (m_Run) {
        // One run at a time: this one starts once the run under way has
        // ended. A keep-alive run gives way to it (its link check, at most
        // 600 ms, still ends), so that the user's command does not wait for
        // a portal that is slow to answer.
        m_PendingStarts.push_back({command, std::move(record)});
        if (IsKeepAliveCommand(m_Run->state.command))
            SupersedeRunUnderWay();
        return;
    }
    Launch(command, std::move(record));
}

void Session::LaunchPending()
{
    // A command whose thread could not start is told and over: the next one
    // waiting gets its turn.
    while (!m_Run && !m_PendingStarts.empty() && !m_Ended) {
        PendingStart next = std::move(m_PendingStarts.front());
        m_PendingStarts.pop_front();
        Launch(next.command, std::move(next.record));
    }
}

bool Session::RecordReadPending() const
{
    if (m_Run && m_Run->state.command == READ_EEPROM && !m_Run->superseded)
        return true;
    for (const PendingStart& p : m_PendingStarts)
        if (p.command == READ_EEPROM)
            return true;
    return false;
}

void Session::SupersedeRecordRead()
{
    // A read that waits never starts.
    for (auto it = m_PendingStarts.begin(); it != m_PendingStarts.end();)
        it = it->command == READ_EEPROM ? m_PendingStarts.erase(it) : it + 1;
    // One under way gives up its portal report (its record, well under a
    // second, is still read to the end).
    if (m_Run && m_Run->state.command == READ_EEPROM)
        SupersedeRunUnderWay();
}

void Session::SupersedeRunUnderWay()
{
    m_Run->superseded = true;
    m_PortalStop.superseded = true;
}

void Session::StopRun()
{
    if (!m_Run)
        return;
    m_Stop.flag = true;
    {
        std::lock_guard<std::mutex> g(m_Run->lock);
    }
    m_Run->changed.notify_all(); // ends the wait after a login's notice
}

void Session::StopDownload()
{
    if (m_Run && m_Run->state.command == WRITE_FILE) {
        // Seen by the download at its next look at the stop request; once
        // the download has ended, it changes nothing.
        m_Stop.downloadAbort = true;
        return;
    }
    // The firmware write still waits for the run under way: it never starts.
    const auto pending = std::find_if(m_PendingStarts.begin(), m_PendingStarts.end(),
                                      [](const PendingStart& p) { return p.command == WRITE_FILE; });
    if (pending == m_PendingStarts.end())
        return;
    m_PendingStarts.erase(pending);
    Apply(flow::DownloadDropped(m_State, m_View));
}

void Session::Launch(ComCommand_t command, std::optional<EEConfig> record)
{
    m_State.m_Command = command;
    auto run = std::make_unique<Run>();
    run->id = ++m_RunCounter;
    m_LatestCommand = command;
    RunState& st = run->state;
    FillRunInputs(st, m_State);
    st.command = command;
    st.configPath = m_Setup.configPath;
    st.updatePath = m_Setup.portal.UpdateFilePath();
    st.timing = m_Setup.timing;
    // A write sends the record its command carried, nothing else.
    if (record)
        st.config.value = *record;
    // The session object goes with the run and comes back with its outputs.
    st.session = std::move(m_Com);
    if (!p_http)
        p_http = std::make_shared<PortalDownloadClient>(m_Setup.portal);
    run->http = p_http;
    m_Stop.flag = false;
    m_Stop.downloadAbort = false;
    m_Stop.downloadEnded = false;
    m_PortalStop.superseded = false;
    m_CurrentRun = run->id;

    Run* r = run.get();
    m_Run = std::move(run);
    std::function<void()> body = [this, r] {
        Host host(*this, *r);
        const int result = RunCommand(r->state, host);
        Event e{Event::Kind::RunEnded, r->id};
        e.value = result;
        Post(std::move(e));
    };
    std::string reason;
    try {
        r->thread = m_Setup.startThread ? m_Setup.startThread(std::move(body)) : std::thread(std::move(body));
        return;
    } catch (...) {
        reason = ExceptionReason(std::current_exception());
    }
    // No run takes place and no end will come: the session object stays, and
    // the command is over.
    std::unique_ptr<Run> failed = std::move(m_Run);
    if (failed->state.session)
        m_Com = std::move(failed->state.session);
    m_State.m_Command = DONE;
    m_CurrentRun = 0;
    Apply(flow::RunNotStarted(m_State, m_View, command, reason));
}

void Session::RunEndedEvent(std::uint64_t id)
{
    if (!m_Run || m_Run->id != id)
        return;
    m_Run->thread.join();
    std::unique_ptr<Run> run = std::move(m_Run);
    RunState& st = run->state;
    if (run->superseded)
        st.config.written = false; // the record it read is not the one the user works on
    TakeOverRunOutputs(st, m_State);
    if (st.session)
        m_Com = std::move(st.session);
    if (run->closeSessionAtEnd)
        CloseSession();
    m_State.m_Command = DONE;

    RunEnd end;
    end.command = st.command;
    end.result = st.result;
    end.portFailed = st.portFailed;
    end.stopped = st.stopped;
    end.firmwareIncomplete = st.firmwareIncomplete;
    end.restoreFailed = st.restoreFailed;
    if (run->superseded) {
        // A user's command overtook this run: its end shows nothing and
        // changes nothing more, and the command goes on.
        Apply(flow::RunSuperseded(m_State, m_View, end, !m_PendingStarts.empty()));
        LaunchPending();
        return;
    }

    if (st.pendingLogin.written) {
        end.loggedIn = true;
        end.loginStatusWord = st.pendingLogin().statusWord;
        end.loginLockPortalButton = st.pendingLogin().lockPortalButton;
        end.loginMailTarget = st.pendingLogin().linkTarget;
    }
    if (end.result == TRY_ONLINE_UPDATE_DONE) {
        end.downloadedPath = m_Setup.portal.UpdateFilePath();
        end.downloadedCheck = CheckUpdateFile(end.downloadedPath, m_State.m_HW_Fileheader);
    }
    Apply(flow::RunEnded(m_State, m_View, end, m_Listener.Facts(), Context()));
    // A command that waited for this run goes now, unless the reaction
    // started a run of its own first.
    LaunchPending();
}

void Session::ReleaseNotice(Run& run)
{
    {
        std::lock_guard<std::mutex> g(run.lock);
        // The reaction forgot what was learnt from the controller; the run
        // goes on from there, as if it had read the state only now. (The
        // worker waits meanwhile; the lock orders the two threads.)
        RunState& st = run.state;
        if (!st.hwHeader.written)
            st.hwHeader.value = m_State.m_HW_Fileheader;
        if (!st.fwTarget.written)
            st.fwTarget.value = m_State.m_FW_FileheaderTarget;
        st.fwFile = m_State.m_FW_FileheaderFile;
        st.firmwareFile = m_State.m_ActualFirmwareFilename;
        st.filePathSelected = m_State.m_file_path_selected;
        if (!st.stringSWVersion.written)
            st.stringSWVersion.value = m_State.m_StringSW_Version;
        if (!st.firstConnect.written)
            st.firstConnect.value = m_State.m_FirstConnect;
        if (!st.downloadSuccess.written)
            st.downloadSuccess.value = m_State.m_DownloadSuccess;
        if (!st.doOnlineSearchCyclic.written)
            st.doOnlineSearchCyclic.value = m_State.m_DoOnlineSearchCyclic;
        if (!st.configGotten.written)
            st.configGotten.value = m_State.m_ConfigGotten;
        run.noticeReleased = true;
    }
    run.changed.notify_all();
}

void Session::CloseSession()
{
    // A run under way holds the session object (or makes one): what it
    // hands back is closed then.
    if (m_Run)
        m_Run->closeSessionAtEnd = true;
    if (m_Com) {
        m_Com->ComClose();
        m_Com.reset();
    }
    m_State.m_Baud = kBaudLogin;
}

// ---------------------------------------------------------------------------
// The pending status text and the portal
// ---------------------------------------------------------------------------

void Session::Report(const std::string& text, bool append, bool show)
{
    {
        std::lock_guard<std::mutex> g(m_MessageLock);
        if (append)
            m_PendingText += text;
        else
            m_PendingText = text;
    }
    if (show)
        Post(Event{Event::Kind::ShowPending});
}

void Session::ShowPendingText()
{
    std::string text;
    {
        std::lock_guard<std::mutex> g(m_MessageLock);
        text.swap(m_PendingText);
    }
    if (!text.empty())
        Apply(flow::ShowMessage(m_State, m_View, text));
}

void Session::StartLogin(std::uint64_t number)
{
    if (!m_State.m_OnlineConnectActive) {
        // Offline: nothing is sent, and what waits for the login goes on.
        Event e{Event::Kind::LoginDone};
        e.login = number;
        Post(std::move(e));
        return;
    }
    const PortalClient* portal = &m_Setup.portal;
    const LoginInput input = LoginInputFor(true, m_State.m_HW_Fileheader, m_State.m_FW_FileheaderTarget);
    m_Requests->Post([this, portal, input, number](StopRequestSource& stop) {
        Event e{Event::Kind::LoginDone};
        e.login = number;
        e.loginResult = ::ProductLogin(*portal, input, &stop);
        Post(std::move(e));
    });
}
