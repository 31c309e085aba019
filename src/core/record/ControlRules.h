// The rules between the controls of the pages "Generelles" and "Spezielles":
// battery type, cut-off and power cut, brake, timing, freewheel, current
// control, governor, motor data, gearing, RPM calculator, BEC and fan.
//
// A rule that only enables, disables, ticks or selects controls is a list of
// steps over the controls it names (the controls of ControlValues.h),
// applied in order by the window.
#pragma once

#include "BlueConfig.h"
#include "ControlValues.h"
#include "NumberText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One step: a control enabled or disabled, or (check box, radio button)
// ticked/selected or unticked.
struct CtlStep {
    enum Kind : std::uint8_t { Enable, Disable, Tick, Untick } kind;
    Ctl ctl;
    bool operator==(const CtlStep&) const = default;
};

using CtlSteps = std::vector<CtlStep>;

// Battery radio buttons.
enum class BatteryChoice { Nixx, LiFe, LiPo, LiPoHV, Custom };

CtlSteps BatteryRule(BatteryChoice battery);

// The six items of the cut-off choice for LiPo+HV, LiPo and LiFe (other
// batteries leave them): per-cell voltages.
std::optional<std::array<const char*, 6>> CutOffLabels(BatteryChoice battery);

// "Fix:" ticked or unticked.
CtlSteps FixedVoltageRule(bool ticked);

// Power-cut radio item 0 "Off", 1 "Slow down", 2 "Cut off".
struct PowerCutResult {
    CtlSteps steps;
    std::optional<std::string> fixedVoltageText;  // new text of the fixed-voltage field
};
PowerCutResult PowerCutRule(int item, bool fixedBattCapEna);

// Brake radio item 0 "Off", 1 "Normal", 2 "Acro".
struct BrakeResult {
    CtlSteps steps;
    std::optional<int> limitSpin;                 // new value of the limit spin
    std::optional<std::uint8_t> recordBrakeLimit; // BrakeLimit written into the record
};
BrakeResult BrakeRule(int item);

CtlSteps AutotimingRule(bool ticked);
CtlSteps FreewheelRule(bool freeWheelTicked);
CtlSteps TorqueRule(bool ticked, bool rekupPossible);

// Governor radio item 0 "Off", 1 "Gov.(Heli)", 2 "Gov. store(Heli)".
struct GovernorResult {
    CtlSteps steps;
    std::optional<std::string> motConstText;
};
GovernorResult GovernorRule(int item, std::uint32_t fwVersion);

// "Gov. Store eingelernt" (or "Force") clicked: true when the learnt motor
// constant is to be reset (KMotor and KMotorExt 1, text "1").
bool TeachInResets(bool teachedInTicked, int governorItem);

// Pole count and Kv text to the record's motor data.
struct MotorData {
    std::uint8_t polePairs = 0;            // always written
    std::optional<double> lambda;          // only for 0 < lambda < 256
    std::uint32_t lambdaFixed = 0;         // lambda in 8.24, when lambda is set
    std::string lambdaText;                // "%2.6f", when lambda is set
};
// The Kv text is read as the C library reads a leading number, in the C
// locale (no number gives 0). A Kv that gives no lambda within 0 < lambda <
// 256 (0, negative, tiny, empty, not a number) leaves the lambda unset.
MotorData MotorFromPolesAndKv(int poles, std::string_view kvText);

// 2 pi x 1.732050808, in double.
inline constexpr double kLambdaFactor = 10.882796188114131;

// Main gear teeth / pinion teeth with two decimals.
std::string GearRatioText(int mainTeeth, int pinionTeeth);

// The RPM calculator; nothing (the error box) for an odd or zero pole count.
std::optional<double> RpmCalculator(std::uint32_t pinionTeeth, std::uint32_t mainTeeth, std::uint32_t poles,
                                    std::uint16_t kMotorExt, std::uint32_t stickRange, std::uint32_t demand);
inline constexpr const char* kPolesErrorCaption = "Error";
inline constexpr const char* kPolesErrorText = "nicht mögliche Anzahl an Magneten/Polen (Muss gerade sein!)";

// BEC slider (tenths of a volt) to its text: 50 gives "5.00".
std::string BecSliderText(int value);

// Fan slider (tenths of a volt): the text and the FanVoltage written.
struct FanResult {
    std::string text;
    std::uint8_t fanVoltage;
};
FanResult FanSliderRule(int value);
