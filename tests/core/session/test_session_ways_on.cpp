// No dead end: whatever a run of the user's ends with, at every stage
// (connect, read, write, update, restore), and however many keep-alive ticks
// follow, some control leads on: the connect button, or the pages with
// "lese Werte" and "schreibe Werte". And a worker thread that cannot be
// started ends its command with a box and leaves the session usable.
#include "SessionTestSupport.h"

#include "SimUpdate.h"

#include <algorithm>
#include <cstring>
#include <system_error>

using namespace sessiontest;

namespace waysontest {
namespace {

// Something the user can do next.
bool LeadsOn(const SessionView& v)
{
    const bool pages = v.readEnabled && v.writeEnabled && v.pagesEnabled && !v.downloadRunning;
    return v.connect.enabled || pages;
}

// The connect button's label says what a click on it does: "Abort" only
// while the firmware is written, "Abbruch" only while a connect runs.
bool LabelMeansWhatItDoes(const SessionState& s, const SessionView& v)
{
    return (v.connect.label == "Abort") == (ConnectButtonMeaning(s, v) == ConnectMeaning::AbortDownload)
        && (v.connect.label == "Abbruch") == (ConnectButtonMeaning(s, v) == ConnectMeaning::AbortConnect);
}

std::string Shown(const SessionView& v)
{
    return "connect " + std::string(v.connect.enabled ? "on" : "off") + " [" + v.connect.label + "], read "
        + (v.readEnabled ? "on" : "off") + ", write " + (v.writeEnabled ? "on" : "off") + ", pages "
        + (v.pagesEnabled ? "on" : "off") + ", status [" + v.status.text + "]";
}

bool IsKeepAlive(ComCommand_t c)
{
    return c == LINK_CHECK || c == TRY_ONLINE_UPDATE || c == TRY_ONLINE_CONNECT;
}

// ---------------------------------------------------------------------------
// Every result at every stage, through the session's decisions
// ---------------------------------------------------------------------------

// The session's decisions carried out as the session does, without threads:
// a run started is under way until the table ends it; a keep-alive run ends
// done at once; the modal port dialog is cancelled.
struct FlowSession {
    SessionState s;
    SessionView v;
    std::optional<ComCommand_t> running;
    bool ended = false; // the program ended
    flow::CommandContext context;

    void Apply(const Decision& d)
    {
        s = d.state;
        v = d.view;
        for (const PlannedStep& p : d.steps) {
            if (const auto* start = std::get_if<step::StartRun>(&p.step)) {
                const Decision started = flow::RunStarted(s, v, start->command);
                s = started.state;
                v = started.view;
                running = start->command;
            } else if (const auto* dialog = std::get_if<step::PortDialog>(&p.step); dialog && !dialog->modeless) {
                context.runActive = running.has_value();
                Apply(flow::PortDialogClosed(s, v, false, context));
            } else if (std::holds_alternative<step::EndProgram>(p.step)) {
                ended = true;
            }
        }
    }

    // A run's end as the session hands it on.
    void End(ComCommand_t command, int result)
    {
        running.reset();
        s.m_Command = DONE;
        RunEnd end;
        end.command = command;
        end.result = result;
        context.runActive = false;
        Apply(flow::RunEnded(s, v, end, ViewFacts{}, context));
    }

    // Keep-alive runs end done.
    void SettleKeepAlive()
    {
        for (int i = 0; i < 4 && running && IsKeepAlive(*running); ++i) {
            const ComCommand_t c = *running;
            End(c, c == TRY_ONLINE_CONNECT ? TRY_ONLINE_CONNECT_ERROR
                   : c == TRY_ONLINE_UPDATE ? TRY_ONLINE_UPDATE_ERROR
                                            : LINK_CHECK_DONE);
        }
    }

    void Tick()
    {
        Apply(flow::TimerExpired(s, v, ViewFacts{}, running.has_value()));
        SettleKeepAlive();
    }
};

enum class Stage { Login, HwHeader, FwHeader, ConnectRead, Read, Write, Update, Restore };

struct StageRow {
    const char* name;
    Stage stage;
    ComCommand_t command;
};
const StageRow kStages[] = {
    {"connect: login", Stage::Login, LOGIN_TARGET},
    {"connect: hardware header", Stage::HwHeader, READ_TARGET_HW_INFO},
    {"connect: firmware header", Stage::FwHeader, READ_TARGET_FW_INFO},
    {"connect: record", Stage::ConnectRead, READ_EEPROM_INITIAL},
    {"lese Werte", Stage::Read, READ_EEPROM},
    {"schreibe Werte", Stage::Write, WRITE_EEPROM},
    {"update", Stage::Update, WRITE_FILE},
    {"update with the settings restored", Stage::Restore, WRITE_FILE},
};

// The session at the start of `stage`'s run, offline, as a controller
// simulator's connect leaves it: the user's command given, its run started.
FlowSession AtStage(const StageRow& row)
{
    FlowSession f;
    f.context.commConfigExists = true;
    f.s.m_OnlineConnectActive = false;
    f.s.m_OnlineUpdateActive = false;
    f.s.m_NoInternet = true;
    f.s.m_AccessKey = std::string(20, 'K');
    f.s.m_HW_Fileheader = zorsim::DefaultHwHeader();
    f.s.m_FW_FileheaderTarget = zorsim::DefaultFwHeader();
    f.s.m_FW_ValidForHW = true;
    f.s.m_StringSW_Version = "1.03600";
    f.s.m_StringSerial = "4711";
    f.s.Config = zorsim::DefaultRecord();

    const bool connecting = row.stage == Stage::Login || row.stage == Stage::HwHeader
        || row.stage == Stage::FwHeader || row.stage == Stage::ConnectRead;
    if (connecting) {
        // "Verbinden" clicked; the connect's runs follow one another.
        f.Apply(flow::Command(f.s, f.v, UserCommand::Connect, f.context));
        f.running = row.command;
        f.s.m_Command = row.command;
        return f;
    }
    // Connected, the first ticks past: the polling cycle holds the connect
    // button.
    f.s.m_connect_status = true;
    f.s.m_ConfigGotten = true;
    f.s.m_Command = LINK_CHECK;
    f.v.connect = {false, "Neu verbinden"};
    f.v.readEnabled = f.v.writeEnabled = f.v.pagesEnabled = f.v.generalPageEnabled = true;
    f.v.loadFileEnabled = true;
    f.v.statusSmall.text = "OK";
    f.v.status.text = "Verbindung hergestellt\n";
    switch (row.stage) {
    case Stage::Read:
        f.Apply(flow::Command(f.s, f.v, UserCommand::Read, f.context));
        break;
    case Stage::Write: {
        EEConfig edited = f.s.Config;
        edited.MaxStartPwm = 27;
        f.Apply(flow::Command(f.s, f.v, UserCommand::Write, f.context, &edited));
        break;
    }
    case Stage::Update:
    case Stage::Restore:
        f.s.m_file_path_selected = true;
        f.s.chosenFileSuits = true;
        f.s.m_TransferParameters = row.stage == Stage::Restore;
        f.s.m_RestoreRecord = f.s.Config;
        f.v.file = "/tmp/fw.zfw";
        f.v.updateEnabled = true;
        f.Apply(flow::UpdatePlanned(f.s, f.v, "/tmp/fw.zfw", UpdateFileCheck{}, [&] {
            UpdateStartDecision d;
            d.start = true;
            d.transfer_parameters = row.stage == Stage::Restore;
            d.restore_record = f.s.Config;
            return d;
        }()));
        break;
    default:
        break;
    }
    return f;
}

// Every value a run's result can take, and the program's own of an update
// file that could not be opened.
std::vector<int> AllResults()
{
    std::vector<int> all;
    for (int r = UNKNOW_RESULT; r <= TRY_ONLINE_UPDATE_ERROR; ++r)
        all.push_back(r);
    all.push_back(kWriteFileNotOpened);
    return all;
}

TEST(WaysOn, EveryResultAtEveryStageLeavesAWayOnThroughThreeTicks)
{
    for (const StageRow& stage : kStages) {
        for (int result : AllResults()) {
            SCOPED_TRACE(std::string(stage.name) + ", result " + std::to_string(result));
            FlowSession f = AtStage(stage);
            ASSERT_EQ(f.running, std::optional<ComCommand_t>(stage.command));
            f.End(stage.command, result);
            ASSERT_FALSE(f.ended) << "a plausible record ends nothing";
            f.SettleKeepAlive();
            EXPECT_TRUE(LeadsOn(f.v)) << "at the run's end: " << Shown(f.v);
            EXPECT_TRUE(LabelMeansWhatItDoes(f.s, f.v)) << "at the run's end: " << Shown(f.v);
            for (int tick = 1; tick <= 3; ++tick) {
                f.Tick();
                EXPECT_TRUE(LeadsOn(f.v)) << "after tick " << tick << ": " << Shown(f.v);
                EXPECT_TRUE(LabelMeansWhatItDoes(f.s, f.v)) << "after tick " << tick << ": " << Shown(f.v);
            }
        }
    }
}

// Where the status asks for a new connect, a click on the connect button
// connects, also while the keep-alive cycle runs on.
TEST(WaysOn, WhereTheStatusAsksForANewConnectAClickConnects)
{
    struct Row {
        const char* name;
        Stage stage;
        int result;
    };
    const Row rows[] = {
        {"a refused write", Stage::Write, UNKNOW_RESULT},
        {"a failed write", Stage::Write, WRITE_EEPROM_ERROR},
        {"a failed read", Stage::Read, READ_EEPROM_ERROR},
        {"a failed connect", Stage::Login, LOGIN_TARGET_ERROR},
        {"no firmware", Stage::Login, LOGIN_TARGET_ERROR_INIT_EE},
        {"a lost link", Stage::Update, WRITE_FILE_ERROR},
    };
    for (const Row& r : rows) {
        for (bool tickUnderWay : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (tickUnderWay ? ", a tick's run under way" : ", a tick due"));
            const StageRow* stage = nullptr;
            for (const StageRow& s : kStages)
                if (s.stage == r.stage)
                    stage = &s;
            FlowSession f = AtStage(*stage);
            f.End(stage->command, r.result);
            f.SettleKeepAlive();
            for (int tick = 0; tick < 3; ++tick)
                f.Tick();
            if (tickUnderWay) {
                f.Apply(flow::TimerExpired(f.s, f.v, ViewFacts{}, false));
                ASSERT_TRUE(f.running && IsKeepAlive(*f.running));
            } else {
                f.s.m_Command = LINK_CHECK; // a tick is due
            }
            ASSERT_TRUE(f.v.connect.enabled) << Shown(f.v);
            f.context.runActive = f.running.has_value();
            const Decision d = flow::Command(f.s, f.v, UserCommand::Connect, f.context);
            const std::vector<step::StartRun> starts = d.StepsOf<step::StartRun>();
            ASSERT_EQ(starts.size(), 1u) << "the click is not lost";
            EXPECT_EQ(starts[0].command, LOGIN_TARGET);
            EXPECT_TRUE(d.Has<step::StopTimer>());
            EXPECT_EQ(d.view.connect.label, "Abbruch");
            EXPECT_TRUE(d.state.connectSequence);
            EXPECT_FALSE(d.state.reconnectAsked);
        }
    }
}

// A click on the enabled connect button while "lese Werte" or "schreibe
// Werte" runs: the connect follows that run, and the run's end enables
// neither button while the connect goes on.
TEST(WaysOn, AConnectClickedDuringARecordTransferFollowsIt)
{
    struct Row {
        Stage stage;
        int result;
    };
    for (const Row r : {Row{Stage::Read, READ_EEPROM_DONE}, Row{Stage::Write, WRITE_EEPROM_DONE}}) {
        const StageRow& stage = kStages[r.stage == Stage::Read ? 4 : 5];
        SCOPED_TRACE(stage.name);
        FlowSession f = AtStage(stage);
        f.v.connect.enabled = true; // the connect's end, before the first tick
        f.context.runActive = true;
        const Decision click = flow::Command(f.s, f.v, UserCommand::Connect, f.context);
        ASSERT_EQ(click.StepsOf<step::StartRun>().size(), 1u);
        f.s = click.state;
        f.v = click.view;
        f.End(stage.command, r.result);
        EXPECT_TRUE(f.s.connectSequence);
        EXPECT_FALSE(f.v.readEnabled);
        EXPECT_FALSE(f.v.writeEnabled);
        EXPECT_TRUE(f.v.connect.enabled) << "Abbruch";
        EXPECT_EQ(f.v.connect.label, "Abbruch");
    }
}

// ---------------------------------------------------------------------------
// The same against the simulator, with the session's timer running
// ---------------------------------------------------------------------------

// The simulator's faults at each stage, and what then shows; three ticks
// follow (the timer's own, or ticks a file menu may arm), and a click on the
// connect button, where it is usable, connects anew.
enum class SimStage { Connect, Read, Write, Update, Restore };
struct SimRow {
    const char* name;
    SimStage stage;
    zorsim::Faults faults;
    const char* status; // the status text holds this (null: not looked at)
    const char* box;    // the caption of the one box shown (null: none)
};

zorsim::Faults WithFault(void (*set)(zorsim::Faults&))
{
    zorsim::Faults f;
    set(f);
    return f;
}

const char* const kWriteFailed = "Fehler beim Rückschreiben! Bitte neue Verbindung aufbauen!";
const char* const kReadFailed = "Lesen der Parameter fehlgeschlagen! Bitte neue Verbindung aufbauen!";
const char* const kFailedConnect = "Missglückter Verbindungsaufbau!!";

const SimRow kSimRows[] = {
    {"connect: done", SimStage::Connect, {}, "Verbindung hergestellt", nullptr},
    {"connect: a short hardware header", SimStage::Connect,
     WithFault([](zorsim::Faults& f) { f.hw_header_bytes = 10; }), kFailedConnect, nullptr},
    {"connect: a short firmware header", SimStage::Connect,
     WithFault([](zorsim::Faults& f) { f.fw_header_bytes = 10; }), nullptr, "Fehler!!!"},
    {"connect: a short record", SimStage::Connect, WithFault([](zorsim::Faults& f) { f.record_bytes = 10; }),
     kFailedConnect, nullptr},
    {"read: done", SimStage::Read, {}, "Parameter vom Regler gelesen", nullptr},
    {"read: a short record", SimStage::Read, WithFault([](zorsim::Faults& f) { f.record_bytes = 10; }), kReadFailed,
     nullptr},
    {"write: done", SimStage::Write, {}, "Neue Parameter zum Regler zurückgeschrieben", nullptr},
    {"write: the area's length refused", SimStage::Write, WithFault([](zorsim::Faults& f) { f.write_count = 100; }),
     kWriteFailed, nullptr},
    {"write: a wrong echo", SimStage::Write, WithFault([](zorsim::Faults& f) { f.wrong_echo_at = 10; }), kWriteFailed,
     nullptr},
    {"update: done", SimStage::Update, {}, nullptr, nullptr},
    {"update: an error answer", SimStage::Update, WithFault([](zorsim::Faults& f) { f.error_at_frame = 1; }), nullptr,
     "Fehler!!!"},
    {"restore: done", SimStage::Restore, {}, nullptr, nullptr},
    {"restore: the area's length refused", SimStage::Restore,
     WithFault([](zorsim::Faults& f) { f.write_count = 100; }), "Neue Firmware aufgespielt!",
     "Parameter nicht wiederhergestellt"},
};

void PrintTo(const SimRow& r, std::ostream* os)
{
    *os << r.name;
}

// A controller gives up the data of a write it announced after a while of
// silence; the program's ticks (2 s) come after that, and so do the tests':
// half a second after the simulator has given up.
constexpr double kTickAfterAStalledWrite =
    (zorsim::kWriteDataIdleMs + 500) / static_cast<double>(kLinkCheckIntervalMs);
static_assert(kTickAfterAStalledWrite <= 1.0, "a tick after a stalled write is never later than the program's");

class WaysOnWithTheSimulator : public SessionTest, public ::testing::WithParamInterface<SimRow> {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        win.timerScale = kTickAfterAStalledWrite;
    }

    bool ConnectAndTick()
    {
        MakeWithSim();
        if (!Connect())
            return false;
        return PumpUntil([&] { return session->Idle() && win.timerMs.has_value(); });
    }
    // Three keep-alive ticks: the timer's when it is armed, otherwise as a
    // file menu or the update file button would arm one.
    void ThreeTicks()
    {
        for (int tick = 1; tick <= 3; ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick));
            const std::uint64_t runs = session->RunsStarted();
            if (!win.timerMs)
                session->TimerExpired();
            ASSERT_TRUE(PumpUntil([&] { return session->RunsStarted() > runs && session->Idle(); }));
            EXPECT_TRUE(LeadsOn(win.view)) << Shown(win.view);
        }
    }
};

TEST_P(WaysOnWithTheSimulator, SomethingLeadsOnAndTheConnectButtonConnects)
{
    const SimRow& r = GetParam();
    // Every box of this test is answered with OK.
    prompts.onMessage = [](const PromptMessage& m) {
        return m.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    };
    std::vector<uint8_t> image;
    switch (r.stage) {
    case SimStage::Connect:
        MakeWithSim();
        sim.SetFaults(r.faults);
        session->Command(UserCommand::Connect);
        ASSERT_TRUE(PumpUntil([&] { return !session->State().connectSequence && session->Idle(); }));
        break;
    case SimStage::Read:
        ASSERT_TRUE(ConnectAndTick());
        sim.SetFaults(r.faults);
        session->Command(UserCommand::Read);
        ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM)));
        break;
    case SimStage::Write:
        ASSERT_TRUE(ConnectAndTick());
        sim.SetFaults(r.faults);
        session->Command(UserCommand::Write, win.pages);
        ASSERT_TRUE(PumpUntil(Ended(WRITE_EEPROM)));
        break;
    case SimStage::Update:
    case SimStage::Restore: {
        ASSERT_TRUE(ConnectAndTick());
        const std::string file = zortest::WriteNewerSimUpdate(home.file("fw.zfw"), 0x2000, image);
        if (r.stage == SimStage::Restore) {
            session->Command(UserCommand::PreserveTicked); // the backup the restore writes back
            ASSERT_TRUE(win.view.preserveChecked);
        }
        prompts.files.push_back(file);
        session->Command(UserCommand::LoadUpdateFile);
        ASSERT_TRUE(win.view.updateEnabled);
        ASSERT_TRUE(PumpUntil([&] { return !session->RunActive(); }));
        sim.SetFaults(r.faults);
        session->Command(UserCommand::Update);
        ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
        break;
    }
    }
    PumpFor(30);
    if (r.status) {
        EXPECT_NE(win.view.status.text.find(r.status), std::string::npos) << win.view.status.text;
    }
    // The row's box, and the lost-link box only where it is the row's.
    const std::vector<std::string> captions = prompts.Captions();
    const auto shown = [&](const std::string& caption) {
        return std::find(captions.begin(), captions.end(), caption) != captions.end();
    };
    if (r.box) {
        EXPECT_TRUE(shown(r.box)) << r.box;
    }
    if (!r.box || std::string(r.box) != "Fehler!!!") {
        EXPECT_FALSE(shown("Fehler!!!"));
    }
    EXPECT_TRUE(LeadsOn(win.view)) << Shown(win.view);

    sim.SetFaults({});
    ThreeTicks();

    if (win.view.connect.enabled) {
        // The controller answers as it should: a click connects anew.
        const std::uint64_t runs = session->RunsStarted();
        session->Command(UserCommand::Connect);
        ASSERT_TRUE(PumpUntil([&] {
            return session->RunsStarted() > runs && session->State().m_connect_status
                && !session->State().connectSequence && session->Idle() && win.timerMs.has_value();
        })) << Shown(win.view);
        Check(Expect().Read(true).Write(true).Pages(true));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WaysOnWithTheSimulator, ::testing::ValuesIn(kSimRows),
                         [](const ::testing::TestParamInfo<SimRow>& i) { return std::to_string(i.index); });

// The refused write of the issue, step by step: "neu verbinden" stays usable
// through the ticks, and a click while a tick's run is under way connects
// once that run has ended.
TEST_F(SessionTest, AfterARefusedWriteAClickDuringATickReconnects)
{
    win.timerScale = kTickAfterAStalledWrite;
    timing.link.link_check_timeout_ms = 300;
    MakeWithSim();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(PumpUntil([&] { return session->Idle() && win.timerMs.has_value(); }));
    zorsim::Faults refused;
    refused.write_count = 100;
    sim.SetFaults(refused);
    RunScenario({
        {"schreibe Werte, the controller refuses the area's length",
         [&] { session->Command(UserCommand::Write, win.pages); }, Ended(WRITE_EEPROM),
         Expect().Connect(true, "neu verbinden").Read(false).Write(false).Status(kWriteFailed)},
        {"a tick", nullptr, Ticked(LINK_CHECK), Expect().Connect(true, "neu verbinden").Status(kWriteFailed)},
        {"another tick", nullptr, Ticked(LINK_CHECK), Expect().Connect(true, "neu verbinden")},
    });
    // The next link check answers late: the click comes while it runs.
    ASSERT_TRUE(UntilASlowLinkCheckRuns());
    ASSERT_TRUE(win.view.connect.enabled);
    session->Command(UserCommand::Connect);
    EXPECT_EQ(win.view.connect.label, "Abbruch");
    ASSERT_TRUE(PumpUntil([&] {
        return session->State().m_connect_status && !session->State().connectSequence && session->Idle()
            && win.timerMs.has_value();
    }));
    Check(Expect().Label("Neu verbinden").Read(true).Write(true).Pages(true).Small("OK"));
    EXPECT_EQ(win.view.status.text.find(kWriteFailed), std::string::npos);
}

// ---------------------------------------------------------------------------
// A worker thread that cannot be started
// ---------------------------------------------------------------------------

class ThreadStart : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        startThread = [this](std::function<void()> body) {
            if (refuse) {
                ++refused;
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                        "thread");
            }
            return std::thread(std::move(body));
        };
    }

    bool NotStartedBoxShown() const
    {
        for (const PromptMessage& m : prompts.Messages())
            if (m.caption == "Fehler" && m.text.find("Der Auftrag konnte nicht gestartet werden") == 0
                && m.text.find("Grund: thread: ") != std::string::npos)
                return true;
        return false;
    }

    bool refuse = false;
    int refused = 0;
};

TEST_F(ThreadStart, ARefusedReadSaysSoAndTheNextReadWorks)
{
    MakeWithSim();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(PumpUntil([&] { return session->Idle() && win.timerMs.has_value(); }));
    refuse = true;
    prompts.answers.push_back(PromptAnswer::Ok);
    session->Command(UserCommand::Read);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(NotStartedBoxShown());
    EXPECT_EQ(prompts.Messages().back().icon, PromptIcon::Error);
    EXPECT_FALSE(session->RunActive());
    EXPECT_EQ(session->State().m_Command, DONE);
    Check(Expect().Read(true).Write(true).Small("error!"));

    refuse = false;
    session->Command(UserCommand::Read);
    ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM)));
    Check(Expect().Read(true).Write(true).Small("OK").Status("Parameter vom Regler gelesen").Timer(true));
}

TEST_F(ThreadStart, ARefusedConnectSaysSoAndTheNextConnectWorks)
{
    MakeWithSim();
    refuse = true;
    prompts.answers.push_back(PromptAnswer::Ok);
    session->Command(UserCommand::Connect);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(NotStartedBoxShown());
    EXPECT_FALSE(session->RunActive());
    EXPECT_EQ(session->State().m_Command, DONE);
    EXPECT_FALSE(session->State().connectSequence);
    Check(Expect().Connect(true, "neu verbinden").Running(false));

    refuse = false;
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(PumpUntil([&] { return session->Idle() && win.timerMs.has_value(); }));
    Check(Expect().Label("Neu verbinden").Read(true).Write(true).Pages(true).Connected(true));
}

TEST_F(ThreadStart, ARefusedWriteWaitingBehindARunSaysSoAndWritesNothing)
{
    timing.link.link_check_timeout_ms = 300;
    MakeWithSim();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(UntilASlowLinkCheckRuns());
    refuse = true;
    prompts.answers.push_back(PromptAnswer::Ok);
    session->Command(UserCommand::Write, win.pages);
    ASSERT_TRUE(PumpUntil([&] { return refused == 1 && !session->RunActive(); }));
    EXPECT_TRUE(NotStartedBoxShown());
    EXPECT_TRUE(sim.LastWrite().empty());
    EXPECT_EQ(session->State().m_Command, DONE);
    Check(Expect().Write(true).Read(true));

    refuse = false;
    EEConfig edited = win.pages;
    edited.MaxStartPwm = 27;
    session->Command(UserCommand::Write, edited);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_EEPROM)));
    EXPECT_TRUE(SameBytes(edited, sim.LastWrite()));
}

TEST_F(ThreadStart, TheFirstRunRefusedLeavesVerbindenReady)
{
    refuse = true;
    PointAt(sim);
    prompts.answers.push_back(PromptAnswer::Ok); // "Offline-Modus!"
    prompts.answers.push_back(PromptAnswer::Ok);
    session = std::make_unique<Session>(win, MakeSetup());
    session->Start(OfflineNews(), true);
    EXPECT_TRUE(NotStartedBoxShown());
    EXPECT_FALSE(session->RunActive());
    EXPECT_FALSE(session->HasSessionObject());
    Check(Expect().Connect(true, "Verbinden"));
    refuse = false;
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(session->State().m_connect_status);
}

} // namespace
} // namespace waysontest
