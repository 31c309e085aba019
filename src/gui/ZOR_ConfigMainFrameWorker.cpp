// Worker thread, runs and command execution.
//
// A run is started by StartThreadJob: a live worker is asked to stop and
// waited for, a run still waiting to be accepted is taken over, the run's
// inputs are copied into a new WorkerRun, and a new thread executes Entry,
// which runs the GUI-free run body (RunCommand) over the window's RunHost.
// The run ends by setting m_Command to DONE and posting ThreadEndEvent with
// its result and its id; OnThreadEndEvent takes its outputs over.
#include "ZOR_ConfigMainFrame.h"

#include "HomeDir.h"
#include "RunBody.h"
#include "WxUserPrompts.h"

#include <chrono>
#include <cstdio>

// ---------------------------------------------------------------------------
// Worker events
// ---------------------------------------------------------------------------

const wxEventType MyWorkerThreadEvent = wxNewEventType();

// The prototypes are allocated once and bound to references. PostWorkerEvent sends a copy, so a
// prototype's own run id, value and record stay unchanged.
WorkerEvent& SerialErrorPopupEvent = *new WorkerEvent(SER_ERR_EVT);
WorkerEvent& GaugeProcessUpdateEvent = *new WorkerEvent(GAUGE_PROCESS_UPD_EVT);
WorkerEvent& ThreadEndEvent = *new WorkerEvent(THREAD_END_EVT);
WorkerEvent& ThreadMsgEvent = *new WorkerEvent(THREAD_MSG_EVT);
WorkerEvent& ThreadEvent = *new WorkerEvent(THREAD_GEN_EVT);
WorkerEvent& Config2WidgetsEvent = *new WorkerEvent(CONFIG2WIDGETS_EVT);

// Gives 0 for an event that is not a WorkerEvent. PostThreadMsgEvent and SetGaugeProcessValue also
// send 0 when there is no run, so 0 means that the event belongs to no run.
std::uint64_t RunIdOf(const wxEvent& event)
{
    const auto* w = dynamic_cast<const WorkerEvent*>(&event);
    return w ? w->runId : 0;
}

// Fills a local copy of the prototype and queues it. wxPostEvent clones the event, so the local
// one may go out of scope at once. The record travels as a shared pointer to const data, so clones
// share one record that no receiver can change through it.
void PostWorkerEvent(wxEvtHandler* window, const WorkerEvent& prototype, std::uint64_t runId, int value,
                     std::shared_ptr<const EEConfig> record)
{
    WorkerEvent ev(prototype);
    ev.runId = runId;
    ev.SetInt(value);
    ev.record = std::move(record);
    wxPostEvent(window, ev);
}

// ---------------------------------------------------------------------------
// The session class
// ---------------------------------------------------------------------------

SerCommunication::SerCommunication(unsigned int baud, const std::string& device, ZOR_ConfigMainFrame* frame)
    : ComThread(baud, device.c_str(), frame), WidgetFrame(frame)
{
}

// Progress goes through SetGaugeProcessValue, which limits the value and posts an event, so no
// control is touched from the worker thread.
void SerCommunication::InformProgress_cb(int percent)
{
    if (WidgetFrame)
        WidgetFrame->SetGaugeProcessValue(percent);
}

// ---------------------------------------------------------------------------
// What a run needs from the window
// ---------------------------------------------------------------------------

class WindowRunHost : public RunHost {
public:
    // Holds references only. DoStateMachine creates the host on its stack, while Entry's shared
    // pointer keeps the run alive for that time.
    WindowRunHost(ZOR_ConfigMainFrame& w, ZOR_ConfigMainFrame::WorkerRun& run) : m_w(w), m_run(run) {}

    bool StopRequested() override { return m_w.TestDestroy(); }
    void SetMessage(const std::string& text) override { m_w.SetPendingMessage(wxString::FromUTF8(text)); }
    void AppendMessage(const std::string& text) override { m_w.AppendPendingMessage(wxString::FromUTF8(text)); }
    void PostMessageEvent() override { PostWorkerEvent(&m_w, ThreadMsgEvent, m_run.id); }
    void PostProgress(int percent) override { m_w.SetGaugeProcessValue(percent); }
    void PostSerialError(int error) override { PostWorkerEvent(&m_w, SerialErrorPopupEvent, m_run.id, error); }
    void PostConfig2Widgets(const EEConfig& record) override
    {
        // Copies the record for the event, so the run may go on changing its own while the window
        // still has this one to handle.
        PostWorkerEvent(&m_w, Config2WidgetsEvent, m_run.id, 0, std::make_shared<const EEConfig>(record));
    }
    void PostNotice() override
    {
        {
            // Both flags are set before the event is posted. Were noticeReleased cleared
            // afterwards, a quick ReleaseNotice from the window could be overwritten and the
            // worker would wait on.
            std::lock_guard<std::mutex> g(m_run.lock);
            m_run.noticePosted = true;
            m_run.noticeReleased = false;
        }
        // The window sees an end event with REACTION_FROM_TARGET, but the thread lives on and will
        // wait in WaitNoticeReaction. The run's finished flag is still false here, so TakeOverRun
        // refuses it and the outputs and the session stay with the worker.
        m_w.m_Command = DONE;
        PostWorkerEvent(&m_w, ThreadEndEvent, m_run.id, REACTION_FROM_TARGET);
    }
    bool WaitNoticeReaction(RunState&) override
    {
        std::unique_lock<std::mutex> lk(m_run.lock);
        // The condition is tested before sleeping, so a release that came before this call is not
        // lost. A stop request does not change noticeReleased, which is why it is tested too;
        // StopLiveWorker and StopLiveWorkerWithin wake this wait.
        m_run.changed.wait(lk, [this] { return m_run.noticeReleased || m_w.TestDestroy(); });
        m_run.noticePosted = false;
        // A stop seen here ends the login, even when the reaction was done.
        return !m_w.TestDestroy();
    }
    std::unique_ptr<ComThread> CreateSession(std::uint32_t baud, const std::string& device) override
    {
        return std::make_unique<SerCommunication>(baud, device, &m_w);
    }
    void ProductLogin(RunState& state) override { m_w.ProductLogin(state); }
    std::string PostDeviceInfoToPortal(RunState& state) override { return m_w.PostDeviceInfoToPortal(state); }
    bool TryOnlineUpdate(const std::string& form, RunState& state) override
    {
        return m_w.TryOnlineUpdate(form, state);
    }
    bool PostEE_Data(const std::string& form, RunState& state) override { return m_w.PostEE_Data(form, state); }

private:
    ZOR_ConfigMainFrame& m_w;
    ZOR_ConfigMainFrame::WorkerRun& m_run;
};

// ---------------------------------------------------------------------------
// Starting and ending runs
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::StartThreadJob(ComCommand_t command)
{
    // A live worker is stopped and waited for; a run that ended but whose
    // end was not handled yet hands its outputs over now (its session object
    // above all). Its end event is then dropped: the new run overtook it.
    StopLiveWorker();
    // Lifts the controls' block of a previous download; it is set again below if the new run is a
    // download.
    BlockControlsForDownload(false);

    // Set only after the old worker has been joined, because Entry writes DONE to m_Command as it
    // ends and would overwrite the new command.
    m_Command = command;
    // Only the first line of the field counts: "a.bin\nb.bin" gives "a.bin", and a text without a
    // line break is taken whole.
    m_ActualFirmwareFilename = m_textCtrlFile->GetValue().BeforeFirst(wxT('\n'));
    m_ForceRecoverFirmware = m_checkBoxForceRecoverFirmware->IsChecked();
    LaunchRun();
    // Asked after LaunchRun, which puts m_Command back to DONE if no thread could be started.
    if (IsDownloadActive())
        BlockControlsForDownload(true);
}

// Starts a run with the command, file name and recover flag the members hold now. Unlike
// StartThreadJob it neither ends an earlier worker nor takes over its outputs, so both must be
// done before the call; otherwise the session object would still lie in the old run.
void ZOR_ConfigMainFrame::RestartHelperThread()
{
    std::printf("Main-Thread stops and starts new-Thread...\n");
    std::printf("starting thread...\n");
    std::fflush(stdout);
    LaunchRun();
}

// Gives the run its own copies, so the worker does not read these members while the window changes
// them. The fields from baud on can come back: storing into value directly leaves their written
// mark alone, and TakeOverRun uses that mark to tell a run's result from a mere input.
void ZOR_ConfigMainFrame::FillRunInputs(RunState& st)
{
    st.command = m_Command.load();
    st.configPath = get_config_dir();
    st.updatePath = get_update_dir();
    st.firmwareFile = ToUtf8(m_ActualFirmwareFilename);
    st.forceRecoverFirmware = m_ForceRecoverFirmware;
    st.transferParameters = m_TransferParameters;
    st.restoreRecord = m_RestoreRecord;
    st.onlineUpdateActive = m_OnlineUpdateActive;
    st.onlineConnectActive = m_OnlineConnectActive;
    st.noInternet = m_NoInternet;
    st.filePathSelected = m_file_path_selected;
    st.fwFile = m_FW_FileheaderFile;
    st.timing = m_RunTiming;

    st.baud.value = m_Baud;
    st.config.value = Config;
    st.hwHeader.value = m_HW_Fileheader;
    st.fwTarget.value = m_FW_FileheaderTarget;
    st.accessKey.value = ToUtf8(m_AccessKey);
    st.latestSwVersion.value = ToUtf8(m_latest_mainstream_sw_version);
    st.configGotten.value = m_ConfigGotten;
    st.doOnlineSearchCyclic.value = m_DoOnlineSearchCyclic;
    st.firstConnect.value = m_FirstConnect;
    st.downloadSuccess.value = m_DownloadSuccess;
    st.fwValidForHW.value = m_FW_ValidForHW;
    st.forceFirmwareUpdate.value = m_force_firmware_update;
    st.linkStatus.value = m_LinkStatusToTarget;
    st.stringSerial.value = ToUtf8(m_StringSerial);
    st.stringSWVersion.value = ToUtf8(m_StringSW_Version);
    st.comDeviceName.value = m_com_device_name;

    // The session object goes with the run and comes back with its outputs.
    st.session.reset(m_Com);
    // The run is now the sole owner. If the pointer stayed here too, the delete in TakeOverRun
    // could hit an object the run still owns.
    m_Com = nullptr;
}

void ZOR_ConfigMainFrame::LaunchRun()
{
    auto run = std::make_shared<WorkerRun>();
    run->id = ++m_RunCounter;
    FillRunInputs(run->state);
    // Must be set before the thread starts, since Entry and DoStateMachine find their run through
    // m_run.
    m_run = run;
    // A stop request left from the previous run would make Entry end the new one before it began.
    ClearStopRequest();

    // The thread must be joinable, because JoinWorker waits for it.
    bool started = CreateThread(wxTHREAD_JOINABLE) == wxTHREAD_NO_ERROR;
    if (started)
        started = GetThread()->Run() == wxTHREAD_NO_ERROR;
    if (started) {
        m_WorkerJoined = false;
        return;
    }

    // No run takes place and no end event comes: take everything back.
    m_WorkerJoined = true;
    // With m_WorkerJoined already true, TakeOverRun does not wait for a thread that never ran. It
    // needs finished to accept the run, and then returns the session object to m_Com.
    m_Command = DONE;
    run->ended = true;
    run->finished = true;
    TakeOverRun();
    run->dispatched = true;
    ErrorDisplay();
    ShowText(m_textCtrlStatus,
             wxString::FromUTF8("Interner Fehler: Der Arbeits-Thread konnte nicht gestartet werden!\n"));
    m_buttonConnect->Enable(true);
}

wxThread::ExitCode ZOR_ConfigMainFrame::Entry()
{
    // An own shared pointer keeps the run alive until Entry returns, even if the window replaces
    // m_run.
    const std::shared_ptr<WorkerRun> run = m_run;
    if (TestDestroy()) {
        // Asked to stop before it began: the run posts nothing.
        m_Command = DONE;
        run->finished = true;
    } else {
        const int result = DoStateMachine();
        m_Command = DONE;
        m_CommandResult = static_cast<ComResult_t>(result);
        // The order matters. posted comes before finished, because TakeOverRun reads finished
        // first and would take a run without posted for one that sends no end event. finished
        // comes before the event, so that the outputs can be taken over as soon as the window
        // handles it.
        run->posted = true;
        run->finished = true;
        PostWorkerEvent(this, ThreadEndEvent, run->id, result);
    }
    {
        // ended is set under the lock so that StopLiveWorkerWithin cannot miss the notification
        // between testing ended and going to sleep.
        std::lock_guard<std::mutex> g(run->lock);
        run->ended = true;
    }
    run->changed.notify_all();
    return nullptr;
}

int ZOR_ConfigMainFrame::DoStateMachine()
{
    WorkerRun& run = *m_run;
    WindowRunHost host(*this, run);
    return RunCommand(run.state, host);
}

void ZOR_ConfigMainFrame::SetGaugeProcessValue(int percent)
{
    // The gauge's range is 0..100; wx asserts on values outside it.
    const int value = percent > 100 ? 100 : (percent < 0 ? 0 : percent);
    // The value is kept in the member as well as sent with the event; 130 arrives as 100 and -5 as
    // 0.
    m_gaugeValue = value;
    PostWorkerEvent(this, GaugeProcessUpdateEvent, m_run ? m_run->id : 0, value);
}

// Goes by dispatched, not by the thread: a run whose worker has returned stays active until its
// end is marked as handled. IsWorkerAlive answers the other question, whether Entry is still at
// work.
bool ZOR_ConfigMainFrame::IsRunActive() const
{
    return m_run && !m_run->dispatched;
}

bool ZOR_ConfigMainFrame::IsWorkerAlive() const
{
    return m_run && !m_WorkerJoined && !m_run->ended;
}

// Blocks the caller without a time limit until the worker has returned. With no live worker it
// still joins an ended thread and takes over outputs not yet fetched.
void ZOR_ConfigMainFrame::StopLiveWorker()
{
    if (IsWorkerAlive()) {
        RequestStop();
        // The stop request is made outside the lock. Taking the lock before notifying ensures that
        // a worker in WaitNoticeReaction either has yet to test for the stop or is already asleep
        // and gets woken. The lock must be released before JoinWorker, because Entry needs it to
        // set ended.
        std::lock_guard<std::mutex> g(m_run->lock);
        m_run->changed.notify_all(); // ends the wait after a login's notice
    }
    JoinWorker();
    TakeOverRun();
}

// Waits at most timeout_ms, and with askToStop false just for the run's own end. On false nothing
// was joined or taken over: the worker still runs, m_run still owns its outputs, and a stop
// request made here stays in force, so the call can be repeated.
bool ZOR_ConfigMainFrame::StopLiveWorkerWithin(int timeout_ms, bool askToStop)
{
    if (IsWorkerAlive()) {
        if (askToStop)
            RequestStop();
        std::unique_lock<std::mutex> lk(m_run->lock);
        m_run->changed.notify_all();
        if (!m_run->changed.wait_for(lk, std::chrono::milliseconds(timeout_ms),
                                     [this] { return m_run->ended.load(); }))
            return false;
    }
    // Once ended is set, Entry has only its notification left to do, so this wait is short.
    JoinWorker();
    TakeOverRun();
    return true;
}

void ZOR_ConfigMainFrame::JoinWorker()
{
    // Makes repeated calls harmless: StopLiveWorker joins and then calls TakeOverRun, which joins
    // again.
    if (m_WorkerJoined)
        return;
    if (wxThread* t = GetThread())
        t->Wait(wxTHREAD_WAIT_BLOCK);
    m_WorkerJoined = true;
}

void ZOR_ConfigMainFrame::ReleaseNotice(WorkerRun& run)
{
    {
        std::lock_guard<std::mutex> g(run.lock);
        // The window's reaction forgot what was learnt from the controller;
        // the run goes on from there, as it would have read the members.
        // (The worker waits meanwhile; the lock orders the two threads.)
        RunState& st = run.state;
        // A field the run has written is newer than the window's member and is kept. One it has
        // not written still holds the input from the start, so the window's present value replaces
        // it.
        if (!st.hwHeader.written)
            st.hwHeader.value = m_HW_Fileheader;
        if (!st.fwTarget.written)
            st.fwTarget.value = m_FW_FileheaderTarget;
        // The file header, the file name and the selection flag are pure inputs without a written
        // mark, so the window's values always replace them.
        st.fwFile = m_FW_FileheaderFile;
        st.firmwareFile = ToUtf8(m_ActualFirmwareFilename);
        st.filePathSelected = m_file_path_selected;
        if (!st.stringSWVersion.written)
            st.stringSWVersion.value = ToUtf8(m_StringSW_Version);
        if (!st.firstConnect.written)
            st.firstConnect.value = m_FirstConnect;
        if (!st.downloadSuccess.written)
            st.downloadSuccess.value = m_DownloadSuccess;
        if (!st.doOnlineSearchCyclic.written)
            st.doOnlineSearchCyclic.value = m_DoOnlineSearchCyclic;
        if (!st.configGotten.written)
            st.configGotten.value = m_ConfigGotten;
        // Set last and under the lock, so the worker wakes to a complete state.
        run.noticeReleased = true;
    }
    run.changed.notify_all();
}

// Returns true once per run. It gives false without a run, before the worker has finished, and on
// a second call, so the end event and StopLiveWorker cannot both apply the same outputs.
bool ZOR_ConfigMainFrame::TakeOverRun()
{
    if (!m_run || m_run->takenOver || !m_run->finished)
        return false;
    // finished is set shortly before Entry returns; after the join the state belongs to this
    // thread alone.
    JoinWorker();
    WorkerRun& run = *m_run;
    RunState& st = run.state;
    run.takenOver = true;
    if (!run.posted)
        run.dispatched = true; // no end event will come

    // Only written fields are copied back. A run that wrote nothing but baud changes m_Baud and
    // leaves Config as it is, including edits made in the window meanwhile.
    if (st.baud.written)
        m_Baud = st.baud();
    if (st.config.written)
        Config = st.config();
    if (st.hwHeader.written)
        m_HW_Fileheader = st.hwHeader();
    if (st.fwTarget.written)
        m_FW_FileheaderTarget = st.fwTarget();
    if (st.accessKey.written)
        m_AccessKey = wxString::FromUTF8(st.accessKey());
    if (st.latestSwVersion.written)
        m_latest_mainstream_sw_version = wxString::FromUTF8(st.latestSwVersion());
    if (st.configGotten.written)
        m_ConfigGotten = st.configGotten();
    if (st.doOnlineSearchCyclic.written)
        m_DoOnlineSearchCyclic = st.doOnlineSearchCyclic();
    if (st.firstConnect.written)
        m_FirstConnect = st.firstConnect();
    if (st.downloadSuccess.written)
        m_DownloadSuccess = st.downloadSuccess();
    if (st.fwValidForHW.written)
        m_FW_ValidForHW = st.fwValidForHW();
    if (st.forceFirmwareUpdate.written)
        m_force_firmware_update = st.forceFirmwareUpdate();
    if (st.linkStatus.written)
        m_LinkStatusToTarget = st.linkStatus();
    if (st.stringSerial.written)
        m_StringSerial = wxString::FromUTF8(st.stringSerial());
    if (st.stringSWVersion.written)
        m_StringSW_Version = wxString::FromUTF8(st.stringSWVersion());
    if (st.comDeviceName.written)
        m_com_device_name = st.comDeviceName();

    // The session object comes back to the window.
    if (st.session) {
        delete m_Com; // none is expected here: only one session exists at a time
        // release() gives up the run's ownership without deleting the object, so the window owns
        // it again and FillRunInputs can pass it to the next run.
        m_Com = st.session.release();
    }
    return true;
}

// ---------------------------------------------------------------------------
// The pending status text
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::SetPendingMessage(const wxString& text)
{
    // The worker changes this text through WindowRunHost, so each access from another thread needs
    // m_MessageLock.
    std::lock_guard<std::mutex> g(m_MessageLock);
    ThreadUpdateMessage = text;
}

void ZOR_ConfigMainFrame::AppendPendingMessage(const wxString& text)
{
    std::lock_guard<std::mutex> g(m_MessageLock);
    ThreadUpdateMessage += text;
}

// The event carries no text, just the signal; the text must be in ThreadUpdateMessage before this
// call.
void ZOR_ConfigMainFrame::PostThreadMsgEvent()
{
    PostWorkerEvent(this, ThreadMsgEvent, m_run ? m_run->id : 0);
}

// ---------------------------------------------------------------------------
// Events and the timer
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ConnectEvents()
{
    // The worker events share one event type, and the id selects the handler.
    Connect(SER_ERR_EVT, MyWorkerThreadEvent, wxCommandEventHandler(ZOR_ConfigMainFrame::OnShowErrorSerialEvent));
    Connect(THREAD_END_EVT, MyWorkerThreadEvent, wxCommandEventHandler(ZOR_ConfigMainFrame::OnThreadEndEvent));
    Connect(GAUGE_PROCESS_UPD_EVT, MyWorkerThreadEvent,
            wxCommandEventHandler(ZOR_ConfigMainFrame::OnProcessGaugeEvent));
    Connect(THREAD_MSG_EVT, MyWorkerThreadEvent, wxCommandEventHandler(ZOR_ConfigMainFrame::OnThreadMsgEvent));
    Connect(THREAD_GEN_EVT, MyWorkerThreadEvent, wxCommandEventHandler(ZOR_ConfigMainFrame::OnThreadEvent));
    Connect(TIMER_EVENT_ID, wxEVT_TIMER, wxTimerEventHandler(ZOR_ConfigMainFrame::OnTimerEvent));
    Connect(CONFIG2WIDGETS_EVT, MyWorkerThreadEvent,
            wxCommandEventHandler(ZOR_ConfigMainFrame::OnConfig2WidgetsArrived));
    // Creates the timer without starting it; its ticks reach OnTimerEvent through TIMER_EVENT_ID.
    m_timer = new wxTimer(this, TIMER_EVENT_ID);
}
