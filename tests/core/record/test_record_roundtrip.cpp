// Record -> controls -> record with nothing edited gives the record back
// byte for byte, except the three corrections of showing; a second pass
// changes nothing. And a control that changes (or that a rule sets) rewrites
// only the fields it is written to.
#include "MappingTestSupport.h"
#include "NumberText.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace maptest;

// Sends records through RecordToControls, Simulate and ControlsToRecord without a real window and
// compares record bytes and control values at each stage. ShowAndReadBack runs one such cycle, and
// CheckIdentity chains two of them, handing the first cycle's record, context and controls to the
// second. Random and boundary records both go through CheckIdentity, with Oracle giving the record
// expected after showing. The last test instead marks or edits one control at a time and holds the
// fields that changed against the table in WrittenFields. Random cases are built from a seed
// alone, so the seed in a failure message is enough to rebuild the case.
constexpr int kRandomRecords = 4000;
// Random record i uses this base plus i, so that test covers seeds 20240611 to 20244610. Another
// base replaces the random cases of both tests that draw from it.
constexpr unsigned kBaseSeed = 20240611;

// What one cycle leaves behind. ShowAndReadBack fills it by position, so the order of the members
// must match its return statement.
struct Pass {
    // The record after showing, corrections included; this and not the caller's record is what the
    // write-back starts from.
    EEConfig shownRecord;
    ControlValues shown;
    EEConfig readBack;
    bool ok;
    // The context with the flags that showing decided, which the next pass needs as its starting
    // point.
    MappingContext ctx;
};

// One show and one unedited read-back, as the window does them.
Pass ShowAndReadBack(const EEConfig& record, MappingContext ctx, const ControlValues& before)
{
    // Showing returns its own copy of the record next to the control values, so the input stays
    // available for comparison with the oracle.
    const ShowResult shown = RecordToControls(record, ctx);
    const ControlValues controls = Simulate(shown, before, ctx);
    // Showing may decide this flag and the next one. An empty optional means it decided nothing
    // and the caller's value stands. Both have to be in the context before the write-back, which
    // reads the controls under that context.
    if (shown.powerBoxSysIntern)
        ctx.powerBoxSysIntern = *shown.powerBoxSysIntern;
    if (shown.fixedBattCapEna)
        ctx.fixedBattCapEna = *shown.fixedBattCapEna;
    // The same controls serve as the state before and after, and the rule set is empty, so nothing
    // counts as edited or as set by a rule.
    const WriteBackResult back = ControlsToRecord(shown.record, controls, controls, CtlSet(), ctx, kPresetTables);
    return {shown.record, controls, back.record, back.ok(), ctx};
}

// Checks in order: the shown record against the oracle, the read-back against the same oracle,
// then a second cycle against the first. The ASSERT macros leave only this function, so callers
// must test HasFatalFailure themselves to stop.
void CheckIdentity(const EEConfig& record, const MappingContext& ctx, unsigned seed, const char* what)
{
    SCOPED_TRACE(std::string(what) + ", seed " + std::to_string(seed));
    // Worked out from the untouched record, so the expectation does not depend on the functions
    // under test having run first.
    const EEConfig expected = Oracle(record, ctx);
    const Pass first = ShowAndReadBack(record, ctx, InitialControls());
    ASSERT_EQ(Diff(expected, first.shownRecord), "") << "showing changed more than its corrections";
    ASSERT_TRUE(first.ok);
    ASSERT_EQ(Diff(expected, first.readBack), "") << "an unedited read-back changed the record";

    // A second pass over the result, with the controls as the first left them.
    const Pass second = ShowAndReadBack(first.readBack, first.ctx, first.shown);
    // No oracle is needed here: the corrections were made in the first pass, and making them again
    // must alter nothing.
    ASSERT_EQ(Diff(first.readBack, second.shownRecord), "") << "the second show changed the record";
    ASSERT_EQ(Diff(first.readBack, second.readBack), "") << "the second read-back changed the record";
    // The same controls, but for the work hours zeroed by the first show.
    ControlValues secondShown = second.shown;
    // The first show put dashes for hours it zeroed, while the second starts from a record that
    // already holds zero and shows that as a number. Copying the dashes over takes this one
    // expected difference out, so the comparison still covers the other controls.
    if (first.shown.Text(Ctl::textCtrlUsageTime) == "-----")
        secondShown[Ctl::textCtrlUsageTime].text = "-----";
    ASSERT_EQ(DiffControls(first.shown, secondShown), "") << "the second show showed other values";
}

TEST(RecordRoundTrip, RandomValidRecordsComeBackWithOnlyTheThreeCorrections)
{
    for (int i = 0; i < kRandomRecords; ++i) {
        const unsigned seed = kBaseSeed + static_cast<unsigned>(i);
        // A fresh generator per record keeps cases independent: record 1234 can be rebuilt from
        // its seed without drawing the 1234 before it. The record is drawn before the context, and
        // swapping the two would change what a seed stands for.
        std::mt19937 rng(seed);
        const EEConfig record = RandomValidRecord(rng);
        const MappingContext ctx = RandomContext(rng);
        CheckIdentity(record, ctx, seed, "random record");
        // A failed ASSERT in CheckIdentity returns only from there; without this test the loop
        // would go on through the remaining records.
        if (HasFatalFailure())
            return;
    }
}

TEST(RecordRoundTrip, BoundaryRecordsInEveryContextComeBack)
{
    // Counts the cases and is reported as the seed, though nothing random is drawn. Each version
    // takes 4 x 2 x 2 x 2 = 32 cases with the slider limit changing fastest. Case 5 is therefore
    // the first record and version with type 0x1853, factor 2, no BEC and slider limit 123.
    unsigned n = 0;
    for (const EEConfig& record : BoundaryRecords()) {
        for (std::uint32_t version : GateVersions())
            for (std::uint32_t type : {0x1853u, 0x2653u, 0x10002551u, 0x950u})
                for (int fakt : {1, 2})
                    for (bool bec : {false, true})
                        for (int sliderMax : {84, 123}) {
                            MappingContext ctx;
                            ctx.fwVersion = version;
                            ctx.fwType = type;
                            ctx.curLimitFakt = fakt;
                            ctx.becEnabled = bec;
                            ctx.becSliderMax = sliderMax;
                            // This flag and curLimitMax follow the factor instead of having loops
                            // of their own: factor 1 goes with false and 250, factor 2 with true
                            // and 650. That keeps the count at 32 cases per version.
                            ctx.rekupPossible = fakt == 2;
                            ctx.fileLoaded = version == 103294;
                            ctx.curLimitMax = fakt == 2 ? 650 : 250;
                            CheckIdentity(record, ctx, n++, "boundary record");
                            if (HasFatalFailure())
                                return;
                        }
    }
}

TEST(RecordRoundTrip, TheOracleMatchesTheWorkHourTextAtItsEdges)
{
    // 134219755..134219789 s read "37283.27" with two decimals; the seconds
    // around them do not.
    for (std::uint32_t s : {134219754u, 134219755u, 134219789u, 134219790u}) {
        EEConfig c{};
        // The seconds are split over two 16-bit words. 134219755 is 0x080007EB, so the low word
        // gets 0x07EB and the high word 0x0800.
        c.WorkHours_L = static_cast<std::uint16_t>(s & 0xFFFF);
        c.WorkHours_H = static_cast<std::uint16_t>(s >> 16);
        const ShowResult shown = RecordToControls(c, MappingContext{});
        // 37283.27 hours are 134219772 s, and half a hundredth of an hour is 18 s. The outer two
        // values, 134219754 and 134219790, thus lie on the halfway points 37283.265 and 37283.275,
        // where the rounding of the division and of the formatting decides.
        const bool zeroed = s >= 134219755u && s <= 134219789u;
        EXPECT_EQ(shown.values.Text(Ctl::textCtrlUsageTime), zeroed ? "-----" : FormatC("%7.2f", s / 3600.0)) << s;
        // The dashes alone are not enough: both words of the record must be cleared as well, and
        // for the outer values they must not be.
        EXPECT_EQ(shown.record.WorkHours_L == 0 && shown.record.WorkHours_H == 0, zeroed) << s;
    }
}

// The fields each control is read back into; every other byte must stay.
using FieldSet = std::set<std::string>;
// An upper bound for each control: a listed field may stay unchanged, but a change to an unlisted
// one fails the test. A control without an entry may write nothing. The names must be spelt as in
// Fields(), because they are compared as strings.
const std::map<Ctl, FieldSet>& WrittenFields()
{
    // Built on the first call and kept for the whole run, so the iterators that the test takes
    // from separate calls belong to the same map.
    static const std::map<Ctl, FieldSet> m = {
        {Ctl::checkBoxAutotiming, {"Autotiming"}},
        {Ctl::choiceAutotimingStrength, {"Autotiming"}},
        {Ctl::choiceTiming, {"Timing"}},
        {Ctl::radioBtnAccuNixx, {"BattType"}},
        {Ctl::radioBtnAccuLiFe, {"BattType"}},
        {Ctl::radioBtnAccuLiPo, {"BattType"}},
        {Ctl::radioBtnAccuLiPoHV, {"BattType"}},
        {Ctl::radioBtnAccuCustom, {"BattType"}},
        {Ctl::radioBoxPowerCut, {"BattLimit", "BattType", "PowerCutOffType"}},
        {Ctl::checkBoxFixedVoltage, {"BattType", "BattLimit"}},
        {Ctl::textCtrlFixedVoltage, {"BattLimit"}},
        {Ctl::choiceCellCount, {"LiCellCount"}},
        {Ctl::choiceCutOffVolt, {"CutOffVoltageNr"}},
        {Ctl::spinCtrlPpmPeriod, {"PpmPeriod"}},
        {Ctl::spinCtrlStZero, {"StickZero"}},
        {Ctl::spinCtrlStRange, {"StickRange"}},
        {Ctl::spinCtrlThrRespStart, {"SoftAccel"}},
        {Ctl::spinCtrlThrRespRun, {"SoftPower"}},
        {Ctl::spinCtrlPwmMax, {"MaxStartPwm", "MinStartPwm"}},
        {Ctl::spinCtrlPwmMin, {"MinStartPwm"}},
        {Ctl::choiceStartupBehave, {"StartupBehave", "MinStartPwm"}},
        {Ctl::spinCtrlPwmFreq, {"PwmFreq"}},
        {Ctl::spinCtrlStartPwmFreq, {"StartPwmFreq"}},
        {Ctl::spinCtrlThrRespFade, {"SoftBlendingFactor"}},
        {Ctl::radioBoxBrakeType, {"BrakePwm", "BrakeLimit"}},
        {Ctl::spinCtrlBrakeStrength, {"BrakePwm"}},
        {Ctl::spinCtrlBrakeLimit, {"BrakeLimit"}},
        {Ctl::checkBoxFreeWheel, {"FreeRunDemand"}},
        {Ctl::checkBoxFreeWheelAlwaysOn, {"FreeRunDemand"}},
        {Ctl::radioBoxRpm, {"DisableGovMode", "DilaPattern"}},
        {Ctl::checkBoxGovStoreTeachedIn, {"KMotorExt", "KMotor", "DilaPattern"}},
        {Ctl::textCtrlMotConst, {"KMotorExt", "KMotor"}},
        {Ctl::spinCtrlGovPGain, {"PGain"}},
        {Ctl::spinCtrlGovIGain, {"IGain"}},
        {Ctl::spinCtrlGovPt1Gain, {"PGainFilt", "DGain"}},
        {Ctl::spinCtrlPt1, {"PGainFilter"}},
        {Ctl::spinCtrlGovPValue, {"PGain", "PGainFilt", "PGainFilter", "DGain"}},
        {Ctl::spinCtrlGovIValue, {"IGain"}},
        {Ctl::checkBoxF3CAuro, {"MControlFlags"}},
        {Ctl::checkBoxInvertSpinDir, {"MControlFlags"}},
        {Ctl::checkBoxEnaRev, {"MControlFlags"}},
        {Ctl::checkBoxLockRCSetup, {"LockSetup"}},
        {Ctl::checkBoxUseFOC, {"StartupBehave"}},
        {Ctl::checkBoxmAhKeep, {"FeatureFlags"}},
        {Ctl::checkBoxPosAfterBrake, {"FeatureFlags"}},
        {Ctl::spinCtrlPropPosPower, {"PropPositionPower"}},
        {Ctl::spinCtrlPosSpeed, {"PropPositionSpeed"}},
        {Ctl::spinCtrlPosHold, {"PropPositionHold"}},
        {Ctl::spinCtrlEscAddr, {"EscAddr"}},
        {Ctl::spinCtrlID1, {"ThrChan"}},
        {Ctl::spinCtrlID2, {"ID2"}},
        {Ctl::choiceFuncID2, {"FuncModeID2"}},
        {Ctl::SigInType, {"SigInType"}},
        {Ctl::textCtrlBecVoltage, {"BecVoltage", "FeatureFlags"}},
        {Ctl::textCtrlRxFails, {"TxDropouts"}},
        {Ctl::textCtrlOvertemp, {"TempHighs"}},
        {Ctl::textCtrlOverCurrents, {"OverCurrents"}},
        {Ctl::textCtrlBrownOutResets, {"BrownOutResets"}},
        {Ctl::textCtrlBattLows, {"BattLows"}},
        {Ctl::spinCtrlCurLimit, {"CurrentLimit", "MaxCurGov", "MinCurGov"}},
        {Ctl::spinCtrlFineCalibrationIOffsetFract, {"CurrentOffsDelta"}},
        {Ctl::spinCtrlFineCalibrationIGain, {"CurrentGainDelta"}},
        {Ctl::checkBoxTorqueControl, {"CurGovOn", "MaxCurGov", "MinCurGov", "MaxCurGovNeg", "MinCurGovNeg"}},
        {Ctl::spinCtrlCurMinTorque, {"MinCurGov"}},
        {Ctl::spinCtrlCurTorqueNeg0, {"MinCurGovNeg", "MaxCurGovNeg"}},
        {Ctl::spinCtrlPoles, {"MotPolePairs", "LambdaMotor_L", "LambdaMotor_H"}},
        {Ctl::spinCtrlMotPinTooths, {"PinionTooths"}},
        {Ctl::spinCtrlMainPinTooths, {"HZR"}},
        {Ctl::choiceTeleType, {"TeleType"}},
        {Ctl::choiceADDR_UBAT, {"EnableTeleValMask", "SensAddr01", "SensAddr23", "SensAddr45", "SensAddr67", "SensAddr89"}},
        {Ctl::choiceADDR_IBAT, {"EnableTeleValMask", "SensAddr01", "SensAddr23", "SensAddr45", "SensAddr67", "SensAddr89"}},
        {Ctl::choiceADDR_RPM, {"EnableTeleValMask", "SensAddr01", "SensAddr23", "SensAddr45", "SensAddr67", "SensAddr89"}},
        {Ctl::choiceADDR_T_FET, {"EnableTeleValMask", "SensAddr01", "SensAddr23", "SensAddr45", "SensAddr67", "SensAddr89"}},
        {Ctl::choiceADDR_mAh, {"EnableTeleValMask", "SensAddr01", "SensAddr23", "SensAddr45", "SensAddr67", "SensAddr89"}},
        {Ctl::choiceADDR_PWM, {"EnableTeleValMask", "SensAddr01", "SensAddr23", "SensAddr45", "SensAddr67", "SensAddr89"}},
        {Ctl::choiceADDR_Setp, {"EnableTeleValMask", "SensAddr01", "SensAddr23", "SensAddr45", "SensAddr67", "SensAddr89"}},
        {Ctl::spinCtrlTelemAhAlarm, {"mAhLimit"}},
        {Ctl::spinCtrlMaxPeriod, {"MaxPeriod_ms"}},
        {Ctl::spinCtrlMinPeriod, {"MinPeriod_ms"}},
        {Ctl::textCtrlUBatAlarmMin, {"VoltLimitLow"}},
        {Ctl::textCtrlCurrentAlarmHigh, {"AmpLimitHigh"}},
        {Ctl::textCtrlLi, {"LiMotor_L", "LiMotor_H"}},
        {Ctl::textCtrlRi, {"RiMotor_L", "RiMotor_H"}},
        {Ctl::textCtrlObsGain, {"ObserverGain_L", "ObserverGain_H"}},
        {Ctl::textCtrlMotoKv, {"LambdaMotor_L", "LambdaMotor_H"}},
        {Ctl::sliderFANVoltage, {"FanVoltage"}},
        {Ctl::spinCtrlBeepLoud, {"BeepLoud"}},
        {Ctl::spinCtrlAngle1, {"HallSensor1"}},
        {Ctl::spinCtrlAngle2, {"HallSensor2"}},
        {Ctl::spinCtrlAngle3, {"HallSensor3"}},
        {Ctl::spinCtrlAngle4, {"HallSensor4"}},
        {Ctl::spinCtrlAngle5, {"HallSensor5"}},
        {Ctl::spinCtrlAngle6, {"HallSensor6"}},
    };
    return m;
}

// The fields that differ between two records.
FieldSet ChangedFields(const EEConfig& a, const EEConfig& b)
{
    FieldSet out;
    // Comparing raw bytes by offset and size works for a field of any width without knowing its
    // type.
    for (const FieldRow& f : Fields())
        if (std::memcmp(Bytes(a) + f.offset, Bytes(b) + f.offset, f.size) != 0)
            out.insert(f.name);
    return out;
}

// A value the control can show, other than `now` when it has another.
CtlValue OtherValue(Ctl ctl, const CtlValue& now, const MappingContext& ctx, std::mt19937& rng)
{
    const CtlInfo& info = InfoOf(ctl);
    CtlValue v = now;
    switch (info.kind) {
    case CtlKind::Text: {
        // Holds ordinary numbers as well as a negative, a very large and a non-numeric text, so
        // that the write-back can also refuse. The index bounds 0 to 10 below match these eleven
        // entries and must grow with them.
        static const char* const kTexts[] = {"0", "1", "7.5", "12.00", "0.29", "123", "300", "-1", "abc", "", "1e9"};
        v.text = kTexts[std::uniform_int_distribution<int>(0, 10)(rng)];
        break;
    }
    case CtlKind::Check:
    case CtlKind::RadioButton: v.num = now.num ? 0 : 1; break;
    // The limits depend on the context, so the drawn number is one the control could hold under
    // this firmware and these settings; both ends can be drawn.
    default: v.num = std::uniform_int_distribution<int>(CtlLow(ctl, ctx), CtlHigh(ctl, ctx))(rng); break;
    }
    return v;
}

TEST(RecordRoundTrip, AChangedControlRewritesOnlyItsOwnFields)
{
    for (int i = 0; i < 300; ++i) {
        // The offset puts these seeds at 20340611 and up, clear of the 4000 used by the random
        // round trip.
        const unsigned seed = kBaseSeed + 100000u + static_cast<unsigned>(i);
        std::mt19937 rng(seed);
        const EEConfig record = RandomValidRecord(rng);
        MappingContext ctx = RandomContext(rng);
        const ShowResult shown = RecordToControls(record, ctx);
        const ControlValues controls = Simulate(shown, InitialControls(), ctx);
        if (shown.powerBoxSysIntern)
            ctx.powerBoxSysIntern = *shown.powerBoxSysIntern;
        for (const CtlInfo& info : kCtlInfo) {
            SCOPED_TRACE(std::string("seed ") + std::to_string(seed) + ", control " + info.name);
            const auto it = WrittenFields().find(info.ctl);
            // A missing entry becomes the empty set, which makes any changed field an error.
            const FieldSet allowed = it == WrittenFields().end() ? FieldSet() : it->second;

            // A rule set the control to what it shows.
            CtlSet rule;
            Add(rule, info.ctl);
            // Before and after are equal here, so only the mark in the rule set can cause a write.
            const WriteBackResult marked = ControlsToRecord(shown.record, controls, controls, rule, ctx, kPresetTables);
            // The user gave it another value.
            ControlValues edited = controls;
            // The edit goes into a fresh copy, so edits do not pile up from control to control.
            // The generator does run on, however, so the value a control gets depends on the
            // controls handled before it.
            edited[info.ctl] = OtherValue(info.ctl, controls[info.ctl], ctx, rng);
            const WriteBackResult user = ControlsToRecord(shown.record, controls, edited, CtlSet(), ctx, kPresetTables);

            for (const WriteBackResult* r : {&marked, &user}) {
                if (!r->ok()) {
                    // With one control touched, a refusal must be the only one and must name that
                    // control and one of its fields.
                    ASSERT_EQ(r->refused.size(), 1u);
                    EXPECT_EQ(r->refused[0].ctl, info.ctl);
                    bool named = false;  // LiMotor names LiMotor_L and LiMotor_H
                    // Searching backwards from position 0 is a prefix test: "LiMotor_L" starts
                    // with "LiMotor", so the short name of a field kept in two words is accepted.
                    for (const std::string& f : allowed)
                        named = named || f.rfind(r->refused[0].field, 0) == 0;
                    EXPECT_TRUE(named) << r->refused[0].field;
                    continue;
                }
                // Compared with the shown record and not the drawn one, since otherwise the
                // corrections of showing would count as writes by this control.
                for (const std::string& f : ChangedFields(shown.record, r->record))
                    EXPECT_EQ(allowed.count(f), 1u) << "wrote " << f;
            }
            // HasFailure also sees the EXPECT checks above, which HasFatalFailure would miss.
            // Stopping at the first bad control keeps one fault from filling the log.
            if (HasFailure())
                return;
        }
    }
}

}  // namespace
