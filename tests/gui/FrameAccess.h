// Test access to the main window's members by their names, and a frame that
// records which of its 62 handlers ran.
#pragma once

#include "GuiTestSupport.h"
#include "code_de.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// The layout's window and sizer members of `frame` by their names (see
// FrameAccess).
std::map<std::string, wxWindow*> LayoutWindows(MainFrame& frame);
std::map<std::string, wxSizer*> LayoutSizers(MainFrame& frame);

// Reaches the layout's protected members by name. Their list,
// members_all.inc, is read from the layout's header when the tests are
// built (list_members.py):
//   ZOR_W(member)  a window (control, panel, notebook)
//   ZOR_S(member)  a sizer
template <class Base>
class FrameAccess : public Base {
public:
    using Base::Base;

    wxWindow* Window(const std::string& name)
    {
        const auto all = Windows();
        const auto it = all.find(name);
        if (it == all.end()) {
            ADD_FAILURE() << "no window member " << name;
            return nullptr;
        }
        return it->second;
    }

    wxSizer* Sizer(const std::string& name)
    {
        const auto all = Sizers();
        const auto it = all.find(name);
        if (it == all.end()) {
            ADD_FAILURE() << "no sizer member " << name;
            return nullptr;
        }
        return it->second;
    }

    std::map<std::string, wxWindow*> Windows() { return LayoutWindows(*this); }
    std::map<std::string, wxSizer*> Sizers() { return LayoutSizers(*this); }

    wxMenuBar* MenuBar() { return this->m_menubar; }
};

// A window whose 62 handlers only record their own name and consume the
// event: the bare layout's (RecordingFrame) or the main window's.
template <class Base>
class HandlerRecorder : public Base {
public:
    using Base::Base;

    std::vector<std::string> calls;

protected:
#define ZOR_REC(name, Ev) \
    void name(Ev&) override { calls.push_back(#name); }
    ZOR_REC(OnMenuLoadClicked, wxCommandEvent)
    ZOR_REC(OnMenuSaveClicked, wxCommandEvent)
    ZOR_REC(OnMenuExitClicked, wxCommandEvent)
    ZOR_REC(OnMenuConnection, wxCommandEvent)
    ZOR_REC(OnMenuAbout, wxCommandEvent)
    ZOR_REC(OnButtonConnectClicked, wxCommandEvent)
    ZOR_REC(OnButtonReadClicked, wxCommandEvent)
    ZOR_REC(OnButtonWriteClicked, wxCommandEvent)
    ZOR_REC(OnCheckBoxUserViewClicked, wxCommandEvent)
    ZOR_REC(onButtonDataProtectionClicked, wxCommandEvent)
    ZOR_REC(onButtonPCToolUpdateClicked, wxCommandEvent)
    ZOR_REC(onNotebookPageChanged, wxNotebookEvent)
    ZOR_REC(OnRadioModeChanged, wxCommandEvent)
    ZOR_REC(OnRadioBoxPowerCutClicked, wxCommandEvent)
    ZOR_REC(OnCheckBoxFixedVoltageClicked, wxCommandEvent)
    ZOR_REC(OnTextCtrlFixedVoltage, wxCommandEvent)
    ZOR_REC(OnRadioButtonAccuNixxClicked, wxCommandEvent)
    ZOR_REC(OnRadioButtonLiFeClicked, wxCommandEvent)
    ZOR_REC(OnRadioButtonLiPoClicked, wxCommandEvent)
    ZOR_REC(OnRadioButtonLiHVClicked, wxCommandEvent)
    ZOR_REC(OnRadioButtonAccuCustomClicked, wxCommandEvent)
    ZOR_REC(OnChoiceTimingSelected, wxCommandEvent)
    ZOR_REC(OnCheckBoxAutotimingClicked, wxCommandEvent)
    ZOR_REC(OnSpinCtrlPwmFreqUpdated, wxSpinEvent)
    ZOR_REC(OnCheckBoxFreewheelClicked, wxCommandEvent)
    ZOR_REC(OnSpinCtrlMinStartPwmUpdated, wxSpinEvent)
    ZOR_REC(OnSpinCtrlMaxStartPwmUpdated, wxSpinEvent)
    ZOR_REC(OnChoiceStartupBehave, wxCommandEvent)
    ZOR_REC(OnChoiceThrRespSelected, wxCommandEvent)
    ZOR_REC(OnSpinCtrlThrRespStartUpdated, wxSpinEvent)
    ZOR_REC(OnSpinCtrlThrottleRespRunUpdated, wxSpinEvent)
    ZOR_REC(OnSpinCtrlThrottleRespExpoUpdated, wxSpinEvent)
    ZOR_REC(OnShowSpinUpClicked, wxCommandEvent)
    ZOR_REC(onSliderBec, wxScrollEvent)
    ZOR_REC(onSliderFan, wxScrollEvent)
    ZOR_REC(OnRadioBoxBrakeClicked, wxCommandEvent)
    ZOR_REC(OnRadioBoxRpmClicked, wxCommandEvent)
    ZOR_REC(onGovStoreTeachedInClicked, wxCommandEvent)
    ZOR_REC(OnTextCtrlMotConstUpdated, wxCommandEvent)
    ZOR_REC(onSpinControlPoles, wxSpinEvent)
    ZOR_REC(onSpinControlTextPoles, wxCommandEvent)
    ZOR_REC(OnGearRatioChanged, wxSpinEvent)
    ZOR_REC(OnButtonRpmCalcClicked, wxCommandEvent)
    ZOR_REC(OnSpinCtrlStZeroUpdated, wxSpinEvent)
    ZOR_REC(OnSpinCtrlRangeUpdated, wxSpinEvent)
    ZOR_REC(OnCheckBoxRevClicked, wxCommandEvent)
    ZOR_REC(onTextChangedKvMech, wxCommandEvent)
    ZOR_REC(OnTorqueTypeChoice, wxCommandEvent)
    ZOR_REC(OnSpinCtrlIOffsetFractUpdated, wxSpinEvent)
    ZOR_REC(OnSpinCtrlIGainUpdated, wxSpinEvent)
    ZOR_REC(OnChoiceTeleType, wxCommandEvent)
    ZOR_REC(OnSigInTypeChoice, wxCommandEvent)
    ZOR_REC(OnCheckBoxLockSetupClicked, wxCommandEvent)
    ZOR_REC(OnButtonClearClicked, wxCommandEvent)
    ZOR_REC(onChoiceRpmSi, wxCommandEvent)
    ZOR_REC(onButtonCalibrateToMinimumClicked, wxCommandEvent)
    ZOR_REC(onButtonResetClicked, wxCommandEvent)
    ZOR_REC(onButtonRegUpdClicked, wxCommandEvent)
    ZOR_REC(onButtonLoadFileManualClicked, wxCommandEvent)
    ZOR_REC(onCheckBoxPreserveConfigClicked, wxCommandEvent)
    ZOR_REC(onCheckboxRecoveryClicked, wxCommandEvent)
    ZOR_REC(OnButtonUpdateClicked, wxCommandEvent)
#undef ZOR_REC
};

class RecordingFrame : public HandlerRecorder<FrameAccess<MainFrame>> {
public:
    RecordingFrame()
        : HandlerRecorder<FrameAccess<MainFrame>>(NULL, wxID_ANY, wxT("Velorin"), wxDefaultPosition,
                                                  wxSize(1074, 780), wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
    {
    }
};

// The bare layout: every handler keeps its default body.
class BareFrame : public FrameAccess<MainFrame> {
public:
    BareFrame()
        : FrameAccess<MainFrame>(NULL, wxID_ANY, wxT("Velorin"), wxDefaultPosition,
                                 wxSize(1074, 780), wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
    {
    }
};

// Creates a frame for one test and destroys it at the end.
template <class F>
struct FrameHolder {
    F* frame = new F;
    ~FrameHolder()
    {
        frame->Destroy();
        ZorPumpEvents();
    }
    F* operator->() { return frame; }
};

// The kind of event a control sends for a wired event type, filled in as the
// toolkit would, and sent through the control's own handler chain (menu
// events through the frame). Returns true when a handler consumed it.
bool ZorSendEvent(wxWindow* frame, wxWindow* control, wxEventType type, int menuId = wxID_ANY);
