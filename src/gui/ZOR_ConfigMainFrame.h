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

#include "BlueConfig.h"
#include "Boot_Header.h"
#include "ComThread.h"
#include "ControlRules.h"
#include "FW_Header.h"
#include "FlightModes.h"
#include "RecordMapping.h"
#include "RcSystemPresets.h"
#include "SpinUpModel.h"

#include <wx/bitmap.h>
#include <wx/statbmp.h>
#include <wx/timer.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

typedef enum {
    LINK_DOWN = 0,
    LINK_ESTABLISHED = 1,
    LINK_LOST = 2,
} LinkStatus_t;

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

    // Link and command state
    std::atomic<ComCommand_t> m_Command{DONE};
    std::atomic<ComResult_t> m_CommandResult{NO_RESULT};
    std::uint32_t m_Baud = 9600;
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
    int m_gaugeValue = 0;
    wxString m_ActualFirmwareFilename;
    bool m_ForceRecoverFirmware = false;
    bool m_TransferParameters = false;
    bool m_file_path_selected = false;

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

    // =====================================================================
    // Worker thread, runs and command execution
    // (ZOR_ConfigMainFrameWorker.cpp)
    // =====================================================================
public:
    void StartThreadJob(ComCommand_t command);
    void RestartHelperThread();
    void ConnectEvents();
    int DoStateMachine();
    void SetGaugeProcessValue(int percent);

    // The pending status text and its lock (the message lock).
    std::mutex m_MessageLock;
    wxString ThreadUpdateMessage;

protected:
    wxThread::ExitCode Entry() override;

    // =====================================================================
    // Result dispatch (ZOR_ConfigMainFrameDispatch.cpp)
    // =====================================================================
protected:
    void OnThreadEndEvent(wxCommandEvent& event);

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

protected:
    void onButtonLoadFileManualClicked(wxCommandEvent& event) override;
    void OnButtonUpdateClicked(wxCommandEvent& event) override;
    void OnThreadEvent(wxCommandEvent& event);
    void OnConfig2WidgetsEvent(wxCommandEvent& event);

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
    wxWindow* RuleControl(RuleCtl ctl);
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
    wxString GetOnlineNews();
    void ProductLogin();
    void ProductLogout();
    bool TryOnlineUpdate(const wxString& post_cmd);
    bool PostEE_Data(const wxString& post_cmd);
    wxString PostDeviceInfoToPortal();

protected:
    void onButtonRegUpdClicked(wxCommandEvent& event) override;
    void onButtonPCToolUpdateClicked(wxCommandEvent& event) override;
};
