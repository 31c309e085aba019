// The per-control rules of the pages "Generelles" and "Spezielles".
#include "ControlRules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

using K = CtlStep;
using C = Ctl;

// Checks the six cut-off labels of each lithium battery as literals. They rise by 0.1 V per item,
// and at the same index LiPoHV lies 0.15 V above LiPo and LiFe 0.7 V below it: item 2 gives 3.25V,
// 3.1V and 2.4V.
TEST(ControlRules, CutOffLabelsPerBattery)
{
    const auto hv = CutOffLabels(BatteryChoice::LiPoHV);
    const auto lipo = CutOffLabels(BatteryChoice::LiPo);
    const auto life = CutOffLabels(BatteryChoice::LiFe);
    // The tables are dereferenced below, so a missing one must end the test here; an EXPECT would
    // carry on into an empty result.
    ASSERT_TRUE(hv && lipo && life);
    const char* expHv[] = {"3.05V", "3.15V", "3.25V", "3.35V", "3.45V", "3.55V"};
    const char* expLipo[] = {"2.9V", "3.0V", "3.1V", "3.2V", "3.3V", "3.4V"};
    const char* expLife[] = {"2.2V", "2.3V", "2.4V", "2.5V", "2.6V", "2.7V"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ((*hv)[i], expHv[i]);
        EXPECT_STREQ((*lipo)[i], expLipo[i]);
        EXPECT_STREQ((*life)[i], expLife[i]);
    }
    // No label table exists for the two batteries whose BatteryRule disables choiceCutOffVolt, as
    // the state table below shows.
    EXPECT_FALSE(CutOffLabels(BatteryChoice::Nixx));
    EXPECT_FALSE(CutOffLabels(BatteryChoice::Custom));
}

// The state table of the battery, fixed-voltage, power-cut, freewheel and
// torque rules, typed from the rules.
struct StateCase {
    const char* what;
    // Filled while the table is being built, so every rule has already run before the first
    // comparison.
    CtlSteps got;
    CtlSteps expected;
};

// Compares whole step lists, so a missing or an extra step fails as well as a wrong one.
TEST(ControlRules, StateTable)
{
    // The LiPoHV and LiFe rows take the LiPo result as their expectation; that is sound only
    // because the LiPo row spells its steps out. A change to the LiPo steps therefore needs one
    // edit here. In the power-cut rows the flag decides the last two steps: with false, the
    // fixed-voltage text and check box are not enabled.
    const StateCase cases[] = {
        {"NiXX", BatteryRule(BatteryChoice::Nixx),
         {{K::Disable, C::choiceCellCount}, {K::Disable, C::choiceCutOffVolt}, {K::Disable, C::checkBoxFixedVoltage},
          {K::Untick, C::checkBoxFixedVoltage}}},
        {"LiPo", BatteryRule(BatteryChoice::LiPo),
         {{K::Enable, C::choiceCellCount}, {K::Enable, C::choiceCutOffVolt}, {K::Disable, C::checkBoxFixedVoltage},
          {K::Untick, C::checkBoxFixedVoltage}}},
        {"LiPo+HV", BatteryRule(BatteryChoice::LiPoHV), BatteryRule(BatteryChoice::LiPo)},
        {"LiFe", BatteryRule(BatteryChoice::LiFe), BatteryRule(BatteryChoice::LiPo)},
        {"Freie Einst.", BatteryRule(BatteryChoice::Custom),
         {{K::Disable, C::choiceCellCount}, {K::Disable, C::choiceCutOffVolt}, {K::Enable, C::checkBoxFixedVoltage},
          {K::Tick, C::checkBoxFixedVoltage}, {K::Enable, C::textCtrlFixedVoltage}}},
        {"Fix: ticked", FixedVoltageRule(true),
         {{K::Disable, C::choiceCellCount}, {K::Disable, C::choiceCutOffVolt}, {K::Disable, C::radioBtnAccuNixx},
          {K::Disable, C::radioBtnAccuLiFe}, {K::Disable, C::radioBtnAccuLiPo}, {K::Enable, C::radioBtnAccuCustom},
          {K::Tick, C::radioBtnAccuCustom}, {K::Enable, C::textCtrlFixedVoltage}}},
        {"Fix: unticked", FixedVoltageRule(false),
         {{K::Enable, C::choiceCellCount}, {K::Enable, C::choiceCutOffVolt}, {K::Enable, C::radioBtnAccuNixx},
          {K::Enable, C::radioBtnAccuLiFe}, {K::Enable, C::radioBtnAccuLiPo}, {K::Tick, C::radioBtnAccuLiPo},
          {K::Disable, C::textCtrlFixedVoltage}}},
        {"power cut Off", PowerCutRule(0, true).steps,
         {{K::Disable, C::choiceCellCount}, {K::Disable, C::choiceCutOffVolt}, {K::Disable, C::radioBtnAccuNixx},
          {K::Disable, C::radioBtnAccuLiPo}, {K::Disable, C::radioBtnAccuLiFe}, {K::Disable, C::staticTextCellCount},
          {K::Disable, C::textCtrlFixedVoltage}, {K::Disable, C::checkBoxFixedVoltage}}},
        {"power cut Slow down, BattType not 2", PowerCutRule(1, false).steps,
         {{K::Tick, C::radioBtnAccuLiPo}, {K::Untick, C::checkBoxFixedVoltage}, {K::Enable, C::choiceCutOffVolt},
          {K::Enable, C::choiceCellCount}, {K::Enable, C::radioBtnAccuNixx}, {K::Enable, C::radioBtnAccuLiPo},
          {K::Enable, C::radioBtnAccuLiFe}, {K::Enable, C::staticTextCellCount}}},
        {"power cut Cut off, BattType 2", PowerCutRule(2, true).steps,
         {{K::Tick, C::radioBtnAccuLiPo}, {K::Untick, C::checkBoxFixedVoltage}, {K::Enable, C::choiceCutOffVolt},
          {K::Enable, C::choiceCellCount}, {K::Enable, C::radioBtnAccuNixx}, {K::Enable, C::radioBtnAccuLiPo},
          {K::Enable, C::radioBtnAccuLiFe}, {K::Enable, C::staticTextCellCount}, {K::Enable, C::textCtrlFixedVoltage},
          {K::Enable, C::checkBoxFixedVoltage}}},
        {"power cut no item", PowerCutRule(-1, true).steps, {}},
        {"autotiming ticked", AutotimingRule(true),
         {{K::Disable, C::choiceTiming}, {K::Enable, C::choiceAutotimingStrength}}},
        {"autotiming unticked", AutotimingRule(false),
         {{K::Enable, C::choiceTiming}, {K::Disable, C::choiceAutotimingStrength}}},
        {"freewheel ticked", FreewheelRule(true), {{K::Enable, C::checkBoxFreeWheelAlwaysOn}}},
        {"freewheel unticked", FreewheelRule(false),
         {{K::Untick, C::checkBoxFreeWheelAlwaysOn}, {K::Disable, C::checkBoxFreeWheelAlwaysOn}}},
        {"torque ticked, regenerative", TorqueRule(true, true),
         {{K::Enable, C::spinCtrlCurMinTorque}, {K::Enable, C::spinCtrlCurTorqueNeg0}}},
        {"torque ticked, not regenerative", TorqueRule(true, false), {{K::Enable, C::spinCtrlCurMinTorque}}},
        {"torque unticked", TorqueRule(false, true),
         {{K::Disable, C::spinCtrlCurMinTorque}, {K::Disable, C::spinCtrlCurTorqueNeg0}}},
    };
    for (const StateCase& c : cases) {
        // Adds the row's name to a failure message; without it all rows would report the same
        // line.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
    // The text is separate from the steps: item 0 sets it to "0.0" even with the flag false, while
    // item 1 gives no text, so the caller has nothing to write.
    EXPECT_EQ(PowerCutRule(0, false).fixedVoltageText.value_or(""), "0.0");
    EXPECT_FALSE(PowerCutRule(1, true).fixedVoltageText);
}

// Keeps apart the two outputs of BrakeRule: limitSpin is a value for the control, recordBrakeLimit
// a value for the record. Either may be absent, which means leave it alone, not zero.
TEST(ControlRules, BrakeAcroWrites201NormalSetsTheLimitSpinOnly)
{
    const BrakeResult off = BrakeRule(0);
    EXPECT_EQ(off.steps, (CtlSteps{{K::Disable, C::spinCtrlBrakeLimit}, {K::Disable, C::spinCtrlBrakeStrength}}));
    EXPECT_FALSE(off.limitSpin);
    EXPECT_FALSE(off.recordBrakeLimit);

    // Normal gives the limit spin 100 although it disables that spin; only the strength can be
    // edited.
    const BrakeResult normal = BrakeRule(1);
    EXPECT_EQ(normal.steps, (CtlSteps{{K::Disable, C::spinCtrlBrakeLimit}, {K::Enable, C::spinCtrlBrakeStrength}}));
    EXPECT_EQ(normal.limitSpin.value_or(0), 100);
    EXPECT_FALSE(normal.recordBrakeLimit) << "\"Normal\" leaves BrakeLimit to the write-back";

    // The only item that fills both outputs, and with different numbers: 79 for the spin, 201 for
    // the record. Neither may be derived by copying the other. The fallback 0 in value_or matches
    // neither, so an absent value fails.
    const BrakeResult acro = BrakeRule(2);
    EXPECT_EQ(acro.steps, (CtlSteps{{K::Enable, C::spinCtrlBrakeLimit}, {K::Enable, C::spinCtrlBrakeStrength}}));
    EXPECT_EQ(acro.limitSpin.value_or(0), 79);
    EXPECT_EQ(acro.recordBrakeLimit.value_or(0), 201);
}

TEST(ControlRules, GovernorRadioAndTheF3CAuroGate)
{
    // Version 103700 is past the gate tested below, so checkBoxF3CAuro is disabled here because of
    // item 0, not because of the firmware.
    const GovernorResult off = GovernorRule(0, 103700);
    EXPECT_FALSE(off.motConstText);
    // Fatal on purpose: back() below needs a list that is not empty.
    ASSERT_EQ(off.steps.size(), 7u);
    for (const CtlStep& s : off.steps)
        EXPECT_EQ(s.kind, K::Disable);
    EXPECT_EQ(off.steps.back().ctl, C::checkBoxF3CAuro);

    // The last version below the gate and the first one on it. Only the final step may differ
    // between them; the other six stay enabled on both.
    for (std::uint32_t fw : {103455u, 103456u}) {
        for (int item : {1, 2}) {
            SCOPED_TRACE(std::to_string(item) + " on " + std::to_string(fw));
            const GovernorResult g = GovernorRule(item, fw);
            EXPECT_EQ(g.motConstText.value_or("?"), item == 1 ? "0" : "1");
            const CtlSteps expected = {
                {K::Enable, C::textCtrlMotConst}, {K::Enable, C::spinCtrlGovPGain}, {K::Enable, C::spinCtrlGovIGain},
                {K::Enable, C::spinCtrlGovPt1Gain}, {K::Enable, C::spinCtrlPt1}, {K::Enable, C::textCtrlGovSpeed},
                {fw >= 103456 ? K::Enable : K::Disable, C::checkBoxF3CAuro},
            };
            EXPECT_EQ(g.steps, expected);
        }
    }
}

TEST(ControlRules, TeachInResetOnlyWhenUntickedOnGovernorStore)
{
    // Each false case changes the true one in a single argument, or moves the item on to 0, so
    // both conditions are shown to be needed.
    EXPECT_TRUE(TeachInResets(false, 2));
    EXPECT_FALSE(TeachInResets(false, 1));
    EXPECT_FALSE(TeachInResets(false, 0));
    EXPECT_FALSE(TeachInResets(true, 2));
}

TEST(ControlRules, PolesAndKvGiveMotorData)
{
    // 14 poles are 7 pairs, and lambda is 60 / (7 * 10.8828 * 500), about 0.00157523. The fixed
    // form is lambda times 2^24 with the fraction cut off: 26427.9 becomes 26427, which is 0x673B.
    // Rounding would give 0x673C and fail.
    MotorData m = MotorFromPolesAndKv(14, "500");
    EXPECT_EQ(m.polePairs, 7);
    ASSERT_TRUE(m.lambda);
    EXPECT_NEAR(*m.lambda, 60.0 / (7 * 10.882796188114131 * 500), 1e-15);
    EXPECT_EQ(m.lambdaFixed, 0x673Bu);
    EXPECT_EQ(m.lambdaText, "0.001575");

    // An odd pole count is halved downwards, 7 to 3, and still gives a lambda.
    m = MotorFromPolesAndKv(7, "500");
    EXPECT_EQ(m.polePairs, 3);
    EXPECT_TRUE(m.lambda);

    // The leading number, as the C library reads it.
    m = MotorFromPolesAndKv(14, " 500rpm/V");
    EXPECT_EQ(m.lambdaFixed, 0x673Bu);
}

TEST(ControlRules, AKvWithoutAValidLambdaLeavesTheLambdaAlone)
{
    // These fail in different ways. Text without a leading number reads as 0, which cannot be a
    // divisor; a negative kV gives a negative lambda; "inf" brings it down to 0. "0.0000001" is a
    // positive number, but its lambda is about 7.9 million, far beyond the limit of 256.
    for (const char* kv : {"", "0", "-5", "abc", "1e-300", "nan", "inf", "-0", "0.0000001"}) {
        SCOPED_TRACE(kv);
        const MotorData m = MotorFromPolesAndKv(14, kv);
        EXPECT_EQ(m.polePairs, 7) << "the pole pairs are still written";
        EXPECT_FALSE(m.lambda);
        EXPECT_TRUE(m.lambdaText.empty());
    }
    // No pole pairs: no lambda either.
    const MotorData zero = MotorFromPolesAndKv(1, "500");
    // One pole halves to 0 pairs, which would put a zero into the divisor.
    EXPECT_EQ(zero.polePairs, 0);
    EXPECT_FALSE(zero.lambda);
    // Just below 256 is still valid.
    const MotorData big = MotorFromPolesAndKv(2, "0.0216");
    // 60 / (10.8828 * 0.0216) is about 255.2. With 24 fraction bits, 256 would need a 33rd bit,
    // hence the limit; 255 itself is 0xFF000000.
    ASSERT_TRUE(big.lambda);
    EXPECT_LT(*big.lambda, 256.0);
    EXPECT_GT(big.lambdaFixed, 0xFF000000u);
}

TEST(ControlRules, KvAndTextsUseAPointWhateverTheLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the buffer the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    // A failed call leaves the locale unchanged, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    // Under a decimal comma the plain C reading would stop at the point and take 1000, giving
    // 0.005513 instead of 0.005511.
    const MotorData m = MotorFromPolesAndKv(2, "1000.5");
    EXPECT_NEAR(*m.lambda, 60.0 / (1 * 10.882796188114131 * 1000.5), 1e-15);
    EXPECT_EQ(m.lambdaText, "0.005511");
    EXPECT_EQ(GearRatioText(100, 10), "10.00");
    EXPECT_EQ(BecSliderText(50), "5.00");
    // The locale belongs to the whole process, so it must be put back for later tests. The checks
    // above are EXPECTs, which do not return early and skip this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ControlRules, GearRatio)
{
    EXPECT_EQ(GearRatioText(100, 10), "10.00");
    // 120 / 13 is 9.2308, so this case needs a real division; an integer one would give 9.00.
    EXPECT_EQ(GearRatioText(120, 13), "9.23");
    EXPECT_EQ(GearRatioText(1, 3), "0.33");
}

TEST(ControlRules, RpmCalculator)
{
    const auto rpm = RpmCalculator(10, 100, 10, 256, 1000, 83);
    ASSERT_TRUE(rpm);
    EXPECT_NEAR(*rpm, 198.204, 1e-9);
    EXPECT_EQ(TwoDecimals(*rpm), "198.20");
    // Pinion 10 and main gear 100 is 0.1, not the integer 0.
    EXPECT_GT(*rpm, 0.0);
    // Only the third argument differs from the call above: 10 gives a speed, 7 and 0 give no
    // result.
    EXPECT_FALSE(RpmCalculator(10, 100, 7, 256, 1000, 83));
    EXPECT_FALSE(RpmCalculator(10, 100, 0, 256, 1000, 83));
}

TEST(ControlRules, BecAndFanSliders)
{
    // Slider positions are tenths of a volt, shown with two decimals.
    EXPECT_EQ(BecSliderText(50), "5.00");
    EXPECT_EQ(BecSliderText(84), "8.40");

    struct FanCase {
        int value;
        const char* text;
        int fan;
    };
    // Pairs of neighbours pin both edges. Up to 23 the stored value is 23, even for 20; from 24 to
    // 50 it is 0 under the same text; from 51 the position itself is stored and shown in volts, 51
    // as 5.10V.
    const FanCase cases[] = {
        {20, "Temp(var)", 23}, {23, "Temp(var)", 23}, {24, "Temp(var)", 0},
        {50, "Temp(var)", 0},  {51, "5.10V(fix)", 51}, {90, "9.00V(fix)", 90},
    };
    for (const FanCase& c : cases) {
        const FanResult r = FanSliderRule(c.value);
        EXPECT_EQ(r.text, c.text) << c.value;
        EXPECT_EQ(r.fanVoltage, c.fan) << c.value;
    }
}

}  // namespace
