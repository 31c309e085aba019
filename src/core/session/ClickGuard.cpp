#include "ClickGuard.h"

namespace {

// The common desktop default where the toolkit reports none.
constexpr std::chrono::milliseconds kFallbackDoubleClick{500};
// A reported time beyond this is taken for a broken setting.
constexpr std::chrono::milliseconds kLongestDoubleClick{5000};

} // namespace

void ClickGuard::Show(const std::string& meaning, Clock::time_point now)
{
    if (m_seen && meaning == m_meaning)
        return;
    if (m_seen) {
        m_changed = true;
        m_changedAt = now;
    }
    m_seen = true;
    m_meaning = meaning;
}

bool ClickGuard::Accepts(Clock::time_point now) const
{
    return !m_changed || now - m_changedAt >= m_interval;
}

std::chrono::milliseconds DoubleClickInterval(int reportedMs)
{
    const std::chrono::milliseconds reported{reportedMs};
    if (reportedMs <= 0 || reported > kLongestDoubleClick)
        return kFallbackDoubleClick;
    return reported;
}
