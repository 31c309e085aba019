///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Erweitert" (current settings, telemetry,
// control and telemetry options, extensions).
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"
#include "wxHelperFuncs.h"

#include <wx/statline.h>

// Builds the controls of one settings page and returns the sizer that arranges them. Four static
// boxes are filled one after another, and each joins the top grid as soon as it is finished, so
// the order of the blocks here is their order on screen. Controls and sizers kept as members stay
// reachable afterwards, whereas the sizers held in locals live on through the sizer that owns
// them. What is set here are starting values: no device data is read, no event is bound, and
// controls that begin disabled or hidden stay so until other code changes them.
wxSizer* MainFrame::BuildPageAdvanced()
{
    // The panel must exist before this method runs, as it becomes the parent of every control
    // below. As parent it also deletes them, so nothing here is freed by hand.
    wxPanel* const panel = m_panelAdvanced;

    // The arguments are rows, columns and the two gaps. A grid sizer fills row by row, so with
    // four columns the four groups added below stand side by side in the first row.
    fgSizerPanelAdvanced = new wxFlexGridSizer(4, 4, 0, 0);
    fgSizerPanelAdvanced->SetFlexibleDirection(wxBOTH);
    // The grow mode applies to a direction that is not flexible. With wxBOTH set just above there
    // is none, so this call has no visible effect, and the same holds for the other flexible grids
    // of this page.
    fgSizerPanelAdvanced->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // ---- group "Strom-Einstellungen" ----
    wxStaticBoxSizer* sbSizerMeasure;
    // The controls of a group are children of the panel and thus siblings of the static box. The
    // box therefore has to be created before them, or it could lie over them in the stacking order
    // and hide them or take their mouse clicks.
    sbSizerMeasure = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, Tr("Strom-Einstellungen")), wxVERTICAL);

    wxFlexGridSizer* fgSizer31;
    // Three rows by one column hold exactly the three parts added further down: the current
    // limits, the separator line and the fine calibration. With both counts fixed, a fourth part
    // would trigger wxWidgets' "too many items" assertion, so raise the row count, or pass 0 for
    // it, before adding one.
    fgSizer31 = new wxFlexGridSizer(3, 1, 0, 0);
    fgSizer31->SetFlexibleDirection(wxBOTH);
    fgSizer31->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    fgSizerCurrentOptions = new wxFlexGridSizer(2, 1, 0, 0);
    fgSizerCurrentOptions->SetFlexibleDirection(wxBOTH);
    fgSizerCurrentOptions->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizer45;
    fgSizer45 = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizer45->SetFlexibleDirection(wxBOTH);
    fgSizer45->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizer32;
    // One column with four rows, all taken: full-throttle limit, torque checkbox, minimum-throttle
    // limit and recuperation limit. The order of the Add calls below sets their order from top to
    // bottom.
    fgSizer32 = new wxFlexGridSizer(4, 1, 0, 0);
    fgSizer32->SetFlexibleDirection(wxBOTH);
    fgSizer32->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizer43;
    fgSizer43 = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizer43->SetFlexibleDirection(wxBOTH);
    fgSizer43->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxBoxSizer* bSizer4;
    // Each current limit has the same shape: a vertical box with the caption on top and, below it,
    // a horizontal box with the spin control and its unit. Keep the three alike, so that captions
    // and fields line up.
    bSizer4 = new wxBoxSizer(wxVERTICAL);

    m_staticTextMaxCurrent1 = new wxStaticText(panel, wxID_ANY, Tr("Max.Strom bei Vollgas"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizer4->Add(m_staticTextMaxCurrent1, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    wxBoxSizer* bSizer5;
    bSizer5 = new wxBoxSizer(wxHORIZONTAL);

    // The current spins show "---" until a value is known (see
    // SetSpinCtrlValueText); they keep GTK's natural width, as a narrower
    // GTK spin control loses its buttons.
    m_spinCtrlCurLimit = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 655, 1);
    // The text has to be set after construction, since the constructor shows the initial value,
    // here 1, which would look like a real limit of 1 A.
    SetSpinCtrlValueText(m_spinCtrlCurLimit, wxT("---"));
    m_spinCtrlCurLimit->SetToolTip(Tr("Maximaler Spitzenstrom dieser kann hier begrenzt werden oder sogar erhöht. Achtung bei Erhöhung (> Standard-Einstellung)ist zwingend ein Zusatz-CAP-Module erforderlich, wenn es sich nicht nur um ganz kurze Überschreitungen (Heli-Betrieb) handelt. Ansonsten werden die Eingangskondensatoren überlastet."));

    // Aligning right along a horizontal box asserts on wxWidgets 3.2 (it had
    // no effect before): dropped.
    bSizer5->Add(m_spinCtrlCurLimit, 0, wxLEFT | wxBOTTOM, 5);

    m_staticText31111 = new wxStaticText(panel, wxID_ANY, Tr("A"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // An explicit font gives the unit label the toolkit's normal size and weight, whatever font
    // the panel passes on to its children.
    m_staticText31111->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString));

    // Both centring flags together form wxALIGN_CENTER, which a horizontal box accepts. Dropping
    // the vertical one would leave horizontal centring alone along a horizontal box, and that
    // asserts on wxWidgets 3.2 like the flag removed above. The visible effect is the vertical
    // centring beside the spin control.
    bSizer5->Add(m_staticText31111, 1, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL, 5);

    // The border of 5 counts just on the sides named by wxLEFT, wxRIGHT, wxTOP, wxBOTTOM or wxALL.
    // With wxEXPAND alone the nested sizer gets no border, so the margins come from the controls
    // inside it and do not add up level by level.
    bSizer4->Add(bSizer5, 1, wxEXPAND, 5);

    fgSizer43->Add(bSizer4, 1, wxEXPAND, 5);

    fgSizer32->Add(fgSizer43, 1, wxEXPAND, 5);

    // Kept as a member, unlike the local grids around it, so that the row with the checkbox can
    // still be addressed as a unit after this method has returned.
    fgSizerCheckboxCurControl = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizerCheckboxCurControl->SetFlexibleDirection(wxBOTH);
    fgSizerCheckboxCurControl->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // A new checkbox starts unticked, so torque control reads as off until a value is loaded or
    // the user ticks it.
    m_checkBoxTorqueControl = new wxCheckBox(panel, wxID_ANY, Tr("Strom./Drehm.-Steuerung"), wxDefaultPosition, wxDefaultSize, 0);
    fgSizerCheckboxCurControl->Add(m_checkBoxTorqueControl, 0, wxALL, 5);

    fgSizer32->Add(fgSizerCheckboxCurControl, 1, wxEXPAND, 5);

    fgSizerMinCurrentControl = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizerMinCurrentControl->SetFlexibleDirection(wxBOTH);
    fgSizerMinCurrentControl->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxBoxSizer* bSizer20;
    bSizer20 = new wxBoxSizer(wxVERTICAL);

    m_staticTextMaxCurrent11 = new wxStaticText(panel, wxID_ANY, Tr("MaxStrom bei Gas-Minimum"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizer20->Add(m_staticTextMaxCurrent11, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    wxBoxSizer* bSizer21;
    bSizer21 = new wxBoxSizer(wxHORIZONTAL);

    // The upper end is 65 here against 655 for the full-throttle limit, as this one applies near
    // minimum throttle. According to the tooltip, the limit in between is scaled up linearly from
    // this value to the full-throttle one.
    m_spinCtrlCurMinTorque = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 65, 1);
    SetSpinCtrlValueText(m_spinCtrlCurMinTorque, wxT("---"));
    m_spinCtrlCurMinTorque->SetToolTip(Tr("Begrenzungs-Stromwert für sehr niedere Gas-Stellung. Zweck: Bei Teillast darf nur ein Bruchteil des Max.Vollgasstromes zugelassen werden, da der MOTORstrom(!) sonst viel zu hoch würde. Tip für Experten: Für eine Knüppelgeführte Drehmoment-Begrenzung kann der wert hier auch sehr nieder eingestellt werden, z.B. für Traktionsanwendungen. Auf den Max. Strom bei Vollgas wird dann linear hochgerechnet."));

    // Right and bottom alignment with expanding along a horizontal box:
    // dropped (see above).
    bSizer21->Add(m_spinCtrlCurMinTorque, 0, wxLEFT | wxBOTTOM | wxEXPAND, 5);

    m_staticText311111 = new wxStaticText(panel, wxID_ANY, Tr("A"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticText311111->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString));

    bSizer21->Add(m_staticText311111, 1, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL, 5);

    bSizer20->Add(bSizer21, 1, wxEXPAND, 5);

    fgSizerMinCurrentControl->Add(bSizer20, 1, wxEXPAND, 5);

    // Without wxEXPAND the block keeps its own minimum size inside the cell, whereas its
    // neighbours are stretched to the width of the column.
    fgSizer32->Add(fgSizerMinCurrentControl, 1, 0, 5);

    fgSizerNegCurrentControl = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizerNegCurrentControl->SetFlexibleDirection(wxBOTH);
    fgSizerNegCurrentControl->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxBoxSizer* bSizer22;
    bSizer22 = new wxBoxSizer(wxVERTICAL);

    m_staticTextMaxCurrent111 = new wxStaticText(panel, wxID_ANY, Tr("Max. Rekup-Strom"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizer22->Add(m_staticTextMaxCurrent111, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    wxBoxSizer* bSizer23;
    bSizer23 = new wxBoxSizer(wxHORIZONTAL);

    // The range starts at 0, not at 1 as for the two limits above, so a recuperation current of
    // zero can be entered. The upper end of 655 matches the full-throttle limit.
    m_spinCtrlCurTorqueNeg0 = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 655, 1);
    SetSpinCtrlValueText(m_spinCtrlCurTorqueNeg0, wxT("---"));
    m_spinCtrlCurTorqueNeg0->SetToolTip(Tr("Maximaler Bremsstrom bei Neutral-Knüppel, Nur bei Reglern mit negativer Strommessung(z.B. Brava160)"));

    bSizer23->Add(m_spinCtrlCurTorqueNeg0, 0, wxLEFT | wxBOTTOM | wxEXPAND, 5);

    m_staticText3111111 = new wxStaticText(panel, wxID_ANY, Tr("A"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticText3111111->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString));

    bSizer23->Add(m_staticText3111111, 1, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL, 5);

    bSizer22->Add(bSizer23, 1, wxEXPAND, 5);

    fgSizerNegCurrentControl->Add(bSizer22, 1, wxEXPAND, 5);

    // The empty spacer takes the second cell of the first row. A control added after it would
    // start the second row, under the caption and its field, and not stand beside them.
    fgSizerNegCurrentControl->Add(0, 0, 1, wxEXPAND, 5);

    fgSizer32->Add(fgSizerNegCurrentControl, 1, wxEXPAND, 5);

    fgSizer45->Add(fgSizer32, 1, 0, 5);

    fgSizerCurrentOptions->Add(fgSizer45, 1, wxEXPAND, 5);

    fgSizer31->Add(fgSizerCurrentOptions, 1, 0, 5);

    // The separator needs wxEXPAND to be seen as a line: its own best width is small, and the flag
    // stretches it over the column.
    m_staticline18 = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    fgSizer31->Add(m_staticline18, 0, wxALL | wxEXPAND, 5);

    // With 0 rows the sizer derives the count from its contents: three captions, each followed by
    // a line with a field and its unit, make six rows. Further pairs can be appended without
    // changing a number here.
    fgSizerFineCalib = new wxFlexGridSizer(0, 1, 0, 0);
    fgSizerFineCalib->SetFlexibleDirection(wxBOTH);
    fgSizerFineCalib->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_staticTextFineCalibrationIOffs = new wxStaticText(panel, wxID_ANY, Tr("Feinkalibrierung Strom-Nullwert"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerFineCalib->Add(m_staticTextFineCalibrationIOffs, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, 5);

    // The offset field and its unit take two of the four columns. The remaining cells are empty
    // and need no space, as a flexible grid sizes each column by its contents.
    fgSizerFineCalibOffset = new wxFlexGridSizer(2, 4, 0, 0);
    fgSizerFineCalibOffset->SetFlexibleDirection(wxBOTH);
    fgSizerFineCalibOffset->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    // The range is lopsided on purpose of the limits given: the correction reaches down to -1999
    // mA, nearly -2 A, but up to just 999 mA. The value is the external reading minus the
    // displayed one. With 1050 mA on the meter and 1000 mA displayed, 50 is entered; with the two
    // swapped, -50.
    m_spinCtrlFineCalibrationIOffsetFract = new wxSpinCtrl(panel, wxID_ANY, wxT("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -1999, 999, 0);
    m_spinCtrlFineCalibrationIOffsetFract->SetToolTip(Tr("Stromnullkalibierungswert in mA (10mA Steps) dies steigert u.U. nochmals die normalerweise bereits gute Genauigkeit\nder Strommessung und kann Alterungseffekte ausgleichen.\nVorgehensweise:\nEinen möglichst kleinen Batteriestrom mit einem kleinen Motor im Leelauf erzeugen (z.B. 1A). Der Strom muss wenigstens so hoch sein, dass die Anzeige einen von 0 verschiedenen Wert hat.\nDen mit einem externen  Messgerät gemessenen Strom vom angezeigten Reglerstrom abziehen und diesen Wert (mA) hier eintragen.\nAchten Sie darauf, dass ein vorh.  BEC während der Messung nicht stark belastet wird.\nSollte der Wert auch ohne Motorlauf schon größer als null sein kann sogar auf den Motorlauf verzichtet werden."));

    fgSizerFineCalibOffset->Add(m_spinCtrlFineCalibrationIOffsetFract, 0, wxLEFT, 5);

    m_staticText751 = new wxStaticText(panel, wxID_ANY, Tr("mA"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerFineCalibOffset->Add(m_staticText751, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    fgSizerFineCalib->Add(fgSizerFineCalibOffset, 1, wxEXPAND, 5);

    m_staticTextFineCalIGain = new wxStaticText(panel, wxID_ANY, Tr("Feinkalibrierung Stromverstärkung"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerFineCalib->Add(m_staticTextFineCalIGain, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, 5);

    fgSizerFineCalibGain = new wxFlexGridSizer(2, 4, 0, 0);
    fgSizerFineCalibGain->SetFlexibleDirection(wxBOTH);
    fgSizerFineCalibGain->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    // This correction is a percentage around 0, where 0 leaves the gain as it is. It works in
    // proportion to the current, while the offset above shifts each reading by the same amount, so
    // the two settle different errors.
    m_spinCtrlFineCalibrationIGain = new wxSpinCtrl(panel, wxID_ANY, wxT("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -30, 30, 0);
    m_spinCtrlFineCalibrationIGain->SetToolTip(Tr("Strom-Mess-Korrektur Verstärkung"));

    fgSizerFineCalibGain->Add(m_spinCtrlFineCalibrationIGain, 0, wxLEFT, 5);

    m_staticText75 = new wxStaticText(panel, wxID_ANY, Tr("%"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerFineCalibGain->Add(m_staticText75, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    fgSizerFineCalib->Add(fgSizerFineCalibGain, 1, 0, 5);

    m_staticTextHW_AmpCalib = new wxStaticText(panel, wxID_ANY, Tr("AmpCalGain"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerFineCalib->Add(m_staticTextHW_AmpCalib, 0, wxLEFT | wxTOP | wxALIGN_CENTER_VERTICAL, 5);

    wxBoxSizer* bSizer17;
    bSizer17 = new wxBoxSizer(wxHORIZONTAL);

    // The question marks are a placeholder for a value not yet known. Code that reads this field
    // has to expect text that is no number, since a text control, unlike the spin controls,
    // accepts any input.
    m_textCtrlHW_AmpCalib = new wxTextCtrl(panel, wxID_ANY, Tr("????"), wxDefaultPosition, wxDefaultSize, 0);
    // A maximum length of 0 means no limit, not that nothing can be typed.
    m_textCtrlHW_AmpCalib->SetMaxLength(0);
    bSizer17->Add(m_textCtrlHW_AmpCalib, 0, wxLEFT, 5);

    m_staticTextAmpCalib = new wxStaticText(panel, wxID_ANY, Tr("mA"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizer17->Add(m_staticTextAmpCalib, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);

    fgSizerFineCalib->Add(bSizer17, 1, wxEXPAND, 5);

    fgSizer31->Add(fgSizerFineCalib, 1, 0, 5);

    sbSizerMeasure->Add(fgSizer31, 1, 0, 5);

    fgSizerPanelAdvanced->Add(sbSizerMeasure, 1, wxEXPAND, 5);

    // ---- group "Telemetrie" ----
    sbSizerTeleOpt = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, Tr("Telemetrie")), wxVERTICAL);

    // A choice reports its selection as an index into this list, so the order matters to whatever
    // reads or sets it by number. The first entry is 0 and "Other (Industrial)" is 11. Append new
    // entries at the end, as one put in the middle shifts the index of those behind it.
    wxString m_choiceTeleTypeChoices[] = {
        Tr("OpenZOR"), Tr("ZOR"), Tr("Mikado"), Tr("HoTTv4"), Tr("JetiExBUS"), Tr("MSBv2"),
        Tr("J/R PROPO"), Tr("Spek. X-BUS(Kivo)"), Tr("FrSky S-Port(Kivo)"), Tr("Futaba(Kivo)"),
        Tr("PowerBoxSystems"), Tr("Other (Industrial)"),
    };
    // The count follows the array, so it stays right when entries are added. This works because
    // the array is declared in this scope; on a pointer, sizeof would give the size of the
    // pointer.
    int m_choiceTeleTypeNChoices = sizeof(m_choiceTeleTypeChoices) / sizeof(wxString);
    m_choiceTeleType = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceTeleTypeNChoices, m_choiceTeleTypeChoices, 0);
    // A choice has no selection until one is set, and would report wxNOT_FOUND. Setting it from
    // code sends no choice event.
    m_choiceTeleType->SetSelection(0);
    sbSizerTeleOpt->Add(m_choiceTeleType, 0, wxALL, 5);

    // The address caption and its grid share this member sizer, so the whole address block can be
    // shown or hidden in one step, apart from the telemetry type above it.
    bSizerTeleAddrs = new wxBoxSizer(wxVERTICAL);

    m_staticTextTeleAddrs = new wxStaticText(panel, wxID_ANY, Tr("MPX Adressen:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerTeleAddrs->Add(m_staticTextTeleAddrs, 0, wxALL, 5);

    // Declared with 6 rows for 14 items: the rows are left for the sizer to
    // derive (it grows to seven rows).
    fgSizerTeleAddr = new wxFlexGridSizer(0, 2, 0, 0);
    fgSizerTeleAddr->SetFlexibleDirection(wxBOTH);
    fgSizerTeleAddr->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    // The seven address choices share one list: "Not Used", "Addr 1" ... "Addr 15".
    wxString addrChoices[] = {
        Tr("Not Used"), Tr("Addr 1"), Tr("Addr 2"), Tr("Addr 3"), Tr("Addr 4"), Tr("Addr 5"),
        Tr("Addr 6"), Tr("Addr 7"), Tr("Addr 8"), Tr("Addr 9"), Tr("Addr 10"), Tr("Addr 11"),
        Tr("Addr 12"), Tr("Addr 13"), Tr("Addr 14"), Tr("Addr 15"),
    };
    // As "Not Used" takes index 0, the index equals the address number: index 5 is "Addr 5", and
    // the last of the 16 entries is 15. Keep the list without gaps, or selection and address drift
    // apart. The controls take over the strings, so the array may end with this method.
    const int addrNChoices = sizeof(addrChoices) / sizeof(wxString);

    // Each label must be added directly before its choice: the grid has two columns and fills row
    // by row, so labels land on the left and choices on the right. One item left out or added
    // singly would shift the rest by one cell.
    m_staticTextU_BAT = new wxStaticText(panel, wxID_ANY, Tr("U_BAT"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerTeleAddr->Add(m_staticTextU_BAT, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_choiceADDR_UBAT = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, addrNChoices, addrChoices, 0);
    // The seven choices start on consecutive addresses, from index 2 here ("Addr 2") up to index 8
    // for the setpoint ("Addr 8"), so no two share one at the start. Nothing in this method stops
    // the user from picking the same address twice.
    m_choiceADDR_UBAT->SetSelection(2);
    fgSizerTeleAddr->Add(m_choiceADDR_UBAT, 0, wxALL, 5);

    m_staticTextI_BAT = new wxStaticText(panel, wxID_ANY, Tr("I_BAT"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerTeleAddr->Add(m_staticTextI_BAT, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_choiceADDR_IBAT = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, addrNChoices, addrChoices, 0);
    m_choiceADDR_IBAT->SetSelection(3);
    fgSizerTeleAddr->Add(m_choiceADDR_IBAT, 0, wxALL, 5);

    m_staticTextRPM = new wxStaticText(panel, wxID_ANY, Tr("RPM"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerTeleAddr->Add(m_staticTextRPM, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_choiceADDR_RPM = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, addrNChoices, addrChoices, 0);
    m_choiceADDR_RPM->SetSelection(4);
    fgSizerTeleAddr->Add(m_choiceADDR_RPM, 0, wxALL, 5);

    m_staticTextT_FET = new wxStaticText(panel, wxID_ANY, Tr("T_FET"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerTeleAddr->Add(m_staticTextT_FET, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_choiceADDR_T_FET = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, addrNChoices, addrChoices, 0);
    m_choiceADDR_T_FET->SetSelection(5);
    fgSizerTeleAddr->Add(m_choiceADDR_T_FET, 0, wxALL, 5);

    // The label member says CAP and the choice member says mAh, but both belong to the same row.
    m_staticTextCAP = new wxStaticText(panel, wxID_ANY, Tr("mAh"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerTeleAddr->Add(m_staticTextCAP, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_choiceADDR_mAh = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, addrNChoices, addrChoices, 0);
    m_choiceADDR_mAh->SetSelection(6);
    fgSizerTeleAddr->Add(m_choiceADDR_mAh, 0, wxALL, 5);

    m_staticTextPWM = new wxStaticText(panel, wxID_ANY, Tr("PWM"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerTeleAddr->Add(m_staticTextPWM, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_choiceADDR_PWM = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, addrNChoices, addrChoices, 0);
    m_choiceADDR_PWM->SetSelection(7);
    fgSizerTeleAddr->Add(m_choiceADDR_PWM, 0, wxALL, 5);

    m_staticTextSetp = new wxStaticText(panel, wxID_ANY, Tr("Setp."), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerTeleAddr->Add(m_staticTextSetp, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_choiceADDR_Setp = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, addrNChoices, addrChoices, 0);
    m_choiceADDR_Setp->SetSelection(8);
    fgSizerTeleAddr->Add(m_choiceADDR_Setp, 0, wxALL, 5);

    bSizerTeleAddrs->Add(fgSizerTeleAddr, 1, wxEXPAND, 5);

    sbSizerTeleOpt->Add(bSizerTeleAddrs, 1, wxEXPAND, 5);

    // The proportion of 0 here and 1 for the other groups makes no difference, since grid sizers
    // do not use it to share out space. The height of the group comes from wxEXPAND, which fills
    // the cell.
    fgSizerPanelAdvanced->Add(sbSizerTeleOpt, 0, wxEXPAND, 5);

    // ---- group "Steuer/Tele Optionen" ----
    sbSizerComOptions = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, Tr("Steuer/Tele Optionen")), wxVERTICAL);

    m_staticText311 = new wxStaticText(panel, wxID_ANY, Tr("ESC-Prim. BUS-Addr"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizerComOptions->Add(m_staticText311, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // The control itself accepts a full byte, 0 to 255. The narrower limits depend on the bus, for
    // example 31 at most for CAN, and stand in the tooltip; they are not set on the control here.
    m_spinCtrlEscAddr = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 255, 0);
    m_spinCtrlEscAddr->SetToolTip(Tr("Bus-Adresse des Reglers bei Mehrmotor-Konfiguration (Jeti-ExBUS, HoTT, OpenZOR: 1-4, CAN: max. 31, PowerBox P2BUS: 57-60)"));

    sbSizerComOptions->Add(m_spinCtrlEscAddr, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_staticline111 = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sbSizerComOptions->Add(m_staticline111, 0, wxALL | wxEXPAND, 5);

    // Caption and signal choice sit in a member box of their own, so that they can be shown or
    // hidden together without touching the address field above.
    bSizerSetpComType = new wxBoxSizer(wxVERTICAL);

    m_staticTextComType = new wxStaticText(panel, wxID_ANY, Tr("Anst.-Type"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerSetpComType->Add(m_staticTextComType, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // Here too the position is the value: "PPM(Std.)" is 0 and "CAN" is 8. The entries marked
    // "(Tele)" name the same buses as the telemetry list, but their indices differ between the two
    // lists, so an index must not be carried from one to the other.
    wxString m_SigInTypeChoices[] = {
        Tr("PPM(Std.)"), Tr("PPM(Dual.)"), Tr("SUM-PPM"), Tr("S-BUS1(Inv.)"), Tr("SUMD"),
        Tr("ANALOG"), Tr("ExBUS(Tele)"), Tr("P2BUS(Tele)"), Tr("CAN"),
    };
    int m_SigInTypeNChoices = sizeof(m_SigInTypeChoices) / sizeof(wxString);
    m_SigInType = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_SigInTypeNChoices, m_SigInTypeChoices, 0);
    m_SigInType->SetSelection(0);
    m_SigInType->SetToolTip(Tr("Ansteuersigna. Bei Summensignalen untenstehende Funktionen zuweisen."));

    bSizerSetpComType->Add(m_SigInType, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    sbSizerComOptions->Add(bSizerSetpComType, 0, wxEXPAND, 5);

    bSizerID2Func = new wxBoxSizer(wxVERTICAL);

    m_staticText3111 = new wxStaticText(panel, wxID_ANY, Tr("Gaskanal"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerID2Func->Add(m_staticText3111, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // Channel numbers run from 1 to 32. By its tooltip, 0 is a special value that makes the
    // throttle channel follow the bus address, which keeps older parameter sets working, so 0 must
    // not be read as "no channel".
    m_spinCtrlID1 = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 32, 0);
    // The five input controls of this block start disabled, while their labels stay enabled. They
    // matter when the input signal carries several channels. Code can still set their values while
    // they are disabled; the user cannot.
    m_spinCtrlID1->Enable(false);
    m_spinCtrlID1->SetToolTip(Tr("Kanalnummer der Hauptfunktion (Gas) bei Summensignal/S-BUS/SUMD, 0 = wie Adresse (alte Parametersätze)"));

    bSizerID2Func->Add(m_spinCtrlID1, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_staticText31112 = new wxStaticText(panel, wxID_ANY, Tr("Funktions KanalNr."), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerID2Func->Add(m_staticText31112, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // Same range as the throttle channel, but 0 has another meaning: here it says that no channel
    // is assigned to the additional function.
    m_spinCtrlID2 = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 32, 0);
    m_spinCtrlID2->Enable(false);
    m_spinCtrlID2->SetToolTip(Tr("Kanalnummer der Zusatzfunktion, 0 = nicht belegt"));

    bSizerID2Func->Add(m_spinCtrlID2, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_staticTextFuncID2 = new wxStaticText(panel, wxID_ANY, Tr("Funktion"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerID2Func->Add(m_staticTextFuncID2, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // "OFF" has to stay at index 0, which is selected below as the starting state, so that the
    // additional function is inactive at first.
    wxString m_choiceFuncID2Choices[] = {Tr("OFF"), Tr("Schubumkehr/Rück."), Tr("Torque/Current")};
    int m_choiceFuncID2NChoices = sizeof(m_choiceFuncID2Choices) / sizeof(wxString);
    m_choiceFuncID2 = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceFuncID2NChoices, m_choiceFuncID2Choices, 0);
    m_choiceFuncID2->SetSelection(0);
    m_choiceFuncID2->Enable(false);

    bSizerID2Func->Add(m_choiceFuncID2, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // Centring vertically along a vertical box asserts on wxWidgets 3.2 (it
    // had no effect before): dropped for the two labels below.
    m_staticTextStZeroID2 = new wxStaticText(panel, wxID_ANY, Tr("Funkt. Knüppelnull(µs)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerID2Func->Add(m_staticTextStZeroID2, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // The value text and the initial value are both 1000, within 600 to 1900, so no platform has
    // to clamp the start value. If the default changes, change both.
    m_spinCtrlStZeroID2 = new wxSpinCtrl(panel, wxID_ANY, wxT("1000"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 600, 1900, 1000);
    m_spinCtrlStZeroID2->Enable(false);

    bSizerID2Func->Add(m_spinCtrlStZeroID2, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

    m_staticTextStRangeID2 = new wxStaticText(panel, wxID_ANY, Tr("Funkt. Knüppelweg(µs)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerID2Func->Add(m_staticTextStRangeID2, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // The travel has its own range, 300 to 1500 µs. Its lower end above 0 rules out a travel of
    // zero, which would leave the additional channel without any usable span.
    m_spinCtrlStRangeID2 = new wxSpinCtrl(panel, wxID_ANY, wxT("1000"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 300, 1500, 1000);
    m_spinCtrlStRangeID2->Enable(false);

    bSizerID2Func->Add(m_spinCtrlStRangeID2, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);

    // This block is the one item of the group with a proportion above 0, so spare height goes to
    // it and the fields above keep their place.
    sbSizerComOptions->Add(bSizerID2Func, 1, wxEXPAND, 5);

    fgSizerPanelAdvanced->Add(sbSizerComOptions, 1, wxEXPAND, 5);

    // ---- group "Erweiterungen" ----
    sbSizerAdvancedFeatures = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, Tr("Erweiterungen")), wxVERTICAL);

    m_staticTextPoSpeed = new wxStaticText(panel, wxID_ANY, Tr("Positionier Geschw."), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizerAdvancedFeatures->Add(m_staticTextPoSpeed, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // The initial value 0 lies below the minimum (GTK raises it to 4); the
    // value text "80" then sets the value shown and read.
    m_spinCtrlPosSpeed = new wxSpinCtrl(panel, wxID_ANY, wxT("80"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 4, 255, 0);
    m_spinCtrlPosSpeed->SetToolTip(Tr("Positionier-Geschwindigkeit (normal=80)"));

    sbSizerAdvancedFeatures->Add(m_spinCtrlPosSpeed, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_staticTextPosHold = new wxStaticText(panel, wxID_ANY, Tr("Positionier Haltezeit (s)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizerAdvancedFeatures->Add(m_staticTextPosHold, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // With an empty value text the spin control shows its initial value, so the hold time starts
    // at 2 seconds.
    m_spinCtrlPosHold = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 60, 2);
    m_spinCtrlPosHold->SetToolTip(Tr("Haltezeit nach gefundener Position in sec."));

    sbSizerAdvancedFeatures->Add(m_spinCtrlPosHold, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_staticText85 = new wxStaticText(panel, wxID_ANY, Tr("Positionier-Leistung"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizerAdvancedFeatures->Add(m_staticText85, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // The field starts at 0, not at the guide value of 350 named in the tooltip, so a useful
    // figure has to be loaded or entered first.
    m_spinCtrlPropPosPower = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 2000, 0);
    m_spinCtrlPropPosPower->SetToolTip(Tr("Maß für die Leistung mit der max. Positioniert wird(Richtwert: 350)"));

    sbSizerAdvancedFeatures->Add(m_spinCtrlPropPosPower, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_checkBoxPosAnalog = new wxCheckBox(panel, wxID_ANY, Tr("AnalogSensor"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxPosAnalog->Enable(false);
    // Hidden and disabled are two separate states: showing the box again is not enough to make it
    // usable, it also needs Enable(true). It is still added to the sizer below; a hidden control
    // takes no space there, and after Show and a new layout it appears in this place.
    m_checkBoxPosAnalog->Hide();
    m_checkBoxPosAnalog->SetToolTip(Tr("Bei umgekehrter Motor-Drehrichtung (Phasentausch) muss hier angewält werden"));

    sbSizerAdvancedFeatures->Add(m_checkBoxPosAnalog, 0, wxALL, 5);

    m_checkBoxPosAfterBrake = new wxCheckBox(panel, wxID_ANY, Tr("Aktiviere. Pos."), wxDefaultPosition, wxDefaultSize, 0);
    // Unlike the sensor box above, this one stays visible and is greyed out, so the user sees the
    // option but cannot change it yet.
    m_checkBoxPosAfterBrake->Enable(false);

    sbSizerAdvancedFeatures->Add(m_checkBoxPosAfterBrake, 0, wxALL, 5);

    // The five controls in this grid are all created hidden, so the grid takes no room at first.
    // Showing the sizer shows them together, but each also has to be enabled, as each is disabled
    // singly.
    fgSizerInternal1 = new wxFlexGridSizer(0, 1, 0, 0);
    fgSizerInternal1->SetFlexibleDirection(wxBOTH);
    fgSizerInternal1->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_checkBoxLockRCSetup = new wxCheckBox(panel, wxID_ANY, Tr("Sperre RC-Setup"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxLockRCSetup->Enable(false);
    m_checkBoxLockRCSetup->Hide();
    m_checkBoxLockRCSetup->SetToolTip(Tr("Sperrt das Knüppel-Setup"));

    fgSizerInternal1->Add(m_checkBoxLockRCSetup, 0, wxALL, 5);

    // Despite the name of the member, this is the caption of the minimum period; the maximum
    // period has its own caption further down.
    m_staticTextMaxPeriod1 = new wxStaticText(panel, wxID_ANY, Tr("Min Period"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticTextMaxPeriod1->Enable(false);
    m_staticTextMaxPeriod1->Hide();

    fgSizerInternal1->Add(m_staticTextMaxPeriod1, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // The period is in milliseconds, and 0 selects the default of the controller's software, so it
    // does not mean a period of no length. Speed is the inverse of the period: entering 10 in
    // place of 20 stands for twice the speed in the start phase.
    m_spinCtrlMinPeriod = new wxSpinCtrl(panel, wxID_ANY, wxT("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 255, 0);
    m_spinCtrlMinPeriod->Enable(false);
    m_spinCtrlMinPeriod->Hide();
    m_spinCtrlMinPeriod->SetToolTip(Tr("Minimale Drehperiode in ms (im Startup) 0=Software Default-Wert\nAb diesem Wert erfolgt erst die \"Run\" Freigabe, je kleiner desto höher die Drehzahl in der Startphase"));

    fgSizerInternal1->Add(m_spinCtrlMinPeriod, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_staticTextMaxPeriod = new wxStaticText(panel, wxID_ANY, Tr("Max Period"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticTextMaxPeriod->Enable(false);
    m_staticTextMaxPeriod->Hide();

    fgSizerInternal1->Add(m_staticTextMaxPeriod, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // Again 0 stands for the software default. A larger period means a slower rotation still
    // counts as running, so raising the value lowers the threshold at which a stop is detected.
    m_spinCtrlMaxPeriod = new wxSpinCtrl(panel, wxID_ANY, wxT("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 255, 0);
    m_spinCtrlMaxPeriod->Enable(false);
    m_spinCtrlMaxPeriod->Hide();
    m_spinCtrlMaxPeriod->SetToolTip(Tr("Maximale Drehperiode in ms 0=Software Default-Wert gilt\nGrößere Werte ergeben niedrigere Stop-Erkennungs-Schwellen. "));

    fgSizerInternal1->Add(m_spinCtrlMaxPeriod, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    sbSizerAdvancedFeatures->Add(fgSizerInternal1, 1, wxEXPAND, 5);

    // The fourth group fills the last column of the first row; a fifth one would start a second
    // row below the first group.
    fgSizerPanelAdvanced->Add(sbSizerAdvancedFeatures, 1, wxEXPAND, 5);

    // The sizer is not attached to the panel here. Until it is set as the panel's sizer, the
    // controls exist but are not arranged.
    return fgSizerPanelAdvanced;
}
