// The layout of the program's windows, kept by hand in this folder: the
// main window (MainFrame, its five pages in code_de_general.cpp to
// code_de_update.cpp) and the dialogs (code_de_dialogs.cpp). Their
// constructors build every control, sizer, menu entry, tooltip and help
// text, and bind the control events to virtual handlers whose default body
// lets the event go on. The layout holds no behaviour; the classes
// derived from it do (ZOR_ConfigMainFrame, ConfigDialogComm,
// DialogSpinUpCalculator). Controls and sizers keep their long-standing
// member names (m_panel8, fgSizer62, ...), which the rest of the program and
// the tests use. A change to a window's look is made here, in this code.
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
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/string.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>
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

// The style of the labels on the pages. wxWidgets sizes a new label to its
// text before the label is on its page, and measures it again in place;
// built without that first sizing, each label is measured once. Once the
// page is built, LetLabelsFollowText gives the labels back their resizing
// on a new text.
constexpr long kPageLabelStyle = wxST_NO_AUTORESIZE;

// Lets every label below `window` (built with kPageLabelStyle) resize to
// a new text again, as labels do by default.
void LetLabelsFollowText(wxWindow* window);

// The size the radio boxes and radio buttons on the pages are built with.
// GTK draws the mark of a checked radio anew from the theme's image each
// time the radio's style is computed, at about a millisecond a time.
// wxWidgets measures a new radio control at once, while the first choice of
// its group is the checked one; the page's own choice, set right after,
// would then be drawn a second time. Built at this size, a radio control is
// measured once, when its page is built, with the choice the page starts
// with.
inline const wxSize kRadioMeasuredWithPage(1, 1);

// A notebook page: a panel that scrolls when the window is too small to
// show all of it.
class PagePanel : public wxScrolled<wxPanel> {
public:
    using wxScrolled<wxPanel>::wxScrolled;

    // wxWidgets 3.2 on GTK scrolls a window by moving every child, hidden
    // ones too, which GTK refuses (a critical per hidden control). The page
    // lays its children out at the scrolled position instead.
    void ScrollWindow(int dx, int dy, const wxRect* rect = NULL) override;

    // No text field on a page hides its text: each keeps the character for
    // a hidden text it was made with (KeepHiddenTextChar), so locking and
    // unlocking the page does not search for it in every field again.
    void AddChild(wxWindowBase* child) override;

protected:
    // A disabled page locks its controls, but it still scrolls: the user
    // can see every locked control, also where the window is too small.
    void DoEnable(bool enable) override;

#ifdef __WXGTK3__
    // wxWidgets paints the page's own background colour itself; giving the
    // page a style of its own for that colour as well would keep GTK from
    // sharing one computed style among the page's like controls. A page
    // with its own font or text colour keeps its style.
    void DoApplyWidgetStyle(GtkRcStyle* style) override;
#endif
};

///////////////////////////////////////////////////////////////////////////////
/// Class MainFrame
///////////////////////////////////////////////////////////////////////////////
class MainFrame : public wxFrame {
private:
    // One control event bound to one handler (the frame is the sink). Menu
    // entries are bound on the frame by their item's id.
    struct Connection {
        wxEvtHandler* (*source)(MainFrame&);
        int (*id)(MainFrame&);
        // Binds the handler (bind true) or unbinds it again.
        std::function<void(wxEvtHandler& source, int id, MainFrame& sink, bool bind)> wire;
    };
    template <class Event>
    static Connection Wire(wxEvtHandler* (*source)(MainFrame&), int (*id)(MainFrame&),
                           const wxEventTypeTag<Event>& type, void (MainFrame::*handler)(Event&));
    static std::vector<Connection> Connections();
    void BindEvents();
    void UnbindEvents();

    // Page builders: each fills its page panel and returns the page's top sizer.
    wxSizer* BuildPageGeneral();
    wxSizer* BuildPageSpecial();
    wxSizer* BuildPageAdvanced();
    wxSizer* BuildPageLog();
    wxSizer* BuildPageUpdate();
    void BuildLeftPanel();
    void SetPageSizer(PagePanel* page, wxSizer* top);
    void SetStartSize(const wxSize& designed);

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
    PagePanel* m_panelGeneral;

    // ---- page "Generelles" ------------------------------------------------
    wxRadioBox* m_radioBoxModeSetting = nullptr;
    wxCheckBox* m_checkBoxInvertSpinDir = nullptr;
    wxRadioBox* m_radioBoxPowerCut = nullptr;
    wxStaticText* m_staticTextPerCell = nullptr;
    wxChoice* m_choiceCutOffVolt = nullptr;
    wxCheckBox* m_checkBoxFixedVoltage = nullptr;
    wxTextCtrl* m_textCtrlFixedVoltage = nullptr;
    wxStaticText* m_staticText22 = nullptr;
    wxRadioButton* m_radioBtnAccuNixx = nullptr;
    wxRadioButton* m_radioBtnAccuLiFe = nullptr;
    wxRadioButton* m_radioBtnAccuLiPo = nullptr;
    wxRadioButton* m_radioBtnAccuLiPoHV = nullptr;
    wxStaticText* m_staticTextCellCount = nullptr;
    wxChoice* m_choiceCellCount = nullptr;
    wxRadioButton* m_radioBtnAccuCustom = nullptr;
    wxStaticText* m_staticTextTiming = nullptr;
    wxChoice* m_choiceTiming = nullptr;
    wxCheckBox* m_checkBoxAutotiming = nullptr;
    wxChoice* m_choiceAutotimingStrength = nullptr;
    wxStaticLine* m_staticline1 = nullptr;
    wxBoxSizer* bSizerPwmAndFreewheel = nullptr;
    wxStaticText* m_staticTextStartPwmFreq = nullptr;
    wxSpinCtrl* m_spinCtrlStartPwmFreq = nullptr;
    wxStaticText* m_staticTextPwmFreq = nullptr;
    wxSpinCtrl* m_spinCtrlPwmFreq = nullptr;
    wxStaticLine* m_staticline4 = nullptr;
    wxCheckBox* m_checkBoxFreeWheel = nullptr;
    wxCheckBox* m_checkBoxFreeWheelAlwaysOn = nullptr;
    wxBoxSizer* bSizerPwmAndFreewheel1 = nullptr;
    wxStaticText* m_staticTextBeepLoud = nullptr;
    wxSpinCtrl* m_spinCtrlBeepLoud = nullptr;
    wxStaticText* m_staticText971 = nullptr;
    wxTextCtrl* m_textCtrlFWVersion = nullptr;
    wxStaticText* m_staticText97 = nullptr;
    wxTextCtrl* m_textCtrlType = nullptr;
    wxStaticText* m_staticTextStatus = nullptr;
    wxTextCtrl* m_textCtrlStatus = nullptr;
    wxStaticText* m_staticTextPwmMin = nullptr;
    wxSpinCtrl* m_spinCtrlPwmMin = nullptr;
    wxStaticText* m_staticTextPwmMax = nullptr;
    wxSpinCtrl* m_spinCtrlPwmMax = nullptr;
    wxStaticText* m_staticTextStartupBehave = nullptr;
    wxChoice* m_choiceStartupBehave = nullptr;
    wxStaticText* m_staticText753 = nullptr;
    wxChoice* m_choiceSpinnUp = nullptr;
    wxStaticText* m_staticTextThrRespStart = nullptr;
    wxSpinCtrl* m_spinCtrlThrRespStart = nullptr;
    wxStaticText* m_staticTextThrRespRun = nullptr;
    wxSpinCtrl* m_spinCtrlThrRespRun = nullptr;
    wxStaticText* m_staticTextThrRespExpo = nullptr;
    wxSpinCtrl* m_spinCtrlThrRespFade = nullptr;
    wxStaticText* m_staticText68 = nullptr;
    wxButton* m_buttonSpinUp = nullptr;
    wxFlexGridSizer* fgSizerBecVoltage = nullptr;
    wxStaticText* m_staticTextBecVoltage = nullptr;
    wxSlider* m_sliderBECVoltage = nullptr;
    wxTextCtrl* m_textCtrlBecVoltage = nullptr;
    wxStaticText* m_staticText54 = nullptr;
    wxFlexGridSizer* fgSizerFanControl = nullptr;
    wxStaticText* m_staticTextFanVoltage = nullptr;
    wxSlider* m_sliderFANVoltage = nullptr;
    wxTextCtrl* m_textCtrlFanVoltage = nullptr;
    wxRadioBox* m_radioBoxBrakeType = nullptr;
    wxStaticText* m_staticTextBrakeStrength = nullptr;
    wxSpinCtrl* m_spinCtrlBrakeStrength = nullptr;
    wxStaticText* m_staticText96 = nullptr;
    wxFlexGridSizer* fgSizerBrakeLimit = nullptr;
    wxStaticText* m_staticTextBrakeSpeed = nullptr;
    wxSpinCtrl* m_spinCtrlBrakeLimit = nullptr;
    // ---- end of page "Generelles" -----------------------------------------

    PagePanel* m_panelSpecial;
    // ---- page "Spezielles" ------------------------------------------------
    wxFlexGridSizer* fgSizerSpecial = nullptr;
    wxStaticBoxSizer* sbSizerSpeedControl = nullptr;
    wxRadioBox* m_radioBoxRpm = nullptr;
    wxCheckBox* m_checkBoxGovStoreTeachedIn = nullptr;
    wxStaticText* m_staticTextPGain1 = nullptr;
    wxSpinCtrl* m_spinCtrlGovPValue = nullptr;
    wxStaticText* m_staticTextIGain1 = nullptr;
    wxSpinCtrl* m_spinCtrlGovIValue = nullptr;
    wxCheckBox* m_checkBoxF3CAuro = nullptr;
    wxFlexGridSizer* fgSizerGovExpertParams = nullptr;
    wxStaticText* m_staticTextMotConst = nullptr;
    wxTextCtrl* m_textCtrlMotConst = nullptr;
    wxStaticText* m_staticTextPGain = nullptr;
    wxSpinCtrl* m_spinCtrlGovPGain = nullptr;
    wxStaticText* m_staticTextIGain = nullptr;
    wxSpinCtrl* m_spinCtrlGovIGain = nullptr;
    wxStaticText* m_staticTextPt1Gain = nullptr;
    wxSpinCtrl* m_spinCtrlGovPt1Gain = nullptr;
    wxStaticText* m_staticTextPt1Trim = nullptr;
    wxSpinCtrl* m_spinCtrlPt1 = nullptr;
    wxStaticText* m_staticTextGovSpeed = nullptr;
    wxTextCtrl* m_textCtrlGovSpeed = nullptr;
    wxStaticLine* m_staticline16 = nullptr;
    wxStaticLine* m_staticline171 = nullptr;
    wxStaticText* m_staticTextPoles = nullptr;
    wxSpinCtrl* m_spinCtrlPoles = nullptr;
    wxStaticText* m_staticTextMotPinTooth = nullptr;
    wxSpinCtrl* m_spinCtrlMotPinTooths = nullptr;
    wxStaticText* m_staticTextMainPinTooth = nullptr;
    wxSpinCtrl* m_spinCtrlMainPinTooths = nullptr;
    wxStaticText* m_staticText86 = nullptr;
    wxStaticText* m_staticText90 = nullptr;
    wxTextCtrl* m_textCtrlGearRatio = nullptr;
    wxStaticLine* m_staticline17 = nullptr;
    wxStaticLine* m_staticline181 = nullptr;
    wxFlexGridSizer* fgSizerRpmCalc = nullptr;
    wxStaticBoxSizer* sbSizerRpmEstimate = nullptr;
    wxStaticText* m_staticText23 = nullptr;
    wxSpinCtrl* m_spinCtrlDemand = nullptr;
    wxButton* m_buttonCalcRpm = nullptr;
    wxStaticText* m_staticText24 = nullptr;
    wxTextCtrl* m_textCtrlResultRpm = nullptr;
    // sbSizerStickValues: public, below
    wxStaticText* m_staticTextStZero = nullptr;
    wxSpinCtrl* m_spinCtrlStZero = nullptr;
    wxStaticText* m_staticTextStRange = nullptr;
    wxSpinCtrl* m_spinCtrlStRange = nullptr;
    wxStaticText* m_staticTextPpmPeriod = nullptr;
    wxSpinCtrl* m_spinCtrlPpmPeriod = nullptr;
    wxStaticLine* m_staticlineStickVal = nullptr;
    wxStaticText* m_staticTextExtPin = nullptr;
    wxChoice* m_choiceExtPin = nullptr;
    wxStaticLine* m_staticlineStickVal2 = nullptr;
    wxCheckBox* m_checkBoxEnaRev = nullptr;
    // sbSizerMotorSpecific, fgSizerMotorSpecific: public, below
    wxStaticText* m_staticTextKv = nullptr;
    wxTextCtrl* m_textCtrlMotoKv = nullptr;
    wxStaticText* m_staticTextLambda = nullptr;
    wxTextCtrl* m_textCtrlMotoLambda = nullptr;
    wxStaticText* m_staticText105 = nullptr;
    wxTextCtrl* m_textCtrlRi = nullptr;
    wxStaticText* m_staticText106 = nullptr;
    wxTextCtrl* m_textCtrlLi = nullptr;
    wxStaticLine* m_staticline14 = nullptr;
    wxStaticLine* m_staticline15 = nullptr;
    wxStaticText* m_staticText1131 = nullptr;
    wxStaticText* m_staticText114 = nullptr;
    wxStaticText* m_staticText107 = nullptr;
    wxTextCtrl* m_textCtrlObsGain = nullptr;
    wxCheckBox* m_checkBoxUseFOC = nullptr;
    wxStaticText* m_staticText1071 = nullptr;
    wxStaticLine* m_staticline182 = nullptr;
    wxStaticText* m_staticText125 = nullptr;
    wxStaticText* m_staticText126 = nullptr;
    wxStaticText* m_staticText127 = nullptr;
    wxSpinCtrl* m_spinCtrlAngle1 = nullptr;
    wxStaticText* m_staticText133 = nullptr;
    wxStaticText* m_staticText128 = nullptr;
    wxSpinCtrl* m_spinCtrlAngle2 = nullptr;
    wxStaticText* m_staticText135 = nullptr;
    wxStaticText* m_staticText129 = nullptr;
    wxSpinCtrl* m_spinCtrlAngle3 = nullptr;
    wxStaticText* m_staticText136 = nullptr;
    wxStaticText* m_staticText130 = nullptr;
    wxSpinCtrl* m_spinCtrlAngle4 = nullptr;
    wxStaticText* m_staticText137 = nullptr;
    wxStaticText* m_staticText131 = nullptr;
    wxSpinCtrl* m_spinCtrlAngle5 = nullptr;
    wxStaticText* m_staticText138 = nullptr;
    wxStaticText* m_staticText132 = nullptr;
    wxSpinCtrl* m_spinCtrlAngle6 = nullptr;
    wxStaticText* m_staticText139 = nullptr;
    // ---- end of page "Spezielles" -----------------------------------------

    PagePanel* m_panelAdvanced;
    // ---- page "Erweitert" -------------------------------------------------
    // fgSizerNegCurrentControl, sbSizerTeleOpt, sbSizerComOptions and
    // sbSizerAdvancedFeatures are public (below).
    wxFlexGridSizer* fgSizerPanelAdvanced = nullptr;
    wxFlexGridSizer* fgSizerCurrentOptions = nullptr;
    wxStaticText* m_staticTextMaxCurrent1 = nullptr;
    wxSpinCtrl* m_spinCtrlCurLimit = nullptr;
    wxStaticText* m_staticText31111 = nullptr;
    wxFlexGridSizer* fgSizerCheckboxCurControl = nullptr;
    wxCheckBox* m_checkBoxTorqueControl = nullptr;
    wxFlexGridSizer* fgSizerMinCurrentControl = nullptr;
    wxStaticText* m_staticTextMaxCurrent11 = nullptr;
    wxSpinCtrl* m_spinCtrlCurMinTorque = nullptr;
    wxStaticText* m_staticText311111 = nullptr;
    wxStaticText* m_staticTextMaxCurrent111 = nullptr;
    wxSpinCtrl* m_spinCtrlCurTorqueNeg0 = nullptr;
    wxStaticText* m_staticText3111111 = nullptr;
    wxStaticLine* m_staticline18 = nullptr;
    wxFlexGridSizer* fgSizerFineCalib = nullptr;
    wxStaticText* m_staticTextFineCalibrationIOffs = nullptr;
    wxFlexGridSizer* fgSizerFineCalibOffset = nullptr;
    wxSpinCtrl* m_spinCtrlFineCalibrationIOffsetFract = nullptr;
    wxStaticText* m_staticText751 = nullptr;
    wxStaticText* m_staticTextFineCalIGain = nullptr;
    wxFlexGridSizer* fgSizerFineCalibGain = nullptr;
    wxSpinCtrl* m_spinCtrlFineCalibrationIGain = nullptr;
    wxStaticText* m_staticText75 = nullptr;
    wxStaticText* m_staticTextHW_AmpCalib = nullptr;
    wxTextCtrl* m_textCtrlHW_AmpCalib = nullptr;
    wxStaticText* m_staticTextAmpCalib = nullptr;
    wxChoice* m_choiceTeleType = nullptr;
    wxBoxSizer* bSizerTeleAddrs = nullptr;
    wxStaticText* m_staticTextTeleAddrs = nullptr;
    wxFlexGridSizer* fgSizerTeleAddr = nullptr;
    wxStaticText* m_staticTextU_BAT = nullptr;
    wxChoice* m_choiceADDR_UBAT = nullptr;
    wxStaticText* m_staticTextI_BAT = nullptr;
    wxChoice* m_choiceADDR_IBAT = nullptr;
    wxStaticText* m_staticTextRPM = nullptr;
    wxChoice* m_choiceADDR_RPM = nullptr;
    wxStaticText* m_staticTextT_FET = nullptr;
    wxChoice* m_choiceADDR_T_FET = nullptr;
    wxStaticText* m_staticTextCAP = nullptr;
    wxChoice* m_choiceADDR_mAh = nullptr;
    wxStaticText* m_staticTextPWM = nullptr;
    wxChoice* m_choiceADDR_PWM = nullptr;
    wxStaticText* m_staticTextSetp = nullptr;
    wxChoice* m_choiceADDR_Setp = nullptr;
    wxStaticText* m_staticText311 = nullptr;
    wxSpinCtrl* m_spinCtrlEscAddr = nullptr;
    wxStaticLine* m_staticline111 = nullptr;
    wxBoxSizer* bSizerSetpComType = nullptr;
    wxStaticText* m_staticTextComType = nullptr;
    wxChoice* m_SigInType = nullptr;
    wxBoxSizer* bSizerID2Func = nullptr;
    wxStaticText* m_staticText3111 = nullptr;
    wxSpinCtrl* m_spinCtrlID1 = nullptr;
    wxStaticText* m_staticText31112 = nullptr;
    wxSpinCtrl* m_spinCtrlID2 = nullptr;
    wxStaticText* m_staticTextFuncID2 = nullptr;
    wxChoice* m_choiceFuncID2 = nullptr;
    wxStaticText* m_staticTextStZeroID2 = nullptr;
    wxSpinCtrl* m_spinCtrlStZeroID2 = nullptr;
    wxStaticText* m_staticTextStRangeID2 = nullptr;
    wxSpinCtrl* m_spinCtrlStRangeID2 = nullptr;
    wxStaticText* m_staticTextPoSpeed = nullptr;
    wxSpinCtrl* m_spinCtrlPosSpeed = nullptr;
    wxStaticText* m_staticTextPosHold = nullptr;
    wxSpinCtrl* m_spinCtrlPosHold = nullptr;
    wxStaticText* m_staticText85 = nullptr;
    wxSpinCtrl* m_spinCtrlPropPosPower = nullptr;
    wxCheckBox* m_checkBoxPosAnalog = nullptr;
    wxCheckBox* m_checkBoxPosAfterBrake = nullptr;
    wxFlexGridSizer* fgSizerInternal1 = nullptr;
    wxCheckBox* m_checkBoxLockRCSetup = nullptr;
    wxStaticText* m_staticTextMaxPeriod1 = nullptr;
    wxSpinCtrl* m_spinCtrlMinPeriod = nullptr;
    wxStaticText* m_staticTextMaxPeriod = nullptr;
    wxSpinCtrl* m_spinCtrlMaxPeriod = nullptr;
    // ---- end of page "Erweitert" ------------------------------------------

    PagePanel* m_panelLog;
    // ---- page "Log und Alarme" --------------------------------------------
    // m_textCtrlLastErrorCode is public (below).
    wxFlexGridSizer* fgSizer19 = nullptr;
    wxStaticText* m_staticText31 = nullptr;
    wxTextCtrl* m_textCtrlRxFails = nullptr;
    wxStaticLine* m_staticline8 = nullptr;
    wxStaticText* m_staticTextOverTemp = nullptr;
    wxTextCtrl* m_textCtrlOvertemp = nullptr;
    wxStaticLine* m_staticline9 = nullptr;
    wxStaticText* m_staticText33 = nullptr;
    wxTextCtrl* m_textCtrlOverCurrents = nullptr;
    wxStaticLine* m_staticline10 = nullptr;
    wxStaticText* m_staticText332 = nullptr;
    wxTextCtrl* m_textCtrlBrownOutResets = nullptr;
    wxStaticLine* m_staticline101 = nullptr;
    wxStaticText* m_staticText3321 = nullptr;
    wxTextCtrl* m_textCtrlBattLows = nullptr;
    wxStaticLine* m_staticline1011 = nullptr;
    wxStaticText* m_staticText332111 = nullptr;
    wxTextCtrl* m_textCtrlOverSpeeds = nullptr;
    wxStaticText* m_staticText33211 = nullptr;
    wxTextCtrl* m_textCtrlSyncLostPrev = nullptr;
    wxStaticText* m_staticText332112 = nullptr;
    wxTextCtrl* m_textCtrlOvrVolts = nullptr;
    wxButton* m_buttonClearRxFails = nullptr;
    wxStaticText* m_staticText312 = nullptr;
    wxStaticText* m_staticText3123 = nullptr;
    wxStaticText* m_staticText3121 = nullptr;
    wxStaticText* m_staticText31211 = nullptr;
    wxStaticText* m_staticTextAlarms = nullptr;
    wxStaticText* m_staticTextBECVoltage = nullptr;
    wxTextCtrl* m_textCtrlImplementVal = nullptr;
    wxTextCtrl* m_textCtrlBECSpgMin = nullptr;
    wxTextCtrl* m_textCtrlBECSpgMax = nullptr;
    wxStaticText* m_staticTextBECTemp = nullptr;
    wxTextCtrl* m_textCtrlImplementVal1 = nullptr;
    wxTextCtrl* m_textCtrlTempBecMin = nullptr;
    wxTextCtrl* m_textCtrlTempBecMax = nullptr;
    wxStaticText* m_staticTextOverTemp1 = nullptr;
    wxTextCtrl* m_textCtrlBatSpgMin = nullptr;
    wxTextCtrl* m_textCtrlBatSpgMax = nullptr;
    wxTextCtrl* m_textCtrlUBatAlarmMin = nullptr;
    wxStaticText* m_staticText331 = nullptr;
    wxChoice* m_choiceFreqSi = nullptr;
    wxTextCtrl* m_textCtrlFreqMin = nullptr;
    wxTextCtrl* m_textCtrlFreqMax = nullptr;
    wxStaticText* m_staticText3311 = nullptr;
    wxTextCtrl* m_textCtrlSetpointMin = nullptr;
    wxTextCtrl* m_textCtrlSetpointMax = nullptr;
    wxStaticText* m_staticText3312 = nullptr;
    wxTextCtrl* m_textCtrlPwmMin = nullptr;
    wxTextCtrl* m_textCtrlPwmMax = nullptr;
    wxStaticText* m_staticText33121 = nullptr;
    wxTextCtrl* m_textCtrlTempAmpMin = nullptr;
    wxTextCtrl* m_textCtrlTempAmpMax = nullptr;
    wxStaticText* m_staticTextTempCaps = nullptr;
    wxStaticText* m_staticText113 = nullptr;
    wxTextCtrl* m_textCtrlTempCapMin = nullptr;
    wxTextCtrl* m_textCtrlTempCapMax = nullptr;
    wxStaticText* m_staticTextCurPrim = nullptr;
    wxButton* m_buttonCalibrateToMinimum = nullptr;
    wxTextCtrl* m_textCtrlCurPrimMin = nullptr;
    wxTextCtrl* m_textCtrlCurPrimMax = nullptr;
    wxTextCtrl* m_textCtrlCurrentAlarmHigh = nullptr;
    wxStaticText* m_staticTextmAhCons = nullptr;
    wxCheckBox* m_checkBoxmAhKeep = nullptr;
    wxTextCtrl* m_textCtrlmAhPrim = nullptr;
    wxSpinCtrl* m_spinCtrlTelemAhAlarm = nullptr;
    wxStaticText* m_staticText67 = nullptr;
    wxTextCtrl* m_textCtrlAccuRi = nullptr;
    wxButton* m_button93 = nullptr;
    wxFlexGridSizer* fgSizerUsageTime = nullptr;
    wxStaticText* m_staticText115 = nullptr;
    wxTextCtrl* m_textCtrlUsageTime = nullptr;
    wxStaticText* m_staticText116 = nullptr;
    wxStaticText* m_staticText66 = nullptr;
    // ---- end of page "Log und Alarme" -------------------------------------

    PagePanel* m_panelFWUpdate;
    // ---- page "Update" ----------------------------------------------------
    wxFlexGridSizer* fgSizerAppUpdateGlob = nullptr;
    wxStaticText* m_staticText112 = nullptr;
    wxTextCtrl* m_textCtrlSerialU = nullptr;
    wxStaticText* m_staticText110 = nullptr;
    wxTextCtrl* m_textCtrlFwType = nullptr;
    wxStaticText* m_staticText109 = nullptr;
    wxTextCtrl* m_textCtrlVersionActual = nullptr;
    wxStaticText* m_staticText1091 = nullptr;
    wxTextCtrl* m_textCtrlVersionAvail = nullptr;
    wxStaticText* m_staticText108 = nullptr;
    wxTextCtrl* m_textCtrlVersionU = nullptr;
    wxButton* m_buttonRegisterUpdateOnline = nullptr;
    wxButton* m_buttonLoadFileManual = nullptr;
    wxHyperlinkCtrl* m_hyperlinkMailTo = nullptr;
    wxCheckBox* m_checkBoxPreserveConfig = nullptr;
    wxCheckBox* m_checkBoxForceRecoverFirmware = nullptr;
    wxButton* m_buttonUpdate = nullptr;
    wxTextCtrl* m_textCtrlInfo_U = nullptr;
    wxTextCtrl* m_textCtrlFile = nullptr;
    // ---- end of page "Update" ---------------------------------------------

    // Event handlers: the default body lets the event go on.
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

    // With pagesLocked, the four parameter pages ("Update" stays usable)
    // are disabled before their controls are built, so GTK styles each
    // control once, as a locked one, instead of once unlocked and again
    // when the page is disabled.
    MainFrame(wxWindow* parent, wxWindowID id = wxID_ANY,
              const wxString& title = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(1074, 780),
              long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL,
              bool pagesLocked = false);
    ~MainFrame() override;

    // The maker's update address in the mail link's tooltip (a setting of
    // the portal client, which the window knows).
    void SetUpdateMailAddress(const wxString& address);
};

///////////////////////////////////////////////////////////////////////////////
// The auxiliary dialogs (code_de_dialogs.cpp)
///////////////////////////////////////////////////////////////////////////////

#include <wx/dialog.h>

class SpinUpWidget;

///////////////////////////////////////////////////////////////////////////////
/// Class DialogComm
///////////////////////////////////////////////////////////////////////////////
class DialogComm : public wxDialog {
private:
protected:
    wxStaticText* m_staticText15;
    wxTextCtrl* m_textCtrlComm;
    wxStaticText* m_staticText34;
    wxChoice* m_choiceComPort;
    wxButton* m_buttonCheck;
    wxStdDialogButtonSizer* m_sdbSizer1;
    wxButton* m_sdbSizer1OK;
    wxButton* m_sdbSizer1Cancel;

    // Event handlers: the default body lets the event go on.
    virtual void OnTextCtrlConnChanged(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCoiceComPortClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButtonCheckClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCommCancelButtonClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCommOkButtonClicked(wxCommandEvent& event) { event.Skip(); }

public:
    DialogComm(wxWindow* parent, wxWindowID id = wxID_ANY,
               const wxString& title = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(249, 195),
               long style = wxDEFAULT_DIALOG_STYLE);
    ~DialogComm() override;
};

///////////////////////////////////////////////////////////////////////////////
/// Class DialogRCSystem
///////////////////////////////////////////////////////////////////////////////
class DialogRCSystem : public wxDialog {
private:
protected:
    wxStaticText* m_staticText15;
    wxStdDialogButtonSizer* m_sdbSizer1;
    wxButton* m_sdbSizer1OK;
    wxButton* m_sdbSizer1Cancel;

    // Event handlers: the default body lets the event go on.
    virtual void OnChoiceRcSystemClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRcSystemCancelButtonClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRcSystemOkButtonClicked(wxCommandEvent& event) { event.Skip(); }

public:
    // Position 0..9 is the RC system (RC_CHOICE_e), 10 is "Others".
    wxChoice* m_choiceRCSystem;

    DialogRCSystem(wxWindow* parent, wxWindowID id = wxID_ANY,
                   const wxString& title = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(220, 145),
                   long style = wxDEFAULT_DIALOG_STYLE);
    ~DialogRCSystem() override;
};

///////////////////////////////////////////////////////////////////////////////
/// Class MyDialogSpinUpCalculator
///////////////////////////////////////////////////////////////////////////////
class MyDialogSpinUpCalculator : public wxDialog {
private:
protected:
    wxPanel* m_panelCanvas;
    wxStaticText* m_staticTextStartResp;
    wxSlider* m_slider_Start;
    wxStaticText* m_staticText761;
    wxSlider* m_slider_Run;
    wxStaticText* m_staticText762;
    wxSlider* m_slider_Fade;
    wxCheckBox* m_checkBoxGovSel;
    wxStaticText* m_staticText7621;
    wxSpinCtrl* m_spinCtrlStickRange;
    wxStaticText* m_staticText7622;
    wxSpinCtrl* m_spinCtrlImpPeriod;
    wxButton* m_buttonOK;
    wxButton* m_button10;

    // Event handlers: the default body lets the event go on.
    virtual void OnScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnGovStatusChanged(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRangeChanged(wxSpinEvent& event) { event.Skip(); }
    virtual void OnPeriodChanged(wxSpinEvent& event) { event.Skip(); }
    virtual void OnButtonOKClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnButtonCancelClicked(wxCommandEvent& event) { event.Skip(); }

public:
    // The curve widget; the caller asks it to repaint before showing the dialog.
    SpinUpWidget* m_spinupwidget;

    MyDialogSpinUpCalculator(wxWindow* parent, wxWindowID id = wxID_ANY,
                             const wxString& title = wxEmptyString,
                             const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize,
                             long style = wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX | wxRESIZE_BORDER);
    ~MyDialogSpinUpCalculator() override;
};
