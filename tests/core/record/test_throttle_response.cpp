// The throttle-response preset choice, the run-not-below-start rule, the
// step period and the run-up label.
#include "ThrottleResponse.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The presets as the main window's constructor fills them.
constexpr SpinUpTripple_t kPresets[9] = {
    {1, 7, 52}, {2, 20, 22}, {4, 35, 4}, {1, 50, 17}, {8, 17, 14},
    {17, 35, 14}, {50, 100, 14}, {0, 8, 52}, {0, 7, 26},
};

// One choice item with the row expected in each mode group: mode0 for mode 0, mode12 for modes 1
// and 2, mode36 for modes 3 to 6.
struct RowCase {
    int item;
    int mode0, mode12, mode36;  // resulting rows
};

// Typed from the rules: "Scale" never reaches row 8; in modes 3..6 it is
// clipped to row 7.
constexpr RowCase kRows[] = {
    {0, 3, 0, 4},
    {1, 3, 1, 5},
    {2, 3, 2, 6},
    {4, 3, 4, 7},
};

TEST(ThrottleResponse, ChoiceItemsAndModesGiveTheirPresetRows)
{
    // In this table mode 0 gives row 3 for each item, modes 1 and 2 use the item itself as the
    // row, and modes 3 to 6 add 4. Item 1 therefore gives rows 3, 1 and 5, while item 4 would
    // reach 4 + 4 = 8 and is held at 7 with clipped set.
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.item);
        const ThrottlePresetChoice m0 = ThrottlePresetFor(c.item, 0);
        EXPECT_FALSE(m0.userDefined);
        EXPECT_FALSE(m0.clipped);
        EXPECT_EQ(m0.row, c.mode0);
        for (int mode : {1, 2}) {
            const ThrottlePresetChoice m = ThrottlePresetFor(c.item, mode);
            EXPECT_FALSE(m.userDefined);
            EXPECT_FALSE(m.clipped);
            EXPECT_EQ(m.row, c.mode12);
        }
        for (int mode : {3, 4, 5, 6}) {
            const ThrottlePresetChoice m = ThrottlePresetFor(c.item, mode);
            EXPECT_FALSE(m.userDefined);
            EXPECT_EQ(m.clipped, c.item == 4) << "only \"Scale\" in modes 3..6 is clipped";
            EXPECT_EQ(m.row, c.mode36);
        }
    }
    // The row is left unchecked here, because a user-defined choice is told by its flag.
    for (int mode = 0; mode <= 6; ++mode) {
        const ThrottlePresetChoice u = ThrottlePresetFor(kThrottleUserDefinedItem, mode);
        EXPECT_TRUE(u.userDefined);
        EXPECT_FALSE(u.clipped);
    }
}

TEST(ThrottleResponse, PresetRowsGiveTheSpinValues)
{
    // Mode 1 "Middle": 2, 20, 230. Mode 0: 1, 50, 235. Mode 4 "Scale": 0, 8,
    // 200. Mode 2 "Scale": 8, 17, 238.
    struct Case {
        int item, mode;
        ThrottleSpins spins;
    };
    // Start and run come straight from the preset row, and fade is 252 minus its third value. Item
    // 1 in mode 1 picks row 1, {2, 20, 22}, so fade is 252 - 22 = 230.
    const Case cases[] = {
        {1, 1, {2, 20, 230}}, {0, 0, {1, 50, 235}}, {2, 0, {1, 50, 235}},
        {4, 4, {0, 8, 200}},  {4, 2, {8, 17, 238}},
    };
    for (const Case& c : cases) {
        const ThrottleSpins s = ThrottleSpinsOf(kPresets[ThrottlePresetFor(c.item, c.mode).row]);
        EXPECT_EQ(s.start, c.spins.start);
        EXPECT_EQ(s.run, c.spins.run);
        EXPECT_EQ(s.fade, c.spins.fade);
    }
}

TEST(ThrottleResponse, PresetBitOfLockSetup)
{
    // The preset bit is bit 7, and the lower seven bits must survive both ways: 0x7E becomes 0xFE,
    // and 0x81 becomes 0x01.
    EXPECT_EQ(WithThrottlePresetBit(0x00, true), 0x80);
    EXPECT_EQ(WithThrottlePresetBit(0x7E, true), 0xFE);
    EXPECT_EQ(WithThrottlePresetBit(0xFF, false), 0x7F);
    EXPECT_EQ(WithThrottlePresetBit(0x81, false), 0x01);
}

TEST(ThrottleResponse, RunNeverStaysBelowStart)
{
    // The arguments are start, then run, and the result is the run value to use: start 60 with run
    // 50 raises run to 60, start 2 with run 20 leaves it at 20.
    EXPECT_EQ(RunNotBelowStart(60, 50), 60);
    EXPECT_EQ(RunNotBelowStart(50, 40), 50);
    EXPECT_EQ(RunNotBelowStart(2, 20), 20);
    EXPECT_EQ(RunNotBelowStart(5, 5), 5);
}

TEST(ThrottleResponse, StepPeriod)
{
    // A first argument of 1 or 2 fixes the step at 0.05 s whatever the second one says; 0 takes
    // the second as microseconds, so 20000 gives 0.02 s.
    EXPECT_EQ(SpinUpStepPeriod(1, 20000), 0.05f);
    EXPECT_EQ(SpinUpStepPeriod(2, 20000), 0.05f);
    EXPECT_EQ(SpinUpStepPeriod(0, 20000), static_cast<float>(20000 / 1000000.0));
    EXPECT_EQ(SpinUpStepPeriod(0, 17400), static_cast<float>(17400 / 1000000.0));
}

TEST(ThrottleResponse, MiddleInMode1TakesFiveSecondsOrThirteenWithTheGovernor)
{
    std::array<std::uint16_t, kSpinupMaxSteps> steps{};
    SpinUpEvaluation e = EvaluateSpinUpForLabel(2, 20, 230, 1000, SpinUpStepPeriod(0, 20000), steps);
    // The label is steps times period, rounded to one decimal: 264 * 0.02 = 5.28 s here, and 264 *
    // 0.05 = 13.2 s below with the same number of steps.
    EXPECT_EQ(e.label, "5.3 sec.");
    EXPECT_EQ(e.steps, 264);
    e = EvaluateSpinUpForLabel(2, 20, 230, 1000, SpinUpStepPeriod(1, 20000), steps);
    EXPECT_EQ(e.steps, 264);
    EXPECT_EQ(e.label, "13.2 sec.");
}

TEST(ThrottleResponse, LabelOfTheModelsSmallCase)
{
    std::array<std::uint16_t, kSpinupMaxSteps> steps{};
    SpinUpEvaluation e = EvaluateSpinUpForLabel(1, 1, 0, 10, 0.02f, steps);
    // 19 steps of 0.02 s are 0.38 s, shown as 0.4.
    EXPECT_EQ(e.steps, 19);
    EXPECT_EQ(e.label, "0.4 sec.");
    e = EvaluateSpinUpForLabel(0, 1, 0, 10, 0.02f, steps);
    EXPECT_EQ(e.label, "0.8 sec.");
    EXPECT_EQ(SpinUpButtonLabel(0.0), "0.0 sec.");
}

}  // namespace
