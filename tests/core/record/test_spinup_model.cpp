// The spin-up model: step counts, times and recorded increments for the
// documented examples and for hand-computed cases, and the step array's
// bounds for every input.
#include "SpinUpModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A step array with guard entries behind it, so a write past the 3000
// entries shows up even without the sanitizer.
struct GuardedSteps {
    static constexpr std::uint16_t kFill = 0xA5A5;
    static constexpr std::size_t kGuard = 64;
    std::vector<std::uint16_t> buf = std::vector<std::uint16_t>(kSpinupMaxSteps + kGuard, kFill);

    SpinUpStepArray span() { return SpinUpStepArray(buf.data(), kSpinupMaxSteps); }
    std::uint16_t operator[](std::size_t i) const { return buf[i]; }
    bool GuardIntact() const
    {
        return std::all_of(buf.begin() + kSpinupMaxSteps, buf.end(), [](std::uint16_t v) { return v == kFill; });
    }
};

struct ModelCase {
    const char* what;
    int start, run, expo, stick_range;
    float period;
    int steps;                                 // expected result
    double time;                               // expected time in seconds
    std::vector<std::uint16_t> increments;     // expected entries 0..steps
};

// Hand-computed: blend = 252 - expo; the increment grows in step blend,
// 2 x blend, ... (counting from 1; every step for blend 0 or 1) up to run;
// the loop ends at the step where the sum reaches 2 x stick_range.
const ModelCase kCases[] = {
    {"constant increment 1", 1, 1, 0, 10, 0.02f, 19, 19 * 0.02,
     std::vector<std::uint16_t>(20, 1)},
    {"start 0 counts as 1 with the period doubled", 0, 1, 0, 10, 0.02f, 19, 19 * 0.04,
     std::vector<std::uint16_t>(20, 1)},
    {"expo 252: growth in every step", 1, 100, 252, 10, 0.02f, 4, 4 * 0.02, {2, 3, 4, 5, 6}},
    {"expo 251: growth in every step too", 1, 100, 251, 10, 0.02f, 4, 4 * 0.02, {2, 3, 4, 5, 6}},
    {"expo above 252 clamped", 1, 100, 300, 10, 0.02f, 4, 4 * 0.02, {2, 3, 4, 5, 6}},
    {"expo below 0 clamped", 1, 1, -5, 10, 0.02f, 19, 19 * 0.02, std::vector<std::uint16_t>(20, 1)},
    {"blend 2, growth stops at run", 1, 3, 250, 6, 0.01f, 5, 5 * 0.01, {1, 2, 2, 3, 3, 3}},
    {"run below start: the increment stays at start", 20, 10, 200, 100, 0.02f, 9, 9 * 0.02,
     std::vector<std::uint16_t>(10, 20)},
    {"start 0 with run 0 still moves", 0, 0, 252, 3, 0.02f, 5, 5 * 0.04, {1, 1, 1, 1, 1, 1}},
};

class SpinUpModelCases : public testing::TestWithParam<ModelCase> {};

TEST_P(SpinUpModelCases, CountTimeAndIncrements)
{
    const ModelCase& c = GetParam();
    GuardedSteps steps;
    double time = -1;
    const int n = EvaluateSpinUp(c.start, c.run, c.expo, c.stick_range, c.period, time, steps.span());
    EXPECT_EQ(n, c.steps);
    EXPECT_NEAR(time, c.time, 1e-6);
    ASSERT_EQ(c.increments.size(), static_cast<std::size_t>(c.steps) + 1);
    for (std::size_t i = 0; i < c.increments.size(); ++i)
        EXPECT_EQ(steps[i], c.increments[i]) << "entry " << i;
    // Entries after the last step keep what they held.
    EXPECT_EQ(steps[c.increments.size()], GuardedSteps::kFill);
    EXPECT_TRUE(steps.GuardIntact());
}

INSTANTIATE_TEST_SUITE_P(Model, SpinUpModelCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ModelCase>& i) { return "case" + std::to_string(i.index); });

// The main window's time display: mode "Middle" of the helicopter modes
// (start 2, run 20, transition 230) with stick range 1000.
TEST(SpinUpModel, HelicopterMiddlePresetTimes)
{
    GuardedSteps steps;
    double time = 0;
    EXPECT_EQ(EvaluateSpinUp(2, 20, 230, 1000, 0.02f, time, steps.span()), 264);
    EXPECT_EQ(FormatSpinUpTime(time), "5.3");
    EXPECT_EQ(EvaluateSpinUp(2, 20, 230, 1000, 0.05f, time, steps.span()), 264);
    EXPECT_EQ(FormatSpinUpTime(time), "13.2");
}

TEST(SpinUpModel, TimeIsTheStepCountTimesTheSinglePrecisionPeriod)
{
    GuardedSteps steps;
    double time = 0;
    const float period = 0.0213f;
    const int n = EvaluateSpinUp(3, 40, 220, 700, period, time, steps.span());
    ASSERT_GT(n, 0);
    EXPECT_DOUBLE_EQ(time, static_cast<double>(n) * static_cast<double>(period));
}

TEST(SpinUpModel, NoStickRangeGivesNoStepsAndNoTime)
{
    for (int range : {0, -1, INT_MIN}) {
        GuardedSteps steps;
        double time = 99;
        EXPECT_EQ(EvaluateSpinUp(5, 10, 100, range, 0.02f, time, steps.span()), 0) << range;
        EXPECT_EQ(time, 0.0);
        // Nothing recorded at all.
        EXPECT_EQ(steps[0], GuardedSteps::kFill);
    }
}

TEST(SpinUpModel, LargestRangeThatFitsFillsTheWholeArray)
{
    GuardedSteps steps;
    double time = 0;
    EXPECT_EQ(EvaluateSpinUp(1, 1, 0, 1500, 0.02f, time, steps.span()), 2999);
    EXPECT_NEAR(time, 2999 * 0.02, 1e-4);
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[2999], 1);
    EXPECT_TRUE(steps.GuardIntact());
}

// The calculator allows stick ranges up to 1600: the count and time stay
// right, and the array is written only up to its end.
TEST(SpinUpModel, RangesBeyondTheArrayNeverWritePastIt)
{
    struct Beyond {
        int start, run, expo, range;
        int steps;
    };
    const Beyond cases[] = {
        {1, 1, 0, 1600, 3199},
        {0, 1, 0, 1600, 3199},
        {1, 1, 0, 100000, 199999},
    };
    for (const Beyond& b : cases) {
        GuardedSteps steps;
        double time = 0;
        EXPECT_EQ(EvaluateSpinUp(b.start, b.run, b.expo, b.range, 0.02f, time, steps.span()), b.steps);
        EXPECT_TRUE(steps.GuardIntact()) << b.range;
        EXPECT_EQ(steps[kSpinupMaxSteps - 1], 1);
        EXPECT_EQ(SpinUpDrawableSteps(b.steps), kSpinupMaxSteps);
    }

    // An exact-size heap array: the sanitized build reports any overrun.
    auto exact = std::make_unique<std::uint16_t[]>(kSpinupMaxSteps);
    double time = 0;
    EXPECT_EQ(EvaluateSpinUp(1, 1, 0, 1600, 0.02f, time, SpinUpStepArray(exact.get(), kSpinupMaxSteps)), 3199);
}

TEST(SpinUpModel, ExtremeInputsStayInBounds)
{
    GuardedSteps steps;
    double time = 0;
    // The largest stick range with the largest increment: twice the range
    // is taken as INT_MAX - 1, reached after ceil((INT_MAX - 1) / 65535) steps.
    EXPECT_EQ(EvaluateSpinUp(65535, 65535, 0, INT_MAX, 0.02f, time, steps.span()), 32768);
    // A negative start wraps to a large unsigned increment, as in the
    // controller; a start that wraps to 0 with no growth never reaches the
    // target and stops at twice the range.
    EXPECT_EQ(EvaluateSpinUp(-1, 0, 0, 100, 0.02f, time, steps.span()), 0);
    EXPECT_EQ(EvaluateSpinUp(65536, 0, 0, 100, 0.02f, time, steps.span()), 200);
    EXPECT_EQ(EvaluateSpinUp(65536, 0, 0, 5000, 0.02f, time, steps.span()), 10000);
    EXPECT_TRUE(steps.GuardIntact());
}

TEST(SpinUpModel, DrawableStepsStayWithinTheArray)
{
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {19, 19}, {2999, 2999}, {3000, 3000}, {3199, 3000}};
    for (auto [limit, drawable] : cases)
        EXPECT_EQ(SpinUpDrawableSteps(limit), drawable) << limit;
}

TEST(SpinUpModel, TimeTextHasOneDigitAndAPoint)
{
    const std::pair<double, const char*> cases[] = {
        {1.34, "1.3"}, {0.76, "0.8"}, {0.0, "0.0"}, {13.2, "13.2"}, {5.28, "5.3"}, {59.98, "60.0"},
    };
    for (auto [t, text] : cases)
        EXPECT_EQ(FormatSpinUpTime(t), text) << t;
}

}  // namespace
