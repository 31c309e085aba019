///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Generelles".
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"
#include "wxHelperFuncs.h"

#include <wx/statline.h>

// Builds the widget tree for one page and returns its root sizer without attaching it to a window.
// Each control and static box is created as a direct child of m_panelGeneral, so that panel must
// exist first; the nested sizers only decide position. Each group follows one path: make the box,
// create controls with their start values, add them, then add the group to fgSizer8. Controls are
// stored in members for later use, while sizers held in locals live on through their parent sizer.
// Run it once, since a second call would create duplicate controls and overwrite those members. It
// binds no events itself.
wxSizer* MainFrame::BuildPageGeneral()
{
    wxFlexGridSizer* fgSizerTop;
    // A one-cell wrapper. It has no growable row or column, so extra space in the window is not
    // passed down and the page keeps its natural size.
    fgSizerTop = new wxFlexGridSizer(1, 1, 0, 0);
    fgSizerTop->SetFlexibleDirection(wxBOTH);
    // The grow mode only matters when the flexible direction is a single one. With wxBOTH, as
    // here, rows and columns are each sized to their own largest item and this setting has no
    // effect. The same holds for the other grids below that use wxBOTH.
    fgSizerTop->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Eight groups in four columns: the sizer derives two rows from them.
    wxFlexGridSizer* fgSizer8;
    fgSizer8 = new wxFlexGridSizer(8, 4, 0, 0);
    fgSizer8->SetFlexibleDirection(wxBOTH);
    fgSizer8->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // ---- group "Basis" ----
    wxStaticBoxSizer* sbSizerBasic;
    // The box is created before the controls that appear inside it. They are siblings under the
    // same panel, not children of the box, so creation order decides stacking and keyboard order;
    // a box made later could cover its contents on some platforms. The static box sizer owns the
    // box and deletes it with itself.
    sbSizerBasic = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Basis")), wxVERTICAL);

    wxFlexGridSizer* fgSizer24;
    fgSizer24 = new wxFlexGridSizer(1, 2, 0, 0);
    fgSizer24->SetFlexibleDirection(wxBOTH);
    fgSizer24->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // A border width counts only on sides named in the flags. wxEXPAND names none, so the 5 adds
    // no space here or in the similar calls below.
    sbSizerBasic->Add(fgSizer24, 0, wxEXPAND, 5);

    // The position in this array is the index the radio box reports. Inserting or reordering an
    // entry shifts the index of those behind it, so code that works with the selection number must
    // change with it.
    wxString m_radioBoxModeSettingChoices[] = {Tr("1: (Heli)Ext.-Gov."), Tr("2: (Heli)Gov."), Tr("3: (Heli)Gov. Store"), Tr("4: (Plane)E-Segler"), Tr("5: (Plane)Motor"), Tr("6: (Plane)F3A"), Tr("Frei (Vorsicht!)")};
    // The division gives the element count, 7 here, and follows the list when entries are added or
    // removed. It works because the array is declared in this scope; on a pointer it would give a
    // wrong count. The other lists below use the same pattern.
    int m_radioBoxModeSettingNChoices = sizeof(m_radioBoxModeSettingChoices) / sizeof(wxString);
    // With wxRA_SPECIFY_COLS the 1 before it is the number of columns, so the seven choices stand
    // below one another in a single column.
    m_radioBoxModeSetting = new wxRadioBox(m_panelGeneral, wxID_ANY, Tr("Modus Einstellung"), wxDefaultPosition, kRadioMeasuredWithPage, m_radioBoxModeSettingNChoices, m_radioBoxModeSettingChoices, 1, wxRA_SPECIFY_COLS);
    // Indexes start at 0, so 6 selects the seventh entry, "Frei (Vorsicht!)". Setting the
    // selection from code sends no event, so a change handler does not run because of this line.
    m_radioBoxModeSetting->SetSelection(6);
    m_radioBoxModeSetting->SetToolTip(Tr("Ext. Gov.: (z.B. V-Stabi oder anderes FBL System mit Drehzahlregler)\nGov.: Normal governor mode\nGov. Store: (für reproduzierbare Drehzahlen (muss eingelernt werden)\nGlider: E-Segler mit Klappluftschraube(Normal-Bremse ist aktiv)\nMotor: Normaler Motor-Modus ohne Bremse\nF3A: Spezieller Kunstflug Motor Mode mit Teil-Bremsung der Luftschraube"));

    sbSizerBasic->Add(m_radioBoxModeSetting, 0, wxTOP | wxBOTTOM, 5);

    m_checkBoxInvertSpinDir = new wxCheckBox(m_panelGeneral, wxID_ANY, Tr("Drehrichtungsumkehr"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxInvertSpinDir->SetToolTip(Tr("Funktioniert ab Version V1.03500"));

    sbSizerBasic->Add(m_checkBoxInvertSpinDir, 0, wxALL, 5);

    // A grid fills its cells left to right in the order of the Add calls. Groups one to four form
    // the first row and "Info", the fifth, starts the second, so moving one of these calls moves
    // the group on the page. Grid sizers ignore the proportion argument; wxEXPAND makes the frame
    // fill its cell, which evens out the heights within a row.
    fgSizer8->Add(sbSizerBasic, 1, wxEXPAND, 5);

    // ---- group "Akku Schutz" ----
    wxStaticBoxSizer* sbSizerAccuProtect;
    sbSizerAccuProtect = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Akku Schutz")), wxVERTICAL);

    wxString m_radioBoxPowerCutChoices[] = {Tr("Off"), Tr("Slow down"), Tr("Cut off")};
    int m_radioBoxPowerCutNChoices = sizeof(m_radioBoxPowerCutChoices) / sizeof(wxString);
    m_radioBoxPowerCut = new wxRadioBox(m_panelGeneral, wxID_ANY, Tr("Abregel-Art"), wxDefaultPosition, kRadioMeasuredWithPage, m_radioBoxPowerCutNChoices, m_radioBoxPowerCutChoices, 1, wxRA_SPECIFY_COLS);
    // Index 1 is "Slow down", so the page starts with neither "Off" nor "Cut off" selected.
    m_radioBoxPowerCut->SetSelection(1);
    m_radioBoxPowerCut->SetToolTip(Tr("Verhalten der Leistungsrücknahme bei leerem Akku"));

    sbSizerAccuProtect->Add(m_radioBoxPowerCut, 0, wxTOP | wxBOTTOM | wxEXPAND, 5);

    wxFlexGridSizer* fgSizer14;
    fgSizer14 = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizer14->SetFlexibleDirection(wxBOTH);
    fgSizer14->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    // This inner frame holds two alternatives in separate rows: the voltage per cell from a list,
    // and the fixed voltage typed in by hand. Both rows are always built; nothing in this method
    // makes one exclude the other.
    wxStaticBoxSizer* sbSizer131;
    sbSizer131 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Unterspannungsgrenze")), wxVERTICAL);

    wxFlexGridSizer* fgSizer15;
    fgSizer15 = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizer15->SetFlexibleDirection(wxBOTH);
    fgSizer15->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_staticTextPerCell = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Pro Zelle:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticTextPerCell->SetToolTip(Tr("Einzelzellenspannung bei der abgeregelt/Abgeschaltet wird, wirksam wenn eine der Lithium-Zellen-Arten ausgewählt ist"));

    fgSizer15->Add(m_staticTextPerCell, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Each entry rises by 0.1 V over the one before, and the second voltage is 0.7 V below the
    // first. For index i the first value is 2.9 + 0.1 * i, so the preset index 3 gives 3.2 V and,
    // 0.7 lower, 2.5 V. Keep the steps even if code elsewhere calculates with the index.
    wxString m_choiceCutOffVoltChoices[] = {Tr("2.9V/2.2V"), Tr("3.0V/2.3V"), Tr("3.1V/2.4V"), Tr("3.2V/2.5V"), Tr("3.3V/2.6V"), Tr("3.4V/2.7V")};
    int m_choiceCutOffVoltNChoices = sizeof(m_choiceCutOffVoltChoices) / sizeof(wxString);
    m_choiceCutOffVolt = new wxChoice(m_panelGeneral, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceCutOffVoltNChoices, m_choiceCutOffVoltChoices, 0);
    m_choiceCutOffVolt->SetSelection(3);
    m_choiceCutOffVolt->SetToolTip(Tr("Einzelzellenspannung bei der abgeregelt/Abgeschaltet wird, wirksam wenn eine der Lithium-Zellen-Arten ausgewählt ist"));
    m_choiceCutOffVolt->SetHelpText(Tr("The voltage per cell to slow down or cut off, only if one of the Li-Type is selected"));

    fgSizer15->Add(m_choiceCutOffVolt, 0, wxALL, 5);

    // A spacer 10 pixels wide and 0 high takes the third and last cell of the row, which leaves a
    // margin to the right of the list.
    fgSizer15->Add(10, 0, 1, wxEXPAND, 5);

    // sbSizer131 is a vertical box, so here the proportion does count. This row and the fixed
    // voltage row both have 1 and share spare height equally.
    sbSizer131->Add(fgSizer15, 1, wxEXPAND, 5);

    wxFlexGridSizer* fgSizerFixedVoltage;
    fgSizerFixedVoltage = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizerFixedVoltage->SetFlexibleDirection(wxBOTH);
    fgSizerFixedVoltage->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_checkBoxFixedVoltage = new wxCheckBox(m_panelGeneral, wxID_ANY, Tr("Fix:"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxFixedVoltage->SetToolTip(Tr("Manuell eingestellte Abregelspannung z.B. für HV-Lipos"));

    // In a grid cell on wxWidgets 3.2, alignment and wxEXPAND are settled separately for each
    // direction. The check box is centred vertically and stretched horizontally.
    fgSizerFixedVoltage->Add(m_checkBoxFixedVoltage, 0, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlFixedVoltage = new wxTextCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    // A maximum of 0 lifts the limit back to what the native control allows; it does not block
    // input. The field accepts free text, so whoever reads it has to parse the number and cope
    // with an empty or malformed entry.
    m_textCtrlFixedVoltage->SetMaxLength(0);
    m_textCtrlFixedVoltage->SetToolTip(Tr("Feste Abregel/Abschaltspannung"));

    fgSizerFixedVoltage->Add(m_textCtrlFixedVoltage, 0, wxALL, 5);

    m_staticText22 = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("V"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // The left side is missing from the flags on purpose of spacing: the text field already brings
    // 5 pixels on its right, so the unit stands 5 and not 10 pixels away from it.
    fgSizerFixedVoltage->Add(m_staticText22, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);

    sbSizer131->Add(fgSizerFixedVoltage, 1, wxEXPAND, 5);

    fgSizer14->Add(sbSizer131, 1, wxTOP | wxBOTTOM | wxEXPAND, 5);

    sbSizerAccuProtect->Add(fgSizer14, 0, wxEXPAND, 5);

    fgSizer8->Add(sbSizerAccuProtect, 0, wxEXPAND, 5);

    // ---- group "Akku Typ" ----
    wxStaticBoxSizer* sbSizerAccu;
    sbSizerAccu = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Akku Typ")), wxVERTICAL);

    wxBoxSizer* bSizer3;
    bSizer3 = new wxBoxSizer(wxVERTICAL);

    // The five battery buttons form one group: none of them starts a group
    // of its own.
    m_radioBtnAccuNixx = new wxRadioButton(m_panelGeneral, wxID_ANY, Tr("NiXX"), wxDefaultPosition, kRadioMeasuredWithPage, 0);
    // Radio buttons are grouped by their order as children of the panel, not by sizer. A button
    // with wxRB_GROUP created between this one and "Freie Einst." would split the set, and two
    // battery types could then be selected together.
    bSizer3->Add(m_radioBtnAccuNixx, 0, wxALL, 5);

    wxStaticBoxSizer* sbSizer112;
    // The frame only gathers the lithium types and the cell count visually. Its buttons still
    // exclude "NiXX" and "Freie Einst.", which lie outside it, because all five share the panel as
    // parent.
    sbSizer112 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, wxEmptyString), wxVERTICAL);

    m_radioBtnAccuLiFe = new wxRadioButton(m_panelGeneral, wxID_ANY, Tr("LiFe"), wxDefaultPosition, kRadioMeasuredWithPage, 0);
    sbSizer112->Add(m_radioBtnAccuLiFe, 0, wxTOP | wxBOTTOM, 5);

    m_radioBtnAccuLiPo = new wxRadioButton(m_panelGeneral, wxID_ANY, Tr("LiPo"), wxDefaultPosition, kRadioMeasuredWithPage, 0);
    // Selecting LiPo clears the other buttons of the group created so far. The two created after
    // it join unselected, so LiPo remains the start value.
    m_radioBtnAccuLiPo->SetValue(true);
    m_radioBtnAccuLiPo->SetToolTip(Tr("Automatische Zellenzahlerkennung bei vollem Li-Akku"));

    sbSizer112->Add(m_radioBtnAccuLiPo, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);

    m_radioBtnAccuLiPoHV = new wxRadioButton(m_panelGeneral, wxID_ANY, Tr("LiPo+HV"), wxDefaultPosition, kRadioMeasuredWithPage, 0);
    m_radioBtnAccuLiPoHV->SetToolTip(Tr("Sichere Auto-Erkennung geht nur bis max. 6 Cells from 4,15V-4,32"));

    sbSizer112->Add(m_radioBtnAccuLiPoHV, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);

    // Vertical centring in a vertical box asserts on wxWidgets 3.2 (and had
    // no effect): dropped.
    m_staticTextCellCount = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Zellenzahl"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // The label leaves out the bottom border and the list below leaves out the top one, so the two
    // stand close together as a pair. Other label and control pairs on this page use the same
    // split.
    sbSizer112->Add(m_staticTextCellCount, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // Index 0 means automatic detection, and from there on the cell count is the index plus one,
    // because a single cell is not offered. Index 1 is 2 cells, index 5 is 6 and the last, index
    // 14, is 15. Adding a "1" entry would break that relation.
    wxString m_choiceCellCountChoices[] = {Tr("Auto"), Tr("2"), Tr("3"), Tr("4"), Tr("5"), Tr("6"), Tr("7"), Tr("8"), Tr("9"), Tr("10"), Tr("11"), Tr("12"), Tr("13"), Tr("14"), Tr("15")};
    int m_choiceCellCountNChoices = sizeof(m_choiceCellCountChoices) / sizeof(wxString);
    m_choiceCellCount = new wxChoice(m_panelGeneral, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceCellCountNChoices, m_choiceCellCountChoices, 0);
    m_choiceCellCount->SetSelection(0);
    m_choiceCellCount->SetToolTip(Tr("Auswahl ob fixe Zellenzahl oder Automatische Erkennung"));
    m_choiceCellCount->SetHelpText(Tr("selects if cell-count is fixed to a number or autoetect"));

    sbSizer112->Add(m_choiceCellCount, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // With flags of 0 the frame is not stretched to the width of the column; it keeps its natural
    // size at the left edge.
    bSizer3->Add(sbSizer112, 0, 0, 5);

    m_radioBtnAccuCustom = new wxRadioButton(m_panelGeneral, wxID_ANY, Tr("Freie Einst."), wxDefaultPosition, kRadioMeasuredWithPage, 0);
    m_radioBtnAccuCustom->SetToolTip(Tr("Frei definierter Akku, fixe Schwelle muss definiert werden!"));

    bSizer3->Add(m_radioBtnAccuCustom, 0, wxALL, 5);

    sbSizerAccu->Add(bSizer3, 0, 0, 5);

    fgSizer8->Add(sbSizerAccu, 0, wxEXPAND, 5);

    // ---- group "Motor Betrieb" ----
    wxStaticBoxSizer* sbSizer2;
    sbSizer2 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Motor Betrieb")), wxVERTICAL);

    m_staticTextTiming = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("FixTiming"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer2->Add(m_staticTextTiming, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // The angle is the index times 6 degrees, so the preset index 3 stands for 18° and the last
    // index, 5, for 30°.
    wxString m_choiceTimingChoices[] = {Tr("0°"), Tr("6°"), Tr("12°"), Tr("18°"), Tr("24°"), Tr("30°")};
    int m_choiceTimingNChoices = sizeof(m_choiceTimingChoices) / sizeof(wxString);
    // The width is fixed at 80 pixels, while -1 leaves the height to the platform.
    m_choiceTiming = new wxChoice(m_panelGeneral, wxID_ANY, wxDefaultPosition, wxSize(80, -1), m_choiceTimingNChoices, m_choiceTimingChoices, 0);
    m_choiceTiming->SetSelection(3);
    sbSizer2->Add(m_choiceTiming, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_checkBoxAutotiming = new wxCheckBox(m_panelGeneral, wxID_ANY, Tr("Autotiming"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxAutotiming->SetToolTip(Tr("Automatische Timinganpassung während des Betriebs"));

    sbSizer2->Add(m_checkBoxAutotiming, 0, wxALL, 5);

    wxString m_choiceAutotimingStrengthChoices[] = {Tr("Normal"), Tr("Wirkungsgrad"), Tr("Leistung"), Tr("Extrem")};
    int m_choiceAutotimingStrengthNChoices = sizeof(m_choiceAutotimingStrengthChoices) / sizeof(wxString);
    // This list is created enabled, whatever the state of the "Autotiming" check box above it; any
    // dependence between the two has to be set up by other code.
    m_choiceAutotimingStrength = new wxChoice(m_panelGeneral, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceAutotimingStrengthNChoices, m_choiceAutotimingStrengthChoices, 0);
    m_choiceAutotimingStrength->SetSelection(0);
    sbSizer2->Add(m_choiceAutotimingStrength, 0, wxALL, 5);

    m_staticline1 = new wxStaticLine(m_panelGeneral, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sbSizer2->Add(m_staticline1, 0, wxEXPAND | wxALL, 5);

    // There is no local declaration here, unlike for the neighbouring sizers, so the pointer
    // outlives this method. The whole block of frequencies and freewheel option can thus be
    // reached later as one unit. After showing or hiding it, the page needs a new layout to close
    // or open the gap.
    bSizerPwmAndFreewheel = new wxBoxSizer(wxVERTICAL);

    m_staticTextStartPwmFreq = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Start PWM Freq."), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerPwmAndFreewheel->Add(m_staticTextStartPwmFreq, 0, wxALL, 5);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlStartPwmFreq = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 8, 64, 18);
    // The last three constructor arguments are minimum, maximum and start value: 8 to 64, starting
    // at 18. The second frequency control below has the same limits but starts at 40.
    m_spinCtrlStartPwmFreq->SetToolTip(Tr("Je niedriger die Motorinduktivität desto höher sollte die PWM-Frequenz gewählt werden!"));

    bSizerPwmAndFreewheel->Add(m_spinCtrlStartPwmFreq, 0, wxALL, 5);

    m_staticTextPwmFreq = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Ref./Betr. PWM Freq."), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerPwmAndFreewheel->Add(m_staticTextPwmFreq, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlPwmFreq = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 8, 64, 40);
    m_spinCtrlPwmFreq->SetToolTip(Tr("Je niedriger die Motorinduktivität desto höher sollte die PWM-Frequenz gewählt werden!"));

    bSizerPwmAndFreewheel->Add(m_spinCtrlPwmFreq, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_staticline4 = new wxStaticLine(m_panelGeneral, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    bSizerPwmAndFreewheel->Add(m_staticline4, 0, wxEXPAND | wxALL, 5);

    m_checkBoxFreeWheel = new wxCheckBox(m_panelGeneral, wxID_ANY, Tr("Akt. Freilauf erlaubt"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxFreeWheel->SetToolTip(Tr("Regler nutzt aktiven Freilauf um die wärmeentwicklung im Teillast zu reduzieren\nAktiver Freilauf zur Reduktion der Teillast-Erwärmung"));

    bSizerPwmAndFreewheel->Add(m_checkBoxFreeWheel, 0, wxALL, 5);

    // This is the one child of the vertical group box with a proportion above 0, so it takes all
    // spare height. When the row is taller than the group needs, the items added after it move to
    // the bottom of the frame.
    sbSizer2->Add(bSizerPwmAndFreewheel, 1, wxEXPAND, 5);

    wxBoxSizer* bSizerRegBrak;
    bSizerRegBrak = new wxBoxSizer(wxVERTICAL);

    // This check box sits in a sizer of its own, outside bSizerPwmAndFreewheel. Hiding that block
    // therefore leaves this option visible, although both concern the freewheel.
    m_checkBoxFreeWheelAlwaysOn = new wxCheckBox(m_panelGeneral, wxID_ANY, Tr("immer Akt. Freilauf"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxFreeWheelAlwaysOn->SetToolTip(Tr("Wenn dies ausgewählt ist bleibt der Akt. Freilauf dauerhaft an, Bremseffekte bei Gasrücknahme treten ggf. auf"));

    bSizerRegBrak->Add(m_checkBoxFreeWheelAlwaysOn, 0, wxALL, 5);

    sbSizer2->Add(bSizerRegBrak, 0, 0, 5);

    // Despite its name this sizer holds the beep volume label and spin control, not PWM settings.
    // It too is kept beyond this method.
    bSizerPwmAndFreewheel1 = new wxBoxSizer(wxVERTICAL);

    m_staticTextBeepLoud = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Beep Lautstärke"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizerPwmAndFreewheel1->Add(m_staticTextBeepLoud, 0, wxALL, 5);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlBeepLoud = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 50);
    m_spinCtrlBeepLoud->SetToolTip(Tr("Lautstärke des Motor-Pieps"));

    // The volume control runs from 0 to 100 and starts in the middle, at 50.
    bSizerPwmAndFreewheel1->Add(m_spinCtrlBeepLoud, 0, wxALL, 5);

    sbSizer2->Add(bSizerPwmAndFreewheel1, 0, wxEXPAND, 5);

    fgSizer8->Add(sbSizer2, 0, wxEXPAND, 5);

    // ---- group "Info" ----
    wxStaticBoxSizer* sbSizer111;
    sbSizer111 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Info")), wxVERTICAL);

    wxFlexGridSizer* fgSizer11;
    fgSizer11 = new wxFlexGridSizer(4, 1, 0, 0);
    // With one column and wxVERTICAL, each row keeps its own height. The equal width that this
    // mode gives to columns makes no difference with a single one.
    fgSizer11->SetFlexibleDirection(wxVERTICAL);
    fgSizer11->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizer10;
    fgSizer10 = new wxFlexGridSizer(3, 1, 0, 0);
    fgSizer10->SetFlexibleDirection(wxBOTH);
    fgSizer10->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizer521;
    fgSizer521 = new wxFlexGridSizer(2, 1, 0, 0);
    fgSizer521->SetFlexibleDirection(wxVERTICAL);
    fgSizer521->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxBoxSizer* bSizer11;
    bSizer11 = new wxBoxSizer(wxHORIZONTAL);

    m_staticText971 = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("FW Ver.:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    bSizer11->Add(m_staticText971, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlFWVersion = new wxTextCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlFWVersion->SetMaxLength(0);
    m_textCtrlFWVersion->SetToolTip(Tr("App Version"));

    bSizer11->Add(m_textCtrlFWVersion, 0, wxALL, 5);

    fgSizer521->Add(bSizer11, 1, wxEXPAND, 5);

    wxBoxSizer* bSizer12;
    bSizer12 = new wxBoxSizer(wxHORIZONTAL);

    m_staticText97 = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Typ:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // Equal minimum and maximum widths pin the label to 30 pixels, and -1 leaves the height free.
    // A longer translation would not widen the label, so check the text against this width when
    // changing it.
    m_staticText97->SetMinSize(wxSize(30, -1));
    m_staticText97->SetMaxSize(wxSize(30, -1));

    bSizer12->Add(m_staticText97, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlType = new wxTextCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlType->SetMaxLength(0);
    m_textCtrlType->SetToolTip(Tr("Name des Produkts"));

    // In a horizontal box the proportion of 1 hands the remaining width to this field. Both rows
    // are expanded to the wider of the two, so when the version row is wider, this field grows
    // until the row ends at the same right edge.
    bSizer12->Add(m_textCtrlType, 1, wxALL | wxEXPAND, 5);

    fgSizer521->Add(bSizer12, 1, wxEXPAND, 5);

    fgSizer10->Add(fgSizer521, 1, 0, 5);

    fgSizer11->Add(fgSizer10, 1, wxEXPAND, 5);

    m_staticTextStatus = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Aktionen/Meldungen"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer11->Add(m_staticTextStatus, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);

    // Multi-line: GTK's text view has no length limit (no SetMaxLength).
    m_textCtrlStatus = new wxTextCtrl(m_panelGeneral, wxID_ANY, Tr("Klicken Sie Verbinden und stecken Sie den Regler polungsrichtig an den Akku.\nDer USB-Adapter muss mit dem Regler und dem PC verbunden sein"), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    // A disabled field refuses typing and focus, but the program can still replace its text, so it
    // can serve for status messages.
    m_textCtrlStatus->Enable(false);
    UseStatusTextColour(m_textCtrlStatus);
    m_textCtrlStatus->SetToolTip(Tr("Aktueller Status"));
    // The minimum height of 110 pixels keeps several lines visible. The width is not set here; it
    // comes from the column, which wxEXPAND in the Add call below makes the field fill.
    m_textCtrlStatus->SetMinSize(wxSize(-1, 110));

    fgSizer11->Add(m_textCtrlStatus, 0, wxEXPAND, 5);

    sbSizer111->Add(fgSizer11, 1, wxEXPAND, 5);

    fgSizer8->Add(sbSizer111, 1, wxEXPAND, 5);

    // ---- group "Anlaufverhalten" ----
    wxStaticBoxSizer* sbSizer11;
    sbSizer11 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Anlaufverhalten")), wxVERTICAL);

    wxStaticBoxSizer* sbSizer9;
    sbSizer9 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Start PWM (%)")), wxVERTICAL);

    wxFlexGridSizer* fgSizer2;
    fgSizer2 = new wxFlexGridSizer(1, 2, 0, 0);
    // With wxVERTICAL only the row heights adapt, and the columns are made equally wide. Both
    // halves, the Min/Max rows on the left and the start type on the right, get the width of the
    // wider one. Using wxBOTH here would let each half shrink to its own contents.
    fgSizer2->SetFlexibleDirection(wxVERTICAL);
    fgSizer2->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    wxFlexGridSizer* fgSizer56;
    fgSizer56 = new wxFlexGridSizer(2, 1, 0, 0);
    fgSizer56->SetFlexibleDirection(wxBOTH);
    fgSizer56->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizer311;
    fgSizer311 = new wxFlexGridSizer(1, 3, 0, 0);
    // Column numbers start at 0, so this is the third column, the one with the spin control. It
    // takes the spare width, and right alignment then puts the control at the edge.
    fgSizer311->AddGrowableCol(2);
    fgSizer311->SetFlexibleDirection(wxBOTH);
    fgSizer311->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    m_staticTextPwmMin = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Min:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticTextPwmMin->SetToolTip(Tr("die Mindestleistung des Motors um ihn loszudrehen"));

    fgSizer311->Add(m_staticTextPwmMin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The spacer fills the second cell, so the control lands in the third. The Min and Max rows
    // are separate grids and share no column widths; their spacers differ, 38 here and 35 below.
    // What lines up the right edges is that both rows expand to the same width and right-align
    // their control.
    fgSizer311->Add(38, 0, 1, wxEXPAND | wxALIGN_RIGHT, 5);

    // Laid out 50 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlPwmMin = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 26, 0);
    m_spinCtrlPwmMin->SetToolTip(Tr("die Mindestleistung des Motors um ihn loszudrehen"));
    m_spinCtrlPwmMin->SetHelpText(Tr("The initial torque before any first start"));

    // wxALIGN_RIGHT settles the horizontal direction, which leaves wxEXPAND to act on the height
    // only.
    fgSizer311->Add(m_spinCtrlPwmMin, 0, wxEXPAND | wxALIGN_RIGHT, 5);

    fgSizer56->Add(fgSizer311, 1, wxEXPAND, 5);

    wxFlexGridSizer* fgSizer321;
    fgSizer321 = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizer321->AddGrowableCol(2);
    fgSizer321->SetFlexibleDirection(wxBOTH);
    fgSizer321->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    m_staticTextPwmMax = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Max:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer321->Add(m_staticTextPwmMax, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    fgSizer321->Add(35, 0, 1, wxEXPAND, 5);

    // Laid out 0 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlPwmMax = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 31, 0);
    // The upper limit is 31 here against 26 for the minimum, and both start at 0. The controls
    // know nothing of each other, so a rule relating the two values has to be kept by the code
    // that reads them.
    m_spinCtrlPwmMax->SetToolTip(Tr("Maximale Startleistung des Motors (Begrenzung!)"));
    m_spinCtrlPwmMax->SetHelpText(Tr("Maximal Startleistung - The maximum start-power allowed"));

    fgSizer321->Add(m_spinCtrlPwmMax, 0, wxEXPAND | wxALIGN_RIGHT, 5);

    fgSizer56->Add(fgSizer321, 1, wxEXPAND, 5);

    fgSizer2->Add(fgSizer56, 1, wxEXPAND, 5);

    wxFlexGridSizer* fgSizer55;
    fgSizer55 = new wxFlexGridSizer(2, 1, 0, 0);
    fgSizer55->SetFlexibleDirection(wxBOTH);
    fgSizer55->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticTextStartupBehave = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Anlauftyp"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticTextStartupBehave->SetToolTip(Tr("Verhalten der ersten Motorbewegung nach Start"));

    // Bottom alignment moves the label down to the list beneath it when the cell is higher than
    // the text.
    fgSizer55->Add(m_staticTextStartupBehave, 0, wxALL | wxALIGN_BOTTOM, 5);

    // The unused and reserved entries hold their places so that later ones keep their index, for
    // example "Hohes Moment" at 5. Three entries share the text "n.u.", and a lookup by text would
    // find only the first, so work with the index.
    wxString m_choiceStartupBehaveChoices[] = {Tr("Normal"), Tr("Smooth"), Tr("Reserved1"), Tr("Smooth Slow"), Tr("Reserved2"), Tr("Hohes Moment"), Tr("n.u."), Tr("n.u."), Tr("n.u.")};
    int m_choiceStartupBehaveNChoices = sizeof(m_choiceStartupBehaveChoices) / sizeof(wxString);
    m_choiceStartupBehave = new wxChoice(m_panelGeneral, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceStartupBehaveNChoices, m_choiceStartupBehaveChoices, 0);
    m_choiceStartupBehave->SetSelection(0);
    m_choiceStartupBehave->SetToolTip(Tr("Verhalten der ersten Motorumdrehungen in der Startphase"));

    fgSizer55->Add(m_choiceStartupBehave, 0, wxALL, 5);

    fgSizer2->Add(fgSizer55, 1, wxEXPAND, 5);

    sbSizer9->Add(fgSizer2, 0, 0, 5);

    sbSizer11->Add(sbSizer9, 0, 0, 5);

    wxStaticBoxSizer* sbSizer101;
    sbSizer101 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Gas-Reaktion")), wxVERTICAL);

    wxFlexGridSizer* fgSizer3;
    // All six rows are used by the Add calls below. A seventh item would exceed the fixed 6 by 1
    // grid, which wxWidgets reports with an assertion in debug builds, so raise the row count
    // before adding one.
    fgSizer3 = new wxFlexGridSizer(6, 1, 0, 0);
    fgSizer3->SetFlexibleDirection(wxVERTICAL);
    fgSizer3->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    wxFlexGridSizer* fgSizer443;
    fgSizer443 = new wxFlexGridSizer(1, 2, 0, 0);
    fgSizer443->SetFlexibleDirection(wxBOTH);
    fgSizer443->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_staticText753 = new wxStaticText(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // This label takes the first cell and so keeps the list in the second column. Removing it
    // would move the list to the left.
    fgSizer443->Add(m_staticText753, 0, wxALL, 5);

    wxString m_choiceSpinnUpChoices[] = {Tr("Slow"), Tr("Middle"), Tr("Fast"), Tr("User def."), Tr("Scale")};
    int m_choiceSpinnUpNChoices = sizeof(m_choiceSpinnUpChoices) / sizeof(wxString);
    m_choiceSpinnUp = new wxChoice(m_panelGeneral, wxID_ANY, wxDefaultPosition, wxSize(110, -1), m_choiceSpinnUpNChoices, m_choiceSpinnUpChoices, 0);
    // Index 3 is "User def.". This sends no event, and the three response rows below are disabled
    // explicitly, so their state does not follow from this selection while the page is built.
    m_choiceSpinnUp->SetSelection(3);
    fgSizer443->Add(m_choiceSpinnUp, 0, wxALL | wxALIGN_RIGHT, 5);

    fgSizer3->Add(fgSizer443, 1, 0, 5);

    wxFlexGridSizer* fgSizerThResStart;
    fgSizerThResStart = new wxFlexGridSizer(3, 3, 0, 0);
    // The third column grows in each of the three response rows, and all three expand to the width
    // of fgSizer3. With right alignment, their spin controls end at one common edge.
    fgSizerThResStart->AddGrowableCol(2);
    fgSizerThResStart->SetFlexibleDirection(wxBOTH);
    fgSizerThResStart->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_staticTextThrRespStart = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Gasannahme zu Beginn:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // Label and spin control are disabled separately, here and in the next two rows. Code that
    // unlocks a row must enable both, or the label stays grey beside a usable field.
    m_staticTextThrRespStart->Enable(false);

    fgSizerThResStart->Add(m_staticTextThrRespStart, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The gap is smaller where the label text is longer: 44 pixels here, 0 in the "Gasannahme
    // Endwert/Bailout:" row and 10 in the transition row.
    fgSizerThResStart->Add(44, 0, 1, wxEXPAND | wxALIGN_RIGHT, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlThrRespStart = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 35);
    m_spinCtrlThrRespStart->Enable(false);
    // The advice not to go above 4 for helicopters is text only. The control accepts 0 to 100 in
    // each mode and starts at 35.
    m_spinCtrlThrRespStart->SetToolTip(Tr("Je höher desto schneller der Hochlauf gleich zu begin, bei heli normalerweise nicht höher als 4!"));

    fgSizerThResStart->Add(m_spinCtrlThrRespStart, 0, wxALIGN_RIGHT, 5);

    fgSizer3->Add(fgSizerThResStart, 1, wxEXPAND, 5);

    wxFlexGridSizer* fgSizerThResRun;
    fgSizerThResRun = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizerThResRun->AddGrowableCol(2);
    fgSizerThResRun->SetFlexibleDirection(wxBOTH);
    fgSizerThResRun->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    m_staticTextThrRespRun = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Gasannahme Endwert/Bailout:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticTextThrRespRun->Enable(false);

    fgSizerThResRun->Add(m_staticTextThrRespRun, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // A spacer of zero size still takes up a cell. Without it the spin control would slip into the
    // second column, and the growable third one would be empty, so the control would no longer
    // reach the right edge.
    fgSizerThResRun->Add(0, 0, 1, wxEXPAND | wxALIGN_RIGHT, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlThrRespRun = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 200, 70);
    m_spinCtrlThrRespRun->Enable(false);
    // The lower limit is 1, so unlike the start value above, this one cannot be set to 0. It
    // reaches 200 and starts at 70.
    m_spinCtrlThrRespRun->SetToolTip(Tr("Gasannahme nach dem Hochlauf, je höher desto schneller, dies bestimmt bei Heli-Modus auch die Gasannahme bei Auro-Abbruch(Bailout)!"));

    fgSizerThResRun->Add(m_spinCtrlThrRespRun, 0, wxALIGN_RIGHT, 5);

    fgSizer3->Add(fgSizerThResRun, 1, wxEXPAND, 5);

    wxFlexGridSizer* fgSizerThResExpo;
    fgSizerThResExpo = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizerThResExpo->AddGrowableCol(2);
    fgSizerThResExpo->SetFlexibleDirection(wxBOTH);
    fgSizerThResExpo->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    // This label belongs to m_spinCtrlThrRespFade below, although the two names end differently.
    // Enable or disable them together.
    m_staticTextThrRespExpo = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Übergangs-Geschwindigkeit:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    m_staticTextThrRespExpo->Enable(false);

    fgSizerThResExpo->Add(m_staticTextThrRespExpo, 0, wxALL, 5);

    fgSizerThResExpo->Add(10, 0, 1, wxEXPAND | wxALIGN_RIGHT, 5);

    // Laid out 60 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlThrRespFade = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 250, 120);
    m_spinCtrlThrRespFade->Enable(false);
    // The range is 0 to 250 with 120 as the start value.
    m_spinCtrlThrRespFade->SetToolTip(Tr("Überblendungsgeschwindigkeit der Gasannahme von Begin bis Ende"));

    fgSizerThResExpo->Add(m_spinCtrlThrRespFade, 0, wxALIGN_RIGHT, 5);

    fgSizer3->Add(fgSizerThResExpo, 1, wxEXPAND, 5);

    wxFlexGridSizer* fgSizer37;
    fgSizer37 = new wxFlexGridSizer(1, 4, 0, 0);
    fgSizer37->SetFlexibleDirection(wxBOTH);
    fgSizer37->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    m_staticText68 = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("zeitlicher Verlauf  0-100%"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer37->Add(m_staticText68, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Only the button is created here. What a click does has to be connected elsewhere.
    m_buttonSpinUp = new wxButton(m_panelGeneral, wxID_ANY, Tr("Grafik"), wxDefaultPosition, wxDefaultSize, 0);
    m_buttonSpinUp->SetToolTip(Tr("Hochlaufzeit bis 100%: Auf die Zeit klicken für einen Hochlaufrechner"));

    fgSizer37->Add(m_buttonSpinUp, 0, wxALL, 5);

    fgSizer3->Add(fgSizer37, 1, wxEXPAND, 5);

    wxFlexGridSizer* fgSizer431;
    fgSizer431 = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizer431->SetFlexibleDirection(wxBOTH);
    fgSizer431->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    fgSizer3->Add(fgSizer431, 1, wxEXPAND, 5);

    sbSizer101->Add(fgSizer3, 0, 0, 5);

    sbSizer11->Add(sbSizer101, 0, 0, 5);

    fgSizer8->Add(sbSizer11, 0, wxEXPAND, 5);

    // ---- group "BEC / Lüfter" ----
    wxStaticBoxSizer* sbSizer18;
    sbSizer18 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("BEC / Lüfter")), wxVERTICAL);

    // The BEC block and the fan block each have their own sizer kept beyond this method, so either
    // can be shown or hidden without touching the other.
    fgSizerBecVoltage = new wxFlexGridSizer(3, 1, 0, 0);
    fgSizerBecVoltage->SetFlexibleDirection(wxBOTH);
    fgSizerBecVoltage->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticTextBecVoltage = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("BEC Spannung"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerBecVoltage->Add(m_staticTextBecVoltage, 0, wxALL, 5);

    // The arguments are start value, minimum and maximum: 50 within 48 to 84. A slider holds whole
    // numbers only, so code that shows the value as a voltage must convert it.
    m_sliderBECVoltage = new wxSlider(m_panelGeneral, wxID_ANY, 50, 48, 84, wxDefaultPosition, wxSize(100, -1), wxSL_HORIZONTAL);
    fgSizerBecVoltage->Add(m_sliderBECVoltage, 0, wxALL, 5);

    wxFlexGridSizer* fgSizer522;
    fgSizer522 = new wxFlexGridSizer(1, 2, 0, 0);
    fgSizer522->SetFlexibleDirection(wxBOTH);
    fgSizer522->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // The field starts with a placeholder, not with a value taken from the slider, so the two do
    // not match until other code fills the field. Code that reads it must expect text that is not
    // a number.
    m_textCtrlBecVoltage = new wxTextCtrl(m_panelGeneral, wxID_ANY, Tr("?,?"), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlBecVoltage->SetMaxLength(0);
    m_textCtrlBecVoltage->SetToolTip(Tr("BEC Spannung falls verfügbar(nicht abei allen Reglern)"));

    fgSizer522->Add(m_textCtrlBecVoltage, 0, wxALL, 5);

    m_staticText54 = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Volt"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer522->Add(m_staticText54, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    fgSizerBecVoltage->Add(fgSizer522, 1, wxEXPAND, 5);

    sbSizer18->Add(fgSizerBecVoltage, 0, 0, 5);

    fgSizerFanControl = new wxFlexGridSizer(3, 1, 0, 0);
    fgSizerFanControl->SetFlexibleDirection(wxBOTH);
    fgSizerFanControl->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticTextFanVoltage = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Lüfterausgang"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // Label, slider and text field of the fan output all start disabled, while the BEC controls
    // above stay usable. Unlocking the fan output means enabling all three.
    m_staticTextFanVoltage->Enable(false);

    fgSizerFanControl->Add(m_staticTextFanVoltage, 0, wxALL, 5);

    // The slider starts at 23 within 20 to 90. As with the BEC voltage, the text beside it is set
    // on its own and is not derived from this position.
    m_sliderFANVoltage = new wxSlider(m_panelGeneral, wxID_ANY, 23, 20, 90, wxDefaultPosition, wxSize(100, -1), wxSL_HORIZONTAL);
    m_sliderFANVoltage->Enable(false);

    fgSizerFanControl->Add(m_sliderFANVoltage, 0, wxALL, 5);

    wxFlexGridSizer* fgSizer5221;
    fgSizer5221 = new wxFlexGridSizer(1, 2, 0, 0);
    fgSizer5221->SetFlexibleDirection(wxBOTH);
    fgSizer5221->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_textCtrlFanVoltage = new wxTextCtrl(m_panelGeneral, wxID_ANY, Tr("Auto: Temp"), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlFanVoltage->SetMaxLength(0);
    m_textCtrlFanVoltage->Enable(false);
    m_textCtrlFanVoltage->SetToolTip(Tr("BEC Spannung falls verfügbar(nicht abei allen Reglern)"));

    fgSizer5221->Add(m_textCtrlFanVoltage, 0, wxALL, 5);

    fgSizerFanControl->Add(fgSizer5221, 1, wxEXPAND, 5);

    // The proportion of 1 gives the fan block all spare height in this group. It has no growable
    // row, so the extra space stays empty below its controls.
    sbSizer18->Add(fgSizerFanControl, 1, wxEXPAND, 5);

    fgSizer8->Add(sbSizer18, 1, wxEXPAND, 5);

    // ---- group "Bremse Feineinst." ----
    wxStaticBoxSizer* sbSizer21;
    sbSizer21 = new wxStaticBoxSizer(new wxStaticBox(m_panelGeneral, wxID_ANY, Tr("Bremse Feineinst.")), wxVERTICAL);

    wxString m_radioBoxBrakeTypeChoices[] = {Tr("Off"), Tr("Normal"), Tr("Acro")};
    int m_radioBoxBrakeTypeNChoices = sizeof(m_radioBoxBrakeTypeChoices) / sizeof(wxString);
    m_radioBoxBrakeType = new wxRadioBox(m_panelGeneral, wxID_ANY, Tr("Bremse Typ"), wxDefaultPosition, kRadioMeasuredWithPage, m_radioBoxBrakeTypeNChoices, m_radioBoxBrakeTypeChoices, 1, wxRA_SPECIFY_COLS);
    // Index 1 is "Normal", so the brake is not switched off at the start.
    m_radioBoxBrakeType->SetSelection(1);
    sbSizer21->Add(m_radioBoxBrakeType, 0, wxLEFT | wxTOP | wxBOTTOM, 5);

    m_staticTextBrakeStrength = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Bremshärte"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer21->Add(m_staticTextBrakeStrength, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    wxFlexGridSizer* fgSizer52;
    fgSizer52 = new wxFlexGridSizer(1, 2, 0, 0);
    fgSizer52->SetFlexibleDirection(wxBOTH);
    fgSizer52->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlBrakeStrength = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 80, 26);
    // The value runs from 0 to 80 and starts at 26.
    m_spinCtrlBrakeStrength->SetToolTip(Tr("Wert der betimmt wie schnell die Bremse greift"));

    fgSizer52->Add(m_spinCtrlBrakeStrength, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_staticText96 = new wxStaticText(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer52->Add(m_staticText96, 0, wxALL, 5);

    sbSizer21->Add(fgSizer52, 0, 0, 5);

    // This sizer is also kept beyond the method, so the label and the limit can be handled
    // together as one block.
    fgSizerBrakeLimit = new wxFlexGridSizer(2, 1, 0, 0);
    fgSizerBrakeLimit->SetFlexibleDirection(wxBOTH);
    fgSizerBrakeLimit->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Going by its text and place, this is the label of m_spinCtrlBrakeLimit, although its own
    // name ends in BrakeSpeed.
    m_staticTextBrakeSpeed = new wxStaticText(m_panelGeneral, wxID_ANY, Tr("Bremse Limitierung (%)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerBrakeLimit->Add(m_staticTextBrakeSpeed, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    // Laid out 80 x -1: narrower than GTK's spin button, natural width.
    m_spinCtrlBrakeLimit = new wxSpinCtrl(m_panelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 100, 100);
    // The limit runs from 1 to 100 percent and starts at 100, the top of the range. A value of 0
    // cannot be entered.
    m_spinCtrlBrakeLimit->SetToolTip(Tr("Maximale PWM beim Bremsen in Prozent"));

    fgSizerBrakeLimit->Add(m_spinCtrlBrakeLimit, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    sbSizer21->Add(fgSizerBrakeLimit, 0, wxEXPAND, 5);

    fgSizer8->Add(sbSizer21, 1, wxEXPAND, 5);

    fgSizerTop->Add(fgSizer8, 1, wxEXPAND, 5);

    // The caller takes over the sizer and has to attach it, normally by setting it on
    // m_panelGeneral. The controls exist as children of the panel either way, but without an
    // attached sizer nothing would place or size them. Once attached, the panel deletes the whole
    // sizer tree along with itself.
    return fgSizerTop;
}
