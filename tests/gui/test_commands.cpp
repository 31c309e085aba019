// The keep-alive timer, the worker event handlers, the user's commands and
// the data-protection consent in the real main window, with the controller
// simulator where a run talks to the device.
#include "SessionTestSupport.h"
#include "TestUpdateFile.h"

#include "BootProtocol.h"
#include "ConfigDialogComm.h"

#include <wx/hyperlink.h>
#include <wx/menu.h>

using namespace sessiontest;

namespace {

const char* const kConsentCaption = "Achtung: Datenschutz";

// The modeless COM-port dialogs that are open.
std::vector<ConfigDialogComm*> OpenPortDialogs()
{
    std::vector<ConfigDialogComm*> out;
    for (wxWindow* w : wxTopLevelWindows) {
        if (auto* d = dynamic_cast<ConfigDialogComm*>(w); d && d->IsShown() && !w->IsBeingDeleted())
            out.push_back(d);
    }
    return out;
}

// A session object that holds the port, as another program would.
std::unique_ptr<ComThread> Hold(const std::string& path)
{
    auto c = std::make_unique<ComThread>(9600, path.c_str(), nullptr);
    EXPECT_EQ(c->ComOpen(), 1) << ser_error_text(c->LastSystemError());
    return c;
}

class Commands : public SessionTest {
protected:
    void Menu(int position)
    {
        wxMenuItem* item = f->m_menuFile->FindItemByPosition(position);
        ZorSendEvent(f, nullptr, wxEVT_COMMAND_MENU_SELECTED, item->GetId());
    }
    void MenuBarItem(const char* menuTitle, int position)
    {
        wxMenuBar* bar = f->MenuBar();
        wxMenu* menu = bar->GetMenu(bar->FindMenu(wxString::FromUTF8(menuTitle)));
        ZorSendEvent(f, nullptr, wxEVT_COMMAND_MENU_SELECTED, menu->FindItemByPosition(position)->GetId());
    }
};

// ---------------------------------------------------------------------------
// The keep-alive timer
// ---------------------------------------------------------------------------

TEST_F(Commands, TimerExpiryTable)
{
    struct Row {
        const char* name;
        int page;
        bool connected;
        bool runActive;
        std::size_t keyLength;
        bool onlineBefore;
        bool cyclicBefore;
        int started; // the command started, or -1 for none
        bool cyclicAfter;
        bool onlineAfter;
        unsigned logins;
    };
    const Row rows[] = {
        {"other page, key 9", 0, false, false, 9, true, true, LINK_CHECK, false, false, 1},
        {"other page, connected, key 10", 0, true, false, 10, true, true, LINK_CHECK, false, false, 0},
        {"update page, connected, key 9", 4, true, false, 9, false, false, TRY_ONLINE_UPDATE, true, true, 1},
        {"update page, connected, key 10", 4, true, false, 10, false, false, TRY_ONLINE_UPDATE, true, true, 0},
        {"update page, not connected", 4, false, false, 10, false, false, LINK_CHECK, false, false, 0},
        {"update page, not connected, online", 4, false, false, 9, true, false, TRY_ONLINE_UPDATE, false, true, 1},
        {"other page, run active, key 9", 0, true, true, 9, true, true, -1, false, false, 0},
        {"update page, run active", 4, true, true, 9, false, false, -1, true, true, 0},
    };
    sim.SetLoginState(zorsim::LoginState::LoggedIn); // link checks at 9600 pass
    BuildConnectedToSim();
    prompts.onMessage = [](const PromptMessage&) { return PromptAnswer::Ok; };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        f->m_timer->Stop();
        ASSERT_TRUE(WaitHandled());
        f->m_notebook->SetSelection(r.page);
        if (r.runActive)
            StartWaitingLogin();
        f->m_connect_status = r.connected;
        f->m_AccessKey = wxString(r.keyLength, wxT('K'));
        f->m_OnlineUpdateActive = r.onlineBefore;
        f->m_DoOnlineSearchCyclic = r.cyclicBefore;
        f->m_buttonConnect->Enable(true);
        const unsigned logins = f->m_KeyLoginRequests;
        const std::uint64_t id = f->LatestRun()->id;

        f->m_timer->Notify();

        EXPECT_EQ(f->m_KeyLoginRequests - logins, r.logins);
        EXPECT_EQ(f->m_DoOnlineSearchCyclic, r.cyclicAfter);
        EXPECT_EQ(f->m_OnlineUpdateActive, r.onlineAfter);
        if (r.started < 0) {
            EXPECT_EQ(f->LatestRun()->id, id) << "an expiry during a run starts nothing";
            EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
            // Stop the waiting login: its end is a failed connect.
            Click(f->m_buttonConnect);
            ASSERT_TRUE(WaitHandled());
            sim.SetLoginState(zorsim::LoginState::LoggedIn);
        } else {
            ASSERT_GT(f->LatestRun()->id, id);
            EXPECT_EQ(f->LatestRun()->state.command, r.started);
            EXPECT_FALSE(f->m_buttonConnect->IsEnabled());
            ASSERT_TRUE(WaitHandled());
        }
    }
}

TEST_F(Commands, AVisitedMailLinkIsDisabledAtTheNextExpiry)
{
    sim.SetLoginState(zorsim::LoginState::LoggedIn); // the link checks pass
    BuildConnectedToSim();
    f->m_hyperlinkMailTo->Show();
    f->m_hyperlinkMailTo->Enable(true);
    f->m_timer->Notify();
    EXPECT_TRUE(f->m_hyperlinkMailTo->IsEnabled()) << "not visited yet";
    ASSERT_TRUE(WaitHandled());
    f->m_hyperlinkMailTo->SetVisited(true);
    f->m_timer->Notify();
    EXPECT_FALSE(f->m_hyperlinkMailTo->IsEnabled());
    ASSERT_TRUE(WaitHandled());
}

TEST_F(Commands, AnExpiryDuringARunStartsNothingAndTheCycleResumesAtItsEnd)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    f->m_buttonRead->Enable(true);
    Click(f->m_buttonRead); // a record read: about half a second on the line
    const std::uint64_t id = f->LatestRun()->id;
    ASSERT_TRUE(f->IsRunActive());
    f->m_timer->Notify();
    EXPECT_EQ(f->LatestRun()->id, id);
    EXPECT_FALSE(f->m_timer->IsRunning());
    ASSERT_TRUE(WaitHandledRun(READ_EEPROM));
    EXPECT_EQ(f->LatestRun()->id, id);
    EXPECT_TRUE(f->m_timer->IsRunning()) << "the read's end arms the timer again";
    EXPECT_EQ(f->m_timer->GetInterval(), 2000);
}

// ---------------------------------------------------------------------------
// Messages and progress
// ---------------------------------------------------------------------------

TEST_F(Commands, TwoPostsOfOnePendingTextShowItOnceInBothFields)
{
    Build();
    f->m_textCtrlStatus->Clear();
    f->m_textCtrlInfo_U->Clear();
    f->SetPendingMessage(wxString::FromUTF8("Grüße\n"));
    f->PostThreadMsgEvent();
    f->PostThreadMsgEvent();
    PumpFor(50);
    EXPECT_EQ(Text(f->m_textCtrlInfo_U), "Grüße\n");
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Grüße\n");
    f->AppendPendingMessage(wxT("a"));
    f->AppendPendingMessage(wxT("b\n"));
    f->PostThreadMsgEvent();
    PumpFor(50);
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Grüße\nab\n");
    f->PostThreadMsgEvent(); // nothing pending: nothing appended
    PumpFor(50);
    EXPECT_EQ(Text(f->m_textCtrlInfo_U), "Grüße\nab\n");
}

TEST_F(Commands, TheGaugeShowsItsValueAndClampsTheRest)
{
    Build();
    struct Row {
        int posted;
        int shown;
    };
    for (const Row r : {Row{0, 0}, Row{50, 50}, Row{100, 100}, Row{101, 100}, Row{-5, 0}}) {
        SCOPED_TRACE(r.posted);
        f->SetGaugeProcessValue(r.posted);
        PumpFor(20);
        EXPECT_EQ(f->m_gaugeProcessing->GetValue(), r.shown);
        EXPECT_EQ(f->m_gaugeValue, r.shown);
        // An event that carries a value outside the range is clamped too.
        f->m_gaugeProcessing->SetValue(50);
        PostWorkerEvent(f, GaugeProcessUpdateEvent, 0, r.posted);
        PumpFor(20);
        EXPECT_EQ(f->m_gaugeProcessing->GetValue(), r.shown);
    }
}

// ---------------------------------------------------------------------------
// Connect
// ---------------------------------------------------------------------------

TEST_F(Commands, ConnectWithoutCommConfigAsksAndYesOpensTheDialogAndStartsALogin)
{
    Build();
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Yes);
    Click(f->m_buttonConnect);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    const PromptMessage q = prompts.Messages()[0];
    EXPECT_EQ(q.caption, kConsentCaption);
    EXPECT_EQ(q.buttons, PromptButtons::YesNo);
    EXPECT_EQ(q.icon, PromptIcon::Information);
    EXPECT_EQ(q.parent, static_cast<wxWindow*>(f));
    EXPECT_EQ(q.text.rfind("Datenschutz Einverständniserklärung:\n\nIch erkläre mich einverstanden", 0), 0u);
    EXPECT_EQ(OpenPortDialogs().size(), 1u) << "modeless, the handler does not wait";
    EXPECT_EQ(f->LatestRun()->state.command, LOGIN_TARGET);
    EXPECT_FALSE(CfgExists()) << "Yes here does not create comm.cfg";
    // The login finds no comm.cfg: offline, the modal dialog (cancelled).
    ASSERT_TRUE(WaitHandled());
    EXPECT_EQ(f->m_CommandResult, LOGIN_TARGET_ERROR_COMPORT);
    EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"ConfigDialogComm"});
}

TEST_F(Commands, ConnectWithoutCommConfigAndNoEndsWithCode1)
{
    Build();
    prompts.Clear();
    const std::uint64_t id = f->LatestRun()->id;
    prompts.answers.push_back(PromptAnswer::No);
    Click(f->m_buttonConnect);
    EXPECT_EQ(prompts.exitCodes, std::vector<int>{1});
    EXPECT_FALSE(CfgExists());
    EXPECT_EQ(f->LatestRun()->id, id) << "nothing starts after a refusal";
    EXPECT_TRUE(OpenPortDialogs().empty());
}

TEST_F(Commands, ADeviceThatDoesNotExistOpensTheDialogWithoutAQuestion)
{
    Build();
    zortest::WriteFileBytes(Cfg(), home.file("ttyNone"));
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Ok); // the port box of the login
    Click(f->m_buttonConnect);
    EXPECT_EQ(OpenPortDialogs().size(), 1u);
    EXPECT_EQ(f->LatestRun()->state.command, LOGIN_TARGET);
    ASSERT_TRUE(WaitHandled());
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Fehler: USB-COM Schnittstelle"});
}

TEST_F(Commands, ADeviceAnotherProgramHoldsGivesThePortBoxWithItsReasonAndNoDialog)
{
    Build(); // no comm.cfg yet: the first run opens nothing
    PointAt(sim);
    std::unique_ptr<ComThread> other = Hold(sim.Path());
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Ok);
    Click(f->m_buttonConnect);
    EXPECT_TRUE(OpenPortDialogs().empty());
    ASSERT_TRUE(WaitHandled());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, "Fehler: USB-COM Schnittstelle");
    EXPECT_NE(prompts.Messages()[0].text.find("von einem anderen Programm benutzt"), std::string::npos)
        << prompts.Messages()[0].text;
    EXPECT_EQ(Text(f->m_textCtrlStatus), kFailedConnect);
    other->ComClose();
}

TEST_F(Commands, IsComPortAvailableLooksWithoutOpening)
{
    Build();
    EXPECT_TRUE(f->IsComPortAvailable(sim.Path()));
    std::unique_ptr<ComThread> other = Hold(sim.Path());
    EXPECT_TRUE(f->IsComPortAvailable(sim.Path())) << "held by another: it exists";
    other->ComClose();
    EXPECT_FALSE(f->IsComPortAvailable(home.file("ttyNone")));
    EXPECT_FALSE(f->IsComPortAvailable(""));
    EXPECT_EQ(sim.ReceivedCount(), 0u);
}

TEST_F(Commands, AbortDuringALogin)
{
    BuildConnectedToSim();
    StartWaitingLogin();
    EXPECT_EQ(Label(f->m_buttonConnect), "Abbruch");
    Click(f->m_buttonConnect);
    EXPECT_EQ(Label(f->m_buttonConnect), "Verbinden") << "at once";
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_FALSE(f->m_buttonRead->IsEnabled());
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    EXPECT_EQ(f->m_Baud, 9600u);
    ASSERT_TRUE(WaitHandled());
    EXPECT_EQ(Label(f->m_buttonConnect), "neu verbinden");
    EXPECT_EQ(Text(f->m_textCtrlStatus), kFailedConnect);
}

TEST_F(Commands, AClickWhileATimedRunIsDueStartsNothing)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    f->m_Command = LINK_CHECK; // as after a read or write: the timer's run is due
    f->m_hyperlinkMailTo->Show();
    f->m_textCtrlStatus->SetValue(wxT("x"));
    const std::uint64_t id = f->LatestRun()->id;
    Click(f->m_buttonConnect);
    EXPECT_EQ(f->LatestRun()->id, id);
    EXPECT_EQ(Text(f->m_textCtrlStatus), "");
    EXPECT_FALSE(f->m_hyperlinkMailTo->IsShown());
    f->m_Command = DONE;
}

TEST_F(Commands, ThePortDialogsOkWithAPortStartsTheLogin)
{
    prompts.onModal = [this](PromptDialog&) {
        PointAt(sim); // what the dialog's OK writes
        return static_cast<int>(wxID_OK);
    };
    Build();
    EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"ConfigDialogComm"});
    ASSERT_TRUE(WaitHandledRun(LINK_CHECK));
    f->m_timer->Stop();
    EXPECT_TRUE(f->m_connect_status);
    EXPECT_TRUE(SameBytes(f->Config, sim.ConfigArea()));
}

// ---------------------------------------------------------------------------
// Read and write
// ---------------------------------------------------------------------------

TEST_F(Commands, ReadAndWriteAgainstTheController)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();

    Click(f->m_buttonRead);
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "read...");
    EXPECT_FALSE(f->m_buttonRead->IsEnabled());
    ASSERT_TRUE(WaitHandledRun(READ_EEPROM));
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
    EXPECT_TRUE(f->m_buttonRead->IsEnabled());
    f->m_timer->Stop();

    const std::size_t writes = CountCommand(COM_CMD_WRITE_EE);
    Click(f->m_buttonWrite);
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "write...");
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    ASSERT_TRUE(WaitHandledRun(WRITE_EEPROM));
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Neue Parameter zum Regler zurückgeschrieben\n");
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());
    EXPECT_EQ(CountCommand(COM_CMD_WRITE_EE), writes + 1);
    EXPECT_TRUE(SameBytes(f->Config, sim.LastWrite()));
    EXPECT_EQ(f->m_Command, LINK_CHECK);
    EXPECT_TRUE(f->m_timer->IsRunning());
}

TEST_F(Commands, AWriteTheToolDoesNotSuitStartsNothing)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    f->Config.DataSetVersion = 20;
    ASSERT_FALSE([&] {
        prompts.answers.push_back(PromptAnswer::Ok);
        return f->CheckCompat();
    }());
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Ok); // CheckCompat tells why
    const std::uint64_t id = f->LatestRun()->id;
    Click(f->m_buttonWrite);
    EXPECT_EQ(f->LatestRun()->id, id);
    EXPECT_EQ(prompts.Messages().size(), 1u);
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());
}

// ---------------------------------------------------------------------------
// The consent
// ---------------------------------------------------------------------------

TEST_F(Commands, ConsentTable)
{
    enum Place { ComPortResult, ConnectButton, MenuConnection, DataProtection };
    struct Row {
        const char* name;
        Place place;
        PromptAnswer answer;
        bool online;
        bool cfgBefore;
        bool asked;
        int exitCode; // -1: the program goes on
        bool cfgAfter;
    };
    const Row rows[] = {
        {"result 6, online, Yes", ComPortResult, PromptAnswer::Yes, true, false, true, -1, true},
        {"result 6, online, No", ComPortResult, PromptAnswer::No, true, false, true, 1, false},
        {"result 6, offline", ComPortResult, PromptAnswer::No, false, false, false, -1, false},
        {"result 6, online, comm.cfg", ComPortResult, PromptAnswer::No, true, true, false, -1, true},
        {"connect, offline, Yes", ConnectButton, PromptAnswer::Yes, false, false, true, -1, false},
        {"connect, online, No", ConnectButton, PromptAnswer::No, true, false, true, 1, false},
        {"connect, comm.cfg", ConnectButton, PromptAnswer::No, true, true, false, -1, true},
        {"menu, online, Yes", MenuConnection, PromptAnswer::Yes, true, false, true, -1, false},
        {"menu, online, No", MenuConnection, PromptAnswer::No, true, false, true, 0, false},
        {"menu, offline", MenuConnection, PromptAnswer::No, false, false, false, -1, false},
        {"menu, online, comm.cfg", MenuConnection, PromptAnswer::No, true, true, false, -1, true},
        {"button, comm.cfg, Yes", DataProtection, PromptAnswer::Yes, false, true, true, -1, true},
        {"button, comm.cfg, No", DataProtection, PromptAnswer::No, true, true, true, 1, false},
        {"button, offline, no comm.cfg, No", DataProtection, PromptAnswer::No, false, false, true, 1, false},
    };
    Build();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        f->m_timer->Stop();
        ASSERT_TRUE(WaitHandled());
        std::filesystem::remove(Cfg());
        if (r.cfgBefore)
            PointAt(sim);
        f->m_OnlineConnectActive = r.online;
        prompts.Clear();
        // The consent question gets the row's answer; every other box (a
        // port box of a login that follows) is acknowledged.
        prompts.onMessage = [&](const PromptMessage& m) {
            return m.caption == kConsentCaption ? r.answer : PromptAnswer::Ok;
        };
        switch (r.place) {
        case ComPortResult: f->DispatchResult(LOGIN_TARGET_ERROR_COMPORT, *f->LatestRun()); break;
        case ConnectButton: Click(f->m_buttonConnect); break;
        case MenuConnection: MenuBarItem("K&onfiguration", 0); break;
        case DataProtection: Click(f->m_buttonDataProtect); break;
        }
        int asked = 0;
        for (const std::string& c : prompts.Captions())
            asked += c == kConsentCaption;
        EXPECT_EQ(asked, r.asked ? 1 : 0);
        if (r.exitCode < 0)
            EXPECT_TRUE(prompts.exitCodes.empty());
        else
            EXPECT_EQ(prompts.exitCodes, std::vector<int>{r.exitCode});
        EXPECT_EQ(CfgExists(), r.cfgAfter);
        prompts.onMessage = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return !f->IsRunActive(); }));
        for (ConfigDialogComm* d : OpenPortDialogs())
            d->Destroy();
        ZorPumpEvents();
    }
}

TEST_F(Commands, ARefusalWhileALoginWaitsEndsWithinTheBoundWithThePortClosed)
{
    BuildConnectedToSim();
    StartWaitingLogin();
    ASSERT_TRUE(f->IsWorkerAlive());
    prompts.answers.push_back(PromptAnswer::No);
    const auto t0 = std::chrono::steady_clock::now();
    Click(f->m_buttonDataProtect);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(prompts.exitCodes, std::vector<int>{1});
    EXPECT_LT(ms, ZOR_ConfigMainFrame::CONSENT_STOP_WAIT_MS);
    EXPECT_LT(ms, 2000) << "a login looks at the stop request after each receive";
    EXPECT_FALSE(f->IsWorkerAlive());
    EXPECT_EQ(f->m_Com, nullptr);
    std::unique_ptr<ComThread> again = Hold(sim.Path()); // the port is free
    again->ComClose();
    EXPECT_FALSE(CfgExists());
}

// ---------------------------------------------------------------------------
// Menus, check boxes, about
// ---------------------------------------------------------------------------

TEST_F(Commands, TheFileMenusWithoutAConnection)
{
    Build();
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        prompts.Clear();
        // Saving the record the window marked invalid warns first.
        if (position == 1)
            prompts.answers.push_back(PromptAnswer::Ok);
        f->m_OnlineUpdateActive = true;
        Menu(position);
        EXPECT_FALSE(f->m_OnlineUpdateActive);
        EXPECT_FALSE(f->m_timer->IsRunning());
        EXPECT_EQ(prompts.Captions(), position == 1 ? std::vector<std::string>{"Warnung!"} : std::vector<std::string>{});
    }
}

TEST_F(Commands, TheFileMenusWhileConnected)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        f->m_timer->Stop();
        for (bool online : {true, false}) {
            f->m_OnlineUpdateActive = online;
            Menu(position);
            EXPECT_EQ(f->m_OnlineUpdateActive, online);
            EXPECT_TRUE(f->m_timer->IsRunning());
            EXPECT_EQ(f->m_timer->GetInterval(), 2000);
            EXPECT_FALSE(f->IsWorkerAlive()) << "the worker was stopped first";
        }
    }
}

TEST_F(Commands, ExitNoDoesNothingYesStopsClosesThePortAndTheWindow)
{
    BuildConnectedToSim();
    prompts.answers.push_back(PromptAnswer::No);
    Menu(2);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, "Beenden");
    EXPECT_EQ(prompts.Messages()[0].text, "Wollen Sie das Programm wirklich beenden?");
    EXPECT_EQ(prompts.Messages()[0].parent, nullptr);
    PumpFor(20);
    EXPECT_FALSE(*f->destroyed);

    StartWaitingLogin();
    prompts.answers.push_back(PromptAnswer::Yes);
    Menu(2);
    EXPECT_FALSE(f->IsWorkerAlive());
    std::unique_ptr<ComThread> again = Hold(sim.Path()); // the port can be opened again at once
    again->ComClose();
    ASSERT_TRUE(PumpUntil([&] { return *f->destroyed; }));
    f = nullptr;
}

TEST_F(Commands, ThePreserveBoxWritesNothingWithoutAConnection)
{
    Build();
    f->Config = zorsim::DefaultRecord();
    f->Config.Signature = EE_SIGNATURE_VALID;
    const std::string log = Text(f->m_textCtrlInfo_U);
    f->m_checkBoxPreserveConfig->SetValue(true);
    ZorSendEvent(f, f->m_checkBoxPreserveConfig, wxEVT_COMMAND_CHECKBOX_CLICKED);
    EXPECT_EQ(Text(f->m_textCtrlInfo_U), log);
    for (const std::string& name : home.Entries())
        EXPECT_EQ(name.find(".zcf"), std::string::npos) << name;
}

TEST_F(Commands, TheRecoveryBoxCouplesThePreserveBox)
{
    Build();
    f->m_checkBoxPreserveConfig->SetValue(true);
    f->m_TransferParameters = true;
    f->m_checkBoxForceRecoverFirmware->SetValue(true);
    ZorSendEvent(f, f->m_checkBoxForceRecoverFirmware, wxEVT_COMMAND_CHECKBOX_CLICKED);
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->GetValue());
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->IsEnabled());
    EXPECT_FALSE(f->m_TransferParameters);
    f->m_checkBoxForceRecoverFirmware->SetValue(false);
    ZorSendEvent(f, f->m_checkBoxForceRecoverFirmware, wxEVT_COMMAND_CHECKBOX_CLICKED);
    EXPECT_TRUE(f->m_checkBoxPreserveConfig->IsEnabled());
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->GetValue());
}

TEST_F(Commands, TheAboutBox)
{
    Build();
    prompts.answers.push_back(PromptAnswer::Ok);
    MenuBarItem("&Info", 0);
    ASSERT_EQ(prompts.Messages().size(), 2u);
    const PromptMessage m = prompts.Messages()[1];
    EXPECT_EQ(m.caption, "Über ZOR-Config");
    EXPECT_EQ(m.text.rfind("Version V1.0015", 0), 0u);
    EXPECT_EQ(std::count(m.text.begin(), m.text.end(), '\n'), 3);
    EXPECT_EQ(m.icon, PromptIcon::Information);
    EXPECT_EQ(m.parent, static_cast<wxWindow*>(f));
}

// ---------------------------------------------------------------------------
// A firmware download is never cut off halfway
// ---------------------------------------------------------------------------

class DownloadGuard : public Commands {
protected:
    // Connected to a paced controller, a 32 KiB download under way.
    void StartDownload()
    {
        // Every byte takes its time on the line: a record of 2048 bytes is
        // 180 ms at 115200 baud, longer than the shortened answer wait; the
        // receive time-out T is therefore 500 ms here (the design's: 1000).
        ZOR_ConfigMainFrame::TestStartHooks().runTiming.link.recv_timeout_ms = 500;
        sim.SetPaced(true);
        BuildConnectedToSim();
        ASSERT_TRUE(Connect());
        f->m_timer->Stop();
        ASSERT_TRUE(WaitHandled());
        FW_Header_t fw = zorsim::DefaultFwHeader();
        fw.FW_Size = 0x8000;
        image.resize(0x8000);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(i ^ (i >> 8));
        zortest::WriteUpdateFile(home.file("fw.zfw"), fw, image);
        f->m_textCtrlFile->SetValue(wxString::FromUTF8(home.file("fw.zfw")));
        f->m_FW_FileheaderFile = fw;
        f->m_buttonConnect->SetLabel(wxT("Abort"));
        f->StartThreadJob(WRITE_FILE);
        ASSERT_TRUE(f->IsDownloadActive());
        ASSERT_TRUE(PumpUntil([&] { return sim.Frames().size() >= 1; }));
    }

    std::vector<uint8_t> Flash() const
    {
        const std::vector<uint8_t> flash = sim.Flash();
        return std::vector<uint8_t>(flash.begin() + 0x1000, flash.begin() + 0x1000 + image.size());
    }

    std::vector<uint8_t> image;
};

TEST_F(DownloadGuard, NothingThatWouldCutItOffCanBeUsedAndItEndsWithTheImageInFlash)
{
    StartDownload();
    EXPECT_FALSE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_FALSE(f->m_buttonRead->IsEnabled());
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    EXPECT_FALSE(f->m_buttonDataProtect->IsEnabled());
    for (int position : {0, 1, 2})
        EXPECT_FALSE(f->m_menuFile->FindItemByPosition(position)->IsEnabled()) << position;
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled()) << "\"Abort\" stays";

    // The handlers themselves do nothing either (an accelerator, a queued click).
    Menu(0);
    Menu(1);
    Menu(2);
    Click(f->m_buttonRead);
    Click(f->m_buttonWrite);
    Click(f->m_buttonDataProtect);
    EXPECT_TRUE(f->IsWorkerAlive());
    EXPECT_TRUE(prompts.records.empty());

    // A request to close the window is refused with a message.
    prompts.answers.push_back(PromptAnswer::Ok);
    EXPECT_FALSE(f->Close(false));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Warning);
    PumpFor(20);
    EXPECT_FALSE(*f->destroyed);
    EXPECT_TRUE(f->IsWorkerAlive());

    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    EXPECT_EQ(Flash(), image);
    EXPECT_TRUE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_TRUE(f->m_buttonDataProtect->IsEnabled());
    EXPECT_TRUE(f->m_menuFile->FindItemByPosition(2)->IsEnabled());
}

TEST_F(DownloadGuard, ARefusedConsentWaitsForTheDownloadBeforeTheProcessEnds)
{
    StartDownload();
    std::filesystem::remove(Cfg());
    f->m_OnlineConnectActive = true;
    prompts.answers.push_back(PromptAnswer::No);
    MenuBarItem("K&onfiguration", 0); // "USB-Verbindung": online without comm.cfg, the consent
    EXPECT_EQ(prompts.exitCodes, std::vector<int>{0});
    EXPECT_FALSE(f->IsWorkerAlive());
    EXPECT_EQ(Flash(), image) << "the download ran to its end";
    EXPECT_EQ(f->m_Com, nullptr) << "then the port was closed";
    PumpFor(50);
    for (ConfigDialogComm* d : OpenPortDialogs())
        d->Destroy();
}

TEST_F(DownloadGuard, AbortWithNoGoesOn)
{
    StartDownload();
    prompts.answers.push_back(PromptAnswer::No);
    Click(f->m_buttonConnect);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].buttons, PromptButtons::YesNo);
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    EXPECT_EQ(Flash(), image);
}

TEST_F(DownloadGuard, AbortWithYesStopsWithinOneRecordsTimeOut)
{
    StartDownload();
    prompts.answers.push_back(PromptAnswer::Yes);
    prompts.answers.push_back(PromptAnswer::Ok); // the lost-link box of WRITE_FILE_ERROR
    Click(f->m_buttonConnect);
    const std::size_t frames = sim.Frames().size();
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !f->IsWorkerAlive(); }));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    // At most the record on the line (2054 bytes at 115200: 180 ms) and
    // its answer's time-out (2 T = 1000 ms).
    EXPECT_LT(ms, 1500);
    EXPECT_LE(sim.Frames().size(), frames + 1);
    ASSERT_TRUE(WaitHandled());
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_ERROR);
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{"Update abbrechen", "Fehler!!!"}));
    EXPECT_NE(Flash(), image);
}

} // namespace
