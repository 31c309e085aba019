/*
 * Draws two step curves from the calculator's current values. A paint event leads to Draw, which
 * looks for the calculator two parents up, evaluates the model, draws the curve with its marker
 * and time, then repeats this for the second run. Both runs fill the same step buffer, so each
 * curve has to be drawn before the next evaluation overwrites it.
 */
#include "SpinUpWidget.h"

#include "ThrottleResponse.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/pen.h>

SpinUpWidget::SpinUpWidget(wxPanel* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(-1, 305), wxSUNKEN_BORDER)
{
    Bind(wxEVT_PAINT, &SpinUpWidget::OnPaint, this);
    Bind(wxEVT_SIZE, &SpinUpWidget::OnSize, this);
}

int SpinUpWidget::EvaluateSpinUp(int start, int run, int expo, int stick_range, float period, double& time)
{
    // The leading :: reaches the free function, which this member's name would otherwise hide.
    return ::EvaluateSpinUp(start, run, expo, stick_range, period, time, m_spinup_step);
}

void SpinUpWidget::DrawCurve(wxDC& dc, int limit)
{
    const int steps = SpinUpDrawableSteps(limit);
    long long maxy = 0;
    for (int i = 0; i < steps; ++i)
        maxy += m_spinup_step[i];
    // No step, or only steps that add nothing: no curve to scale.
    if (maxy == 0)
        return;

    // Running sums are scaled to 300 pixels and flipped, as y grows downwards: with maxy 1000, a
    // sum of 250 lies at 750 * 300 / 1000 = 225. The end point starts at 1, so the first segment
    // already reaches x = 2.
    long long x_begin = 0, y_begin = 0, x_end = 1, y_end = 1;
    for (int i = 0; i < steps; ++i) {
        y_end += m_spinup_step[i];
        x_end += 1;
        dc.DrawLine(static_cast<wxCoord>(x_begin), static_cast<wxCoord>((maxy - y_begin) * 300 / maxy),
                    static_cast<wxCoord>(x_end), static_cast<wxCoord>((maxy - y_end) * 300 / maxy));
        x_begin = x_end;
        y_begin = y_end;
    }
}

void SpinUpWidget::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    // A paint handler must create this DC even when Draw returns early, or some platforms keep
    // sending paint events.
    wxPaintDC dc(this);
    Draw(dc);
}

void SpinUpWidget::Draw(wxDC& dc)
{
    dc.SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxT("Courier 30 Pitch"), wxFONTENCODING_DEFAULT));

    // Only inside the calculator are there values to draw.
    wxWindow* canvas = GetParent();
    // With no calculator there, Draw returns and the texts of an earlier drawing stay.
    SpinUpCurveSource* cont = canvas ? dynamic_cast<SpinUpCurveSource*>(canvas->GetParent()) : nullptr;
    if (!cont)
        return;

    const int cur_start = cont->GetStartValue();
    const int cur_run = cont->GetRunValue();
    const int cur_expo = cont->GetFadeValue();
    double time = 0;
    const float period = SpinUpStepPeriod(cont->GetGovMode(), cont->GetPpmPeriod());

    const wxPen whitePen(wxColour(255, 255, 255), 1, wxPENSTYLE_SOLID);

    // Run-up from the start value.
    int limit = EvaluateSpinUp(cur_start, cur_run, cur_expo, cont->GetRange(), period, time);
    dc.SetPen(wxPen(wxColour(255, 0, 0), 1, wxPENSTYLE_SOLID));
    DrawCurve(dc, limit);
    dc.SetPen(whitePen);
    dc.DrawLine(limit, 0, limit, 208);
    m_runUpText = wxString::FromUTF8("Hochlauf:" + FormatSpinUpTime(time) + " sec.(100%)");
    dc.DrawText(m_runUpText, limit, 220);

    // Run-up from the run value: the time to full throttle again after a
    // bailout, or in normal operation.
    const float scale = cur_start == 0 ? 2 * period : period;
    // The run value serves as both start and run here. A start value of 0 doubles the period, so
    // 0.5 would be passed as 1.0.
    limit = EvaluateSpinUp(cur_run, cur_run, cur_expo, cont->GetRange(), scale, time);
    dc.SetPen(wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_SOLID));
    DrawCurve(dc, limit);
    dc.SetPen(whitePen);
    dc.DrawLine(limit, 0, limit, 208);
    const char* label = cont->GetGovMode() ? "Bailout:" : "Betrieb:";
    m_operationText = wxString::FromUTF8(label + FormatSpinUpTime(time) + " sec.(100%)");
    dc.DrawText(m_operationText, limit, 208);
}

void SpinUpWidget::OnSize(wxSizeEvent& WXUNUSED(event))
{
    Refresh(true);
}
