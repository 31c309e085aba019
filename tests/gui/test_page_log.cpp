// Page "Log und Alarme" of the main window, checked in the live window
// against tables typed from the page's design.
#include "PageControls.h"

#include <gtest/gtest.h>

namespace {

// Marks the text fields expected to be read-only. Five text field rows leave it out:
// m_textCtrlOvrVolts, the two hidden m_textCtrlImplementVal fields, and the two alarm limits
// m_textCtrlUBatAlarmMin and m_textCtrlCurrentAlarmHigh. Those rows take the default textStyle of
// ControlRow.
constexpr long kRo = wxTE_READONLY;

// Every child window of the page panel, in creation order (group boxes
// where their group starts).
const std::vector<ControlRow>& LogControls()
{
    // Built once, on the first call, and kept for the whole run, so the returned reference stays
    // valid in any test. A row names only what differs from the ControlRow defaults. Designated
    // initializers must follow the order in which the struct declares its fields, so .tooltip, for
    // example, has to stay behind .textStyle, .enabled and .spin. Group boxes have no .member
    // because they are known by their title alone.
    static const std::vector<ControlRow> rows = {
        {.kind = "wxStaticBox", .text = "Ereigniszähler"},
        {.member = "m_staticText31", .kind = "wxStaticText", .text = "Rx-Fehler"},
        {.member = "m_textCtrlRxFails", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Das Ansteuersignal des Reglers war gestört oder ist ausgefallen.\nBei Ausfall (z.B. Abstecken des Haupt-Kabels) steht hier meistens der maximale Wert von 255.\nDie Werte sollten gelegentlich gelöscht werden, da sie in jedem Betrieb weiter addiert werden. Der angezeigte Wert hat keinen Einfluss auf das Regler-Verhalten."},
        {.member = "m_staticline8", .kind = "wxStaticLine"},
        {.member = "m_staticTextOverTemp", .kind = "wxStaticText", .text = "ÜbertempEsc"},
        {.member = "m_textCtrlOvertemp", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Die Temperatur-Warnschwelle wurde erreicht.\nDie Warnschwelle führt noch nicht zu einer Reaktion des Reglers wie z.B. Abregeln.\nWenn die Temperatur jedoch weiter steigt kann es zu einer Temp.Abregelung kommen."},
        {.member = "m_staticline9", .kind = "wxStaticLine"},
        {.member = "m_staticText33", .kind = "wxStaticText", .text = "Max. Strom"},
        {.member = "m_textCtrlOverCurrents", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Der eingestellte Maximal-Strom wurde erreicht. Dies führt NICHT zum Abschalten sondern schützt Regler, Motor und Mechanik in Extrem-Situationen.\nEinzelne Ereignisse hier sind unkritisch und normal."},
        {.member = "m_staticline10", .kind = "wxStaticLine"},
        {.member = "m_staticText332", .kind = "wxStaticText", .text = "Neustarts"},
        {.member = "m_textCtrlBrownOutResets", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Der Regler führte einen Reset durch. Dies kann gewollt(z.B. nach parameter-änderung) oder ungewollt sein."},
        {.member = "m_staticline101", .kind = "wxStaticLine"},
        {.member = "m_staticText3321", .kind = "wxStaticText", .text = "Unterspannung",
         .tooltip = "Die untere Spannungsgrenze wurde erreicht, zum Schutz des Akkus, hat der Regler ggf. eingegriffen.\nKann bei HV-REgler auch durch Abstecken verursacht werden."},
        {.member = "m_textCtrlBattLows", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Die untere Spannungsgrenze wurde erreicht. Zum Schutz des\nAkkus hat der Regler ggf. eingegriffen."},
        {.member = "m_staticline1011", .kind = "wxStaticLine"},
        {.member = "m_staticText332111", .kind = "wxStaticText", .text = "Überdrehz."},
        {.member = "m_textCtrlOverSpeeds", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Die Maximale Drehzahl (norm. 240000 Feldumdrehungen) wurde erreicht und begrenzt.\n Dies sollte kein Normalfall sein!"},
        {.member = "m_staticText33211", .kind = "wxStaticText", .text = "SyncVerlustPrev"},
        {.member = "m_textCtrlSyncLostPrev", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Der Regler hat in schwierigen Kommutierungssituationen versucht durch strategische Änderungen der Kommutierung die Synconität mit dem Rotor beizubehalten."},
        {.member = "m_staticText332112", .kind = "wxStaticText", .text = "Überspannung"},
        // The only counter field without the read-only style; it starts disabled.
        {.member = "m_textCtrlOvrVolts", .kind = "wxTextCtrl", .text = "0", .enabled = false,
         .tooltip = "Die Reglerspannung war deutlich zu hoch.\nDies kann bei Netzteilbetrieb oder schlechten Akkus vorkommen und sollte unbedingt vermieden werden.\nErnsthafte Schäden könnten entanden sein!"},
        {.member = "m_buttonClearRxFails", .kind = "wxButton", .text = "Löschen"},

        {.kind = "wxStaticBox", .text = "Telemetrie-Log und Alarme"},
        {.member = "m_staticText312", .kind = "wxStaticText", .text = "Name"},
        {.member = "m_staticText3123", .kind = "wxStaticText", .text = "Optionen"},
        {.member = "m_staticText3121", .kind = "wxStaticText", .text = "Min"},
        {.member = "m_staticText31211", .kind = "wxStaticText", .text = "Max"},
        {.member = "m_staticTextAlarms", .kind = "wxStaticText", .text = "Alarm bei"},
        {.member = "m_staticTextBECVoltage", .kind = "wxStaticText", .text = "BEC Spannung (V)"},
        {.member = "m_textCtrlImplementVal", .kind = "wxTextCtrl", .text = "0", .shown = false},
        {.member = "m_textCtrlBECSpgMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlBECSpgMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_staticTextBECTemp", .kind = "wxStaticText", .text = "BEC Temp. (°C)"},
        {.member = "m_textCtrlImplementVal1", .kind = "wxTextCtrl", .text = "0", .shown = false},
        {.member = "m_textCtrlTempBecMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlTempBecMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_staticTextOverTemp1", .kind = "wxStaticText", .text = "Bat. Spannung (V)"},
        {.member = "m_textCtrlBatSpgMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlBatSpgMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlUBatAlarmMin", .kind = "wxTextCtrl", .text = "",
         .tooltip = "minimale Spannung bei welcher Telemetrie-Alarm ausgelöst wird (HoTT/MPX)"},
        {.member = "m_staticText331", .kind = "wxStaticText", .text = "Drehzahl"},
        {.member = "m_choiceFreqSi", .kind = "wxChoice", .items = {"Hz/2-Pol", "RPM/2-Pol", "RPM/Shaft", "RPM/Transm."}, .selection = 0},
        {.member = "m_textCtrlFreqMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlFreqMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_staticText3311", .kind = "wxStaticText", .text = "Gasvorwahl (%)"},
        {.member = "m_textCtrlSetpointMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlSetpointMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_staticText3312", .kind = "wxStaticText", .text = "PWM/Regleröffnung (%)"},
        {.member = "m_textCtrlPwmMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlPwmMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_staticText33121", .kind = "wxStaticText", .text = "Temp. Endstufe (°C)"},
        {.member = "m_textCtrlTempAmpMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlTempAmpMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_staticTextTempCaps", .kind = "wxStaticText", .text = "Kondensator Temp. (°C)"},
        {.member = "m_staticText113", .kind = "wxStaticText", .text = "(nicht Tessel/Brava)"},
        {.member = "m_textCtrlTempCapMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_textCtrlTempCapMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_staticTextCurPrim", .kind = "wxStaticText", .text = "Akkustrom(A)"},
        {.member = "m_buttonCalibrateToMinimum", .kind = "wxButton", .text = "Kal. auf Minimum."},
        {.member = "m_textCtrlCurPrimMin", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Minimal erfasster Akkustrom. Clicken auf \"Kal. auf Minimum\" nimmt diesen Wert als Nullkalibrierung. Wenn der Regler kein BEC hat passt dies normalerweise. Hat der Regler ein BEC stellen sie vor dem Click sicher dass es nicht belastet war."},
        {.member = "m_textCtrlCurPrimMax", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo,
         .tooltip = "Maximal erfasster Akkustrom vom Regler"},
        {.member = "m_textCtrlCurrentAlarmHigh", .kind = "wxTextCtrl", .text = "",
         .tooltip = "maximaler Strom bei welchem Telemetrie-Alarm ausgelöst wird (HoTT/MPX)"},
        {.member = "m_staticTextmAhCons", .kind = "wxStaticText", .text = "mAh verbraucht"},
        {.member = "m_checkBoxmAhKeep", .kind = "wxCheckBox", .text = "merke mAh bis Akku neu",
         .tooltip = "lösche den mAh-Wert erst nach dem Anstecken eines frischen Akkus mit deutlich höherer Spannung als zuvor (Zwischenlandungen mit Pausen möglich)"},
        {.member = "m_textCtrlmAhPrim", .kind = "wxTextCtrl", .text = "0", .textStyle = kRo},
        {.member = "m_spinCtrlTelemAhAlarm", .kind = "wxSpinCtrl", .text = "2500", .spin = SpinValues{0, 65535, 2500},
         .tooltip = "Wert für Alarm (HoTT/Jeti/MPX), Max. zu entnehmende Kapa. für % Anzeigen"},
        {.member = "m_staticText67", .kind = "wxStaticText", .text = "Max. Akku Ri mΩ"},
        {.member = "m_textCtrlAccuRi", .kind = "wxTextCtrl", .text = "", .textStyle = kRo},
        {.member = "m_button93", .kind = "wxButton", .text = "Löschen"},
        {.member = "m_staticText115", .kind = "wxStaticText", .text = "Betriebs-Zeit:"},
        {.member = "m_textCtrlUsageTime", .kind = "wxTextCtrl", .text = "", .textStyle = kRo},
        {.member = "m_staticText116", .kind = "wxStaticText", .text = "h"},
        {.member = "m_staticText66", .kind = "wxStaticText", .text = "Letze Meldung:"},
        {.member = "m_textCtrlLastErrorCode", .kind = "wxTextCtrl", .text = "Ungültig bzw. noch nicht gesetzt.", .textStyle = kRo},
    };
    return rows;
}

// Compares the live controls with the table, row by row contents rather than layout: positions and
// nesting are left to the sizer tests below. A changed label, tooltip or start value therefore
// needs its new text in LogControls().
TEST(PageLog, EveryControlHasItsKindTextsRangeStateAndTooltip)
{
    // The test has a frame of its own, so a page switched or a window shown in another test cannot
    // change the start values seen here.
    PageFrame<BareFrame> f;
    CheckPageControls(*f.frame, "m_panelLog", LogControls());
}

// Uses the same table as the test above, but for its order: the row names must equal the panel's
// children one for one. A missing, extra or swapped control fails here, so a new row belongs where
// the control is created, not at the end. In wxWidgets the creation order of siblings is also the
// default tab order.
TEST(PageLog, ControlsAreCreatedInOrder)
{
    PageFrame<BareFrame> f;
    EXPECT_EQ(PanelChildren(*f.frame, "m_panelLog"), RowNames(LogControls()));
}

// Takes its expectations from literals instead of LogControls(), so a control that changes its
// start state has to be changed in both places: here and in the .enabled or .shown entry of its
// row.
TEST(PageLog, OneControlStartsDisabledAndTwoHidden)
{
    PageFrame<BareFrame> f;
    std::vector<std::string> disabled;
    std::vector<std::string> hidden;
    // Walks the direct children only. The controls inside the group boxes are found as well,
    // because their parent is the panel and not the box. Names are gathered in child order, which
    // is why the expected lists must keep that order too.
    for (wxWindow* w : f->Window("m_panelLog")->GetChildren()) {
        // IsThisEnabled() reads the control's own flag. IsEnabled() would also be false for a
        // control whose parent is disabled, and would then report the whole page.
        if (!w->IsThisEnabled())
            disabled.push_back(MemberName(*f.frame, w));
        // IsShown() likewise reads the window's own flag and ignores its parents, so the test
        // works although the frame is not shown here. IsShownOnScreen() would report all controls
        // as hidden.
        if (!w->IsShown())
            hidden.push_back(MemberName(*f.frame, w));
    }
    EXPECT_EQ(disabled, std::vector<std::string>{"m_textCtrlOvrVolts"});
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma between the two names would split the macro argument. The line above has a single name
    // and does without them.
    EXPECT_EQ(hidden, (std::vector<std::string>{"m_textCtrlImplementVal", "m_textCtrlImplementVal1"}));
}

// Compares the whole layout as a list of text lines. Moving a control in the grid touches up to
// three tables that must agree: LogControls() for the creation order, the list here for flags and
// nesting, and kLogGrid for the cell.
TEST(PageLog, SizerTreeNestsAndPlacesEveryItem)
{
    PageFrame<BareFrame> f;
    // Two spaces of indent stand for one level of nesting. A sizer line gives its rows x columns
    // and, if it has one, its member name. The brackets hold the proportion first and then the
    // flags, so "[1 exp]" is proportion 1 with wxEXPAND, and "[0 all cv]" is proportion 0 with a
    // border on all sides and vertical centring. The 0x0 spacers matter: a flex grid fills its
    // cells strictly in order, so without the spacer behind m_staticTextOverTemp1 the field
    // m_textCtrlBatSpgMin would slip from column 3 to column 2.
    const std::vector<std::string> expected = {
        "flex 2x2 fgSizer19",
        "  group \"Ereigniszähler\" [1 exp]",
        "    m_staticText31 [0 all]",
        "    m_textCtrlRxFails [0 all]",
        "    m_staticline8 [0 all exp]",
        "    m_staticTextOverTemp [0 all]",
        "    m_textCtrlOvertemp [0 all]",
        "    m_staticline9 [0 all exp]",
        "    m_staticText33 [0 all]",
        "    m_textCtrlOverCurrents [0 all]",
        "    m_staticline10 [0 all exp]",
        "    m_staticText332 [0 all]",
        "    m_textCtrlBrownOutResets [0 all]",
        "    m_staticline101 [0 all exp]",
        "    m_staticText3321 [0 all]",
        "    m_textCtrlBattLows [0 all]",
        "    m_staticline1011 [0 all exp]",
        "    m_staticText332111 [0 all]",
        "    m_textCtrlOverSpeeds [0 all]",
        "    m_staticText33211 [0 all]",
        "    m_textCtrlSyncLostPrev [0 all]",
        "    m_staticText332112 [0 all]",
        "    m_textCtrlOvrVolts [0 all]",
        "    m_buttonClearRxFails [0 all]",
        "  group \"Telemetrie-Log und Alarme\" [1 exp]",
        "    flex 40x5 [1 exp]",
        // The grid's 66 items, row by row (five to a row).
        "      m_staticText312 [0 all]",
        "      m_staticText3123 [0 all]",
        "      m_staticText3121 [0 all]",
        "      m_staticText31211 [0 all]",
        "      m_staticTextAlarms [0 all]",
        "      m_staticTextBECVoltage [0 all cv]",
        "      m_textCtrlImplementVal [0 all]",
        "      m_textCtrlBECSpgMin [0 all bottom]",
        "      m_textCtrlBECSpgMax [0 all]",
        "      spacer 0x0 [1 exp]",
        "      m_staticTextBECTemp [0 all cv]",
        "      m_textCtrlImplementVal1 [0 all]",
        "      m_textCtrlTempBecMin [0 all]",
        "      m_textCtrlTempBecMax [0 all]",
        "      spacer 0x0 [1 exp]",
        "      m_staticTextOverTemp1 [0 all cv]",
        "      spacer 0x0 [1 exp]",
        "      m_textCtrlBatSpgMin [0 all]",
        "      m_textCtrlBatSpgMax [0 all]",
        "      m_textCtrlUBatAlarmMin [0 all]",
        "      m_staticText331 [0 all cv]",
        "      m_choiceFreqSi [0 all]",
        "      m_textCtrlFreqMin [0 all]",
        "      m_textCtrlFreqMax [0 all]",
        "      spacer 0x0 [1 exp]",
        "      m_staticText3311 [0 all cv]",
        "      spacer 0x0 [1 exp]",
        "      m_textCtrlSetpointMin [0 all]",
        "      m_textCtrlSetpointMax [0 all]",
        "      spacer 0x0 [1 exp]",
        "      m_staticText3312 [0 all cv]",
        "      spacer 0x0 [1 exp]",
        "      m_textCtrlPwmMin [0 all]",
        "      m_textCtrlPwmMax [0 all]",
        "      spacer 0x0 [1 exp]",
        "      m_staticText33121 [0 all cv]",
        "      spacer 0x0 [1 exp]",
        "      m_textCtrlTempAmpMin [0 all]",
        "      m_textCtrlTempAmpMax [0 all]",
        "      spacer 0x0 [1 exp]",
        "      m_staticTextTempCaps [0 all cv]",
        "      m_staticText113 [0 all cv]",
        "      m_textCtrlTempCapMin [0 all]",
        "      m_textCtrlTempCapMax [0 all]",
        "      spacer 0x0 [1 exp]",
        "      m_staticTextCurPrim [0 all cv]",
        "      m_buttonCalibrateToMinimum [0 all]",
        "      m_textCtrlCurPrimMin [0 all]",
        "      m_textCtrlCurPrimMax [0 all]",
        "      m_textCtrlCurrentAlarmHigh [0 all]",
        "      m_staticTextmAhCons [0 all cv]",
        "      m_checkBoxmAhKeep [0 all]",
        "      spacer 0x0 [1 exp]",
        "      m_textCtrlmAhPrim [0 all]",
        "      m_spinCtrlTelemAhAlarm [0 all]",
        "      m_staticText67 [0 all cv]",
        "      spacer 0x0 [1 exp]",
        "      spacer 0x0 [1 exp]",
        "      m_textCtrlAccuRi [0 all cv]",
        "      spacer 0x0 [1 exp]",
        "      m_button93 [0 all]",
        "      spacer 0x0 [1 exp]",
        "      spacer 0x0 [1 exp]",
        "      spacer 0x0 [1 exp]",
        "      spacer 0x0 [1 exp]",
        "      flex 1x3 fgSizerUsageTime [1 exp]",
        "        m_staticText115 [0 all cv]",
        "        m_textCtrlUsageTime [0 all]",
        "        m_staticText116 [0 all cv]",
        "    m_staticText66 [0 all]",  // designed: 0 all cv
        "    m_textCtrlLastErrorCode [0 exp]",
    };
    // One comparison covers order, nesting, proportions and flags together, so a single inserted
    // item shifts the lines after it and the first differing line is the one to look at.
    EXPECT_EQ(SizerTree(*f.frame, "m_panelLog"), expected);
}

// The grid "Telemetrie-Log und Alarme" cell by cell, as the layout's table
// shows it; "-" is a spacer, "" a cell after the last item.
const char* const kLogGrid[14][5] = {
    {"m_staticText312", "m_staticText3123", "m_staticText3121", "m_staticText31211", "m_staticTextAlarms"},
    {"m_staticTextBECVoltage", "m_textCtrlImplementVal", "m_textCtrlBECSpgMin", "m_textCtrlBECSpgMax", "-"},
    {"m_staticTextBECTemp", "m_textCtrlImplementVal1", "m_textCtrlTempBecMin", "m_textCtrlTempBecMax", "-"},
    {"m_staticTextOverTemp1", "-", "m_textCtrlBatSpgMin", "m_textCtrlBatSpgMax", "m_textCtrlUBatAlarmMin"},
    {"m_staticText331", "m_choiceFreqSi", "m_textCtrlFreqMin", "m_textCtrlFreqMax", "-"},
    {"m_staticText3311", "-", "m_textCtrlSetpointMin", "m_textCtrlSetpointMax", "-"},
    {"m_staticText3312", "-", "m_textCtrlPwmMin", "m_textCtrlPwmMax", "-"},
    {"m_staticText33121", "-", "m_textCtrlTempAmpMin", "m_textCtrlTempAmpMax", "-"},
    {"m_staticTextTempCaps", "m_staticText113", "m_textCtrlTempCapMin", "m_textCtrlTempCapMax", "-"},
    {"m_staticTextCurPrim", "m_buttonCalibrateToMinimum", "m_textCtrlCurPrimMin", "m_textCtrlCurPrimMax", "m_textCtrlCurrentAlarmHigh"},
    {"m_staticTextmAhCons", "m_checkBoxmAhKeep", "-", "m_textCtrlmAhPrim", "m_spinCtrlTelemAhAlarm"},
    {"m_staticText67", "-", "-", "m_textCtrlAccuRi", "-"},
    {"m_button93", "-", "-", "-", "-"},
    {"fgSizerUsageTime", "", "", "", ""},
};

// Goes from the panel's sizer through the second group down to the grid. The outer steps rely on
// the shape listed in the sizer tree test, two groups with the grid at the head of the second.
// Only the last step reports a mismatch: if the first item holds no sizer, or one of another type,
// the result is null, which the caller has to check.
wxFlexGridSizer* LogGrid(FrameAccess<MainFrame>& frame)
{
    // The grid is the first item of the group that holds m_textCtrlLastErrorCode.
    wxSizer* top = frame.Window("m_panelLog")->GetSizer();
    // Item 0 is the group "Ereigniszähler", item 1 "Telemetrie-Log und Alarme". The size_t casts
    // select the overload that takes an index; a plain 0 would be ambiguous, as it also converts
    // to a null wxWindow* or wxSizer*.
    wxSizer* group = top->GetItem(size_t(1))->GetSizer();
    return dynamic_cast<wxFlexGridSizer*>(group->GetItem(size_t(0))->GetSizer());
}

// Checks the same grid as the sizer tree, but by row and column, so a failure names the cell. It
// reads kLogGrid, whose 14 rows of 5 make 70 cells, against the 66 items of the live grid.
TEST(PageLog, GridCellByCell)
{
    PageFrame<BareFrame> f;
    wxFlexGridSizer* grid = LogGrid(*f.frame);
    // Ends the test here when LogGrid() found no flex grid, since the lines below dereference the
    // pointer.
    ASSERT_NE(grid, nullptr);
    // This check gives the index computed below its meaning: only with five columns is item row *
    // 5 + col really in that row and column.
    EXPECT_EQ(grid->GetCols(), 5);
    // 66 is 13 full rows of 5 plus one item in row 14. The nested fgSizerUsageTime counts as that
    // one item; its three controls are not counted. The grid is declared as 40x5, so the declared
    // size says nothing about how many cells are filled.
    ASSERT_EQ(grid->GetItemCount(), 66u);
    for (int row = 0; row < 14; ++row) {
        for (int col = 0; col < 5; ++col) {
            const std::string want = kLogGrid[row][col];
            // Adds the cell, counted from 1, to the message of any check that fails in this pass
            // of the loop. The trace ends with the pass, so cells do not pile up in the output.
            SCOPED_TRACE("row " + std::to_string(row + 1) + " column " + std::to_string(col + 1) + ": " + want);
            // Example: m_textCtrlCurrentAlarmHigh is at row 9, col 4 counted from 0, so its index
            // is 9 * 5 + 4 = 49.
            const size_t index = size_t(row * 5 + col);
            // Empty names stand only in columns 2 to 5 of the last row, indexes 66 to 69. They
            // must lie past the last item, and the continue keeps GetItem() from being asked for
            // an index out of range.
            if (want.empty()) {
                EXPECT_GE(index, grid->GetItemCount());
                continue;
            }
            wxSizerItem* item = grid->GetItem(index);
            ASSERT_NE(item, nullptr);
            // A spacer must match exactly: size 0x0, proportion 1 and wxEXPAND as the only flag.
            // An added border or alignment flag fails the comparison, in line with "spacer 0x0 [1
            // exp]" in the sizer tree.
            if (want == "-") {
                EXPECT_TRUE(item->IsSpacer());
                EXPECT_EQ(item->GetMinSize(), wxSize(0, 0));
                EXPECT_EQ(item->GetProportion(), 1);
                EXPECT_EQ(item->GetFlag(), wxEXPAND);
            } else if (item->GetSizer()) {
                // Reached for a cell that holds a nested sizer, in the table only fgSizerUsageTime
                // at index 65. The sizer is tested first because such an item has no window to
                // name.
                EXPECT_EQ(MemberName(*f.frame, item->GetSizer()), want);
            } else {
                EXPECT_EQ(MemberName(*f.frame, item->GetWindow()), want);
            }
        }
    }
}

// The hidden fields of rows 2 and 3 keep their cells: the columns line up.
TEST(PageLog, HiddenFieldsKeepTheirCells)
{
    // Unlike the tests above, this one compares real pixel positions, so the page must have been
    // laid out first: show the frame, select the page, let the events run, and only then read
    // positions.
    PageFrame<BareFrame> f;
    f->Show();
    // Pages are counted from 0, so this is the fourth one. The last test passes the same number
    // for m_panelLog; if the pages are reordered, both have to change.
    dynamic_cast<wxNotebook*>(f->Window("m_notebook"))->SetSelection(3);
    // Showing the frame and switching the page can leave size and layout events waiting. They must
    // be handled before the first GetPosition().
    ZorPumpEvents();
    // GetPosition() is relative to the parent window. The controls share the panel as parent, so
    // their x values can be compared directly.
    auto x = [&](const char* name) { return f->Window(name)->GetPosition().x; };
    // Columns 3 and 4, the Min and Max values, are measured against their headings in row 1. If
    // the hidden field in row 2 gave up its cell, m_textCtrlBECSpgMin would move into column 2 and
    // its x would no longer match the heading "Min".
    for (int col = 2; col < 4; ++col) {
        SCOPED_TRACE("column " + std::to_string(col + 1));
        const int left = x(kLogGrid[0][col]);
        // Stops before the last two rows: row 13 has only spacers in these columns, and row 14 has
        // empty names, which the "-" test would let through to the window lookup.
        for (int row = 1; row < 12; ++row) {
            const char* name = kLogGrid[row][col];
            // The conversion to std::string compares the characters; comparing the two const char*
            // directly would compare addresses. Spacers are skipped, as they have no window:
            // column 3 has one in row 11 and one in row 12.
            if (std::string(name) != "-") {
                // Equal x is a fair demand although the controls differ in width: none of these
                // cells has a horizontal alignment flag, so each control starts at the left edge
                // of its column.
                EXPECT_EQ(x(name), left) << name;
            }
        }
    }
    // Columns 5 and 2 have few controls to compare, so one pair each stands for the column: rows 4
    // and 10 here, rows 5 and 10 on the next line. The column 2 pair uses visible controls, since
    // the fields in rows 2 and 3 are hidden.
    EXPECT_EQ(x("m_textCtrlUBatAlarmMin"), x("m_textCtrlCurrentAlarmHigh"));
    EXPECT_EQ(x("m_choiceFreqSi"), x("m_buttonCalibrateToMinimum"));
}

// A row joins a control, an event type and the name of its handler. The buttons have to be told
// apart by member name, because m_buttonClearRxFails and m_button93 bear the same label. Only the
// three buttons and the choice are listed; the check box, the spin control and the text fields
// have no row.
TEST(PageLog, EventsReachTheirHandlers)
{
    // The two "Löschen" buttons reach different handlers.
    CheckPageWiring("m_panelLog", {
        {"m_buttonClearRxFails", wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonClearClicked"},
        {"m_choiceFreqSi", wxEVT_COMMAND_CHOICE_SELECTED, "onChoiceRpmSi"},
        {"m_buttonCalibrateToMinimum", wxEVT_COMMAND_BUTTON_CLICKED, "onButtonCalibrateToMinimumClicked"},
        {"m_button93", wxEVT_COMMAND_BUTTON_CLICKED, "onButtonResetClicked"},
    });
}

// Part of this check happens at compile time: the member is read through a plain MainFrame
// pointer, without the lookup by name that the other tests use, so the file stops compiling if the
// member is no longer accessible from here.
TEST(PageLog, LastMessageFieldIsPublic)
{
    PageFrame<BareFrame> f;
    MainFrame* base = f.frame;
    ASSERT_NE(base->m_textCtrlLastErrorCode, nullptr);
    // The member and the lookup by name must give the same object, not just two controls that look
    // alike.
    EXPECT_EQ(base->m_textCtrlLastErrorCode, f->Window("m_textCtrlLastErrorCode"));
    // Ties the panel to fgSizer19, the sizer at the top of the expected tree and the one from
    // which LogGrid() starts.
    EXPECT_EQ(f->Window("m_panelLog")->GetSizer(), f->Sizer("fgSizer19"));
}

// Hands over the panel name together with its notebook index, the same 3 that is selected in
// HiddenFieldsKeepTheirCells. Longer labels or additional grid rows need more room and are what
// this test is there to notice.
TEST(PageLog, NothingIsCutOffAtTheStartSize)
{
    CheckPageNotCutOff("m_panelLog", 3);
}

}  // namespace
