/*
 * Runs a session without a real window: the fake window stores what the session shows and the
 * fixture plays the event loop. The session's Wake() call ends a wait in PumpUntil(), which then
 * handles the session's events, fires the timer if it is due and tests the caller's condition. The
 * other waiting helpers build on that loop, so the session makes progress only while a test pumps.
 * Answers to boxes must be queued before the step that opens them, and TearDown() fails the test
 * if an unscripted box appeared.
 */
#include "SessionTestSupport.h"

namespace sessiontest {

FakeWindow::FakeWindow() = default;
FakeWindow::~FakeWindow() = default;

void FakeWindow::Wake()
{
    {
        // The flag is set under the lock and kept until WaitWake() clears it, so a wake that comes
        // before the wait is not lost.
        std::lock_guard<std::mutex> g(m_lock);
        m_woken = true;
    }
    m_changed.notify_all();
}

void FakeWindow::ApplyView(const SessionView& v)
{
    // Only changes are logged: labels A, A, B, A are kept as A, B, A. The small status below works
    // alike, storing the whole view in which its text changed.
    if (connectLabels.empty() || connectLabels.back() != v.connect.label)
        connectLabels.push_back(v.connect.label);
    if (smallStatusViews.empty() || smallStatusViews.back().statusSmall.text != v.statusSmall.text)
        smallStatusViews.push_back(v);
    view = v;
    ++applied;
}

// `from` is an index into smallStatusViews, normally its size noted earlier. The pointer is valid
// only until the next entry is added.
const SessionView* FakeWindow::SmallShownSince(std::size_t from, const std::string& text) const
{
    for (std::size_t i = from; i < smallStatusViews.size(); ++i)
        if (smallStatusViews[i].statusSmall.text == text)
            return &smallStatusViews[i];
    return nullptr;
}

void FakeWindow::ArmTimer(int ms)
{
    timerMs = ms;
    armedIntervals.push_back(ms);
    // The scale changes only the real waiting time, while the recorded interval stays as
    // requested: 1000 ms at a scale of 0.1 falls due after 100 ms.
    m_due = Clock::now() + std::chrono::milliseconds(static_cast<long>(ms * timerScale));
}

void FakeWindow::StopTimer()
{
    timerMs.reset();
    ++timerStops;
}

bool FakeWindow::PortDialog(bool modeless)
{
    portDialogs.push_back(modeless ? "modeless" : "modal");
    // A modeless dialog returns false at once without asking portDialogAnswer, as does a modal one
    // with no answer set.
    if (modeless || !portDialogAnswer)
        return false;
    return portDialogAnswer();
}

void FakeWindow::WaitWake(int ms)
{
    std::unique_lock<std::mutex> lk(m_lock);
    m_changed.wait_for(lk, std::chrono::milliseconds(ms), [this] { return m_woken; });
    m_woken = false;
}

Expect::Expect() = default;
Expect::Expect(const Expect&) = default;
Expect::Expect(Expect&&) noexcept = default;
Expect& Expect::operator=(const Expect&) = default;
Expect& Expect::operator=(Expect&&) noexcept = default;
Expect::~Expect() = default;

SessionTest::SessionTest() = default;
SessionTest::~SessionTest() = default;

void SessionTest::SetUp()
{
    env.SetHome(home.path());
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
}

void SessionTest::TearDown()
{
    // The session ends before the check, so boxes opened during its shutdown are counted too.
    if (session)
        EndSession();
    EXPECT_EQ(prompts.unscripted, 0) << "a box that the test did not script:" << prompts.UnscriptedBoxes();
}

// Takes the fixture's values as they are now; a test must change timing, clickGuard and the like
// before it makes the session.
SessionSetup SessionTest::MakeSetup()
{
    SessionSetup setup(zortest::OfflinePortalClient());
    setup.errorCaption = "zor-config Error";
    setup.timing = timing;
    setup.startThread = startThread;
    setup.configPath = Cfg();
    setup.updatePath = home.file("onlineupdate.zfw");
    setup.connectClickGuard = clickGuard;
    setup.clock = clock;
    return setup;
}

Session& SessionTest::Make(std::optional<PortalPostResult> news, std::vector<PromptAnswer> answers)
{
    return MakeFor(win, std::move(news), std::move(answers));
}

Session& SessionTest::MakeWithSim()
{
    return MakeWithSimFor(win);
}

Session& SessionTest::MakeFor(SessionListener& listener, std::optional<PortalPostResult> news,
                              std::vector<PromptAnswer> answers)
{
    // The offline notice comes first, so its answer is queued ahead of the caller's. Without news,
    // or with good news, none is added.
    if (news && !news->ok)
        prompts.answers.push_back(PromptAnswer::Ok);  // "Offline-Modus!"
    prompts.answers.insert(prompts.answers.end(), answers.begin(), answers.end());
    session = std::make_unique<Session>(listener, MakeSetup());
    session->Start(news, true);
    EXPECT_TRUE(PumpUntil([this] { return !session->RunActive(); }));
    return *session;
}

Session& SessionTest::MakeWithSimFor(SessionListener& listener)
{
    // The configuration must name the simulator before the first run starts, as that run opens the
    // port.
    PointAt(sim);
    MakeFor(listener, OfflineNews(), {});
    EXPECT_TRUE(session->HasSessionObject());
    prompts.Clear();
    return *session;
}

bool SessionTest::PumpUntil(const std::function<bool()>& cond, int timeout_ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        session->ProcessEvents();
        if (win.TimerDue()) {
            // Cleared before the call, so that a timer armed again inside TimerExpired() stays
            // armed. StopTimer() is not used, as it would count an expiry as a stop.
            win.timerMs.reset();
            session->TimerExpired();
        }
        // Tested before the time limit, so even a limit of 0 gives one full pass.
        if (cond())
            return true;
        if (Clock::now() > end)
            return false;
        win.WaitWake(5);
    }
}

void SessionTest::PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

bool SessionTest::WaitRunEnded(ComCommand_t command, int timeout_ms)
{
    // Only a run started after this call counts; one already under way does not satisfy the wait.
    const std::uint64_t before = session->RunsStarted();
    return PumpUntil(
        [&] { return session->RunsStarted() > before && !session->RunActive() && session->LatestCommand() == command; },
        timeout_ms);
}

void SessionTest::EndSession()
{
    // The timer is stopped first and the session shut down before it is destroyed.
    win.StopTimer();
    session->Shutdown();
    session.reset();
}

bool SessionTest::Connect()
{
    session->Command(UserCommand::Connect);
    // Returns once the follow-up command is the latest one, so its run may still be active.
    return PumpUntil(
        [this] { return session->LatestCommand() == LINK_CHECK || session->LatestCommand() == TRY_ONLINE_UPDATE; });
}

void SessionTest::RunScenario(const std::vector<ScenarioStep>& steps)
{
    for (const ScenarioStep& st : steps) {
        SCOPED_TRACE(st.what);
        // Noted before the step acts, so that Ticked() accepts only runs started within this step.
        m_RunsAtStep = session->RunsStarted();
        if (st.act)
            st.act();
        // A step with an action but no condition is checked at once; one with neither pumps for 30
        // ms first. A wait in vain ends the whole scenario.
        if (st.until)
            ASSERT_TRUE(PumpUntil(st.until)) << "waited in vain: " << st.what;
        else if (!st.act)
            PumpFor(30);
        Check(st.expect);
    }
}

// Fields left unset in the expectation are not compared.
void SessionTest::Check(const Expect& e)
{
    const SessionView& v = win.view;
    if (e.connectEnabled) {
        EXPECT_EQ(v.connect.enabled, *e.connectEnabled);
    }
    if (e.connectLabel) {
        EXPECT_EQ(v.connect.label, *e.connectLabel);
    }
    if (e.read) {
        // Read, write and load file count as usable only while no download runs, whatever their
        // own flags say.
        EXPECT_EQ(v.readEnabled && !v.downloadRunning, *e.read);
    }
    if (e.write) {
        EXPECT_EQ(v.writeEnabled && !v.downloadRunning, *e.write);
    }
    if (e.update) {
        EXPECT_EQ(v.updateEnabled, *e.update);
    }
    if (e.loadFile) {
        EXPECT_EQ(v.loadFileEnabled && !v.downloadRunning, *e.loadFile);
    }
    if (e.pages) {
        EXPECT_EQ(v.pagesEnabled, *e.pages);
    }
    if (e.download) {
        EXPECT_EQ(v.downloadRunning, *e.download);
    }
    if (e.statusSmall) {
        EXPECT_EQ(v.statusSmall.text, *e.statusSmall);
    }
    if (e.statusHas) {
        EXPECT_NE(v.status.text.find(*e.statusHas), std::string::npos) << v.status.text;
    }
    if (e.infoHas) {
        EXPECT_NE(v.info.text.find(*e.infoHas), std::string::npos) << v.info.text;
    }
    if (e.gauge) {
        EXPECT_EQ(v.gauge, *e.gauge);
    }
    if (e.timerArmed) {
        EXPECT_EQ(win.timerMs.has_value(), *e.timerArmed);
    }
    if (e.runActive) {
        EXPECT_EQ(session->RunActive(), *e.runActive);
    }
    if (e.connected) {
        EXPECT_EQ(session->State().m_connect_status, *e.connected);
    }
}

bool SessionTest::UntilASlowLinkCheckRuns()
{
    zorsim::Faults slow;
    // Freezing 200 ms at the login command stretches the link check enough for the loop to see it
    // running. The fault stays set afterwards.
    slow.freeze_on_command = kComLogin;
    slow.freeze_ms = 200;
    sim.SetFaults(slow);
    return PumpUntil(Running(LINK_CHECK));
}

std::function<bool()> SessionTest::Running(ComCommand_t command)
{
    return [this, command] { return session->RunActive() && session->ActiveCommand() == command; };
}

std::function<bool()> SessionTest::Ended(ComCommand_t command)
{
    return [this, command] { return !session->RunActive() && session->LatestCommand() == command; };
}

std::function<bool()> SessionTest::Ticked(ComCommand_t command)
{
    // Unlike Ended(), this is not satisfied by a run that was over before the step began.
    return [this, command] {
        return session->RunsStarted() > m_RunsAtStep && !session->RunActive() && session->LatestCommand() == command;
    };
}

std::function<bool()> SessionTest::BoxShown(const std::string& caption)
{
    return [this, caption] {
        for (const std::string& c : prompts.Captions())
            if (c == caption)
                return true;
        return false;
    };
}

std::size_t SessionTest::Logins() const
{
    // Counts over all bytes received so far; compare with an earlier count to see new logins.
    std::size_t n = 0;
    for (uint8_t b : sim.Received())
        n += b == kComLogin;
    return n;
}

std::size_t SessionTest::CountCommand(uint8_t c) const
{
    std::size_t n = 0;
    for (uint8_t b : sim.Commands())
        n += b == c;
    return n;
}

}  // namespace sessiontest
