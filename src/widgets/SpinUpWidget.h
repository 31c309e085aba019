// The curve widget of the spin-up calculator: draws the run-up from the
// start value (red) and from the run value (blue) with their times, from the
// calculator's current slider values.
#pragma once

#include "SpinUpModel.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <cstdint>

class wxDC;

// Where the widget reads the values it draws: the spin-up calculator.
class SpinUpCurveSource {
public:
    virtual ~SpinUpCurveSource() = default;
    virtual int GetStartValue() = 0;
    virtual int GetRunValue() = 0;
    virtual int GetFadeValue() = 0;
    virtual int GetRange() = 0;
    virtual int GetPpmPeriod() = 0;
    virtual bool GetGovMode() = 0;
};

class SpinUpWidget : public wxPanel {
public:
    // `parent` is the calculator's canvas panel, whose parent is the
    // calculator (a SpinUpCurveSource) the inputs are read from.
    SpinUpWidget(wxPanel* parent, int id);

    // The spin-up model into m_spinup_step; returns the step count.
    int EvaluateSpinUp(int start, int run, int expo, int stick_range, float period, double& time);

    // Draws both curves, their marker lines and times from the calculator's
    // current values (what a repaint shows).
    void Draw(wxDC& dc);
    // The two time texts of the latest drawing ("Hochlauf:..." and
    // "Bailout:..." or "Betrieb:...").
    const wxString& GetRunUpText() const { return m_runUpText; }
    const wxString& GetOperationText() const { return m_operationText; }

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    void DrawCurve(wxDC& dc, int limit);

    std::uint16_t m_spinup_step[kSpinupMaxSteps] = {};
    wxString m_runUpText;
    wxString m_operationText;
};
