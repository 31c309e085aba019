// The page "Log und Alarme" and the user-view box: the speed values in the
// chosen unit, the peak-value reset, the clearing of the event counters, the
// current zero calibrated from the logged minimum, and the record's mode when
// the expert view is chosen.
#pragma once

#include "BlueConfig.h"
#include "ControlValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The lowest and highest speed in unit item `unit` of the choice (0
// "Hz/2-Pol", 1 "RPM/2-Pol", 2 "RPM/Shaft", 3 "RPM/Transm."), two decimals.
// Both texts are empty when "Hz/2-Pol" has a minimum above its maximum, when
// a value has no finite result (no pole pairs, no pinion or main gear teeth)
// and for an item that is no unit.
struct SpeedTexts {
    std::string min;
    std::string max;
};
SpeedTexts SpeedUnitTexts(int unit, const EEConfig& config);

// Resets the peak-value log: every minimum above its maximum, the capacity
// and the last error code 0. LastMotorStopBattVoltage keeps its value.
void ResetPeakValues(EEConfig& config);

// The event counters of the page, in the order they are cleared: each
// counter's text control, its field (shown as an integer), its name in a
// refusal, whether its text is read back (the first five) and whether only
// the expert view clears it (OverVoltages).
struct CounterRow {
    Ctl ctl;
    std::uint8_t EEConfig::*field;
    const char* name;
    bool readBack;
    bool expertOnly;
};
extern const CounterRow kEventCounters[8];

// Sets the counters to 0 (OverVoltages only in the expert view).
void ClearEventCounters(EEConfig& config, bool expertView);

// The current zero fine calibration from the logged minimum current text
// (amperes, read with a point whatever the locale; a text that is not
// entirely a number gives 0): the offset spin's new value, clamped to
// -1999..999 before it becomes an integer, and whether the button is to be
// disabled (the minimum was not 0).
struct CalibrationFromMinimum {
    int offset = 0;
    bool disableButton = false;
};
CalibrationFromMinimum CalibrationOffsetFromMinimum(std::string_view minimumCurrentText);

inline constexpr int kOffsetSpinMin = -1999;
inline constexpr int kOffsetSpinMax = 999;

// The record's ProgrammedMode after the expert view is chosen: a record never
// set up (0xFF) becomes 'q' (MODE_V_GOV); any other value stays.
std::uint8_t ProgrammedModeForExpertView(std::uint8_t programmedMode);
