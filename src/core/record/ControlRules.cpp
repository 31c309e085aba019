#include "ControlRules.h"

#include "FeatureGates.h"
#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

using K = CtlStep;
using C = RuleCtl;

CtlSteps Steps(std::span<const CtlStep> s)
{
    return CtlSteps(s.begin(), s.end());
}

constexpr CtlStep kNixx[] = {
    {K::Disable, C::CellCount}, {K::Disable, C::CutOffVolt},
    {K::Disable, C::FixedVoltageBox}, {K::Untick, C::FixedVoltageBox},
};
constexpr CtlStep kCellBattery[] = {  // LiPo, LiPo+HV, LiFe
    {K::Enable, C::CellCount}, {K::Enable, C::CutOffVolt},
    {K::Disable, C::FixedVoltageBox}, {K::Untick, C::FixedVoltageBox},
};
constexpr CtlStep kCustom[] = {
    {K::Disable, C::CellCount}, {K::Disable, C::CutOffVolt},
    {K::Enable, C::FixedVoltageBox}, {K::Tick, C::FixedVoltageBox}, {K::Enable, C::FixedVoltageText},
};

// "LiPo+HV" keeps its state in both cases.
constexpr CtlStep kFixedTicked[] = {
    {K::Disable, C::CellCount}, {K::Disable, C::CutOffVolt}, {K::Disable, C::AccuNixx},
    {K::Disable, C::AccuLiFe}, {K::Disable, C::AccuLiPo}, {K::Enable, C::AccuCustom},
    {K::Tick, C::AccuCustom}, {K::Enable, C::FixedVoltageText},
};
constexpr CtlStep kFixedUnticked[] = {
    {K::Enable, C::CellCount}, {K::Enable, C::CutOffVolt}, {K::Enable, C::AccuNixx},
    {K::Enable, C::AccuLiFe}, {K::Enable, C::AccuLiPo}, {K::Tick, C::AccuLiPo},
    {K::Disable, C::FixedVoltageText},
};

constexpr CtlStep kPowerCutOff[] = {
    {K::Disable, C::CellCount}, {K::Disable, C::CutOffVolt}, {K::Disable, C::AccuNixx},
    {K::Disable, C::AccuLiPo}, {K::Disable, C::AccuLiFe}, {K::Disable, C::CellCountLabel},
    {K::Disable, C::FixedVoltageText},
};
constexpr CtlStep kPowerCutOn[] = {
    {K::Tick, C::AccuLiPo}, {K::Untick, C::FixedVoltageBox}, {K::Enable, C::CutOffVolt},
    {K::Enable, C::CellCount}, {K::Enable, C::AccuNixx}, {K::Enable, C::AccuLiPo},
    {K::Enable, C::AccuLiFe}, {K::Enable, C::CellCountLabel},
};

constexpr CtlStep kAutotimingOn[] = {{K::Disable, C::Timing}, {K::Enable, C::AutotimingStrength}};
constexpr CtlStep kAutotimingOff[] = {{K::Enable, C::Timing}, {K::Disable, C::AutotimingStrength}};

constexpr CtlStep kFreewheelOn[] = {{K::Enable, C::FreeWheelAlwaysOn}};
constexpr CtlStep kFreewheelOff[] = {{K::Untick, C::FreeWheelAlwaysOn}, {K::Disable, C::FreeWheelAlwaysOn}};

constexpr C kGovernorControls[] = {C::MotConst, C::GovPGain, C::GovIGain, C::GovPt1Gain, C::Pt1, C::GovSpeed};

struct CutOffRow {
    BatteryChoice battery;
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
    return Steps(kCellBattery);
}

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

PowerCutResult PowerCutRule(int item, bool fixedBattCapEna)
{
    PowerCutResult r;
    if (item == 0) {
        r.steps = Steps(kPowerCutOff);
        r.fixedVoltageText = "0.0";
        r.steps.push_back({K::Disable, C::FixedVoltageBox});
    } else if (item == 1 || item == 2) {
        r.steps = Steps(kPowerCutOn);
        if (fixedBattCapEna) {
            r.steps.push_back({K::Enable, C::FixedVoltageText});
            r.steps.push_back({K::Enable, C::FixedVoltageBox});
        }
    }
    return r;
}

BrakeResult BrakeRule(int item)
{
    BrakeResult r;
    switch (item) {
    case 0:
        r.steps = {{K::Disable, C::BrakeLimit}, {K::Disable, C::BrakeStrength}};
        break;
    case 1:
        r.steps = {{K::Disable, C::BrakeLimit}, {K::Enable, C::BrakeStrength}};
        r.limitSpin = 100;
        break;
    case 2: {
        r.steps = {{K::Enable, C::BrakeLimit}, {K::Enable, C::BrakeStrength}};
        const int limit = 79;
        r.limitSpin = limit;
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
        return {{K::Disable, C::CurMinTorque}, {K::Disable, C::CurTorqueNeg0}};
    CtlSteps s{{K::Enable, C::CurMinTorque}};
    if (rekupPossible)
        s.push_back({K::Enable, C::CurTorqueNeg0});
    return s;
}

GovernorResult GovernorRule(int item, std::uint32_t fwVersion)
{
    GovernorResult r;
    if (item == 0) {
        for (C c : kGovernorControls)
            r.steps.push_back({K::Disable, c});
        r.steps.push_back({K::Disable, C::F3CAuro});
    } else if (item == 1 || item == 2) {
        for (C c : kGovernorControls)
            r.steps.push_back({K::Enable, c});
        r.motConstText = item == 1 ? "0" : "1";
        r.steps.push_back({GateOpen(Gate::F3CAuro, fwVersion) ? K::Enable : K::Disable, C::F3CAuro});
    }
    return r;
}

bool TeachInResets(bool teachedInTicked, int governorItem)
{
    return !teachedInTicked && governorItem == 2;
}

MotorData MotorFromPolesAndKv(int poles, std::string_view kvText)
{
    MotorData m;
    m.polePairs = static_cast<std::uint8_t>(std::clamp(poles / 2, 0, 255));

    const double kv = ParseLeadingNumber(kvText).value_or(0.0);
    const double lambda = 60.0 / (m.polePairs * kLambdaFactor * kv);
    // Only a lambda that the record's 8.24 value can hold; anything else
    // (no Kv, 0, negative, tiny, no pole pairs) is never converted.
    if (!(std::isfinite(lambda) && lambda > 0.0 && lambda < 256.0))
        return m;
    m.lambda = lambda;
    m.lambdaFixed = static_cast<std::uint32_t>(static_cast<std::int64_t>(lambda * 16777216.0));
    m.lambdaText = FormatC("%2.6f", lambda);
    return m;
}

std::string GearRatioText(int mainTeeth, int pinionTeeth)
{
    return TwoDecimals(static_cast<double>(mainTeeth) / static_cast<double>(pinionTeeth));
}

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

FanResult FanSliderRule(int value)
{
    if (value > 50)
        return {TwoDecimals(value / 10.0) + "V(fix)", static_cast<std::uint8_t>(std::min(value, 255))};
    if (value > 23)
        return {"Temp(var)", 0};
    return {"Temp(var)", 23};
}
