#include "SpinUpModel.h"

#include <algorithm>
#include <charconv>
#include <climits>

int EvaluateSpinUp(int start, int run, int expo, int stick_range, float period,
                   double& time, SpinUpStepArray steps)
{
    float scale = period;
    if (start == 0) {
        start = 1;
        scale = 2.0f * period;
    }

    if (expo > 252)
        expo = 252;
    if (expo < 0)
        expo = 0;

    const int blend = 252 - expo;
    int bled_reload = blend;

    // Kept as an unsigned 16-bit number, as in the controller.
    std::uint16_t SoftIncUp = static_cast<std::uint16_t>(start);

    // Twice the stick range must stay an int, like the step count.
    if (stick_range > INT_MAX / 2)
        stick_range = INT_MAX / 2;
    const int target = 2 * std::max(stick_range, 0);

    // The sum of up to INT_MAX increments of up to 65535 does not fit an int.
    long long SmoothedStick = 0;
    int n = 0;
    while (n < target) {
        bled_reload = bled_reload - 1;
        if (bled_reload <= 0) {
            bled_reload = blend;
            if (SoftIncUp < run)
                SoftIncUp = static_cast<std::uint16_t>(SoftIncUp + 1);
        }
        SmoothedStick += SoftIncUp;
        if (n < kSpinupMaxSteps)
            steps[static_cast<std::size_t>(n)] = SoftIncUp;
        if (SmoothedStick >= target)
            break;
        n = n + 1;
    }

    time = static_cast<double>(n) * static_cast<double>(scale);
    return n;
}

int SpinUpDrawableSteps(int limit)
{
    return std::clamp(limit, 0, kSpinupMaxSteps);
}

std::string FormatSpinUpTime(double seconds)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 1);
    if (res.ec != std::errc())
        return "?";
    return std::string(buf, res.ptr);
}
