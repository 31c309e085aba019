/*
 * Connects the calculator's controls to the values that the curve is drawn from. The getters read
 * the controls directly, and the three slider getters also store the result in cur_start, cur_run
 * and cur_expo. Slider events go through ApplySliderRule, which corrects the run value and
 * redraws; the other inputs only redraw. Both buttons finish in EndWith.
 */
#include "DialogSpinUpCalculator.h"

#include "SpinUpWidget.h"
#include "Tr.h"

#include <algorithm>

namespace {
// The id the layout gives the three sliders.
constexpr int kSliderId = 1000;
}  // namespace

DialogSpinUpCalculator::DialogSpinUpCalculator(wxWindow* parent)
    : MyDialogSpinUpCalculator(parent, wxID_ANY, Tr("ZOR ESC Spin-Up calculator"), wxDefaultPosition,
                               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX | wxRESIZE_BORDER)
    , cur_start(1)
    , cur_run(8)
    , cur_expo(111)
{
    // Every change of any of the three sliders applies the rule (the run
    // slider's also arrives through its scroll events).
    Bind(wxEVT_SLIDER, &DialogSpinUpCalculator::OnSliderUpdated, this, kSliderId);
    // "Abbruch" has no standard id; Escape and the close box end the dialog
    // through it.
    SetEscapeId(m_button10->GetId());
    Centre(wxBOTH);
}

int DialogSpinUpCalculator::GetStartValue()
{
    cur_start = m_slider_Start->GetValue();
    return cur_start;
}

int DialogSpinUpCalculator::GetRunValue()
{
    cur_run = m_slider_Run->GetValue();
    return cur_run;
}

int DialogSpinUpCalculator::GetFadeValue()
{
    cur_expo = m_slider_Fade->GetValue();
    return cur_expo;
}

int DialogSpinUpCalculator::GetRange()
{
    return m_spinCtrlStickRange->GetValue();
}

int DialogSpinUpCalculator::GetPpmPeriod()
{
    return m_spinCtrlImpPeriod->GetValue();
}

bool DialogSpinUpCalculator::GetGovMode()
{
    return m_checkBoxGovSel->GetValue();
}

namespace {
// Brings a value into the control's own limits; std::clamp requires that the minimum is not above
// the maximum.
int ClampToSlider(const wxSlider* slider, int value)
{
    return std::clamp(value, slider->GetMin(), slider->GetMax());
}
int ClampToSpin(const wxSpinCtrl* spin, int value)
{
    return std::clamp(value, spin->GetMin(), spin->GetMax());
}
}  // namespace

// The field takes the raw value and the slider the clamped one. If the slider ended at 20, a value
// of 25 would leave cur_start at 25 until GetStartValue or ApplySliderRule reads 20 back. The run
// and fade setters work alike, and none of them compares start with run.
void DialogSpinUpCalculator::SetStartValue(int value)
{
    cur_start = value;
    m_slider_Start->SetValue(ClampToSlider(m_slider_Start, value));
}

void DialogSpinUpCalculator::SetRunValue(int value)
{
    cur_run = value;
    m_slider_Run->SetValue(ClampToSlider(m_slider_Run, value));
}

void DialogSpinUpCalculator::SetFadeValue(int value)
{
    cur_expo = value;
    m_slider_Fade->SetValue(ClampToSlider(m_slider_Fade, value));
}

void DialogSpinUpCalculator::SetRange(int value)
{
    m_spinCtrlStickRange->SetValue(ClampToSpin(m_spinCtrlStickRange, value));
}

void DialogSpinUpCalculator::SetPpmPeriod(int value)
{
    m_spinCtrlImpPeriod->SetValue(ClampToSpin(m_spinCtrlImpPeriod, value));
}

void DialogSpinUpCalculator::SetGovMode(bool value)
{
    m_checkBoxGovSel->SetValue(value);
}

void DialogSpinUpCalculator::ApplySliderRule()
{
    cur_start = m_slider_Start->GetValue();
    cur_run = m_slider_Run->GetValue();
    // With start 12 and run 8, run is raised to 12. Dragging run below start gives the same
    // result, as start is never lowered.
    if (cur_start > cur_run) {
        cur_run = cur_start;
        m_slider_Run->SetValue(cur_start);
    }
    cur_expo = m_slider_Fade->GetValue();
    m_spinupwidget->Refresh(true);
}

// One move of the run slider can arrive here and in OnSliderUpdated; applying the rule twice
// changes nothing further.
void DialogSpinUpCalculator::OnScroll(wxScrollEvent& WXUNUSED(event))
{
    ApplySliderRule();
}

void DialogSpinUpCalculator::OnSliderUpdated(wxCommandEvent& WXUNUSED(event))
{
    ApplySliderRule();
}

void DialogSpinUpCalculator::OnGovStatusChanged(wxCommandEvent& WXUNUSED(event))
{
    m_spinupwidget->Refresh(true);
}

void DialogSpinUpCalculator::OnRangeChanged(wxSpinEvent& WXUNUSED(event))
{
    m_spinupwidget->Refresh(true);
}

void DialogSpinUpCalculator::OnPeriodChanged(wxSpinEvent& WXUNUSED(event))
{
    m_spinupwidget->Refresh(true);
}

void DialogSpinUpCalculator::EndWith(int code)
{
    // EndModal is valid only while a modal loop runs. Otherwise the dialog is just hidden, not
    // destroyed, so its owner still has to do that.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void DialogSpinUpCalculator::OnButtonOKClicked(wxCommandEvent& WXUNUSED(event))
{
    EndWith(wxID_OK);
}

void DialogSpinUpCalculator::OnButtonCancelClicked(wxCommandEvent& WXUNUSED(event))
{
    EndWith(wxID_CANCEL);
}
