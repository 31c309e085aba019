// The main window. It builds its controls (MainFrame), forwards the user's
// commands, the keep-alive timer and the worker's wake-ups to the session
// (core/session/Session), and applies what the session decides: the state
// of every control the session touches comes as data (SessionView). The
// window's own domain is the parameter pages: the record on the pages and
// back, the per-control rules, presets and views.
//
// The class is one, its implementation is spread over one file per area:
//   ZOR_ConfigMainFrame.cpp            construction, destruction, applying the session's view
//   ZOR_ConfigMainFrameEvtHandler.cpp  the handlers that forward to the session
//   ZOR_ConfigMainFrameTypes.cpp       controller models on the pages, panels, views, compatibility
//   ZOR_ConfigMainFrameParams.cpp      record to controls and back, flight modes
//   ZOR_ConfigMainFrameRules.cpp       per-control rules, presets, telemetry, log page
//   ZOR_ConfigMainFramePortal.cpp      the portal client and its links
#pragma once

#include "code_de.h"

#include "BlueConfig.h"
#include "ControlRules.h"
#include "FlightModes.h"
#include "PortalTransport.h"
#include "RcSystemPresets.h"
#include "RecordMapping.h"
#include "Session.h"
#include "SpinUpModel.h"
#include "wxHelperFuncs.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/hyperlink.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class ConfigDialogComm;
struct FwTypeAnswer;
struct TypeSettings;
struct TelemetryAlarmFields;

// The id of the keep-alive timer.
typedef enum {
    TIMER_EVENT_ID = 7,
} TimerEvent_t;

// The worker's wake-up: events wait in the session.
wxDECLARE_EVENT(MyWorkerThreadEvent, wxThreadEvent);

class ZOR_ConfigMainFrame : public MainFrame, private SessionListener {
public:
    explicit ZOR_ConfigMainFrame(wxWindow* parent);
    ~ZOR_ConfigMainFrame() override;

    ZOR_ConfigMainFrame(const ZOR_ConfigMainFrame&) = delete;
    ZOR_ConfigMainFrame& operator=(const ZOR_ConfigMainFrame&) = delete;

    // How windows built from now on start. The program never changes these;
    // tests and tools set them before they build a window.
    struct StartHooks {
        // No news request and no first run: offline, nothing opened (the
        // screenshot tool).
        bool quiet = false;
        // Waits of the runs; tests shorten them.
        RunTiming runTiming;
        // The portal's answer to the news request, instead of asking it.
        std::optional<std::string> newsAnswer;
        // The keep-alive timer's intervals are multiplied by this; tests
        // shorten them.
        double timerScale = 1.0;
        // The desktop's double-click time in place of the toolkit's (ms);
        // tests on a busy machine make it longer.
        std::optional<int> doubleClickMs;
        // How the session starts its worker threads (empty: the program's
        // way); tests make a start fail.
        ThreadStarter startThread;
    };
    static StartHooks& TestStartHooks();
    // The portal client of windows built from now on in place of the
    // program's (whose settings are read at start). Tests only.
    static std::optional<PortalClient>& TestPortal();
    // The program's start: the toolkit's browser behind the portal links.
    static void InstallBrowserLauncher();

    // The notebook's index of the "Update" page.
    static constexpr int kUpdatePage = 4;

    // The session behind the window.
    Session& GetSession() { return m_Session; }
    const Session& GetSession() const { return m_Session; }

    // =====================================================================
    // Event handlers: each forwards to the session
    // (ZOR_ConfigMainFrameEvtHandler.cpp)
    // =====================================================================
protected:
    // The worker and the portal requests queued events in the session.
    void OnThreadEndEvent(wxThreadEvent& event);
    void OnTimerEvent(wxTimerEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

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
    void onButtonLoadFileManualClicked(wxCommandEvent& event) override;
    void OnButtonUpdateClicked(wxCommandEvent& event) override;
    void onButtonRegUpdClicked(wxCommandEvent& event) override;
    void onButtonPCToolUpdateClicked(wxCommandEvent& event) override;
    // The mail link's click: through the launcher as the buttons, in place
    // of the control's own handler.
    void onHyperlinkMailToClicked(wxHyperlinkEvent& event);

    // =====================================================================
    // What the session asks of the window (ZOR_ConfigMainFrame.cpp); derived
    // test frames reach them
    // =====================================================================
protected:
    void Wake() override;
    void ApplyView(const SessionView& view) override;
    void ArmTimer(int ms) override;
    void StopTimer() override;
    ViewFacts Facts() override;
    EEConfig ShowRecord(const EEConfig& record) override;
    EEConfig ShowLoadedRecord(const EEConfig& record) override;
    void ApplyModel(std::uint32_t type, std::uint32_t variant, ModelPart part) override;
    void ForgetModel() override;
    bool PortDialog(bool modeless) override;
    void EndProgram() override;
    void* Window() override { return static_cast<wxWindow*>(this); }

private:
    static SessionSetup SetupForNewWindow();
    // The view last applied; the first apply starts from the session's
    // initial view, so controls it never touches keep the layout's state.
    SessionView m_Applied;
    bool m_AppliedOnce = false;
    std::atomic<bool> m_WakePending{false};
    wxWeakRef<ConfigDialogComm> m_PortDialog;
    const double m_TimerScale = TestStartHooks().timerScale;

    Session m_Session{*this, SetupForNewWindow()};
    wxTimer m_timer{this, TIMER_EVENT_ID};

protected:
    // Runs a handler's work: what it throws is shown in a box and goes no
    // further; the program goes on.
    template <class Work> void Guarded(Work&& work) noexcept
    {
        try {
            work();
        } catch (...) {
            ShowUnexpectedError(std::current_exception(), static_cast<wxWindow*>(this));
        }
    }

public:
    // The record the pages show, their own copy: the session hands over what
    // to show (ShowRecord, ShowLoadedRecord), the page handlers and the
    // read-back from the controls work on it, and "schreibe Werte" and
    // "Parameter in Datei Speichern" hand it to the session. At start it is
    // the session's, marked as no record.
    EEConfig Config = m_Session.State().Config;
    // The connected controller's headers, as the session holds them.
    const Boot_Header_t& m_HW_Fileheader = m_Session.State().m_HW_Fileheader;
    const FW_Header_t& m_FW_FileheaderTarget = m_Session.State().m_FW_FileheaderTarget;

    // =====================================================================
    // Controller models on the pages, panels, views, compatibility
    // (ZOR_ConfigMainFrameTypes.cpp)
    // =====================================================================
public:
    // Locks or unlocks the four parameter pages at once (the "Update" page
    // stays as it is).
    void EnableAllPanels(bool enable);
    // True while no parameter page waits to be unlocked (see LockPages).
    bool PagesSettled() const { return !m_PageUnlock.Pending(); }
    bool CheckCompat();
    void EnableBecSettings(bool ena);
    void DisplayAllSettings(bool val);

    // The connected model's current factor and regenerative braking.
    int m_CurLimitFakt = 1;
    int m_RekupPossible = 0;

private:
    // The four parameter pages the session locks and unlocks, in the
    // notebook's order.
    std::array<wxPanel*, 4> LockablePages() const;
    // The session's locks of the parameter pages. A lock takes effect at
    // once. With `stepwise`, pages are unlocked one per drawn frame, the
    // page shown first: GTK restyles and redraws every control of a page
    // whose state changes, and all four pages in one frame hold the window
    // up for a time the user feels. Until then the pages stay locked, so
    // nothing on them can be used before the record they show is complete.
    void LockPages(bool enable, bool stepwise);
    void SetPageLocked(wxPanel* page, bool locked, bool stepwise);
    void UnlockNextPage();
    // What the session last asked for, per page of LockablePages().
    std::array<bool, 4> m_PageWanted{};
    NextFrameCall m_PageUnlock{this};

    // One part of the lookup's answer.
    void ApplyModelSettings(const FwTypeAnswer& answer, ModelPart part);
    void ApplyTypeSettings(const TypeSettings& settings);
    // The telemetry alarm fields and address group the telemetry choice, the
    // RC-system preset and the compatibility check enable.
    void EnableTelemetryAlarms(const TelemetryAlarmFields& alarms);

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

    bool m_FixedBattCapEna = false;
    int m_orig_Mode_selection = 0;
    bool m_PowerBoxSysIntern = false;

    // Preset tables, filled by the constructor
    SpinUpTripple_t SpinUpChoicesCompare[9]{};
    GovernorSet_t GovernorSetP[10]{};
    std::uint8_t GovernorSetI[10]{};
    std::uint8_t TargetSpecificUserPGain = 0;
    std::uint8_t TargetSpecificUserIGain = 0;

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
    std::uint16_t m_spinup_step[kSpinupMaxSteps]{};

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

private:
    wxStaticBitmap* m_bitmapLogo = nullptr;
};
