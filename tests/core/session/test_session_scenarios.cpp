// Whole sessions as the user drives them, step by step, against the
// controller simulator, with the keep-alive timer running and the controls
// as the session leaves them checked after every step.
#include "SessionTestSupport.h"

#include "BootProtocol.h"
#include "SimUpdate.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace sessiontest;

namespace {

const char* const kFailedConnect = "Missglückter Verbindungsaufbau!!";
const char* const kReadFailed = "Lesen der Parameter fehlgeschlagen!";
const char* const kWriteFailed = "Fehler beim Rückschreiben!";
const char* const kLostBox = "Fehler!!!";
const char* const kAbortQuestion = "Update abbrechen";
const char* const kCancelledBox = "Update abgebrochen";
const char* const kTooLateBox = "Update abgeschlossen";

class Scenario : public SessionTest {
protected:
    // Connected, and the first keep-alive tick has passed.
    void ConnectAndTick()
    {
        MakeWithSim();
        ASSERT_TRUE(Connect());
        const std::size_t checks = CountCommand(kComLogin);
        ASSERT_TRUE(PumpUntil([&] { return CountCommand(kComLogin) > checks && win.timerMs.has_value(); }));
    }

    // An update file for the simulated controller, newer than its firmware.
    std::string WriteUpdateFile(std::size_t size = 0x2000)
    {
        return zortest::WriteNewerSimUpdate(home.file("fw.zfw"), size, image);
    }

    // Picks the update file through "Lade lokale Update-Datei".
    void PickUpdateFile(const std::string& path)
    {
        prompts.files.push_back(path);
        session->Command(UserCommand::LoadUpdateFile);
    }

    // Connected, with a firmware download under way on a paced line: its
    // first frame has been taken.
    void StartPacedDownload()
    {
        timing.link.recv_timeout_ms = 500;
        sim.SetPaced(true);
        ConnectAndTick();
        PickUpdateFile(WriteUpdateFile(0x4000));
        session->Command(UserCommand::Update);
        ASSERT_TRUE(PumpUntil([&] { return !sim.Frames().empty(); }));
    }

    std::vector<uint8_t> FlashedImage() const
    {
        return zortest::FlashedSimImage(sim, image.size());
    }

    std::vector<uint8_t> image;
};

}  // namespace

TEST_F(Scenario, ConnectKeepAliveReadWriteAndUnplug)
{
    MakeWithSim();
    RunScenario({
        {"start", nullptr, nullptr, Expect().Connect(true, "Verbinden").Read(false).Write(false).Pages(false)},
        {"Verbinden", [&] { session->Command(UserCommand::Connect); }, nullptr,
         Expect().Label("Abbruch").Small("connect")},
        {"the connect ends in the keep-alive", nullptr, [&] { return win.timerMs.has_value(); },
         Expect()
             .Label("Neu verbinden")
             .Read(true)
             .Write(true)
             .Pages(true)
             .Small("OK")
             .Status("Verbindung hergestellt")
             .Connected(true)},
        {"a keep-alive tick", nullptr, Ticked(LINK_CHECK), Expect().Connect(false).Read(true).Write(true).Timer(true)},
        {"lese Werte", [&] { session->Command(UserCommand::Read); }, nullptr,
         Expect().Read(false).Small("read...").Timer(false)},
        {"the record read", nullptr, Ended(READ_EEPROM),
         Expect().Read(true).Write(true).Small("OK").Status("Parameter vom Regler gelesen")},
        {"schreibe Werte", [&] { session->Command(UserCommand::Write, win.pages); }, nullptr,
         Expect().Write(false).Small("write...").Timer(false)},
        {"the record written", nullptr, Ended(WRITE_EEPROM),
         Expect().Write(true).Small("OK").Status("Neue Parameter zum Regler zurückgeschrieben").Timer(true)},
        {"the adapter is unplugged",
         [&] {
             prompts.answers.push_back(PromptAnswer::Ok);
             sim.Unplug();
         },
         BoxShown(kLostBox),
         Expect()
             .Connect(true, "Verbinden")
             .Read(false)
             .Write(false)
             .Update(false)
             .Small("Fehler")
             .Status("Gerät unterbrochen")
             .Gauge(0)
             .Timer(false)
             .Connected(false)},
    });
    EXPECT_EQ(sim.LastWrite().size(), sizeof(EEConfig));
}

TEST_F(Scenario, AFailedReadLeavesAWayOut)
{
    ConnectAndTick();
    zorsim::Faults silentRead;
    silentRead.silent_from_command = kComCmdReadEe;
    RunScenario({
        {"the controller stops answering, lese Werte",
         [&] {
             sim.SetFaults(silentRead);
             session->Command(UserCommand::Read);
         },
         Ended(READ_EEPROM),
         Expect().Connect(true, "neu verbinden").Read(false).Write(false).Small("error!").Status(kReadFailed).Gauge(0)},
        {"no tick hides it", nullptr, nullptr, Expect().Status(kReadFailed).Timer(false)},
        {"it answers again; neu verbinden",
         [&] {
             sim.SetFaults({});
             session->Command(UserCommand::Connect);
         },
         [&] { return win.timerMs.has_value() && session->State().m_connect_status; },
         Expect().Label("Neu verbinden").Read(true).Write(true).Small("OK")},
    });
}

TEST_F(Scenario, AWrongEchoDuringAWriteLeavesAWayOut)
{
    ConnectAndTick();
    zorsim::Faults echo;
    echo.wrong_echo_at = 10;
    RunScenario({
        {"schreibe Werte",
         [&] {
             sim.SetFaults(echo);
             session->Command(UserCommand::Write, win.pages);
         },
         Ended(WRITE_EEPROM),
         Expect().Connect(true, "neu verbinden").Read(false).Write(false).Status(kWriteFailed).Gauge(0).Timer(false)},
        {"neu verbinden",
         [&] {
             sim.SetFaults({});
             session->Command(UserCommand::Connect);
         },
         [&] { return win.timerMs.has_value() && session->State().m_connect_status; },
         Expect().Label("Neu verbinden").Read(true).Write(true)},
    });
}

TEST_F(Scenario, AbbruchDuringTheHeaderReadsEndsTheConnectAndStartsNoOther)
{
    MakeWithSim();
    zorsim::Faults silentHeader;
    silentHeader.silent_from_command = kComCmdHwInfo;
    sim.SetFaults(silentHeader);
    std::size_t logins = 0;
    RunScenario({
        {"Verbinden", [&] { session->Command(UserCommand::Connect); },
         [&] { return win.view.status.text.find("Verbindungsaufbau") != std::string::npos; },
         Expect().Connect(true, "Abbruch")},
        {"Abbruch",
         [&] {
             logins = Logins();
             win.connectLabels.clear();
             session->Command(UserCommand::Connect);
             // At once, before the run's end (which may follow quickly).
             const std::vector<std::string>& l = win.connectLabels;
             const auto at = std::find(l.begin(), l.end(), "Verbinden");
             ASSERT_NE(at, l.end());
             EXPECT_EQ(std::find(l.begin(), at, "neu verbinden"), at);
             EXPECT_TRUE(win.view.connect.enabled);
         },
         nullptr, Expect().Read(false).Write(false)},
        {"the run ends as a failed connect", nullptr, [&] { return !session->RunActive(); },
         Expect().Connect(true, "neu verbinden").Status(kFailedConnect).Gauge(0).Running(false).Connected(false)},
        {"nothing else starts", nullptr, nullptr, Expect().Running(false).Timer(false)},
    });
    EXPECT_EQ(Logins(), logins) << "no new login after the abort";
    // The update log shows the failure too, not the yellow wait of the
    // login's notice.
    EXPECT_EQ(win.view.info.text.find("Bitte warten"), std::string::npos) << win.view.info.text;
    EXPECT_NE(win.view.info.text.find(kFailedConnect), std::string::npos) << win.view.info.text;
    EXPECT_EQ(win.view.info.background, kColourRedOrange);
}

TEST_F(Scenario, ATickArmedBeforeAWriteDoesNotHideItsFailure)
{
    ConnectAndTick();
    RunScenario({
        {"unplugged, then schreibe Werte",
         [&] {
             sim.Unplug();
             session->Command(UserCommand::Write, win.pages);
         },
         Ended(WRITE_EEPROM), Expect().Status(kWriteFailed).Timer(false)},
        {"a tick's time later the failure still shows", nullptr, nullptr, Expect().Status(kWriteFailed)},
    });
    PumpFor(200);
    Check(Expect().Status(kWriteFailed).Running(false).Timer(false));
    EXPECT_FALSE(BoxShown("Fehler: USB-COM Schnittstelle")());
}

TEST_F(Scenario, AnUpdateRunsWithAbortAndEndsDone)
{
    ConnectAndTick();
    const std::string file = WriteUpdateFile();
    RunScenario({
        {"an update file", [&] { PickUpdateFile(file); }, nullptr, Expect().Update(true)},
        {"Update durchführen", [&] { session->Command(UserCommand::Update); }, Running(WRITE_FILE),
         Expect()
             .Connect(true, "Abort")
             .Read(false)
             .Write(false)
             .Update(false)
             .LoadFile(false)
             .Download(true)
             .Timer(false)},
        {"Abort, Nein",
         [&] {
             prompts.answers.push_back(PromptAnswer::No);
             session->Command(UserCommand::Connect);
         },
         nullptr, Expect().Download(true)},
        {"the download ends", nullptr, Ended(WRITE_FILE),
         Expect()
             .Connect(true, "neu verbinden")
             .Download(false)
             .Read(true)
             .Info("Updatevorgang abgeschlossen")
             .Timer(true)},
    });
    EXPECT_EQ(FlashedImage(), image);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Update abbrechen"});
}

TEST_F(Scenario, AbortYesStopsTheDownloadAndSaysTheFirmwareIsIncomplete)
{
    timing.link.recv_timeout_ms = 500;
    sim.SetPaced(true);
    ConnectAndTick();
    const std::string file = WriteUpdateFile(0x4000);
    RunScenario({
        {"an update file", [&] { PickUpdateFile(file); }, nullptr, Expect().Update(true)},
        {"Update durchführen", [&] { session->Command(UserCommand::Update); }, [&] { return !sim.Frames().empty(); },
         Expect().Label("Abort").Download(true)},
        {"Abort, Ja",
         [&] {
             prompts.answers.push_back(PromptAnswer::Yes);
             prompts.answers.push_back(PromptAnswer::Ok);
             session->Command(UserCommand::Connect);
         },
         Ended(WRITE_FILE),
         Expect()
             .Connect(true, "Verbinden")
             .Download(false)
             .Update(false)
             .Info("abgebrochen")
             .Status("abgebrochen")
             .Gauge(0)
             .Connected(false)},
    });
    EXPECT_NE(FlashedImage(), image);
    EXPECT_NE(win.view.info.text.find("Recovery-Modus"), std::string::npos);
    // The user's abort, said as such: its own box, not the lost link's.
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{kAbortQuestion, kCancelledBox}));
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_NE(prompts.Messages()[1].text.find("abgebrochen"), std::string::npos);
    EXPECT_NE(prompts.Messages()[1].text.find("unvollständig"), std::string::npos);
    EXPECT_EQ(win.view.status.text.find("Gerät unterbrochen"), std::string::npos) << win.view.status.text;
    // After the battery was taken off and put back, a new connect and a new
    // update work. Off, the controller takes in and drops what the old
    // session had already sent; then it starts anew. Nothing taken for as
    // long as a busy machine may keep the simulator's thread from the line
    // means that nothing is left.
    sim.SetPaced(false);
    sim.SetLoginState(zorsim::LoginState::Off);
    std::size_t received = sim.ReceivedCount() + sim.GarbledCount();
    ASSERT_TRUE(zorsim::ControllerSim::WaitUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(zortest::kBusyMachineStallMs));
            const std::size_t now = sim.ReceivedCount() + sim.GarbledCount();
            const bool quiet = now == received;
            received = now;
            return quiet;
        },
        10000));
    sim.SetFaults({});
    sim.SetBaud(9600);
    sim.SetLoginState(zorsim::LoginState::Waiting);
    std::vector<std::string> simLog;
    std::mutex simLogLock;
    sim.SetLogger([&](const std::string& line) {
        std::lock_guard<std::mutex> g(simLogLock);
        simLog.push_back(line);
    });
    const bool connected = Connect();
    sim.SetLogger(nullptr);
    std::string seen;
    for (const std::string& line : simLog)
        seen += line + "\n";
    ASSERT_TRUE(connected) << "run " << session->LatestCommand() << " active " << session->RunActive() << " status ["
                           << win.view.status.text << "] simulator: " << static_cast<int>(sim.GetLoginState())
                           << " at " << sim.Baud() << "\n" << seen;
    PickUpdateFile(WriteUpdateFile());
    session->Command(UserCommand::Update);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_EQ(FlashedImage(), image);
}

// "Abort", "Ja" when the controller had taken every record: nothing is cut,
// the record is read back, and the update ends done, with a box that says so.
TEST_F(Scenario, AbortYesAfterEveryRecordWasTakenEndsTheUpdateDone)
{
    timing.link.recv_timeout_ms = 500;
    sim.SetPaced(true);
    ConnectAndTick();
    const std::string file = WriteUpdateFile(0x4000);
    std::size_t readsBefore = 0;
    // The question stays open until the run reads the record back: by then
    // the download has long ended.
    prompts.onMessage = [&](const PromptMessage& m) {
        if (m.caption != kAbortQuestion)
            return PromptAnswer::Ok;
        EXPECT_TRUE(zorsim::ControllerSim::WaitUntil([&] { return CountCommand(kComCmdReadEe) > readsBefore; },
                                                     15000));
        return PromptAnswer::Yes;
    };
    RunScenario({
        {"an update file", [&] { PickUpdateFile(file); }, nullptr, Expect().Update(true)},
        {"Update durchführen",
         [&] {
             readsBefore = CountCommand(kComCmdReadEe);
             session->Command(UserCommand::Update);
         },
         [&] { return !sim.Frames().empty(); }, Expect().Label("Abort").Download(true)},
        {"Abort, Ja once the record is read back", [&] { session->Command(UserCommand::Connect); }, Ended(WRITE_FILE),
         Expect()
             .Connect(true, "neu verbinden")
             .Download(false)
             .Read(true)
             .Info("Updatevorgang abgeschlossen")
             .Timer(true)
             .Connected(true)},
    });
    prompts.onMessage = nullptr;
    EXPECT_EQ(FlashedImage(), image);
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{kAbortQuestion, kTooLateBox}));
    const std::string shown = win.view.info.text + win.view.status.text;
    EXPECT_EQ(shown.find("abgebrochen"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Konnte Parameter"), std::string::npos) << shown;
    EXPECT_FALSE(BoxShown(kLostBox)());
}

// "Abort", "Ja" while the firmware write still waits for a keep-alive run:
// it never starts, nothing is sent, and the keep-alive goes on.
TEST_F(Scenario, AbortYesBeforeTheDownloadBeganSendsNothing)
{
    timing.link.link_check_timeout_ms = 300;
    ConnectAndTick();
    PickUpdateFile(WriteUpdateFile());
    ASSERT_TRUE(UntilASlowLinkCheckRuns());
    const std::size_t starts = CountCommand(kComCmdStart);
    prompts.answers.push_back(PromptAnswer::Yes);  // "Update abbrechen"
    prompts.answers.push_back(PromptAnswer::Ok);   // the cancelled update
    session->Command(UserCommand::Update);
    Check(Expect().Download(true).Label("Abort").Running(true));
    EXPECT_EQ(session->ActiveCommand(), LINK_CHECK) << "the firmware write waits";
    session->Command(UserCommand::Connect);
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{kAbortQuestion, kCancelledBox}));
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_NE(prompts.Messages()[1].text.find("unverändert"), std::string::npos) << prompts.Messages()[1].text;
    Check(Expect().Download(false).Update(true).Read(true).Write(true));
    // The keep-alive run ends, and the cycle goes on without a download.
    ASSERT_TRUE(PumpUntil(Ended(LINK_CHECK)));
    PumpFor(100);
    EXPECT_EQ(CountCommand(kComCmdStart), starts) << "no download began";
    EXPECT_TRUE(sim.Frames().empty());
    EXPECT_NE(session->LatestCommand(), WRITE_FILE);
    Check(Expect().Download(false).Connected(true));
    EXPECT_TRUE(win.timerMs.has_value() || session->RunActive()) << "the keep-alive cycle goes on";
}

TEST_F(Scenario, ADownloadCutOffSaysTheFirmwareIsIncomplete)
{
    ConnectAndTick();
    zorsim::Faults cut;
    cut.hangup_at_frame = 2;
    RunScenario({
        {"an update file", [&] { PickUpdateFile(WriteUpdateFile()); }, nullptr, Expect().Update(true)},
        {"Update durchführen, the line goes at the third record",
         [&] {
             sim.SetFaults(cut);
             prompts.answers.push_back(PromptAnswer::Ok);
             session->Command(UserCommand::Update);
         },
         Ended(WRITE_FILE),
         Expect().Label("Verbinden").Update(false).Status("unvollständig").Info("unvollständig").Gauge(0)},
    });
    EXPECT_TRUE(BoxShown(kLostBox)());
}

// The connect button with a double-click time of 400 ms, on a clock that
// the test moves: a click within that time after the button's label or
// meaning changed was aimed at what it showed before.
class ClickUnderThePointer : public Scenario {
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        clickGuard = std::chrono::milliseconds(400);
        clock = [this] { return now; };
    }
    void Wait(int ms) { now += std::chrono::milliseconds(ms); }

    Clock::time_point now = Clock::now();
};

TEST_F(ClickUnderThePointer, ADoubleClickOnVerbindenConnects)
{
    MakeWithSim();
    RunScenario({
        {"Verbinden, clicked twice in 150 ms",
         [&] {
             session->Command(UserCommand::Connect);
             Wait(150);
             session->Command(UserCommand::Connect);
         },
         nullptr, Expect().Connect(true, "Abbruch").Running(true)},
        {"the connect goes on to the keep-alive", nullptr,
         [&] { return win.timerMs.has_value() && session->State().m_connect_status; },
         Expect().Label("Neu verbinden").Read(true).Small("OK").Connected(true)},
    });
    EXPECT_EQ(std::count(win.connectLabels.begin(), win.connectLabels.end(), "Verbinden"), 1)
        << "no abort: the label went from the start's Verbinden to Abbruch and on";
    EXPECT_EQ(win.view.status.text.find(kFailedConnect), std::string::npos);
}

TEST_F(ClickUnderThePointer, AnAbbruchAsTheConnectFailsByItselfStartsNothing)
{
    zorsim::ControllerSim fresh;
    std::string error;
    ASSERT_TRUE(fresh.Start(&error)) << error;
    MakeWithSim();
    sim.SetLoginState(zorsim::LoginState::Off);
    std::uint64_t runs = 0;
    RunScenario({
        {"Verbinden; no controller answers", [&] { session->Command(UserCommand::Connect); },
         [&] { return Logins() > 0; }, Expect().Label("Abbruch")},
        {"the adapter is pulled: the connect fails by itself",
         [&] {
             Wait(1000);
             sim.Unplug();
         },
         [&] { return !session->RunActive(); }, Expect().Connect(true, "neu verbinden").Status(kFailedConnect)},
        {"Abbruch, clicked as the label turned",
         [&] {
             runs = session->RunsStarted();
             Wait(399);
             session->Command(UserCommand::Connect);
         },
         nullptr, Expect().Connect(true, "neu verbinden").Status(kFailedConnect).Running(false)},
        {"the adapter is back; a click after the double-click time connects anew",
         [&] {
             EXPECT_EQ(session->RunsStarted(), runs) << "nothing started";
             PointAt(fresh);
             Wait(1);
             session->Command(UserCommand::Connect);
             EXPECT_EQ(session->RunsStarted(), runs + 1);
             EXPECT_EQ(win.view.connect.label, "Abbruch");
         },
         [&] { return win.timerMs.has_value() && session->State().m_connect_status; },
         Expect().Label("Neu verbinden").Small("OK")},
    });
    session->Shutdown(); // before the controller it talks to
}

TEST_F(ClickUnderThePointer, AbbruchAfterTheDoubleClickTimeStillAborts)
{
    MakeWithSim();
    sim.SetLoginState(zorsim::LoginState::Off);
    RunScenario({
        {"Verbinden", [&] { session->Command(UserCommand::Connect); }, nullptr, Expect().Label("Abbruch")},
        {"Abbruch 400 ms later",
         [&] {
             Wait(400);
             session->Command(UserCommand::Connect);
         },
         [&] { return !session->RunActive(); },
         Expect().Connect(true, "neu verbinden").Status(kFailedConnect).Running(false)},
    });
    EXPECT_EQ(std::count(win.connectLabels.begin(), win.connectLabels.end(), "Verbinden"), 2) << "at the start and after the abort";
}

TEST_F(Scenario, CommandsClickedDuringAKeepAliveRunTakeTheirTurns)
{
    // The controller answers the link checks late (but within their wait),
    // so that the user's clicks come while one is under way.
    timing.link.link_check_timeout_ms = 300;
    ConnectAndTick();
    ASSERT_TRUE(UntilASlowLinkCheckRuns());
    session->Command(UserCommand::Read);
    session->Command(UserCommand::Write, win.pages);
    // The write is newer: the read waiting gave way to it, its button is free.
    Check(Expect().Read(true).Write(false).Running(true));
    ASSERT_TRUE(PumpUntil(Ended(WRITE_EEPROM)));
    Check(Expect().Read(true).Write(true).Small("OK").Status("Neue Parameter zum Regler zurückgeschrieben"));
    EXPECT_EQ(CountCommand(kComCmdReadEe), 2u) << "the connect's two reads: the user's gave way to the write";
    EXPECT_EQ(sim.LastWrite().size(), sizeof(EEConfig));

    // An update that waits for a keep-alive run blocks what would replace it.
    PickUpdateFile(WriteUpdateFile());
    ASSERT_TRUE(UntilASlowLinkCheckRuns());
    session->Command(UserCommand::Update);
    Check(Expect().Download(true).Read(false).Write(false));
    session->Command(UserCommand::Read);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_EQ(FlashedImage(), image);
    EXPECT_NE(win.view.statusSmall.text, "read...");
}

// ---------------------------------------------------------------------------
// The record the user edits, against a read of the controller's
// ---------------------------------------------------------------------------

// The user clicks in a row; the read under way (or waiting behind a
// keep-alive run) gives way to what comes after it, and the newest command
// wins: what reaches the controller, the file and the pages.
enum class Click { Read, Write, Save, Load };
enum class Pages { Edited, Loaded };

struct RaceRow {
    const char* name;
    bool duringTick;            // the clicks come while a keep-alive run is under way
    std::vector<Click> clicks;
    bool controllerEdited;      // the controller holds the edit afterwards
    bool fileEdited;            // the parameter file holds the edit
    Pages pages;                // what the pages show at the end
    int recordsShown;           // records of the controller shown after the clicks
    int userReads;              // reads of the user's that reached the controller
};

const RaceRow kRaceRows[] = {
    {"Read, Write", false, {Click::Read, Click::Write}, true, false, Pages::Edited, 0, 1},
    {"Read, Write, Read", false, {Click::Read, Click::Write, Click::Read}, true, false, Pages::Edited, 1, 2},
    {"Read, Write during a tick", true, {Click::Read, Click::Write}, true, false, Pages::Edited, 0, 0},
    {"Write, Read during a tick", true, {Click::Write, Click::Read}, true, false, Pages::Edited, 1, 1},
    {"Read, Write, Read during a tick", true, {Click::Read, Click::Write, Click::Read}, true, false, Pages::Edited,
     1, 1},
    {"Read, Save", false, {Click::Read, Click::Save}, false, true, Pages::Edited, 0, 1},
    {"Read, Save during a tick", true, {Click::Read, Click::Save}, false, true, Pages::Edited, 0, 0},
    {"Read, Load", false, {Click::Read, Click::Load}, false, false, Pages::Loaded, 0, 1},
};

void PrintTo(const RaceRow& r, std::ostream* os)
{
    *os << r.name;
}

class RecordRaces : public Scenario, public ::testing::WithParamInterface<RaceRow> {};

TEST_P(RecordRaces, TheNewestCommandWinsAndTheEditsAreNotLost)
{
    const RaceRow& r = GetParam();
    // The controller answers the link checks late (but within their wait),
    // so that clicks can come while one is under way. No receive of these
    // rows is meant to run out: a longer one holds on a busy machine.
    timing.link.link_check_timeout_ms = 300;
    timing.link.recv_timeout_ms = 300;
    EEConfig controllers = zorsim::DefaultRecord();
    controllers.MaxStartPwm = 26;
    sim.SetRecord(controllers);
    ConnectAndTick();
    ASSERT_TRUE(zortest::SameRecord(win.pages, controllers));

    // The user changes "Start PWM" Max on the page: 26 -> 27.
    win.pages.MaxStartPwm = 27;
    const EEConfig edited = win.pages;
    EEConfig loaded = zorsim::DefaultRecord();
    loaded.MaxStartPwm = 30;
    const std::string loadPath = home.file("loaded.zcf");
    zortest::WriteFileBytes(loadPath, zortest::RecordBytes(loaded));
    const std::string savePath = home.file("saved.zcf");

    if (r.duringTick) {
        ASSERT_TRUE(UntilASlowLinkCheckRuns());
    }
    const std::size_t readsBefore = CountCommand(kComCmdReadEe);
    const int shownBefore = win.recordsShown;
    const std::string statusBefore = win.view.status.text;
    for (Click c : r.clicks) {
        switch (c) {
        case Click::Read: session->Command(UserCommand::Read); break;
        case Click::Write: session->Command(UserCommand::Write, win.pages); break;
        case Click::Save:
            prompts.files.push_back(savePath);
            session->Command(UserCommand::SaveParameters, win.pages);
            break;
        case Click::Load:
            prompts.files.push_back(loadPath);
            session->Command(UserCommand::LoadParameters);
            break;
        }
    }
    // Settled: no run, nothing waiting, the keep-alive cycle armed again.
    ASSERT_TRUE(PumpUntil([&] { return session->Idle() && win.timerMs.has_value(); }));
    SCOPED_TRACE("status [" + win.view.status.text + "], small [" + win.view.statusSmall.text + "]");
    Check(Expect().Read(true).Write(true).Pages(true).Timer(true));
    EXPECT_NE(win.view.statusSmall.text, "read...");

    EXPECT_EQ(SameBytes(edited, sim.ConfigArea()), r.controllerEdited);
    if (r.controllerEdited) {
        EXPECT_TRUE(SameBytes(edited, sim.LastWrite()));
        EXPECT_NE(win.view.status.text.find(r.recordsShown ? "Parameter vom Regler gelesen"
                                                           : "Neue Parameter zum Regler zurückgeschrieben"),
                  std::string::npos)
            << win.view.status.text;
    } else {
        EXPECT_TRUE(sim.LastWrite().empty()) << "nothing was written";
    }
    EXPECT_EQ(std::filesystem::exists(savePath), r.fileEdited);
    if (r.fileEdited) {
        EXPECT_EQ(zortest::ReadFileBytes(savePath), zortest::RecordBytes(edited));
    }
    EXPECT_TRUE(zortest::SameRecord(win.pages, r.pages == Pages::Edited ? edited : loaded))
        << "the pages show MaxStartPwm " << int(win.pages.MaxStartPwm);
    EXPECT_EQ(win.recordsShown - shownBefore, r.recordsShown) << "records of the controller shown";
    EXPECT_EQ(CountCommand(kComCmdReadEe) - readsBefore, static_cast<std::size_t>(r.userReads));
    if (r.fileEdited) {
        EXPECT_EQ(win.view.status.text, statusBefore) << "a save says nothing of the read it overtook";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RecordRaces, ::testing::ValuesIn(kRaceRows),
                         [](const ::testing::TestParamInfo<RaceRow>& i) { return std::to_string(i.index); });

TEST_F(Scenario, ClosingTheWindowDuringADownloadIsRefused)
{
    StartPacedDownload();
    if (HasFatalFailure())
        return;
    prompts.answers.push_back(PromptAnswer::Ok);
    EXPECT_FALSE(session->Command(UserCommand::CloseWindow));
    EXPECT_EQ(prompts.Captions().back(), "Update läuft");
    EXPECT_TRUE(session->RunActive());
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_TRUE(session->Command(UserCommand::CloseWindow));
}

// The frame's close button clicked while a box of the session is open: the
// window stays until the session's reaction is done, then the program ends.
TEST_F(Scenario, ACloseWhileTheLostLinkBoxIsOpenEndsTheProgramAfterIt)
{
    ConnectAndTick();
    bool closeTaken = true;
    int boxes = 0;
    prompts.onMessage = [&](const PromptMessage& m) {
        if (m.caption == kLostBox && boxes++ == 0) {
            closeTaken = session->Command(UserCommand::CloseWindow);
            EXPECT_FALSE(win.programEnded) << "not under the box";
        }
        return PromptAnswer::Ok;
    };
    sim.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return win.programEnded; })) << "the close is carried out after the box";
    EXPECT_FALSE(closeTaken) << "the window stays while the box is open";
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(win.timerMs.has_value());
}

// The same while the question "Update abbrechen" is open, answered "Nein":
// the firmware is still written, so the close is refused with its box.
TEST_F(Scenario, ACloseWhileTheAbortQuestionIsOpenIsRefusedWhileTheDownloadRuns)
{
    StartPacedDownload();
    if (HasFatalFailure())
        return;
    prompts.Clear();
    bool closeTaken = true;
    prompts.onMessage = [&](const PromptMessage& m) {
        if (m.caption != "Update abbrechen")
            return PromptAnswer::Ok;
        closeTaken = session->Command(UserCommand::CloseWindow);
        return PromptAnswer::No;
    };
    session->Command(UserCommand::Connect); // "Abort"
    PumpFor(50);
    EXPECT_FALSE(closeTaken);
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{"Update abbrechen", "Update läuft"}));
    EXPECT_FALSE(win.programEnded);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_EQ(FlashedImage(), image);
    EXPECT_FALSE(win.programEnded);
}

TEST_F(Scenario, WithoutCommConfigTheConsentComesBeforeTheOnePortDialog)
{
    // Offline at start: the first run finds no port.
    win.portDialogAnswer = [&] {
        EXPECT_TRUE(std::filesystem::exists(Cfg())) << "the consent is recorded first";
        PointAt(sim);
        return true;
    };
    Make(OfflineNews(), {PromptAnswer::Yes});
    ASSERT_TRUE(PumpUntil([&] { return session->State().m_connect_status && win.timerMs.has_value(); }));
    EXPECT_EQ(win.portDialogs, std::vector<std::string>{"modal"});
    const std::vector<std::string> captions = prompts.Captions();
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[1], "Achtung: Datenschutz");
}

TEST_F(Scenario, ACancelledPortDialogLeavesVerbindenReady)
{
    win.portDialogAnswer = [] { return false; };
    Make(OfflineNews(), {PromptAnswer::Yes}); // the consent
    PumpFor(50);
    Check(Expect().Connect(true, "Verbinden").Running(false));
    EXPECT_NE(win.view.statusSmall.text, "connect");
    EXPECT_EQ(win.portDialogs.size(), 1u);
    // "Verbinden" asks for the port once more, in one dialog; the consent is
    // already recorded.
    session->Command(UserCommand::Connect);
    PumpFor(50);
    EXPECT_EQ(win.portDialogs.size(), 2u);
    Check(Expect().Connect(true, "Verbinden").Running(false));
}

TEST_F(Scenario, ARefusedConsentEndsTheProgramAndDeletesNothingElse)
{
    Make(OfflineNews(), {PromptAnswer::No, PromptAnswer::Ok});
    EXPECT_EQ(prompts.exitCodes, std::vector<int>{1});
    EXPECT_EQ(prompts.Captions().back(), "Programm wird beendet");
    EXPECT_FALSE(std::filesystem::exists(Cfg()));
    EXPECT_TRUE(win.portDialogs.empty());
}

TEST_F(Scenario, APortThatCannotBeOpenedIsAFailedConnect)
{
    zortest::WriteFileBytes(Cfg(), "/dev/null");
    prompts.answers.push_back(PromptAnswer::Ok);  // the offline notice
    prompts.answers.push_back(PromptAnswer::Ok);  // the port box of the first run
    session = std::make_unique<Session>(win, MakeSetup());
    session->Start(OfflineNews(), true);
    ASSERT_TRUE(PumpUntil([&] { return !session->RunActive(); }));
    Check(Expect().Connect(true, "neu verbinden").Status(kFailedConnect));
    EXPECT_TRUE(BoxShown("Fehler: USB-COM Schnittstelle")());
}
