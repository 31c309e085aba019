// The adapter unplugged (the simulator closes its side of the line) at each
// stage of a session: the reaction, the port closed, the program alive, and
// a new connect to a fresh controller that works.
#include "SessionTestSupport.h"
#include "TestUpdateFile.h"

#include "BootProtocol.h"

using namespace sessiontest;

namespace {

// Each test brings a session to one stage and cuts the line there, either directly with
// sim.Unplug() or through a fault armed beforehand that hangs up at a given command or frame. It
// then waits until the job of that stage has been handled and checks the result code, the texts
// and that m_Com is null. ConnectToAFreshController comes last in every test because it destroys
// the frame: f must not be used after it.
class Unplug : public SessionTest {
protected:
    // A new controller on a new line, named in comm.cfg: the next connect
    // reaches it.
    void ConnectToAFreshController()
    {
        zorsim::ControllerSim fresh;
        std::string error;
        // A fatal assertion returns from the function it stands in, so this helper has to return
        // void, and a failure here ends the helper, not the test body.
        ASSERT_TRUE(fresh.Start(&error)) << error;
        EEConfig rec = zorsim::DefaultRecord();
        rec.PGain = 42;
        fresh.SetRecord(rec);
        PointAt(fresh);
        // Stop before waiting: in the other order a tick could start another job between the wait
        // and the click.
        f->m_timer->Stop();
        ASSERT_TRUE(WaitHandled());
        Click(f->m_buttonConnect);
        // The wait names LINK_CHECK, not LOGIN_TARGET: the connect has to get past the login and
        // the initial record read to reach it.
        ASSERT_TRUE(WaitHandledRun(LINK_CHECK));
        f->m_timer->Stop();
        EXPECT_TRUE(f->m_connect_status);
        EXPECT_NE(f->m_Com, nullptr);
        // Compared with the new controller's own memory, so a Config kept from the first simulator
        // fails wherever the two records differ.
        EXPECT_TRUE(SameBytes(f->Config, fresh.ConfigArea()));
        EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
        DestroyFrame(); // before `fresh` goes
    }
};

TEST_F(Unplug, WhileTheLoginWaitsForTheController)
{
    BuildConnectedToSim();
    StartWaitingLogin();
    sim.Unplug();
    ASSERT_TRUE(WaitHandledRun(LOGIN_TARGET));
    EXPECT_EQ(f->m_CommandResult, LOGIN_TARGET_ERROR);
    EXPECT_EQ(Text(f->m_textCtrlStatus), kFailedConnect);
    EXPECT_EQ(f->m_Com, nullptr);
    ConnectToAFreshController();
}

TEST_F(Unplug, AfterTheNotice)
{
    BuildConnectedToSim();
    zorsim::Faults faults;
    faults.hangup_on_command = COM_CMD_BAUD_QUERY; // the first command after the notice
    sim.SetFaults(faults);
    Click(f->m_buttonConnect);
    ASSERT_TRUE(WaitHandledRun(LOGIN_TARGET));
    // The notice is still in the info text after the failure, which shows that the session got
    // past it before the line went.
    EXPECT_NE(Text(f->m_textCtrlInfo_U).find("Verbindungsaufbau: Bitte warten"), std::string::npos);
    EXPECT_EQ(f->m_CommandResult, LOGIN_TARGET_ERROR);
    EXPECT_EQ(Text(f->m_textCtrlStatus), kFailedConnect);
    EXPECT_EQ(Label(f->m_buttonConnect), "neu verbinden");
    EXPECT_EQ(f->m_Com, nullptr);
    ConnectToAFreshController();
}

TEST_F(Unplug, DuringTheInitialRecordRead)
{
    BuildConnectedToSim();
    zorsim::Faults faults;
    faults.hangup_on_command = COM_CMD_READ_EE;
    // With 1 the hang-up would hit the login's own read, and the job waited for below would not be
    // reached.
    faults.command_fault_occurrence = 2; // the login read it once already
    sim.SetFaults(faults);
    Click(f->m_buttonConnect);
    ASSERT_TRUE(WaitHandledRun(READ_EEPROM_INITIAL));
    EXPECT_EQ(f->m_CommandResult, READ_EEPROM_INITIAL_ERROR);
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Lesen der Parameter fehlgeschlagen! Bitte neue Verbindung aufbauen!\n");
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "error!");
    EXPECT_FALSE(f->m_buttonRead->IsEnabled());
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    EXPECT_EQ(f->m_Com, nullptr) << "a port that failed is not kept";
    EXPECT_EQ(f->m_Baud, 9600u);
    ConnectToAFreshController();
}

TEST_F(Unplug, InTheKeepAliveCycle)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    sim.Unplug();
    // Queued before the tick, since the error box asks for its answer while the result is being
    // handled.
    prompts.answers.push_back(PromptAnswer::Ok);
    // The timer is stopped, so this call makes exactly one tick, at a moment the test chooses.
    f->m_timer->Notify();
    ASSERT_TRUE(WaitHandled());
    EXPECT_EQ(f->m_CommandResult, LINK_CHECK_ERROR);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, "Fehler!!!");
    EXPECT_EQ(prompts.Messages()[0].text, "Verbindung zum Gerät verloren!!\nBitte trennen sie den Akku vom Regler falls "
                                          "nicht schon geschehen, für einen neuen Verbindungsaufbau!");
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Verbindung zum\nGerät unterbrochen!");
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "Fehler");
    EXPECT_EQ(Label(f->m_buttonConnect), "Verbinden");
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_FALSE(f->m_buttonRead->IsEnabled()) << "nothing to read without a link";
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    EXPECT_FALSE(f->m_connect_status);
    EXPECT_EQ(f->m_Com, nullptr);
    // The test stopped the timer itself, so this shows that handling the error did not start it
    // again.
    EXPECT_FALSE(f->m_timer->IsRunning()) << "the cycle ends";
    ConnectToAFreshController();
}

TEST_F(Unplug, DuringAWrite)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    // Lets a link check still under way finish, so that the fault meets the write and not a
    // leftover job.
    ASSERT_TRUE(WaitHandled());
    zorsim::Faults faults;
    faults.hangup_on_command = COM_CMD_WRITE_EE;
    sim.SetFaults(faults);
    Click(f->m_buttonWrite);
    // Checked before any waiting: the click handler itself sets this text.
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "write...");
    ASSERT_TRUE(WaitHandledRun(WRITE_EEPROM));
    EXPECT_EQ(f->m_CommandResult, WRITE_EEPROM_ERROR);
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Fehler beim Rückschreiben! Bitte neue Verbindung aufbauen!\n");
    EXPECT_EQ(f->m_Com, nullptr);
    EXPECT_FALSE(f->m_timer->IsRunning());
    ConnectToAFreshController();
}

TEST_F(Unplug, AtADownloadFrame)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    ASSERT_TRUE(WaitHandled());
    FW_Header_t fw = zorsim::DefaultFwHeader();
    // Equal to the 6000 payload bytes written below, so header and file agree.
    fw.FW_Size = 6000;
    zortest::WriteUpdateFile(home.file("fw.zfw"), fw, std::vector<uint8_t>(6000, 0x11));
    f->m_textCtrlFile->SetValue(wxString::FromUTF8(home.file("fw.zfw")));
    // Path and header are set directly, in place of picking the file, and must describe the same
    // file.
    f->m_FW_FileheaderFile = fw;
    zorsim::Faults faults;
    faults.hangup_at_frame = 1;
    sim.SetFaults(faults);
    prompts.answers.push_back(PromptAnswer::Ok);
    // Started without a button, so the one queued answer is left for the error box.
    f->StartThreadJob(WRITE_FILE);
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE));
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_ERROR);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Fehler!!!"});
    EXPECT_NE(Text(f->m_textCtrlInfo_U).find("Verbindung zum\nGerät unterbrochen!"), std::string::npos);
    EXPECT_EQ(f->m_Com, nullptr);
    EXPECT_TRUE(std::filesystem::exists(home.file("fw.zfw"))) << "a picked file stays";
    ConnectToAFreshController();
}

} // namespace
