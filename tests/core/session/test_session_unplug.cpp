// The adapter unplugged (the simulator closes its side of the line) at each
// stage of a session, without a window: the reaction, the port closed, and a
// new connect to a fresh controller on another line that works.
#include "SessionRoadSupport.h"

#include "TestUpdateFile.h"

#include <filesystem>

using namespace sessiontest;

namespace {

// The keep-alive test compares this as the whole info text. The download test only searches for
// it, because there the same field also holds the word about the incomplete update.
const char* const kLostText = "Verbindung zum\nGerät unterbrochen!";

// Each test cuts the line at one stage, waits for the run to end, checks the view and the closed
// port, and finishes with a fresh connect. That last step shows that nothing left over from the
// lost line blocks the next session.
class Unplug : public SessionRoadTest {
protected:
    // A new controller on a new line, named in comm.cfg: "Verbinden" reaches
    // it and shows its record. The session ends here, before the controller.
    void ConnectToAFreshController()
    {
        zorsim::ControllerSim fresh;
        std::string error;
        ASSERT_TRUE(fresh.Start(&error)) << error;
        EEConfig rec = zorsim::DefaultRecord();
        // A value set here and looked for again after the connect, so the record held by the
        // session can be traced to this controller.
        rec.PGain = 42;
        fresh.SetRecord(rec);
        PointAt(fresh);
        // Boxes from the unplug are dropped first, so the check for no records below covers the
        // new connect alone.
        prompts.Clear();
        const std::uint64_t runs = session->RunsStarted();
        session->Command(UserCommand::Connect);
        // Idle after a link check is not enough, since the session may already have been in that
        // state when the line was lost. The counter rules this out: with 3 runs before the
        // command, it must reach at least 5.
        ASSERT_TRUE(PumpUntil([&] {
            return session->RunsStarted() > runs + 1 && session->LatestCommand() == LINK_CHECK && !session->RunActive();
        }));
        EXPECT_TRUE(session->State().m_connect_status);
        EXPECT_EQ(session->SessionDevice(), fresh.Path());
        EXPECT_TRUE(SameBytes(session->State().Config, fresh.ConfigArea()));
        EXPECT_EQ(Value(session->State().Config.PGain), 42);
        Check(Expect().Small("OK").Read(true).Write(true));
        EXPECT_TRUE(prompts.records.empty());
        session->Shutdown();
    }

    // 9600 is also the rate the session holds after its start, so the next connect begins from the
    // same state as the first one.
    void ExpectPortClosed()
    {
        EXPECT_FALSE(session->HasSessionObject());
        EXPECT_EQ(session->State().m_Baud, 9600u);
    }
};

TEST_F(Unplug, WhileTheLoginWaitsForTheController)
{
    BeginWithSim();
    sim.SetLoginState(zorsim::LoginState::Off);
    session->Command(UserCommand::Connect);
    // The line may be cut only once a login byte has arrived. Cutting it earlier could miss the
    // stage this test is about.
    ASSERT_TRUE(zorsim::ControllerSim::WaitUntil(
        [&] {
            for (uint8_t b : sim.Received())
                if (b == kComLogin)
                    return true;
            return false;
        },
        10000));
    sim.Unplug();
    ASSERT_TRUE(PumpUntil(Ended(LOGIN_TARGET)));
    EXPECT_EQ(win.view.status.text, kFailedConnectText);
    Check(Expect().Small("error!").Connect(true, "neu verbinden").Connected(false));
    ExpectPortClosed();
    ConnectToAFreshController();
}

TEST_F(Unplug, AfterTheNotice)
{
    BeginWithSim();
    zorsim::Faults faults;
    // The hang-up is tied to a command instead of a delay, so it hits the same point of the login
    // on every run.
    faults.hangup_on_command = kComCmdBaudQuery;  // the first command after the notice
    sim.SetFaults(faults);
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil(Ended(LOGIN_TARGET)));
    // The notice was shown; the failed connect then took its place in the
    // update log too.
    EXPECT_NE(log.First([](const SessionView& v) { return Has(v.info.text, "Verbindungsaufbau: Bitte warten"); }),
              nullptr);
    EXPECT_EQ(win.view.info, (TextView{kFailedConnectText, kColourRedOrange}));
    EXPECT_EQ(win.view.status.text, kFailedConnectText);
    Check(Expect().Small("error!").Connect(true, "neu verbinden").Connected(false));
    ExpectPortClosed();
    ConnectToAFreshController();
}

TEST_F(Unplug, DuringTheInitialRecordRead)
{
    BeginWithSim();
    zorsim::Faults faults;
    faults.hangup_on_command = kComCmdReadEe;
    // With 1 the hang-up would hit the login's own read, and the wait for READ_EEPROM_INITIAL
    // below would not be met.
    faults.command_fault_occurrence = 2;  // the login read it once already
    sim.SetFaults(faults);
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM_INITIAL)));
    EXPECT_EQ(win.view.status.text, "Lesen der Parameter fehlgeschlagen! Bitte neue Verbindung aufbauen!\n");
    Check(Expect().Small("error!").Connect(true, "neu verbinden").Read(false).Write(false).Pages(false).Timer(false));
    ExpectPortClosed();  // a port that failed is not kept
    ConnectToAFreshController();
}

TEST_F(Unplug, InTheKeepAliveCycle)
{
    BeginWithSim();
    ASSERT_TRUE(ConnectToTheEnd());
    // Queued before the line is cut, because the box comes up while PumpUntil is running.
    prompts.answers.push_back(PromptAnswer::Ok);
    sim.Unplug();
    // Both conditions are needed: the box can be up while the run that noticed the loss is still
    // active.
    ASSERT_TRUE(PumpUntil([&] { return BoxShown("Fehler!!!")() && !session->RunActive(); }));
    // Extra time for a second box to turn up, which the count of one would then catch.
    PumpFor(50);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    const PromptMessage box = prompts.Messages()[0];
    EXPECT_EQ(box.text,
              "Verbindung zum Gerät verloren!!\nBitte trennen sie den Akku vom Regler falls nicht schon "
              "geschehen, für einen neuen Verbindungsaufbau!");
    EXPECT_EQ(box.icon, PromptIcon::Information);
    EXPECT_EQ(box.parent, win.Window());
    EXPECT_EQ(win.view.status.text, kLostText);
    EXPECT_EQ(win.view.status.background, kRed);
    EXPECT_EQ(win.view.info.text, kLostText);
    EXPECT_EQ(win.view.statusSmall.background, kRed);
    // Nothing to read or write without a link, and the cycle ends.
    Check(Expect()
              .Small("Fehler")
              .Connect(true, "Verbinden")
              .Read(false)
              .Write(false)
              .Update(false)
              .Timer(false)
              .Running(false)
              .Connected(false));
    ExpectPortClosed();
    ConnectToAFreshController();
}

TEST_F(Unplug, DuringAWrite)
{
    BeginWithSim();
    ASSERT_TRUE(ConnectToTheEnd());
    zorsim::Faults faults;
    faults.hangup_on_command = kComCmdWriteEe;
    sim.SetFaults(faults);
    // Taken before the command, so that only views shown from here on count as the write's own.
    const std::size_t shown = win.smallStatusViews.size();
    session->Command(UserCommand::Write, win.pages);
    // Nothing is pumped between the command and this check, so "write..." has to be shown before
    // Command returns.
    EXPECT_NE(win.SmallShownSince(shown, "write..."), nullptr);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_EEPROM)));
    EXPECT_EQ(win.view.status.text, "Fehler beim Rückschreiben! Bitte neue Verbindung aufbauen!\n");
    Check(Expect().Small("error!").Connect(true, "neu verbinden").Read(false).Write(false).Timer(false));
    ExpectPortClosed();
    // A timer armed late would restart the cycle on a closed port, so the idle state is checked
    // again after a while.
    PumpFor(200);
    Check(Expect().Timer(false).Running(false));
    ConnectToAFreshController();
}

TEST_F(Unplug, AtADownloadRecord)
{
    BeginWithSim();
    ASSERT_TRUE(ConnectToTheEnd());
    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_Version += 100;
    fw.FW_Offset = kUpdateImageOffset;
    // Must equal the length of the image written below, 6000 bytes of 0x11.
    fw.FW_Size = 6000;
    const std::string path = home.file("fw.zfw");
    zortest::WriteUpdateFile(path, fw, std::vector<uint8_t>(6000, 0x11));
    prompts.files.push_back(path);
    session->Command(UserCommand::LoadUpdateFile);
    ASSERT_TRUE(win.view.updateEnabled);
    // Set only after the connect and the file load have succeeded, so the hang-up falls into the
    // update itself.
    zorsim::Faults faults;
    faults.hangup_at_frame = 1;
    sim.SetFaults(faults);
    prompts.answers.push_back(PromptAnswer::Ok);
    ASSERT_TRUE(CommandRunEnded(UserCommand::Update, WRITE_FILE));
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Fehler!!!"});
    EXPECT_TRUE(Has(win.view.info.text, kLostText)) << win.view.info.text;
    EXPECT_TRUE(Has(win.view.info.text, "unvollständig")) << win.view.info.text;
    Check(Expect().Connect(true, "Verbinden").Download(false).Update(false).Gauge(0).Connected(false));
    ExpectPortClosed();
    EXPECT_TRUE(std::filesystem::exists(path)) << "a picked file stays";
    ConnectToAFreshController();
}

}  // namespace
