// The keep-alive timer, the messages of a run, the user's commands and the
// data-protection consent, against the session and the controller
// simulator: the commands as the window forwards them, the timer as the
// window's event loop fires it.
#include "CommandsTestSupport.h"

#include "ParameterFile.h"
#include "PlausibleRecord.h"

#include <algorithm>
#include <filesystem>

using namespace commandtest;

namespace {

// ---------------------------------------------------------------------------
// The keep-alive timer
// ---------------------------------------------------------------------------

// What an expiry decides, from the page shown, the connection, a run under
// way, the access key and the two online flags. A login asked for comes
// first; the run follows its answer.
TEST(KeepAliveExpiry, DecisionTable)
{
    // The first six values after the name are the input, the last four the expected decision. The
    // flags come as before and after, since an expiry can switch them on as well as off.
    struct Row {
        const char* name;
        bool updatePage;
        bool connected;
        bool runActive;
        std::size_t keyLength;
        bool onlineBefore;
        bool cyclicBefore;
        bool login;
        ComCommand_t started;  // DONE: none
        bool cyclicAfter;
        bool onlineAfter;
    };
    // A key of 9 characters asks for a login and one of 10 does not; a run under way suppresses
    // the login. The update page polls when it is connected or was online already. Without either
    // it falls back to the link check, as in the fifth row. Without a connection the cyclic flag
    // stays off even where the poll starts.
    const Row rows[] = {
        {"other page, key 9", false, false, false, 9, true, true, true, LINK_CHECK, false, false},
        {"other page, connected, key 10", false, true, false, 10, true, true, false, LINK_CHECK, false, false},
        {"update page, connected, key 9", true, true, false, 9, false, false, true, TRY_ONLINE_UPDATE, true, true},
        {"update page, connected, key 10", true, true, false, 10, false, false, false, TRY_ONLINE_UPDATE, true, true},
        {"update page, not connected", true, false, false, 10, false, false, false, LINK_CHECK, false, false},
        {"update page, not connected, online", true, false, false, 9, true, false, true, TRY_ONLINE_UPDATE, false,
         true},
        {"other page, run active, key 9", false, true, true, 9, true, true, false, DONE, false, false},
        {"update page, run active", true, true, true, 9, false, false, false, DONE, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SessionState s;
        s.m_OnlineConnectActive = true; // offline, nothing would be sent
        s.m_connect_status = r.connected;
        s.m_AccessKey = std::string(r.keyLength, 'K');
        s.m_OnlineUpdateActive = r.onlineBefore;
        s.m_DoOnlineSearchCyclic = r.cyclicBefore;
        SessionView v;
        // The button starts out enabled, so the checks below can tell whether the decision
        // disabled it.
        v.connect = {true, "Neu verbinden"};
        ViewFacts facts;
        facts.updatePageShown = r.updatePage;

        // The decision is worked out from values alone: it returns a new state, a new view and the
        // steps to carry out, so neither a window nor a controller is needed here.
        Decision d = flow::TimerExpired(s, v, facts, r.runActive);
        EXPECT_EQ(d.Has<step::Login>(), r.login);
        EXPECT_EQ(d.state.m_DoOnlineSearchCyclic, r.cyclicAfter);
        EXPECT_EQ(d.state.m_OnlineUpdateActive, r.onlineAfter);
        if (r.login) {
            EXPECT_FALSE(d.Has<step::StartRun>()) << "the run waits for the login's answer";
            // The answer carries just the number of the login step, which ties it to the request.
            // Its decision replaces d, so the checks that follow serve rows with and without a
            // login.
            flow::LoginAnswer answer;
            answer.number = d.StepsOf<step::Login>()[0].number;
            d = flow::LoginAnswered(d.state, d.view, answer, facts, r.runActive);
        }
        const std::vector<step::StartRun> starts = d.StepsOf<step::StartRun>();
        if (r.started == DONE) {
            // The flags have still been updated by this expiry, as the two rows with a run expect.
            // Nothing but the start of a run is held back.
            EXPECT_TRUE(starts.empty()) << "an expiry during a run starts nothing";
            EXPECT_TRUE(d.view.connect.enabled);
        } else {
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].command, r.started);
            // The cycle of a connected controller holds the button; without
            // a connection it is the way on.
            EXPECT_EQ(d.view.connect.enabled, !r.connected);
        }
    }
}

// Drives the real session through its timer. Each test changes a fact or a state between two ticks
// and looks at the command the next tick runs.
class KeepAlive : public CommandsTest {
protected:
    // Waits for the next tick and returns the command it ran.
    ComCommand_t NextTick()
    {
        // The counter is taken first and must grow. Waiting for an active run instead could miss a
        // short one that begins and ends between two looks. The run must also be over, so that the
        // state and the timer checked afterwards are its results.
        const std::uint64_t before = session->RunsStarted();
        EXPECT_TRUE(PumpUntil([&] { return session->RunsStarted() > before && !session->RunActive(); }));
        return session->LatestCommand();
    }
};

TEST_F(KeepAlive, TheUpdatePageTurnsThePollOnAndLeavingItTurnsItOff)
{
    ConnectAndTick(OnlineNews());  // the poll asks a portal that does not answer
    EXPECT_EQ(NextTick(), LINK_CHECK);
    EXPECT_FALSE(session->State().m_OnlineUpdateActive);
    // After a link check the timer is armed with the short cycle. The poll further down uses an
    // interval of its own, so the value shows which kind of run has just ended.
    EXPECT_EQ(win.timerMs, kLinkCheckIntervalMs);

    // Showing the page starts nothing by itself. The session looks at this fact when the timer
    // expires.
    win.facts.updatePageShown = true;
    EXPECT_EQ(NextTick(), TRY_ONLINE_UPDATE);
    EXPECT_TRUE(session->State().m_OnlineUpdateActive);
    EXPECT_TRUE(session->State().m_DoOnlineSearchCyclic);
    EXPECT_EQ(win.timerMs, kOnlinePollIntervalMs) << "a failed poll waits longer";
    // A failed poll says nothing about the controller, so the connection is kept.
    EXPECT_TRUE(session->State().m_connect_status);

    // Leaving the page has to clear both flags and bring back the interval of the link check, or
    // the polling would go on unseen.
    win.facts.updatePageShown = false;
    EXPECT_EQ(NextTick(), LINK_CHECK);
    EXPECT_FALSE(session->State().m_OnlineUpdateActive);
    EXPECT_FALSE(session->State().m_DoOnlineSearchCyclic);
    EXPECT_EQ(win.timerMs, kLinkCheckIntervalMs);
}

TEST_F(KeepAlive, AKeyOfNineLogsTheDeviceInAtTheExpiryAndOneOfTenDoesNot)
{
    ConnectAndTick(OnlineNews());
    const std::string nine(9, 'K');
    const std::string ten(10, 'K');
    // Nine comes a second time to show that a tick without a login does not switch off the login
    // for later ticks.
    for (const std::string& key : {nine, ten, nine}) {
        SCOPED_TRACE(key.size());
        // The key may be changed only between runs: an answer still on its way could overwrite it
        // before the tick looks at it.
        ASSERT_TRUE(PumpUntil([&] { return win.timerMs.has_value() && session->Idle(); }));
        TestState(*session).m_AccessKey = key;
        EXPECT_EQ(NextTick(), LINK_CHECK);
        // A login's answer replaces the key.
        EXPECT_EQ(session->State().m_AccessKey == key, key.size() >= 10);
    }
}

TEST_F(KeepAlive, AnExpiryDuringARunStartsNothingAndTheCycleGoesOnAtItsEnd)
{
    ConnectAndTick();
    // The read is asked for while a tick is armed. The command has to stop that tick, because the
    // run it would start needs the same session.
    session->Command(UserCommand::Read);
    ASSERT_EQ(session->ActiveCommand(), READ_EEPROM);
    EXPECT_FALSE(win.timerMs.has_value()) << "the read stopped the tick that was due";
    const std::uint64_t runs = session->RunsStarted();

    // Called by hand, as an event loop may still deliver an expiry that was queued before the
    // timer was stopped.
    session->TimerExpired();  // an expiry that was on its way
    EXPECT_EQ(session->RunsStarted(), runs);
    EXPECT_EQ(session->ActiveCommand(), READ_EEPROM);
    EXPECT_FALSE(win.timerMs.has_value());

    ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM)));
    EXPECT_EQ(session->RunsStarted(), runs) << "nothing ran after the read";
    EXPECT_EQ(win.timerMs, kLinkCheckIntervalMs) << "the read's end arms the timer again";
    EXPECT_EQ(NextTick(), LINK_CHECK);
    // Exactly one more run: the expiry that came during the read was dropped, not kept for later.
    EXPECT_EQ(session->RunsStarted(), runs + 1);
}

TEST_F(KeepAlive, AVisitedMailLinkIsDisabledAtTheNextExpiry)
{
    ConnectAndTick(OnlineNews());  // the login shows the link
    // The link must be visible first, otherwise its being disabled would prove nothing.
    ASSERT_TRUE(win.view.mailVisible);
    NextTick();
    EXPECT_TRUE(win.view.mailEnabled) << "not visited yet";
    win.facts.mailLinkVisited = true;
    // NextTick is not used here because the link is disabled by the expiry itself. It is enough
    // that the run has started; its end does not matter.
    const std::uint64_t runs = session->RunsStarted();
    ASSERT_TRUE(PumpUntil([&] { return session->RunsStarted() > runs; }));
    EXPECT_FALSE(win.view.mailEnabled);
}

// ---------------------------------------------------------------------------
// Messages and progress
// ---------------------------------------------------------------------------

class Messages : public CommandsTest {
protected:
    // The connect's lines reach the update log once each, in order, however
    // often their pending text was posted.
    void CheckTheConnectsLines()
    {
        // The log must hold the lines in this order, though other lines may stand between them.
        // The variable at remembers where the last one was found, and the next must not lie before
        // it.
        const std::string& log = win.view.info.text;
        std::size_t at = 0;
        for (const char* line : {"Verbindungsaufbau: Bitte warten\n", "Lese Hardware-Informationen\n", "HW-Info->OK\n",
                                 "Lese Firmware-Info...\n", "Read EE-Prom firsttime\n", "Verbindung hergestellt\n"}) {
            SCOPED_TRACE(line);
            EXPECT_EQ(Occurrences(log, line), 1u) << log;
            // A missing line leaves the position as it was, so one gap is reported once and the
            // lines after it are still checked against the last one found.
            const std::size_t found = log.find(line);
            EXPECT_TRUE(found != std::string::npos && found >= at) << log;
            at = found == std::string::npos ? at : found;
        }
        // The status box is checked for the closing line alone. Finding it twice would mean that a
        // posted text was applied again.
        EXPECT_EQ(Occurrences(win.view.status.text, "Verbindung hergestellt\n"), 1u) << win.view.status.text;
    }
};

TEST_F(Messages, EachLineOfAnOfflineConnectIsShownOnce)
{
    ConnectAndTick();
    CheckTheConnectsLines();
}

TEST_F(Messages, EachLineOfAnOnlineConnectIsShownOnce)
{
    // Here the controller's lines and the answers of the request thread arrive side by side, which
    // is where a line could be repeated or change its place.
    ConnectAndTick(OnlineNews());  // the logins answer on the request thread
    CheckTheConnectsLines();
}

TEST(Progress, TheGaugeTakesItsValueAndClampsTheRest)
{
    struct Row {
        int posted;
        int shown;
    };
    // 101 and -5 lie just outside the range and must end at 100 and 0.
    for (const Row r : {Row{0, 0}, Row{50, 50}, Row{100, 100}, Row{101, 100}, Row{-5, 0}}) {
        SCOPED_TRACE(r.posted);
        SessionView v;
        // The gauge starts at 50, so the 0 expected for -5 can come only from the clamp, not from
        // a value that was ignored.
        v.gauge = 50;
        EXPECT_EQ(flow::Progress(SessionState{}, v, r.posted).view.gauge, r.shown);
    }
    // The device link's own progress reaches the session at most as 100.
    std::vector<int> got;
    // The callback keeps a reference to got, which is declared before the link and therefore
    // outlives it.
    SerCommunication link(9600, "/dev/null", nullptr, [&](int percent) { got.push_back(percent); });
    for (int percent : {0, 50, 100, 150})
        link.InformProgress_cb(percent);
    EXPECT_EQ(got, (std::vector<int>{0, 50, 100, 100}));
}

// ---------------------------------------------------------------------------
// Connect
// ---------------------------------------------------------------------------

// What a click on "Verbinden" does by what comm.cfg names.
enum class Port { Simulator, Held, Missing, Nothing };
// The input is the port and the answer to the dialog, the rest is expected. dialog and portBox
// exclude each other in the rows below.
struct ConnectRow {
    const char* name;
    Port port;
    bool dialogOk;   // the modal dialog's OK writes the simulator's port
    bool dialog;     // the modal COM-port dialog opened, no question asked
    bool connected;  // the connect ended in the keep-alive
    bool portBox;    // the port box of a port that cannot be opened
};
// A device that is missing or not named opens the dialog. A device that exists but is held gets
// the message box instead, since choosing a port again is not what is needed there. The last row
// goes through both: the dialog names the simulator, then the connect succeeds.
const ConnectRow kConnectRows[] = {
    {"the simulator", Port::Simulator, false, false, true, false},
    {"a device another program holds", Port::Held, false, false, false, true},
    {"a device that does not exist, Cancel", Port::Missing, false, true, false, false},
    {"no device named, Cancel", Port::Nothing, false, true, false, false},
    {"a device that does not exist, OK", Port::Missing, true, true, true, false},
};

class ConnectByCommConfig : public CommandsTest, public ::testing::WithParamInterface<ConnectRow> {};

TEST_P(ConnectByCommConfig, Connects)
{
    const ConnectRow& r = GetParam();
    // Holds the port for the whole test. Were it released earlier, the connect could succeed and
    // the row would no longer test a held port.
    std::unique_ptr<ComThread> other;
    // comm.cfg is written in each of the four cases, even if it is empty. Without the file the
    // session would ask for the consent, and no question is expected here.
    switch (r.port) {
    case Port::Simulator: PointAt(sim); break;
    case Port::Held:
        PointAt(sim);
        other = Hold(sim.Path());
        break;
    case Port::Missing: zortest::WriteFileBytes(Cfg(), home.file("ttyNone")); break;
    case Port::Nothing: zortest::WriteFileBytes(Cfg(), ""); break;
    }
    // The dialog has to be scripted before the click, because it opens within the command. True
    // stands for OK, by which time comm.cfg must already name the port.
    if (r.dialogOk)
        win.portDialogAnswer = [&] {
            PointAt(sim);
            return true;
        };
    MakeQuiet();
    // Whatever the start has shown is dropped, so the messages counted below come from the click.
    prompts.Clear();
    if (r.portBox)
        prompts.answers.push_back(PromptAnswer::Ok);

    session->Command(UserCommand::Connect);
    // Checked before any event is pumped: the dialog belongs to the click itself, not to the
    // result of a run.
    EXPECT_EQ(win.portDialogs, r.dialog ? std::vector<std::string>{"modal"} : std::vector<std::string>{});
    ASSERT_TRUE(PumpUntil([&] { return session->Idle(); }));
    // Idle alone does not show that the keep-alive has begun. The first link check does.
    if (r.connected) {
        ASSERT_TRUE(PumpUntil([&] { return session->LatestCommand() == LINK_CHECK; }));
    }

    EXPECT_EQ(session->State().m_connect_status, r.connected);
    if (r.connected) {
        EXPECT_TRUE(SameBytes(session->State().Config, sim.ConfigArea())) << "the controller's record";
        EXPECT_EQ(win.view.connect.label, "Neu verbinden");
    }
    if (r.portBox) {
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].caption, kPortBoxCaption);
        EXPECT_NE(prompts.Messages()[0].text.find("von einem anderen Programm benutzt"), std::string::npos)
            << prompts.Messages()[0].text;
        EXPECT_EQ(win.view.status.text, kFailedConnect);
        // The capital letter matters: a failed connect leaves "neu verbinden", a successful one
        // "Neu verbinden".
        EXPECT_EQ(win.view.connect.label, "neu verbinden");
    } else {
        EXPECT_TRUE(prompts.Messages().empty()) << "no question, no box";
    }
    if (r.dialog && !r.dialogOk) {
        // The session is new in this test, so 0 means that no run was ever started, not even one
        // that ended at once.
        EXPECT_EQ(session->RunsStarted(), 0u) << "a cancelled dialog starts nothing";
        EXPECT_EQ(win.view.connect.label, "Verbinden");
        EXPECT_TRUE(win.view.connect.enabled);
    }
    if (other)
        other->ComClose();
}

// GoogleTest allows no spaces or commas in the name of an instance, so the index names the row and
// not its text.
INSTANTIATE_TEST_SUITE_P(Rows, ConnectByCommConfig, ::testing::ValuesIn(kConnectRows),
                         [](const ::testing::TestParamInfo<ConnectRow>& i) { return std::to_string(i.index); });

class ConnectButton : public CommandsTest {};

TEST_F(ConnectButton, AbbruchBeforeTheControllerAnswers)
{
    MakeWithSim();
    // The login keeps waiting for an answer, which leaves time for the second click.
    sim.SetLoginState(zorsim::LoginState::Off);  // the controller does not answer the login
    // Each step gives a name, an action, the condition to wait for and the state expected
    // afterwards. A null action only waits, a null condition checks at once.
    RunScenario({
        {"Verbinden", [&] { session->Command(UserCommand::Connect); }, [&] { return Logins() > 0; },
         ConnectShows(true, "Abbruch").Running(true)},
        {"Abbruch",
         [&] {
             // Set to another rate by hand, so that the return to kBaudLogin below is visible.
             TestState(*session).m_Baud = 115200;  // what the login would have agreed
             // Cleared just before the click, so the list holds the labels that this click and
             // what follows have set.
             win.connectLabels.clear();
             session->Command(UserCommand::Connect);
             // At once, before the run's end (which may follow quickly).
             const std::vector<std::string>& l = win.connectLabels;
             const auto at = std::find(l.begin(), l.end(), "Verbinden");
             EXPECT_NE(at, l.end());
             // The search ends at the first "Verbinden". Getting that end back means that "neu
             // verbinden" was not set before it, so the label came from the click and not from the
             // run's end.
             EXPECT_EQ(std::find(l.begin(), at, "neu verbinden"), at);
             EXPECT_TRUE(win.view.connect.enabled);
             EXPECT_EQ(session->State().m_Baud, kBaudLogin);
         },
         nullptr, Expect().Read(false).Write(false)},
        {"the login's end is a failed connect", nullptr, [&] { return !session->RunActive(); },
         ConnectShows(true, "neu verbinden").Running(false).Connected(false).Timer(false)},
    });
    // The aborted login still ends like a failed connect. The label therefore changes twice:
    // "Verbinden" at the click, "neu verbinden" at the end of the run.
    EXPECT_EQ(win.view.status.text, kFailedConnect);
    EXPECT_FALSE(session->HasSessionObject()) << "the session was closed";
}

TEST_F(ConnectButton, AClickWhileATimedRunIsDueStartsNothingWhileTheCycleHoldsTheButton)
{
    ConnectAndTick(OnlineNews());  // the login shows the mail link
    // The first tick of the cycle disables the button.
    const std::uint64_t before = session->RunsStarted();
    // The test needs the button disabled, and the connect alone does not do that. One tick has to
    // be over first.
    ASSERT_TRUE(PumpUntil([&] { return session->RunsStarted() > before && session->Idle(); }));
    ASSERT_FALSE(win.view.connect.enabled);
    // A read puts the session in the state wanted here: no run active, a link check due and its
    // timer armed.
    session->Command(UserCommand::Read);
    ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM)));
    ASSERT_EQ(session->State().m_Command, LINK_CHECK) << "the timer's run is due";
    ASSERT_TRUE(win.view.mailVisible);
    ASSERT_FALSE(win.view.status.text.empty());
    const std::uint64_t runs = session->RunsStarted();

    // A click that was on its way before the button was disabled.
    session->Command(UserCommand::Connect);
    // The click starts no run but is not without effect: it empties the status text and hides the
    // mail link. The link and the text were checked before, so both changes are seen.
    EXPECT_EQ(session->RunsStarted(), runs);
    EXPECT_EQ(win.view.status.text, "");
    EXPECT_FALSE(win.view.mailVisible);
    EXPECT_EQ(win.view.connect.label, "Neu verbinden");

    // The cycle goes on as before, and the next click connects anew.
    ASSERT_TRUE(PumpUntil([&] { return session->RunsStarted() > runs && session->Idle(); }));
    // The connection survived the click, and the run that followed was the link check already due.
    EXPECT_TRUE(session->State().m_connect_status);
    EXPECT_EQ(session->LatestCommand(), LINK_CHECK);
    session->Command(UserCommand::Connect);
    EXPECT_EQ(session->ActiveCommand(), LOGIN_TARGET);
    EXPECT_EQ(win.view.connect.label, "Abbruch");
}

TEST_F(ConnectButton, AClickOnTheEnabledButtonWhileATimedRunIsDueConnects)
{
    ConnectAndTick();
    // Before the cycle's first tick the button is still usable.
    ASSERT_TRUE(win.view.connect.enabled);
    session->Command(UserCommand::Read);
    ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM)));
    ASSERT_EQ(session->State().m_Command, LINK_CHECK) << "the timer's run is due";
    ASSERT_TRUE(win.view.connect.enabled);

    session->Command(UserCommand::Connect);
    EXPECT_EQ(session->ActiveCommand(), LOGIN_TARGET) << "the click is not lost";
    EXPECT_EQ(win.view.connect.label, "Abbruch");
    EXPECT_FALSE(win.timerMs.has_value()) << "the tick due is stopped";
    // Any of these can hold too early: the old connection, a pause between two runs, a timer not
    // yet stopped. Together they mean that the new connect is complete and its keep-alive is
    // armed.
    ASSERT_TRUE(PumpUntil([&] {
        return session->State().m_connect_status && !session->State().connectSequence && session->Idle()
            && win.timerMs.has_value();
    }));
    EXPECT_EQ(win.view.connect.label, "Neu verbinden");
}

// ---------------------------------------------------------------------------
// Read and write
// ---------------------------------------------------------------------------

TEST_F(CommandsTest, TheWriteSendsTheRecordItCarries)
{
    ConnectAndTick();
    session->Command(UserCommand::Read);
    ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM)));
    EXPECT_EQ(session->State().m_Command, LINK_CHECK);
    EXPECT_EQ(win.timerMs, kLinkCheckIntervalMs);
    EXPECT_TRUE(SameBytes(session->State().Config, sim.ConfigArea()));
    EXPECT_TRUE(SameBytes(win.pages, sim.ConfigArea())) << "the pages were given the record read";

    // The window reads its pages into its record and hands it over.
    EEConfig edited = win.pages;
    // The record has to differ from the one just read, otherwise a write of the old values would
    // pass. The cast brings the sum back to the field's own type.
    edited.CurrentLimit = static_cast<decltype(edited.CurrentLimit)>(edited.CurrentLimit + 100);
    const std::size_t writes = CountCommand(kComCmdWriteEe);
    session->Command(UserCommand::Write); // without the record: nothing is written
    // The missing record ends the command before a run, and the write button stays usable for the
    // next try.
    EXPECT_FALSE(session->RunActive());
    EXPECT_TRUE(win.view.writeEnabled);
    session->Command(UserCommand::Write, edited);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_EEPROM)));
    // One more than before both calls, so the call without a record sent nothing to the controller
    // either.
    EXPECT_EQ(CountCommand(kComCmdWriteEe), writes + 1);
    EXPECT_TRUE(SameBytes(edited, sim.LastWrite()));
    // The session takes over the written record as its own. A backup or a later comparison then
    // works with what the controller now holds.
    EXPECT_EQ(std::memcmp(&session->State().Config, &edited, sizeof edited), 0) << "the record the session holds";
    EXPECT_EQ(win.view.status.text, "Neue Parameter zum Regler zurückgeschrieben\n");
    EXPECT_EQ(session->State().m_Command, LINK_CHECK);
    EXPECT_EQ(win.timerMs, kLinkCheckIntervalMs);
}

// ---------------------------------------------------------------------------
// The consent
// ---------------------------------------------------------------------------

enum class Place { FirstRun, ConnectButton, MenuConnection, DataProtection };
// Cancel: the question closed without an answer (Escape, its close button).
struct ConsentRow {
    // The fields up to answer set the scene, the others say what must have happened. answer is
    // filled in even for rows where no question is expected; it would come into play if one were
    // asked after all.
    const char* name;
    Place place;
    bool online;
    bool cfgBefore;
    PromptAnswer answer;
    bool asked;
    // The codes depend on the place: "Nein" ends with 0 at "USB-Verbindung" and with 1 at the
    // other places.
    int exitCode;  // -1: the program goes on
    bool cfgAfter;
    std::vector<std::string> dialogs;  // the COM-port dialogs opened (none confirmed)
};
const ConsentRow kConsentRows[] = {
    {"first run, online, Ja", Place::FirstRun, true, false, PromptAnswer::Yes, true, -1, true, {"modal"}},
    {"first run, offline, Ja", Place::FirstRun, false, false, PromptAnswer::Yes, true, -1, true, {"modal"}},
    {"first run, online, Nein", Place::FirstRun, true, false, PromptAnswer::No, true, 1, false, {}},
    {"first run, online, closed", Place::FirstRun, true, false, PromptAnswer::Cancel, true, -1, false, {}},
    {"first run, offline, closed", Place::FirstRun, false, false, PromptAnswer::Cancel, true, -1, false, {}},
    {"first run, comm.cfg", Place::FirstRun, true, true, PromptAnswer::No, false, -1, true, {}},
    {"Verbinden, offline, Ja", Place::ConnectButton, false, false, PromptAnswer::Yes, true, -1, false, {"modal"}},
    {"Verbinden, online, Nein", Place::ConnectButton, true, false, PromptAnswer::No, true, 1, false, {}},
    {"Verbinden, online, closed", Place::ConnectButton, true, false, PromptAnswer::Cancel, true, -1, false, {}},
    {"Verbinden, comm.cfg", Place::ConnectButton, true, true, PromptAnswer::No, false, -1, true, {}},
    {"USB-Verbindung, online, Ja",
     Place::MenuConnection,
     true,
     false,
     PromptAnswer::Yes,
     true,
     -1,
     false,
     {"modeless"}},
    {"USB-Verbindung, offline, Ja",
     Place::MenuConnection,
     false,
     false,
     PromptAnswer::Yes,
     true,
     -1,
     false,
     {"modeless"}},
    {"USB-Verbindung, online, Nein", Place::MenuConnection, true, false, PromptAnswer::No, true, 0, false, {}},
    {"USB-Verbindung, online, closed", Place::MenuConnection, true, false, PromptAnswer::Cancel, true, -1, false, {}},
    {"USB-Verbindung, comm.cfg", Place::MenuConnection, true, true, PromptAnswer::No, false, -1, true, {"modeless"}},
    {"Datenschutz Info, comm.cfg, Ja", Place::DataProtection, false, true, PromptAnswer::Yes, true, -1, true, {}},
    {"Datenschutz Info, comm.cfg, Nein", Place::DataProtection, true, true, PromptAnswer::No, true, 1, false, {}},
    {"Datenschutz Info, comm.cfg, closed", Place::DataProtection, true, true, PromptAnswer::Cancel, true, -1, true, {}},
    {"Datenschutz Info, no comm.cfg, Nein", Place::DataProtection, false, false, PromptAnswer::No, true, 1, false, {}},
    {"Datenschutz Info, no comm.cfg, closed",
     Place::DataProtection,
     false,
     false,
     PromptAnswer::Cancel,
     true,
     -1,
     false,
     {}},
};

// The result of a run that found no port configured, by what stands at
// comm.cfg's place (the user may change it while the run goes on).
TEST(ComPortResult, AsksTheConsentOnlyWhereItIsMissing)
{
    struct Row {
        const char* name;
        bool exists;
        const char* problem;
        bool box, asked, dialog;
    };
    // Exactly one of the three reactions fits each row. The folder counts as a missing comm.cfg,
    // yet the consent is not asked: its problem text takes precedence and brings up the box.
    const Row rows[] = {
        {"no comm.cfg", false, "", false, true, false},
        {"comm.cfg", true, "", false, false, true},
        {"a folder in its place", false, "comm.cfg ist ein Ordner", true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SessionState s;
        // The state of a connect under way, with the button showing "Abbruch". Both have to be
        // undone by the result.
        s.connectSequence = true;
        SessionView v;
        v.connect = {true, "Abbruch"};
        RunEnd end;
        end.command = LOGIN_TARGET;
        end.result = LOGIN_TARGET_ERROR_COMPORT;
        flow::CommandContext c;
        c.commConfigExists = r.exists;
        c.commConfigProblem = r.problem;
        const Decision d = flow::RunEnded(s, v, end, ViewFacts{}, c);
        EXPECT_EQ(d.Has<step::Box>(), r.box);
        const std::vector<step::Ask> asks = d.StepsOf<step::Ask>();
        ASSERT_EQ(asks.size(), r.asked ? 1u : 0u);
        if (r.asked) {
            EXPECT_EQ(asks[0].question, Question::Consent);
            // The question carries the place where it arose, because the answer is handled by
            // place.
            EXPECT_EQ(asks[0].place, ConsentPlace::ComPortResult);
        }
        EXPECT_EQ(d.Has<step::PortDialog>(), r.dialog);
        // The result of a failed run must not start the next one by itself; that is left to the
        // user's next action.
        EXPECT_FALSE(d.Has<step::StartRun>());
        EXPECT_FALSE(d.state.connectSequence);
        if (r.box) {
            EXPECT_EQ(d.view.connect.label, "Verbinden");
        }
    }
}

// The consent closed without an answer where a run found no port
// configured: nothing goes on as if it had been given, nothing is refused,
// and "Verbinden" is ready again.
TEST(ComPortResult, AConsentClosedWithoutAnAnswerLeavesVerbindenReady)
{
    SessionState s;
    s.connectSequence = true;
    SessionView v;
    v.connect = {true, "Abbruch"};
    // Any text will do. It is there so that the empty text at the end shows that it was cleared.
    v.statusSmall.text = "connect";
    RunEnd end;
    end.command = LOGIN_TARGET;
    end.result = LOGIN_TARGET_ERROR_COMPORT;
    flow::CommandContext c;
    const Decision asked = flow::RunEnded(s, v, end, ViewFacts{}, c);
    ASSERT_EQ(asked.StepsOf<step::Ask>().size(), 1u);
    // The answer is applied to the state and view that the question left behind, just as the
    // session would pass them on, and not to the ones at the start of the test.
    const Decision d =
        flow::Answer(asked.state, asked.view, Question::Consent, ConsentPlace::ComPortResult, PromptAnswer::Cancel, c);
    EXPECT_TRUE(d.steps.empty());
    EXPECT_EQ(d.view.connect, (ButtonView{true, "Verbinden"}));
    EXPECT_EQ(d.view.statusSmall.text, "");
    EXPECT_FALSE(d.state.connectSequence);
}

// A question closed without an answer (Escape, its close button) keeps
// meaning "not yes" wherever it meant that: the same decision as "Nein".
// Only the consent tells the two apart: "Nein" refuses, a closed box
// leaves everything as it was.
TEST(Answers, AClosedQuestionIsANoButForTheConsent)
{
    struct Row {
        const char* name;
        Question question;
        ConsentPlace place;
    };
    // None of these questions is about the consent, so the place is the same in each row.
    const Row rows[] = {
        {"Abort while the firmware is written", Question::AbortDownload, ConsentPlace::ComPortResult},
        {"Beenden", Question::Exit, ConsentPlace::ComPortResult},
        {"the forced update", Question::ForcedUpdate, ConsentPlace::ComPortResult},
    };
    // The state gives each "Ja" something to do: a connection, a valid record, an update file and
    // a running download. Without that, yes and no could lead to the same steps and the last check
    // of the loop would fail.
    SessionState s;
    s.m_connect_status = true;
    s.Config.Id = kEeIdValid;
    s.Config.Signature = kEeSignatureValid;
    s.m_ActualFirmwareFilename = "onlineupdate.zfw";
    SessionView v;
    v.downloadRunning = true;
    flow::CommandContext c;
    // Reduces a decision to the kinds of its steps in their order. The contents of the steps are
    // left out of the comparison.
    const auto kinds = [](const Decision& d) {
        std::vector<std::size_t> k;
        for (const PlannedStep& p : d.steps)
            k.push_back(p.step.index());
        return k;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Decision no = flow::Answer(s, v, r.question, r.place, PromptAnswer::No, c);
        const Decision closed = flow::Answer(s, v, r.question, r.place, PromptAnswer::Cancel, c);
        const Decision yes = flow::Answer(s, v, r.question, r.place, PromptAnswer::Yes, c);
        EXPECT_EQ(kinds(closed), kinds(no));
        EXPECT_TRUE(closed.view == no.view);
        EXPECT_NE(kinds(yes), kinds(no)) << "the row tells yes from no";
    }
    for (ConsentPlace place : {ConsentPlace::ComPortResult, ConsentPlace::ConnectButton, ConsentPlace::MenuConnection,
                               ConsentPlace::DataProtectionButton}) {
        SCOPED_TRACE(static_cast<int>(place));
        SessionView idle;
        // Starts from an empty state and an untouched view, so a closed question has to return
        // exactly that view and no steps.
        const Decision no = flow::Answer(SessionState{}, idle, Question::Consent, place, PromptAnswer::No, c);
        const Decision closed = flow::Answer(SessionState{}, idle, Question::Consent, place, PromptAnswer::Cancel, c);
        EXPECT_TRUE(no.Has<step::RefuseConsent>());
        EXPECT_TRUE(closed.steps.empty()) << "no refusal, no consent record, no dialog";
        EXPECT_TRUE(closed.view == idle);
    }
}

// GoogleTest finds this function through the namespace of ConsentRow and uses it in its messages.
// Without it a failed row would be printed as raw bytes.
void PrintTo(const ConsentRow& r, std::ostream* os)
{
    *os << r.name;
}

class ConsentPlaces : public CommandsTest, public ::testing::WithParamInterface<ConsentRow> {};

TEST_P(ConsentPlaces, AskWhereTheConsentIsMissing)
{
    const ConsentRow& r = GetParam();
    // The file has to be there before the session starts, because the first run already decides by
    // it.
    if (r.cfgBefore)
        PointAt(sim);
    // The consent gets the row's answer, every other box an OK.
    prompts.onMessage
        = [&](const PromptMessage& m) { return m.caption == kConsentCaption ? r.answer : PromptAnswer::Ok; };
    session = std::make_unique<Session>(win, MakeSetup());
    // The second argument tells the session whether this is a first run. For the other places the
    // start must stay silent, so that the single question counted below comes from the command.
    session->Start(r.online ? OnlineNews() : OfflineNews(), r.place == Place::FirstRun);
    ASSERT_TRUE(PumpUntil([&] { return session->Idle(); }));
    switch (r.place) {
    case Place::FirstRun: break;
    case Place::ConnectButton: session->Command(UserCommand::Connect); break;
    case Place::MenuConnection: session->Command(UserCommand::PortSettings); break;
    case Place::DataProtection: session->Command(UserCommand::DataProtection); break;
    }
    ASSERT_TRUE(PumpUntil([&] { return session->Idle(); }));

    std::vector<PromptMessage> asked;
    for (const PromptMessage& m : prompts.Messages())
        if (m.caption == kConsentCaption)
            asked.push_back(m);
    // Other boxes may appear as well and are answered with OK, so only those with the consent's
    // caption are counted.
    ASSERT_EQ(asked.size(), r.asked ? 1u : 0u);
    // Only the connect button's question belongs to the main window.
    const bool connectButton = r.place == Place::ConnectButton;
    if (r.asked) {
        const PromptMessage& q = asked[0];
        // rfind with position 0 finds a match at the very start or none, so this checks how the
        // text begins.
        EXPECT_EQ(q.text.rfind(kConsentStart, 0), 0u) << q.text;
        EXPECT_EQ(q.buttons, PromptButtons::YesNo);
        EXPECT_EQ(q.icon, connectButton ? PromptIcon::Information : PromptIcon::Question);
        EXPECT_EQ(q.parent, connectButton ? win.Window() : nullptr);
    }
    EXPECT_EQ(prompts.exitCodes, r.exitCode < 0 ? std::vector<int>{} : std::vector<int>{r.exitCode});
    EXPECT_EQ(std::filesystem::exists(Cfg()), r.cfgAfter);
    EXPECT_EQ(win.portDialogs, r.dialogs);

    // A refusal says why the program ends, and whether the port setting
    // went, before the process ends.
    const std::vector<PromptMessage> boxes = prompts.Messages();
    const auto refusal = std::find_if(boxes.begin(), boxes.end(),
                                      [](const PromptMessage& m) { return m.caption == kConsentRefusedCaption; });
    // The refusal box and the exit belong together: neither may occur without the other.
    ASSERT_EQ(refusal != boxes.end(), r.exitCode >= 0);
    if (r.exitCode >= 0) {
        EXPECT_NE(refusal->text.find("nicht genutzt werden"), std::string::npos) << refusal->text;
        EXPECT_NE(refusal->text.find("jetzt beendet"), std::string::npos) << refusal->text;
        // The text may speak of a deleted comm.cfg only if there was one, so both sides must be
        // equal, not just both true.
        EXPECT_EQ(refusal->text.find("comm.cfg) wurde gelöscht") != std::string::npos, r.cfgBefore) << refusal->text;
        EXPECT_EQ(refusal->buttons, PromptButtons::Ok);
        EXPECT_EQ(refusal->parent, connectButton ? win.Window() : nullptr);
        // The records keep boxes and the process end in one sequence, so the last two entries show
        // their order.
        ASSERT_GE(prompts.records.size(), 2u);
        EXPECT_EQ(prompts.records.back().kind, zortest::ScriptedPrompts::Record::ProcessEnd);
        const zortest::ScriptedPrompts::Record& before = prompts.records[prompts.records.size() - 2];
        EXPECT_EQ(before.message.caption, kConsentRefusedCaption) << "the box comes before the end";
        EXPECT_FALSE(session->HasSessionObject()) << "the port is closed before the process ends";
        EXPECT_FALSE(win.timerMs.has_value());
        // The scripted end of the process is merely recorded and the test runs on. What follows
        // applies to a program that continues, so a refused row stops here.
        return;
    }

    // The program goes on. Where the consent is still missing, the next
    // action that needs it asks again.
    prompts.Clear();
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil([&] { return session->Idle(); }));
    const std::vector<std::string> captions = prompts.Captions();
    // comm.cfg is what decides: with the file there is no question, without it exactly one.
    EXPECT_EQ(std::count(captions.begin(), captions.end(), kConsentCaption), r.cfgAfter ? 0 : 1);
    // The rows that get here with "Nein" as their answer all have comm.cfg. They are not asked
    // again, so none of them can end the process now.
    EXPECT_TRUE(prompts.exitCodes.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ConsentPlaces, ::testing::ValuesIn(kConsentRows),
                         [](const ::testing::TestParamInfo<ConsentRow>& i) { return std::to_string(i.index); });

// "Datenschutz Info" while connected: closed without an answer, it changes
// nothing, the keep-alive goes on; only "Nein" ends the program, and says
// why.
TEST_F(CommandsTest, TheConsentClosedWhileConnectedChangesNothing)
{
    ConnectAndTick();
    // The answer has to be queued first, because the question is asked and answered within the
    // command.
    prompts.answers.push_back(PromptAnswer::Cancel);
    session->Command(UserCommand::DataProtection);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{kConsentCaption});
    EXPECT_TRUE(prompts.exitCodes.empty());
    EXPECT_TRUE(std::filesystem::exists(Cfg()));
    EXPECT_TRUE(session->State().m_connect_status);
    EXPECT_TRUE(session->HasSessionObject());
    // A link check shows up at the simulator as a further login, so a growing count proves that
    // the timer was not lost to the question.
    const std::size_t checks = Logins();
    ASSERT_TRUE(PumpUntil([&] { return Logins() > checks && !session->RunActive(); })) << "the keep-alive goes on";
    Check(Expect().Read(true).Write(true).Connected(true));

    prompts.Clear();
    // Two boxes follow one another: "Nein" answers the consent, the OK closes the box that gives
    // the reason.
    prompts.answers.push_back(PromptAnswer::No);
    prompts.answers.push_back(PromptAnswer::Ok);
    session->Command(UserCommand::DataProtection);
    ASSERT_EQ(prompts.Captions(), (std::vector<std::string>{kConsentCaption, kConsentRefusedCaption}));
    EXPECT_NE(prompts.Messages()[1].text.find("comm.cfg) wurde gelöscht"), std::string::npos);
    EXPECT_EQ(prompts.exitCodes, std::vector<int>{1});
    EXPECT_FALSE(std::filesystem::exists(Cfg()));
    // Unlike the closed question above, the refusal gives up the connection too, and the port with
    // it.
    EXPECT_FALSE(session->HasSessionObject());
}

TEST_F(CommandsTest, ARefusalWhileALoginWaitsStopsTheRunAndFreesThePortFirst)
{
    MakeWithSim();
    sim.SetLoginState(zorsim::LoginState::Off);
    session->Command(UserCommand::Connect);
    // The refusal has to meet a login that is really waiting, so the test goes on only once the
    // simulator has seen it.
    ASSERT_TRUE(PumpUntil([&] { return Logins() > 0; }));
    ASSERT_TRUE(session->RunActive());

    prompts.answers.push_back(PromptAnswer::No);
    prompts.answers.push_back(PromptAnswer::Ok);  // why the program ends
    // No events are pumped during this measurement. The command itself has to stop the run and
    // close the port before it returns.
    const auto t0 = Clock::now();
    session->Command(UserCommand::DataProtection);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_EQ(prompts.exitCodes, std::vector<int>{1});
    EXPECT_LT(ms, 2000) << "a login looks at the stop request after each receive";
    EXPECT_FALSE(session->RunActive());
    EXPECT_FALSE(session->HasSessionObject());
    // Opening the port a second time is the proof that it is free; the state of the session alone
    // would not show it.
    std::unique_ptr<ComThread> again = Hold(sim.Path());  // the port is free
    again->ComClose();
    EXPECT_FALSE(std::filesystem::exists(Cfg()));
}

// ---------------------------------------------------------------------------
// The file menus and exit
// ---------------------------------------------------------------------------

class FileMenus : public CommandsTest {
protected:
    // Runs a file menu with the picker cancelled; notes the online flag
    // and the timer while the picker is open.
    void Run(UserCommand menu)
    {
        // The probe takes the place of the usual prompts for this one call, and its callback looks
        // at the session at the moment the picker is open. Afterwards these values can no longer
        // be seen.
        PickerProbe probe;
        zortest::ScopedPrompts probeScope(probe);
        probe.atPicker = [&] {
            ++pickers;
            onlineAtPicker = session->State().m_OnlineUpdateActive;
            timerAtPicker = win.timerMs.has_value();
        };
        // The pages' record goes along in both cases, because saving needs it.
        session->Command(menu, win.pages);
    }
    // Both flags start as true, the opposite of what the tests expect, so a picker that never
    // opened would not pass unnoticed.
    int pickers = 0;
    bool onlineAtPicker = true;
    bool timerAtPicker = true;
};

TEST_F(FileMenus, WithoutAConnectionTheyLeaveThePollOffAndNoTimer)
{
    MakeQuiet(OnlineNews());
    ASSERT_TRUE(session->State().m_OnlineUpdateActive);
    for (UserCommand menu : {UserCommand::LoadParameters, UserCommand::SaveParameters}) {
        SCOPED_TRACE(static_cast<int>(menu));
        // Set again for each menu, as the first one has switched it off and the second would
        // otherwise prove nothing.
        TestState(*session).m_OnlineUpdateActive = true;
        pickers = 0;
        Run(menu);
        EXPECT_EQ(pickers, 1);
        EXPECT_FALSE(onlineAtPicker);
        // Without a connection the flag stays off after the picker too. While connected it gets
        // its old value back, as the next test shows.
        EXPECT_FALSE(session->State().m_OnlineUpdateActive);
        EXPECT_FALSE(win.timerMs.has_value());
    }
}

TEST_F(FileMenus, WhileConnectedThePickerStopsTheTickAndItsEndArmsItAgain)
{
    ConnectAndTick();
    for (UserCommand menu : {UserCommand::LoadParameters, UserCommand::SaveParameters}) {
        // Both values are tried, because a flag that was simply set to true afterwards would pass
        // with only one of them.
        for (bool online : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(menu)) + (online ? " online" : " offline"));
            // Each round needs an armed timer, or there would be no tick for the picker to stop.
            ASSERT_TRUE(PumpUntil([&] { return win.timerMs.has_value() && session->Idle(); }));
            TestState(*session).m_OnlineUpdateActive = online;
            // Counting the intervals shows that the timer was armed once more and not several
            // times, which the timer's present value cannot tell.
            const std::size_t armed = win.armedIntervals.size();
            pickers = 0;
            Run(menu);
            EXPECT_EQ(pickers, 1);
            EXPECT_FALSE(onlineAtPicker) << "the picker's time is no time for an update poll";
            EXPECT_FALSE(timerAtPicker) << "no tick fires while the picker is open";
            EXPECT_EQ(session->State().m_OnlineUpdateActive, online);
            ASSERT_EQ(win.armedIntervals.size(), armed + 1);
            EXPECT_EQ(win.armedIntervals.back(), kLinkCheckIntervalMs);
            EXPECT_TRUE(win.timerMs.has_value());
        }
    }
}

TEST_F(CommandsTest, ExitAsksNoChangesNothingYesEndsTheProgram)
{
    MakeWithSim();
    prompts.answers.push_back(PromptAnswer::No);
    session->Command(UserCommand::Exit);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    const PromptMessage q = prompts.Messages()[0];
    EXPECT_EQ(q.caption, "Beenden");
    EXPECT_EQ(q.text, "Wollen Sie das Programm wirklich beenden?");
    EXPECT_EQ(q.buttons, PromptButtons::YesNo);
    EXPECT_EQ(q.icon, PromptIcon::Question);
    // The question has no parent window, unlike the one that aborts an update.
    EXPECT_EQ(q.parent, nullptr);
    EXPECT_FALSE(win.programEnded);

    // No changed nothing: a connect still works. Then Ja while a login waits.
    sim.SetLoginState(zorsim::LoginState::Off);
    // The second answer is given while a login waits, so the exit has to cope with a run that is
    // still active.
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil([&] { return Logins() > 0; }));
    prompts.answers.push_back(PromptAnswer::Yes);
    session->Command(UserCommand::Exit);
    EXPECT_TRUE(win.programEnded);
    EXPECT_FALSE(win.timerMs.has_value());
    // From here on the session is still alive but must accept nothing more. Neither a click nor an
    // expiry may raise the count.
    const std::uint64_t runs = session->RunsStarted();
    session->Command(UserCommand::Connect);
    session->TimerExpired();
    EXPECT_EQ(session->RunsStarted(), runs) << "nothing starts once the program ends";

    // The window's end stops the login at once and frees the port.
    const auto t0 = Clock::now();
    // Returns only when the waiting login has stopped; the time limit makes sure it is not left to
    // run out.
    session->Shutdown();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count(), 2000);
    EXPECT_FALSE(session->HasSessionObject());
    std::unique_ptr<ComThread> again = Hold(sim.Path());
    again->ComClose();
    // This is the difference to a refused consent, which ends the process through an exit code.
    EXPECT_TRUE(prompts.exitCodes.empty()) << "the window closes, the process is not cut off";
}

// ---------------------------------------------------------------------------
// The two check boxes of the "Update" page
// ---------------------------------------------------------------------------

struct PreserveRow {
    // The three flags connected, validRecord and ticked must all be true for a backup to be tried.
    // blocked then decides whether it succeeds.
    const char* name;
    bool connected;
    bool validRecord;
    bool ticked;
    bool blocked;        // a folder stands where the backup goes
    const char* logged;  // appended to the update log; null: nothing
};
// Each of the first three rows lacks exactly one of the conditions, so a check that was left out
// would show up in its own row.
const PreserveRow kPreserveRows[] = {
    {"not connected", false, true, true, false, nullptr},
    {"connected, record not valid", true, false, true, false, nullptr},
    {"connected, unticked", true, true, false, false, nullptr},
    {"connected", true, true, true, false, "Backup der Paramater in Datei...\nErledigt\n"},
    {"connected, the backup cannot be written", true, true, true, true,
     "Fehler beim Abspeichern/Backup der Parameter!\n"},
};

class PreserveBox : public CommandsTest, public ::testing::WithParamInterface<PreserveRow> {};

TEST_P(PreserveBox, BacksTheRecordUpOnlyWhenConnectedWithAValidRecord)
{
    const PreserveRow& r = GetParam();
    if (r.connected) {
        ConnectAndTick();
    } else {
        MakeQuiet();
        // The record is made valid by hand, so the missing connection is the only reason why
        // nothing is saved.
        TestState(*session).Config = zortest::PlausibleRecord();
    }
    // Clearing the signature is enough to make the record invalid while the connection stays.
    if (!r.validRecord)
        TestState(*session).Config.Signature = 0;
    BackupFileNames names;
    // The name of the backup follows from the controller's header, so it can be worked out only
    // after the connect above.
    ASSERT_TRUE(GetBackupFileNames(session->State().m_HW_Fileheader, &names, nullptr));
    if (r.blocked) {
        // A folder with the name of the backup file makes the write fail without any change to
        // access rights.
        std::filesystem::create_directory(names.current);
        prompts.answers.push_back(PromptAnswer::Ok);  // the box that says why
    }
    const std::string log = win.view.info.text;

    session->Command(r.ticked ? UserCommand::PreserveTicked : UserCommand::PreserveUnticked);
    EXPECT_EQ(win.view.preserveChecked, r.ticked);
    // The text is appended to the log exactly. With null nothing may be added, not even an empty
    // line.
    EXPECT_EQ(win.view.info.text, log + (r.logged ? r.logged : ""));
    const bool written = r.logged && !r.blocked;
    // Asks for a regular file because the folder of the blocked row exists under the same name.
    EXPECT_EQ(std::filesystem::is_regular_file(names.current), written);
    if (written) {
        const RecordFileRead backup = ReadRecordFile(names.current);
        // The backup must hold the session's record byte for byte.
        EXPECT_EQ(std::memcmp(&backup.record, &session->State().Config, sizeof(EEConfig)), 0);
    }
    if (!r.logged) {
        // Looks through the whole folder, so a backup saved under some other name would be found
        // too.
        for (const std::string& name : home.Entries())
            EXPECT_EQ(name.find(".zcf"), std::string::npos) << name;
    }
    EXPECT_EQ(prompts.Captions(),
              r.blocked ? std::vector<std::string>{kSelectedFileCaption} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, PreserveBox, ::testing::ValuesIn(kPreserveRows),
                         [](const ::testing::TestParamInfo<PreserveRow>& i) { return std::to_string(i.index); });

TEST_F(CommandsTest, TheRecoveryBoxCouplesThePreserveBox)
{
    MakeQuiet();
    // The preserve box is ticked first and its flag set, so that the recovery box has something to
    // take back.
    session->Command(UserCommand::PreserveTicked);
    TestState(*session).m_TransferParameters = true;
    ASSERT_TRUE(win.view.preserveChecked);
    ASSERT_TRUE(win.view.preserveEnabled);

    session->Command(UserCommand::RecoveryTicked);
    EXPECT_TRUE(win.view.recoveryChecked);
    EXPECT_FALSE(win.view.preserveChecked);
    EXPECT_FALSE(win.view.preserveEnabled);
    // The flag has to go together with the tick. If it stayed, a restore would be due although the
    // box no longer shows it.
    EXPECT_FALSE(session->State().m_TransferParameters);

    session->Command(UserCommand::RecoveryUnticked);
    EXPECT_FALSE(win.view.recoveryChecked);
    EXPECT_TRUE(win.view.preserveEnabled);
    // Unticking gives the choice back to the user but does not bring back the earlier tick.
    EXPECT_FALSE(win.view.preserveChecked) << "unlocked, not ticked again";
}

// ---------------------------------------------------------------------------
// A firmware download is never cut off halfway
// ---------------------------------------------------------------------------

class DownloadGuard : public CommandsTest {};

TEST_F(DownloadGuard, NothingThatWouldCutItOffWorksAndItEndsWithTheImageInFlash)
{
    StartDownload();
    // A reference, not a copy: the checks after the download see the view as it is then.
    const SessionView& v = win.view;
    EXPECT_TRUE(v.downloadRunning) << "the window disables what the download blocks";
    // The connect button stays enabled during a download, since it is the one way to abort it.
    EXPECT_EQ(v.connect.label, "Abort");
    EXPECT_TRUE(v.connect.enabled);

    // The commands themselves do nothing either (an accelerator, a queued click).
    const std::uint64_t runs = session->RunsStarted();
    for (UserCommand c :
         {UserCommand::Read, UserCommand::Write, UserCommand::Update, UserCommand::LoadUpdateFile,
          UserCommand::LoadParameters, UserCommand::SaveParameters, UserCommand::Exit, UserCommand::DataProtection}) {
        SCOPED_TRACE(static_cast<int>(c));
        // The record is passed along, so that Write is refused because of the download and not for
        // lack of a record.
        session->Command(c, win.pages);
        EXPECT_EQ(session->ActiveCommand(), WRITE_FILE);
    }
    EXPECT_TRUE(prompts.records.empty()) << "no question, no picker";
    EXPECT_EQ(session->RunsStarted(), runs);

    // A request to close the window is refused with a warning.
    prompts.answers.push_back(PromptAnswer::Ok);
    // False tells the window to stay open. The OK queued above merely closes the warning and is no
    // consent to end.
    EXPECT_FALSE(session->Command(UserCommand::CloseWindow));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Warning);
    EXPECT_FALSE(win.programEnded);

    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    // None of the refused commands may have left a trace in the flash, so the whole image is
    // compared.
    EXPECT_EQ(FlashedImage(), image);
    EXPECT_NE(v.info.text.find("Updatevorgang abgeschlossen"), std::string::npos) << v.info.text;
    EXPECT_FALSE(v.downloadRunning);
    EXPECT_TRUE(v.loadFileEnabled);
    EXPECT_TRUE(v.dataProtectEnabled);
    EXPECT_TRUE(v.fileMenusEnabled);
    // Nothing was queued either: a command refused during the download does not start after its
    // end.
    EXPECT_EQ(session->RunsStarted(), runs);
}

TEST_F(DownloadGuard, ARefusedConsentWaitsForTheDownloadBeforeTheProcessEnds)
{
    StartDownload();
    // "USB-Verbindung" is not blocked by the download, and without comm.cfg it asks for the
    // consent. That makes it a way to a refusal while the firmware is being written.
    std::filesystem::remove(Cfg());
    prompts.answers.push_back(PromptAnswer::No);
    prompts.answers.push_back(PromptAnswer::Ok);  // why the program ends
    session->Command(UserCommand::PortSettings);  // "USB-Verbindung" without comm.cfg: the consent
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{kConsentCaption, kConsentRefusedCaption}));
    EXPECT_EQ(prompts.exitCodes, std::vector<int>{0});
    // No events were pumped since the command, so the command itself waited for the download
    // before it let the process end.
    EXPECT_FALSE(session->RunActive());
    EXPECT_EQ(FlashedImage(), image) << "the download ran to its end";
    EXPECT_FALSE(session->HasSessionObject()) << "then the port was closed";
    EXPECT_FALSE(std::filesystem::exists(Cfg()));
}

TEST_F(DownloadGuard, AbortWithJaStopsWithinOneRecordsTimeOut)
{
    StartDownload();
    // Both answers are queued at once: the first goes to the question at the click, the second to
    // the box that appears when the run has ended.
    prompts.answers.push_back(PromptAnswer::Yes);
    prompts.answers.push_back(PromptAnswer::Ok);  // the cancelled update
    // During a download a click on the connect button means "Abort", so it asks first and does not
    // connect.
    session->Command(UserCommand::Connect);
    ASSERT_FALSE(prompts.Messages().empty());
    const PromptMessage q = prompts.Messages()[0];
    EXPECT_EQ(q.caption, "Update abbrechen");
    EXPECT_EQ(q.buttons, PromptButtons::YesNo);
    EXPECT_EQ(q.parent, win.Window());

    // Counted after the "Ja". The record being sent at that moment may still arrive, which is why
    // one more frame is allowed below.
    const std::size_t frames = sim.Frames().size();
    const auto t0 = Clock::now();
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    // At most the record on the line (2054 bytes at 115200: 180 ms) and its
    // answer's time-out (2 T = 1000 ms).
    EXPECT_LT(ms, 1500);
    EXPECT_LE(sim.Frames().size(), frames + 1);
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{"Update abbrechen", "Update abgebrochen"}));
    // The flash must not hold the full image, otherwise the abort would have come too late to show
    // anything.
    EXPECT_NE(FlashedImage(), image);
    // With its firmware cut off, the controller no longer counts as connected.
    EXPECT_FALSE(session->State().m_connect_status);
}

}  // namespace
