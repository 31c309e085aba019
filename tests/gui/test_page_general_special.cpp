// The notebook pages "Generelles" and "Spezielles" of the main window,
// checked in the live window against tables typed from the pages' design:
// every control with its texts, items, ranges, states, tooltip and help
// text; the panel's children in creation order; the sizer tree with the
// placement of every item; the wiring of every control event; the layout of
// both pages in the window at its start size.
#include "FrameAccess.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/cshelp.h>
#include <wx/statline.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {


// Builds the main window, reads two of its notebook pages back and compares them with typed
// tables. kPages ties each page to its panel, its control table and its sizer tree, and most tests
// simply loop over it. CheckControl() compares one live control with its row, while Describe(),
// Placement() and DumpTree() turn live sizers into the same text lines as the typed trees.
// PageWiring() lists the expected connections, which the event tests look up through
// WiredHandlers(). Tests that measure positions show the frame, select the page and pump events
// first, because the geometry is settled only then.
struct Range {
    int min;
    int max;
    int value;
};

// One control as designed. Fields left out mean: no text, no items, no
// range, default size, enabled, no tooltip, no help text.
struct ControlRow {
    // The name under which the frame finds the window. It must also match the name used in the
    // sizer tree and in PageWiring(), since those tables are joined by this text alone.
    const char* member;
    // Compared with the class name wxWidgets reports, and also the switch that selects the branch
    // in CheckControl() and the events in EventsOfKind().
    const char* kind;                     // class name
    // Stays null for sliders, choices and static lines, where CheckControl() does not read it.
    // Other kinds must set it, if only to "". For a spin control "" has a meaning of its own: the
    // field shows its number.
    const char* text = nullptr;           // label, initial text or spin value text
    // Must stay empty for kinds without an item list, which CheckControl() verifies, so items
    // entered in the wrong row are noticed.
    std::vector<const char*> items = {};  // choice and radio box items
    // For item lists this is an index from 0, and -1 stands for no selection. A radio button has
    // no items, so the same field carries its state there.
    int selection = -1;                   // choice/radio box item; radio button: 1 selected, 0 not
    // Required for spin controls and sliders; CheckControl() stops with a failure if it is
    // missing. The value may lie below min for a spin control, where the expectation is raised to
    // min, but not for a slider.
    std::optional<Range> range = {};      // spin control and slider
    // Compared with the window's minimum size, where -1 leaves one direction open. A spin control
    // is the exception: a size entered for it documents the design, and the live control is
    // expected to have no minimum.
    wxSize size = wxDefaultSize;          // designed (minimum) size
    wxSize maxSize = wxDefaultSize;
    // Only text fields use it, and every text field needs it. With null, CheckControl() compares
    // an empty string with "single line, editable" and fails.
    const char* look = nullptr;           // text fields: "single line, editable", "multi-line", "read-only"
    // The control's own flag, independent of whether its panel or frame is enabled.
    bool enabled = true;
    // Null demands that the control has no tooltip object at all, which is stricter than an empty
    // tooltip text.
    const char* tooltip = nullptr;
    const char* help = nullptr;
};

// ---------------------------------------------------------------------------
// Page "Generelles", controls in creation order.
// ---------------------------------------------------------------------------
const std::vector<ControlRow>& GeneralControls()
{
    // Ten of these rows start disabled: the status field, six rows for the throttle response and
    // three for the fan output. InitialStateCounts holds that total as a number of its own, so
    // both places change together. The order of the rows must match the order of the "m_" lines in
    // kGeneralTree, and ChildrenInCreationOrder compares the two.
    static const std::vector<ControlRow> rows = {
        {.member = "m_radioBoxModeSetting", .kind = "wxRadioBox", .text = "Modus Einstellung",
         .items = {"1: (Heli)Ext.-Gov.", "2: (Heli)Gov.", "3: (Heli)Gov. Store", "4: (Plane)E-Segler", "5: (Plane)Motor", "6: (Plane)F3A", "Frei (Vorsicht!)"},
         .selection = 6,
         .tooltip = "Ext. Gov.: (z.B. V-Stabi oder anderes FBL System mit Drehzahlregler)\nGov.: Normal governor mode\nGov. Store: (für reproduzierbare Drehzahlen (muss eingelernt werden)\nGlider: E-Segler mit Klappluftschraube(Normal-Bremse ist aktiv)\nMotor: Normaler Motor-Modus ohne Bremse\nF3A: Spezieller Kunstflug Motor Mode mit Teil-Bremsung der Luftschraube"},
        {.member = "m_checkBoxInvertSpinDir", .kind = "wxCheckBox", .text = "Drehrichtungsumkehr",
         .tooltip = "Funktioniert ab Version V1.03500"},
        {.member = "m_radioBoxPowerCut", .kind = "wxRadioBox", .text = "Abregel-Art",
         .items = {"Off", "Slow down", "Cut off"}, .selection = 1,
         .tooltip = "Verhalten der Leistungsrücknahme bei leerem Akku"},
        {.member = "m_staticTextPerCell", .kind = "wxStaticText", .text = "Pro Zelle:",
         .tooltip = "Einzelzellenspannung bei der abgeregelt/Abgeschaltet wird, wirksam wenn eine der Lithium-Zellen-Arten ausgewählt ist"},
        {.member = "m_choiceCutOffVolt", .kind = "wxChoice",
         .items = {"2.9V/2.2V", "3.0V/2.3V", "3.1V/2.4V", "3.2V/2.5V", "3.3V/2.6V", "3.4V/2.7V"}, .selection = 3,
         .tooltip = "Einzelzellenspannung bei der abgeregelt/Abgeschaltet wird, wirksam wenn eine der Lithium-Zellen-Arten ausgewählt ist",
         .help = "The voltage per cell to slow down or cut off, only if one of the Li-Type is selected"},
        {.member = "m_checkBoxFixedVoltage", .kind = "wxCheckBox", .text = "Fix:",
         .tooltip = "Manuell eingestellte Abregelspannung z.B. für HV-Lipos"},
        {.member = "m_textCtrlFixedVoltage", .kind = "wxTextCtrl", .text = "", .look = "single line, editable",
         .tooltip = "Feste Abregel/Abschaltspannung"},
        {.member = "m_staticText22", .kind = "wxStaticText", .text = "V"},
        {.member = "m_radioBtnAccuNixx", .kind = "wxRadioButton", .text = "NiXX", .selection = 0},
        {.member = "m_radioBtnAccuLiFe", .kind = "wxRadioButton", .text = "LiFe", .selection = 0},
        {.member = "m_radioBtnAccuLiPo", .kind = "wxRadioButton", .text = "LiPo", .selection = 1,
         .tooltip = "Automatische Zellenzahlerkennung bei vollem Li-Akku"},
        {.member = "m_radioBtnAccuLiPoHV", .kind = "wxRadioButton", .text = "LiPo+HV", .selection = 0,
         .tooltip = "Sichere Auto-Erkennung geht nur bis max. 6 Cells from 4,15V-4,32"},
        {.member = "m_staticTextCellCount", .kind = "wxStaticText", .text = "Zellenzahl"},
        {.member = "m_choiceCellCount", .kind = "wxChoice",
         .items = {"Auto", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}, .selection = 0,
         .tooltip = "Auswahl ob fixe Zellenzahl oder Automatische Erkennung",
         .help = "selects if cell-count is fixed to a number or autoetect"},
        {.member = "m_radioBtnAccuCustom", .kind = "wxRadioButton", .text = "Freie Einst.", .selection = 0,
         .tooltip = "Frei definierter Akku, fixe Schwelle muss definiert werden!"},
        {.member = "m_staticTextTiming", .kind = "wxStaticText", .text = "FixTiming"},
        {.member = "m_choiceTiming", .kind = "wxChoice",
         .items = {"0°", "6°", "12°", "18°", "24°", "30°"}, .selection = 3, .size = {80, -1}},
        {.member = "m_checkBoxAutotiming", .kind = "wxCheckBox", .text = "Autotiming",
         .tooltip = "Automatische Timinganpassung während des Betriebs"},
        {.member = "m_choiceAutotimingStrength", .kind = "wxChoice",
         .items = {"Normal", "Wirkungsgrad", "Leistung", "Extrem"}, .selection = 0},
        {.member = "m_staticline1", .kind = "wxStaticLine"},
        {.member = "m_staticTextStartPwmFreq", .kind = "wxStaticText", .text = "Start PWM Freq."},
        {.member = "m_spinCtrlStartPwmFreq", .kind = "wxSpinCtrl", .text = "", .range = Range{8, 64, 18}, .size = {80, -1},
         .tooltip = "Je niedriger die Motorinduktivität desto höher sollte die PWM-Frequenz gewählt werden!"},
        {.member = "m_staticTextPwmFreq", .kind = "wxStaticText", .text = "Ref./Betr. PWM Freq."},
        {.member = "m_spinCtrlPwmFreq", .kind = "wxSpinCtrl", .text = "", .range = Range{8, 64, 40}, .size = {80, -1},
         .tooltip = "Je niedriger die Motorinduktivität desto höher sollte die PWM-Frequenz gewählt werden!"},
        {.member = "m_staticline4", .kind = "wxStaticLine"},
        {.member = "m_checkBoxFreeWheel", .kind = "wxCheckBox", .text = "Akt. Freilauf erlaubt",
         .tooltip = "Regler nutzt aktiven Freilauf um die wärmeentwicklung im Teillast zu reduzieren\nAktiver Freilauf zur Reduktion der Teillast-Erwärmung"},
        {.member = "m_checkBoxFreeWheelAlwaysOn", .kind = "wxCheckBox", .text = "immer Akt. Freilauf",
         .tooltip = "Wenn dies ausgewählt ist bleibt der Akt. Freilauf dauerhaft an, Bremseffekte bei Gasrücknahme treten ggf. auf"},
        {.member = "m_staticTextBeepLoud", .kind = "wxStaticText", .text = "Beep Lautstärke"},
        {.member = "m_spinCtrlBeepLoud", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 100, 50}, .size = {80, -1},
         .tooltip = "Lautstärke des Motor-Pieps"},
        {.member = "m_staticText971", .kind = "wxStaticText", .text = "FW Ver.:"},
        {.member = "m_textCtrlFWVersion", .kind = "wxTextCtrl", .text = "", .look = "single line, editable",
         .tooltip = "App Version"},
        {.member = "m_staticText97", .kind = "wxStaticText", .text = "Typ:", .size = {30, -1}, .maxSize = {30, -1}},
        {.member = "m_textCtrlType", .kind = "wxTextCtrl", .text = "", .look = "single line, editable",
         .tooltip = "Name des Produkts"},
        {.member = "m_staticTextStatus", .kind = "wxStaticText", .text = "Aktionen/Meldungen"},
        {.member = "m_textCtrlStatus", .kind = "wxTextCtrl",
         .text = "Klicken Sie Verbinden und stecken Sie den Regler polungsrichtig an den Akku.\nDer USB-Adapter muss mit dem Regler und dem PC verbunden sein",
         .size = {-1, 110}, .look = "multi-line", .enabled = false, .tooltip = "Aktueller Status"},
        {.member = "m_staticTextPwmMin", .kind = "wxStaticText", .text = "Min:",
         .tooltip = "die Mindestleistung des Motors um ihn loszudrehen"},
        {.member = "m_spinCtrlPwmMin", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 26, 0}, .size = {50, -1},
         .tooltip = "die Mindestleistung des Motors um ihn loszudrehen",
         .help = "The initial torque before any first start"},
        {.member = "m_staticTextPwmMax", .kind = "wxStaticText", .text = "Max:"},
        {.member = "m_spinCtrlPwmMax", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 31, 0}, .size = {0, -1},
         .tooltip = "Maximale Startleistung des Motors (Begrenzung!)",
         .help = "Maximal Startleistung - The maximum start-power allowed"},
        {.member = "m_staticTextStartupBehave", .kind = "wxStaticText", .text = "Anlauftyp",
         .tooltip = "Verhalten der ersten Motorbewegung nach Start"},
        {.member = "m_choiceStartupBehave", .kind = "wxChoice",
         .items = {"Normal", "Smooth", "Reserved1", "Smooth Slow", "Reserved2", "Hohes Moment", "n.u.", "n.u.", "n.u."}, .selection = 0,
         .tooltip = "Verhalten der ersten Motorumdrehungen in der Startphase"},
        {.member = "m_staticText753", .kind = "wxStaticText", .text = ""},
        {.member = "m_choiceSpinnUp", .kind = "wxChoice",
         .items = {"Slow", "Middle", "Fast", "User def.", "Scale"}, .selection = 3, .size = {110, -1}},
        {.member = "m_staticTextThrRespStart", .kind = "wxStaticText", .text = "Gasannahme zu Beginn:", .enabled = false},
        {.member = "m_spinCtrlThrRespStart", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 100, 35}, .size = {60, -1}, .enabled = false,
         .tooltip = "Je höher desto schneller der Hochlauf gleich zu begin, bei heli normalerweise nicht höher als 4!"},
        {.member = "m_staticTextThrRespRun", .kind = "wxStaticText", .text = "Gasannahme Endwert/Bailout:", .enabled = false},
        {.member = "m_spinCtrlThrRespRun", .kind = "wxSpinCtrl", .text = "", .range = Range{1, 200, 70}, .size = {60, -1}, .enabled = false,
         .tooltip = "Gasannahme nach dem Hochlauf, je höher desto schneller, dies bestimmt bei Heli-Modus auch die Gasannahme bei Auro-Abbruch(Bailout)!"},
        {.member = "m_staticTextThrRespExpo", .kind = "wxStaticText", .text = "Übergangs-Geschwindigkeit:", .enabled = false},
        {.member = "m_spinCtrlThrRespFade", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 250, 120}, .size = {60, -1}, .enabled = false,
         .tooltip = "Überblendungsgeschwindigkeit der Gasannahme von Begin bis Ende"},
        {.member = "m_staticText68", .kind = "wxStaticText", .text = "zeitlicher Verlauf  0-100%"},
        {.member = "m_buttonSpinUp", .kind = "wxButton", .text = "Grafik",
         .tooltip = "Hochlaufzeit bis 100%: Auf die Zeit klicken für einen Hochlaufrechner"},
        {.member = "m_staticTextBecVoltage", .kind = "wxStaticText", .text = "BEC Spannung"},
        {.member = "m_sliderBECVoltage", .kind = "wxSlider", .range = Range{48, 84, 50}, .size = {100, -1}},
        {.member = "m_textCtrlBecVoltage", .kind = "wxTextCtrl", .text = "?,?", .look = "single line, editable",
         .tooltip = "BEC Spannung falls verfügbar(nicht abei allen Reglern)"},
        {.member = "m_staticText54", .kind = "wxStaticText", .text = "Volt"},
        {.member = "m_staticTextFanVoltage", .kind = "wxStaticText", .text = "Lüfterausgang", .enabled = false},
        {.member = "m_sliderFANVoltage", .kind = "wxSlider", .range = Range{20, 90, 23}, .size = {100, -1}, .enabled = false},
        {.member = "m_textCtrlFanVoltage", .kind = "wxTextCtrl", .text = "Auto: Temp", .look = "single line, editable", .enabled = false,
         .tooltip = "BEC Spannung falls verfügbar(nicht abei allen Reglern)"},
        {.member = "m_radioBoxBrakeType", .kind = "wxRadioBox", .text = "Bremse Typ",
         .items = {"Off", "Normal", "Acro"}, .selection = 1},
        {.member = "m_staticTextBrakeStrength", .kind = "wxStaticText", .text = "Bremshärte"},
        {.member = "m_spinCtrlBrakeStrength", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 80, 26}, .size = {80, -1},
         .tooltip = "Wert der betimmt wie schnell die Bremse greift"},
        {.member = "m_staticText96", .kind = "wxStaticText", .text = ""},
        {.member = "m_staticTextBrakeSpeed", .kind = "wxStaticText", .text = "Bremse Limitierung (%)"},
        {.member = "m_spinCtrlBrakeLimit", .kind = "wxSpinCtrl", .text = "", .range = Range{1, 100, 100}, .size = {80, -1},
         .tooltip = "Maximale PWM beim Bremsen in Prozent"},
    };
    // Returns the one table by reference, so the loops over it in the various tests do not copy
    // the rows.
    return rows;
}

// ---------------------------------------------------------------------------
// Page "Spezielles", controls in creation order.
// ---------------------------------------------------------------------------
const std::vector<ControlRow>& SpecialControls()
{
    // Seven rows start disabled, which InitialStateCounts repeats as a number. Some spins are
    // designed with a start value below their range, such as m_spinCtrlGovPValue with 1 to 10 and
    // value 0. The row keeps the designed 0, and CheckControl() works out that the live control
    // must read 1. Blanks inside the texts count, for example the one at the end of "Gov.(Heli) ".
    static const std::vector<ControlRow> rows = {
        {.member = "m_radioBoxRpm", .kind = "wxRadioBox", .text = "Drehz. Regler",
         .items = {"Off", "Gov.(Heli) ", "Gov. store(Heli)"}, .selection = 0},
        {.member = "m_checkBoxGovStoreTeachedIn", .kind = "wxCheckBox", .text = "Gov. Store eingelernt"},
        {.member = "m_staticTextPGain1", .kind = "wxStaticText", .text = "P-Wert"},
        {.member = "m_spinCtrlGovPValue", .kind = "wxSpinCtrl", .text = "", .range = Range{1, 10, 0}},
        {.member = "m_staticTextIGain1", .kind = "wxStaticText", .text = "I-Wert"},
        {.member = "m_spinCtrlGovIValue", .kind = "wxSpinCtrl", .text = "", .range = Range{1, 10, 0}},
        {.member = "m_checkBoxF3CAuro", .kind = "wxCheckBox", .text = "F3C-Auro", .enabled = false,
         .tooltip = "Motor geht ab ca. 30% Gasvorwahl komplett aus und verbleibt in Autorotations-Mode stellen Sie das Bailout/Auro Gas auf ca. 25% um einen schnelleren Hochlauf als normal zu erreichen."},
        {.member = "m_staticTextMotConst", .kind = "wxStaticText", .text = "Motor Konst.",
         .tooltip = "Repräsentiert das Kv(nicht absolut) des Motors"},
        {.member = "m_textCtrlMotConst", .kind = "wxTextCtrl", .text = "", .look = "single line, editable", .enabled = false},
        {.member = "m_staticTextPGain", .kind = "wxStaticText", .text = "P-Wert"},
        {.member = "m_spinCtrlGovPGain", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 255, 0}, .size = {80, -1}},
        {.member = "m_staticTextIGain", .kind = "wxStaticText", .text = "I-Wert"},
        {.member = "m_spinCtrlGovIGain", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 255, 0}, .size = {80, -1}},
        {.member = "m_staticTextPt1Gain", .kind = "wxStaticText", .text = "Kpt1"},
        {.member = "m_spinCtrlGovPt1Gain", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 255, 0}, .size = {80, -1}},
        {.member = "m_staticTextPt1Trim", .kind = "wxStaticText", .text = "1/T pt1"},
        {.member = "m_spinCtrlPt1", .kind = "wxSpinCtrl", .text = "78", .range = Range{1, 255, 78}, .size = {80, -1}},
        {.member = "m_staticTextGovSpeed", .kind = "wxStaticText", .text = "Gov. Speed(ms)"},
        {.member = "m_textCtrlGovSpeed", .kind = "wxTextCtrl", .text = "", .look = "single line, editable", .enabled = false},
        {.member = "m_staticline16", .kind = "wxStaticLine"},
        {.member = "m_staticline171", .kind = "wxStaticLine"},
        {.member = "m_staticTextPoles", .kind = "wxStaticText", .text = "Magnetanzahl (Pole)"},
        {.member = "m_spinCtrlPoles", .kind = "wxSpinCtrl", .text = "", .range = Range{2, 200, 2},
         .tooltip = "Motor Polpaarzahlx2 bzw. Anzahl einzelner Pole/Magnete"},
        {.member = "m_staticTextMotPinTooth", .kind = "wxStaticText", .text = "Motorritzel Zähnezahl"},
        {.member = "m_spinCtrlMotPinTooths", .kind = "wxSpinCtrl", .text = "", .range = Range{1, 255, 1},
         .tooltip = "Ritzel Zähnezahl (1 wenn kein Getriebe)"},
        {.member = "m_staticTextMainPinTooth", .kind = "wxStaticText", .text = "Haupzahnrad Zähnezahl"},
        {.member = "m_spinCtrlMainPinTooths", .kind = "wxSpinCtrl", .text = "", .range = Range{1, 1800, 1},
         .tooltip = "Hauptzahnrad, Anzahl Zähne (1 wenn kein Getriebe)"},
        {.member = "m_staticText86", .kind = "wxStaticText", .text = "Übersetzung",
         .tooltip = "Resultierende Getriebeübersetzung, hinweis: Bei mehrstufigen getrieben ist mit dem verhältnis von Ritzel und Hauptzahnrad das Verhältnis einzustellen"},
        {.member = "m_staticText90", .kind = "wxStaticText", .text = "1:"},
        {.member = "m_textCtrlGearRatio", .kind = "wxTextCtrl", .text = "1", .look = "single line, editable", .enabled = false},
        {.member = "m_staticline17", .kind = "wxStaticLine"},
        {.member = "m_staticline181", .kind = "wxStaticLine"},
        {.member = "m_staticText23", .kind = "wxStaticText", .text = "Drossel (%)"},
        {.member = "m_spinCtrlDemand", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 100, 83},
         .tooltip = "Regleröffnung für die zu berechnene Drehzahl: Gov. Store muss eingelernt sein!"},
        {.member = "m_buttonCalcRpm", .kind = "wxButton", .text = "Berechnen", .enabled = false},
        {.member = "m_staticText24", .kind = "wxStaticText", .text = "RPM"},
        {.member = "m_textCtrlResultRpm", .kind = "wxTextCtrl", .text = "", .look = "read-only",
         .tooltip = "Rotordrehzahl bei obenstehender Regleröffnung im aktuellen Gov. Store"},
        {.member = "m_staticTextStZero", .kind = "wxStaticText", .text = "Knüppelnull(µs)"},
        {.member = "m_spinCtrlStZero", .kind = "wxSpinCtrl", .text = "1000", .range = Range{600, 1900, 1000},
         .tooltip = "Experteneinstellung!\nFeinanpassung Knüppelneutralstellung"},
        {.member = "m_staticTextStRange", .kind = "wxStaticText", .text = "Knüppelweg(µs)"},
        {.member = "m_spinCtrlStRange", .kind = "wxSpinCtrl", .text = "1000", .range = Range{300, 1500, 1000},
         .help = "Experteneinstellung!\nWirksamer Gasbereich ab Neutralstellung"},
        {.member = "m_staticTextPpmPeriod", .kind = "wxStaticText", .text = "Ppm-Periode(us)"},
        {.member = "m_spinCtrlPpmPeriod", .kind = "wxSpinCtrl", .text = "18000", .range = Range{2500, 65000, 18000},
         .tooltip = "Impuls-Periodendauer (Gemessen oder Manuell eingestellt) Hat bei abgeschalteter Drehzahlregelung Einfluss auf die Geschwindigkeit der Gasannahme!\n Muss normalerweise NIEMALS eingestellt werden dient nur als Anzeige"},
        {.member = "m_staticlineStickVal", .kind = "wxStaticLine"},
        {.member = "m_staticTextExtPin", .kind = "wxStaticText", .text = "Ext Bin Eing."},
        {.member = "m_choiceExtPin", .kind = "wxChoice", .items = {"None", "Direction", "Killswitch"}, .selection = 0},
        {.member = "m_staticlineStickVal2", .kind = "wxStaticLine"},
        {.member = "m_checkBoxEnaRev", .kind = "wxCheckBox", .text = "Rev. via Stick", .enabled = false},
        {.member = "m_staticTextKv", .kind = "wxStaticText", .text = "Rpm/V (KV)"},
        {.member = "m_textCtrlMotoKv", .kind = "wxTextCtrl", .text = "", .look = "single line, editable",
         .tooltip = "Rpm/V Konstante, bezogen auf die Wellendrehzahl, Achtung der Wert hier stimmt nur wenn die richtige Polzahleingetragen ist!"},
        {.member = "m_staticTextLambda", .kind = "wxStaticText", .text = "Flux El. [Vs]"},
        {.member = "m_textCtrlMotoLambda", .kind = "wxTextCtrl", .text = "", .look = "single line, editable", .enabled = false,
         .tooltip = "Kontroll-Anzeige des Motor-Fluss in Weber, immer zuerst polzahl und dann KV einstellen"},
        {.member = "m_staticText105", .kind = "wxStaticText", .text = "Rs[mΩ]"},
        {.member = "m_textCtrlRi", .kind = "wxTextCtrl", .text = "", .look = "single line, editable",
         .tooltip = "Stator DC-Widerstand"},
        {.member = "m_staticText106", .kind = "wxStaticText", .text = "Lq [mH]"},
        {.member = "m_textCtrlLi", .kind = "wxTextCtrl", .text = "", .look = "single line, editable",
         .tooltip = "Stator-Induktivität"},
        {.member = "m_staticline14", .kind = "wxStaticLine"},
        {.member = "m_staticline15", .kind = "wxStaticLine"},
        {.member = "m_staticText1131", .kind = "wxStaticText", .text = "Sensorless"},
        {.member = "m_staticText114", .kind = "wxStaticText", .text = "FOC"},
        {.member = "m_staticText107", .kind = "wxStaticText", .text = "Obs.Gain"},
        {.member = "m_textCtrlObsGain", .kind = "wxTextCtrl", .text = "", .look = "single line, editable",
         .tooltip = "Für Automatische Einstellung hier 0 eintragen"},
        {.member = "m_checkBoxUseFOC", .kind = "wxCheckBox", .text = "Force",
         .tooltip = "Achtung nur wenn alle Parameter des Motors stimmig sind kann das funktionieren!"},
        {.member = "m_staticText1071", .kind = "wxStaticText", .text = "FOC"},
        {.member = "m_staticline182", .kind = "wxStaticLine"},
        {.member = "m_staticText125", .kind = "wxStaticText", .text = "Hall Muster"},
        {.member = "m_staticText126", .kind = "wxStaticText", .text = "Hall-Winkel"},
        {.member = "m_staticText127", .kind = "wxStaticText", .text = "001"},
        {.member = "m_spinCtrlAngle1", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 360, 0}, .size = {60, -1}},
        {.member = "m_staticText133", .kind = "wxStaticText", .text = "°"},
        {.member = "m_staticText128", .kind = "wxStaticText", .text = "010"},
        {.member = "m_spinCtrlAngle2", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 360, 0}, .size = {60, -1}},
        {.member = "m_staticText135", .kind = "wxStaticText", .text = "°"},
        {.member = "m_staticText129", .kind = "wxStaticText", .text = "011"},
        {.member = "m_spinCtrlAngle3", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 360, 0}, .size = {60, -1}},
        {.member = "m_staticText136", .kind = "wxStaticText", .text = "°"},
        {.member = "m_staticText130", .kind = "wxStaticText", .text = "100"},
        {.member = "m_spinCtrlAngle4", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 360, 0}, .size = {60, -1}},
        {.member = "m_staticText137", .kind = "wxStaticText", .text = "°"},
        {.member = "m_staticText131", .kind = "wxStaticText", .text = "101"},
        {.member = "m_spinCtrlAngle5", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 360, 0}, .size = {60, -1}},
        {.member = "m_staticText138", .kind = "wxStaticText", .text = "°"},
        {.member = "m_staticText132", .kind = "wxStaticText", .text = "110"},
        {.member = "m_spinCtrlAngle6", .kind = "wxSpinCtrl", .text = "", .range = Range{0, 360, 0}, .size = {60, -1}},
        {.member = "m_staticText139", .kind = "wxStaticText", .text = "°"},
    };
    return rows;
}

// ---------------------------------------------------------------------------
// The sizer trees, one line per item, two blanks of indent per level:
//   flex RxC [dir V|H] [grow none|all] [gcol N] [min WxH] [member]
//   box V|H [member]          group "label" [member]
//   spacer WxH                m_member (a window)
// followed by the item's placement in brackets: proportion, all or the
// bordered sides among L R T B (always 5 pixels), exp, cv, ch, right, bottom.
// Lines marked "GTK:" differ from the layout as drawn where wxWidgets 3.2 on GTK
// cannot build it as drawn.
// ---------------------------------------------------------------------------
const std::vector<std::string> kGeneralTree = {
    "flex 1x1",
    "  flex 8x4 [1 exp]",
    "    group \"Basis\" [1 exp]",
    "      flex 1x2 [0 exp]",
    "      m_radioBoxModeSetting [0 TB]",
    "      m_checkBoxInvertSpinDir [0 all]",
    "    group \"Akku Schutz\" [0 exp]",
    "      m_radioBoxPowerCut [0 TB exp]",
    "      flex 1x3 grow none [0 exp]",
    "        group \"Unterspannungsgrenze\" [1 TB exp]",
    "          flex 1x3 grow none [1 exp]",
    "            m_staticTextPerCell [0 all cv]",
    "            m_choiceCutOffVolt [0 all]",
    "            spacer 10x0 [1 exp]",
    "          flex 1x3 grow none [1 exp]",
    "            m_checkBoxFixedVoltage [0 all exp cv]",
    "            m_textCtrlFixedVoltage [0 all]",
    "            m_staticText22 [0 RTB cv]",
    "    group \"Akku Typ\" [0 exp]",
    "      box V [0]",
    "        m_radioBtnAccuNixx [0 all]",
    "        group \"\" [0]",
    "          m_radioBtnAccuLiFe [0 TB]",
    "          m_radioBtnAccuLiPo [0 RTB]",
    "          m_radioBtnAccuLiPoHV [0 RTB]",
    "          m_staticTextCellCount [0 LRT]",  // GTK: "0 LRT cv", no centring in a vertical box
    "          m_choiceCellCount [0 LRB]",
    "        m_radioBtnAccuCustom [0 all]",
    "    group \"Motor Betrieb\" [0 exp]",
    "      m_staticTextTiming [0 LRT]",
    "      m_choiceTiming [0 LRB]",
    "      m_checkBoxAutotiming [0 all]",
    "      m_choiceAutotimingStrength [0 all]",
    "      m_staticline1 [0 all exp]",
    "      box V bSizerPwmAndFreewheel [1 exp]",
    "        m_staticTextStartPwmFreq [0 all]",
    "        m_spinCtrlStartPwmFreq [0 all]",
    "        m_staticTextPwmFreq [0 LRT]",
    "        m_spinCtrlPwmFreq [0 LRB]",
    "        m_staticline4 [0 all exp]",
    "        m_checkBoxFreeWheel [0 all]",
    "      box V [0]",
    "        m_checkBoxFreeWheelAlwaysOn [0 all]",
    "      box V bSizerPwmAndFreewheel1 [0 exp]",
    "        m_staticTextBeepLoud [0 all]",
    "        m_spinCtrlBeepLoud [0 all]",
    "    group \"Info\" [1 exp]",
    "      flex 4x1 dir V [1 exp]",
    "        flex 3x1 [1 exp]",
    "          flex 2x1 dir V [1]",
    "            box H [1 exp]",
    "              m_staticText971 [0 all cv]",
    "              m_textCtrlFWVersion [0 all]",
    "            box H [1 exp]",
    "              m_staticText97 [0 all cv]",
    "              m_textCtrlType [1 all exp]",
    "        m_staticTextStatus [0 LRT exp]",
    "        m_textCtrlStatus [0 exp]",
    "    group \"Anlaufverhalten\" [0 exp]",
    "      group \"Start PWM (%)\" [0]",
    "        flex 1x2 dir V grow none [0]",
    "          flex 2x1 [1 exp]",
    "            flex 1x3 grow all gcol 2 [1 exp]",
    "              m_staticTextPwmMin [0 all cv]",
    "              spacer 38x0 [1 exp right]",
    "              m_spinCtrlPwmMin [0 exp right]",
    "            flex 1x3 grow all gcol 2 [1 exp]",
    "              m_staticTextPwmMax [0 all cv]",
    "              spacer 35x0 [1 exp]",
    "              m_spinCtrlPwmMax [0 exp right]",
    "          flex 2x1 [1 exp]",
    "            m_staticTextStartupBehave [0 all bottom]",
    "            m_choiceStartupBehave [0 all]",
    "      group \"Gas-Reaktion\" [0]",
    "        flex 6x1 dir V grow none [0]",
    "          flex 1x2 grow none [1]",
    "            m_staticText753 [0 all]",
    "            m_choiceSpinnUp [0 all right]",
    "          flex 3x3 grow none gcol 2 [1 exp]",
    "            m_staticTextThrRespStart [0 all cv]",
    "            spacer 44x0 [1 exp right]",
    "            m_spinCtrlThrRespStart [0 right]",
    "          flex 1x3 grow all gcol 2 [1 exp]",
    "            m_staticTextThrRespRun [0 all cv]",
    "            spacer 0x0 [1 exp right]",
    "            m_spinCtrlThrRespRun [0 right]",
    "          flex 1x3 grow all gcol 2 [1 exp]",
    "            m_staticTextThrRespExpo [0 all]",
    "            spacer 10x0 [1 exp right]",
    "            m_spinCtrlThrRespFade [0 right]",
    "          flex 1x4 grow all [1 exp]",
    "            m_staticText68 [0 all cv]",
    "            m_buttonSpinUp [0 all]",
    "          flex 2x2 grow all [1 exp]",
    "    group \"BEC / Lüfter\" [1 exp]",
    "      flex 3x1 fgSizerBecVoltage [0]",
    "        m_staticTextBecVoltage [0 all]",
    "        m_sliderBECVoltage [0 all]",
    "        flex 1x2 [1 exp]",
    "          m_textCtrlBecVoltage [0 all]",
    "          m_staticText54 [0 all cv]",
    "      flex 3x1 fgSizerFanControl [1 exp]",
    "        m_staticTextFanVoltage [0 all]",
    "        m_sliderFANVoltage [0 all]",
    "        flex 1x2 [1 exp]",
    "          m_textCtrlFanVoltage [0 all]",
    "    group \"Bremse Feineinst.\" [1 exp]",
    "      m_radioBoxBrakeType [0 LTB]",
    "      m_staticTextBrakeStrength [0 LRT]",
    "      flex 1x2 grow none [0]",
    "        m_spinCtrlBrakeStrength [0 LRB]",
    "        m_staticText96 [0 all]",
    "      flex 2x1 fgSizerBrakeLimit [0 exp]",
    "        m_staticTextBrakeSpeed [0 LRT]",
    "        m_spinCtrlBrakeLimit [0 LRB]",
};

// Row and column counts are those the sizer was created with, not the cells in use. In the last
// grid, "flex 7x3", both agree: a heading row with two labels and a spacer, then six rows of
// pattern, angle and degree sign, 21 cells in all. The spacer is needed there, because without it
// each following item would move up one cell.
const std::vector<std::string> kSpecialTree = {
    "flex 3x4 fgSizerSpecial",
    "  group \"Speed control\" sbSizerSpeedControl [0 exp]",
    "    m_radioBoxRpm [0 TB exp]",
    "    m_checkBoxGovStoreTeachedIn [0 all]",
    "    flex 3x2 grow none [0]",
    "      m_staticTextPGain1 [0 LTB cv]",
    "      m_spinCtrlGovPValue [0 all]",
    "      m_staticTextIGain1 [0 LTB cv]",
    "      m_spinCtrlGovIValue [0 all]",
    "      m_checkBoxF3CAuro [0 all]",
    "    flex 12x2 fgSizerGovExpertParams [1 exp]",
    "      m_staticTextMotConst [0 LTB cv]",
    "      m_textCtrlMotConst [0 all]",
    "      m_staticTextPGain [0 LTB cv]",
    "      m_spinCtrlGovPGain [0 all]",
    "      m_staticTextIGain [0 LTB cv]",
    "      m_spinCtrlGovIGain [0 all]",
    "      m_staticTextPt1Gain [0 all cv]",
    "      m_spinCtrlGovPt1Gain [0 all]",
    "      m_staticTextPt1Trim [0 LRT cv]",
    "      m_spinCtrlPt1 [0 all]",
    "      m_staticTextGovSpeed [0 LTB cv]",
    "      m_textCtrlGovSpeed [0 all]",
    "      m_staticline16 [0 all exp]",
    "      m_staticline171 [0 all exp]",
    "  group \"Getriebeeinstellungen\" [1 exp]",
    "    flex 5x2 [0]",
    "      m_staticTextPoles [0 all cv]",
    "      m_spinCtrlPoles [0 all]",
    "      m_staticTextMotPinTooth [0 all cv]",
    "      m_spinCtrlMotPinTooths [0 all]",
    "      m_staticTextMainPinTooth [0 all cv]",
    "      m_spinCtrlMainPinTooths [0 all]",
    "      m_staticText86 [0 all cv]",
    "      box H [0]",
    "        m_staticText90 [0 all cv]",
    "        m_textCtrlGearRatio [0 RTB exp]",
    "      m_staticline17 [0 all exp]",
    "      m_staticline181 [0 all exp]",
    "    flex 1x3 grow none fgSizerRpmCalc [0]",
    "      group \"RPM-Rechner\" sbSizerRpmEstimate [1 exp]",
    "        flex 2x2 [0]",
    "          m_staticText23 [0 all cv]",
    "          m_spinCtrlDemand [0 all]",
    "        m_buttonCalcRpm [0 all exp]",  // GTK: "0 all exp ch", no centring with expanding
    "        box H [1 exp]",
    "          m_staticText24 [0 RTB cv]",
    "          m_textCtrlResultRpm [1 exp]",  // GTK: "1 exp cv", no centring with expanding
    "  group \"Knüppelwerte\" sbSizerStickValues [1 exp]",
    "    flex 6x1 min 100x-1 [0]",
    "      m_staticTextStZero [0 all cv]",
    "      m_spinCtrlStZero [0 LRB exp]",
    "      m_staticTextStRange [0 all cv]",
    "      m_spinCtrlStRange [0 LRB exp]",
    "      m_staticTextPpmPeriod [0 all]",
    "      m_spinCtrlPpmPeriod [0 all]",
    "    m_staticlineStickVal [0 all exp]",
    "    m_staticTextExtPin [0 all]",
    "    m_choiceExtPin [0 all]",
    "    m_staticlineStickVal2 [0 all exp]",
    "    m_checkBoxEnaRev [0 LRB]",
    "  group \"Motor Parameter\" sbSizerMotorSpecific [1 exp]",
    "    flex 0x2 fgSizerMotorSpecific [1 exp]",  // GTK: declared 7x2, holds eight rows
    "      m_staticTextKv [0 all cv]",
    "      m_textCtrlMotoKv [0 all]",
    "      m_staticTextLambda [0 all cv]",
    "      m_textCtrlMotoLambda [0 all]",
    "      m_staticText105 [0 all cv]",
    "      m_textCtrlRi [0 all]",
    "      m_staticText106 [0 all cv]",
    "      m_textCtrlLi [0 all]",
    "      m_staticline14 [0 all exp]",
    "      m_staticline15 [0 all exp]",
    "      m_staticText1131 [0 all]",
    "      m_staticText114 [0 all]",
    "      m_staticText107 [0 all cv]",
    "      m_textCtrlObsGain [0 all cv]",
    "      m_checkBoxUseFOC [0 all cv]",
    "      m_staticText1071 [0 all cv]",
    "    m_staticline182 [0 all exp]",
    "    flex 7x3 [1]",
    "      m_staticText125 [0 all]",
    "      m_staticText126 [0 all]",
    "      spacer 0x0 [1 exp]",
    "      m_staticText127 [1 all]",
    "      m_spinCtrlAngle1 [0 all]",
    "      m_staticText133 [0 all]",
    "      m_staticText128 [0 all]",
    "      m_spinCtrlAngle2 [0 all]",
    "      m_staticText135 [0 all]",
    "      m_staticText129 [0 all]",
    "      m_spinCtrlAngle3 [0 all]",
    "      m_staticText136 [0 all]",
    "      m_staticText130 [0 all]",
    "      m_spinCtrlAngle4 [0 all]",
    "      m_staticText137 [0 all]",
    "      m_staticText131 [0 all]",
    "      m_spinCtrlAngle5 [0 all]",
    "      m_staticText138 [0 all]",
    "      m_staticText132 [0 all]",
    "      m_spinCtrlAngle6 [0 all]",
    "      m_staticText139 [0 all]",
};

// ---------------------------------------------------------------------------
// The connections of these pages' controls, in connection order.
// ---------------------------------------------------------------------------
struct Wire {
    // Must be spelled like the member in the control table. A wire whose name matches no row would
    // not be found, and the total at the end of the wiring test would fall short.
    const char* control;
    // One wire covers one event type, so a control that sends several types needs an entry for
    // each of them.
    wxEventType type;
    // Compared as text with the entries the recording frame collects in its list of calls.
    const char* handler;
};

// The nine scroll events of a slider. They are kept in one list because PageWiring() builds the
// expected connections from it and EventsOfKind() the events to send, so both sides cover the same
// set.
const wxEventType kScrollTypes[] = {
    wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP,
    wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
    wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED,
};

// Returns the expected connections of both pages as a fresh list. It consists of 24 single wires,
// 9 for each of the two sliders and 16 more, which makes 58. Several controls may share a handler:
// OnSpinCtrlPwmFreqUpdated serves two PWM spins, the beep volume and m_spinCtrlPt1, so a change in
// that handler affects all four.
std::vector<Wire> PageWiring()
{
    std::vector<Wire> w = {
        {"m_radioBoxModeSetting", wxEVT_COMMAND_RADIOBOX_SELECTED, "OnRadioModeChanged"},
        {"m_radioBoxPowerCut", wxEVT_COMMAND_RADIOBOX_SELECTED, "OnRadioBoxPowerCutClicked"},
        {"m_checkBoxFixedVoltage", wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxFixedVoltageClicked"},
        {"m_textCtrlFixedVoltage", wxEVT_COMMAND_TEXT_UPDATED, "OnTextCtrlFixedVoltage"},
        {"m_radioBtnAccuNixx", wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonAccuNixxClicked"},
        {"m_radioBtnAccuLiFe", wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonLiFeClicked"},
        {"m_radioBtnAccuLiPo", wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonLiPoClicked"},
        {"m_radioBtnAccuLiPoHV", wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonLiHVClicked"},
        {"m_radioBtnAccuCustom", wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonAccuCustomClicked"},
        {"m_choiceTiming", wxEVT_COMMAND_CHOICE_SELECTED, "OnChoiceTimingSelected"},
        {"m_checkBoxAutotiming", wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxAutotimingClicked"},
        {"m_spinCtrlStartPwmFreq", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlPwmFreqUpdated"},
        {"m_spinCtrlPwmFreq", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlPwmFreqUpdated"},
        {"m_checkBoxFreeWheel", wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxFreewheelClicked"},
        {"m_checkBoxFreeWheelAlwaysOn", wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxFreewheelClicked"},
        {"m_spinCtrlBeepLoud", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlPwmFreqUpdated"},
        {"m_spinCtrlPwmMin", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlMinStartPwmUpdated"},
        {"m_spinCtrlPwmMax", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlMaxStartPwmUpdated"},
        {"m_choiceStartupBehave", wxEVT_COMMAND_CHOICE_SELECTED, "OnChoiceStartupBehave"},
        {"m_choiceSpinnUp", wxEVT_COMMAND_CHOICE_SELECTED, "OnChoiceThrRespSelected"},
        {"m_spinCtrlThrRespStart", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlThrRespStartUpdated"},
        {"m_spinCtrlThrRespRun", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlThrottleRespRunUpdated"},
        {"m_spinCtrlThrRespFade", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlThrottleRespExpoUpdated"},
        {"m_buttonSpinUp", wxEVT_COMMAND_BUTTON_CLICKED, "OnShowSpinUpClicked"},
    };
    // Every scroll event of the slider leads to the same handler, so a single user action that
    // raises several scroll events calls it several times.
    for (wxEventType t : kScrollTypes)
        w.push_back({"m_sliderBECVoltage", t, "onSliderBec"});
    for (wxEventType t : kScrollTypes)
        w.push_back({"m_sliderFANVoltage", t, "onSliderFan"});
    // A separate list, because the slider wires, made by the loops, belong between the two typed
    // parts in connection order.
    const Wire rest[] = {
        {"m_radioBoxBrakeType", wxEVT_COMMAND_RADIOBOX_SELECTED, "OnRadioBoxBrakeClicked"},
        {"m_radioBoxRpm", wxEVT_COMMAND_RADIOBOX_SELECTED, "OnRadioBoxRpmClicked"},
        {"m_checkBoxGovStoreTeachedIn", wxEVT_COMMAND_CHECKBOX_CLICKED, "onGovStoreTeachedInClicked"},
        {"m_textCtrlMotConst", wxEVT_COMMAND_TEXT_UPDATED, "OnTextCtrlMotConstUpdated"},
        {"m_spinCtrlPt1", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlPwmFreqUpdated"},
        {"m_spinCtrlPoles", wxEVT_COMMAND_SPINCTRL_UPDATED, "onSpinControlPoles"},
        {"m_spinCtrlPoles", wxEVT_COMMAND_TEXT_UPDATED, "onSpinControlTextPoles"},
        {"m_spinCtrlMotPinTooths", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnGearRatioChanged"},
        {"m_spinCtrlMainPinTooths", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnGearRatioChanged"},
        {"m_buttonCalcRpm", wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonRpmCalcClicked"},
        {"m_spinCtrlStZero", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlStZeroUpdated"},
        {"m_spinCtrlStRange", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlRangeUpdated"},
        {"m_spinCtrlPpmPeriod", wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlRangeUpdated"},
        {"m_checkBoxEnaRev", wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxRevClicked"},
        {"m_textCtrlMotoKv", wxEVT_COMMAND_TEXT_UPDATED, "onTextChangedKvMech"},
        {"m_checkBoxUseFOC", wxEVT_COMMAND_CHECKBOX_CLICKED, "onGovStoreTeachedInClicked"},
    };
    // Appended behind the slider wires. The lookup in WiredHandlers() goes by control and event
    // type, so the order matters to a reader and not to the result.
    w.insert(w.end(), std::begin(rest), std::end(rest));
    return w;
}

// The events a control of the kind can send.
std::vector<wxEventType> EventsOfKind(const std::string& kind)
{
    // The kinds are compared with the class names from the control tables. A new kind of control
    // with events needs a branch here; without one its events are not sent, and its wires are
    // missing from the total in the wiring test.
    if (kind == "wxRadioBox")
        return {wxEVT_COMMAND_RADIOBOX_SELECTED};
    if (kind == "wxCheckBox")
        return {wxEVT_COMMAND_CHECKBOX_CLICKED};
    if (kind == "wxRadioButton")
        return {wxEVT_COMMAND_RADIOBUTTON_SELECTED};
    if (kind == "wxChoice")
        return {wxEVT_COMMAND_CHOICE_SELECTED};
    if (kind == "wxTextCtrl")
        return {wxEVT_COMMAND_TEXT_UPDATED};
    // A spin control reports a change both as a number and as text. Both types are sent to every
    // spin, although only m_spinCtrlPoles has a handler for the text event; for the others the
    // test shows that the text event goes on unhandled.
    if (kind == "wxSpinCtrl")
        return {wxEVT_COMMAND_SPINCTRL_UPDATED, wxEVT_COMMAND_TEXT_UPDATED};
    if (kind == "wxButton")
        return {wxEVT_COMMAND_BUTTON_CLICKED};
    if (kind == "wxSlider") {
        std::vector<wxEventType> v(std::begin(kScrollTypes), std::end(kScrollTypes));
        // Sliders send this event as well, but PageWiring() has no wire for it. Including it
        // checks that neither slider reacts to it, which would make the handler run once more per
        // movement.
        v.push_back(wxEVT_COMMAND_SLIDER_UPDATED);
        return v;
    }
    // Static texts and static lines end up here. With no events to send, the loops of the event
    // tests pass over them.
    return {};
}

struct Page {
    // Appears in the failure messages, so that a failure inside a loop over both pages can be told
    // apart.
    const char* title;
    // The panel that is the direct parent of the page's controls and whose top sizer is the root
    // of the tree.
    const char* panel;
    // Position in the notebook, counted from 0, as SetSelection() expects it.
    int index;
    // A function and not a table, so the rows are built on the first call and kPages itself needs
    // nothing from them when it is set up.
    const std::vector<ControlRow>& (*controls)();
    // Points to a list at namespace scope that lives as long as the program, so nothing has to be
    // released.
    const std::vector<std::string>* tree;
};

// The order of the two entries is used elsewhere: InitialStateCounts walks a plain array of
// totals, 10 and 7, in step with this one. A new page needs an entry in both.
const Page kPages[] = {
    {"Generelles", "m_panelGeneral", 0, GeneralControls, &kGeneralTree},
    {"Spezielles", "m_panelSpecial", 1, SpecialControls, &kSpecialTree},
};

// ---------------------------------------------------------------------------
// Reading the live window.
// ---------------------------------------------------------------------------

template <class F>
std::string NameOf(F& frame, const wxWindow* w)
{
    // Searches by pointer through the frame's list of names and windows. A named member is found
    // first, so the group form below is used only for boxes that have no name there.
    for (const auto& [name, win] : frame.Windows())
        if (win == w)
            return name;
    // Group boxes are identified by their label, in the same spelling that TreeWindows() cuts out
    // of the typed tree. The two have to stay alike, since ChildrenInCreationOrder compares them
    // as text.
    if (auto* box = dynamic_cast<const wxStaticBox*>(w))
        return "group \"" + U8(box->GetLabel()) + "\"";
    // The question mark cannot begin an expected name, so a window that is neither a known member
    // nor a group box turns into a visible mismatch that still tells its class.
    return "?" + U8(w->GetClassInfo()->GetClassName());
}

template <class F>
std::string NameOf(F& frame, const wxSizer* s)
{
    // The overload for sizers. The pointer type of the argument decides which of the two functions
    // is called.
    for (const auto& [name, sizer] : frame.Sizers())
        if (sizer == s)
            return name;
    // An empty name is normal: most sizers of these pages are anonymous, and Describe() then adds
    // nothing to the line.
    return "";
}

// The minimum size set on a sizer (wxSizer keeps it protected).
struct SizerMinSize : wxSizer {
    // Taking the member's address through the derived class satisfies the rule for protected
    // members. The member is declared in wxSizer, so the resulting pointer has the type of a
    // wxSizer member and can be applied to any sizer. No object of this helper is created, and the
    // sizer is not cast to it.
    static wxSize Of(const wxSizer* s) { return s->*(&SizerMinSize::m_minSize); }
};

std::string Placement(const wxSizerItem* item)
{
    // Flags are bits, so each is tested by itself and the words are appended in a fixed order.
    // That order is the one used in the typed trees; changing it here would break the comparison
    // of lines whose placement is right.
    const int f = item->GetFlag();
    std::string p = std::to_string(item->GetProportion());
    // wxALL is the four side bits together. The full set gives "all", a part of it gives single
    // letters, and none gives nothing. An item with proportion 0 and the bits left, right and top
    // becomes "0 LRT". The full comparison must come first, because a plain test for any bit would
    // also accept all four.
    if ((f & wxALL) == wxALL) {
        p += " all";
    } else if (f & wxALL) {
        p += " ";
        if (f & wxLEFT) p += "L";
        if (f & wxRIGHT) p += "R";
        if (f & wxTOP) p += "T";
        if (f & wxBOTTOM) p += "B";
    }
    // A plain flag test like the ones below it. Combinations come out in this order, so right
    // alignment with expansion reads "exp right", as for m_spinCtrlPwmMin.
    if (f & wxEXPAND) p += " exp";
    if (f & wxALIGN_CENTER_VERTICAL) p += " cv";
    if (f & wxALIGN_CENTER_HORIZONTAL) p += " ch";
    if (f & wxALIGN_RIGHT) p += " right";
    if (f & wxALIGN_BOTTOM) p += " bottom";
    // Checked here and not printed, which keeps the lines short. It applies to every item, also to
    // those without a bordered side such as "[1 exp]", where the 5 pixels have no effect on the
    // layout. Since this is an expectation inside a helper, a wrong border fails the calling test
    // while the tree is still read to its end.
    EXPECT_EQ(item->GetBorder(), 5) << "border of an item with placement " << p;
    return p;
}

template <class F>
std::string Describe(F& frame, wxSizer* s)
{
    std::string d;
    // Has to be asked before wxBoxSizer further down. A static box sizer is derived from a box
    // sizer, so with the order reversed every group would be described as "box V" and lose its
    // label.
    if (auto* sb = dynamic_cast<wxStaticBoxSizer*>(s)) {
        EXPECT_EQ(sb->GetOrientation(), wxVERTICAL) << "group boxes are vertical";
        d = "group \"" + U8(sb->GetStaticBox()->GetLabel()) + "\"";
    } else if (auto* fg = dynamic_cast<wxFlexGridSizer*>(s)) {
        // These are the counts given at creation. A 0 means that this direction is worked out from
        // the number of items, so fgSizerMotorSpecific with 16 items in 2 columns reads "0x2" and
        // is laid out in eight rows.
        d = "flex " + std::to_string(fg->GetRows()) + "x" + std::to_string(fg->GetCols());
        // Only a departure from the default is printed. A sizer flexible in both directions gets
        // no "dir" word.
        if (fg->GetFlexibleDirection() == wxVERTICAL) d += " dir V";
        if (fg->GetFlexibleDirection() == wxHORIZONTAL) d += " dir H";
        // The same principle for the grow mode: the default, growing only as specified, adds
        // nothing to the line.
        if (fg->GetNonFlexibleGrowMode() == wxFLEX_GROWMODE_NONE) d += " grow none";
        if (fg->GetNonFlexibleGrowMode() == wxFLEX_GROWMODE_ALL) d += " grow all";
        // Columns count from 0, so "gcol 2" marks the third one. In the rows "Min:" and "Max:"
        // that is the column of the spin control, which takes up the spare width.
        for (int c = 0; c < fg->GetCols(); ++c)
            if (fg->IsColGrowable(c)) d += " gcol " + std::to_string(c);
        // Gaps are expected to be 0 in every flex grid and are therefore checked here without
        // appearing in the text. The distance between controls comes from the item borders.
        EXPECT_EQ(fg->GetVGap(), 0);
        EXPECT_EQ(fg->GetHGap(), 0);
    } else if (auto* box = dynamic_cast<wxBoxSizer*>(s)) {
        d = box->GetOrientation() == wxVERTICAL ? "box V" : "box H";
    } else {
        // Not found in any typed tree, so an unforeseen kind of sizer shows up as a difference.
        d = "?sizer";
    }
    // Both the default size of -1 x -1 and 0 x 0 count as no minimum. If only one direction was
    // set, both are printed: a width of 100 with free height gives "min 100x-1", as in the group
    // "Knüppelwerte".
    const wxSize min = SizerMinSize::Of(s);
    if (min != wxDefaultSize && min != wxSize(0, 0))
        d += " min " + std::to_string(min.x) + "x" + std::to_string(min.y);
    // Comes last in the line, after all properties, which is where the typed trees have the member
    // name too.
    const std::string name = NameOf(frame, s);
    if (!name.empty())
        d += " " + name;
    return d;
}

// Appends one line for each item and goes into nested sizers at once, so an item's content
// directly follows it and the order is that of the typed trees. The caller writes the line for the
// sizer itself, which is why this function starts with its children.
template <class F>
void DumpTree(F& frame, wxSizer* s, int depth, std::vector<std::string>& out)
{
    for (wxSizerItem* item : s->GetChildren()) {
        // The children of the top sizer have depth 0 and get two blanks, and each further level
        // adds two more. EachGroupBoxHoldsItsControls reads the nesting back from the same kind of
        // indentation in the typed trees.
        std::string line(2 * (depth + 1), ' ');
        if (item->IsSpacer()) {
            const wxSize sp = item->GetMinSize();  // as created, before layout
            line += "spacer " + std::to_string(sp.x) + "x" + std::to_string(sp.y);
        } else if (item->IsWindow()) {
            // A control gives only its name. Its properties are covered by CheckControl(), so a
            // changed label does not disturb the tree.
            line += NameOf(frame, item->GetWindow());
        } else {
            line += Describe(frame, item->GetSizer());
        }
        // Every item gets a placement, spacers and nested sizers included.
        line += " [" + Placement(item) + "]";
        // Must happen before the recursion, otherwise the content of a sizer would stand above the
        // sizer.
        out.push_back(line);
        // Windows and spacers end the recursion, since only sizers have items.
        if (item->IsSizer())
            DumpTree(frame, item->GetSizer(), depth + 1, out);
    }
}

// Produces the whole text form of a page's layout, ready to be compared line by line with the
// typed tree. Border, gap and orientation expectations run along the way, so calling it can fail a
// test before any line is compared.
template <class F>
std::vector<std::string> SizerTree(F& frame, const char* panel)
{
    wxSizer* top = frame.Window(panel)->GetSizer();
    std::vector<std::string> out;
    // A panel without a sizer gives an empty list, which the comparison then reports as
    // "(nothing)" against the first expected line.
    if (!top)
        return out;
    // The top sizer is not an item of another sizer, so its line has no brackets and no
    // indentation.
    out.push_back(Describe(frame, top));
    DumpTree(frame, top, 0, out);
    return out;
}

// The windows and group boxes of a tree, in the order the tree lists them.
std::vector<std::string> TreeWindows(const std::vector<std::string>& tree)
{
    std::vector<std::string> out;
    for (const std::string& line : tree) {
        // Drops the indentation, so that the tests for the beginning of the line work at every
        // level. The typed lines all contain text, so a first character that is not a blank is
        // found.
        const std::string item = line.substr(line.find_first_not_of(' '));
        // Searching backwards from position 0 can match only at position 0, which makes this a
        // test for the beginning of the text.
        if (item.rfind("m_", 0) == 0) {
            // Cuts at the first blank: "m_choiceTiming [0 LRB]" becomes "m_choiceTiming".
            out.push_back(item.substr(0, item.find(' ')));
        } else if (item.rfind("group \"", 0) == 0) {
            // The opening part, up to and including its quote, is 7 characters long, so the search
            // for the closing quote starts at 7. For the group "Basis" the closing quote is at 12
            // and 13 characters are kept. The unnamed box has its closing quote right at 7 and
            // yields a pair of quotes with nothing between. A member name or placement after the
            // label is dropped.
            out.push_back(item.substr(0, item.find('"', 7) + 1));
        }
    }
    // Lines for flex and box sizers and for spacers have been left out, because they are not
    // windows and do not appear among the panel's children.
    return out;
}

void ExpectSameLines(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    // Runs over the longer list, so that surplus lines on either side are reported and not
    // ignored. The shorter list is filled up with "(nothing)".
    const size_t n = std::max(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(nothing)";
        const std::string a = i < actual.size() ? actual[i] : "(nothing)";
        EXPECT_EQ(e, a) << "line " << i;
        // Compared once more to decide on leaving the loop, because the expectation above records
        // a failure but lets the code go on.
        if (e != a)
            break;  // the rest would only repeat the shift
    }
    // Adds the two totals to the message. After an early exit from the loop they show whether
    // lines were added or lost, or whether one was merely changed.
    EXPECT_EQ(expected.size(), actual.size());
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

void CheckControl(wxWindow* w, wxWindow* panel, const ControlRow& r)
{
    // Compares one live control with its row: first what all kinds have in common, then the
    // properties of its kind, then items, sizes and texts for tooltip and help. A failed ASSERT
    // leaves only this function, so the calling loop continues with the next control. The caller
    // has already made sure that the window exists.
    EXPECT_EQ(U8(w->GetClassInfo()->GetClassName()), r.kind);
    // The group boxes are siblings of their controls and not their parents. Other tests rely on
    // it: the creation order is read from the panel's children, and positions of boxes and
    // controls are compared in the same coordinates.
    EXPECT_EQ(w->GetParent(), panel) << "controls lie on the page panel, also inside groups";
    EXPECT_EQ(w->IsThisEnabled(), r.enabled);
    // Reads the control's own flag. It holds although this test never shows the frame and only one
    // notebook page can be in front.
    EXPECT_TRUE(w->IsShown());

    const std::string kind = r.kind;
    if (kind == "wxTextCtrl") {
        auto* t = static_cast<wxTextCtrl*>(w);
        EXPECT_EQ(U8(t->GetValue()), r.text);
        // A missing description becomes an empty text, which falls into the last branch and fails
        // there with a clear message.
        const std::string look = r.look ? r.look : "";
        if (look == "multi-line") {
            EXPECT_TRUE(t->IsMultiLine());
        } else if (look == "read-only") {
            // The one read-only field, m_textCtrlResultRpm, must also be single-line. Being
            // disabled is something else and is covered by the enabled flag above.
            EXPECT_TRUE(t->IsSingleLine());
            EXPECT_FALSE(t->IsEditable());
        } else {
            EXPECT_EQ(look, "single line, editable");
            EXPECT_TRUE(t->IsSingleLine());
            EXPECT_TRUE(t->IsEditable());
        }
    } else if (kind == "wxSpinCtrl") {
        auto* s = static_cast<wxSpinCtrl*>(w);
        // Without the range the next lines would read an empty optional, so the function stops
        // here for an incomplete row.
        ASSERT_TRUE(r.range.has_value());
        EXPECT_EQ(s->GetMin(), r.range->min);
        EXPECT_EQ(s->GetMax(), r.range->max);
        EXPECT_TRUE(s->HasFlag(wxSP_ARROW_KEYS));
        // GTK clamps an initial value below the minimum to the minimum.
        const int shown = std::max(r.range->value, r.range->min);
        // For m_spinCtrlGovPValue the row says minimum 1 and value 0, so 1 is expected. For
        // m_spinCtrlBeepLoud with 0 to 100 and value 50 the designed number stands.
        EXPECT_EQ(s->GetValue(), shown);
        // An empty value text shows the initial value.
        const std::string text = std::string(r.text).empty() ? std::to_string(shown) : r.text;
        // The text is built from the raised number and not from the designed one, so
        // m_spinCtrlGovPValue must show "1". A row with a text of its own, such as "18000" for
        // m_spinCtrlPpmPeriod, is compared with exactly that.
        EXPECT_EQ(U8(s->GetTextValue()), text);
    } else if (kind == "wxSlider") {
        auto* s = static_cast<wxSlider*>(w);
        ASSERT_TRUE(r.range.has_value());
        EXPECT_EQ(s->GetMin(), r.range->min);
        EXPECT_EQ(s->GetMax(), r.range->max);
        // Compared with the designed value as it stands. Both sliders start inside their range, 50
        // in 48 to 84 and 23 in 20 to 90, so nothing has to be raised.
        EXPECT_EQ(s->GetValue(), r.range->value);
        EXPECT_FALSE(s->HasFlag(wxSL_VERTICAL));
    } else if (kind == "wxStaticLine") {
        EXPECT_FALSE(static_cast<wxStaticLine*>(w)->IsVertical());
    } else if (kind != "wxChoice") {
        // Reached by static texts, check boxes, radio boxes, radio buttons and buttons. A choice
        // is left out above because its content is its items and not a label. The pointer is
        // checked first, since a row without a text would have nothing to compare.
        ASSERT_NE(r.text, nullptr);
        EXPECT_EQ(U8(w->GetLabel()), r.text);
    }

    // Choices and radio boxes both have this item interface, so one block handles the two. For all
    // other kinds the cast gives null.
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(w)) {
        // Ends the check if the counts differ, because the loop below uses the table's indices on
        // the live control.
        ASSERT_EQ(items->GetCount(), r.items.size());
        for (size_t i = 0; i < r.items.size(); ++i)
            EXPECT_EQ(U8(items->GetString(i)), r.items[i]) << "item " << i;
        // A row with items must name its selection. Left at -1, it would demand that nothing is
        // selected.
        EXPECT_EQ(items->GetSelection(), r.selection);
    } else {
        EXPECT_TRUE(r.items.empty());
    }
    if (kind == "wxRadioBox") {
        // The flag below says that the given dimension counts columns. With one column the buttons
        // stand below each other, which the layout of both pages depends on.
        EXPECT_EQ(static_cast<wxRadioBox*>(w)->GetColumnCount(), 1u) << "one column";
        EXPECT_TRUE(w->HasFlag(wxRA_SPECIFY_COLS));
    }
    if (kind == "wxCheckBox") {
        EXPECT_FALSE(static_cast<wxCheckBox*>(w)->GetValue()) << "every check box starts unticked";
    }
    if (kind == "wxRadioButton") {
        // Only m_radioBtnAccuLiPo has the value 1. The four other battery buttons carry 0 and must
        // start cleared.
        EXPECT_EQ(static_cast<wxRadioButton*>(w)->GetValue(), r.selection == 1);
    }

    // Affects rows such as m_spinCtrlPwmMin, designed 50 wide. The live control must have no
    // minimum set, so that its natural width decides. Spins without a designed size take the other
    // branch and end up with the same expectation.
    if (kind == "wxSpinCtrl" && r.size != wxDefaultSize) {
        // GTK's spin button loses its buttons below its natural width: the
        // designed widths give way to it.
        EXPECT_EQ(w->GetMinSize(), wxDefaultSize);
    } else {
        EXPECT_EQ(w->GetMinSize(), r.size);
    }
    // Set for one control only, the label "Typ:" with a width of 30. For every other row both
    // sides are the default size.
    EXPECT_EQ(w->GetMaxSize(), r.maxSize);

    if (r.tooltip) {
        EXPECT_EQ(U8(w->GetToolTipText()), r.tooltip);
    } else {
        // Asks for the tooltip object and not just for its text, so an empty tooltip would fail
        // too. If there is one, its text is part of the message.
        EXPECT_EQ(w->GetToolTip(), nullptr) << U8(w->GetToolTipText());
    }
    // Help texts are kept by the help provider and not by the window, so they have to be fetched
    // there. A control without help gives an empty text.
    EXPECT_EQ(U8(wxHelpProvider::Get()->GetHelp(w)), r.help ? r.help : "");
}

TEST(PagesGeneralSpecial, EveryControlHasItsKindTextsRangeStateAndTooltip)
{
    FrameHolder<BareFrame> h;
    // One frame serves both pages, since nothing in this test changes a control.
    for (const Page& page : kPages) {
        wxWindow* panel = h.frame->Window(page.panel);
        ASSERT_NE(panel, nullptr);
        for (const ControlRow& r : page.controls()) {
            // The checks run inside CheckControl(), where a failure would name only a line in that
            // function. This adds the page and the member to each message.
            SCOPED_TRACE(std::string(page.title) + ": " + r.member);
            wxWindow* w = h.frame->Window(r.member);
            // Ends the whole test, because CheckControl() uses the window at once. A misspelled
            // member in the table is therefore seen here first.
            ASSERT_NE(w, nullptr);
            CheckControl(w, panel, r);
        }
    }
}

TEST(PagesGeneralSpecial, TextTrapsSurviveAsWritten)
{
    // Trailing blank, double blank, line breaks (one followed by a blank)
    // and the letters µ, Ω, ° and umlauts, read back from the live controls.
    FrameHolder<BareFrame> h;
    auto rpm = dynamic_cast<wxRadioBox*>(h.frame->Window("m_radioBoxRpm"));
    ASSERT_NE(rpm, nullptr);
    // The index counts from 0, so this is the second radio button. The blank at the end is part of
    // the designed text.
    EXPECT_EQ(U8(rpm->GetString(1)), "Gov.(Heli) ");
    EXPECT_EQ(U8(h.frame->Window("m_staticText68")->GetLabel()), "zeitlicher Verlauf  0-100%");
    auto status = dynamic_cast<wxTextCtrl*>(h.frame->Window("m_textCtrlStatus"));
    ASSERT_NE(status, nullptr);
    // The single line break in the text must give two lines. It is lost if the control is created
    // as a single-line field.
    EXPECT_EQ(status->GetNumberOfLines(), 2);
    EXPECT_EQ(U8(status->GetLineText(1)), "Der USB-Adapter muss mit dem Regler und dem PC verbunden sein");
    // The line break is followed by a blank that belongs to the text, so the search covers the
    // place where trimming would show.
    EXPECT_NE(U8(h.frame->Window("m_spinCtrlPpmPeriod")->GetToolTipText()).find("Gasannahme!\n Muss"), std::string::npos);
    // The special letters here are written as code points, so the check does not depend on how the
    // table spells them. This matters for look-alikes: U+00B5 is the micro sign and not the Greek
    // letter mu, and U+03A9 in the resistance label is the Greek Omega and not the ohm sign.
    EXPECT_EQ(h.frame->Window("m_staticTextStZero")->GetLabel(), wxString(L"Knüppelnull(\u00b5s)"));
    EXPECT_EQ(h.frame->Window("m_staticText105")->GetLabel(), wxString(L"Rs[m\u03a9]"));
    EXPECT_EQ(h.frame->Window("m_staticText139")->GetLabel(), wxString(L"\u00b0"));
    auto timing = dynamic_cast<wxChoice*>(h.frame->Window("m_choiceTiming"));
    ASSERT_NE(timing, nullptr);
    // Item 3 is also the designed selection, so this is the text the user sees first.
    EXPECT_EQ(timing->GetString(3), wxString(L"18\u00b0"));
    EXPECT_EQ(h.frame->Window("m_staticTextBeepLoud")->GetLabel(), wxString(L"Beep Lautst\u00e4rke"));
}

TEST(PagesGeneralSpecial, HelpTextsAndTooltipsAreApart)
{
    // Five help texts on the pages' two sides, each served by the context
    // help provider; the stick range has help but no tooltip, the stick
    // zero a tooltip but no help.
    FrameHolder<BareFrame> h;
    // Counts over the live controls and not over the table's help fields. Four of the five are on
    // "Generelles": the cut-off voltage, the cell count and the two start power spins.
    int withHelp = 0;
    for (const Page& page : kPages)
        for (const ControlRow& r : page.controls())
            if (!wxHelpProvider::Get()->GetHelp(h.frame->Window(r.member)).empty())
                ++withHelp;
    EXPECT_EQ(withHelp, 5);
    // These four lines show that a text entered for one purpose does not leak into the other. The
    // two stick spins are a good pair because their rows are alike except that one has its text as
    // help and the other as tooltip.
    EXPECT_EQ(h.frame->Window("m_spinCtrlStRange")->GetToolTip(), nullptr);
    EXPECT_FALSE(wxHelpProvider::Get()->GetHelp(h.frame->Window("m_spinCtrlStRange")).empty());
    EXPECT_NE(h.frame->Window("m_spinCtrlStZero")->GetToolTip(), nullptr);
    EXPECT_TRUE(wxHelpProvider::Get()->GetHelp(h.frame->Window("m_spinCtrlStZero")).empty());
}

TEST(PagesGeneralSpecial, InitialStateCounts)
{
    // "Generelles": 10 disabled, "Spezielles": 7 disabled; nothing hidden.
    FrameHolder<BareFrame> h;
    // Stands in the order of kPages, since the index below simply moves on by one per page.
    const int disabled[] = {10, 7};
    int p = 0;
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.title);
        int off = 0;
        for (wxWindow* w : h.frame->Window(page.panel)->GetChildren()) {
            // The panel's children include the group boxes, which have no row in the control
            // tables and are not meant by the counts.
            if (dynamic_cast<wxStaticBox*>(w))
                continue;
            // Checked on all remaining children, so a control that was added to the panel but not
            // to the table is covered too.
            EXPECT_TRUE(w->IsShown());
            if (!w->IsThisEnabled())
                ++off;
        }
        // The index advances only here, once per page, after that page's children have been
        // counted.
        EXPECT_EQ(off, disabled[p++]);
    }
}

// ---------------------------------------------------------------------------
// Creation order and sizer tree
// ---------------------------------------------------------------------------

TEST(PagesGeneralSpecial, ChildrenInCreationOrder)
{
    // Works in two stages. First the two typed sources are compared with each other, then the live
    // children with the tree. A typing mistake in a table is thereby reported as such and not as a
    // fault of the window.
    FrameHolder<BareFrame> h;
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.title);
        // The control table and the tree agree on the order of the controls.
        std::vector<std::string> fromTable;
        for (const ControlRow& r : page.controls())
            fromTable.push_back(r.member);
        std::vector<std::string> fromTree;
        // Keeps the controls and drops the group boxes, which the control table does not contain.
        for (const std::string& s : TreeWindows(*page.tree))
            if (s.rfind("m_", 0) == 0)
                fromTree.push_back(s);
        // Stops at once on a disagreement, since a comparison with the live window would then mean
        // little.
        ASSERT_EQ(fromTable, fromTree) << "the test's tables disagree";

        // A group box is created where its group starts, before its content.
        std::vector<std::string> actual;
        for (wxWindow* w : h.frame->Window(page.panel)->GetChildren())
            actual.push_back(NameOf(*h.frame, w));
        // Here the group boxes stay in the list. The tree names a group before its content, and
        // the same is demanded of the live children, so creating a box after its controls would
        // fail.
        ExpectSameLines(TreeWindows(*page.tree), actual);
    }
}

TEST(PagesGeneralSpecial, SizerTreeNestsAndPlacesEveryItem)
{
    FrameHolder<BareFrame> h;
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.title);
        // Only the first differing line of a page is reported. After correcting the tree or the
        // window, run the test again to see whether a later one remains.
        ExpectSameLines(*page.tree, SizerTree(*h.frame, page.panel));
    }
}

TEST(PagesGeneralSpecial, EachGroupBoxHoldsItsControls)
{
    // The group boxes' own windows: each control drawn inside the box of
    // its innermost group, as the tree places it.
    FrameHolder<BareFrame> h;
    // The rectangles compared below come from a real layout, so the window has to be shown and its
    // events worked off before they are read.
    h.frame->Show();
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.title);
        // Each page is brought to the front in turn, so that its own layout has taken place before
        // its rectangles are compared.
        dynamic_cast<wxNotebook*>(h.frame->Window("m_notebook"))->SetSelection(page.index);
        ZorPumpEvents();
        // A stack of the groups that enclose the current line, the innermost at the back. It is
        // rebuilt from the indentation, because the typed tree is a flat list of lines.
        std::vector<std::pair<int, std::string>> open;  // indent, group label
        for (const std::string& line : *page.tree) {
            const int indent = static_cast<int>(line.find_first_not_of(' '));
            const std::string item = line.substr(indent);
            // Closes every group that starts at the same indentation or further right, since a
            // line there is no longer inside it. When "Akku Typ" follows at 4 blanks, both
            // "Unterspannungsgrenze" at 8 and "Akku Schutz" at 4 are removed. This runs for all
            // lines, sizers included, before the line itself is looked at.
            while (!open.empty() && open.back().first >= indent)
                open.pop_back();
            if (item.rfind("group \"", 0) == 0) {
                // Takes the label without its quotes, to compare it with the box's own label. The
                // unnamed group gives an empty text, which matches a box without a label.
                open.emplace_back(indent, item.substr(7, item.find('"', 7) - 7));
                continue;
            }
            // Sizers and spacers have no window to look for. They have done their part above by
            // closing finished groups.
            if (item.rfind("m_", 0) != 0)
                continue;
            const std::string member = item.substr(0, item.find(' '));
            SCOPED_TRACE(member);
            // The next lines read the last entry of the stack, so a control outside every group
            // has to end the test here.
            ASSERT_FALSE(open.empty()) << "every control of these pages lies in a group";
            wxStaticBox* box = nullptr;
            for (wxWindow* w : h.frame->Window(page.panel)->GetChildren()) {
                auto* b = dynamic_cast<wxStaticBox*>(w);
                // Label and position must both fit, so a box with the right label in another place
                // is not accepted. Both rectangles are relative to the panel, because boxes and
                // controls are all its direct children.
                if (b && U8(b->GetLabel()) == open.back().second && b->GetRect().Contains(h.frame->Window(member)->GetRect())) {
                    box = b;
                    break;
                }
            }
            // Null means that no box had the label, or that the control sticks out of it even by a
            // single pixel.
            EXPECT_NE(box, nullptr) << "not drawn inside the box \"" << open.back().second << "\"";
        }
    }
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

std::vector<std::string> WiredHandlers(const std::string& control, wxEventType type)
{
    // Looks up what the wiring table expects for one control and one event type. An empty result
    // is meaningful: the event must then pass without any handler. At present no pair occurs
    // twice, so a wired event has exactly one handler.
    std::vector<std::string> out;
    for (const Wire& w : PageWiring())
        if (control == w.control && type == w.type)
            out.push_back(w.handler);
    return out;
}

TEST(PagesGeneralSpecialWiring, EveryEventReachesExactlyItsHandlers)
{
    // The recording frame notes the handlers that run in its list of calls. The test sends every
    // event a control can send, including those without a wire, so both missing and surplus
    // connections are found.
    FrameHolder<RecordingFrame> h;
    int wired = 0;
    for (const Page& page : kPages) {
        for (const ControlRow& r : page.controls()) {
            for (wxEventType type : EventsOfKind(r.kind)) {
                const std::vector<std::string> expected = WiredHandlers(r.member, type);
                SCOPED_TRACE(std::string(r.member) + " event " + std::to_string(type));
                // Emptied before each event, so the list holds only what this one event caused.
                h.frame->calls.clear();
                // The result tells whether the event was consumed, and it must be so exactly when
                // a wire exists.
                EXPECT_EQ(ZorSendEvent(h.frame, h.frame->Window(r.member), type), !expected.empty())
                    << "a wired handler consumes its event, an unwired event goes on";
                // Compared as complete lists, so the right handler called twice fails as well as a
                // wrong one.
                EXPECT_EQ(h.frame->calls, expected);
                // Adds up the table's entries that were looked up, not the calls that were
                // recorded.
                wired += static_cast<int>(expected.size());
            }
        }
    }
    // Every connection of the two pages was reached.
    EXPECT_EQ(wired, static_cast<int>(PageWiring().size()));
    // The fixed number also catches a wire that was dropped from the table, which the sum above
    // would not notice because both of its sides would shrink together.
    EXPECT_EQ(PageWiring().size(), 58u) << "connections 13 to 70";
}

TEST(PagesGeneralSpecialWiring, BareLayoutSkipsEveryEvent)
{
    // Uses the plain frame, where the handlers keep their default behaviour. The wires exist here
    // too, so each wired event does reach a handler.
    FrameHolder<BareFrame> h;
    for (const Page& page : kPages) {
        for (const ControlRow& r : page.controls()) {
            for (wxEventType type : EventsOfKind(r.kind)) {
                SCOPED_TRACE(std::string(r.member) + " event " + std::to_string(type));
                // False is expected for every event, wired or not. A default handler has to skip
                // the event, since wxWidgets treats a handled event as finished unless Skip() is
                // called.
                EXPECT_FALSE(ZorSendEvent(h.frame, h.frame->Window(r.member), type))
                    << "the default handler must let the event go on";
            }
        }
    }
}

TEST(PagesGeneralSpecialWiring, SpinChangedByGtkReachesItsHandlers)
{
    // A value changed in the native spin button sends both the spin and the
    // text event: the poles spin reaches both of its handlers, the other
    // spin controls only their spin handler (if any).
    FrameHolder<RecordingFrame> h;
    // The change is made in the native widget, so the window is shown and the events from showing
    // it are worked off before the first call list is cleared.
    h.frame->Show();
    ZorPumpEvents();
    for (const Page& page : kPages) {
        for (const ControlRow& r : page.controls()) {
            if (std::string(r.kind) != "wxSpinCtrl")
                continue;
            SCOPED_TRACE(r.member);
            auto* spin = static_cast<wxSpinCtrl*>(h.frame->Window(r.member));
            // Both event types are merged into one expectation, since a single native change can
            // raise both. For the poles spin this gives two handlers, and for a spin without any
            // wire the list is empty.
            std::vector<std::string> expected = WiredHandlers(r.member, wxEVT_COMMAND_SPINCTRL_UPDATED);
            for (const std::string& s : WiredHandlers(r.member, wxEVT_COMMAND_TEXT_UPDATED))
                expected.push_back(s);
            // The order in which the two events arrive is not part of the expectation, so both
            // lists are sorted before they are compared.
            std::sort(expected.begin(), expected.end());
            h.frame->calls.clear();
            // The new number must differ from the old one, because GTK reports no change for an
            // equal value. One step up does it, except at the top of the range:
            // m_spinCtrlBrakeLimit starts at its maximum of 100 and goes to 99.
            const int target = spin->GetValue() < spin->GetMax() ? spin->GetValue() + 1 : spin->GetValue() - 1;
            // Sets the GTK widget directly, so the change arrives through its signals, as it does
            // when the user clicks an arrow.
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin->GetHandle()), target);
            ZorPumpEvents();
            // Shows that wxWidgets sees the native change, independent of the handlers.
            EXPECT_EQ(spin->GetValue(), target);
            std::vector<std::string> calls = h.frame->calls;
            std::sort(calls.begin(), calls.end());
            // Removes repeated names, as the same handler may be called more than once for one
            // change. It drops only equal neighbours, so the sort before it is required.
            calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
            EXPECT_EQ(calls, expected);
        }
    }
    auto* poles = static_cast<wxSpinCtrl*>(h.frame->Window("m_spinCtrlPoles"));
    h.frame->calls.clear();
    // The loop has already moved the poles from 2 to 3, so 14 is a real change again and lies
    // within 2 to 200.
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(poles->GetHandle()), 14);
    ZorPumpEvents();
    // The raw list is searched here for each name, which confirms the two poles handlers by name
    // and not through the wiring table.
    EXPECT_NE(std::find(h.frame->calls.begin(), h.frame->calls.end(), "onSpinControlPoles"), h.frame->calls.end());
    EXPECT_NE(std::find(h.frame->calls.begin(), h.frame->calls.end(), "onSpinControlTextPoles"), h.frame->calls.end());
}

TEST(PagesGeneralSpecial, BatteryButtonsFormOneGroup)
{
    // None of the five starts a group: choosing one clears the other four,
    // although a group box and the cell-count controls lie between them.
    FrameHolder<BareFrame> h;
    // The buttons in creation order. LiPo is the one selected at the start, so the first round
    // already has to clear a button other than the one it sets.
    const char* buttons[] = {"m_radioBtnAccuNixx", "m_radioBtnAccuLiFe", "m_radioBtnAccuLiPo",
                             "m_radioBtnAccuLiPoHV", "m_radioBtnAccuCustom"};
    for (const char* chosen : buttons) {
        SCOPED_TRACE(chosen);
        // Each button is chosen once, and the state left by one round is the start of the next, so
        // every button after the first takes over from its neighbour.
        static_cast<wxRadioButton*>(h.frame->Window(chosen))->SetValue(true);
        for (const char* b : buttons) {
            auto* rb = static_cast<wxRadioButton*>(h.frame->Window(b));
            // wxRB_GROUP would begin a new group at that button and wxRB_SINGLE would take it out
            // of any group. Either flag would allow two battery types to be selected at the same
            // time.
            EXPECT_FALSE(rb->HasFlag(wxRB_GROUP) || rb->HasFlag(wxRB_SINGLE)) << b;
            EXPECT_EQ(rb->GetValue(), std::string(b) == chosen) << b;
        }
    }
}

// ---------------------------------------------------------------------------
// Layout in the window at its start size
// ---------------------------------------------------------------------------

TEST(PagesGeneralSpecialLayout, ShownAtTheStartSizeNothingCutSqueezedOrOverlapping)
{
    FrameHolder<BareFrame> h;
    h.frame->Show();
    ZorPumpEvents();
    auto* nb = dynamic_cast<wxNotebook*>(h.frame->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    // The frame's client area in screen coordinates, the common ground on which controls, panel
    // and window can be compared. It is taken after the window has been shown, when its place and
    // size are known.
    const wxRect client(h.frame->ClientToScreen(wxPoint(0, 0)), h.frame->GetClientSize());
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.title);
        nb->SetSelection(page.index);
        ZorPumpEvents();
        wxWindow* panel = h.frame->Window(page.panel);
        // Unlike IsShown(), this also asks the parents, so it proves that the page was really
        // brought to the front. Measuring a page in the background would say nothing about what
        // the user sees.
        ASSERT_TRUE(panel->IsShownOnScreen());
        // What the window shows of the page.
        const wxRect shown = wxRect(panel->ClientToScreen(wxPoint(0, 0)), panel->GetClientSize()).Intersect(client);

        // Collects the page's rectangles for the comparison of pairs below. Only controls from the
        // table enter it; group boxes are left out, since they enclose their controls and would
        // count as overlapping.
        std::vector<std::pair<std::string, wxRect>> rects;
        for (const ControlRow& r : page.controls()) {
            wxWindow* w = h.frame->Window(r.member);
            SCOPED_TRACE(r.member);
            // The best size is what the control needs for its content, and the actual size is what
            // the layout gave it.
            const wxSize best = w->GetBestSize();
            const wxSize size = w->GetSize();
            // A fixed maximum (the "Typ:" label) wins over the text width.
            const int bestW = r.maxSize.x > 0 ? std::min(best.x, r.maxSize.x) : best.x;
            // For most controls the limit is the best width. For the label "Typ:" it is at most
            // 30, so a text that needs more room than that does not fail.
            EXPECT_GE(size.x, bestW) << "narrower than its content";
            // The height has no such exception, since no row sets a maximum height.
            EXPECT_GE(size.y, best.y) << "lower than its content";
            // Converted to screen coordinates to match the visible area, which was computed from
            // the panel and the frame in the same way.
            const wxRect screen(w->GetScreenPosition(), size);
            if (w->IsShown()) {
                // Fully inside is demanded, so a control cut off at the edge fails. The visible
                // area is the overlap of panel and client area, which also covers a panel that is
                // larger than the window.
                EXPECT_TRUE(shown.Contains(screen))
                    << "not fully inside the window: at " << screen.x << "," << screen.y << " size " << screen.width
                    << "x" << screen.height << ", shown " << shown.x << "," << shown.y << " size " << shown.width
                    << "x" << shown.height;
            }
            // Kept relative to the panel, which all controls of the page share as parent, so the
            // rectangles can be compared directly.
            rects.emplace_back(r.member, w->GetRect());
        }
        // The second index starts behind the first, so each pair is compared once and no control
        // with itself. Rectangles that merely touch do not intersect.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].second.Intersects(rects[j].second))
                    << rects[i].first << " overlaps " << rects[j].first;
    }
}

}  // namespace
