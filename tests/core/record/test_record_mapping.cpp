// The two mappings case by case: what a record shows, what an edit writes,
// the texts a field refuses, the firmware gates at their last closed and
// first open version, and quotients that have no finite value.
#include "FeatureGates.h"
#include "LogPageRules.h"
#include "MappingTestSupport.h"
#include "NumberText.h"
#include "PlausibleRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using namespace maptest;
using zortest::PlausibleRecord;

MappingContext Ctx(std::uint32_t fw = 104000, std::uint32_t type = 0x2551)
{
    MappingContext ctx;
    ctx.fwVersion = fw;
    ctx.fwType = type;
    ctx.becEnabled = true;
    ctx.curLimitMax = 420;
    return ctx;
}

std::optional<bool> LastFlag(const ShowResult& r, ShowAction::Op op, Ctl ctl)
{
    std::optional<bool> flag;
    for (const ShowAction& a : r.actions)
        if (a.op == op && a.ctl == ctl)
            flag = a.flag;
    return flag;
}

std::optional<bool> Enabled(const ShowResult& r, Ctl ctl)
{
    return LastFlag(r, ShowAction::Op::Enable, ctl);
}

std::vector<MappingBox> Boxes(const std::vector<ShowAction>& actions)
{
    std::vector<MappingBox> out;
    for (const ShowAction& a : actions)
        if (a.op == ShowAction::Op::Box)
            out.push_back(a.box);
    return out;
}

std::vector<ShowHook> Calls(const std::vector<ShowAction>& actions)
{
    std::vector<ShowHook> out;
    for (const ShowAction& a : actions)
        if (a.op == ShowAction::Op::Call)
            out.push_back(a.hook);
    return out;
}

std::optional<bool> FanGroup(const ShowResult& r)
{
    std::optional<bool> on;
    for (const ShowAction& a : r.actions)
        if (a.op == ShowAction::Op::Call && a.hook == ShowHook::EnableFanGroup)
            on = a.flag;
    return on;
}

ShowResult Show(const EEConfig& c, const MappingContext& ctx = Ctx())
{
    return RecordToControls(c, ctx);
}

// Shows `c`, lets `edit` change the controls as the user would, and reads
// them back; `rule` are controls a rule set.
WriteBackResult Edit(const EEConfig& c, const std::function<void(ControlValues&)>& edit,
                     MappingContext ctx = Ctx(), CtlSet rule = CtlSet())
{
    const ShowResult shown = RecordToControls(c, ctx);
    const ControlValues controls = Simulate(shown, InitialControls(), ctx);
    if (shown.powerBoxSysIntern)
        ctx.powerBoxSysIntern = *shown.powerBoxSysIntern;
    ControlValues edited = controls;
    edit(edited);
    return ControlsToRecord(shown.record, controls, edited, rule, ctx, kPresetTables);
}

void Set(ControlValues& v, Ctl c, int n)
{
    v[c].num = n;
}

void SetText(ControlValues& v, Ctl c, const char* t)
{
    v[c].text = t;
}

// ---------------------------------------------------------------------------
// Record to controls
// ---------------------------------------------------------------------------

TEST(RecordToControls, ModeFromProgrammedModeKeepsTheIndexInRange)
{
    struct Case {
        std::uint8_t code;
        int radio;
        int orig;
    };
    const Case cases[] = {{0x73, 2, 2}, {0xFF, 6, 6}, {0x7F, 6, 6}, {0x71, 0, 0},
                          {0x70, 6, 6}, {0x78, 6, 6}, {0x81, 6, 0}, {0x76, 5, 5}};
    for (const Case& k : cases) {
        EEConfig c = PlausibleRecord();
        c.ProgrammedMode = k.code;
        const ShowResult r = Show(c);
        EXPECT_EQ(r.values.Num(Ctl::radioBoxModeSetting), k.radio) << int(k.code);
        EXPECT_EQ(r.origModeSelection, k.orig) << int(k.code);
    }
}

TEST(RecordToControls, TimingShowsTheFixedTimingAlsoUnderAutomaticTiming)
{
    struct Case {
        std::uint8_t timing, autotiming;
        int timingItem, strengthItem;  // -1: nothing selected; -2: not set
        bool autoBox, timingEnabled;
    };
    const Case cases[] = {
        {5, 0, 0, -2, false, true},  {0, 0, 5, -2, false, true}, {3, 3, 2, 2, true, false},
        {2, 4, 3, 3, true, false},   {6, 0, -1, -2, false, true}, {1, 5, 4, -1, true, false},
        {255, 255, -1, -1, true, false},
    };
    for (const Case& k : cases) {
        EEConfig c = PlausibleRecord();
        c.Timing = k.timing;
        c.Autotiming = k.autotiming;
        const ShowResult r = Show(c);
        SCOPED_TRACE(std::to_string(k.timing) + "/" + std::to_string(k.autotiming));
        EXPECT_EQ(r.values.Num(Ctl::choiceTiming), k.timingItem);
        if (k.strengthItem == -2)
            EXPECT_FALSE(Has(r.valueSet, Ctl::choiceAutotimingStrength));
        else
            EXPECT_EQ(r.values.Num(Ctl::choiceAutotimingStrength), k.strengthItem);
        EXPECT_EQ(r.values.On(Ctl::checkBoxAutotiming), k.autoBox);
        EXPECT_EQ(Enabled(r, Ctl::choiceTiming), k.timingEnabled);
    }
}

TEST(RecordToControls, IndexesFromTheRecordSelectNothingWhenOutOfRange)
{
    struct Case {
        void (*set)(EEConfig&);
        Ctl ctl;
        int item;
    };
    const Case cases[] = {
        {[](EEConfig& c) { c.LiCellCount = 0xFF; }, Ctl::choiceCellCount, 0},
        {[](EEConfig& c) { c.LiCellCount = 0; }, Ctl::choiceCellCount, 0},
        {[](EEConfig& c) { c.LiCellCount = 1; }, Ctl::choiceCellCount, 0},
        {[](EEConfig& c) { c.LiCellCount = 15; }, Ctl::choiceCellCount, 14},
        {[](EEConfig& c) { c.LiCellCount = 16; }, Ctl::choiceCellCount, -1},
        {[](EEConfig& c) { c.CutOffVoltageNr = 5; }, Ctl::choiceCutOffVolt, 5},
        {[](EEConfig& c) { c.CutOffVoltageNr = 6; }, Ctl::choiceCutOffVolt, -1},
        {[](EEConfig& c) { c.SigInType = 8; }, Ctl::SigInType, 8},
        {[](EEConfig& c) { c.SigInType = 9; }, Ctl::SigInType, -1},
        {[](EEConfig& c) { c.FuncModeID2 = 2; }, Ctl::choiceFuncID2, 2},
        {[](EEConfig& c) { c.FuncModeID2 = 3; }, Ctl::choiceFuncID2, -1},
        {[](EEConfig& c) { c.StartupBehave = 0x05; }, Ctl::choiceStartupBehave, 5},
        {[](EEConfig& c) { c.StartupBehave = 0x06; }, Ctl::choiceStartupBehave, -1},   // six items
        {[](EEConfig& c) { c.StartupBehave = 0xE5; }, Ctl::choiceStartupBehave, 5},    // bits 5..7 carried
        {[](EEConfig& c) { c.StartupBehave = 0x15; }, Ctl::choiceStartupBehave, 5},
    };
    for (const Case& k : cases) {
        EEConfig c = PlausibleRecord();
        k.set(c);
        const ShowResult r = Show(c);
        EXPECT_EQ(r.values.Num(k.ctl), k.item) << InfoOf(k.ctl).name;
        EXPECT_EQ(Diff(c, r.record), "");
    }
    // Nine items for the family with bit 28.
    EEConfig c = PlausibleRecord();
    c.StartupBehave = 0x18;
    const ShowResult r = Show(c, Ctx(104000, 0x10002551));
    EXPECT_EQ(r.values.Num(Ctl::choiceStartupBehave), 8);
    EXPECT_TRUE(r.values.On(Ctl::checkBoxUseFOC));
}

TEST(RecordToControls, BrakeValuesAndType)
{
    struct Case {
        std::uint8_t pwm, limit;
        int strength, limitSpin, type;
    };
    const Case cases[] = {{0, 0, 0, 0, 0},       {1, 0xFF, 0, 100, 1},  {128, 0xFF, 50, 100, 1},
                          {255, 1, 100, 0, 2},   {80, 200, 31, 78, 2},  {0, 200, 0, 78, 0}};
    for (const Case& k : cases) {
        EEConfig c = PlausibleRecord();
        c.BrakePwm = k.pwm;
        c.BrakeLimit = k.limit;
        const ShowResult r = Show(c);
        EXPECT_EQ(r.values.Num(Ctl::spinCtrlBrakeStrength), k.strength) << int(k.pwm);
        EXPECT_EQ(r.values.Num(Ctl::spinCtrlBrakeLimit), k.limitSpin) << int(k.limit);
        EXPECT_EQ(r.values.Num(Ctl::radioBoxBrakeType), k.type) << int(k.pwm);
    }
}

TEST(RecordToControls, StartPowerAndThrottleResponsePreset)
{
    for (auto [min, shown] : {std::pair{255, 26}, {251, 26}, {250, 25}, {249, 24}, {0, 0}}) {
        EEConfig c = PlausibleRecord();
        c.MinStartPwm = static_cast<std::uint8_t>(min);
        EXPECT_EQ(Show(c).values.Num(Ctl::spinCtrlPwmMin), shown) << min;
    }
    struct Case {
        std::uint8_t mode, lock, start, run, blend;
        int item;
    };
    const Case cases[] = {
        {'q', 0x80, 3, 26, 10, 1}, {'q', 0x80, 4, 20, 10, 2}, {'q', 0x80, 3, 25, 10, 0}, {'q', 0x7F, 3, 25, 10, 3},
        {'r', 0xFF, 1, 7, 52, 0},  {'s', 0xFF, 2, 20, 22, 1}, {'r', 0xFF, 4, 35, 4, 2},  {'r', 0xFF, 7, 35, 4, 3},
        {'t', 0xFF, 8, 17, 14, 0}, {'u', 0xFF, 17, 35, 14, 1}, {'v', 0xFF, 50, 100, 14, 2}, {'v', 0xFF, 0, 8, 13, 3},
    };
    for (const Case& k : cases) {
        EEConfig c = PlausibleRecord();
        c.ProgrammedMode = k.mode;
        c.LockSetup = k.lock;
        c.SoftAccel = k.start;
        c.SoftPower = k.run;
        c.SoftBlendingFactor = k.blend;
        const ShowResult r = Show(c);
        EXPECT_EQ(r.values.Num(Ctl::choiceSpinnUp), k.item) << k.mode << " " << int(k.start) << " " << int(k.run);
        EXPECT_EQ(r.values.Num(Ctl::spinCtrlThrRespFade), 252 - k.blend);
    }
}

TEST(RecordToControls, CorrectionsOfTheRecord)
{
    EEConfig c = PlausibleRecord();
    c.PpmPeriod = 769;
    ShowResult r = Show(c);
    EXPECT_EQ(r.record.PpmPeriod, 18000);
    EXPECT_EQ(r.values.Num(Ctl::spinCtrlPpmPeriod), 18000);

    struct BecCase {
        std::uint8_t bec;
        bool enabled;
        std::uint8_t flagsIn, flagsOut;
        std::vector<MappingBox> boxes;
        const char* text;
        bool becSettingsRun;
    };
    const BecCase cases[] = {
        {120, true, 0x00, 0x10, {MappingBox::HighBecVoltage}, "12.00", true},
        {86, true, 0x00, 0x10, {MappingBox::HighBecVoltage}, "8.60", true},
        {131, true, 0x00, 0x10, {MappingBox::HighBecVoltage}, "13.10", true},
        {140, true, 0x10, 0x10, {MappingBox::CorruptRecord}, "14.00", true},
        {132, true, 0x00, 0x00, {}, "13.20", true},
        {132, true, 0x10, 0x10, {}, "13.20", true},
        {60, true, 0x1F, 0x0F, {}, "6.00", true},
        {50, true, 0x10, 0x00, {}, "5.00", true},
        {49, true, 0x10, 0x10, {}, "", false},
        {40, true, 0x10, 0x10, {}, "", false},
        {120, false, 0x00, 0x00, {}, "", false},
    };
    for (const BecCase& k : cases) {
        c = PlausibleRecord();
        c.BecVoltage = k.bec;
        c.FeatureFlags = k.flagsIn;
        MappingContext ctx = Ctx();
        ctx.becEnabled = k.enabled;
        r = Show(c, ctx);
        SCOPED_TRACE(int(k.bec));
        EXPECT_EQ(r.record.FeatureFlags, k.flagsOut);
        EXPECT_EQ(Boxes(r.actions), k.boxes);
        EXPECT_EQ(r.values.Text(Ctl::textCtrlBecVoltage), k.text);
        const std::vector<ShowHook> calls = Calls(r.actions);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), ShowHook::EnableBecSettings), k.becSettingsRun ? 1 : 0);
    }

    c = PlausibleRecord();
    c.WorkHours_H = 0x0800;  // 134217728 s: not the unset counter
    c.WorkHours_L = 0x07EB;  // 134219755 s reads 37283.27
    r = Show(c);
    EXPECT_EQ(r.values.Text(Ctl::textCtrlUsageTime), "-----");
    EXPECT_EQ(r.record.WorkHours_L, 0);
    EXPECT_EQ(r.record.WorkHours_H, 0);
    c.WorkHours_H = 0;
    c.WorkHours_L = 0;
    EXPECT_EQ(Show(c).values.Text(Ctl::textCtrlUsageTime), "   0.00");
}

TEST(RecordToControls, FanCurrentAndCalibration)
{
    EEConfig c = PlausibleRecord();
    for (auto [fan, text] : {std::pair{30, "3.00V(fix)"}, {29, "Temp(var)"}, {74, "7.40V(fix)"}}) {
        c.FanVoltage = static_cast<std::uint8_t>(fan);
        EXPECT_EQ(Show(c, Ctx(103595, 0x1853)).values.Text(Ctl::textCtrlFanVoltage), text);
        EXPECT_EQ(Show(c, Ctx(103595, 0x1854)).values.Text(Ctl::textCtrlFanVoltage), "Temp(var)");
    }
    for (auto [limit, fakt, shown] : {std::tuple{0, 1, 600}, {0, 2, 600}, {15000, 1, 150}, {15000, 2, 300}}) {
        c.CurrentLimit = static_cast<std::uint16_t>(limit);
        MappingContext ctx = Ctx();
        ctx.curLimitFakt = fakt;
        EXPECT_EQ(Show(c, ctx).values.Num(Ctl::spinCtrlCurLimit), shown);
    }
    c = PlausibleRecord();
    c.CurrentGain = 4000;
    for (auto [delta, shown] : {std::pair{100, 2}, {-100, -2}, {0, 0}, {1, 0}, {-1, 0}, {360, 9}}) {
        c.CurrentGainDelta = static_cast<std::int16_t>(delta);
        EXPECT_EQ(Show(c).values.Num(Ctl::spinCtrlFineCalibrationIGain), shown) << delta;
    }
    c.CurrentOffsDelta = 3;
    ShowResult r = Show(c);
    EXPECT_EQ(r.values.Num(Ctl::spinCtrlFineCalibrationIOffsetFract), 30);
    EXPECT_EQ(Enabled(r, Ctl::buttonCalibrateToMinimum), false);
    c.CurrentOffsDelta = 0;
    EXPECT_EQ(Enabled(Show(c), Ctl::buttonCalibrateToMinimum), true);
}

TEST(RecordToControls, TelemetryTypeAndAddresses)
{
    struct Case {
        std::uint8_t tele;
        int item;
        std::optional<bool> powerBox;
    };
    const Case cases[] = {{0, 0, {}},     {6, 6, {}},    {8, 1, {}},     {9, 1, {}},     {10, 10, true},
                          {0x88, 8, {}},  {0x8A, 10, false}, {11, 11, {}}, {0x7F, 11, {}}, {0xFF, 11, {}}};
    for (const Case& k : cases) {
        EEConfig c = PlausibleRecord();
        c.TeleType = k.tele;
        const ShowResult r = Show(c);
        EXPECT_EQ(r.values.Num(Ctl::choiceTeleType), k.item) << int(k.tele);
        EXPECT_EQ(r.powerBoxSysIntern, k.powerBox) << int(k.tele);
    }
    EEConfig c = PlausibleRecord();
    c.SensAddr01 = 0x3A;
    c.SensAddr23 = 0x5C;
    c.EnableTeleValMask = 0x0D;  // UBAT, RPM, T_FET
    const ShowResult r = Show(c);
    EXPECT_EQ(r.values.Num(Ctl::choiceADDR_UBAT), 3);
    EXPECT_EQ(r.values.Num(Ctl::choiceADDR_IBAT), 0);
    EXPECT_EQ(r.values.Num(Ctl::choiceADDR_RPM), 5);
    EXPECT_EQ(r.values.Num(Ctl::choiceADDR_T_FET), 12);
}

TEST(RecordToControls, HallAnglesPolesAndMotorTexts)
{
    EEConfig c = PlausibleRecord();
    c.HallSensor1 = 40;
    c.HallSensor2 = 41;
    c.HallSensor3 = 240;
    c.HallSensor4 = 241;
    ShowResult r = Show(c);
    EXPECT_EQ(r.values.Num(Ctl::spinCtrlAngle1), 60);
    EXPECT_EQ(r.values.Num(Ctl::spinCtrlAngle2), 61);
    EXPECT_EQ(r.values.Num(Ctl::spinCtrlAngle3), 360);
    EXPECT_EQ(r.values.Num(Ctl::spinCtrlAngle4), 361);  // the spin shows 360
    EXPECT_EQ(ShownValue(Ctl::spinCtrlAngle4, r.values[Ctl::spinCtrlAngle4], Ctx()).num, 360);

    c.MotPolePairs = 7;
    c.LambdaMotor_L = 0x673B;  // 26427: Kv 500 with 14 poles
    c.LambdaMotor_H = 0;
    c.LiMotor_H = 0x0180;      // 1.5
    c.LiMotor_L = 0;
    r = Show(c);
    EXPECT_EQ(r.values.Num(Ctl::spinCtrlPoles), 14);
    EXPECT_EQ(r.values.Text(Ctl::textCtrlMotoLambda), "0.001575");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlMotoKv), "500.02");  // the 8.24 value is truncated
    EXPECT_EQ(r.values.Text(Ctl::textCtrlLi), "1.500000");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlGearRatio), "10.00");
    EXPECT_EQ(r.values.Text(Ctl::textCtrlGovSpeed), "1.48");
}

TEST(RecordToControls, QuotientsWithoutAFiniteValueLeaveTheirFieldEmpty)
{
    EEConfig c = PlausibleRecord();
    peak_values_t& p = c.PeakValues;
    p.FreqMinDigits = 1000;
    p.FreqMaxDigits = 2500;
    p.PrimCurrentMinDigits = 500;
    p.PrimCurrentMaxDigits = 500;  // no current span
    p.VoltageBattMinDigits = 2000;
    p.VoltageBattMaxDigits = 2200;

    MappingContext ctx = Ctx();
    struct Case {
        int unit;
        std::uint8_t pairs, pinion;
        std::uint16_t hzr;
        const char* min;
        const char* max;
    };
    const Case cases[] = {
        {0, 5, 10, 100, "100.00", "250.00"}, {1, 5, 10, 100, "6000.00", "15000.00"},
        {2, 5, 10, 100, "1200.00", "3000.00"}, {3, 5, 10, 100, "120.00", "300.00"},
        {2, 0, 10, 100, "", ""},             {3, 0, 10, 100, "", ""},
        {3, 5, 0, 100, "", ""},              {3, 5, 10, 0, "", ""},
    };
    for (const Case& k : cases) {
        c.MotPolePairs = k.pairs;
        c.PinionTooths = k.pinion;
        c.HZR = k.hzr;
        ctx.freqUnitItem = k.unit;
        const ShowResult r = Show(c, ctx);
        EXPECT_EQ(r.values.Text(Ctl::textCtrlFreqMin), k.min) << k.unit << " " << int(k.pairs);
        EXPECT_EQ(r.values.Text(Ctl::textCtrlFreqMax), k.max) << k.unit << " " << int(k.pairs);
        EXPECT_EQ(r.values.Text(Ctl::textCtrlAccuRi), "");
    }
    // Lambda or pole pairs 0: no Kv.
    c = PlausibleRecord();
    c.LambdaMotor_L = c.LambdaMotor_H = 0;
    EXPECT_EQ(Show(c).values.Text(Ctl::textCtrlMotoKv), "");
    c.LambdaMotor_L = 100;
    c.MotPolePairs = 0;
    EXPECT_EQ(Show(c).values.Text(Ctl::textCtrlMotoKv), "");
    // No pinion and no main gear: the spins show 1 each.
    c.PinionTooths = 0;
    c.HZR = 0;
    EXPECT_EQ(Show(c).values.Text(Ctl::textCtrlGearRatio), "1.00");

    // Never "inf" or "nan" in any text, whatever the record holds.
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        std::mt19937 rng(seed);
        const EEConfig rec = RandomValidRecord(rng);
        const MappingContext rc = RandomContext(rng);
        const ShowResult r = RecordToControls(rec, rc);
        for (const CtlInfo& info : kCtlInfo) {
            const std::string& t = r.values.Text(info.ctl);
            ASSERT_EQ(t.find("inf"), std::string::npos) << "seed " << seed << " " << info.name << ": " << t;
            ASSERT_EQ(t.find("nan"), std::string::npos) << "seed " << seed << " " << info.name << ": " << t;
        }
    }
}

TEST(RecordToControls, AResetPeakLogLeavesThePairsEmpty)
{
    // The log as the page's reset leaves it (its values are typed in the
    // log page's own test).
    EEConfig c = PlausibleRecord();
    ResetPeakValues(c);
    for (int unit : {0, 1}) {
        MappingContext ctx = Ctx();
        ctx.freqUnitItem = unit;
        const ShowResult r = Show(c, ctx);
        for (Ctl t : {Ctl::textCtrlBECSpgMin, Ctl::textCtrlBECSpgMax, Ctl::textCtrlTempBecMin, Ctl::textCtrlTempBecMax,
                      Ctl::textCtrlBatSpgMin, Ctl::textCtrlBatSpgMax, Ctl::textCtrlSetpointMin,
                      Ctl::textCtrlSetpointMax, Ctl::textCtrlPwmMin, Ctl::textCtrlPwmMax, Ctl::textCtrlTempAmpMin,
                      Ctl::textCtrlTempAmpMax, Ctl::textCtrlTempCapMin, Ctl::textCtrlTempCapMax,
                      Ctl::textCtrlCurPrimMin, Ctl::textCtrlCurPrimMax})
            EXPECT_EQ(r.values.Text(t), "") << InfoOf(t).name;
        EXPECT_EQ(r.values.Text(Ctl::textCtrlFreqMin), unit == 0 ? "" : "393210.00");
        EXPECT_EQ(r.values.Text(Ctl::textCtrlFreqMax), unit == 0 ? "" : "0.00");
        EXPECT_EQ(r.values.Text(Ctl::textCtrlmAhPrim), "0");
        EXPECT_EQ(r.values.Text(Ctl::textCtrlAccuRi), "1000.00");
    }
}

// Where in the actions the first (or the last) action `op` on `ctl` lies,
// or -1 when there is none.
int ActionAt(const std::vector<ShowAction>& actions, ShowAction::Op op, Ctl ctl, bool last)
{
    int at = -1;
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].op == op && actions[i].ctl == ctl && (last || at < 0))
            at = static_cast<int>(i);
    return at;
}

int LastCall(const std::vector<ShowAction>& actions, ShowHook hook)
{
    int at = -1;
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].op == ShowAction::Op::Call && actions[i].hook == hook)
            at = static_cast<int>(i);
    return at;
}

// The handlers that showing runs read controls that other steps set: each
// runs once the controls it reads hold this record's values, and what a
// handler sets that the record says otherwise is set after it.
TEST(RecordToControls, ShowingRunsEachHandlerAfterTheControlsItReads)
{
    using Op = ShowAction::Op;
    EEConfig c = PlausibleRecord();
    c.SigInType = 2;
    // Below and from the gate of the BEC temperatures: the fields are
    // disabled, or enabled and shown.
    const std::uint32_t becTemp = GateFirstVersion(Gate::BecTemperature);
    for (std::uint32_t fw : {becTemp - 1, becTemp}) {
        SCOPED_TRACE(fw);
        const ShowResult r = Show(c, Ctx(fw));
        const std::vector<ShowAction>& a = r.actions;
        std::vector<ShowHook> calls = Calls(a);
        std::sort(calls.begin(), calls.end());
        EXPECT_EQ(calls, (std::vector<ShowHook>{ShowHook::EvalSpinUp, ShowHook::OnRadioBoxRpmClicked,
                                                ShowHook::OnCheckBoxAutotimingClicked,
                                                ShowHook::EnableMultiChannelFunc, ShowHook::EnableBecSettings,
                                                ShowHook::EnableFanGroup}));

        // The run-up time is evaluated last (the governor handler evaluates
        // it too) with this record's throttle response, stick range, frame
        // period and governor mode.
        const int rpm = LastCall(a, ShowHook::OnRadioBoxRpmClicked);
        const int eval = std::max(rpm, LastCall(a, ShowHook::EvalSpinUp));
        for (Ctl ctl : {Ctl::spinCtrlThrRespStart, Ctl::spinCtrlThrRespRun, Ctl::spinCtrlThrRespFade,
                        Ctl::spinCtrlStRange, Ctl::spinCtrlPpmPeriod, Ctl::radioBoxRpm}) {
            EXPECT_GE(ActionAt(a, Op::Value, ctl, false), 0) << InfoOf(ctl).name;
            EXPECT_LT(ActionAt(a, Op::Value, ctl, true), eval) << InfoOf(ctl).name;
        }
        EXPECT_LT(ActionAt(a, Op::Value, Ctl::radioBoxRpm, true), rpm);
        // The governor handler sets the motor constant's text.
        EXPECT_GT(ActionAt(a, Op::Value, Ctl::textCtrlMotConst, false), rpm);
        EXPECT_LT(ActionAt(a, Op::Value, Ctl::checkBoxAutotiming, true),
                  LastCall(a, ShowHook::OnCheckBoxAutotimingClicked));

        // The BEC handler enables the BEC fields of "Log und Alarme", whose
        // state the BEC temperature gate then sets.
        const int bec = LastCall(a, ShowHook::EnableBecSettings);
        const std::vector<Ctl> becFields =
            fw < becTemp ? std::vector<Ctl>{Ctl::staticTextBECTemp, Ctl::staticTextBECVoltage,
                                            Ctl::textCtrlTempBecMin, Ctl::textCtrlTempBecMax}
                         : std::vector<Ctl>{Ctl::staticTextBECTemp, Ctl::textCtrlTempBecMin, Ctl::textCtrlTempBecMax};
        for (Ctl ctl : becFields)
            EXPECT_LT(bec, ActionAt(a, Op::Enable, ctl, false)) << InfoOf(ctl).name;

        // A choice has its items before one of them is selected.
        EXPECT_LT(ActionAt(a, Op::Items, Ctl::choiceStartupBehave, true),
                  ActionAt(a, Op::Value, Ctl::choiceStartupBehave, false));
        EXPECT_GE(ActionAt(a, Op::ItemText, Ctl::choiceCutOffVolt, false), 0);
        EXPECT_LT(ActionAt(a, Op::ItemText, Ctl::choiceCutOffVolt, true),
                  ActionAt(a, Op::Value, Ctl::choiceCutOffVolt, false));
    }
}

// ---------------------------------------------------------------------------
// Firmware gates at their last closed and first open version
// ---------------------------------------------------------------------------

TEST(RecordGates, BatteryBoxesByFirmware)
{
    EEConfig c = PlausibleRecord();
    c.FeatureFlags = 0x80;  // leaves the keep-mAh box to its firmware gate
    EXPECT_EQ(Enabled(Show(c, Ctx(103243)), Ctl::radioBtnAccuLiPoHV), false);
    EXPECT_EQ(Enabled(Show(c, Ctx(103244)), Ctl::radioBtnAccuLiPoHV), std::nullopt);
    c.FeatureFlags = 0xC0;
    ShowResult r = Show(c, Ctx(103286));
    EXPECT_EQ(Enabled(r, Ctl::checkBoxmAhKeep), false);
    EXPECT_FALSE(r.values.On(Ctl::checkBoxmAhKeep));
    r = Show(c, Ctx(103287));
    EXPECT_EQ(Enabled(r, Ctl::checkBoxmAhKeep), std::nullopt);
    EXPECT_FALSE(Has(r.valueSet, Ctl::checkBoxmAhKeep));
}

TEST(RecordGates, BecTemperatureByFirmwareBecAndLoadedFile)
{
    EEConfig c = PlausibleRecord();
    c.PeakValues.TempBecMinDigits8 = 60;
    c.PeakValues.TempBecMaxDigits8 = 90;
    struct Case {
        std::uint32_t fw;
        bool bec, file, shown;
    };
    const Case cases[] = {{103294, true, false, false}, {103295, true, false, true},  {103295, false, false, false},
                          {103294, true, true, true},   {103294, false, true, true}, {103295, false, true, true}};
    for (const Case& k : cases) {
        MappingContext ctx = Ctx(k.fw);
        ctx.becEnabled = k.bec;
        ctx.fileLoaded = k.file;
        const ShowResult r = Show(c, ctx);
        SCOPED_TRACE(std::to_string(k.fw) + (k.bec ? " bec" : "") + (k.file ? " file" : ""));
        EXPECT_EQ(Enabled(r, Ctl::textCtrlTempBecMin), k.shown);
        EXPECT_EQ(LastFlag(r, ShowAction::Op::Show, Ctl::textCtrlTempBecMin), k.shown ? std::optional(true) : std::nullopt);
        EXPECT_EQ(Enabled(r, Ctl::staticTextBECVoltage), k.shown ? std::nullopt : std::optional(false));
        EXPECT_EQ(r.values.Text(Ctl::textCtrlTempBecMin), k.shown ? "20" : "");
        EXPECT_EQ(r.values.Text(Ctl::textCtrlTempBecMax), k.shown ? "50" : "");
    }
}

TEST(RecordGates, PositionAfterBrakeFanAndBeeper)
{
    EEConfig c = PlausibleRecord();
    c.FeatureFlags = 0x20;
    EXPECT_EQ(Enabled(Show(c, Ctx(103511)), Ctl::checkBoxPosAfterBrake), false);
    EXPECT_EQ(Enabled(Show(c, Ctx(103512)), Ctl::checkBoxPosAfterBrake), true);
    EXPECT_TRUE(Show(c, Ctx(103511)).values.On(Ctl::checkBoxPosAfterBrake));

    c.FanVoltage = 60;
    for (std::uint32_t type : {0x1853u, 0x10002653u, 0x1854u}) {
        const bool fanType = (type & 0xFFFF) == 0x1853 || (type & 0xFFFF) == 0x2653;
        EXPECT_EQ(FanGroup(Show(c, Ctx(103594, type))), false) << type;
        EXPECT_EQ(FanGroup(Show(c, Ctx(103595, type))), fanType) << type;
        EXPECT_EQ(Show(c, Ctx(103595, type)).values.Text(Ctl::textCtrlFanVoltage), fanType ? "6.00V(fix)" : "Temp(var)");
    }

    c.BeepLoud = 101;
    EXPECT_EQ(Enabled(Show(c, Ctx(103597)), Ctl::spinCtrlBeepLoud), false);
    EXPECT_EQ(Enabled(Show(c, Ctx(103598)), Ctl::spinCtrlBeepLoud), true);
    EXPECT_EQ(Show(c).values.Num(Ctl::spinCtrlBeepLoud), 50);
}

// ---------------------------------------------------------------------------
// Controls to record
// ---------------------------------------------------------------------------

TEST(ControlsToRecord, NothingEditedWritesNothing)
{
    EEConfig c = PlausibleRecord();
    c.LockSetup = 0x7E;             // would become 0x7F
    c.BrakePwm = 1;                 // would become 0
    c.BrakeLimit = 0x80;
    c.MinStartPwm = 1;              // would become 0
    c.MaxStartPwm = 32;             // would become 31
    c.FanVoltage = 0;               // would become 20
    c.BeepLoud = 200;               // would become 50
    c.TeleType = 8;                 // would become 1
    c.LiCellCount = 1;              // would become 0xFF
    c.DisableGovMode = 7;           // would take the previous item
    c.DilaPattern = 63;             // would become 0
    c.StartupBehave = 0xE2;         // bits 5..7 would be lost
    c.BecVoltage = 0;               // the field is empty
    c.VoltLimitLow = 29;            // would become 28
    c.LiMotor_L = c.LiMotor_H = 0xFFFF;  // would become 0
    c.PGain = 1;                    // would take a preset row
    const WriteBackResult r = Edit(c, [](ControlValues&) {});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(Diff(c, r.record), "");
    EXPECT_FALSE(r.markerWarning);
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST(ControlsToRecord, EditedControlsWriteTheirFieldsInTheRecordsUnits)
{
    EEConfig c = PlausibleRecord();
    WriteBackResult r;

    // Timing.
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::checkBoxAutotiming, 1); Set(v, Ctl::choiceAutotimingStrength, 3); });
    EXPECT_EQ(r.record.Autotiming, 4);
    c.Autotiming = 4;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::checkBoxAutotiming, 0); });
    EXPECT_EQ(r.record.Autotiming, 0);
    c = PlausibleRecord();
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::choiceTiming, 1); });
    EXPECT_EQ(r.record.Timing, 4);

    // Power cut and fixed voltage.
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::radioBoxPowerCut, 0); });
    EXPECT_EQ(r.record.BattLimit, 0);
    EXPECT_EQ(r.record.BattType, 2);
    r = Edit(c, [](ControlValues& v) {
        Set(v, Ctl::checkBoxFixedVoltage, 1);
        SetText(v, Ctl::textCtrlFixedVoltage, "7.5");
    });
    EXPECT_EQ(r.record.BattLimit, 75);
    EXPECT_EQ(r.record.BattType, 2);
    r = Edit(c, [](ControlValues& v) {
        Set(v, Ctl::checkBoxFixedVoltage, 1);
        SetText(v, Ctl::textCtrlFixedVoltage, "3.3\nsecond line");
    });
    EXPECT_EQ(r.record.BattLimit, 33);

    // Minimum start power.
    for (auto [startup, max, expected] : {std::tuple{0, 31, 255}, {1, 31, 50}, {0, 20, 200}}) {
        r = Edit(c, [&](ControlValues& v) {
            Set(v, Ctl::spinCtrlPwmMin, 26);
            Set(v, Ctl::choiceStartupBehave, startup);
            Set(v, Ctl::spinCtrlPwmMax, max);
        });
        EXPECT_EQ(r.record.MinStartPwm, expected);
    }

    // Transition.
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlThrRespFade, 120); });
    EXPECT_EQ(r.record.SoftBlendingFactor, 132);

    // Brake.
    r = Edit(c, [](ControlValues& v) {
        Set(v, Ctl::radioBoxBrakeType, 2);
        Set(v, Ctl::spinCtrlBrakeStrength, 80);
        Set(v, Ctl::spinCtrlBrakeLimit, 100);
    });
    EXPECT_EQ(r.record.BrakePwm, 204);
    EXPECT_EQ(r.record.BrakeLimit, 255);

    // Current control.
    c.CurGovOn = 1;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::checkBoxTorqueControl, 0); });
    EXPECT_EQ(r.record.CurGovOn, 0);
    EXPECT_EQ(r.record.MinCurGov, c.MinCurGov);
    c = PlausibleRecord();
    MappingContext f2 = Ctx();
    f2.curLimitFakt = 2;
    r = Edit(c, [](ControlValues& v) {
        Set(v, Ctl::checkBoxTorqueControl, 1);
        Set(v, Ctl::spinCtrlCurTorqueNeg0, 40);
    }, f2);
    EXPECT_EQ(r.record.CurGovOn, 1);
    EXPECT_EQ(r.record.MinCurGovNeg, 2000);
    EXPECT_EQ(r.record.MaxCurGovNeg, 2000);

    // Poles.
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlPoles, 7); });
    EXPECT_EQ(r.record.MotPolePairs, 3);
    bool spinTo6 = false;
    for (const ShowAction& a : r.actions)
        spinTo6 = spinTo6 || (a.op == ShowAction::Op::Value && a.ctl == Ctl::spinCtrlPoles && a.value.num == 6);
    EXPECT_TRUE(spinTo6);

    // Telemetry.
    MappingContext noPowerBox = Ctx();
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::choiceTeleType, 10); }, noPowerBox);
    EXPECT_EQ(r.record.TeleType, 0x8A);
    c.TeleType = 0x8A;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::choiceTeleType, 8); });
    EXPECT_EQ(r.record.TeleType, 0x88);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::choiceTeleType, 11); });
    EXPECT_EQ(r.record.TeleType, 0x7F);

    // Sensor addresses: the whole block is rebuilt.
    c = PlausibleRecord();
    c.SensAddr89 = 0x77;
    c.SensAddrAB = 0x66;
    c.EnableTeleValMask = 0xFF00;
    r = Edit(c, [](ControlValues& v) {
        Set(v, Ctl::choiceADDR_UBAT, 3);
        Set(v, Ctl::choiceADDR_IBAT, 0);
    });
    EXPECT_EQ(r.record.SensAddr01, 0x30);
    EXPECT_EQ(r.record.EnableTeleValMask, 0x0001);
    EXPECT_EQ(r.record.SensAddr89, 0);
    EXPECT_EQ(r.record.SensAddrAB, 0x66);

    // BEC voltage.
    MappingContext high = Ctx();
    high.becSliderMax = 123;
    c = PlausibleRecord();
    c.FeatureFlags = 0x80;
    r = Edit(c, [](ControlValues& v) { SetText(v, Ctl::textCtrlBecVoltage, "12.0"); }, high);
    EXPECT_EQ(r.record.BecVoltage, 120);
    EXPECT_EQ(r.record.FeatureFlags, 0x10);
    r = Edit(c, [](ControlValues& v) { SetText(v, Ctl::textCtrlBecVoltage, "12.0"); });
    EXPECT_EQ(r.record.BecVoltage, 120);
    EXPECT_EQ(r.record.FeatureFlags, 0x80);
    r = Edit(c, [](ControlValues& v) { SetText(v, Ctl::textCtrlBecVoltage, "1.4"); });
    EXPECT_EQ(r.record.BecVoltage, 0);
    r = Edit(c, [](ControlValues& v) { SetText(v, Ctl::textCtrlBecVoltage, "8.6"); });
    EXPECT_EQ(r.record.BecVoltage, 86);

    // Hall angles.
    for (auto [angle, field] : {std::pair{61, 40}, {60, 40}, {0, 0}, {360, 240}}) {
        r = Edit(c, [&](ControlValues& v) { Set(v, Ctl::spinCtrlAngle1, angle); });
        EXPECT_EQ(r.record.HallSensor1, field) << angle;
    }

    // Lambda from Kv with 14 poles.
    c = PlausibleRecord();
    c.MotPolePairs = 7;
    r = Edit(c, [](ControlValues& v) { SetText(v, Ctl::textCtrlMotoKv, "500"); });
    EXPECT_EQ(r.record.LambdaMotor_L, 0x673B);
    EXPECT_EQ(r.record.LambdaMotor_H, 0);

    // Telemetry alarms, rounded to the shown hundredth.
    r = Edit(c, [](ControlValues& v) {
        SetText(v, Ctl::textCtrlUBatAlarmMin, "0.29");
        SetText(v, Ctl::textCtrlCurrentAlarmHigh, "120.5");
    });
    EXPECT_EQ(r.record.VoltLimitLow, 29);
    EXPECT_EQ(r.record.AmpLimitHigh, 12050);
    EXPECT_EQ(r.diagnostics, std::vector<std::string>{"VoltLimitLow: 29\n"});
    r = Edit(c, [](ControlValues& v) { SetText(v, Ctl::textCtrlUBatAlarmMin, "x"); });
    EXPECT_EQ(r.record.VoltLimitLow, 0);  // not a number reads 0

    // 8.24 values.
    r = Edit(c, [](ControlValues& v) { SetText(v, Ctl::textCtrlLi, "1.5"); });
    EXPECT_EQ(r.record.LiMotor_H, 0x0180);
    EXPECT_EQ(r.record.LiMotor_L, 0);
}

TEST(ControlsToRecord, FieldAndControlBoundaries)
{
    EEConfig c = PlausibleRecord();
    c.MaxStartPwm = 31;
    WriteBackResult r;
    for (auto [spin, field] : {std::pair{24, 240}, {25, 250}, {26, 255}, {0, 0}}) {
        r = Edit(c, [&](ControlValues& v) { Set(v, Ctl::spinCtrlPwmMin, spin); Set(v, Ctl::choiceStartupBehave, 0); });
        EXPECT_EQ(r.record.MinStartPwm, field) << spin;
    }
    for (auto [brake, spin, back] : {std::tuple{0, 0, 0}, {1, 0, 0}, {128, 50, 127}, {255, 100, 204}}) {
        c = PlausibleRecord();
        c.BrakePwm = static_cast<std::uint8_t>(brake);
        c.BrakeLimit = 0xFF;
        const ShowResult shown = Show(c);
        EXPECT_EQ(shown.values.Num(Ctl::spinCtrlBrakeStrength), spin) << brake;
        // Unedited the byte stays; a rule that sets the spin to what it shows
        // writes what the spin can hold (at most 80 percent).
        r = Edit(c, [](ControlValues&) {});
        EXPECT_EQ(r.record.BrakePwm, brake);
        CtlSet rule;
        Add(rule, Ctl::spinCtrlBrakeStrength);
        r = Edit(c, [](ControlValues&) {}, Ctx(), rule);
        EXPECT_EQ(r.record.BrakePwm, back) << brake;
    }
    // TeleType 11 stays until the choice changes; the last item then writes 0x7F.
    c = PlausibleRecord();
    c.TeleType = 11;
    EXPECT_EQ(Edit(c, [](ControlValues&) {}).record.TeleType, 11);
    CtlSet tele;
    Add(tele, Ctl::choiceTeleType);
    EXPECT_EQ(Edit(c, [](ControlValues&) {}, Ctx(), tele).record.TeleType, 0x7F);
}

TEST(ControlsToRecord, BrakeAndStartPowerKeepTheirExactValuesWhenANeighbourChanges)
{
    EEConfig c = PlausibleRecord();
    c.BrakePwm = 1;
    c.BrakeLimit = 0x80;  // "Acro"
    WriteBackResult r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlBrakeLimit, 60); });
    EXPECT_EQ(r.record.BrakePwm, 1) << "the brake stays on";
    EXPECT_EQ(r.record.BrakeLimit, 153);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::radioBoxBrakeType, 1); });
    EXPECT_EQ(r.record.BrakePwm, 1);
    EXPECT_EQ(r.record.BrakeLimit, 0xFF);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::radioBoxBrakeType, 0); });
    EXPECT_EQ(r.record.BrakePwm, 0);
    EXPECT_EQ(r.record.BrakeLimit, 0x80);
    c.BrakePwm = 0;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::radioBoxBrakeType, 1); Set(v, Ctl::spinCtrlBrakeStrength, 50); });
    EXPECT_EQ(r.record.BrakePwm, 127);

    c = PlausibleRecord();
    c.MinStartPwm = 1;
    c.MaxStartPwm = 32;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlPwmMax, 30); });
    EXPECT_EQ(r.record.MaxStartPwm, 30);
    EXPECT_EQ(r.record.MinStartPwm, 1);
    // A new start-up item rewrites the start-up byte only; the clamps of the
    // minimum apply when a start-power spin changes.
    struct StartCase {
        int minStart, maxStart;         // the record
        int startup, minSpin, maxSpin;  // edits; -1: unchanged
        int expected;
    };
    const StartCase cases[] = {
        {45, 32, 1, -1, -1, 45},
        {200, 32, 1, -1, -1, 200},  // above the limit of item 1
        {120, 8, 3, -1, -1, 120},   // the maximum below the minimum
        {120, 8, 5, -1, -1, 120},
        {120, 8, -1, 13, -1, 80},   // the maximum clamps
        {120, 8, 3, 13, -1, 80},
        {120, 8, -1, -1, 5, 50},
        {200, 32, 1, 21, -1, 50},   // the item's limit
        {200, 32, 1, -1, 30, 50},
        {200, 32, -1, -1, 30, 200},
    };
    for (const StartCase& k : cases) {
        SCOPED_TRACE(std::to_string(k.minStart) + "/" + std::to_string(k.maxStart) + " edits "
                     + std::to_string(k.startup) + " " + std::to_string(k.minSpin) + " " + std::to_string(k.maxSpin));
        c = PlausibleRecord();
        c.MinStartPwm = static_cast<std::uint8_t>(k.minStart);
        c.MaxStartPwm = static_cast<std::uint8_t>(k.maxStart);
        r = Edit(c, [&](ControlValues& v) {
            if (k.startup >= 0)
                Set(v, Ctl::choiceStartupBehave, k.startup);
            if (k.minSpin >= 0)
                Set(v, Ctl::spinCtrlPwmMin, k.minSpin);
            if (k.maxSpin >= 0)
                Set(v, Ctl::spinCtrlPwmMax, k.maxSpin);
        });
        EXPECT_EQ(r.record.MinStartPwm, k.expected);
        EXPECT_EQ(r.record.StartupBehave, k.startup >= 0 ? k.startup : c.StartupBehave);
    }
}

TEST(ControlsToRecord, DerivedRulesOfARewrittenField)
{
    EEConfig c = PlausibleRecord();
    WriteBackResult r;

    // DGain follows PGainFilt.
    c.DGain = 9;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlGovPt1Gain, 33); });
    EXPECT_EQ(r.record.PGainFilt, 33);
    EXPECT_EQ(r.record.DGain, 33);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlGovPGain, 99); });
    EXPECT_EQ(r.record.PGain, 99);
    EXPECT_EQ(r.record.DGain, 9);

    // The user values override the gains only when they changed.
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlGovPValue, 4); Set(v, Ctl::spinCtrlGovPGain, 99); });
    EXPECT_EQ(r.record.PGain, 100);
    EXPECT_EQ(r.record.PGainFilt, 28);
    EXPECT_EQ(r.record.PGainFilter, 78);
    EXPECT_EQ(r.record.DGain, 28);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlGovIValue, 10); });
    EXPECT_EQ(r.record.IGain, 64);

    // KMotor is the low byte of KMotorExt.
    r = Edit(c, [](ControlValues& v) {
        Set(v, Ctl::checkBoxGovStoreTeachedIn, 1);
        SetText(v, Ctl::textCtrlMotConst, "1234");
    });
    EXPECT_EQ(r.record.KMotorExt, 1234);
    EXPECT_EQ(r.record.KMotor, 1234 & 0xFF);

    // The governor-store controls set DilaPattern to 0 or 1.
    c.KMotor = 1;
    c.KMotorExt = 1;
    c.DisableGovMode = 0;
    c.DilaPattern = 15;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::radioBoxRpm, 1); });
    EXPECT_EQ(r.record.DilaPattern, 1);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::radioBoxRpm, 0); });
    EXPECT_EQ(r.record.DisableGovMode, 1);
    EXPECT_EQ(r.record.DilaPattern, 0);

    // Upper and lower currents at most the current limit.
    c = PlausibleRecord();
    c.CurGovOn = 1;
    c.CurrentLimit = 15050;
    c.MaxCurGov = 16000;
    c.MinCurGov = 1234;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlCurLimit, 10); });
    EXPECT_EQ(r.record.CurrentLimit, 1000);
    EXPECT_EQ(r.record.MaxCurGov, 1000);
    EXPECT_EQ(r.record.MinCurGov, 1000);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlCurMinTorque, 60); });
    EXPECT_EQ(r.record.MinCurGov, 6000);
    EXPECT_EQ(r.record.CurrentLimit, 15050);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::spinCtrlCurTorqueNeg0, 7); });
    EXPECT_EQ(r.record.MinCurGovNeg, 700);
    EXPECT_EQ(r.record.MaxCurGovNeg, 700);
    c.CurGovOn = 0;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::checkBoxTorqueControl, 1); });
    EXPECT_EQ(r.record.MaxCurGov, 15050);
    EXPECT_EQ(r.record.MinCurGov, 1234);

    // Receiver lock: 0 becomes 0xFF only with the lock box.
    for (auto [lock, ticked, out] : {std::tuple{0xFF, 1, 0xFE}, {0xFE, 0, 0xFF}, {0x00, 1, 0x00}}) {
        c = PlausibleRecord();
        c.LockSetup = static_cast<std::uint8_t>(lock);
        r = Edit(c, [&](ControlValues& v) { Set(v, Ctl::checkBoxLockRCSetup, ticked); },
                 Ctx(), [] { CtlSet s; Add(s, Ctl::checkBoxLockRCSetup); return s; }());
        EXPECT_EQ(r.record.LockSetup, out) << lock;
    }
    c.LockSetup = 0;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::checkBoxLockRCSetup, 0); },
             Ctx(), [] { CtlSet s; Add(s, Ctl::checkBoxLockRCSetup); return s; }());
    EXPECT_EQ(r.record.LockSetup, 0xFF);

    // Start-up: bits 5..7 stay.
    c = PlausibleRecord();
    c.StartupBehave = 0xE3;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::choiceStartupBehave, 1); });
    EXPECT_EQ(r.record.StartupBehave, 0xE1);
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::checkBoxUseFOC, 1); });
    EXPECT_EQ(r.record.StartupBehave, 0xF3);

    // Feature flags: setting bit 5 or 6 clears bit 7; bits 0..3 stay.
    c.FeatureFlags = 0x8F;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::checkBoxmAhKeep, 1); });
    EXPECT_EQ(r.record.FeatureFlags, 0x4F);
    c.FeatureFlags = 0x2F;
    r = Edit(c, [](ControlValues& v) { Set(v, Ctl::checkBoxPosAfterBrake, 0); });
    EXPECT_EQ(r.record.FeatureFlags, 0x0F);
}

TEST(ControlsToRecord, ARuleSetControlCountsAsChangedEvenWithItsOldValue)
{
    EEConfig c = PlausibleRecord();
    c.TeleType = 8;  // shown as item 1
    CtlSet rule;
    Add(rule, Ctl::choiceTeleType);
    WriteBackResult r = Edit(c, [](ControlValues&) {}, Ctx(), rule);
    EXPECT_EQ(r.record.TeleType, 1);

    c = PlausibleRecord();
    c.StickRange = 3000;  // the spin shows 1500
    rule.reset();
    Add(rule, Ctl::spinCtrlStRange);
    r = Edit(c, [](ControlValues&) {}, Ctx(), rule);
    EXPECT_EQ(r.record.StickRange, 1500);
    r = Edit(c, [](ControlValues&) {});
    EXPECT_EQ(r.record.StickRange, 3000);
}

TEST(ControlsToRecord, ATextItsFieldCannotTakeIsRefused)
{
    struct Case {
        Ctl ctl;
        const char* text;
        const char* field;  // nullptr: accepted
        Ctl box = Ctl::buttonCalibrateToMinimum;  // a box to tick first
    };
    const Case cases[] = {
        {Ctl::textCtrlFixedVoltage, "7000", "BattLimit", Ctl::checkBoxFixedVoltage},
        {Ctl::textCtrlFixedVoltage, "-1", "BattLimit", Ctl::checkBoxFixedVoltage},
        {Ctl::textCtrlFixedVoltage, "inf", "BattLimit", Ctl::checkBoxFixedVoltage},
        {Ctl::textCtrlFixedVoltage, "6553.5", nullptr, Ctl::checkBoxFixedVoltage},
        {Ctl::textCtrlMotConst, "70000", "KMotorExt", Ctl::checkBoxGovStoreTeachedIn},
        {Ctl::textCtrlMotConst, "-5", "KMotorExt", Ctl::checkBoxGovStoreTeachedIn},
        {Ctl::textCtrlMotConst, "abc", "KMotorExt", Ctl::checkBoxGovStoreTeachedIn},
        {Ctl::textCtrlMotConst, "99999999999999999999", "KMotorExt", Ctl::checkBoxGovStoreTeachedIn},
        {Ctl::textCtrlMotConst, "65535", nullptr, Ctl::checkBoxGovStoreTeachedIn},
        {Ctl::textCtrlBecVoltage, "abc", "BecVoltage"},
        {Ctl::textCtrlBecVoltage, "", "BecVoltage"},
        {Ctl::textCtrlBecVoltage, "30", "BecVoltage"},
        {Ctl::textCtrlBecVoltage, "-1", "BecVoltage"},
        {Ctl::textCtrlBecVoltage, "nan", "BecVoltage"},
        {Ctl::textCtrlBecVoltage, "25.5", nullptr},
        {Ctl::textCtrlRxFails, "300", "TxDropouts"},
        {Ctl::textCtrlBattLows, "x", "BattLows"},
        {Ctl::textCtrlOvertemp, "-2", "TempHighs"},
        {Ctl::textCtrlOverCurrents, "255", nullptr},
        {Ctl::textCtrlUBatAlarmMin, "1000", "VoltLimitLow"},
        {Ctl::textCtrlCurrentAlarmHigh, "-0.5", "AmpLimitHigh"},
        {Ctl::textCtrlUBatAlarmMin, "655.35", nullptr},
        {Ctl::textCtrlLi, "256", "LiMotor"},
        {Ctl::textCtrlRi, "-0.1", "RiMotor"},
        {Ctl::textCtrlObsGain, "1e300", "ObserverGain"},
        {Ctl::textCtrlObsGain, "255.999", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(InfoOf(k.ctl).name) + " '" + k.text + "'");
        const EEConfig c = PlausibleRecord();
        const WriteBackResult r = Edit(c, [&](ControlValues& v) {
            if (k.box != Ctl::buttonCalibrateToMinimum)
                Set(v, k.box, 1);
            SetText(v, k.ctl, k.text);
        });
        if (!k.field) {
            EXPECT_TRUE(r.ok());
            continue;
        }
        ASSERT_EQ(r.refused.size(), 1u);
        EXPECT_EQ(r.refused[0].ctl, k.ctl);
        EXPECT_EQ(r.refused[0].field, k.field);
        const std::string message = RefusalMessage(r.refused);
        EXPECT_NE(message.find(k.field), std::string::npos);
        EXPECT_NE(message.find(r.refused[0].range), std::string::npos);
    }
}

TEST(ControlsToRecord, AKvWithoutALambdaLeavesLambdaAndItsText)
{
    EEConfig c = PlausibleRecord();
    c.LambdaMotor_L = 0;
    c.LambdaMotor_H = 0;  // the Kv field is shown empty
    for (const char* kv : {"", "0", "-500", "abc", "0.0000001"}) {
        const WriteBackResult r = Edit(c, [&](ControlValues& v) { SetText(v, Ctl::textCtrlMotoKv, kv); });
        ASSERT_TRUE(r.ok()) << kv;
        EXPECT_EQ(r.record.LambdaMotor_L, 0) << kv;
        EXPECT_EQ(r.record.LambdaMotor_H, 0) << kv;
        for (const ShowAction& a : r.actions)
            EXPECT_NE(a.ctl, Ctl::textCtrlMotoLambda) << kv;
    }
    // Pole pairs 0 from the poles spin cannot happen (it stops at 2); a
    // record with no pole pairs and a new Kv keeps its lambda.
    c.MotPolePairs = 0;
    const WriteBackResult r = Edit(c, [](ControlValues& v) { SetText(v, Ctl::textCtrlMotoKv, "500"); });
    EXPECT_EQ(r.record.LambdaMotor_L, 0);
}

TEST(ControlsToRecord, MarkersAreOnlyWarnedAbout)
{
    EEConfig c = PlausibleRecord();
    c.Signature = 0xAFFE;
    WriteBackResult r = Edit(c, [](ControlValues&) {});
    EXPECT_TRUE(r.markerWarning);
    EXPECT_EQ(r.record.Signature, 0xAFFE);
    c = PlausibleRecord();
    c.Crc = 0xAAAA;
    EXPECT_TRUE(Edit(c, [](ControlValues&) {}).markerWarning);
}

TEST(GovernorTranslation, ThresholdsStrictlyExceeded)
{
    for (auto [v, u] : {std::pair{0, 1}, {5, 1}, {6, 2}, {12, 2}, {13, 3}, {28, 4}, {42, 5}, {43, 6},
                        {125, 9}, {126, 10}, {255, 10}})
        EXPECT_EQ(TranslateSetupGovPGainToUserVal(static_cast<std::uint8_t>(v)), u) << v;
    for (auto [v, u] : {std::pair{0, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {48, 9}, {49, 10}})
        EXPECT_EQ(TranslateSetupGovIGainToUserVal(static_cast<std::uint8_t>(v)), u) << v;
    // Each preset row translates back to its own user value.
    for (int u = 1; u <= 10; ++u) {
        EXPECT_EQ(TranslateSetupGovPGainToUserVal(kPresetTables.GovernorSetP[u - 1].Pt1Gain), u);
        EXPECT_EQ(TranslateSetupGovIGainToUserVal(kPresetTables.GovernorSetI[u - 1]), u);
    }
}

}  // namespace
