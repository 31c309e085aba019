// Whole sessions as the user drives them, step by step, against the
// controller simulator, with the keep-alive timer running and the controls
// as the session leaves them checked after every step.
#include "SessionTestSupport.h"

#include "BootProtocol.h"
#include "SimUpdate.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace sessiontest;

namespace {

const char* const kFailedConnect = "Missglückter Verbindungsaufbau!!";
const char* const kReadFailed = "Lesen der Parameter fehlgeschlagen!";
const char* const kWriteFailed = "Fehler beim Rückschreiben!";
const char* const kLostBox = "Fehler!!!";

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
        {"schreibe Werte", [&] { session->Command(UserCommand::Write); }, nullptr,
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
             session->Command(UserCommand::Write);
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
}

TEST_F(Scenario, ATickArmedBeforeAWriteDoesNotHideItsFailure)
{
    ConnectAndTick();
    RunScenario({
        {"unplugged, then schreibe Werte",
         [&] {
             sim.Unplug();
             session->Command(UserCommand::Write);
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
             .Gauge(0)
             .Connected(false)},
    });
    EXPECT_NE(FlashedImage(), image);
    EXPECT_NE(win.view.info.text.find("Recovery-Modus"), std::string::npos);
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

TEST_F(Scenario, CommandsClickedDuringAKeepAliveRunTakeTheirTurns)
{
    // The controller answers the link checks late (but within their wait),
    // so that the user's clicks come while one is under way.
    timing.link.link_check_timeout_ms = 300;
    ConnectAndTick();
    zorsim::Faults slow;
    slow.freeze_on_command = kComLogin;
    slow.freeze_ms = 200;
    slow.command_fault_occurrence = 1;
    sim.SetFaults(slow);
    ASSERT_TRUE(PumpUntil(Running(LINK_CHECK)));
    session->Command(UserCommand::Read);
    session->Command(UserCommand::Write);
    Check(Expect().Read(false).Write(false).Running(true));
    ASSERT_TRUE(PumpUntil(Ended(WRITE_EEPROM)));
    Check(Expect().Read(true).Write(true).Small("OK").Status("Neue Parameter zum Regler zurückgeschrieben"));
    EXPECT_EQ(CountCommand(kComCmdReadEe), 1u + 2u) << "the connect's two reads and the user's";
    EXPECT_EQ(sim.LastWrite().size(), sizeof(EEConfig));

    // An update that waits for a keep-alive run blocks what would replace it.
    sim.SetFaults(slow);
    PickUpdateFile(WriteUpdateFile());
    ASSERT_TRUE(PumpUntil(Running(LINK_CHECK)));
    session->Command(UserCommand::Update);
    Check(Expect().Download(true).Read(false).Write(false));
    session->Command(UserCommand::Read);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_EQ(FlashedImage(), image);
    EXPECT_NE(win.view.statusSmall.text, "read...");
}

TEST_F(Scenario, ClosingTheWindowDuringADownloadIsRefused)
{
    timing.link.recv_timeout_ms = 500;
    sim.SetPaced(true);
    ConnectAndTick();
    PickUpdateFile(WriteUpdateFile(0x4000));
    session->Command(UserCommand::Update);
    ASSERT_TRUE(PumpUntil([&] { return !sim.Frames().empty(); }));
    prompts.answers.push_back(PromptAnswer::Ok);
    EXPECT_FALSE(session->Command(UserCommand::CloseWindow));
    EXPECT_EQ(prompts.Captions().back(), "Update läuft");
    EXPECT_TRUE(session->RunActive());
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_TRUE(session->Command(UserCommand::CloseWindow));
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
    Make(OfflineNews(), {PromptAnswer::No});
    EXPECT_EQ(prompts.exitCodes, std::vector<int>{1});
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
