// Page "Erweitert" of the main window, checked in the live window against
// tables typed from the page's design.
#include "PageControls.h"

#include <gtest/gtest.h>
#include <wx/font.h>

namespace {

// Compares the live children of m_panelAdvanced with typed expectations: one row per child window,
// one text line per sizer item, one entry per wired event. AdvancedControls() feeds both the
// control check and the creation-order check, so the order of its rows counts as much as their
// content. Tests that read the window directly build their own PageFrame, so a value written in
// one does not reach the next. Tests that depend on the drawn window show the frame and pump
// events before they read anything, and select notebook page 2 where that page itself must be in
// front.
const std::vector<const char*> kAddrItems = {
    "Not Used", "Addr 1", "Addr 2", "Addr 3", "Addr 4", "Addr 5", "Addr 6", "Addr 7",
    "Addr 8", "Addr 9", "Addr 10", "Addr 11", "Addr 12", "Addr 13", "Addr 14", "Addr 15",
};

// Every child window of the page panel, in creation order (group boxes
// where their group starts).
const std::vector<ControlRow>& AdvancedControls()
{
    // Built once on the first call and then shared by the tests that ask for it. A row's place is
    // part of the expectation, so a new control must be entered where it is created. In the
    // address rows the selection is an index into kAddrItems, whose entry 0 is "Not Used"; index
    // and address number therefore agree, and selection 2 for m_choiceADDR_UBAT means "Addr 2".
    // The seven address choices run from 2 to 8 without a gap.
    static const std::vector<ControlRow> rows = {
        {.kind = "wxStaticBox", .text = "Strom-Einstellungen"},
        {.member = "m_staticTextMaxCurrent1", .kind = "wxStaticText", .text = "Max.Strom bei Vollgas"},
        // Shows "---" until a value is written; meanwhile GetValue() reads the
        // minimum (the layout's initial value 1 equals it here).
        {.member = "m_spinCtrlCurLimit", .kind = "wxSpinCtrl", .text = "---", .spin = SpinValues{1, 655, 1},
         .tooltip = "Maximaler Spitzenstrom dieser kann hier begrenzt werden oder sogar erhöht. Achtung bei Erhöhung (> Standard-Einstellung)ist zwingend ein Zusatz-CAP-Module erforderlich, wenn es sich nicht nur um ganz kurze Überschreitungen (Heli-Betrieb) handelt. Ansonsten werden die Eingangskondensatoren überlastet."},
        {.member = "m_staticText31111", .kind = "wxStaticText", .text = "A"},
        {.member = "m_checkBoxTorqueControl", .kind = "wxCheckBox", .text = "Strom./Drehm.-Steuerung"},
        {.member = "m_staticTextMaxCurrent11", .kind = "wxStaticText", .text = "MaxStrom bei Gas-Minimum"},
        {.member = "m_spinCtrlCurMinTorque", .kind = "wxSpinCtrl", .text = "---", .spin = SpinValues{1, 65, 1},
         .tooltip = "Begrenzungs-Stromwert für sehr niedere Gas-Stellung. Zweck: Bei Teillast darf nur ein Bruchteil des Max.Vollgasstromes zugelassen werden, da der MOTORstrom(!) sonst viel zu hoch würde. Tip für Experten: Für eine Knüppelgeführte Drehmoment-Begrenzung kann der wert hier auch sehr nieder eingestellt werden, z.B. für Traktionsanwendungen. Auf den Max. Strom bei Vollgas wird dann linear hochgerechnet."},
        {.member = "m_staticText311111", .kind = "wxStaticText", .text = "A"},
        {.member = "m_staticTextMaxCurrent111", .kind = "wxStaticText", .text = "Max. Rekup-Strom"},
        // Designed initial value 1; while "---" stands, GetValue() reads the minimum 0.
        {.member = "m_spinCtrlCurTorqueNeg0", .kind = "wxSpinCtrl", .text = "---", .spin = SpinValues{0, 655, 0},
         .tooltip = "Maximaler Bremsstrom bei Neutral-Knüppel, Nur bei Reglern mit negativer Strommessung(z.B. Brava160)"},
        {.member = "m_staticText3111111", .kind = "wxStaticText", .text = "A"},
        {.member = "m_staticline18", .kind = "wxStaticLine"},
        {.member = "m_staticTextFineCalibrationIOffs", .kind = "wxStaticText", .text = "Feinkalibrierung Strom-Nullwert"},
        {.member = "m_spinCtrlFineCalibrationIOffsetFract", .kind = "wxSpinCtrl", .text = "0", .spin = SpinValues{-1999, 999, 0},
         .tooltip = "Stromnullkalibierungswert in mA (10mA Steps) dies steigert u.U. nochmals die normalerweise bereits gute Genauigkeit\nder Strommessung und kann Alterungseffekte ausgleichen.\nVorgehensweise:\nEinen möglichst kleinen Batteriestrom mit einem kleinen Motor im Leelauf erzeugen (z.B. 1A). Der Strom muss wenigstens so hoch sein, dass die Anzeige einen von 0 verschiedenen Wert hat.\nDen mit einem externen  Messgerät gemessenen Strom vom angezeigten Reglerstrom abziehen und diesen Wert (mA) hier eintragen.\nAchten Sie darauf, dass ein vorh.  BEC während der Messung nicht stark belastet wird.\nSollte der Wert auch ohne Motorlauf schon größer als null sein kann sogar auf den Motorlauf verzichtet werden."},
        {.member = "m_staticText751", .kind = "wxStaticText", .text = "mA"},
        {.member = "m_staticTextFineCalIGain", .kind = "wxStaticText", .text = "Feinkalibrierung Stromverstärkung"},
        {.member = "m_spinCtrlFineCalibrationIGain", .kind = "wxSpinCtrl", .text = "0", .spin = SpinValues{-30, 30, 0},
         .tooltip = "Strom-Mess-Korrektur Verstärkung"},
        {.member = "m_staticText75", .kind = "wxStaticText", .text = "%"},
        {.member = "m_staticTextHW_AmpCalib", .kind = "wxStaticText", .text = "AmpCalGain"},
        {.member = "m_textCtrlHW_AmpCalib", .kind = "wxTextCtrl", .text = "????"},
        {.member = "m_staticTextAmpCalib", .kind = "wxStaticText", .text = "mA"},

        {.kind = "wxStaticBox", .text = "Telemetrie"},
        {.member = "m_choiceTeleType", .kind = "wxChoice",
         .items = {"OpenZOR", "ZOR", "Mikado", "HoTTv4", "JetiExBUS", "MSBv2", "J/R PROPO", "Spek. X-BUS(Kivo)",
                   "FrSky S-Port(Kivo)", "Futaba(Kivo)", "PowerBoxSystems", "Other (Industrial)"},
         .selection = 0},
        {.member = "m_staticTextTeleAddrs", .kind = "wxStaticText", .text = "MPX Adressen:"},
        {.member = "m_staticTextU_BAT", .kind = "wxStaticText", .text = "U_BAT"},
        {.member = "m_choiceADDR_UBAT", .kind = "wxChoice", .items = kAddrItems, .selection = 2},
        {.member = "m_staticTextI_BAT", .kind = "wxStaticText", .text = "I_BAT"},
        {.member = "m_choiceADDR_IBAT", .kind = "wxChoice", .items = kAddrItems, .selection = 3},
        {.member = "m_staticTextRPM", .kind = "wxStaticText", .text = "RPM"},
        {.member = "m_choiceADDR_RPM", .kind = "wxChoice", .items = kAddrItems, .selection = 4},
        {.member = "m_staticTextT_FET", .kind = "wxStaticText", .text = "T_FET"},
        {.member = "m_choiceADDR_T_FET", .kind = "wxChoice", .items = kAddrItems, .selection = 5},
        {.member = "m_staticTextCAP", .kind = "wxStaticText", .text = "mAh"},
        {.member = "m_choiceADDR_mAh", .kind = "wxChoice", .items = kAddrItems, .selection = 6},
        {.member = "m_staticTextPWM", .kind = "wxStaticText", .text = "PWM"},
        {.member = "m_choiceADDR_PWM", .kind = "wxChoice", .items = kAddrItems, .selection = 7},
        {.member = "m_staticTextSetp", .kind = "wxStaticText", .text = "Setp."},
        {.member = "m_choiceADDR_Setp", .kind = "wxChoice", .items = kAddrItems, .selection = 8},

        {.kind = "wxStaticBox", .text = "Steuer/Tele Optionen"},
        {.member = "m_staticText311", .kind = "wxStaticText", .text = "ESC-Prim. BUS-Addr"},
        {.member = "m_spinCtrlEscAddr", .kind = "wxSpinCtrl", .text = "0", .spin = SpinValues{0, 255, 0},
         .tooltip = "Bus-Adresse des Reglers bei Mehrmotor-Konfiguration (Jeti-ExBUS, HoTT, OpenZOR: 1-4, CAN: max. 31, PowerBox P2BUS: 57-60)"},
        {.member = "m_staticline111", .kind = "wxStaticLine"},
        {.member = "m_staticTextComType", .kind = "wxStaticText", .text = "Anst.-Type"},
        {.member = "m_SigInType", .kind = "wxChoice",
         .items = {"PPM(Std.)", "PPM(Dual.)", "SUM-PPM", "S-BUS1(Inv.)", "SUMD", "ANALOG", "ExBUS(Tele)", "P2BUS(Tele)", "CAN"},
         .selection = 0, .tooltip = "Ansteuersigna. Bei Summensignalen untenstehende Funktionen zuweisen."},
        {.member = "m_staticText3111", .kind = "wxStaticText", .text = "Gaskanal"},
        {.member = "m_spinCtrlID1", .kind = "wxSpinCtrl", .text = "0", .spin = SpinValues{0, 32, 0}, .enabled = false,
         .tooltip = "Kanalnummer der Hauptfunktion (Gas) bei Summensignal/S-BUS/SUMD, 0 = wie Adresse (alte Parametersätze)"},
        {.member = "m_staticText31112", .kind = "wxStaticText", .text = "Funktions KanalNr."},
        {.member = "m_spinCtrlID2", .kind = "wxSpinCtrl", .text = "0", .spin = SpinValues{0, 32, 0}, .enabled = false,
         .tooltip = "Kanalnummer der Zusatzfunktion, 0 = nicht belegt"},
        {.member = "m_staticTextFuncID2", .kind = "wxStaticText", .text = "Funktion"},
        {.member = "m_choiceFuncID2", .kind = "wxChoice", .items = {"OFF", "Schubumkehr/Rück.", "Torque/Current"},
         .selection = 0, .enabled = false},
        {.member = "m_staticTextStZeroID2", .kind = "wxStaticText", .text = "Funkt. Knüppelnull(µs)"},
        {.member = "m_spinCtrlStZeroID2", .kind = "wxSpinCtrl", .text = "1000", .spin = SpinValues{600, 1900, 1000}, .enabled = false},
        {.member = "m_staticTextStRangeID2", .kind = "wxStaticText", .text = "Funkt. Knüppelweg(µs)"},
        {.member = "m_spinCtrlStRangeID2", .kind = "wxSpinCtrl", .text = "1000", .spin = SpinValues{300, 1500, 1000}, .enabled = false},

        {.kind = "wxStaticBox", .text = "Erweiterungen"},
        {.member = "m_staticTextPoSpeed", .kind = "wxStaticText", .text = "Positionier Geschw."},
        // Created with the initial value 0 below its minimum 4 and the value
        // text "80": the field shows 80 and reads 80.
        {.member = "m_spinCtrlPosSpeed", .kind = "wxSpinCtrl", .text = "80", .spin = SpinValues{4, 255, 80},
         .tooltip = "Positionier-Geschwindigkeit (normal=80)"},
        {.member = "m_staticTextPosHold", .kind = "wxStaticText", .text = "Positionier Haltezeit (s)"},
        {.member = "m_spinCtrlPosHold", .kind = "wxSpinCtrl", .text = "2", .spin = SpinValues{0, 60, 2},
         .tooltip = "Haltezeit nach gefundener Position in sec."},
        {.member = "m_staticText85", .kind = "wxStaticText", .text = "Positionier-Leistung"},
        {.member = "m_spinCtrlPropPosPower", .kind = "wxSpinCtrl", .text = "0", .spin = SpinValues{0, 2000, 0},
         .tooltip = "Maß für die Leistung mit der max. Positioniert wird(Richtwert: 350)"},
        {.member = "m_checkBoxPosAnalog", .kind = "wxCheckBox", .text = "AnalogSensor", .enabled = false, .shown = false,
         .tooltip = "Bei umgekehrter Motor-Drehrichtung (Phasentausch) muss hier angewält werden"},
        {.member = "m_checkBoxPosAfterBrake", .kind = "wxCheckBox", .text = "Aktiviere. Pos.", .enabled = false},
        {.member = "m_checkBoxLockRCSetup", .kind = "wxCheckBox", .text = "Sperre RC-Setup", .enabled = false, .shown = false,
         .tooltip = "Sperrt das Knüppel-Setup"},
        {.member = "m_staticTextMaxPeriod1", .kind = "wxStaticText", .text = "Min Period", .enabled = false, .shown = false},
        {.member = "m_spinCtrlMinPeriod", .kind = "wxSpinCtrl", .text = "0", .spin = SpinValues{0, 255, 0}, .enabled = false, .shown = false,
         .tooltip = "Minimale Drehperiode in ms (im Startup) 0=Software Default-Wert\nAb diesem Wert erfolgt erst die \"Run\" Freigabe, je kleiner desto höher die Drehzahl in der Startphase"},
        {.member = "m_staticTextMaxPeriod", .kind = "wxStaticText", .text = "Max Period", .enabled = false, .shown = false},
        {.member = "m_spinCtrlMaxPeriod", .kind = "wxSpinCtrl", .text = "0", .spin = SpinValues{0, 255, 0}, .enabled = false, .shown = false,
         .tooltip = "Maximale Drehperiode in ms 0=Software Default-Wert gilt\nGrößere Werte ergeben niedrigere Stop-Erkennungs-Schwellen. "},
    };
    // The reference stays valid for the rest of the run because the table is a function-local
    // static.
    return rows;
}

// Covers the properties of each control row by row. The order of the children and their nesting in
// sizers have tests of their own, so a control that merely moved should show up there.
TEST(PageAdvanced, EveryControlHasItsKindTextsRangeStateAndTooltip)
{
    PageFrame<BareFrame> f;
    // Takes the panel by its member name and the whole table, so a row added to AdvancedControls()
    // is checked without a change to this test.
    CheckPageControls(*f.frame, "m_panelAdvanced", AdvancedControls());
}

// The list of live children is compared as a whole with the names taken from the table. A missing
// child, an extra child or two swapped ones all make the lists differ. Group boxes are part of the
// comparison, which is why the table has rows for them at the place where each group starts.
TEST(PageAdvanced, ControlsAreCreatedInOrder)
{
    PageFrame<BareFrame> f;
    EXPECT_EQ(PanelChildren(*f.frame, "m_panelAdvanced"), RowNames(AdvancedControls()));
}

// The totals follow from the table and must be changed together with it. Disabled are the five
// controls for the two function channels (m_spinCtrlID1 to m_spinCtrlStRangeID2) and seven under
// "Erweiterungen", which makes 12. Six of those seven are hidden as well; m_checkBoxPosAfterBrake
// is the one that stays visible but greyed out.
TEST(PageAdvanced, TwelveControlsStartDisabledAndSixHidden)
{
    PageFrame<BareFrame> f;
    int disabled = 0;
    int hidden = 0;
    for (wxWindow* w : f->Window("m_panelAdvanced")->GetChildren()) {
        // IsThisEnabled() reads the window's own flag and ignores the state of its parents, so a
        // disabled panel or frame would not inflate the count. The negated bool adds 1 or 0.
        disabled += !w->IsThisEnabled();
        hidden += !w->IsShown();
        // Tested per window because the two totals alone could not show it: 12 disabled and 6
        // hidden would also fit a hidden control that is still enabled.
        if (!w->IsShown()) {
            EXPECT_FALSE(w->IsThisEnabled()) << MemberName(*f.frame, w) << ": every hidden control is also disabled";
        }
    }
    EXPECT_EQ(disabled, 12);
    EXPECT_EQ(hidden, 6);
}

// The sizer tree as designed; where wxWidgets 3.2 asserts on a designed
// flag or row count, the line notes the layout's.
TEST(PageAdvanced, SizerTreeNestsAndPlacesEveryItem)
{
    PageFrame<BareFrame> f;
    // Every level of nesting adds two blanks, so the indentation itself is compared and an item in
    // the wrong sizer fails even when its own text is right. The first line is the panel's top
    // sizer and has no brackets, since it is not an item of another sizer. A row count of 0, as in
    // "flex 0x2", leaves the rows to be worked out from the items: the 14 address items in 2
    // columns need 7 rows, where 6 x 2 would hold only 12.
    const std::vector<std::string> expected = {
        "flex 4x4 fgSizerPanelAdvanced",
        "  group \"Strom-Einstellungen\" [1 exp]",
        "    flex 3x1 [1]",
        "      flex 2x1 fgSizerCurrentOptions [1]",
        "        flex 2x2 [1 exp]",
        "          flex 4x1 [1]",
        "            flex 1x3 [1 exp]",
        "              box V [1 exp]",
        "                m_staticTextMaxCurrent1 [0 LRT]",
        "                box H [1 exp]",
        "                  m_spinCtrlCurLimit [0 LB]",           // designed: 0 LB right
        "                  m_staticText31111 [1 RTB cv ch]",
        "            flex 2x2 fgSizerCheckboxCurControl [1 exp]",
        "              m_checkBoxTorqueControl [0 all]",
        "            flex 2x2 fgSizerMinCurrentControl [1]",
        "              box V [1 exp]",
        "                m_staticTextMaxCurrent11 [0 LRT]",
        "                box H [1 exp]",
        "                  m_spinCtrlCurMinTorque [0 LB exp]",   // designed: 0 LB exp right bottom
        "                  m_staticText311111 [1 RTB cv ch]",
        "            flex 2x2 fgSizerNegCurrentControl [1 exp]",
        "              box V [1 exp]",
        "                m_staticTextMaxCurrent111 [0 LRT]",
        "                box H [1 exp]",
        "                  m_spinCtrlCurTorqueNeg0 [0 LB exp]",  // designed: 0 LB exp right bottom
        "                  m_staticText3111111 [1 RTB cv ch]",
        "              spacer 0x0 [1 exp]",
        "      m_staticline18 [0 all exp]",
        "      flex 0x1 grow none fgSizerFineCalib [1]",
        "        m_staticTextFineCalibrationIOffs [0 LRT cv]",
        "        flex 2x4 grow none fgSizerFineCalibOffset [1 exp]",
        "          m_spinCtrlFineCalibrationIOffsetFract [0 L]",
        "          m_staticText751 [0 RTB cv]",
        "        m_staticTextFineCalIGain [0 LRT cv]",
        "        flex 2x4 grow none fgSizerFineCalibGain [1]",
        "          m_spinCtrlFineCalibrationIGain [0 L]",
        "          m_staticText75 [0 RTB cv]",
        "        m_staticTextHW_AmpCalib [0 LT cv]",
        "        box H [1 exp]",
        "          m_textCtrlHW_AmpCalib [0 L]",
        "          m_staticTextAmpCalib [0 RTB]",
        "  group \"Telemetrie\" sbSizerTeleOpt [0 exp]",
        "    m_choiceTeleType [0 all]",
        "    box V bSizerTeleAddrs [1 exp]",
        "      m_staticTextTeleAddrs [0 all]",
        "      flex 0x2 grow all fgSizerTeleAddr [1 exp]",  // designed: 6 x 2 (14 items)
        "        m_staticTextU_BAT [0 all cv]",
        "        m_choiceADDR_UBAT [0 all]",
        "        m_staticTextI_BAT [0 all cv]",
        "        m_choiceADDR_IBAT [0 all]",
        "        m_staticTextRPM [0 all cv]",
        "        m_choiceADDR_RPM [0 all]",
        "        m_staticTextT_FET [0 all cv]",
        "        m_choiceADDR_T_FET [0 all]",
        "        m_staticTextCAP [0 all cv]",
        "        m_choiceADDR_mAh [0 all]",
        "        m_staticTextPWM [0 all cv]",
        "        m_choiceADDR_PWM [0 all]",
        "        m_staticTextSetp [0 all cv]",
        "        m_choiceADDR_Setp [0 all]",
        "  group \"Steuer/Tele Optionen\" sbSizerComOptions [1 exp]",
        "    m_staticText311 [0 LRT]",
        "    m_spinCtrlEscAddr [0 LRB]",
        "    m_staticline111 [0 all exp]",
        "    box V bSizerSetpComType [0 exp]",
        "      m_staticTextComType [0 LRT]",
        "      m_SigInType [0 LRB]",
        "    box V bSizerID2Func [1 exp]",
        "      m_staticText3111 [0 LRT]",
        "      m_spinCtrlID1 [0 LRB]",
        "      m_staticText31112 [0 LRT]",
        "      m_spinCtrlID2 [0 LRB]",
        "      m_staticTextFuncID2 [0 LRT]",
        "      m_choiceFuncID2 [0 LRB]",
        "      m_staticTextStZeroID2 [0 LRT]",   // designed: 0 LRT cv
        "      m_spinCtrlStZeroID2 [0 LRB exp]",
        "      m_staticTextStRangeID2 [0 LRT]",  // designed: 0 LRT cv
        "      m_spinCtrlStRangeID2 [0 LRB exp]",
        "  group \"Erweiterungen\" sbSizerAdvancedFeatures [1 exp]",
        "    m_staticTextPoSpeed [0 LRT]",
        "    m_spinCtrlPosSpeed [0 LRB]",
        "    m_staticTextPosHold [0 LRT]",
        "    m_spinCtrlPosHold [0 LRB]",
        "    m_staticText85 [0 LRT]",
        "    m_spinCtrlPropPosPower [0 LRB]",
        "    m_checkBoxPosAnalog [0 all]",
        "    m_checkBoxPosAfterBrake [0 all]",
        "    flex 0x1 fgSizerInternal1 [1 exp]",
        "      m_checkBoxLockRCSetup [0 all]",
        "      m_staticTextMaxPeriod1 [0 LRT]",
        "      m_spinCtrlMinPeriod [0 LRB]",
        "      m_staticTextMaxPeriod [0 LRT]",
        "      m_spinCtrlMaxPeriod [0 LRB]",
    };
    // An exact comparison of both lists, so one inserted item shifts all lines after it. When this
    // fails, look at the first difference; the later ones usually follow from it.
    EXPECT_EQ(SizerTree(*f.frame, "m_panelAdvanced"), expected);
}

// Covers the three "A" unit labels beside the current spins. Their font is compared with
// wxNORMAL_FONT attribute by attribute, so the expected point size follows the desktop's setting
// and is not a fixed number.
TEST(PageAdvanced, UnitLabelsHaveTheirOwnNormalFont)
{
    PageFrame<BareFrame> f;
    for (const char* name : {"m_staticText31111", "m_staticText311111", "m_staticText3111111"}) {
        SCOPED_TRACE(name);
        const wxFont font = f->Window(name)->GetFont();
        // The size is taken from wxNORMAL_FONT at run time, because a typed number would hold on
        // some desktops and fail on others.
        EXPECT_EQ(font.GetPointSize(), wxNORMAL_FONT->GetPointSize());
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
        EXPECT_FALSE(font.GetUnderlined());
    }
}

// The current spins show "---" before any value is known; the numbers the
// record brings replace it, and reading them back gives those numbers.
TEST(PageAdvanced, CurrentSpinsShowDashesUntilAValueIsWritten)
{
    PageFrame<BareFrame> f;
    // Each number lies inside its spin's range: 600 in 1 to 655, 12 in 1 to 65, and 0 at the very
    // bottom of 0 to 655. The last is the delicate case. GetValue() already reads 0 there while
    // the dashes stand, so writing 0 changes no number and must still replace the text.
    struct Row {
        const char* member;
        int value;
    } rows[] = {{"m_spinCtrlCurLimit", 600}, {"m_spinCtrlCurMinTorque", 12}, {"m_spinCtrlCurTorqueNeg0", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        auto* spin = dynamic_cast<wxSpinCtrl*>(f->Window(r.member));
        // Stops the whole test if the member is missing or is no spin control, since every
        // following line uses the pointer.
        ASSERT_NE(spin, nullptr);
        // Must come before SetValue(), which replaces the dashes for good in this frame.
        EXPECT_EQ(U8(spin->GetTextValue()), "---");
        spin->SetValue(r.value);
        // Number and text are read separately because they can differ in these controls: before
        // the write the text is "---" while the number is the minimum. After it, for example with
        // 600, both have to say 600.
        EXPECT_EQ(spin->GetValue(), r.value);
        EXPECT_EQ(U8(spin->GetTextValue()), std::to_string(r.value));
    }
}

// Showing the window and bringing the page to the front makes GTK realize and draw the spins,
// which is a moment when a spin button may rewrite its text from its number. The dashes must still
// stand afterwards, or the user would see the minimum as if it were a known value.
TEST(PageAdvanced, DashesSurviveShowingTheWindow)
{
    PageFrame<BareFrame> f;
    f->Show();
    auto* nb = dynamic_cast<wxNotebook*>(f->Window("m_notebook"));
    // Notebook pages count from 0, so this is the third page. The pages with index 0 and 1 are
    // covered by the tests for "Generelles" and "Spezielles".
    nb->SetSelection(2);
    // The page change and the drawing it causes are worked off here. Reading the text earlier
    // would not show whether the dashes outlive them.
    ZorPumpEvents();
    for (const char* name : {"m_spinCtrlCurLimit", "m_spinCtrlCurMinTorque", "m_spinCtrlCurTorqueNeg0"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(U8(dynamic_cast<wxSpinCtrl*>(f->Window(name))->GetTextValue()), "---");
    }
}

// Spin controls keep GTK's natural width, so their buttons stay visible.
TEST(PageAdvanced, SpinControlsAreNotNarrowerThanTheirNaturalWidth)
{
    PageFrame<BareFrame> f;
    f->Show();
    dynamic_cast<wxNotebook*>(f->Window("m_notebook"))->SetSelection(2);
    ZorPumpEvents();
    for (wxWindow* w : f->Window("m_panelAdvanced")->GetChildren()) {
        auto* spin = dynamic_cast<wxSpinCtrl*>(w);
        // The cast gives null for children of other kinds, and those are skipped. Spins whose own
        // shown flag is off are skipped too, because the sizer gives hidden windows no size to
        // measure; here these are m_spinCtrlMinPeriod and m_spinCtrlMaxPeriod.
        if (!spin || !spin->IsShown())
            continue;
        SCOPED_TRACE(MemberName(*f.frame, spin));
        // Wider is allowed, because items placed with "exp", such as m_spinCtrlStZeroID2, are
        // stretched to the width of their column.
        EXPECT_GE(spin->GetSize().x, spin->GetBestSize().x);
    }
}

// A hidden window must not leave a gap on the page. The test looks at a sizer whose items are all
// hidden and at one hidden item among visible ones.
TEST(PageAdvanced, HiddenControlsTakeNoSpace)
{
    PageFrame<BareFrame> f;
    f->Show();
    ZorPumpEvents();
    auto* grid = f->Sizer("fgSizerInternal1");
    ASSERT_NE(grid, nullptr);
    // A sizer leaves hidden items out of its minimum size together with their borders. With one
    // visible item the size would be at least that item plus its 5 pixel borders, so exactly 0 x 0
    // is expected.
    EXPECT_EQ(grid->GetMinSize(), wxSize(0, 0)) << "all five items are hidden";
    // GetItem() searches only the direct items of the sizer by default. That suffices here,
    // because the tree places m_checkBoxPosAnalog directly in the group and not in a nested sizer.
    wxSizerItem* analog = f->Sizer("sbSizerAdvancedFeatures")->GetItem(f->Window("m_checkBoxPosAnalog"));
    ASSERT_NE(analog, nullptr);
    EXPECT_FALSE(analog->IsShown());
}

TEST(PageAdvanced, EventsReachTheirHandlers)
{
    // Each entry names the control, the event it sends and the handler that must receive it. The
    // stick handlers OnSpinCtrlStZeroUpdated and OnSpinCtrlRangeUpdated are also wired to
    // m_spinCtrlStZero and m_spinCtrlStRange on the page "Spezielles", so a change in either of
    // them touches both pages.
    CheckPageWiring("m_panelAdvanced", {
        {"m_checkBoxTorqueControl", wxEVT_COMMAND_CHECKBOX_CLICKED, "OnTorqueTypeChoice"},
        {"m_spinCtrlFineCalibrationIOffsetFract", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlIOffsetFractUpdated"},
        {"m_spinCtrlFineCalibrationIGain", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlIGainUpdated"},
        {"m_choiceTeleType", wxEVT_COMMAND_CHOICE_SELECTED, "OnChoiceTeleType"},
        {"m_SigInType", wxEVT_COMMAND_CHOICE_SELECTED, "OnSigInTypeChoice"},
        {"m_spinCtrlStZeroID2", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlStZeroUpdated"},
        {"m_spinCtrlStRangeID2", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlRangeUpdated"},
        {"m_checkBoxLockRCSetup", wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxLockSetupClicked"},
    });
}

TEST(PageAdvanced, PublicMembersAreSet)
{
    PageFrame<BareFrame> f;
    // Parameter editing reaches these groups from outside the class.
    MainFrame* base = f.frame;
    // Read through a pointer to MainFrame, so this compiles only while the member is accessible
    // from outside that class. The second operand finds the sizer by name, which shows that the
    // member and the sizer in the window are the same object.
    EXPECT_EQ(base->fgSizerNegCurrentControl, f->Sizer("fgSizerNegCurrentControl"));
    // Needed beside the equality above, which two null pointers would also satisfy.
    EXPECT_NE(base->fgSizerNegCurrentControl, nullptr);
    EXPECT_NE(base->sbSizerTeleOpt, nullptr);
    EXPECT_NE(base->sbSizerComOptions, nullptr);
    EXPECT_NE(base->sbSizerAdvancedFeatures, nullptr);
    // Ties the named top sizer to the panel: it is the one the panel really uses for its layout,
    // and the first line of the expected tree describes it.
    EXPECT_EQ(f->Window("m_panelAdvanced")->GetSizer(), f->Sizer("fgSizerPanelAdvanced"));
}

TEST(PageAdvanced, NothingIsCutOffAtTheStartSize)
{
    // The 2 is this page's notebook index, the same one that the tests above pass to
    // SetSelection(). It has to follow if a page is inserted before this one.
    CheckPageNotCutOff("m_panelAdvanced", 2);
}

}  // namespace
