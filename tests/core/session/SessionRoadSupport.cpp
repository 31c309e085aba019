/*
 * Records each view on its way from the session to the fake window, and drives start-up, connect
 * and single commands until their runs have ended.
 */
#include "SessionRoadSupport.h"

namespace sessiontest {

ViewLog::ViewLog(FakeWindow& window) : m_w(window)
{
}
ViewLog::~ViewLog() = default;

void ViewLog::ApplyView(const SessionView& v)
{
    views.push_back(v);
    if (onView)
        onView(v);
    m_w.ApplyView(v);
}

// The pointer goes into `views` and is valid only until the next view is added.
const SessionView* ViewLog::First(const std::function<bool(const SessionView&)>& pred) const
{
    for (const SessionView& v : views)
        if (pred(v))
            return &v;
    return nullptr;
}

SessionRoadTest::SessionRoadTest() = default;
SessionRoadTest::~SessionRoadTest() = default;

Session& SessionRoadTest::Begin(std::optional<PortalPostResult> news, std::vector<PromptAnswer> answers)
{
    return MakeFor(log, std::move(news), std::move(answers));
}

Session& SessionRoadTest::BeginWithSim()
{
    return MakeWithSimFor(log);
}

bool SessionRoadTest::ConnectToTheEnd()
{
    session->Command(UserCommand::Connect);
    // Connect() may return while the link check still runs; this waits for its end too.
    return PumpUntil([this] { return session->LatestCommand() == LINK_CHECK && !session->RunActive(); });
}

bool SessionRoadTest::CommandRunEnded(UserCommand command, ComCommand_t run, int timeout_ms)
{
    // Counted before the command is given, so that an earlier run of the same kind is not taken
    // for this one.
    const std::uint64_t before = session->RunsStarted();
    session->Command(command, win.pages); // a write sends what the pages show
    return PumpUntil(
        [&] { return session->RunsStarted() > before && !session->RunActive() && session->LatestCommand() == run; },
        timeout_ms);
}

}  // namespace sessiontest
