/*
 * Computes what follows from a user's choice without touching a window or keeping state, so the
 * same arguments give the same answer. The battery, fixed-voltage, power-cut, autotiming and
 * freewheel rules start from the constant step tables, which Steps copies into a list; the brake,
 * torque and governor rules build their lists in place. An optional field left empty in a result
 * means there is no new value for it. The remaining functions do arithmetic on motor, gear and
 * slider values. No rule calls another, so a caller that needs several combines the results
 * itself.
 */
#include "ControlRules.h"

#include "FeatureGates.h"
#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

using K = CtlStep;
using C = Ctl;

// Copies the table into a vector of its own, so PowerCutRule can append steps while the constexpr
// table stays unchanged.
CtlSteps Steps(std::span<const CtlStep> s)
{
    return CtlSteps(s.begin(), s.end());
}

constexpr CtlStep kNixx[] = {
    {K::Disable, C::choiceCellCount}, {K::Disable, C::choiceCutOffVolt},
    {K::Disable, C::checkBoxFixedVoltage}, {K::Untick, C::checkBoxFixedVoltage},
};
constexpr CtlStep kCellBattery[] = {  // LiPo, LiPo+HV, LiFe
    {K::Enable, C::choiceCellCount}, {K::Enable, C::choiceCutOffVolt},
    {K::Disable, C::checkBoxFixedVoltage}, {K::Untick, C::checkBoxFixedVoltage},
};
constexpr CtlStep kCustom[] = {
    {K::Disable, C::choiceCellCount}, {K::Disable, C::choiceCutOffVolt},
    {K::Enable, C::checkBoxFixedVoltage}, {K::Tick, C::checkBoxFixedVoltage}, {K::Enable, C::textCtrlFixedVoltage},
};

// "LiPo+HV" keeps its state in both cases.
constexpr CtlStep kFixedTicked[] = {
    {K::Disable, C::choiceCellCount}, {K::Disable, C::choiceCutOffVolt}, {K::Disable, C::radioBtnAccuNixx},
    {K::Disable, C::radioBtnAccuLiFe}, {K::Disable, C::radioBtnAccuLiPo}, {K::Enable, C::radioBtnAccuCustom},
    {K::Tick, C::radioBtnAccuCustom}, {K::Enable, C::textCtrlFixedVoltage},
};
// Unticking selects LiPo whatever was selected before. radioBtnAccuCustom has no step here, so its
// enabled state stays as it was.
constexpr CtlStep kFixedUnticked[] = {
    {K::Enable, C::choiceCellCount}, {K::Enable, C::choiceCutOffVolt}, {K::Enable, C::radioBtnAccuNixx},
    {K::Enable, C::radioBtnAccuLiFe}, {K::Enable, C::radioBtnAccuLiPo}, {K::Tick, C::radioBtnAccuLiPo},
    {K::Disable, C::textCtrlFixedVoltage},
};

constexpr CtlStep kPowerCutOff[] = {
    {K::Disable, C::choiceCellCount}, {K::Disable, C::choiceCutOffVolt}, {K::Disable, C::radioBtnAccuNixx},
    {K::Disable, C::radioBtnAccuLiPo}, {K::Disable, C::radioBtnAccuLiFe}, {K::Disable, C::staticTextCellCount},
    {K::Disable, C::textCtrlFixedVoltage},
};
// Selects LiPo and unticks the fixed voltage, which fits the cell-count and cut-off choices
// enabled with them. The fixed-voltage text field has no step here; PowerCutRule adds it on
// demand.
constexpr CtlStep kPowerCutOn[] = {
    {K::Tick, C::radioBtnAccuLiPo}, {K::Untick, C::checkBoxFixedVoltage}, {K::Enable, C::choiceCutOffVolt},
    {K::Enable, C::choiceCellCount}, {K::Enable, C::radioBtnAccuNixx}, {K::Enable, C::radioBtnAccuLiPo},
    {K::Enable, C::radioBtnAccuLiFe}, {K::Enable, C::staticTextCellCount},
};

constexpr CtlStep kAutotimingOn[] = {{K::Disable, C::choiceTiming}, {K::Enable, C::choiceAutotimingStrength}};
constexpr CtlStep kAutotimingOff[] = {{K::Enable, C::choiceTiming}, {K::Disable, C::choiceAutotimingStrength}};

constexpr CtlStep kFreewheelOn[] = {{K::Enable, C::checkBoxFreeWheelAlwaysOn}};
// The dependent box is unticked as well as disabled, so it cannot stay ticked while greyed out.
constexpr CtlStep kFreewheelOff[] = {{K::Untick, C::checkBoxFreeWheelAlwaysOn},
                                     {K::Disable, C::checkBoxFreeWheelAlwaysOn}};

// GovernorRule switches these as one block. checkBoxF3CAuro is not among them because it also
// depends on the firmware version.
constexpr C kGovernorControls[] = {C::textCtrlMotConst,   C::spinCtrlGovPGain, C::spinCtrlGovIGain,
                                   C::spinCtrlGovPt1Gain, C::spinCtrlPt1,      C::textCtrlGovSpeed};

struct CutOffRow {
    BatteryChoice battery;
    // The position is the item index of choiceCutOffVolt, 0 to 5, so the order matters: item 2 of
    // LiPo is "3.1V".
    std::array<const char*, 6> labels;
};
constexpr CutOffRow kCutOffLabels[] = {
    {BatteryChoice::LiPoHV, {"3.05V", "3.15V", "3.25V", "3.35V", "3.45V", "3.55V"}},
    {BatteryChoice::LiPo, {"2.9V", "3.0V", "3.1V", "3.2V", "3.3V", "3.4V"}},
    {BatteryChoice::LiFe, {"2.2V", "2.3V", "2.4V", "2.5V", "2.6V", "2.7V"}},
};

}  // namespace

CtlSteps BatteryRule(BatteryChoice battery)
{
    switch (battery) {
    case BatteryChoice::Nixx: return Steps(kNixx);
    case BatteryChoice::Custom: return Steps(kCustom);
    case BatteryChoice::LiFe:
    case BatteryChoice::LiPo:
    case BatteryChoice::LiPoHV: break;
    }
    // The three cell chemistries share one list. An enumerator added without a case of its own
    // would also end up here.
    return Steps(kCellBattery);
}

// Nixx and Custom have no row and give nullopt. The returned array is a copy, and its pointers
// refer to string literals, so both outlive the call.
std::optional<std::array<const char*, 6>> CutOffLabels(BatteryChoice battery)
{
    for (const CutOffRow& row : kCutOffLabels)
        if (row.battery == battery)
            return row.labels;
    return std::nullopt;
}

CtlSteps FixedVoltageRule(bool ticked)
{
    return ticked ? Steps(kFixedTicked) : Steps(kFixedUnticked);
}

// Items 1 and 2 give the same answer. Any other item than 0, 1 or 2 gives no steps and no text,
// which leaves the page as it is.
PowerCutResult PowerCutRule(int item, bool fixedBattCapEna)
{
    PowerCutResult r;
    if (item == 0) {
        r.steps = Steps(kPowerCutOff);
        r.fixedVoltageText = "0.0";
        r.steps.push_back({K::Disable, C::checkBoxFixedVoltage});
    } else if (item == 1 || item == 2) {
        r.steps = Steps(kPowerCutOn);
        // The fixed-voltage pair is enabled only with this flag; without it the list has no enable
        // step for either control.
        if (fixedBattCapEna) {
            r.steps.push_back({K::Enable, C::textCtrlFixedVoltage});
            r.steps.push_back({K::Enable, C::checkBoxFixedVoltage});
        }
    }
    return r;
}

BrakeResult BrakeRule(int item)
{
    BrakeResult r;
    switch (item) {
    case 0:
        r.steps = {{K::Disable, C::spinCtrlBrakeLimit}, {K::Disable, C::spinCtrlBrakeStrength}};
        break;
    case 1:
        r.steps = {{K::Disable, C::spinCtrlBrakeLimit}, {K::Enable, C::spinCtrlBrakeStrength}};
        // Only the spin is set to 100 here; recordBrakeLimit stays empty, so this item asks for no
        // write to the record.
        r.limitSpin = 100;
        break;
    case 2: {
        r.steps = {{K::Enable, C::spinCtrlBrakeLimit}, {K::Enable, C::spinCtrlBrakeStrength}};
        const int limit = 79;
        r.limitSpin = limit;
        // Scales percent to 0..255 in integers, dropping the fraction: 79 * 255 = 20145, divided
        // by 100 gives 201.
        r.recordBrakeLimit = static_cast<std::uint8_t>((limit * 255) / 100);
        break;
    }
    default:
        break;
    }
    return r;
}

CtlSteps AutotimingRule(bool ticked)
{
    return ticked ? Steps(kAutotimingOn) : Steps(kAutotimingOff);
}

CtlSteps FreewheelRule(bool freeWheelTicked)
{
    return freeWheelTicked ? Steps(kFreewheelOn) : Steps(kFreewheelOff);
}

CtlSteps TorqueRule(bool ticked, bool rekupPossible)
{
    if (!ticked)
        return {{K::Disable, C::spinCtrlCurMinTorque}, {K::Disable, C::spinCtrlCurTorqueNeg0}};
    CtlSteps s{{K::Enable, C::spinCtrlCurMinTorque}};
    // Without rekupPossible the list holds one step, and spinCtrlCurTorqueNeg0 keeps the state it
    // had.
    if (rekupPossible)
        s.push_back({K::Enable, C::spinCtrlCurTorqueNeg0});
    return s;
}

GovernorResult GovernorRule(int item, std::uint32_t fwVersion)
{
    GovernorResult r;
    if (item == 0) {
        for (C c : kGovernorControls)
            r.steps.push_back({K::Disable, c});
        r.steps.push_back({K::Disable, C::checkBoxF3CAuro});
    } else if (item == 1 || item == 2) {
        for (C c : kGovernorControls)
            r.steps.push_back({K::Enable, c});
        r.motConstText = item == 1 ? "0" : "1";
        // The governor being on is not enough for this box: a closed gate yields an explicit
        // Disable, so an earlier Enable cannot linger.
        r.steps.push_back({GateOpen(Gate::F3CAuro, fwVersion) ? K::Enable : K::Disable, C::checkBoxF3CAuro});
    }
    return r;
}

// Only the storing governor (item 2) with the box unticked asks for a reset; ticking the box never
// does.
bool TeachInResets(bool teachedInTicked, int governorItem)
{
    return !teachedInTicked && governorItem == 2;
}

MotorData MotorFromPolesAndKv(int poles, std::string_view kvText)
{
    MotorData m;
    // Integer division drops an odd pole, so 15 gives 7 pairs. The clamp keeps the value within
    // the byte.
    m.polePairs = static_cast<std::uint8_t>(std::clamp(poles / 2, 0, 255));

    const double kv = ParseLeadingNumber(kvText).value_or(0.0);
    // With 14 poles and Kv 500 this is 60 / (7 * 10.8828 * 500), about 0.001575. A zero divisor
    // gives no finite result and is caught by the test below.
    const double lambda = 60.0 / (m.polePairs * kLambdaFactor * kv);
    // Only a lambda that the record's 8.24 value can hold; anything else
    // (no Kv, 0, negative, tiny, no pole pairs) is never converted.
    if (!(std::isfinite(lambda) && lambda > 0.0 && lambda < 256.0))
        return m;
    m.lambda = lambda;
    // 16777216 is 2^24, and lambda below 256 keeps the product below 2^32, so it fits 32 bits. The
    // fraction is cut off: the 0.001575 example becomes 26427.
    m.lambdaFixed = static_cast<std::uint32_t>(static_cast<std::int64_t>(lambda * 16777216.0));
    m.lambdaText = FormatC("%2.6f", lambda);
    return m;
}

std::string GearRatioText(int mainTeeth, int pinionTeeth)
{
    return TwoDecimals(static_cast<double>(mainTeeth) / static_cast<double>(pinionTeeth));
}

// With 8 poles, kMotorExt 256 and stickRange 805, full_freq is 1600 * 256 / 256 = 1600 and the
// motor shaft turns at 1600 / 4 * 6 = 2400. Gears 10:100 and a demand of 50 percent bring that to
// 120.
std::optional<double> RpmCalculator(std::uint32_t pinionTeeth, std::uint32_t mainTeeth, std::uint32_t poles,
                                    std::uint16_t kMotorExt, std::uint32_t stickRange, std::uint32_t demand)
{
    if (poles == 0 || poles % 2 != 0)
        return std::nullopt;
    const std::uint32_t mot_const = kMotorExt;
    const double full_freq = ((stickRange * 2u - 10u) * mot_const) / 256.0;
    const double rpm_mot_shaft = full_freq / (poles / 2u) * 6.0;
    return static_cast<double>(pinionTeeth) / static_cast<double>(mainTeeth) * rpm_mot_shaft * demand / 100.0;
}

std::string BecSliderText(int value)
{
    return TwoDecimals(value / 10.0);
}

// Above 50 the value itself is written: 60 gives "6.00V(fix)" and 60. From 24 to 50 the text is
// "Temp(var)" with 0, and up to 23 the same text goes with 23, so the text alone does not tell
// which byte is written.
FanResult FanSliderRule(int value)
{
    if (value > 50)
        return {TwoDecimals(value / 10.0) + "V(fix)", static_cast<std::uint8_t>(std::min(value, 255))};
    if (value > 23)
        return {"Temp(var)", 0};
    return {"Temp(var)", 23};
}
