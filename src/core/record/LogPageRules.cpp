/*
 * Computes what the log page shows and changes: speed texts in a chosen unit, cleared peak values
 * and event counters, and a current offset derived from the logged minimum. The functions keep no
 * state of their own; they work on the record or values passed in. Input that gives no usable
 * number ends in empty texts or an offset of 0 instead of an error.
 */
#include "LogPageRules.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>

// The stored digits are tenths of a hertz, so times 6 gives revolutions per minute. With 7000
// digits, 7 pole pairs, HZR 100 and 10 pinion teeth, the units give 700, 42000, 6000 and 600.
SpeedTexts SpeedUnitTexts(int unit, const EEConfig& config)
{
    const peak_values_t& p = config.PeakValues;
    const double lo = p.FreqMinDigits;
    const double hi = p.FreqMaxDigits;
    double vmin = 0.0;
    double vmax = 0.0;
    switch (unit) {
    case 0:
        // Holds right after ResetPeakValues, where the minimum is 0xFFFF and the maximum 0.
        if (p.FreqMinDigits > p.FreqMaxDigits)
            return {};
        vmin = lo / 10.0;
        vmax = hi / 10.0;
        break;
    case 1:
        vmin = lo * 6.0;
        vmax = hi * 6.0;
        break;
    case 2:
        if (config.MotPolePairs == 0)
            return {};
        vmin = lo * 6.0 / config.MotPolePairs;
        vmax = hi * 6.0 / config.MotPolePairs;
        break;
    case 3: {
        if (config.MotPolePairs == 0 || config.PinionTooths == 0)
            return {};
        // Single precision, as the controller's tool computed it.
        const float ratio = static_cast<float>(config.HZR) / static_cast<float>(config.PinionTooths);
        const float divisor = static_cast<float>(config.MotPolePairs) * ratio;
        vmin = static_cast<float>(lo * 6.0) / divisor;
        vmax = static_cast<float>(hi * 6.0) / divisor;
        break;
    }
    default:
        return {};
    }
    // Catches an HZR of 0, which makes the divisor 0 and the result infinite or not a number.
    if (!std::isfinite(vmin) || !std::isfinite(vmax))
        return {};
    return {TwoDecimals(vmin), TwoDecimals(vmax)};
}

void ResetPeakValues(EEConfig& config)
{
    peak_values_t& p = config.PeakValues;
    p.FreqMinDigits = 0xFFFF;
    p.FreqMaxDigits = 0;
    p.PowerAmpMinDigits = 0x7FFF;
    // This value can be negative, so its maximum starts at the low end of the signed range rather
    // than at 0.
    p.PowerAmpMaxDigits = -32767;  // 0x8001
    p.PrimCurrentMinDigits = 0xFFFF;
    p.PrimCurrentMaxDigits = 0;
    p.SetpointMinDigits = 0x7FFF;
    p.SetpointMaxDigits = 0;
    p.TempAmpMinDigits = 0x00FF;
    p.TempAmpMaxDigits = 0;
    p.TempCapMinDigits8 = 0xFF;
    p.TempCapMaxDigits8 = 0;
    p.TempBecMinDigits8 = 0xFF;
    p.TempBecMaxDigits8 = 0;
    p.VoltageBECMinDigits = 0xFFFF;
    p.VoltageBECMaxDigits = 0;
    p.VoltageBattMinDigits = 0xFFFF;
    p.VoltageBattMaxDigits = 0;
    p.mAhPrim = 0;
    // Lies outside PeakValues but is cleared along with the log; the mode presets write the same
    // field.
    config.DilaPattern = 0;
}

const CounterRow kEventCounters[8] = {
    {Ctl::textCtrlRxFails, &EEConfig::TxDropouts, "TxDropouts", true, false},
    {Ctl::textCtrlOvertemp, &EEConfig::TempHighs, "TempHighs", true, false},
    {Ctl::textCtrlOverCurrents, &EEConfig::OverCurrents, "OverCurrents", true, false},
    {Ctl::textCtrlBrownOutResets, &EEConfig::BrownOutResets, "BrownOutResets", true, false},
    {Ctl::textCtrlBattLows, &EEConfig::BattLows, "BattLows", true, false},
    {Ctl::textCtrlOverSpeeds, &EEConfig::OvrSpeeds, "OvrSpeeds", false, false},
    {Ctl::textCtrlSyncLostPrev, &EEConfig::SyncLostPrev, "SyncLostPrev", false, false},
    {Ctl::textCtrlOvrVolts, &EEConfig::OverVoltages, "OverVoltages", false, true},
};

// Clears through the member pointers of the table, so a new row is cleared without a change here.
// The normal view resets seven counters, the expert view all eight.
void ClearEventCounters(EEConfig& config, bool expertView)
{
    for (const CounterRow& row : kEventCounters)
        if (expertView || !row.expertOnly)
            config.*row.field = 0;
}

CalibrationFromMinimum CalibrationOffsetFromMinimum(std::string_view minimumCurrentText)
{
    // Unreadable text counts as 0, which leaves the offset at 0 and the button enabled.
    // Not-a-number is replaced too, because it would pass through the clamp and has no valid
    // integer conversion.
    double value = ParseNumber(minimumCurrentText).value_or(0.0);
    if (std::isnan(value))
        value = 0.0;
    CalibrationFromMinimum c;
    // Amperes become thousandths with the sign flipped, to cancel the logged minimum: -0.25 gives
    // 250, while 2.5 gives -2500 and is clamped to -1999. Clamping comes before the cast, since a
    // double beyond the int range must not be converted. The cast drops any fraction.
    const double offset = std::clamp(-(value * 1000.0), static_cast<double>(kOffsetSpinMin),
                                     static_cast<double>(kOffsetSpinMax));
    c.offset = static_cast<int>(offset);
    c.disableButton = value != 0.0;
    return c;
}

// Only 0xFF is replaced; the free mode's 0x7F passes through unchanged.
std::uint8_t ProgrammedModeForExpertView(std::uint8_t programmedMode)
{
    return programmedMode == 0xFF ? static_cast<std::uint8_t>('q') : programmedMode;
}
