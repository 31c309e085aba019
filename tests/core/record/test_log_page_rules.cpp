// The log page's rules: speed units, peak reset, counter clear, calibration
// from the minimum current, and the mode when the expert view is chosen.
#include "LogPageRules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

EEConfig Speeds(std::uint16_t lo, std::uint16_t hi, std::uint8_t pairs, std::uint16_t hzr, std::uint8_t pinion)
{
    EEConfig c{};
    c.PeakValues.FreqMinDigits = lo;
    c.PeakValues.FreqMaxDigits = hi;
    c.MotPolePairs = pairs;
    c.HZR = hzr;
    c.PinionTooths = pinion;
    return c;
}

struct SpeedCase {
    const char* what;
    EEConfig config;
    int unit;
    const char* min;
    const char* max;
};

TEST(LogPageRules, SpeedTextsPerUnit)
{
    const SpeedCase cases[] = {
        {"reset log, Hz", Speeds(0xFFFF, 0, 5, 100, 10), 0, "", ""},
        {"reset log, RPM/2-Pol", Speeds(0xFFFF, 0, 5, 100, 10), 1, "393210.00", "0.00"},
        {"Hz", Speeds(1000, 2500, 5, 100, 10), 0, "100.00", "250.00"},
        {"RPM/2-Pol", Speeds(1000, 2500, 5, 100, 10), 1, "6000.00", "15000.00"},
        {"RPM/Shaft", Speeds(1000, 2500, 5, 100, 10), 2, "1200.00", "3000.00"},
        {"RPM/Transm.", Speeds(1000, 2500, 5, 100, 10), 3, "120.00", "300.00"},
        // Single precision for the transmission: 6000 / (3 x (121 / 13)).
        {"RPM/Transm. in float", Speeds(1000, 1000, 3, 121, 13), 3, "214.88", "214.88"},
        // No finite value: both texts stay empty.
        {"RPM/Shaft, no pole pairs", Speeds(1000, 2500, 0, 100, 10), 2, "", ""},
        {"RPM/Transm., no pole pairs", Speeds(1000, 2500, 0, 100, 10), 3, "", ""},
        {"RPM/Transm., no pinion", Speeds(1000, 2500, 5, 100, 0), 3, "", ""},
        {"RPM/Transm., no main gear", Speeds(1000, 2500, 5, 0, 10), 3, "", ""},
        {"RPM/Transm., zero speed and no pinion", Speeds(0, 0, 5, 100, 0), 3, "", ""},
        {"RPM/Shaft without pinion is fine", Speeds(1000, 2500, 5, 100, 0), 2, "1200.00", "3000.00"},
        {"no unit", Speeds(1000, 2500, 5, 100, 10), -1, "", ""},
        {"unknown unit", Speeds(1000, 2500, 5, 100, 10), 4, "", ""},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SpeedTexts t = SpeedUnitTexts(c.unit, c.config);
        EXPECT_EQ(t.min, c.min);
        EXPECT_EQ(t.max, c.max);
    }
}

TEST(LogPageRules, PeakResetMarksEveryPairEmptyAndKeepsTheLastStopVoltage)
{
    EEConfig c{};
    std::memset(&c, 0x5A, sizeof c);
    EEConfig before = c;
    c.PeakValues.LastMotorStopBattVoltage = 1234;
    before.PeakValues.LastMotorStopBattVoltage = 1234;
    ResetPeakValues(c);
    const peak_values_t& p = c.PeakValues;
    EXPECT_EQ(p.FreqMinDigits, 0xFFFF);
    EXPECT_EQ(p.FreqMaxDigits, 0);
    EXPECT_EQ(p.PowerAmpMinDigits, 0x7FFF);
    EXPECT_EQ(static_cast<std::uint16_t>(p.PowerAmpMaxDigits), 0x8001);
    EXPECT_EQ(p.PrimCurrentMinDigits, 0xFFFF);
    EXPECT_EQ(p.PrimCurrentMaxDigits, 0);
    EXPECT_EQ(p.SetpointMinDigits, 0x7FFF);
    EXPECT_EQ(p.SetpointMaxDigits, 0);
    EXPECT_EQ(p.TempAmpMinDigits, 0x00FF);
    EXPECT_EQ(p.TempAmpMaxDigits, 0);
    EXPECT_EQ(p.TempCapMinDigits8, 0xFF);
    EXPECT_EQ(p.TempCapMaxDigits8, 0);
    EXPECT_EQ(p.TempBecMinDigits8, 0xFF);
    EXPECT_EQ(p.TempBecMaxDigits8, 0);
    EXPECT_EQ(p.VoltageBECMinDigits, 0xFFFF);
    EXPECT_EQ(p.VoltageBECMaxDigits, 0);
    EXPECT_EQ(p.VoltageBattMinDigits, 0xFFFF);
    EXPECT_EQ(p.VoltageBattMaxDigits, 0);
    EXPECT_EQ(p.mAhPrim, 0);
    EXPECT_EQ(p.LastMotorStopBattVoltage, 1234);
    EXPECT_EQ(c.DilaPattern, 0);

    // Nothing outside the log and the error code changed.
    EEConfig expected = before;
    expected.PeakValues = c.PeakValues;
    expected.DilaPattern = 0;
    EXPECT_EQ(std::memcmp(&c, &expected, sizeof c), 0);
}

TEST(LogPageRules, CounterClearInBothViews)
{
    for (bool expert : {false, true}) {
        SCOPED_TRACE(expert ? "expert view" : "user view");
        EEConfig c{};
        std::memset(&c, 7, sizeof c);
        EEConfig expected = c;
        expected.TxDropouts = 0;
        expected.TempHighs = 0;
        expected.OverCurrents = 0;
        expected.BrownOutResets = 0;
        expected.BattLows = 0;
        expected.OvrSpeeds = 0;
        expected.SyncLostPrev = 0;
        if (expert)
            expected.OverVoltages = 0;
        ClearEventCounters(c, expert);
        EXPECT_EQ(std::memcmp(&c, &expected, sizeof c), 0);
        EXPECT_EQ(c.OverVoltages, expert ? 0 : 7);
    }
}

TEST(LogPageRules, CalibrationFromTheMinimumCurrent)
{
    struct Case {
        const char* text;
        int offset;
        bool disable;
    };
    const Case cases[] = {
        {"0.52", -520, true}, {"", 0, false},    {"0", 0, false},     {"0.00", 0, false},
        {"-2.5", 999, true},  {"2.5", -1999, true}, {"1.999", -1999, true}, {"-0.9999", 999, true},
        {"abc", 0, false},    {"0.5A", 0, false}, {" 0.25 ", -250, true}, {"nan", 0, false},
        {"1e308", -1999, true}, {"-1e308", 999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CalibrationFromMinimum r = CalibrationOffsetFromMinimum(c.text);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_EQ(r.disableButton, c.disable);
    }
}

TEST(LogPageRules, CalibrationReadsAPointWhateverTheLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(CalibrationOffsetFromMinimum("0.52").offset, -520);
    EXPECT_EQ(CalibrationOffsetFromMinimum("0,52").offset, 0);
    EXPECT_EQ(SpeedUnitTexts(0, Speeds(1000, 2500, 5, 100, 10)).min, "100.00");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(LogPageRules, ExpertViewTurnsANeverSetUpModeIntoQ)
{
    EXPECT_EQ(ProgrammedModeForExpertView(0xFF), 'q');
    EXPECT_EQ(ProgrammedModeForExpertView('r'), 'r');
    EXPECT_EQ(ProgrammedModeForExpertView(0x7F), 0x7F);
    EXPECT_EQ(ProgrammedModeForExpertView(0xF2), 0xF2);
}

}  // namespace
