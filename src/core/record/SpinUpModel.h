// The controller's soft start (spin-up) as the tool models it: the increment
// added to the smoothed stick value per control period starts at the start
// value and grows by one every "blend" steps up to the run value, until the
// smoothed stick has covered twice the stick range. The curve widget of the
// spin-up calculator and the main window's time display both use this one
// function, so both always show the same time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Entries of a spin-up step array (stick ranges up to 1500 fit completely).
inline constexpr int kSpinupMaxSteps = 3000;

using SpinUpStepArray = std::span<std::uint16_t, kSpinupMaxSteps>;

// Runs the spin-up model.
//   start        increment at the first step; 0 counts as 1 with the period
//                doubled (the controller's slower clock for a zero start)
//   run          the increment never grows beyond this value
//   expo         transition speed, clamped to 0..252; the increment grows
//                every (252 - expo) steps
//   stick_range  the smoothed stick has to reach 2 x stick_range
//   period       seconds per step
//   time         set to the run-up time in seconds (steps x period)
//   steps        entry n := increment of step n, for the steps that fit
// Returns the index of the step at which the smoothed stick reached twice the
// stick range (0 for a stick range of 0 or below). Entries after that step
// keep what they held. The array is never written beyond its end: a stick
// range above 1500 still gives the full count and time, but only the first
// kSpinupMaxSteps increments are recorded.
int EvaluateSpinUp(int start, int run, int expo, int stick_range, float period,
                   double& time, SpinUpStepArray steps);

// The number of entries of `steps` that an evaluation returning `limit` has
// filled and that a curve may read: min(limit, kSpinupMaxSteps), never
// negative.
int SpinUpDrawableSteps(int limit);

// A time in seconds with one digit after a point, whatever the locale
// ("%1.1f"): 1.34 -> "1.3", 0.76 -> "0.8".
std::string FormatSpinUpTime(double seconds);
