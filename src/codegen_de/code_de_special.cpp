///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Spezielles".
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"

#include <wx/statline.h>

// Creates the controls of one settings page as children of m_panelSpecial, arranges them in nested
// sizers and hands back the outermost sizer. The grids fill row by row in the order of the Add
// calls, so the order of the statements is the layout. Ranges, start values and enabled states are
// set here, but no events are bound and no stored settings are read; other code reaches the
// controls through the members they are assigned to. m_panelSpecial has to exist before the call.
// The panel owns the controls and each sizer owns the sizers added to it, so nothing is deleted
// here.
wxSizer* MainFrame::BuildPageSpecial()
{
    // Four groups in four columns: one row.
    fgSizerSpecial = new wxFlexGridSizer(3, 4, 0, 0);
    // With wxBOTH, column widths and row heights both follow their largest item, so the four
    // groups may differ in width. No row or column is made growable, so extra room in the window
    // does not widen the groups.
    fgSizerSpecial->SetFlexibleDirection(wxBOTH);
    // The grow mode applies to a direction that is not flexible. With wxBOTH there is none, so
    // this setting has no visible effect until the flexible direction changes; the same holds for
    // the inner grids.
    fgSizerSpecial->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // ---- group "Speed control" ----
    sbSizerSpeedControl = new wxStaticBoxSizer(new wxStaticBox(m_panelSpecial, wxID_ANY, Tr("Speed control")), wxVERTICAL);

    // The order fixes the selection index: 0 is off, 1 the governor, 2 the governor store.
    // Inserting an entry in the middle would change the meaning of the later indexes for code that
    // works with the number.
    wxString m_radioBoxRpmChoices[] = {Tr("Off"), Tr("Gov.(Heli) "), Tr("Gov. store(Heli)")};
    // Counts the entries from the array size, three here, so the count follows when a choice is
    // added. This works only while the variable is a real array and not a pointer.
    int m_radioBoxRpmNChoices = sizeof(m_radioBoxRpmChoices) / sizeof(wxString);
    // One column is requested with wxRA_SPECIFY_COLS, so the three choices stand below each other.
    m_radioBoxRpm = new wxRadioBox(m_panelSpecial, wxID_ANY, Tr("Drehz. Regler"), wxDefaultPosition, kRadioMeasuredWithPage, m_radioBoxRpmNChoices, m_radioBoxRpmChoices, 1, wxRA_SPECIFY_COLS);
    // Selects "Off" as the state before real settings are filled in. Setting the selection from
    // code sends no radio box event, so handlers do not run because of it.
    m_radioBoxRpm->SetSelection(0);
    sbSizerSpeedControl->Add(m_radioBoxRpm, 0, wxTOP | wxBOTTOM | wxEXPAND, 5);

    m_checkBoxGovStoreTeachedIn = new wxCheckBox(m_panelSpecial, wxID_ANY, Tr("Gov. Store eingelernt"), wxDefaultPosition, wxDefaultSize, 0);
    sbSizerSpeedControl->Add(m_checkBoxGovStoreTeachedIn, 0, wxALL, 5);

    wxFlexGridSizer* fgSizer41;
    // Two label and spin pairs plus the check box make five items for six cells, so the last cell
    // stays empty.
    fgSizer41 = new wxFlexGridSizer(3, 2, 0, 0);
    fgSizer41->SetFlexibleDirection(wxBOTH);
    fgSizer41->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_staticTextPGain1 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("P-Wert"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer41->Add(m_staticTextPGain1, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    // Initial value 0 lies below the minimum 1: GTK shows the minimum.
    m_spinCtrlGovPValue = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 10, 0);
    fgSizer41->Add(m_spinCtrlGovPValue, 0, wxALL, 5);

    m_staticTextIGain1 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("I-Wert"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer41->Add(m_staticTextIGain1, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    // Like the P value above, this control starts at 0 under a minimum of 1, so GTK shows 1 before
    // a setting is loaded.
    m_spinCtrlGovIValue = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 10, 0);
    fgSizer41->Add(m_spinCtrlGovIValue, 0, wxALL, 5);

    m_checkBoxF3CAuro = new wxCheckBox(m_panelSpecial, wxID_ANY, Tr("F3C-Auro"), wxDefaultPosition, wxDefaultSize, 0);
    // Stays greyed out until some code calls Enable(true); nothing in this function does so.
    m_checkBoxF3CAuro->Enable(false);
    m_checkBoxF3CAuro->SetToolTip(Tr("Motor geht ab ca. 30% Gasvorwahl komplett aus und verbleibt in Autorotations-Mode stellen Sie das Bailout/Auro Gas auf ca. 25% um einen schnelleren Hochlauf als normal zu erreichen."));

    fgSizer41->Add(m_checkBoxF3CAuro, 0, wxALL, 5);

    // No border side is named in the flags, so the border width of 5 has no effect and the grid
    // sits flush in the group.
    sbSizerSpeedControl->Add(fgSizer41, 0, 0, 5);

    // Kept in a member, unlike the grid above, so that the whole block of governor parameters can
    // be reached as one unit after the page is built. Seven of the twelve declared rows are
    // filled; with gaps of 0 the empty ones add no height.
    fgSizerGovExpertParams = new wxFlexGridSizer(12, 2, 0, 0);
    fgSizerGovExpertParams->SetFlexibleDirection(wxBOTH);
    fgSizerGovExpertParams->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticTextMotConst = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Motor Konst."), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticTextMotConst->SetToolTip(Tr("Repräsentiert das Kv(nicht absolut) des Motors"));

    fgSizerGovExpertParams->Add(m_staticTextMotConst, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlMotConst = new wxTextCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    // A maximum length of 0 means no limit set by the program, not a field that takes no text.
    m_textCtrlMotConst->SetMaxLength(0);
    // Disabling blocks typing only. Code can still write a value into the field for display.
    m_textCtrlMotConst->Enable(false);

    fgSizerGovExpertParams->Add(m_textCtrlMotConst, 0, wxALL, 5);

    m_staticTextPGain = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("P-Wert"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerGovExpertParams->Add(m_staticTextPGain, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlGovPGain = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 255, 0);
    fgSizerGovExpertParams->Add(m_spinCtrlGovPGain, 0, wxALL, 5);

    m_staticTextIGain = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("I-Wert"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerGovExpertParams->Add(m_staticTextIGain, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlGovIGain = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 255, 0);
    fgSizerGovExpertParams->Add(m_spinCtrlGovIGain, 0, wxALL, 5);

    m_staticTextPt1Gain = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Kpt1"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerGovExpertParams->Add(m_staticTextPt1Gain, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlGovPt1Gain = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 255, 0);
    fgSizerGovExpertParams->Add(m_spinCtrlGovPt1Gain, 0, wxALL, 5);

    m_staticTextPt1Trim = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("1/T pt1"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerGovExpertParams->Add(m_staticTextPt1Trim, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, 5);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlPt1 = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxT("78"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 255, 78);
    // The start value 78 is passed twice, as text and as number; both have to change together,
    // since the text is applied as well. The minimum of 1 keeps out zero.
    fgSizerGovExpertParams->Add(m_spinCtrlPt1, 0, wxALL, 5);

    m_staticTextGovSpeed = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Gov. Speed(ms)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerGovExpertParams->Add(m_staticTextGovSpeed, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlGovSpeed = new wxTextCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlGovSpeed->SetMaxLength(0);
    m_textCtrlGovSpeed->Enable(false);

    fgSizerGovExpertParams->Add(m_textCtrlGovSpeed, 0, wxALL, 5);

    // A grid item cannot span columns, so the rule across the block is built from two lines, one
    // for each cell of the row.
    m_staticline16 = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    fgSizerGovExpertParams->Add(m_staticline16, 0, wxEXPAND | wxALL, 5);

    m_staticline171 = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    fgSizerGovExpertParams->Add(m_staticline171, 0, wxEXPAND | wxALL, 5);

    // Proportion 1 gives this block the spare height of the group, as the items above it have
    // proportion 0.
    sbSizerSpeedControl->Add(fgSizerGovExpertParams, 1, wxEXPAND, 5);

    // The first group added becomes the leftmost column. The groups that follow take the next
    // columns in the order in which they are added.
    fgSizerSpecial->Add(sbSizerSpeedControl, 0, wxEXPAND, 5);

    // ---- group "Getriebeeinstellungen" ----
    wxStaticBoxSizer* sbSizer13;
    // The controls of this group are siblings of the static box on the panel, not its children.
    // The box is therefore created first, so that it lies behind the controls it frames.
    sbSizer13 = new wxStaticBoxSizer(new wxStaticBox(m_panelSpecial, wxID_ANY, Tr("Getriebeeinstellungen")), wxVERTICAL);

    wxFlexGridSizer* fgSizer18;
    // Five rows of two cells hold exactly the ten items added below. One more item would exceed
    // the grid, which wxWidgets answers with an assertion, so raise the row count before adding a
    // pair.
    fgSizer18 = new wxFlexGridSizer(5, 2, 0, 0);
    fgSizer18->SetFlexibleDirection(wxBOTH);
    fgSizer18->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticTextPoles = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Magnetanzahl (Pole)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer18->Add(m_staticTextPoles, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Counts single magnets, not pole pairs, as the tooltip says: a motor with 7 pole pairs is
    // entered as 14. The minimum of 2 is one pair.
    m_spinCtrlPoles = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 2, 200, 2);
    m_spinCtrlPoles->SetToolTip(Tr("Motor Polpaarzahlx2 bzw. Anzahl einzelner Pole/Magnete"));

    fgSizer18->Add(m_spinCtrlPoles, 0, wxALL, 5);

    m_staticTextMotPinTooth = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Motorritzel Zähnezahl"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer18->Add(m_staticTextMotPinTooth, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The tooltip gives 1 as the setting for a drive without gears, which is also the start value.
    // The minimum of 1 keeps zero teeth out of the ratio.
    m_spinCtrlMotPinTooths = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 255, 1);
    m_spinCtrlMotPinTooths->SetToolTip(Tr("Ritzel Zähnezahl (1 wenn kein Getriebe)"));

    fgSizer18->Add(m_spinCtrlMotPinTooths, 0, wxALL, 5);

    m_staticTextMainPinTooth = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Haupzahnrad Zähnezahl"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer18->Add(m_staticTextMainPinTooth, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Allows up to 1800 teeth against 255 for the pinion. A multi-stage gear is entered as one
    // equivalent pair, so the large wheel may stand for several stages; the ratio tooltip
    // describes this.
    m_spinCtrlMainPinTooths = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 1800, 1);
    m_spinCtrlMainPinTooths->SetToolTip(Tr("Hauptzahnrad, Anzahl Zähne (1 wenn kein Getriebe)"));

    fgSizer18->Add(m_spinCtrlMainPinTooths, 0, wxALL, 5);

    m_staticText86 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Übersetzung"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticText86->SetToolTip(Tr("Resultierende Getriebeübersetzung, hinweis: Bei mehrstufigen getrieben ist mit dem verhältnis von Ritzel und Hauptzahnrad das Verhältnis einzustellen"));

    fgSizer18->Add(m_staticText86, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    wxBoxSizer* bSizer14;
    // Joins the "1:" and the ratio field into a single item, because the two-column grid has just
    // one cell left in this row.
    bSizer14 = new wxBoxSizer(wxHORIZONTAL);

    m_staticText90 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("1:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizer14->Add(m_staticText90, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Starts at 1 to match both tooth counts, which also start at 1, so the page reads "1:1"
    // before anything is entered. It is disabled because the ratio is a result and not an input; a
    // change of the start values above has to be repeated here.
    m_textCtrlGearRatio = new wxTextCtrl(m_panelSpecial, wxID_ANY, Tr("1"), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlGearRatio->SetMaxLength(0);
    m_textCtrlGearRatio->Enable(false);

    bSizer14->Add(m_textCtrlGearRatio, 0, wxRIGHT | wxTOP | wxBOTTOM | wxEXPAND, 5);

    fgSizer18->Add(bSizer14, 0, 0, 5);

    // Two lines again, filling the last row of this grid to its tenth cell.
    m_staticline17 = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    fgSizer18->Add(m_staticline17, 0, wxEXPAND | wxALL, 5);

    m_staticline181 = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    fgSizer18->Add(m_staticline181, 0, wxEXPAND | wxALL, 5);

    sbSizer13->Add(fgSizer18, 0, 0, 5);

    // One of the three cells is used, by the calculator group added below.
    fgSizerRpmCalc = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizerRpmCalc->SetFlexibleDirection(wxBOTH);
    fgSizerRpmCalc->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    sbSizerRpmEstimate = new wxStaticBoxSizer(new wxStaticBox(m_panelSpecial, wxID_ANY, Tr("RPM-Rechner")), wxVERTICAL);

    wxFlexGridSizer* fgSizer59;
    fgSizer59 = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizer59->SetFlexibleDirection(wxBOTH);
    fgSizer59->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticText23 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Drossel (%)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer59->Add(m_staticText23, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Throttle opening in percent for the speed estimate, from closed at 0 to full at 100.
    // According to the tooltip, the estimate needs a governor store that has been taught in; the
    // spin control itself does not check this.
    m_spinCtrlDemand = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 83);
    m_spinCtrlDemand->SetToolTip(Tr("Regleröffnung für die zu berechnene Drehzahl: Gov. Store muss eingelernt sein!"));

    fgSizer59->Add(m_spinCtrlDemand, 0, wxALL, 5);

    sbSizerRpmEstimate->Add(fgSizer59, 0, 0, 5);

    // Centring together with expanding asserts on wxWidgets 3.2; expanding
    // already fills the width, so the centring is dropped.
    m_buttonCalcRpm = new wxButton(m_panelSpecial, wxID_ANY, Tr("Berechnen"), wxDefaultPosition, wxDefaultSize, 0);
    // Cannot be pressed until other code enables it, so a calculation cannot be started from the
    // freshly built page.
    m_buttonCalcRpm->Enable(false);

    sbSizerRpmEstimate->Add(m_buttonCalcRpm, 0, wxALL | wxEXPAND, 5);

    wxBoxSizer* bSizer15;
    bSizer15 = new wxBoxSizer(wxHORIZONTAL);

    m_staticText24 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("RPM"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizer15->Add(m_staticText24, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    // Same here: expanding fills the height, the vertical centring is dropped.
    m_textCtrlResultRpm = new wxTextCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    // The result field is read-only rather than disabled like the gear ratio, so the user can
    // still select and copy the number. Code can write to it as before.
    m_textCtrlResultRpm->SetMaxLength(0);
    m_textCtrlResultRpm->SetToolTip(Tr("Rotordrehzahl bei obenstehender Regleröffnung im aktuellen Gov. Store"));

    // Proportion 1 lets the field take the width that the "RPM" caption leaves over in the
    // horizontal row.
    bSizer15->Add(m_textCtrlResultRpm, 1, wxEXPAND, 5);

    sbSizerRpmEstimate->Add(bSizer15, 1, wxEXPAND, 5);

    fgSizerRpmCalc->Add(sbSizerRpmEstimate, 1, wxEXPAND, 5);

    sbSizer13->Add(fgSizerRpmCalc, 0, 0, 5);

    fgSizerSpecial->Add(sbSizer13, 1, wxEXPAND, 5);

    // ---- group "Knüppelwerte" ----
    sbSizerStickValues = new wxStaticBoxSizer(new wxStaticBox(m_panelSpecial, wxID_ANY, Tr("Knüppelwerte")), wxVERTICAL);

    wxFlexGridSizer* fgSizerStickVals;
    // A single column puts each caption above its control. Three captions and three controls fill
    // the six rows exactly, so another setting needs a higher row count.
    fgSizerStickVals = new wxFlexGridSizer(6, 1, 0, 0);
    fgSizerStickVals->SetFlexibleDirection(wxBOTH);
    fgSizerStickVals->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    // Keeps the column at least 100 pixels wide; -1 leaves the height to the contents. The spin
    // controls added with wxEXPAND stretch to this width.
    fgSizerStickVals->SetMinSize(wxSize(100, -1));

    m_staticTextStZero = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Knüppelnull(µs)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerStickVals->Add(m_staticTextStZero, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Lower end of the stick signal in microseconds. The text "1000" and the number 1000 are the
    // same start value and have to be changed together.
    m_spinCtrlStZero = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxT("1000"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 600, 1900, 1000);
    m_spinCtrlStZero->SetToolTip(Tr("Experteneinstellung!\nFeinanpassung Knüppelneutralstellung"));

    fgSizerStickVals->Add(m_spinCtrlStZero, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

    m_staticTextStRange = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Knüppelweg(µs)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerStickVals->Add(m_staticTextStRange, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Length of the throttle range counted from the zero point, not its upper end: zero 1000 with
    // range 1000 covers 1000 to 2000 µs. The limits apply to each control separately, so the upper
    // end can lie between 900 and 3400 µs.
    m_spinCtrlStRange = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxT("1000"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 300, 1500, 1000);
    m_spinCtrlStRange->SetHelpText(Tr("Experteneinstellung!\nWirksamer Gasbereich ab Neutralstellung"));

    fgSizerStickVals->Add(m_spinCtrlStRange, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

    m_staticTextPpmPeriod = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Ppm-Periode(us)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerStickVals->Add(m_staticTextPpmPeriod, 0, wxALL, 5);

    // The period is in microseconds, so a larger number means a slower signal: 18000 is about 55.6
    // pulses per second, the minimum 2500 is 400 and the maximum 65000 about 15.4. The tooltip
    // describes it as mainly a display that normally needs no setting.
    m_spinCtrlPpmPeriod = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxT("18000"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 2500, 65000, 18000);
    m_spinCtrlPpmPeriod->SetToolTip(Tr("Impuls-Periodendauer (Gemessen oder Manuell eingestellt) Hat bei abgeschalteter Drehzahlregelung Einfluss auf die Geschwindigkeit der Gasannahme!\n Muss normalerweise NIEMALS eingestellt werden dient nur als Anzeige"));

    fgSizerStickVals->Add(m_spinCtrlPpmPeriod, 0, wxALL, 5);

    sbSizerStickValues->Add(fgSizerStickVals, 0, 0, 5);

    m_staticlineStickVal = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    // In this vertical box one line is enough for the full width, unlike in the two-column grids.
    sbSizerStickValues->Add(m_staticlineStickVal, 0, wxEXPAND | wxALL, 5);

    m_staticTextExtPin = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Ext Bin Eing."), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizerStickValues->Add(m_staticTextExtPin, 0, wxALL, 5);

    // The position in this list is the selection index: 0 for none, 1 for direction, 2 for the
    // kill switch. Append new entries at the end to keep existing numbers valid.
    wxString m_choiceExtPinChoices[] = {Tr("None"), Tr("Direction"), Tr("Killswitch")};
    int m_choiceExtPinNChoices = sizeof(m_choiceExtPinChoices) / sizeof(wxString);
    // Created without a sorting style, so the entries keep the order of the array and the index
    // stays tied to its meaning.
    m_choiceExtPin = new wxChoice(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceExtPinNChoices, m_choiceExtPinChoices, 0);
    // A choice control starts with nothing selected; without this call it would look empty and
    // report wxNOT_FOUND instead of "None".
    m_choiceExtPin->SetSelection(0);
    sbSizerStickValues->Add(m_choiceExtPin, 0, wxALL, 5);

    m_staticlineStickVal2 = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sbSizerStickValues->Add(m_staticlineStickVal2, 0, wxEXPAND | wxALL, 5);

    m_checkBoxEnaRev = new wxCheckBox(m_panelSpecial, wxID_ANY, Tr("Rev. via Stick"), wxDefaultPosition, wxDefaultSize, 0);
    // Greyed out at first, so reversing by stick cannot be ticked before other code enables it.
    m_checkBoxEnaRev->Enable(false);

    sbSizerStickValues->Add(m_checkBoxEnaRev, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    fgSizerSpecial->Add(sbSizerStickValues, 1, wxEXPAND, 5);

    // ---- group "Motor Parameter" ----
    sbSizerMotorSpecific = new wxStaticBoxSizer(new wxStaticBox(m_panelSpecial, wxID_ANY, Tr("Motor Parameter")), wxVERTICAL);

    // Declared with 7 rows, but it holds eight rows of pairs; wxWidgets 3.2
    // asserts on that, so the rows are left for the sizer to derive.
    fgSizerMotorSpecific = new wxFlexGridSizer(0, 2, 0, 0);
    // With 0 rows the sizer divides the items by two columns and rounds up: the 16 items below
    // give 8 rows. Pairs can be added without changing a count.
    fgSizerMotorSpecific->SetFlexibleDirection(wxBOTH);
    fgSizerMotorSpecific->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticTextKv = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Rpm/V (KV)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerMotorSpecific->Add(m_staticTextKv, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The tooltip ties this value to the pole count in the gear group: it is right only if the
    // poles are set correctly. No validator is attached, so code that reads the text has to parse
    // it and deal with input that is not a number.
    m_textCtrlMotoKv = new wxTextCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlMotoKv->SetMaxLength(0);
    m_textCtrlMotoKv->SetToolTip(Tr("Rpm/V Konstante, bezogen auf die Wellendrehzahl, Achtung der Wert hier stimmt nur wenn die richtige Polzahleingetragen ist!"));

    fgSizerMotorSpecific->Add(m_textCtrlMotoKv, 0, wxALL, 5);

    m_staticTextLambda = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Flux El. [Vs]"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerMotorSpecific->Add(m_staticTextLambda, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // A check display of the motor flux, therefore disabled. Its tooltip asks for a fixed order:
    // first the pole count, then KV.
    m_textCtrlMotoLambda = new wxTextCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlMotoLambda->SetMaxLength(0);
    m_textCtrlMotoLambda->Enable(false);
    m_textCtrlMotoLambda->SetToolTip(Tr("Kontroll-Anzeige des Motor-Fluss in Weber, immer zuerst polzahl und dann KV einstellen"));

    fgSizerMotorSpecific->Add(m_textCtrlMotoLambda, 0, wxALL, 5);

    m_staticText105 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Rs[mΩ]"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerMotorSpecific->Add(m_staticText105, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The caption sets the unit to milliohms, so a winding of 0.015 ohms is entered as 15.
    m_textCtrlRi = new wxTextCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlRi->SetMaxLength(0);
    m_textCtrlRi->SetToolTip(Tr("Stator DC-Widerstand"));

    fgSizerMotorSpecific->Add(m_textCtrlRi, 0, wxALL, 5);

    m_staticText106 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Lq [mH]"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerMotorSpecific->Add(m_staticText106, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Millihenries make typical entries small fractions: 20 µH is 0.02 here. A text field takes
    // such decimals, which a wxSpinCtrl with its whole numbers could not.
    m_textCtrlLi = new wxTextCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlLi->SetMaxLength(0);
    m_textCtrlLi->SetToolTip(Tr("Stator-Induktivität"));

    fgSizerMotorSpecific->Add(m_textCtrlLi, 0, wxALL, 5);

    // Both lines are needed in the middle of the grid. Leaving one out would move each later item
    // by one cell and separate captions from their fields.
    m_staticline14 = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    fgSizerMotorSpecific->Add(m_staticline14, 0, wxEXPAND | wxALL, 5);

    m_staticline15 = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    fgSizerMotorSpecific->Add(m_staticline15, 0, wxEXPAND | wxALL, 5);

    m_staticText1131 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Sensorless"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerMotorSpecific->Add(m_staticText1131, 0, wxALL, 5);

    m_staticText114 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("FOC"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerMotorSpecific->Add(m_staticText114, 0, wxALL, 5);

    m_staticText107 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Obs.Gain"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerMotorSpecific->Add(m_staticText107, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The value 0 has a special meaning according to the tooltip: it asks for automatic setting.
    // Code that checks this field must not reject it as missing or out of range.
    m_textCtrlObsGain = new wxTextCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlObsGain->SetMaxLength(0);
    m_textCtrlObsGain->SetToolTip(Tr("Für Automatische Einstellung hier 0 eintragen"));

    fgSizerMotorSpecific->Add(m_textCtrlObsGain, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Here the control stands in the left column and its caption follows on the right, the reverse
    // of the rows above. The two cells read together as "Force FOC".
    m_checkBoxUseFOC = new wxCheckBox(m_panelSpecial, wxID_ANY, Tr("Force"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxUseFOC->SetToolTip(Tr("Achtung nur wenn alle Parameter des Motors stimmig sind kann das funktionieren!"));

    fgSizerMotorSpecific->Add(m_checkBoxUseFOC, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_staticText1071 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("FOC"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerMotorSpecific->Add(m_staticText1071, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    sbSizerMotorSpecific->Add(fgSizerMotorSpecific, 1, wxEXPAND, 5);

    m_staticline182 = new wxStaticLine(m_panelSpecial, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sbSizerMotorSpecific->Add(m_staticline182, 0, wxEXPAND | wxALL, 5);

    // Hall angles: pattern | angle | unit, one row per hall pattern.
    wxFlexGridSizer* fgSizer71;
    // One heading row and six pattern rows of three cells make 21 items, which fills the 7 by 3
    // grid completely.
    fgSizer71 = new wxFlexGridSizer(7, 3, 0, 0);
    fgSizer71->SetFlexibleDirection(wxBOTH);
    fgSizer71->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticText125 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Hall Muster"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText125, 0, wxALL, 5);

    m_staticText126 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("Hall-Winkel"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText126, 0, wxALL, 5);

    // Empty item for the third heading cell, as the unit column has no title. Without it the "001"
    // caption would slide up into the heading row and the table would be shifted by one cell.
    fgSizer71->Add(0, 0, 1, wxEXPAND, 5);

    // The pattern read as a binary number is the number in the name of the control beside it: 001
    // belongs to m_spinCtrlAngle1, 110 to m_spinCtrlAngle6. The patterns 000 and 111 have no row.
    m_staticText127 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("001"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText127, 1, wxALL, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlAngle1 = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 360, 0);
    // Both ends of the range can be entered, so the same direction may arrive as 0 or as 360.
    fgSizer71->Add(m_spinCtrlAngle1, 0, wxALL, 5);

    m_staticText133 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("°"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText133, 0, wxALL, 5);

    m_staticText128 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("010"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText128, 0, wxALL, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlAngle2 = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 360, 0);
    fgSizer71->Add(m_spinCtrlAngle2, 0, wxALL, 5);

    m_staticText135 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("°"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText135, 0, wxALL, 5);

    // Pattern 011 is 2 + 1 = 3, hence the third angle control in this row.
    m_staticText129 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("011"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText129, 0, wxALL, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlAngle3 = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 360, 0);
    fgSizer71->Add(m_spinCtrlAngle3, 0, wxALL, 5);

    m_staticText136 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("°"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText136, 0, wxALL, 5);

    m_staticText130 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("100"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText130, 0, wxALL, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlAngle4 = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 360, 0);
    fgSizer71->Add(m_spinCtrlAngle4, 0, wxALL, 5);

    m_staticText137 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("°"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText137, 0, wxALL, 5);

    // Pattern 101 is 4 + 1 = 5; the rows run in counting order, not in the order in which a
    // turning motor passes through the patterns.
    m_staticText131 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("101"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText131, 0, wxALL, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlAngle5 = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 360, 0);
    fgSizer71->Add(m_spinCtrlAngle5, 0, wxALL, 5);

    m_staticText138 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("°"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText138, 0, wxALL, 5);

    m_staticText132 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("110"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText132, 0, wxALL, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlAngle6 = new wxSpinCtrl(m_panelSpecial, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 360, 0);
    fgSizer71->Add(m_spinCtrlAngle6, 0, wxALL, 5);

    m_staticText139 = new wxStaticText(m_panelSpecial, wxID_ANY, Tr("°"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer71->Add(m_staticText139, 0, wxALL, 5);

    // Has the same proportion as the parameter grid above, so the two share spare height equally
    // while the line between them keeps its own.
    sbSizerMotorSpecific->Add(fgSizer71, 1, 0, 5);

    fgSizerSpecial->Add(sbSizerMotorSpecific, 1, wxEXPAND, 5);

    // The sizer is not attached to the panel here. The controls already exist as its children, but
    // they get their positions only once the returned sizer is put to use and laid out.
    return fgSizerSpecial;
}
