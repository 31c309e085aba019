/*
 * Holds the arithmetic behind the throttle response controls: picking a preset row, unpacking it
 * into spin values, and timing the run-up through EvaluateSpinUp.
 */
#include "ThrottleResponse.h"

#include <algorithm>

ThrottlePresetChoice ThrottlePresetFor(int selection, int category)
{
    ThrottlePresetChoice c;
    auto sel = static_cast<std::uint8_t>(selection);
    const auto cat = static_cast<std::uint8_t>(category);
    // Tested before the mode, so this item wins in every mode; row then stays 0 and must not be
    // used.
    if (sel == kThrottleUserDefinedItem) {
        c.userDefined = true;
        return c;
    }
    if (cat == 0)
        sel = HELI_EXT_GOV_IDX;
    else if (cat > 2)
        sel = static_cast<std::uint8_t>(sel + 4);
    // In mode 3, item 2 gives row 6, while item 4 gives 8 and is clipped to 7.
    if (sel > CUSTOM_IDX) {
        c.clipped = true;
        sel = CUSTOM_IDX;
    }
    c.row = sel;
    return c;
}

ThrottleSpins ThrottleSpinsOf(const SpinUpTripple_t& row)
{
    // The spin runs opposite to the stored value: an expo of 200 shows as 52, the steps between
    // two increments.
    return {row.SpinUpStart, row.SpinUpRun, 252 - row.SpinUpExpo};
}

std::uint8_t WithThrottlePresetBit(std::uint8_t lockSetup, bool preset)
{
    return preset ? static_cast<std::uint8_t>(lockSetup | 0x80u) : static_cast<std::uint8_t>(lockSetup & 0x7Fu);
}

int RunNotBelowStart(int start, int run)
{
    return std::max(start, run);
}

float SpinUpStepPeriod(int governorItem, int ppmPeriodUs)
{
    if (governorItem != 0)
        return 0.05f;
    const double period = ppmPeriodUs / 1000000.0;
    return static_cast<float>(period);
}

std::string SpinUpButtonLabel(double seconds)
{
    std::string label = FormatSpinUpTime(seconds) + " sec.";
    // The label was formatted into a text of at most 20 characters.
    if (label.size() > 20)
        label.resize(20);
    return label;
}

SpinUpEvaluation EvaluateSpinUpForLabel(int start, int run, int expo, int stick_range, float period,
                                        SpinUpStepArray steps)
{
    SpinUpEvaluation e;
    // This call also fills e.time, so it must come before the label is built.
    e.steps = EvaluateSpinUp(start, run, expo, stick_range, period, e.time, steps);
    e.label = SpinUpButtonLabel(e.time);
    return e;
}
