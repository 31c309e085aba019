// The preset tables, the preset of every mode (its fields and nothing else),
// the PWM frequencies by firmware and hardware, and when a mode switch
// reminds the user.
#include "FlightModes.h"
#include "MappingTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace maptest;

// Compares the preset tables with numbers written out a second time here, so a changed entry in
// kPresetTables has to be changed in this test as well.
TEST(PresetTables, HoldTheSpinUpAndGovernorPresets)
{
    // Each triple is SpinUpStart, SpinUpRun, SpinUpExpo, in the order of the choices.
    const int spinUp[9][3] = {{1, 7, 52},   {2, 20, 22},  {4, 35, 4},  {1, 50, 17}, {8, 17, 14},
                              {17, 35, 14}, {50, 100, 14}, {0, 8, 52}, {0, 7, 26}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(kPresetTables.SpinUpChoicesCompare[i].SpinUpStart, spinUp[i][0]) << i;
        EXPECT_EQ(kPresetTables.SpinUpChoicesCompare[i].SpinUpRun, spinUp[i][1]) << i;
        EXPECT_EQ(kPresetTables.SpinUpChoicesCompare[i].SpinUpExpo, spinUp[i][2]) << i;
    }
    // Each pair is PGain and Pt1Gain. The third value, Pt1Filter, is 78 in every step and is
    // checked in the loop.
    const int p[10][2] = {{40, 4},   {60, 8},   {80, 18},  {100, 28},  {130, 38},
                          {140, 50}, {150, 60}, {160, 80}, {180, 100}, {220, 150}};
    const int iGain[10] = {2, 3, 4, 5, 6, 10, 16, 24, 32, 64};
    // Governor steps count from 1 to 10 and the arrays from 0, hence u - 1.
    for (int u = 1; u <= 10; ++u) {
        EXPECT_EQ(kPresetTables.GovernorSetP[u - 1].PGain, p[u - 1][0]) << u;
        EXPECT_EQ(kPresetTables.GovernorSetP[u - 1].Pt1Gain, p[u - 1][1]) << u;
        EXPECT_EQ(kPresetTables.GovernorSetP[u - 1].Pt1Filter, 78) << u;
        EXPECT_EQ(kPresetTables.GovernorSetI[u - 1], iGain[u - 1]) << u;
    }
    EXPECT_EQ(kPresetTables.TargetSpecificUserPGain, 4);
    EXPECT_EQ(kPresetTables.TargetSpecificUserIGain, 3);
}

using Values = std::map<std::string, long>;

// Reads a field of up to eight bytes as an unsigned number, so a byte of 0xFF gives 255 and not
// -1. Starting from 0 matters, because a one-byte field fills only the first byte of v; this
// relies on the low byte being stored first.
long FieldValue(const EEConfig& c, const FieldRow& f)
{
    std::uint64_t v = 0;
    std::memcpy(&v, Bytes(c) + f.offset, f.size);
    return static_cast<long>(v);
}

// `after` holds `expected` in its named fields and `before`'s bytes in all
// others.
void ExpectPreset(const EEConfig& before, const EEConfig& after, const Values& expected)
{
    for (const FieldRow& f : Fields()) {
        const auto it = expected.find(f.name);
        if (it != expected.end())
            EXPECT_EQ(FieldValue(after, f), it->second) << f.name;
        else
            EXPECT_EQ(std::memcmp(Bytes(before) + f.offset, Bytes(after) + f.offset, f.size), 0) << f.name;
    }
    // A misspelled name would never be found by the loop above, and its expected value would go
    // unchecked. This loop fails for every name that is not a field of the record.
    for (const auto& [name, value] : expected) {
        bool known = false;
        for (const FieldRow& f : Fields())
            known = known || name == f.name;
        EXPECT_TRUE(known) << name;
    }
}

// The fields that modes 0 to 2 have in common. Only the two PWM frequencies vary with firmware and
// hardware, so they are parameters; each mode then overrides or adds its own values by With().
Values Heli(long pwm, long startPwm)
{
    return {{"FeatureFlags", 0},  {"MaxPwmTicksPerRev", 30}, {"BrakePwm", 0},       {"BattType", 1},
            {"SoftAccel", 2},     {"PwmFreq", pwm},          {"StartPwmFreq", startPwm},
            {"CutOffVoltageNr", 2}, {"MinStartPwm", 0},      {"MaxStartPwm", 10},   {"Timing", 2},
            {"Autotiming", 1},    {"PGain", 100},            {"PGainFilt", 28},     {"PGainFilter", 78},
            {"IGain", 4},         {"DGain", 0},              {"LockSetup", 0xFF},   {"DilaPattern", 0},
            {"PowerCutOffType", 0}, {"LiCellCount", 0xFF},   {"SoftBlendingFactor", 80}};
}

// The common fields of modes 3 to 5. PwmFreq is missing on purpose: a field not named here must
// keep its old bytes, and the caller adds the frequencies only for firmware that writes them.
Values Plane()
{
    return {{"FeatureFlags", 0},  {"Timing", 2},          {"Autotiming", 1},     {"BattType", 1},
            {"PowerCutOffType", 0}, {"CutOffVoltageNr", 2}, {"LiCellCount", 0xFF}, {"StartupBehave", 0},
            {"MaxPwmTicksPerRev", 30}, {"FreeRunDemand", 1}, {"DisableGovMode", 1}, {"SoftAccel", 17},
            {"SoftPower", 35},    {"SoftBlendingFactor", 14}, {"MinStartPwm", 1}, {"MaxStartPwm", 32},
            {"DilaPattern", 0},   {"LockSetup", 0xFF}};
}

// Returns the base values with those of `more` added, the latter winning. Assignment is needed
// because insert() would keep the old value: Heli's SoftAccel of 2 has to become 1 in mode 0. `v`
// is a copy, so the base can be reused.
Values With(Values v, const Values& more)
{
    for (const auto& [k, x] : more)
        v[k] = x;
    return v;
}

TEST(ModePresets, EachModeWritesItsTableAndNothingElse)
{
    struct PwmCase {
        std::uint32_t fw, variant;
        long heliPwm, heliStart;
        bool planeWrites;  // the aircraft presets set 32/18 only on older firmware
    };
    // The firmware versions sit on both sides of the change at 103270. Variant 0x136 differs from
    // the other two only from that version on, with 40 instead of 32.
    const PwmCase pwmCases[] = {
        {103269, 0x135, 24, 32, true},   {103269, 0x8110, 24, 32, true}, {103269, 0x136, 24, 32, true},
        {103270, 0x135, 32, 18, false},  {103270, 0x8110, 32, 18, false}, {103270, 0x136, 40, 18, false},
    };
    for (const PwmCase& pc : pwmCases) {
        const PresetContext ctx{pc.fw, pc.variant};
        // Random records give the untouched fields arbitrary content, so a stray write is likely
        // to show; fixed seeds make a failure repeatable.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::mt19937 rng(seed);
            const EEConfig before = RandomValidRecord(rng);
            const Values heli = Heli(pc.heliPwm, pc.heliStart);
            const Values planePwm = pc.planeWrites ? Values{{"PwmFreq", 32}, {"StartPwmFreq", 18}} : Values{};
            // The index is the mode. In mode 0 the StartPwmFreq of 18 replaces the 32 that Heli()
            // carries for older firmware. The last entry is empty, so mode 6 must leave every
            // field as it was.
            const Values expected[7] = {
                With(heli, {{"DisableGovMode", 1}, {"StartPwmFreq", 18}, {"SoftAccel", 1}, {"SoftPower", 50},
                            {"SoftBlendingFactor", 17}, {"FreeRunDemand", 3}}),
                With(heli, {{"DisableGovMode", 0}, {"KMotor", 0}, {"KMotorExt", 0}, {"FreeRunDemand", 3},
                            {"SoftAccel", 2}, {"SoftPower", 20}, {"SoftBlendingFactor", 22}}),
                With(heli, {{"DisableGovMode", 0}, {"KMotor", 1}, {"DilaPattern", 1}, {"KMotorExt", 1},
                            {"FreeRunDemand", 3}, {"SoftAccel", 2}, {"SoftPower", 20}, {"SoftBlendingFactor", 22}}),
                With(With(Plane(), planePwm), {{"BrakeLimit", 0xFF}, {"BrakePwm", 80}, {"PowerCutOffType", 1}}),
                With(With(Plane(), planePwm), {{"BrakePwm", 0}}),
                With(With(Plane(), planePwm), {{"BrakeLimit", 200}, {"BrakePwm", 80}}),
                {},
            };
            for (int mode = 0; mode <= 6; ++mode) {
                SCOPED_TRACE("mode " + std::to_string(mode) + ", fw " + std::to_string(pc.fw) + ", variant " +
                             std::to_string(pc.variant) + ", seed " + std::to_string(seed));
                // Every mode starts from the same record; otherwise a value left by the previous
                // mode could hide a missing write.
                EEConfig after = before;
                WriteModePreset(after, mode, ctx, kPresetTables);
                ExpectPreset(before, after, expected[mode]);
                // Stops at the first failing combination, since there are 840 of them: 6 cases, 20
                // seeds and 7 modes.
                if (HasFailure())
                    return;
            }
        }
    }
    // Another mode number writes nothing.
    std::mt19937 rng(3);
    EEConfig c = RandomValidRecord(rng);
    const EEConfig before = c;
    // 7 and -1 are the nearest numbers outside the range 0 to 6.
    WriteModePreset(c, 7, PresetContext{}, kPresetTables);
    WriteModePreset(c, -1, PresetContext{}, kPresetTables);
    EXPECT_EQ(Diff(before, c), "");
}

TEST(ModePresets, CodesQuestionsAndReminders)
{
    // Modes 0 to 5 have consecutive letters, but mode 6 has 0x7F and not 'w', so a code cannot be
    // computed as 'q' plus the mode.
    const std::uint8_t codes[7] = {'q', 'r', 's', 't', 'u', 'v', 0x7F};
    for (int mode = 0; mode <= 6; ++mode)
        EXPECT_EQ(ModeCode(mode), codes[mode]);

    EXPECT_EQ(ModeSwitchOf(6).question.caption, nullptr);
    EXPECT_STREQ(ModeSwitchOf(2).question.caption, "Rücksetzen/Neulernen des Gov. Store Modes");
    // The text counts modes from 1: mode 1 is "Modus2" to the user.
    EXPECT_STREQ(ModeSwitchOf(1).question.message, "Rücksetzen aller Einstellungen auf Modus2: ZOR Gov. ?");
    EXPECT_STREQ(ReminderText(ModeReminder::A).caption, "Knüppelwege");
    EXPECT_STREQ(ReminderText(ModeReminder::B).caption, "Bremsweg und Bremspunkt Knüppel");
    EXPECT_STREQ(ReminderText(ModeReminder::C).message, ReminderText(ModeReminder::B).message);
    EXPECT_STREQ(ReminderText(ModeReminder::D).caption, "Free parameter setting");
    EXPECT_TRUE(ModeSwitchOf(3).reminderAfterPreset);

    // Which previous codes remind, per mode.
    const std::uint8_t old[] = {'q', 'r', 's', 't', 'u', 'v', 0x7F, 0xFF, 0x00};
    // One string per mode, one character per entry of old[], X meaning that the reminder is due.
    // In the row of mode 3 the dash at index 3 is 't', its own code.
    const char* due[7] = {
        "---X-XXXX",  // A: none of q r s u
        "---X-XXXX", "---X-XXXX",
        "XXX-XXXXX",  // B: not t
        "---------",  // none
        "XXXXX-XXX",  // C: not v
        "XXXXXXXXX",  // D: always
    };
    for (int mode = 0; mode <= 6; ++mode)
        for (std::size_t i = 0; i < sizeof old; ++i)
            EXPECT_EQ(ReminderDue(mode, old[i]), due[mode][i] == 'X') << "mode " << mode << " from " << int(old[i]);
}

// Follows a preset through a whole round trip, from record to controls and back, without an edit.
// The preset values must survive even where a control cannot show them.
TEST(ModePresets, AfterF3AAnUneditedWriteSendsThePreset)
{
    std::mt19937 rng(7);
    EEConfig c = RandomValidRecord(rng);
    WriteModePreset(c, MODE_F3A, PresetContext{103300, 0x136}, kPresetTables);
    // The preset does not include the mode's code, so it is set separately.
    c.ProgrammedMode = ModeCode(MODE_F3A);
    MappingContext ctx;
    ctx.fwVersion = 103300;
    const ShowResult shown = RecordToControls(c, ctx);
    const ControlValues controls = Simulate(shown, InitialControls(), ctx);
    // The same controls are passed twice together with an empty CtlSet, which stands for a window
    // in which nothing was changed.
    const WriteBackResult back = ControlsToRecord(shown.record, controls, controls, CtlSet(), ctx, kPresetTables);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.record.BrakePwm, 80);
    EXPECT_EQ(back.record.BrakeLimit, 200);
    EXPECT_EQ(back.record.MaxStartPwm, 32);
    EXPECT_EQ(back.record.MinStartPwm, 1);
    // The controls hold 31 and 0 while the record comes back with 32 and 1, so an unedited write
    // must not take these fields from the controls.
    EXPECT_EQ(controls.Num(Ctl::spinCtrlPwmMax), 31) << "the spin stops at 31";
    EXPECT_EQ(controls.Num(Ctl::spinCtrlPwmMin), 0);
}

}  // namespace
