// The guard of a button that changes its meaning under the pointer, on a
// clock the test moves.
#include "ClickGuard.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = ClickGuard::Clock;

TEST(ClickGuard, AClickWithinTheIntervalAfterAChangeIsNotTaken)
{
    const Clock::time_point t0 = Clock::now();
    ClickGuard g(400ms);
    g.Show("Verbinden\nconnect", t0);
    EXPECT_TRUE(g.Accepts(t0)) << "the first look is no change";

    g.Show("Abbruch\nabort", t0 + 10ms);
    EXPECT_FALSE(g.Accepts(t0 + 10ms));
    EXPECT_FALSE(g.Accepts(t0 + 409ms));
    EXPECT_TRUE(g.Accepts(t0 + 410ms));

    // The same look again is no change: the interval runs on.
    g.Show("Abbruch\nabort", t0 + 300ms);
    EXPECT_TRUE(g.Accepts(t0 + 410ms));

    // A change of the meaning alone counts, and so does one of the label.
    g.Show("Abbruch\nconnect", t0 + 1000ms);
    EXPECT_FALSE(g.Accepts(t0 + 1399ms));
    EXPECT_TRUE(g.Accepts(t0 + 1400ms));
    g.Show("neu verbinden\nconnect", t0 + 2000ms);
    EXPECT_FALSE(g.Accepts(t0 + 2000ms));
    EXPECT_TRUE(g.Accepts(t0 + 2400ms));
}

TEST(ClickGuard, WithoutAnIntervalEveryClickCounts)
{
    const Clock::time_point t0 = Clock::now();
    ClickGuard g;
    g.Show("Verbinden\nconnect", t0);
    g.Show("Abbruch\nabort", t0);
    EXPECT_TRUE(g.Accepts(t0));
}

TEST(ClickGuard, TheDesktopsDoubleClickTimeOrASaneOne)
{
    struct Row {
        int reported;
        std::chrono::milliseconds used;
    };
    const Row rows[] = {
        {400, 400ms}, {250, 250ms}, {-1, 500ms}, {0, 500ms}, {5000, 5000ms}, {60000, 500ms},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reported);
        EXPECT_EQ(DoubleClickInterval(r.reported), r.used);
    }
}

}  // namespace
