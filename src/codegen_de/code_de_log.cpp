///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Log und Alarme" (event counters, telemetry log
// and alarm thresholds).
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"

#include <wx/statline.h>

// Builds the log page as two titled groups side by side and hands the finished sizer tree back to
// the caller. Controls are created as children of the panel in m_panelLog, which must therefore
// exist before the call, and are kept in members so that values can be filled in later. The left
// group stacks event counters vertically; the right one is a five-column grid whose cells are
// filled strictly in the order of the Add calls, so position in the code decides position on
// screen. No values are loaded and no event handlers are connected here, and a second call would
// create a second set of controls and overwrite the members.
wxSizer* MainFrame::BuildPageLog()
{
    wxPanel* const panel = m_panelLog;

    // Two by two gives four cells, but the two groups use just the first row: counters on the
    // left, telemetry on the right. With both dimensions fixed, wxWidgets asserts once more items
    // are added than there are cells, so a fifth group would need a larger grid.
    fgSizer19 = new wxFlexGridSizer(2, 2, 0, 0);
    // Rows and columns may each have their own size. Since both directions are flexible, the grow
    // mode set next has no effect on the layout, and with no growable row or column declared the
    // cells keep their minimum size when the window gets larger.
    fgSizer19->SetFlexibleDirection(wxBOTH);
    fgSizer19->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // ---- group "Ereigniszähler" ----
    wxStaticBoxSizer* sbSizer17;
    // The static box is created before the controls it surrounds. Those controls are siblings of
    // the box, with the panel as parent, and wxWidgets wants the box first so that the stacking
    // order is right and the frame does not cover them.
    sbSizer17 = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, Tr("Ereigniszähler")), wxVERTICAL);

    // Pattern for the counters: a label, a value field below it and, for the first six, a
    // separator line. The labels on this page share kPageLabelStyle, so a change to that constant
    // affects them together.
    m_staticText31 = new wxStaticText(panel, wxID_ANY, Tr("Rx-Fehler"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer17->Add(m_staticText31, 0, wxALL, 5);

    // Read-only blocks typing but still lets the user select and copy the number, and the program
    // can still write to it. The "0" is a placeholder until a real value is set. wxID_ANY yields a
    // generated id, so code has to reach the control through its member and not through a fixed
    // id.
    m_textCtrlRxFails = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    // A maximum length of 0 means no explicit limit in wxWidgets; it does not forbid text.
    m_textCtrlRxFails->SetMaxLength(0);
    // Tells the user that this counts disturbed or lost control signals, that it usually reads the
    // maximum of 255 after a signal loss such as an unplugged main cable, and that it keeps adding
    // up across runs until cleared.
    m_textCtrlRxFails->SetToolTip(Tr("Das Ansteuersignal des Reglers war gestört oder ist ausgefallen.\nBei Ausfall (z.B. Abstecken des Haupt-Kabels) steht hier meistens der maximale Wert von 255.\nDie Werte sollten gelegentlich gelöscht werden, da sie in jedem Betrieb weiter addiert werden. Der angezeigte Wert hat keinen Einfluss auf das Regler-Verhalten."));

    sbSizer17->Add(m_textCtrlRxFails, 0, wxALL, 5);

    m_staticline8 = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    // wxEXPAND stretches the line across the width of the group. Without it the line would keep
    // its short default length, because a vertical box otherwise leaves its items at their minimum
    // width.
    sbSizer17->Add(m_staticline8, 0, wxEXPAND | wxALL, 5);

    m_staticTextOverTemp = new wxStaticText(panel, wxID_ANY, Tr("ÜbertempEsc"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer17->Add(m_staticTextOverTemp, 0, wxALL, 5);

    m_textCtrlOvertemp = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlOvertemp->SetMaxLength(0);
    // The text separates warning from reaction: reaching this threshold is counted but does not
    // yet reduce power, which can happen if the temperature keeps rising.
    m_textCtrlOvertemp->SetToolTip(Tr("Die Temperatur-Warnschwelle wurde erreicht.\nDie Warnschwelle führt noch nicht zu einer Reaktion des Reglers wie z.B. Abregeln.\nWenn die Temperatur jedoch weiter steigt kann es zu einer Temp.Abregelung kommen."));

    sbSizer17->Add(m_textCtrlOvertemp, 0, wxALL, 5);

    m_staticline9 = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sbSizer17->Add(m_staticline9, 0, wxEXPAND | wxALL, 5);

    m_staticText33 = new wxStaticText(panel, wxID_ANY, Tr("Max. Strom"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer17->Add(m_staticText33, 0, wxALL, 5);

    m_textCtrlOverCurrents = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlOverCurrents->SetMaxLength(0);
    // The text stresses that reaching the current limit does not switch the motor off, so isolated
    // events are normal. Keep that distinction when rewording, as it differs from the warnings on
    // overspeed and overvoltage.
    m_textCtrlOverCurrents->SetToolTip(Tr("Der eingestellte Maximal-Strom wurde erreicht. Dies führt NICHT zum Abschalten sondern schützt Regler, Motor und Mechanik in Extrem-Situationen.\nEinzelne Ereignisse hier sind unkritisch und normal."));

    sbSizer17->Add(m_textCtrlOverCurrents, 0, wxALL, 5);

    m_staticline10 = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sbSizer17->Add(m_staticline10, 0, wxEXPAND | wxALL, 5);

    m_staticText332 = new wxStaticText(panel, wxID_ANY, Tr("Neustarts"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer17->Add(m_staticText332, 0, wxALL, 5);

    m_textCtrlBrownOutResets = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlBrownOutResets->SetMaxLength(0);
    m_textCtrlBrownOutResets->SetToolTip(Tr("Der Regler führte einen Reset durch. Dies kann gewollt(z.B. nach parameter-änderung) oder ungewollt sein."));

    sbSizer17->Add(m_textCtrlBrownOutResets, 0, wxALL, 5);

    m_staticline101 = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sbSizer17->Add(m_staticline101, 0, wxEXPAND | wxALL, 5);

    m_staticText3321 = new wxStaticText(panel, wxID_ANY, Tr("Unterspannung"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // This is the one label on the page with its own tooltip. It adds a hint missing from the
    // value field's tooltip below, that unplugging can also cause the event on HV controllers, so
    // the two texts have to be maintained separately.
    m_staticText3321->SetToolTip(Tr("Die untere Spannungsgrenze wurde erreicht, zum Schutz des Akkus, hat der Regler ggf. eingegriffen.\nKann bei HV-REgler auch durch Abstecken verursacht werden."));

    sbSizer17->Add(m_staticText3321, 0, wxALL, 5);

    m_textCtrlBattLows = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlBattLows->SetMaxLength(0);
    m_textCtrlBattLows->SetToolTip(Tr("Die untere Spannungsgrenze wurde erreicht. Zum Schutz des\nAkkus hat der Regler ggf. eingegriffen."));

    sbSizer17->Add(m_textCtrlBattLows, 0, wxALL, 5);

    m_staticline1011 = new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sbSizer17->Add(m_staticline1011, 0, wxEXPAND | wxALL, 5);

    m_staticText332111 = new wxStaticText(panel, wxID_ANY, Tr("Überdrehz."), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer17->Add(m_staticText332111, 0, wxALL, 5);

    m_textCtrlOverSpeeds = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlOverSpeeds->SetMaxLength(0);
    m_textCtrlOverSpeeds->SetToolTip(Tr("Die Maximale Drehzahl (norm. 240000 Feldumdrehungen) wurde erreicht und begrenzt.\n Dies sollte kein Normalfall sein!"));

    sbSizer17->Add(m_textCtrlOverSpeeds, 0, wxALL, 5);

    // From here on the counters follow each other without separator lines.
    m_staticText33211 = new wxStaticText(panel, wxID_ANY, Tr("SyncVerlustPrev"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer17->Add(m_staticText33211, 0, wxALL, 5);

    m_textCtrlSyncLostPrev = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlSyncLostPrev->SetMaxLength(0);
    m_textCtrlSyncLostPrev->SetToolTip(Tr("Der Regler hat in schwierigen Kommutierungssituationen versucht durch strategische Änderungen der Kommutierung die Synconität mit dem Rotor beizubehalten."));

    sbSizer17->Add(m_textCtrlSyncLostPrev, 0, wxALL, 5);

    m_staticText332112 = new wxStaticText(panel, wxID_ANY, Tr("Überspannung"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer17->Add(m_staticText332112, 0, wxALL, 5);

    m_textCtrlOvrVolts = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlOvrVolts->SetMaxLength(0);
    // Unlike the other counters, this field is created without the read-only style and is blocked
    // by being disabled. It appears greyed out and cannot take the focus, while the program can
    // still set its text.
    m_textCtrlOvrVolts->Enable(false);
    m_textCtrlOvrVolts->SetToolTip(Tr("Die Reglerspannung war deutlich zu hoch.\nDies kann bei Netzteilbetrieb oder schlechten Akkus vorkommen und sollte unbedingt vermieden werden.\nErnsthafte Schäden könnten entanden sein!"));

    sbSizer17->Add(m_textCtrlOvrVolts, 0, wxALL, 5);

    // The button closes the counter column. Its id is generated too, so a click handler has to be
    // bound through the member or its GetId().
    m_buttonClearRxFails = new wxButton(panel, wxID_ANY, Tr("Löschen"), wxDefaultPosition, wxDefaultSize, 0);
    sbSizer17->Add(m_buttonClearRxFails, 0, wxALL, 5);

    // wxEXPAND makes the group fill its cell. Both groups share one grid row, so they end up
    // equally tall, with the height set by the taller one. The border of 5 is inert here, because
    // no side flag such as wxALL is given.
    fgSizer19->Add(sbSizer17, 1, wxEXPAND, 5);

    // ---- group "Telemetrie-Log und Alarme" ----
    wxStaticBoxSizer* sbSizer172;
    sbSizer172 = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, Tr("Telemetrie-Log und Alarme")), wxVERTICAL);

    // Five columns: "Name", "Optionen", "Min", "Max", "Alarm bei".
    wxFlexGridSizer* fgSizer22;
    // The grid has room for 40 * 5 = 200 items; this method adds 66. Column headings come first,
    // then five cells per quantity. A cell without content still needs an item, because leaving
    // one out would shift everything after it one column to the left.
    fgSizer22 = new wxFlexGridSizer(40, 5, 0, 0);
    fgSizer22->SetFlexibleDirection(wxBOTH);
    fgSizer22->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticText312 = new wxStaticText(panel, wxID_ANY, Tr("Name"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText312, 0, wxALL, 5);

    m_staticText3123 = new wxStaticText(panel, wxID_ANY, Tr("Optionen"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText3123, 0, wxALL, 5);

    m_staticText3121 = new wxStaticText(panel, wxID_ANY, Tr("Min"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText3121, 0, wxALL, 5);

    m_staticText31211 = new wxStaticText(panel, wxID_ANY, Tr("Max"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText31211, 0, wxALL, 5);

    m_staticTextAlarms = new wxStaticText(panel, wxID_ANY, Tr("Alarm bei"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticTextAlarms, 0, wxALL, 5);

    // BEC voltage
    m_staticTextBECVoltage = new wxStaticText(panel, wxID_ANY, Tr("BEC Spannung (V)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // Centring lines the label up with the taller control beside it. This is valid in a grid,
    // where a cell has spare height, in contrast to a vertical box.
    fgSizer22->Add(m_staticTextBECVoltage, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlImplementVal = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlImplementVal->SetMaxLength(0);
    // The hidden field holds the "Optionen" cell of this row. A hidden item takes no part in the
    // size calculation but still counts as a cell, so the minimum stays under "Min". Removing the
    // control means putting a spacer in its place.
    m_textCtrlImplementVal->Hide();

    fgSizer22->Add(m_textCtrlImplementVal, 0, wxALL, 5);

    m_textCtrlBECSpgMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlBECSpgMin->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlBECSpgMin, 0, wxALL | wxALIGN_BOTTOM, 5);

    m_textCtrlBECSpgMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlBECSpgMax->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlBECSpgMax, 0, wxALL, 5);

    // Empty cell for "Alarm bei", as this quantity has no threshold. A zero-size spacer adds
    // nothing to the column width, and the grid does not use the proportion of 1.
    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // BEC temperature
    m_staticTextBECTemp = new wxStaticText(panel, wxID_ANY, Tr("BEC Temp. (°C)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticTextBECTemp, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlImplementVal1 = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlImplementVal1->SetMaxLength(0);
    // Same placeholder role as in the BEC voltage row: invisible, yet needed to keep the columns
    // aligned.
    m_textCtrlImplementVal1->Hide();

    fgSizer22->Add(m_textCtrlImplementVal1, 0, wxALL, 5);

    m_textCtrlTempBecMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlTempBecMin->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlTempBecMin, 0, wxALL, 5);

    m_textCtrlTempBecMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlTempBecMax->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlTempBecMax, 0, wxALL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // Battery voltage
    m_staticTextOverTemp1 = new wxStaticText(panel, wxID_ANY, Tr("Bat. Spannung (V)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticTextOverTemp1, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    m_textCtrlBatSpgMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlBatSpgMin->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlBatSpgMin, 0, wxALL, 5);

    m_textCtrlBatSpgMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlBatSpgMax->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlBatSpgMax, 0, wxALL, 5);

    // Editable, unlike the minimum and maximum beside it, because this is a setting and not a
    // logged value. It is a lower limit: the tooltip describes an alarm at minimum voltage. No
    // validator is attached, so the content can be empty or non-numeric and must be checked when
    // it is read.
    m_textCtrlUBatAlarmMin = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlUBatAlarmMin->SetMaxLength(0);
    m_textCtrlUBatAlarmMin->SetToolTip(Tr("minimale Spannung bei welcher Telemetrie-Alarm ausgelöst wird (HoTT/MPX)"));

    fgSizer22->Add(m_textCtrlUBatAlarmMin, 0, wxALL, 5);

    // Speed
    m_staticText331 = new wxStaticText(panel, wxID_ANY, Tr("Drehzahl"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText331, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The order fixes the meaning of the selection index: 0 is Hz/2-Pol, 1 RPM/2-Pol, 2 RPM/Shaft
    // and 3 RPM/Transm. Inserting or reordering entries changes what a given index stands for. The
    // texts are looked up once, when the page is built.
    wxString m_choiceFreqSiChoices[] = {Tr("Hz/2-Pol"), Tr("RPM/2-Pol"), Tr("RPM/Shaft"), Tr("RPM/Transm.")};
    // Array size divided by element size gives 4 here and follows the list when entries are added.
    // This works only on a real array, not on a pointer. The choice control copies the strings, so
    // the array may go out of scope afterwards.
    int m_choiceFreqSiNChoices = sizeof(m_choiceFreqSiChoices) / sizeof(wxString);
    m_choiceFreqSi = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceFreqSiNChoices, m_choiceFreqSiChoices, 0);
    // A choice control starts without a selection; this makes the first unit the default. Setting
    // it from code sends no selection event.
    m_choiceFreqSi->SetSelection(0);
    fgSizer22->Add(m_choiceFreqSi, 0, wxALL, 5);

    m_textCtrlFreqMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlFreqMin->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlFreqMin, 0, wxALL, 5);

    m_textCtrlFreqMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlFreqMax->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlFreqMax, 0, wxALL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // Throttle
    m_staticText3311 = new wxStaticText(panel, wxID_ANY, Tr("Gasvorwahl (%)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText3311, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    m_textCtrlSetpointMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlSetpointMin->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlSetpointMin, 0, wxALL, 5);

    m_textCtrlSetpointMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlSetpointMax->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlSetpointMax, 0, wxALL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // PWM
    m_staticText3312 = new wxStaticText(panel, wxID_ANY, Tr("PWM/Regleröffnung (%)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText3312, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    m_textCtrlPwmMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlPwmMin->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlPwmMin, 0, wxALL, 5);

    m_textCtrlPwmMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlPwmMax->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlPwmMax, 0, wxALL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // Power stage temperature
    m_staticText33121 = new wxStaticText(panel, wxID_ANY, Tr("Temp. Endstufe (°C)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText33121, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    m_textCtrlTempAmpMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlTempAmpMin->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlTempAmpMin, 0, wxALL, 5);

    m_textCtrlTempAmpMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlTempAmpMax->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlTempAmpMax, 0, wxALL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // Capacitor temperature
    m_staticTextTempCaps = new wxStaticText(panel, wxID_ANY, Tr("Kondensator Temp. (°C)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticTextTempCaps, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_staticText113 = new wxStaticText(panel, wxID_ANY, Tr("(nicht Tessel/Brava)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    // This row uses the "Optionen" cell for a note saying that the value does not apply to the
    // named controller types.
    fgSizer22->Add(m_staticText113, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlTempCapMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlTempCapMin->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlTempCapMin, 0, wxALL, 5);

    m_textCtrlTempCapMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlTempCapMax->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlTempCapMax, 0, wxALL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // Battery current
    m_staticTextCurPrim = new wxStaticText(panel, wxID_ANY, Tr("Akkustrom(A)"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticTextCurPrim, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Sits in the "Optionen" cell directly left of the minimum, because that is the value it works
    // with according to the tooltip of the minimum field.
    m_buttonCalibrateToMinimum = new wxButton(panel, wxID_ANY, Tr("Kal. auf Minimum."), wxDefaultPosition, wxDefaultSize, 0);
    fgSizer22->Add(m_buttonCalibrateToMinimum, 0, wxALL, 5);

    m_textCtrlCurPrimMin = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlCurPrimMin->SetMaxLength(0);
    // Explains the calibration: the smallest recorded battery current is taken as the zero point.
    // That only fits if nothing was drawing current at that moment, hence the advice to make sure
    // that a BEC was not loaded before clicking.
    m_textCtrlCurPrimMin->SetToolTip(Tr("Minimal erfasster Akkustrom. Clicken auf \"Kal. auf Minimum\" nimmt diesen Wert als Nullkalibrierung. Wenn der Regler kein BEC hat passt dies normalerweise. Hat der Regler ein BEC stellen sie vor dem Click sicher dass es nicht belastet war."));

    fgSizer22->Add(m_textCtrlCurPrimMin, 0, wxALL, 5);

    m_textCtrlCurPrimMax = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlCurPrimMax->SetMaxLength(0);
    m_textCtrlCurPrimMax->SetToolTip(Tr("Maximal erfasster Akkustrom vom Regler"));

    fgSizer22->Add(m_textCtrlCurPrimMax, 0, wxALL, 5);

    // Editable counterpart to the voltage alarm, but an upper limit: the tooltip describes an
    // alarm at maximum current. Here too the text is free-form and needs checking when it is read.
    m_textCtrlCurrentAlarmHigh = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlCurrentAlarmHigh->SetMaxLength(0);
    m_textCtrlCurrentAlarmHigh->SetToolTip(Tr("maximaler Strom bei welchem Telemetrie-Alarm ausgelöst wird (HoTT/MPX)"));

    fgSizer22->Add(m_textCtrlCurrentAlarmHigh, 0, wxALL, 5);

    // Consumed capacity
    m_staticTextmAhCons = new wxStaticText(panel, wxID_ANY, Tr("mAh verbraucht"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticTextmAhCons, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Starts unchecked. According to the tooltip, ticking it keeps the consumed charge over pauses
    // and clears it only after a fresh battery with clearly higher voltage is connected.
    m_checkBoxmAhKeep = new wxCheckBox(panel, wxID_ANY, Tr("merke mAh bis Akku neu"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxmAhKeep->SetToolTip(Tr("lösche den mAh-Wert erst nach dem Anstecken eines frischen Akkus mit deutlich höherer Spannung als zuvor (Zwischenlandungen mit Pausen möglich)"));

    fgSizer22->Add(m_checkBoxmAhKeep, 0, wxALL, 5);

    // Consumption has no minimum, so the "Min" cell is skipped and the value lands under "Max".
    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    m_textCtrlmAhPrim = new wxTextCtrl(panel, wxID_ANY, Tr("0"), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlmAhPrim->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlmAhPrim, 0, wxALL, 5);

    // A spin control limits the threshold to whole numbers from 0 to 65535, starting at 2500,
    // where the voltage and current alarms take free text. The tooltip gives it a second use as
    // the usable capacity behind percentage displays, so changing it affects more than the alarm.
    m_spinCtrlTelemAhAlarm = new wxSpinCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 65535, 2500);
    m_spinCtrlTelemAhAlarm->SetToolTip(Tr("Wert für Alarm (HoTT/Jeti/MPX), Max. zu entnehmende Kapa. für % Anzeigen"));

    fgSizer22->Add(m_spinCtrlTelemAhAlarm, 0, wxALL, 5);

    // Battery internal resistance
    m_staticText67 = new wxStaticText(panel, wxID_ANY, Tr("Max. Akku Ri mΩ"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizer22->Add(m_staticText67, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Two spacers in a row skip "Optionen" and "Min", so that the resistance, which is a maximum,
    // appears under "Max".
    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    m_textCtrlAccuRi = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlAccuRi->SetMaxLength(0);
    fgSizer22->Add(m_textCtrlAccuRi, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // Reset of the logged values
    m_button93 = new wxButton(panel, wxID_ANY, Tr("Löschen"), wxDefaultPosition, wxDefaultSize, 0);
    fgSizer22->Add(m_button93, 0, wxALL, 5);

    // The four spacers from here complete the button's row. Without them the operating time would
    // move up beside the button instead of starting a new row.
    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    fgSizer22->Add(0, 0, 1, wxEXPAND, 5);

    // Operating time
    fgSizerUsageTime = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizerUsageTime->SetFlexibleDirection(wxBOTH);
    fgSizerUsageTime->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticText115 = new wxStaticText(panel, wxID_ANY, Tr("Betriebs-Zeit:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerUsageTime->Add(m_staticText115, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlUsageTime = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlUsageTime->SetMaxLength(0);
    fgSizerUsageTime->Add(m_textCtrlUsageTime, 0, wxALL, 5);

    m_staticText116 = new wxStaticText(panel, wxID_ANY, Tr("h"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerUsageTime->Add(m_staticText116, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The 65 items before this one fill 13 complete rows, so this item opens the fourteenth in the
    // "Name" column. Its whole width counts towards that column, which can make the column wider
    // than its labels need.
    fgSizer22->Add(fgSizerUsageTime, 1, wxEXPAND, 5);

    // The proportion of 1 gives the grid the spare height of the group, which pushes the last
    // message to the bottom edge. The grid's own rows do not grow, so the extra space stays below
    // them.
    sbSizer172->Add(fgSizer22, 1, wxEXPAND, 5);

    // Centring vertically along a vertical box asserts on wxWidgets 3.2 (it
    // had no effect before): dropped.
    m_staticText66 = new wxStaticText(panel, wxID_ANY, Tr("Letze Meldung:"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    sbSizer172->Add(m_staticText66, 0, wxALL, 5);

    // The initial text says that the message is invalid or not yet set, and stays visible until a
    // message is written to the field.
    m_textCtrlLastErrorCode = new wxTextCtrl(panel, wxID_ANY, Tr("Ungültig bzw. noch nicht gesetzt."), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_textCtrlLastErrorCode->SetMaxLength(0);
    // Stretched to the full width of the group to leave room for long messages; without a side
    // flag the border of 5 does not apply.
    sbSizer172->Add(m_textCtrlLastErrorCode, 0, wxEXPAND, 5);

    fgSizer19->Add(sbSizer172, 1, wxEXPAND, 5);

    // The sizer is not attached to the panel here, so the caller has to do that for the layout to
    // take effect. The nested sizers belong to this one and are deleted with it, while the
    // controls belong to the panel.
    return fgSizer19;
}
