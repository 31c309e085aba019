// The telemetry choice on both sides of its firmware gates, and the signal
// input choice.
#include "TelemetryRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the rules behind the telemetry and signal input choices against tables of expected
// results. TelemetryChoiceRuleFor depends on the item and the firmware version, SignalInputRuleFor
// on the item alone, and each row is looked up and compared field by field. The tables write an
// absent optional as a plain number, which the tests match through value_or. A further test pins
// the message texts that go with the notes.
struct TeleCase {
    int item;
    std::uint32_t fw;
    bool capacity, voltCur, show;
    int period;  // 0: none
    TeleNote note;
    PowerBoxStep powerBox;
};

// An item with a firmware gate has two rows, one for the last version below it and one for the
// first at it. Item 6, for example, gives note N3 on 103468 and none on 103469, and item 10 goes
// from SetExtern with a note on 103604 to Ask without one on 103605. Items 12 and -1 expect a rule
// with nothing switched on.
constexpr TeleCase kTele[] = {
    {0, 103700, false, false, false, 0, TeleNote::N1, PowerBoxStep::None},
    {1, 103700, false, false, false, 0, TeleNote::N2, PowerBoxStep::None},
    {2, 103700, false, false, false, 17400, TeleNote::None, PowerBoxStep::None},
    {3, 103292, true, false, false, 0, TeleNote::None, PowerBoxStep::None},
    {3, 103293, true, true, false, 0, TeleNote::None, PowerBoxStep::None},
    {4, 103292, true, false, false, 0, TeleNote::None, PowerBoxStep::None},
    {4, 103293, true, false, false, 0, TeleNote::None, PowerBoxStep::None},
    {5, 103292, true, false, false, 0, TeleNote::None, PowerBoxStep::None},
    {5, 103293, true, true, true, 0, TeleNote::None, PowerBoxStep::None},
    {6, 103468, false, false, false, 0, TeleNote::N3, PowerBoxStep::None},
    {6, 103469, false, false, false, 0, TeleNote::None, PowerBoxStep::None},
    {7, 103700, false, false, false, 0, TeleNote::N4, PowerBoxStep::None},
    {8, 103700, false, false, false, 0, TeleNote::N4, PowerBoxStep::None},
    {9, 103700, false, false, false, 0, TeleNote::N4, PowerBoxStep::None},
    {10, 103604, true, false, false, 0, TeleNote::N4, PowerBoxStep::SetExtern},
    {10, 103605, true, false, false, 0, TeleNote::None, PowerBoxStep::Ask},
    {11, 103700, false, false, false, 0, TeleNote::N5, PowerBoxStep::None},
    {12, 103700, false, false, false, 0, TeleNote::None, PowerBoxStep::None},
    {-1, 103700, false, false, false, 0, TeleNote::None, PowerBoxStep::None},
};

TEST(TelemetryRules, EachTelemetryItemOnBothSidesOfItsGate)
{
    for (const TeleCase& c : kTele) {
        // Names the row in a failure message; the version is needed too, because gated items occur
        // twice.
        SCOPED_TRACE("item " + std::to_string(c.item) + " on " + std::to_string(c.fw));
        const TelemetryChoiceRule r = TelemetryChoiceRuleFor(c.item, c.fw);
        EXPECT_EQ(r.enableCapacityAlarm, c.capacity);
        EXPECT_EQ(r.enableVoltageCurrentAlarms, c.voltCur);
        EXPECT_EQ(r.showAddressGroup, c.show);
        EXPECT_EQ(r.ppmPeriod.value_or(0), c.period);
        EXPECT_EQ(r.note, c.note);
        EXPECT_EQ(r.powerBox, c.powerBox);
    }
}

TEST(TelemetryRules, NoteTexts)
{
    // Both sides are compared as std::string, since EXPECT_EQ on two char pointers would compare
    // addresses. The match is byte for byte, so the umlauts need the same encoding here as where
    // the texts are defined.
    EXPECT_EQ(std::string(TeleNoteText(TeleNote::N5)), "Diese Einstellung ist fuer Spezialanwendugen reserviert!");
    EXPECT_EQ(std::string(TeleNoteText(TeleNote::N2)),
              "Diese Einstellung bedient externe Geraete wie:\nZOR Kivo\nQ47\nSpirit\nMSH-Brain\nund andere");
    EXPECT_EQ(std::string(TeleNoteText(TeleNote::N1)),
              "Diese Einstellung bietet offenen Zugriff auf die ZOR-Telemetrie-Daten\nVerwendung z.B. mit "
              "Rotorflight\nFirmware V1.03540 oder höher wird benötigt!");
    EXPECT_EQ(std::string(TeleNoteText(TeleNote::N3)),
              "Diese Funktion ist derzeit bzw. in dieser Version noch nicht Implementiert, bitte fragen sie beim "
              "ZOR-Support nach");
    EXPECT_EQ(std::string(TeleNoteText(TeleNote::N4)),
              "Für diese Telemetrie-Art benötigen Sie ein Zusatzkabel:\n--------- Kivo ----------\ndies ist unser "
              "PlugAndPlay Erweiterungskabel für die gewünschte Telemetrie-Auswahl");
    EXPECT_EQ(std::string(kTeleNoteCaption), "Please note!!");
    EXPECT_EQ(std::string(kMasterCableNote),
              "Achtung: Das Master-Kabel des ESC wertet bei dieser Einstellung kein Signal mehr aus\nDie "
              "Knüppel-Signale werden dann vom Telemetrie-Master(Digitale Knüppelwerte) bezogen!");
    EXPECT_EQ(std::string(kPowerBoxQuestion),
              "Verwendet Ihr Empfänger PowerBoxSystems-Telemetrie direkt (Intern), oder das Kivo-Bridge-Modul "
              "(Extern)?\n\nJa = Intern, Nein = Extern (Kivo)");
    // None must still return a valid pointer, as a std::string cannot be built from null.
    EXPECT_EQ(std::string(TeleNoteText(TeleNote::None)), "");
}

struct SigCase {
    int item;
    bool multi;
    int period;
    bool note;
    int tele;  // -1: none
};

// Item 5 is the only row that sets a period, and item 6 the only one that asks for the cable note
// and also picks a telemetry item, number 4. Item -1 expects a rule that changes nothing.
constexpr SigCase kSig[] = {
    {0, false, 0, false, -1}, {1, true, 0, false, -1}, {2, true, 0, false, -1},
    {3, true, 0, false, -1},  {4, true, 0, false, -1}, {5, false, 25000, false, -1},
    {6, true, 0, true, 4},    {7, true, 0, false, -1}, {8, false, 0, false, -1},
    {9, false, 0, false, -1}, {-1, false, 0, false, -1},
};

TEST(TelemetryRules, EachSignalInputItem)
{
    for (const SigCase& c : kSig) {
        SCOPED_TRACE(c.item);
        const SignalInputRule r = SignalInputRuleFor(c.item);
        EXPECT_EQ(r.multiChannel, c.multi);
        EXPECT_EQ(r.ppmPeriod.value_or(0), c.period);
        EXPECT_EQ(r.masterCableNote, c.note);
        // Absence is -1 here and not 0 as for the period, because 0 is itself a telemetry item.
        EXPECT_EQ(r.teleItem.value_or(-1), c.tele);
    }
}

}  // namespace
