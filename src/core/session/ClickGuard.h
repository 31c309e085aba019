// A button that changes its meaning under the pointer. A click that comes
// within the desktop's double-click time after the button's label or meaning
// changed was aimed at what the button showed before: the second click of a
// double click, or a click already on its way when the change came. Such a
// click is not taken.
#pragma once

#include <chrono>
#include <string>

class ClickGuard {
public:
    using Clock = std::chrono::steady_clock;

    // `interval` 0: every click counts.
    explicit ClickGuard(std::chrono::milliseconds interval = std::chrono::milliseconds(0)) : m_interval(interval) {}

    // What the button shows and means at `now`. The first one seen is no
    // change; any later difference starts the interval anew.
    void Show(const std::string& meaning, Clock::time_point now);
    // Whether a click at `now` counts.
    bool Accepts(Clock::time_point now) const;

    std::chrono::milliseconds Interval() const { return m_interval; }

private:
    std::chrono::milliseconds m_interval;
    std::string m_meaning;
    bool m_seen = false;
    bool m_changed = false;
    Clock::time_point m_changedAt{};
};

// The double-click time to use, from what the toolkit reports (in ms; -1
// or 0 when the desktop does not say): that, or 500 ms.
std::chrono::milliseconds DoubleClickInterval(int reportedMs);
