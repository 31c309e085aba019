// The main window controller. It owns the session with the controller and
// turns the user's clicks into commands for the device link.
//
// The class is one, its implementation is spread over one file per area:
//   ZOR_ConfigMainFrame.cpp            construction, destruction, connection display
//   ZOR_ConfigMainFrameWorker.cpp      worker thread, runs, command execution
//   ZOR_ConfigMainFrameDispatch.cpp    the reaction to each run's result
//   ZOR_ConfigMainFrameEvtHandler.cpp  keep-alive timer, worker events, user commands, consent
//   ZOR_ConfigMainFrameFiles.cpp       parameter files, backups, firmware update file
//   ZOR_ConfigMainFrameTypes.cpp       controller types, panels, views, compatibility
//   ZOR_ConfigMainFrameParams.cpp      record to controls and back, flight modes
//   ZOR_ConfigMainFrameRules.cpp       per-control rules, presets, telemetry, log page
//   ZOR_ConfigMainFramePortal.cpp      the maker's portal: news, login, update poll, links
// Each area keeps its declarations in its own section below.
#pragma once

#include "code_de.h"
#include "Thread.h"
#include "WorkerEvents.h"

#include "BlueConfig.h"
#include "Boot_Header.h"
#include "ComThread.h"
#include "ControlRules.h"
#include "FW_Header.h"
#include "FlightModes.h"
#include "PortalTransport.h"
#include "RecordMapping.h"
#include "RcSystemPresets.h"
#include "RunState.h"
#include "SpinUpModel.h"
#include "UpdateFile.h"

#include <wx/bitmap.h>
#include <wx/statbmp.h>
#include <wx/timer.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ZOR_ConfigMainFrame : public MainFrame, public RThread {
public:
    explicit ZOR_ConfigMainFrame(wxWindow* parent);
    ~ZOR_ConfigMainFrame() override;

    ZOR_ConfigMainFrame(const ZOR_ConfigMainFrame&) = delete;
    ZOR_ConfigMainFrame& operator=(const ZOR_ConfigMainFrame&) = delete;

    // =====================================================================
    // Main window controller: construction, record and connection state
    // (ZOR_ConfigMainFrame.cpp)
    // =====================================================================
public:
    void InvalidateConfig();
    bool CheckDataConsistency();
    void InvalidateConnectStatus();
    void DisplayConnectSuccess();
    void DisplayConnectLost();

    // Link and command state. m_Command is DONE while no run is active; the
    // worker writes DONE at its end (and at a login's early notice).
    std::atomic<ComCommand_t> m_Command{DONE};
    std::atomic<ComResult_t> m_CommandResult{NO_RESULT};
    std::uint32_t m_Baud = 9600;
    // The session object while no run holds it: a run takes it when it
    // starts and hands it back with its outputs (null meanwhile).
    ComThread* m_Com = nullptr;
    std::string m_com_device_name;
    LinkStatus_t m_LinkStatusToTarget = LINK_DOWN;
    bool m_connect_status = false;
    bool m_ConfigGotten = false;
    bool m_FW_ValidForHW = false;
    bool m_force_firmware_update = false;
    bool m_FirstConnect = true;

    // Record, headers and their texts
    EEConfig Config{};
    Boot_Header_t m_HW_Fileheader{};
    FW_Header_t m_FW_FileheaderTarget{};
    FW_Header_t m_FW_FileheaderFile{};
    wxString m_StringSW_Version;
    wxString m_StringSerial;
    wxString m_TypeStr;
    wxString m_str;

    // Worker and progress
    wxTimer* m_timer = nullptr;
    std::atomic<int> m_gaugeValue{0};
    wxString m_ActualFirmwareFilename;
    bool m_ForceRecoverFirmware = false;
    bool m_TransferParameters = false;
    // Read by a running update request between its attempts, so atomic.
    std::atomic<bool> m_file_path_selected{false};

    // Portal client state
    wxString m_AccessKey;
    wxString m_PortalURL;
    wxString m_latest_news;
    wxString m_latest_mainstream_sw_version;
    bool m_OnlineUpdateActive = false;
    bool m_OnlineConnectActive = false;
    bool m_NoInternet = false;
    bool m_DoOnlineSearchCyclic = true;
    bool m_DownloadSuccess = false;

    // Display and parameter-editing state
    wxStaticBitmap* m_bitmapLogo = nullptr;
    bool m_FixedBattCapEna = false;
    bool m_file_loaded = false;
    int m_orig_Mode_selection = 0;
    int m_reservedTeleType = -1;
    bool m_PowerBoxSysIntern = false;
    int m_CurLimitFakt = 1;
    int m_RekupPossible = 0;

    // Preset tables, filled by the constructor
    SpinUpTripple_t SpinUpChoicesCompare[9]{};
    GovernorSet_t GovernorSetP[10]{};
    std::uint8_t GovernorSetI[10]{};
    std::uint8_t TargetSpecificUserPGain = 0;
    std::uint8_t TargetSpecificUserIGain = 0;

    // How windows built from now on start. The program never changes these;
    // tests and tools set them before they build a window.
    struct StartHooks {
        // No news request and no first worker run: offline, nothing opened
        // (the screenshot tool).
        bool quiet = false;
        // Waits of the runs; tests shorten them.
        RunTiming runTiming;
        // The portal's answer to the news request, instead of asking it.
        std::optional<std::string> newsAnswer;
    };
    static StartHooks& TestStartHooks();

private:
    void ProbeNews(const std::optional<std::string>& answer);
    // Sets a text control's content after emptying it.
    static void ShowText(wxTextCtrl* ctrl, const wxString& text);

    RunTiming m_RunTiming;

public:
    // =====================================================================
    // Worker thread, runs and command execution
    // (ZOR_ConfigMainFrameWorker.cpp)
    // =====================================================================
    // One run of the worker: its inputs and outputs (RunState) and the
    // handshake of the login's early notice. Created by the GUI thread when
    // the run starts; the worker writes only `state`; the GUI thread reads
    // it once the run has finished, and during the notice only while the
    // worker waits for it.
    //
    // The outputs are taken over once, as soon as the window knows that the
    // run has ended: when it handles the run's end event, or earlier when it
    // waited for a stopping worker or starts the next run. The end event is
    // then dispatched unless a newer run has been started meanwhile.
    struct WorkerRun {
        std::uint64_t id = 0;
        RunState state;
        std::mutex lock;
        std::condition_variable changed;
        bool noticePosted = false;         // the worker waits for the window's reaction
        bool noticeReleased = false;       // the window released it
        std::atomic<bool> finished{false}; // the run has its result (or will have none)
        std::atomic<bool> posted{false};   // the run posted its end event
        std::atomic<bool> ended{false};    // the thread body has returned (or never ran)
        bool takenOver = false;            // GUI only: the outputs were copied back
        bool dispatched = false;           // GUI only: the end was handled (or none will come)
    };

public:
    void StartThreadJob(ComCommand_t command);
    void RestartHelperThread();
    void ConnectEvents();
    int DoStateMachine();
    // Worker thread: the gauge's value, 0..100, posted to the window.
    void SetGaugeProcessValue(int percent);

    // The pending status text and its lock (the message lock). Replace or
    // append under the lock, then post ThreadMsgEvent; any thread.
    std::mutex m_MessageLock;
    wxString ThreadUpdateMessage;
    void SetPendingMessage(const wxString& text);
    void AppendPendingMessage(const wxString& text);
    void PostThreadMsgEvent();

    // A run has been started and its end has not been handled yet.
    bool IsRunActive() const;
    // The worker thread exists and has not returned.
    bool IsWorkerAlive() const;
    // Asks a live worker to stop and waits for its end (commands that do
    // not look at the stop request run to their end first), then takes its
    // outputs over. Its end event is still handled afterwards.
    void StopLiveWorker();
    // The same with a time limit (without asking it to stop when
    // `askToStop` is false); false when the worker is still alive.
    bool StopLiveWorkerWithin(int timeout_ms, bool askToStop = true);
    // The latest run (null before the first one).
    const WorkerRun* LatestRun() const { return m_run.get(); }

protected:
    wxThread::ExitCode Entry() override;

private:
    friend class WindowRunHost;
    // Copies everything a run reads into its state.
    void FillRunInputs(RunState& state);
    // Creates and starts the worker for m_Command; on failure the run is
    // taken back at once and the error shown.
    void LaunchRun();
    // Copies the latest run's outputs into the members, once; false when
    // there is nothing to take (no run, not finished, already taken). A run
    // that will post no end event counts as handled then.
    bool TakeOverRun();
    // Ends the run's wait after the early notice; the run's copy of what
    // the reaction reset is refreshed first.
    void ReleaseNotice(WorkerRun& run);
    // Joins the finished worker thread, if any.
    void JoinWorker();
    // Worker-side portal requests of a run (see RunHost). They work on the
    // run's own state (ZOR_ConfigMainFramePortal.cpp).
    void ProductLogin(RunState& run);
    std::string PostDeviceInfoToPortal(RunState& run);
    bool TryOnlineUpdate(const std::string& form, RunState& run);
    bool PostEE_Data(const std::string& form, RunState& run);

    std::shared_ptr<WorkerRun> m_run;  // the latest run
    std::uint64_t m_RunCounter = 0;
    bool m_WorkerJoined = true;        // no thread, or its end was waited for

public:
    // =====================================================================
    // Result dispatch (ZOR_ConfigMainFrameDispatch.cpp)
    // =====================================================================
protected:
    void OnThreadEndEvent(wxCommandEvent& event);
    // Config2WidgetsEvent of the latest run: its record becomes Config, then
    // OnConfig2WidgetsEvent shows it. Stale ones are dropped.
    void OnConfig2WidgetsArrived(wxCommandEvent& event);

public:
    // Starts m_timer once (one-shot) for `ms`.
    void ArmTimer(int ms);
    // The keep-alive timer's interval while a session is open.
    static constexpr int LINK_CHECK_INTERVAL_MS = 2000;
    // The notebook's index of the update page.
    static constexpr int UPDATE_PAGE = 4;
    // "report T": the pending text := T (appended when `append`), then shown.
    void ReportText(const wxString& text, bool append = false);
    // "close the session": the port closed and the session object deleted;
    // the next run opens a new one at 9600 baud.
    void CloseSession();

protected:
    // The reaction to one result of `run` (the rows of the dispatch).
    void DispatchResult(int result, const WorkerRun& run);

private:
    void ReactLoginAbort();
    void ReactLoginDone();
    void ReactLoginError();
    void ReactLoginErrorInitEE();
    void ReactFwInfoDone();
    void ReactWriteDone();
    void ReactLinkCheckDone();
    void ReactOnlineConnectDone();
    void ErrorDisplay();
    void FailedConnect(const wxString& text, bool initEE);
    void ConnectionLost();
    // A failed read or write of the record: the panels and the read and
    // write buttons disabled, `text` (UTF-8) in the status field.
    void RecordTransferFailed(const char* text);
    void ReadFailed();
    void WriteFailed();
    // The warning box, then the window closes (the program ends).
    void ProgramEndWarning(const wxString& text);
    void PortConfiguration();
    void HardwareHeaderRead();
    void ReactionFromTarget();
    void ReadDone();
    void ConnectEnd();
    void UpdateDone();
    void UpdateFileNotOpened();
    void DownloadedUpdate();
    void FailedPoll();
public:
    // ProductLogin when the key counts as missing (shorter than 10
    // characters); counted in m_KeyLoginRequests.
    void LogInIfKeyMissing();
    unsigned m_KeyLoginRequests = 0;

public:
    // =====================================================================
    // Keep-alive timer, worker events, user commands and consent
    // (ZOR_ConfigMainFrameEvtHandler.cpp)
    // =====================================================================
protected:
    void OnTimerEvent(wxTimerEvent& event);
    void OnThreadMsgEvent(wxCommandEvent& event);
    void OnProcessGaugeEvent(wxCommandEvent& event);
    void OnShowErrorSerialEvent(wxCommandEvent& event);

    void OnMenuLoadClicked(wxCommandEvent& event) override;
    void OnMenuSaveClicked(wxCommandEvent& event) override;
    void OnMenuExitClicked(wxCommandEvent& event) override;
    void OnMenuConnection(wxCommandEvent& event) override;
    void OnMenuAbout(wxCommandEvent& event) override;
    void OnButtonConnectClicked(wxCommandEvent& event) override;
    void OnButtonReadClicked(wxCommandEvent& event) override;
    void OnButtonWriteClicked(wxCommandEvent& event) override;
    void onButtonDataProtectionClicked(wxCommandEvent& event) override;
    void onNotebookPageChanged(wxNotebookEvent& event) override;
    void onCheckBoxPreserveConfigClicked(wxCommandEvent& event) override;
    void onCheckboxRecoveryClicked(wxCommandEvent& event) override;

public:
    bool IsComPortAvailable(const std::string& name);

    // The four places that ask for the data-protection consent.
    enum class ConsentPlace {
        ComPortResult,        // no port configured (result LOGIN_TARGET_ERROR_COMPORT)
        ConnectButton,        // "Verbinden" without comm.cfg
        MenuConnection,       // "USB-Verbindung"
        DataProtectionButton, // "Datenschutz Info"
    };
    // Asks the consent question of `place`. Yes: true. No: comm.cfg is
    // deleted and the process ends (EndProcessAfterConsentRefusal); false.
    bool AskDataProtectionConsent(ConsentPlace place);
    // After a refused consent: asks the worker to stop and waits at most
    // CONSENT_STOP_WAIT_MS, closes the port when the worker has ended, and
    // ends the process with `exitCode` through the message-box seam.
    void EndProcessAfterConsentRefusal(int exitCode);
    // Longer than the longest command that does not look at the stop
    // request (a firmware header read from a controller that fell silent,
    // 49 receive time-outs, plus the login's steps after the notice).
    static constexpr int CONSENT_STOP_WAIT_MS = 60000;

    // A WRITE_FILE run has been started and its end not yet handled. While
    // it is, nothing that would cut the download off can be used: the file
    // menus, "&Beenden", the load button, "lese Werte", "schreibe Werte",
    // "Datenschutz Info" and closing the window; "Abort" asks and then
    // really stops it.
    bool IsDownloadActive() const;
    // Enables or disables `w`. While the controls are blocked for a
    // download, one of the blocked ones gets the state it comes back with at
    // the download's end instead.
    void SetControlEnabled(wxWindow* w, bool enable);

private:
    void ResetLinkSettings();
    void BlockControlsForDownload(bool block);
    // The buttons a download blocks, in the order of m_BlockedStates.
    std::vector<wxWindow*> BlockedButtons() const;
    void AbortDownload();
    void OnCloseWindow(wxCloseEvent& event);

    bool m_DownloadBlocked = false;
    std::vector<bool> m_BlockedStates;

public:

    // =====================================================================
    // Parameter files, backups and the firmware update file
    // (ZOR_ConfigMainFrameFiles.cpp)
    // =====================================================================
public:
    int SaveEEConfig(EEConfig* cfg);
    int LoadEEConfig(EEConfig* cfg);
    void FileOpen(wxCommandEvent& event);
    void FileSave(wxCommandEvent& event);
    bool ReadFileFwInfo(const wxString& filename);
    void SetFilePath(const wxString& path, bool connect);
    void UpdFileOpen(wxCommandEvent& event);

    // The backup record the next WRITE_FILE run writes back when
    // m_TransferParameters is set (handed to the run as its own input;
    // Config stays the controller's record until the read-back).
    EEConfig m_RestoreRecord{};
    // Unsuitable downloaded update files in a row.
    UnsuitableDownloadCounter m_UnsuitableDownloads;

protected:
    void onButtonLoadFileManualClicked(wxCommandEvent& event) override;
    void OnButtonUpdateClicked(wxCommandEvent& event) override;
    void OnThreadEvent(wxCommandEvent& event);
    void OnConfig2WidgetsEvent(wxCommandEvent& event);

private:
    // Makes `path` the chosen update file, shown as `check` found it.
    void ApplyChosenFile(const wxString& path, const UpdateFileCheck& check);
    // Notes in the update log when the record read back after a restore
    // differs from the one written back (once per run).
    void NoteRestoreReadBack();
    std::uint64_t m_ReadBackNotedRun = 0;

    // =====================================================================
    // Controller type tables, panels, views, compatibility
    // (ZOR_ConfigMainFrameTypes.cpp)
    // =====================================================================
public:
    // GUI thread only: these apply the lookups' answers to the controls. The
    // worker calls the GUI-free lookups of ControllerTypes.h instead.
    bool IsSpeedcontroller(std::uint32_t type, std::uint32_t variant, std::uint32_t hw_version);
    // For the connected controller's firmware header: its name, and its
    // model's settings on the pages.
    wxString GetTypeString(std::uint32_t type, std::uint32_t fw_variant);
    // For an update file's firmware header: its name only; the connected
    // controller's settings stay. Shows the "unknown model" box where the
    // table asks for it.
    wxString GetUpdateFileTypeString(std::uint32_t type, std::uint32_t fw_variant);
    wxString GetTypeStringHw(std::uint32_t type, std::uint32_t variant, std::uint32_t hw_version);
    void ShowUpdateNotification();
    void EnableAllPanels(bool enable);
    bool CheckCompat();
    void EnableBecSettings(bool ena);
    void DisplayAllSettings(bool val);

private:
    void ApplyTypeSettings(const struct TypeSettings& settings);
    // The telemetry alarm fields and address group the telemetry choice, the
    // RC-system preset and the compatibility check enable.
    void EnableTelemetryAlarms(const struct TelemetryAlarmFields& alarms);

    // =====================================================================
    // Parameter editing: record to controls and back, flight modes
    // (ZOR_ConfigMainFrameParams.cpp)
    // =====================================================================
public:
    // Shows Config on the pages. Runs no change handler of a control; the
    // handlers it calls itself see m_ShowingRecord true.
    void CopyValuesToWidgets();
    // Reads the pages back into Config: a field is rewritten only when one of
    // its controls changed since the record was last shown (the user changed
    // it, or a rule set it: MarkControlChanged). False when a changed text
    // does not fit its field: Config is then left as it was, the user has
    // been told, and no write or save may start.
    bool CopyWidgetValuesToConfig();
    void SetCommonHeliSettings();
    void SetCommonPlaneSettings();
    void SetupSetDefaultMode();
    bool PerformModeSwitch(int sel);
    // Fills the preset tables below with the program's presets; the
    // constructor calls it once.
    void FillPresetTables();

    // The change-tracking contract of the parameter pages:
    // - A handler or rule that sets a control's value (or selection, or text)
    //   calls MarkControlChanged(control). The next write-back then stores
    //   the control's field even when the control shows what it showed
    //   before. Calls made while m_ShowingRecord is true are ignored, so a
    //   handler may call it unconditionally.
    // - A handler writes Config directly only for the user's own change,
    //   never while m_ShowingRecord is true.
    // - A rule that changes m_PowerBoxSysIntern marks m_choiceTeleType.
    void MarkControlChanged(wxWindow* control);
    // True while a record is being shown.
    bool m_ShowingRecord = false;

protected:
    std::set<wxWindow*> m_RuleSetControls;
    // What the controls showed right after the record was last shown.
    ControlValues m_ShownControls;
    bool m_HaveShownControls = false;

    MappingContext CurrentMappingContext() const;
    PresetContext CurrentPresetContext() const;
    PresetTables CurrentPresetTables() const;
    wxWindow* CtlWindow(Ctl ctl) const;
    ControlValues ReadControls() const;
    void WriteControl(Ctl ctl, const CtlValue& value);
    void RunShowAction(const ShowAction& action);
    CtlSet RuleSetCtls() const;

    // =====================================================================
    // Per-control rules, mode and RC-system presets, throttle response,
    // telemetry and signal input, log page (ZOR_ConfigMainFrameRules.cpp)
    // =====================================================================
public:
    // Reads the throttle-response controls and shows the run-up time on the
    // spin-up button.
    void EvalSpinUp();
    // Runs the spin-up model into m_spinup_step, labels the button with the
    // time and returns the step count.
    int EvaluateSpinUp(int start, int run, int expo, int stick_range, float period);
    void EnableMultiChannelFunc();
    void DisableMultiChannelFunc();
    void OpenSpinUpCalculator();

    // Per-step increments of the latest run-up evaluation.
    std::uint16_t m_spinup_step[SPINUP_MAX_STEPS]{};

private:
    void SetTextByRule(wxTextCtrl* text, const std::string& utf8);
    void SetSpinByRule(wxSpinCtrl* spin, int value);
    void ApplyCtlSteps(const CtlSteps& steps);
    void ApplyBatteryChoice(BatteryChoice battery);
    void ApplyRcSystemPreset(const RcSystemPreset& preset);
    void ApplyPowerBoxStep(PowerBoxStep step);
    void ApplyMotorData();
    void KeepRunNotBelowStart();
    void EnableThrottleSpins(bool enable);
    std::uint32_t TargetFirmwareVersion() const;

protected:
    void OnCheckBoxUserViewClicked(wxCommandEvent& event) override;
    void OnRadioModeChanged(wxCommandEvent& event) override;
    void OnRadioBoxPowerCutClicked(wxCommandEvent& event) override;
    void OnCheckBoxFixedVoltageClicked(wxCommandEvent& event) override;
    void OnRadioButtonAccuNixxClicked(wxCommandEvent& event) override;
    void OnRadioButtonLiFeClicked(wxCommandEvent& event) override;
    void OnRadioButtonLiPoClicked(wxCommandEvent& event) override;
    void OnRadioButtonLiHVClicked(wxCommandEvent& event) override;
    void OnRadioButtonAccuCustomClicked(wxCommandEvent& event) override;
    void OnChoiceTimingSelected(wxCommandEvent& event) override;
    void OnCheckBoxAutotimingClicked(wxCommandEvent& event) override;
    void OnSpinCtrlPwmFreqUpdated(wxSpinEvent& event) override;
    void OnCheckBoxFreewheelClicked(wxCommandEvent& event) override;
    void OnSpinCtrlMinStartPwmUpdated(wxSpinEvent& event) override;
    void OnSpinCtrlMaxStartPwmUpdated(wxSpinEvent& event) override;
    void OnChoiceStartupBehave(wxCommandEvent& event) override;
    void OnChoiceThrRespSelected(wxCommandEvent& event) override;
    void OnSpinCtrlThrRespStartUpdated(wxSpinEvent& event) override;
    void OnSpinCtrlThrottleRespRunUpdated(wxSpinEvent& event) override;
    void OnSpinCtrlThrottleRespExpoUpdated(wxSpinEvent& event) override;
    void OnShowSpinUpClicked(wxCommandEvent& event) override;
    void onSliderBec(wxScrollEvent& event) override;
    void onSliderFan(wxScrollEvent& event) override;
    void OnRadioBoxBrakeClicked(wxCommandEvent& event) override;
    void OnRadioBoxRpmClicked(wxCommandEvent& event) override;
    void onGovStoreTeachedInClicked(wxCommandEvent& event) override;
    void OnTextCtrlMotConstUpdated(wxCommandEvent& event) override;
    void onSpinControlTextPoles(wxCommandEvent& event) override;
    void OnGearRatioChanged(wxSpinEvent& event) override;
    void OnButtonRpmCalcClicked(wxCommandEvent& event) override;
    void OnSpinCtrlStZeroUpdated(wxSpinEvent& event) override;
    void OnSpinCtrlRangeUpdated(wxSpinEvent& event) override;
    void OnCheckBoxRevClicked(wxCommandEvent& event) override;
    void onTextChangedKvMech(wxCommandEvent& event) override;
    void OnTorqueTypeChoice(wxCommandEvent& event) override;
    void OnSpinCtrlIOffsetFractUpdated(wxSpinEvent& event) override;
    void OnSpinCtrlIGainUpdated(wxSpinEvent& event) override;
    void OnChoiceTeleType(wxCommandEvent& event) override;
    void OnSigInTypeChoice(wxCommandEvent& event) override;
    void OnCheckBoxLockSetupClicked(wxCommandEvent& event) override;
    void OnButtonClearClicked(wxCommandEvent& event) override;
    void onChoiceRpmSi(wxCommandEvent& event) override;
    void onButtonCalibrateToMinimumClicked(wxCommandEvent& event) override;
    void onButtonResetClicked(wxCommandEvent& event) override;

    // =====================================================================
    // The maker's portal: news, device login, update poll and download,
    // reports, links (ZOR_ConfigMainFramePortal.cpp)
    // =====================================================================
public:
    // The news request of the news probe at start (the probe decides online
    // or offline mode from it).
    PortalPostResult GetOnlineNews();
    // Logs the connected device in (GUI thread: the result dispatch, the
    // keep-alive timer) and shows the result at once.
    void ProductLogin();
    void ProductLogout();
    // The display step of a login (mail link, register button); GUI thread.
    // A login made on the worker leaves it for the window to carry out when
    // it takes the run's end.
    void ShowPendingLoginDisplay(const PendingLoginDisplay& display);
    // Creates the update request's download client anew (at each connect and
    // after a failed poll). Only while no worker is alive.
    void ReplaceDownloadClient();

    // The portal client of windows built from now on in place of the
    // program's (whose settings are read at start). The program never sets
    // it; tests hand in a client built with their own settings and options.
    static std::optional<PortalClient>& TestPortal();
    // The program's start: the toolkit's browser behind the portal links.
    static void InstallBrowserLauncher();

    // The portal client: immutable, used by both threads.
    const PortalClient& Portal() const { return m_Portal; }
    // The update request's download client; null until the first connect.
    std::unique_ptr<PortalDownloadClient> p_http;

protected:
    void onButtonRegUpdClicked(wxCommandEvent& event) override;
    void onButtonPCToolUpdateClicked(wxCommandEvent& event) override;
    // The mail link's click: through the launcher as the buttons, in place
    // of the control's own handler.
    void onHyperlinkMailToClicked(wxHyperlinkEvent& event);

private:
    // What the portal client tells the window, from either thread: the
    // pending text under the message lock, the worker events with the
    // latest run's id, error messages shown on the GUI thread.
    class WindowPortalEvents : public PortalEvents {
    public:
        explicit WindowPortalEvents(ZOR_ConfigMainFrame& w) : m_w(w) {}
        void SetMessage(const std::string& text) override;
        void AppendMessage(const std::string& text) override;
        void PostThreadMsgEvent() override;
        void PostThreadEvent() override;
        void LogError(const std::string& text) override;

    private:
        ZOR_ConfigMainFrame& m_w;
    };

    static PortalClient PortalClientForNewWindow();

    const PortalClient m_Portal{PortalClientForNewWindow()};
    WindowPortalEvents m_PortalEvents{*this};
};
