// The spin-up calculator: three sliders shape the soft start (start value,
// run value, transition speed) and the curve widget shows the run-up.
// The stick range, the impulse period and the governor mode are shown for
// information only. Used modally: OK ends with wxID_OK, "Abbruch", Escape
// and the close box with wxID_CANCEL.
#pragma once

#include "code_de.h"
#include "SpinUpWidget.h"

class DialogSpinUpCalculator : public MyDialogSpinUpCalculator, public SpinUpCurveSource {
public:
    explicit DialogSpinUpCalculator(wxWindow* parent);

    int GetStartValue() override;
    int GetRunValue() override;
    int GetFadeValue() override;
    int GetRange() override;
    int GetPpmPeriod() override;
    bool GetGovMode() override;

    void SetStartValue(int value);
    void SetRunValue(int value);
    void SetFadeValue(int value);
    void SetRange(int value);
    void SetPpmPeriod(int value);
    void SetGovMode(bool value);

protected:
    void OnScroll(wxScrollEvent& event) override;
    void OnGovStatusChanged(wxCommandEvent& event) override;
    void OnRangeChanged(wxSpinEvent& event) override;
    void OnPeriodChanged(wxSpinEvent& event) override;
    void OnButtonOKClicked(wxCommandEvent& event) override;
    void OnButtonCancelClicked(wxCommandEvent& event) override;

private:
    // The slider-updated event of the three sliders (id 1000).
    void OnSliderUpdated(wxCommandEvent& event);
    // The calculator's one rule: the run value never stays below the start
    // value; then the curves are drawn anew.
    void ApplySliderRule();
    void EndWith(int code);

    int cur_start;
    int cur_run;
    int cur_expo;
};
