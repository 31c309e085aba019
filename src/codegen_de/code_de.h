// Layout classes of the program's windows, written in the style of
// generated code: the constructors build every control, sizer, menu entry,
// tooltip and help text, and connect the control events to virtual handlers
// whose default body skips the event. The classes derived from them
// (ZOR_ConfigMainFrame, ConfigDialogComm, ...) hold the behaviour.
#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colour.h>
#include <wx/cshelp.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/string.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <vector>

// Installs the toolkit's context-help provider during static initialisation,
// so the help texts of the pages can be stored when the window is built.
class wxFBContextSensitiveHelpSetter {
public:
    wxFBContextSensitiveHelpSetter()
    {
        wxHelpProvider::Set(new wxHelpControllerHelpProvider);
    }
};

///////////////////////////////////////////////////////////////////////////////
/// Class MainFrame
///////////////////////////////////////////////////////////////////////////////
class MainFrame : public wxFrame {
private:
    // One control event wired to one handler (the frame is the sink). Menu
    // entries are connected on the frame by their item's id.
    struct Connection {
        wxEvtHandler* (*source)(MainFrame&);
        int (*id)(MainFrame&);
        wxEventType type;
        wxObjectEventFunction handler;
    };
    static std::vector<Connection> Connections();
    void ConnectEvents();
    void DisconnectEvents();

    // Page builders: each fills its page panel and returns the page's top sizer.
    wxSizer* BuildPageGeneral();
    wxSizer* BuildPageSpecial();
    wxSizer* BuildPageAdvanced();
    wxSizer* BuildPageLog();
    wxSizer* BuildPageUpdate();
    void BuildLeftPanel();

protected:
    wxMenuBar* m_menubar;
    wxMenu* m_menuFile;
    wxMenu* m_menuConfig;
    wxMenu* m_menuHelp;
    wxPanel* m_panel8;
    wxButton* m_buttonConnect;
    wxButton* m_buttonRead;
    wxButton* m_buttonWrite;
    wxBoxSizer* bSizerUserView;
    wxCheckBox* m_checkBoxUserView;
    wxStaticBoxSizer* sbSizerOnlineVerbindung;
    wxButton* m_buttonDataProtect;
    wxButton* m_buttonPCToolUpdate;
    wxFlexGridSizer* m_fgSizerLogo2;
    wxGauge* m_gaugeProcessing;
    wxTextCtrl* m_textCtrlStatusSmall;
    wxTextCtrl* m_textCtrlSerialNr;
    wxPanel* m_panelLogo;
    wxNotebook* m_notebook;
    wxPanel* m_panelGeneral;

    // ---- page "Generelles" ------------------------------------------------
    wxRadioBox* m_radioBoxModeSetting = nullptr;
    wxRadioBox* m_radioBoxPowerCut = nullptr;
    wxCheckBox* m_checkBoxFixedVoltage = nullptr;
    wxTextCtrl* m_textCtrlFixedVoltage = nullptr;
    wxRadioButton* m_radioBtnAccuNixx = nullptr;
    wxRadioButton* m_radioBtnAccuLiFe = nullptr;
    wxRadioButton* m_radioBtnAccuLiPo = nullptr;
    wxRadioButton* m_radioBtnAccuLiPoHV = nullptr;
    wxRadioButton* m_radioBtnAccuCustom = nullptr;
    wxChoice* m_choiceTiming = nullptr;
    wxCheckBox* m_checkBoxAutotiming = nullptr;
    wxSpinCtrl* m_spinCtrlStartPwmFreq = nullptr;
    wxSpinCtrl* m_spinCtrlPwmFreq = nullptr;
    wxCheckBox* m_checkBoxFreeWheel = nullptr;
    wxCheckBox* m_checkBoxFreeWheelAlwaysOn = nullptr;
    wxSpinCtrl* m_spinCtrlBeepLoud = nullptr;
    wxSpinCtrl* m_spinCtrlPwmMin = nullptr;
    wxSpinCtrl* m_spinCtrlPwmMax = nullptr;
    wxChoice* m_choiceStartupBehave = nullptr;
    wxChoice* m_choiceSpinnUp = nullptr;
    wxSpinCtrl* m_spinCtrlThrRespStart = nullptr;
    wxSpinCtrl* m_spinCtrlThrRespRun = nullptr;
    wxSpinCtrl* m_spinCtrlThrRespFade = nullptr;
    wxButton* m_buttonSpinUp = nullptr;
    wxSlider* m_sliderBECVoltage = nullptr;
    wxSlider* m_sliderFANVoltage = nullptr;
    wxRadioBox* m_radioBoxBrakeType = nullptr;
    // ---- end of page "Generelles" -----------------------------------------

    wxPanel* m_panelSpecial;
    // ---- page "Spezielles" ------------------------------------------------
    wxRadioBox* m_radioBoxRpm = nullptr;
    wxCheckBox* m_checkBoxGovStoreTeachedIn = nullptr;
    wxTextCtrl* m_textCtrlMotConst = nullptr;
    wxSpinCtrl* m_spinCtrlPt1 = nullptr;
    wxSpinCtrl* m_spinCtrlPoles = nullptr;
    wxSpinCtrl* m_spinCtrlMotPinTooths = nullptr;
    wxSpinCtrl* m_spinCtrlMainPinTooths = nullptr;
    wxButton* m_buttonCalcRpm = nullptr;
    wxSpinCtrl* m_spinCtrlStZero = nullptr;
    wxSpinCtrl* m_spinCtrlStRange = nullptr;
    wxSpinCtrl* m_spinCtrlPpmPeriod = nullptr;
    wxCheckBox* m_checkBoxEnaRev = nullptr;
    wxTextCtrl* m_textCtrlMotoKv = nullptr;
    wxCheckBox* m_checkBoxUseFOC = nullptr;
    // ---- end of page "Spezielles" -----------------------------------------

    wxPanel* m_panelAdvanced;
    // ---- page "Erweitert" -------------------------------------------------
    wxCheckBox* m_checkBoxTorqueControl = nullptr;
    wxSpinCtrl* m_spinCtrlFineCalibrationIOffsetFract = nullptr;
    wxSpinCtrl* m_spinCtrlFineCalibrationIGain = nullptr;
    wxChoice* m_choiceTeleType = nullptr;
    wxChoice* m_SigInType = nullptr;
    wxSpinCtrl* m_spinCtrlStZeroID2 = nullptr;
    wxSpinCtrl* m_spinCtrlStRangeID2 = nullptr;
    wxCheckBox* m_checkBoxLockRCSetup = nullptr;
    // ---- end of page "Erweitert" ------------------------------------------

    wxPanel* m_panelLog;
    // ---- page "Log und Alarme" --------------------------------------------
    wxButton* m_buttonClearRxFails = nullptr;
    wxChoice* m_choiceFreqSi = nullptr;
    wxButton* m_buttonCalibrateToMinimum = nullptr;
    wxButton* m_button93 = nullptr;
    // ---- end of page "Log und Alarme" -------------------------------------

    wxPanel* m_panelFWUpdate;
    // ---- page "Update" ----------------------------------------------------
    wxButton* m_buttonRegisterUpdateOnline = nullptr;
    wxButton* m_buttonLoadFileManual = nullptr;
    wxCheckBox* m_checkBoxPreserveConfig = nullptr;
    wxCheckBox* m_checkBoxForceRecoverFirmware = nullptr;
    wxButton* m_buttonUpdate = nullptr;
    // ---- end of page "Update" ---------------------------------------------

    // Virtual event handlers, override them in your derived class
    virtual void OnMenuLoadClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuSaveClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuExitClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuConnection(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMenuAbout(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButtonConnectClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButtonReadClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButtonWriteClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCheckBoxUserViewClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onButtonDataProtectionClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onButtonPCToolUpdateClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onNotebookPageChanged(wxNotebookEvent& event) { event.Skip(); }
    virtual void OnRadioModeChanged(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRadioBoxPowerCutClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCheckBoxFixedVoltageClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTextCtrlFixedVoltage(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRadioButtonAccuNixxClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRadioButtonLiFeClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRadioButtonLiPoClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRadioButtonLiHVClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRadioButtonAccuCustomClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChoiceTimingSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCheckBoxAutotimingClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlPwmFreqUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnCheckBoxFreewheelClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlMinStartPwmUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlMaxStartPwmUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnChoiceStartupBehave(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChoiceThrRespSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlThrRespStartUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlThrottleRespRunUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlThrottleRespExpoUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnShowSpinUpClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onSliderBec(wxScrollEvent& event) { event.Skip(); }
    virtual void onSliderFan(wxScrollEvent& event) { event.Skip(); }
    virtual void OnRadioBoxBrakeClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRadioBoxRpmClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onGovStoreTeachedInClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTextCtrlMotConstUpdated(wxCommandEvent& event) { event.Skip(); }
    virtual void onSpinControlPoles(wxSpinEvent& event) { event.Skip(); }
    virtual void onSpinControlTextPoles(wxCommandEvent& event) { event.Skip(); }
    virtual void OnGearRatioChanged(wxSpinEvent& event) { event.Skip(); }
    virtual void OnButtonRpmCalcClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlStZeroUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlRangeUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnCheckBoxRevClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onTextChangedKvMech(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTorqueTypeChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlIOffsetFractUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnSpinCtrlIGainUpdated(wxSpinEvent& event) { event.Skip(); }
    virtual void OnChoiceTeleType(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSigInTypeChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCheckBoxLockSetupClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButtonClearClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onChoiceRpmSi(wxCommandEvent& event) { event.Skip(); }
    virtual void onButtonCalibrateToMinimumClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onButtonResetClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onButtonRegUpdClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onButtonLoadFileManualClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onCheckBoxPreserveConfigClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void onCheckboxRecoveryClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButtonUpdateClicked(wxCommandEvent& event) { event.Skip(); }

public:
    wxFlexGridSizer* fgSizerAll;
    wxStaticBoxSizer* sbSizerStickValues = nullptr;       // page "Spezielles"
    wxStaticBoxSizer* sbSizerMotorSpecific = nullptr;     // page "Spezielles"
    wxFlexGridSizer* fgSizerMotorSpecific = nullptr;      // page "Spezielles"
    wxFlexGridSizer* fgSizerNegCurrentControl = nullptr;  // page "Erweitert"
    wxStaticBoxSizer* sbSizerTeleOpt = nullptr;           // page "Erweitert"
    wxStaticBoxSizer* sbSizerComOptions = nullptr;        // page "Erweitert"
    wxStaticBoxSizer* sbSizerAdvancedFeatures = nullptr;  // page "Erweitert"
    wxTextCtrl* m_textCtrlLastErrorCode = nullptr;        // page "Log und Alarme"

    MainFrame(wxWindow* parent, wxWindowID id = wxID_ANY,
              const wxString& title = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(1074, 780),
              long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~MainFrame() override;
};
