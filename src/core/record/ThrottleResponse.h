// The throttle response (soft start) on the page "Generelles": the preset
// choice, the rule of its three spins and the run-up time of the button.
#pragma once

#include "BlueConfig.h"
#include "SpinUpModel.h"

#include <cstdint>
#include <span>
#include <string>

// Items of the preset choice.
inline constexpr int kThrottleUserDefinedItem = 3;  // "User def."

// What a selection of the preset choice does.
struct ThrottlePresetChoice {
    bool userDefined = false;  // "User def.": LockSetup bit 7 cleared, the calculator opens
    bool clipped = false;      // the row was clipped to the last custom row (console line)
    std::uint8_t row = 0;      // SpinUpEnum_t row of SpinUpChoicesCompare (when not user defined)
};

// `selection` is the choice's item, `category` the mode radio box's item;
// both are taken as unsigned 8-bit numbers, as the controller's tool always
// did. Mode 0 always takes the external-governor row; modes above 2 take the
// aircraft rows (item + 4), clipped to row 7.
ThrottlePresetChoice ThrottlePresetFor(int selection, int category);

// The console line written when a row is clipped.
inline constexpr const char* kThrottleClipLine = " Warning: Index selection Clipped!\n";

// The three spin values of a preset row: start, run, and the transition
// control's 252 - SpinUpExpo.
struct ThrottleSpins {
    int start;
    int run;
    int fade;
};
ThrottleSpins ThrottleSpinsOf(const SpinUpTripple_t& row);

// LockSetup with bit 7 set (the response comes from a preset) or cleared
// (user-defined); the other bits kept.
std::uint8_t WithThrottlePresetBit(std::uint8_t lockSetup, bool preset);

// The run value after a change of the start or the run spin: never below
// the start value.
int RunNotBelowStart(int start, int run);

// Seconds per step of the run-up: 0.05 s with the governor on (radio item
// other than 0), else the frame period in microseconds / 1000000.0 formed in
// double and stored as float.
float SpinUpStepPeriod(int governorItem, int ppmPeriodUs);

// The button label: the time with one decimal and " sec." ("5.3 sec.").
std::string SpinUpButtonLabel(double seconds);

struct SpinUpEvaluation {
    int steps = 0;
    double time = 0.0;
    std::string label;
};

// The model of the calculator for the main window: fills `steps` and gives
// the count, the time and the button label.
SpinUpEvaluation EvaluateSpinUpForLabel(int start, int run, int expo, int stick_range, float period,
                                        SpinUpStepArray steps);
