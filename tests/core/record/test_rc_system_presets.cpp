// The RC-system presets of the mode choice: every system in every stick
// group, with its extra steps on both sides of its firmware gates.
#include "BlueConfig.h"
#include "RcSystemPresets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Expected {
    const char* name;
    int tele;
    int zero[3];
    int range[3];
    int period;
};

// Typed from the presets' table: groups A, B, C.
constexpr Expected kTable[] = {
    {"Graupner", 3, {1130, 1190, 1190}, {750, 680, 680}, 20000},
    {"Jeti", 4, {1020, 1090, 1140}, {970, 905, 855}, 20000},
    {"Multiplex", 5, {1000, 1080, 1080}, {1000, 910, 910}, 17800},
    {"Futaba (Kivo)", 9, {950, 1050, 1050}, {1100, 1000, 1000}, 14250},
    {"Mikado VBC", 2, {1110, 1190, 1190}, {790, 710, 710}, 17400},
    {"PowerBoxCore", 10, {1020, 1090, 1100}, {950, 850, 820}, 20000},
    {"JR / Propo", 6, {1130, 1190, 1190}, {750, 680, 680}, 20000},
    {"Rotorflight / OpenZOR", 0, {1000, 1090, 1100}, {1000, 910, 920}, 10000},
    {"ELRS / HoTT", 3, {1000, 1090, 1100}, {1000, 910, 920}, 10000},
    {"FrSky (Kivo)", 1, {1020, 1090, 1100}, {950, 850, 820}, 20000},
    {"Others", 1, {1020, 1090, 1100}, {950, 850, 820}, 20000},
};

// Each mode with its group: A for 0, 1, 2, 4; B for 3; C for 5.
constexpr int kModeGroup[6] = {0, 0, 0, 1, 0, 2};

TEST(RcSystemPresets, EveryRcSystemInEveryModeGivesItsTelemetryAndStickSettings)
{
    static_assert(std::size(kTable) == kRcSystemCount);
    for (int rc = 0; rc < kRcSystemCount; ++rc) {
        for (int mode = 0; mode <= 5; ++mode) {
            SCOPED_TRACE(std::string(kTable[rc].name) + " mode " + std::to_string(mode));
            const auto p = RcSystemPresetFor(rc, mode, 103700);
            ASSERT_TRUE(p.has_value());
            const int g = kModeGroup[mode];
            EXPECT_EQ(p->teleItem, kTable[rc].tele);
            EXPECT_EQ(p->stickZero, kTable[rc].zero[g]);
            EXPECT_EQ(p->stickRange, kTable[rc].range[g]);
            EXPECT_EQ(p->ppmPeriod, kTable[rc].period);
        }
    }
}

TEST(RcSystemPresets, GroupCSeparatesSystems7And8From9And10)
{
    for (int rc : {ROTORFLIGHT, ELRS_HoTT}) {
        const auto p = RcSystemPresetFor(rc, MODE_F3A, 103700);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->stickZero, 1100);
        EXPECT_EQ(p->stickRange, 920);
    }
    for (int rc : {static_cast<int>(FRSKY_S_PORT_Kivo), 10}) {
        const auto p = RcSystemPresetFor(rc, MODE_F3A, 103700);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->stickZero, 1100);
        EXPECT_EQ(p->stickRange, 820);
    }
}

TEST(RcSystemPresets, ModeGroups)
{
    EXPECT_EQ(ModeGroupOf(MODE_V_GOV), ModeGroup::A);
    EXPECT_EQ(ModeGroupOf(MODE_GOV), ModeGroup::A);
    EXPECT_EQ(ModeGroupOf(MODE_GOV_STORE), ModeGroup::A);
    EXPECT_EQ(ModeGroupOf(MODE_MOTOR), ModeGroup::A);
    EXPECT_EQ(ModeGroupOf(MODE_GLIDER), ModeGroup::B);
    EXPECT_EQ(ModeGroupOf(MODE_F3A), ModeGroup::C);
    EXPECT_FALSE(ModeGroupOf(MODE_FREE));
    EXPECT_FALSE(ModeGroupOf(-1));
    EXPECT_FALSE(RcSystemPresetFor(GRAUPNER, MODE_FREE, 103700));
}

TEST(RcSystemPresets, AnIndexOutsideTheListGivesNothing)
{
    for (int rc : {-1, 11, 255, 100000})
        EXPECT_FALSE(RcSystemPresetFor(rc, MODE_GOV, 103700)) << rc;
}

struct ExtraCase {
    int rc;
    std::uint32_t fw;
    bool hide, capacity, voltCur, show;
    PowerBoxStep powerBox;
    bool modeSetup;
};

constexpr ExtraCase kExtra[] = {
    {GRAUPNER, 103700, true, false, false, false, PowerBoxStep::None, false},
    {JETI, 103700, true, false, false, false, PowerBoxStep::None, false},
    // Multiplex: the alarms and the address group from 103293; before, the
    // group keeps its visibility.
    {MULTIPLEX, 103292, false, true, false, false, PowerBoxStep::None, false},
    {MULTIPLEX, 103293, false, true, true, true, PowerBoxStep::None, false},
    {FUTABA_Kivo, 103700, true, false, false, false, PowerBoxStep::None, false},
    {MIKADO, 103700, true, false, false, false, PowerBoxStep::None, false},
    // PowerBox: the question from 103605, before it the bridge without asking.
    {POWERBOX_Kivo, 103604, true, false, false, false, PowerBoxStep::SetExtern, false},
    {POWERBOX_Kivo, 103605, true, false, false, false, PowerBoxStep::Ask, false},
    {JR_PROPO, 103700, true, false, false, false, PowerBoxStep::None, false},
    {ROTORFLIGHT, 103700, true, false, false, false, PowerBoxStep::None, false},
    {ELRS_HoTT, 103700, true, false, false, false, PowerBoxStep::None, false},
    {FRSKY_S_PORT_Kivo, 103700, true, false, false, false, PowerBoxStep::None, true},
    {10, 103700, true, false, false, false, PowerBoxStep::None, true},
};

TEST(RcSystemPresets, ExtraStepsPerSystemAndFirmware)
{
    for (const ExtraCase& c : kExtra) {
        SCOPED_TRACE(std::to_string(c.rc) + " on " + std::to_string(c.fw));
        for (int mode : {MODE_GOV, MODE_GLIDER, MODE_F3A}) {
            const auto p = RcSystemPresetFor(c.rc, mode, c.fw);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->hideAddressGroup, c.hide);
            EXPECT_EQ(p->enableCapacityAlarm, c.capacity);
            EXPECT_EQ(p->enableVoltageCurrentAlarms, c.voltCur);
            EXPECT_EQ(p->showAddressGroup, c.show);
            EXPECT_EQ(p->powerBox, c.powerBox);
            EXPECT_EQ(p->modeSetupBox, c.modeSetup);
        }
    }
}

TEST(RcSystemPresets, EdgeCasesOfTheModeChoice)
{
    // Glider with Jeti.
    auto p = RcSystemPresetFor(JETI, MODE_GLIDER, 103700);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->teleItem, 4);
    EXPECT_EQ(p->stickZero, 1090);
    EXPECT_EQ(p->stickRange, 905);
    EXPECT_EQ(p->ppmPeriod, 20000);
    // Motor aircraft with Graupner uses group A.
    p = RcSystemPresetFor(GRAUPNER, MODE_MOTOR, 103700);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->stickZero, 1130);
    EXPECT_EQ(p->stickRange, 750);
    // F3A with Multiplex on 103292.
    p = RcSystemPresetFor(MULTIPLEX, MODE_F3A, 103292);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->teleItem, 5);
    EXPECT_EQ(p->stickZero, 1080);
    EXPECT_EQ(p->stickRange, 910);
    EXPECT_EQ(p->ppmPeriod, 17800);
}

}  // namespace
