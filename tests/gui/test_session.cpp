// The session in the real main window against the controller simulator:
// start-up, the connect sequence and its other roads, the program-end
// gates, the result dispatch's rows and the faults mended in it.
#include "SessionTestSupport.h"
#include "TestUpdateFile.h"

#include "BootProtocol.h"
#include "ControllerTypes.h"
#include "RunBody.h"

#include <wx/hyperlink.h>

using namespace sessiontest;

namespace {

const wxColour kGreen(0, 255, 0);
const wxColour kYellow(255, 255, 0);
const wxColour kRedOrange(255, 63, 0);

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

class StartUp : public SessionTest {};

TEST_F(StartUp, InitialStatesAndTheOfflineNotice)
{
    Build(false);
    // The offline notice came while the window was built, before its first run.
    ASSERT_EQ(prompts.Captions().size(), 1u);
    EXPECT_EQ(prompts.Captions()[0], "Info_");
    EXPECT_EQ(prompts.Messages()[0].text, "Offline-Modus!\nKeine Internet-Verbindung");
    EXPECT_EQ(prompts.Messages()[0].parent, static_cast<wxWindow*>(f));
    EXPECT_FALSE(f->m_OnlineUpdateActive);
    EXPECT_FALSE(f->m_OnlineConnectActive);
    EXPECT_TRUE(f->m_NoInternet);

    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_FALSE(f->m_buttonUpdate->IsEnabled());
    EXPECT_FALSE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_FALSE(f->m_buttonRegisterUpdateOnline->IsEnabled());
    EXPECT_FALSE(f->m_checkBoxF3CAuro->IsEnabled());
    EXPECT_FALSE(f->m_spinCtrlPpmPeriod->IsEnabled());
    EXPECT_TRUE(f->m_checkBoxUserView->GetValue());
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->GetValue());
    EXPECT_FALSE(f->m_hyperlinkMailTo->IsShown());
    EXPECT_FALSE(f->m_textCtrlStatus->IsEditable());
    EXPECT_FALSE(f->m_textCtrlStatusSmall->IsEditable());
    EXPECT_FALSE(f->m_textCtrlVersionU->IsEditable());
    EXPECT_FALSE(f->m_textCtrlSerialU->IsEditable());
    EXPECT_EQ(U8(f->m_buttonConnect->GetToolTipText()), "Hier Klicken und Regler/Gerät anklemmen");
    EXPECT_EQ(U8(f->m_buttonWrite->GetToolTipText()), "Scheibe alle Einstellungen ins Gerät zurück");
    EXPECT_NE(f->m_bitmapLogo, nullptr);
    EXPECT_FALSE(f->m_bitmapLogo->IsEnabled());
    EXPECT_NE(f->m_timer, nullptr);
    EXPECT_FALSE(f->m_timer->IsRunning());

    EXPECT_EQ(f->m_Baud, 9600u);
    EXPECT_EQ(f->Config.Id, EE_ID_INVALID);
    EXPECT_EQ(f->Config.Signature, EE_SIGNATURE_INVALID);
    EXPECT_EQ(f->Config.Crc, EE_CRC_MARKER_INVALID);
    EXPECT_EQ(U8(f->m_StringSerial), "0");
    EXPECT_EQ(f->m_CurLimitFakt, 1);
    EXPECT_EQ(f->m_reservedTeleType, -1);
    EXPECT_EQ(U8(f->m_PortalURL).find("/index.php?controller=Products&action=user_product_login&Id=") != std::string::npos,
              true);
    EXPECT_EQ(f->SpinUpChoicesCompare[HELI_MIDDLE_IDX].SpinUpRun, 20);
    EXPECT_EQ(f->GovernorSetP[9].Pt1Gain, 150);
    EXPECT_EQ(f->GovernorSetI[5], 10);
    EXPECT_EQ(f->TargetSpecificUserPGain, 4);
    EXPECT_EQ(f->TargetSpecificUserIGain, 3);
    EXPECT_TRUE(WaitHandled());
}

TEST_F(StartUp, TheNewsProbeDecidesOnlineOrOffline)
{
    struct Row {
        const char* answer;
        bool online;
        const char* caption; // null: no box
        const char* text;
    };
    const Row rows[] = {
        {"<no news>", true, nullptr, ""},
        {"", false, "Info", "Offline-Modus!\nKeine Internet-Verbindung"},
        {"<>Neue Firmware für Ihren Regler", true, "Info", "Neue Firmware für Ihren Regler"},
        {"HttpSendRequest failed", false, "Info_", "Offline-Modus!\nKeine Internet-Verbindung"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        ZOR_ConfigMainFrame::TestStartHooks().newsAnswer = std::string(r.answer);
        prompts.Clear();
        if (r.caption)
            prompts.answers.push_back(PromptAnswer::Ok);
        f = new SessionFrame;
        ASSERT_EQ(prompts.Messages().size(), r.caption ? 1u : 0u);
        if (r.caption) {
            EXPECT_EQ(prompts.Messages()[0].caption, r.caption);
            EXPECT_EQ(prompts.Messages()[0].text, r.text);
            EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Information);
        }
        EXPECT_EQ(U8(f->m_latest_news), r.answer);
        EXPECT_EQ(f->m_OnlineUpdateActive, r.online);
        EXPECT_EQ(f->m_OnlineConnectActive, r.online);
        EXPECT_EQ(f->m_NoInternet, !r.online);
        // Online without comm.cfg, the first run's end asks for the consent;
        // Yes leaves an empty comm.cfg, so the login after the cancelled
        // dialog fails to open a port.
        if (r.online) {
            prompts.answers.push_back(PromptAnswer::Yes);
            prompts.answers.push_back(PromptAnswer::Ok);
        }
        ASSERT_TRUE(WaitHandled());
        if (r.online) {
            const std::vector<std::string> captions = prompts.Captions();
            ASSERT_EQ(captions.size(), r.caption ? 3u : 2u);
            EXPECT_EQ(captions[captions.size() - 2], "Achtung: Datenschutz");
            EXPECT_EQ(captions.back(), "Fehler: USB-COM Schnittstelle");
            EXPECT_TRUE(CfgExists());
            EXPECT_EQ(zortest::ReadFileBytes(Cfg()), "");
            EXPECT_EQ(Text(f->m_textCtrlStatus), kFailedConnect);
            std::filesystem::remove(Cfg());
        }
        DestroyFrame();
    }
}

TEST_F(StartUp, WithoutCommConfigTheModalDialogComesOnceAndACancelStartsNothing)
{
    Build();
    // Offline: no consent question, the modal dialog.
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Info_"});
    EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"ConfigDialogComm"});
    EXPECT_EQ(f->m_CommandResult, LOGIN_TARGET_ERROR_COMPORT);
    const std::uint64_t runs = f->LatestRun()->id;
    PumpFor(200);
    EXPECT_EQ(f->LatestRun()->id, runs) << "a cancelled dialog starts no login";
    EXPECT_EQ(prompts.Dialogs().size(), 1u);
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_EQ(Label(f->m_buttonConnect), "Verbinden");
    EXPECT_EQ(f->m_Command, DONE);
    EXPECT_FALSE(CfgExists());
}

TEST_F(StartUp, WithAGoodPortTheFirstRunOpensItAndEnablesConnect)
{
    PointAt(sim);
    Build();
    EXPECT_EQ(f->m_CommandResult, LOGIN_TARGET_ABORT);
    ASSERT_NE(f->m_Com, nullptr);
    EXPECT_EQ(f->m_com_device_name, sim.Path());
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_EQ(sim.ReceivedCount(), 0u) << "the first run only opens the port";
    EXPECT_TRUE(prompts.Dialogs().empty());
}

TEST_F(StartUp, WithAMissingDeviceThePortBoxAndTheFailedConnect)
{
    zortest::WriteFileBytes(Cfg(), home.file("ttyGone"));
    prompts.answers.push_back(PromptAnswer::Ok); // the port box
    Build();
    const std::vector<PromptMessage> boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "Fehler: USB-COM Schnittstelle");
    EXPECT_EQ(boxes[1].text.rfind("USB-COM-Schnittstelle könnte nicht geöffnet werden\nBitte überprüfen Sie Ihre "
                                  "COM-Port Einstellungen\nIst der USB-Adapter angesteckt?\n",
                                  0),
              0u);
    EXPECT_NE(boxes[1].text.find("existiert nicht"), std::string::npos) << boxes[1].text;
    EXPECT_EQ(f->m_CommandResult, LOGIN_TARGET_ERROR);
    EXPECT_EQ(f->m_Com, nullptr) << "the failed session is closed";
    EXPECT_EQ(Text(f->m_textCtrlStatus), kFailedConnect);
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "error!");
    EXPECT_EQ(Label(f->m_buttonConnect), "neu verbinden");
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
}

// ---------------------------------------------------------------------------
// The connect sequence
// ---------------------------------------------------------------------------

class ConnectRoad : public SessionTest {};

TEST_F(ConnectRoad, StatusTextsTheFieldsAndTheRecordInOrder)
{
    BuildConnectedToSim();
    Click(f->m_buttonConnect);
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "connect");
    EXPECT_EQ(Label(f->m_buttonConnect), "Abbruch");
    EXPECT_EQ(f->LatestRun()->state.command, LOGIN_TARGET);

    // The notice: yellow, "Verbindungsaufbau: Bitte warten".
    ASSERT_TRUE(PumpUntil([&] { return Text(f->m_textCtrlInfo_U).find("Verbindungsaufbau") != std::string::npos; }));
    EXPECT_EQ(f->m_textCtrlStatusSmall->GetBackgroundColour(), kYellow);

    ASSERT_TRUE(WaitHandledRun(LINK_CHECK));
    f->m_timer->Stop();
    const std::string log = Text(f->m_textCtrlInfo_U);
    const std::size_t wait = log.find("Verbindungsaufbau: Bitte warten\n");
    const std::size_t hw = log.find("Lese Hardware-Informationen\n");
    const std::size_t fwInfo = log.find("Lese Firmware-Info...\n");
    const std::size_t ee = log.find("Read EE-Prom firsttime\n");
    const std::size_t connected = log.find("Verbindung hergestellt\n");
    ASSERT_NE(wait, std::string::npos) << log;
    ASSERT_NE(hw, std::string::npos) << log;
    ASSERT_NE(fwInfo, std::string::npos) << log;
    ASSERT_NE(ee, std::string::npos) << log;
    ASSERT_NE(connected, std::string::npos) << log;
    EXPECT_LT(wait, hw);
    EXPECT_LT(hw, fwInfo);
    EXPECT_LT(fwInfo, ee);
    EXPECT_LT(ee, connected);

    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
    EXPECT_EQ(f->m_textCtrlStatusSmall->GetBackgroundColour(), kGreen);
    EXPECT_EQ(f->m_textCtrlStatus->GetBackgroundColour(), kGreen);
    EXPECT_EQ(Label(f->m_buttonConnect), "Neu verbinden");
    EXPECT_TRUE(f->m_connect_status);
    EXPECT_TRUE(f->m_ConfigGotten);
    const Boot_Header_t hwh = sim.HwHeader();
    EXPECT_EQ(Text(f->m_textCtrlType), LookupFirmwareType(0x2051, 0x135, hwh).text);
    EXPECT_EQ(Text(f->m_textCtrlFWVersion), "1.03600");
    EXPECT_EQ(Text(f->m_textCtrlVersionU), "1.03600");
    EXPECT_EQ(Text(f->m_textCtrlSerialNr), "4711");
    EXPECT_EQ(Text(f->m_textCtrlSerialU), "4711");
    EXPECT_TRUE(f->m_buttonRead->IsEnabled());
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());
    EXPECT_TRUE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_TRUE(SameBytes(f->Config, sim.ConfigArea())) << "the record the run handed over";
    EXPECT_EQ(f->m_Baud, 115200u);

    // The device saw the login, both headers twice, the record twice, then
    // the first link check.
    const std::vector<uint8_t> c = sim.Commands();
    const std::vector<uint8_t> expect = {COM_CMD_BAUD_QUERY, COM_CMD_BAUD_SWITCH, COM_CMD_HW_INFO, COM_CMD_FW_INFO,
                                         COM_CMD_INIT_EE,    COM_CMD_READ_EE,     COM_CMD_HW_INFO, COM_CMD_FW_INFO,
                                         COM_CMD_READ_EE,    COM_LOGIN};
    EXPECT_EQ(c, expect);
    EXPECT_EQ(f->LatestRun()->state.command, LINK_CHECK);
    EXPECT_EQ(f->m_CommandResult, LINK_CHECK_DONE);
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(ConnectRoad, TheKeepAliveCycleRunsOnTheTimer)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(f->m_timer->IsRunning());
    EXPECT_EQ(f->m_timer->GetInterval(), 2000);
    f->m_timer->Stop();
    const std::size_t checks = CountCommand(COM_LOGIN);
    const std::uint64_t id = f->LatestRun()->id;
    f->m_timer->Notify();
    EXPECT_FALSE(f->m_buttonConnect->IsEnabled());
    ASSERT_TRUE(PumpUntil([&] { return f->LatestRun()->id > id && !f->IsRunActive(); }));
    EXPECT_EQ(f->LatestRun()->state.command, LINK_CHECK);
    EXPECT_EQ(CountCommand(COM_LOGIN), checks + 1);
    EXPECT_TRUE(f->m_timer->IsRunning());
}

TEST_F(ConnectRoad, AControllerStillLoggedInAt115200SkipsTheLogin)
{
    BuildConnectedToSim();
    sim.SetBaud(115200);
    sim.SetLoginState(zorsim::LoginState::LoggedIn);
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    EXPECT_EQ(Text(f->m_textCtrlInfo_U).find("Warte auf Reaktion"), std::string::npos);
    EXPECT_TRUE(f->m_connect_status);
    EXPECT_TRUE(SameBytes(f->Config, sim.ConfigArea()));
}

TEST_F(ConnectRoad, RecoveryReadsOnlyTheHardwareHeader)
{
    BuildConnectedToSim();
    f->m_checkBoxForceRecoverFirmware->SetValue(true);
    Click(f->m_buttonConnect);
    ASSERT_TRUE(PumpUntil([&] { return Text(f->m_textCtrlStatus).find("Parameter gesperrt") != std::string::npos; }));
    const std::string status = Text(f->m_textCtrlStatus);
    EXPECT_NE(status.find("Recovery Modus!!!\nKeine vollwertige Verbinung\nnur für Firmware-Recover Hardware ohne "
                          "parametrierung\nParameter gesperrt"),
              std::string::npos)
        << status;
    ASSERT_TRUE(WaitHandledRun(LINK_CHECK));
    f->m_timer->Stop();
    EXPECT_EQ(CountCommand(COM_CMD_FW_INFO), 0u);
    EXPECT_EQ(CountCommand(COM_CMD_READ_EE), 0u);
    EXPECT_EQ(CountCommand(COM_CMD_HW_INFO), 2u);
    EXPECT_TRUE(f->m_connect_status);
    EXPECT_EQ(Label(f->m_buttonConnect), "Neu verbinden");
    EXPECT_FALSE(f->m_ConfigGotten);
    EXPECT_EQ(f->Config.Id, EE_ID_INVALID);
}

TEST_F(ConnectRoad, ADeviceThatIsNoSpeedControllerLocksThePages)
{
    Boot_Header_t hw = sim.HwHeader();
    hw.HW_Type = 0xC0000000u;
    hw.HW_Variant = 0;
    sim.SetHwHeader(hw);
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    EXPECT_EQ(CountCommand(COM_CMD_INIT_EE), 0u) << "no record on this device";
    EXPECT_NE(Text(f->m_textCtrlStatus).find("Kein Speedcontroller angeschlossen,\nParameter werden gesperrt!"),
              std::string::npos);
    EXPECT_TRUE(f->m_checkBoxForceRecoverFirmware->GetValue());
    EXPECT_FALSE(f->m_buttonRead->IsEnabled());
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    EXPECT_FALSE(f->m_panelGeneral->IsEnabled());
    EXPECT_TRUE(f->m_timer->IsRunning() || f->LatestRun()->state.command == LINK_CHECK);
}

TEST_F(ConnectRoad, HeadersOfAnotherDevice)
{
    FW_Header_t fw = sim.FwHeader();
    fw.FW_SerialNumber = 12;
    sim.SetFwHeader(fw);
    BuildConnectedToSim();
    f->m_checkBoxPreserveConfig->SetValue(true);
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    EXPECT_EQ(Text(f->m_textCtrlVersionU), "  Not Valid!");
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->GetValue());
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->IsEnabled());
    EXPECT_FALSE(f->m_FW_ValidForHW);
    EXPECT_EQ(Text(f->m_textCtrlSerialNr), "Fw!=Hw: 4711");
}

// The program-end gates of the connect end and of a read.
TEST_F(ConnectRoad, ProgramEndGatesOfTheConnect)
{
    struct Row {
        const char* name;
        std::uint8_t dataSetVersion;
        std::uint32_t firmware;
        std::uint16_t signature;
        const char* warning; // null: goes on
    };
    const Row rows[] = {
        {"DSV 9, 1.03229", 9, 103229, EE_SIGNATURE_VALID, nullptr},
        {"DSV 10", 10, 103600, EE_SIGNATURE_VALID, "zu alt, bitte nutzen sie das neueste Tool"},
        {"firmware 1.03228", 7, 103228, EE_SIGNATURE_VALID, "Bitte updaten sie Ihre Geräte-Firmware"},
        {"signature", 7, 103600, 0x1234, "Bitte updaten sie Ihre Geräte-Firmware"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EEConfig rec = zorsim::DefaultRecord();
        rec.DataSetVersion = r.dataSetVersion;
        rec.Signature = r.signature;
        sim.SetRecord(rec);
        FW_Header_t fw = zorsim::DefaultFwHeader();
        fw.FW_Version = r.firmware;
        sim.SetFwHeader(fw);
        sim.SetLoginState(zorsim::LoginState::Waiting);
        sim.SetBaud(9600);
        BuildConnectedToSim();
        // The compatibility check may raise its own box first.
        prompts.onMessage = [](const PromptMessage&) { return PromptAnswer::Ok; };
        Click(f->m_buttonConnect);
        if (r.warning) {
            ASSERT_TRUE(PumpUntil([&] { return *f->destroyed; })) << "the window closes";
            const std::vector<PromptMessage> boxes = prompts.Messages();
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back().caption, "Warnung!!!");
            EXPECT_NE(boxes.back().text.find(r.warning), std::string::npos);
            f = nullptr;
            ZorPumpEvents();
        } else {
            ASSERT_TRUE(WaitHandledRun(LINK_CHECK));
            for (const std::string& c : prompts.Captions())
                EXPECT_NE(c, "Warnung!!!");
            EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
            DestroyFrame();
        }
        prompts.onMessage = nullptr;
    }
}

TEST_F(ConnectRoad, ProgramEndGatesOfARead)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    struct Row {
        const char* name;
        std::uint8_t dataSetVersion;
        bool ends;
    };
    const Row rows[] = {{"DSV 5", 5, false}, {"DSV 9", 9, false}, {"DSV 4", 4, true}, {"DSV 10", 10, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        f->m_timer->Stop();
        ASSERT_TRUE(WaitHandled());
        EEConfig rec = zorsim::DefaultRecord();
        rec.DataSetVersion = r.dataSetVersion;
        sim.SetRecord(rec);
        prompts.Clear();
        prompts.onMessage = [](const PromptMessage&) { return PromptAnswer::Ok; }; // and the compatibility box
        Click(f->m_buttonRead);
        EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "read...");
        EXPECT_FALSE(f->m_buttonRead->IsEnabled());
        if (r.ends) {
            ASSERT_TRUE(PumpUntil([&] { return *f->destroyed; }));
            ASSERT_FALSE(prompts.Captions().empty());
            EXPECT_EQ(prompts.Captions().back(), "Warnung!!!");
            f = nullptr;
            ZorPumpEvents();
            return;
        }
        ASSERT_TRUE(WaitHandledRun(READ_EEPROM));
        for (const std::string& c : prompts.Captions())
            EXPECT_NE(c, "Warnung!!!");
        EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
        EXPECT_EQ(Text(f->m_textCtrlStatus), "Parameter vom Regler gelesen\n");
        EXPECT_TRUE(f->m_buttonRead->IsEnabled());
        EXPECT_TRUE(f->m_buttonWrite->IsEnabled());
        EXPECT_EQ(f->m_Command, LINK_CHECK);
        EXPECT_TRUE(f->m_timer->IsRunning());
    }
}

TEST_F(ConnectRoad, AReadOfAnInconsistentRecordSaysFehler)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    EEConfig rec = zorsim::DefaultRecord();
    rec.StickRange = 100;
    rec.DataSetVersion = 20; // no version test for an inconsistent record
    sim.SetRecord(rec);
    prompts.onMessage = [](const PromptMessage&) { return PromptAnswer::Ok; }; // the compatibility box
    Click(f->m_buttonRead);
    ASSERT_TRUE(WaitHandledRun(READ_EEPROM));
    EXPECT_FALSE(*f->destroyed);
    for (const std::string& c : prompts.Captions())
        EXPECT_NE(c, "Warnung!!!") << "no version test for an inconsistent record";
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "Fehler");
    EXPECT_EQ(Text(f->m_textCtrlStatus), "die aktuellen Parameter sind nicht konsistent!\nVerbindungsproblem!!\n");
    EXPECT_EQ(f->m_textCtrlStatusSmall->GetBackgroundColour(), kYellow);
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    EXPECT_FALSE(f->m_ConfigGotten);
    EXPECT_EQ(f->m_Command, LINK_CHECK);
}

// ---------------------------------------------------------------------------
// Stale events and the rows without a reaction
// ---------------------------------------------------------------------------

class StaleEvents : public SessionTest {};

TEST_F(StaleEvents, AnOvertakenRunsEndIsDroppedAndTheNewRunsEndIsHandledOnce)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    zorsim::Faults silent;
    silent.silent_from_command = COM_LOGIN;
    sim.SetFaults(silent);
    // Two link checks that both fail; the first one's end is still queued
    // when the second starts.
    f->StartThreadJob(LINK_CHECK);
    const std::uint64_t first = f->LatestRun()->id;
    ASSERT_TRUE(zorsim::ControllerSim::WaitUntil([&] { return f->LatestRun()->finished.load(); }, 10000));
    sim.SetFaults(silent);
    f->StartThreadJob(LINK_CHECK);
    EXPECT_GT(f->LatestRun()->id, first);
    prompts.answers.push_back(PromptAnswer::Ok);
    ASSERT_TRUE(WaitHandled());
    PumpFor(100);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Fehler!!!"}) << "one lost-link box";
    EXPECT_EQ(f->m_Com, nullptr);
}

TEST_F(StaleEvents, AStoppedLoginsNoticeIsDroppedAndTheStopReturnsAtOnce)
{
    BuildConnectedToSim();
    Click(f->m_buttonConnect);
    // Wait (without handling events) until the login posted its notice.
    ASSERT_TRUE(zorsim::ControllerSim::WaitUntil(
        [&] {
            const auto* run = f->LatestRun();
            std::lock_guard<std::mutex> g(const_cast<ZOR_ConfigMainFrame::WorkerRun*>(run)->lock);
            return run->noticePosted;
        },
        10000));
    const auto t0 = std::chrono::steady_clock::now();
    f->StopLiveWorker();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 500);
    const std::vector<uint8_t> commands = sim.Commands();
    ASSERT_TRUE(WaitHandled());
    EXPECT_EQ(Text(f->m_textCtrlInfo_U).find("Verbindungsaufbau: Bitte warten"), std::string::npos)
        << "the notice was dropped";
    EXPECT_EQ(Text(f->m_textCtrlStatus), kFailedConnect);
    EXPECT_TRUE(commands.empty()) << "nothing after the login";
    EXPECT_EQ(sim.Commands(), commands);
}

TEST_F(StaleEvents, ResultsWithoutAReactionChangeNothing)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    const auto snapshot = [&] {
        return std::vector<std::string>{Text(f->m_textCtrlStatus),
                                        Text(f->m_textCtrlStatusSmall),
                                        Label(f->m_buttonConnect),
                                        std::to_string(f->m_buttonConnect->IsEnabled()),
                                        std::to_string(f->m_buttonRead->IsEnabled()),
                                        std::to_string(f->m_buttonWrite->IsEnabled()),
                                        std::to_string(f->m_Command.load()),
                                        std::to_string(f->m_Com != nullptr),
                                        std::to_string(f->m_timer->IsRunning()),
                                        std::to_string(f->LatestRun()->id)};
    };
    const std::vector<std::string> before = snapshot();
    for (int r : {-1, 0, 3, 7, 9, 17, 19, 34 + 1, 99}) {
        SCOPED_TRACE(r);
        f->DispatchResult(r, *f->LatestRun());
        PumpFor(10);
        EXPECT_EQ(snapshot(), before);
    }
    // An end event of a run that is not the latest changes nothing either.
    WorkerEvent stale(THREAD_END_EVT);
    stale.runId = f->LatestRun()->id - 1;
    stale.SetInt(LINK_CHECK_ERROR);
    f->OnThreadEndEvent(stale);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(prompts.records.empty());
}

// ---------------------------------------------------------------------------
// Rows and faults of the dispatch
// ---------------------------------------------------------------------------

class DispatchRows : public SessionTest {};

TEST_F(DispatchRows, AWriteTheControllerRefusesForItsLengthIsShownAndTheCycleGoesOn)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    zorsim::Faults f380;
    f380.write_count = 380;
    sim.SetFaults(f380);
    f->StartThreadJob(WRITE_EEPROM);
    ASSERT_TRUE(WaitHandledRun(WRITE_EEPROM));
    EXPECT_EQ(f->m_CommandResult, UNKNOW_RESULT);
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "error!");
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Fehler beim Rückschreiben! Bitte neue Verbindung aufbauen!\n");
    EXPECT_EQ(Label(f->m_buttonConnect), "neu verbinden");
    EXPECT_EQ(f->m_Command, LINK_CHECK);
    EXPECT_TRUE(f->m_timer->IsRunning());
    EXPECT_EQ(f->m_timer->GetInterval(), 2000);
    EXPECT_NE(f->m_Com, nullptr) << "nothing failed on the port";
}

TEST_F(DispatchRows, AnUpdateFileThatCannotBeOpenedRestoresTheButtonsAndKeepsTheSession)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    f->m_textCtrlFile->SetValue(wxString::FromUTF8(home.file("gone.zfw")));
    f->m_buttonConnect->SetLabel(wxT("Abort"));
    f->m_buttonUpdate->Enable(false);
    f->StartThreadJob(WRITE_FILE);
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE));
    EXPECT_EQ(f->m_CommandResult, static_cast<ComResult_t>(WRITE_FILE_NOT_OPENED));
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "error!");
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Update konnte nicht aus temp-Puffer geladen werden: File-I/O-Error!");
    EXPECT_EQ(Label(f->m_buttonConnect), "Neu verbinden");
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_TRUE(f->m_buttonUpdate->IsEnabled());
    EXPECT_NE(f->m_Com, nullptr);
    EXPECT_EQ(f->m_Command, LINK_CHECK);
    EXPECT_TRUE(f->m_timer->IsRunning());
    EXPECT_TRUE(f->m_buttonRead->IsEnabled()) << "usable again after the download's end";
}

TEST_F(DispatchRows, AHardwareHeaderThatCannotBeReadIsALostLink)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    zorsim::Faults f10;
    f10.hw_header_bytes = 10;
    sim.SetFaults(f10);
    prompts.answers.push_back(PromptAnswer::Ok);
    f->StartThreadJob(READ_TARGET_HW_INFO);
    ASSERT_TRUE(WaitHandledRun(READ_TARGET_HW_INFO));
    EXPECT_EQ(f->m_CommandResult, READ_TARGET_HW_INFO_ERROR);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Fehler!!!"});
    EXPECT_EQ(Label(f->m_buttonConnect), "Verbinden");
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_EQ(f->m_Com, nullptr);
}

TEST_F(DispatchRows, AFirmwareUpdateTakesTheNewVersionVariantAndRecordLength)
{
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    f->m_timer->Stop();
    FW_Header_t newFw = zorsim::DefaultFwHeader();
    newFw.FW_Version = 103700;
    newFw.FW_Variant = 0x80000135u;
    newFw.FW_EESize = 380;
    newFw.FW_Size = 3000;
    sim.SetFirmwareAfterDownload(newFw, zorsim::FactoryArea(380));
    const std::string path = home.file("new.zfw");
    zortest::WriteUpdateFile(path, newFw, std::vector<uint8_t>(3000, 0x5A));
    f->m_FW_FileheaderFile = newFw;
    f->m_textCtrlFile->SetValue(wxString::FromUTF8(path));
    f->m_textCtrlVersionAvail->SetValue(wxT("1.03700"));
    f->m_checkBoxForceRecoverFirmware->SetValue(true);
    f->m_file_path_selected = true;

    f->StartThreadJob(WRITE_FILE);
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE));
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    EXPECT_TRUE(f->m_DownloadSuccess);
    EXPECT_FALSE(f->m_file_path_selected);
    EXPECT_EQ(Label(f->m_buttonConnect), "neu verbinden");
    EXPECT_EQ(Text(f->m_textCtrlVersionU), "1.03700");
    EXPECT_EQ(Text(f->m_textCtrlFWVersion), "1.03700");
    EXPECT_EQ(Text(f->m_textCtrlVersionAvail), "");
    EXPECT_EQ(f->m_FW_FileheaderTarget.FW_Version, 103700u);
    EXPECT_EQ(f->m_FW_FileheaderTarget.FW_Variant, 0x80000135u);
    EXPECT_EQ(f->m_FW_FileheaderTarget.FW_EESize, 380) << "the next write uses the new record length";
    EXPECT_NE(Text(f->m_textCtrlInfo_U).find("\nUpdatevorgang abgeschlossen!\n"), std::string::npos);
    EXPECT_FALSE(f->m_checkBoxForceRecoverFirmware->GetValue());
    EXPECT_EQ(f->m_Command, LINK_CHECK);
    EXPECT_TRUE(f->m_timer->IsRunning());
    const std::vector<uint8_t> area = zorsim::FactoryArea(380);
    EXPECT_EQ(std::memcmp(&f->Config, area.data(), 380), 0) << "the record read back";
}

} // namespace
