// The connect sequence without a window, against the controller simulator:
// its texts and fields in order, its other roads (still logged in, recovery,
// a device without a record, headers of another device), the program-end
// gates of the connect and of a read, the reactions to a refused write, an
// update file that is gone, a hardware header that cannot be read and a
// firmware update, and what becomes of a run that a user's command overtakes.
#include "SessionRoadSupport.h"

#include "ControllerTypes.h"
#include "TestUpdateFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <tuple>

using namespace sessiontest;

namespace {

// These texts are compared whole, line breaks included. kReadText serves both gate tests: a good
// read must end with it, while a connect stopped by a warning must not show it.
const char* const kReadText = "Parameter vom Regler gelesen\n";
const char* const kInconsistentText = "die aktuellen Parameter sind nicht konsistent!\nVerbindungsproblem!!\n";
const char* const kWriteFailedText = "Fehler beim Rückschreiben! Bitte neue Verbindung aufbauen!\n";

// Counts a byte value anywhere in the received stream, not commands, so a data byte of the same
// value counts too. The result is therefore useful as growth over an earlier count, not as an
// absolute number.
std::size_t CountReceived(const zorsim::ControllerSim& sim, uint8_t byte)
{
    std::size_t n = 0;
    for (uint8_t b : sim.Received())
        n += b == byte;
    return n;
}

// ---------------------------------------------------------------------------
// The connect sequence and its roads
// ---------------------------------------------------------------------------

class ConnectRoad : public SessionRoadTest {};

TEST_F(ConnectRoad, StatusTextsTheFieldsAndTheRecordInOrder)
{
    BeginWithSim();
    FreezeTimer();
    session->Command(UserCommand::Connect);
    // No event has been pumped yet, so Command itself must have set the text, turned the button
    // into "Abbruch" and started the login run.
    EXPECT_EQ(win.view.statusSmall.text, "connect");
    EXPECT_EQ(win.view.connect.label, "Abbruch");
    EXPECT_EQ(session->ActiveCommand(), LOGIN_TARGET);
    // Both conditions are needed: the connect is a chain of runs, and an idle session alone could
    // also be the end of an earlier one. The link check is the last link of the chain.
    ASSERT_TRUE(PumpUntil([&] { return session->LatestCommand() == LINK_CHECK && !session->RunActive(); }));

    // The notice: the fields turn yellow, "Verbindungsaufbau: Bitte warten".
    const SessionView* notice
        = log.First([](const SessionView& v) { return Has(v.info.text, "Verbindungsaufbau: Bitte warten"); });
    // The notice has to be looked up in the log of past views, because the fields have turned
    // green by now. The assertion also guards the pointer that the next lines follow.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->statusSmall.background, kYellow);
    EXPECT_EQ(notice->status.background, kYellow);
    EXPECT_EQ(notice->info.background, kYellow);

    // The update log tells the steps in their order.
    const std::string& info = win.view.info.text;
    const std::size_t wait = info.find("Verbindungsaufbau: Bitte warten\n");
    const std::size_t hw = info.find("Lese Hardware-Informationen\n");
    const std::size_t fwInfo = info.find("Lese Firmware-Info...\n");
    const std::size_t ee = info.find("Read EE-Prom firsttime\n");
    const std::size_t connected = info.find("Verbindung hergestellt\n");
    // The positions must be known to be real before they are compared: npos is the largest size_t,
    // so a missing last text would pass EXPECT_LT as if it came last.
    ASSERT_NE(wait, std::string::npos) << info;
    ASSERT_NE(hw, std::string::npos) << info;
    ASSERT_NE(fwInfo, std::string::npos) << info;
    ASSERT_NE(ee, std::string::npos) << info;
    ASSERT_NE(connected, std::string::npos) << info;
    EXPECT_LT(wait, hw);
    EXPECT_LT(hw, fwInfo);
    EXPECT_LT(fwInfo, ee);
    EXPECT_LT(ee, connected);

    // The connected controller.
    const SessionView& v = win.view;
    EXPECT_EQ(v.statusSmall.text, "OK");
    EXPECT_EQ(v.statusSmall.background, kGreen);
    EXPECT_EQ(v.status.background, kGreen);
    EXPECT_EQ(v.info.background, kGreen);
    Check(Expect().Connect(true, "Neu verbinden").Read(true).Write(true).LoadFile(true).Pages(true).Connected(true));
    EXPECT_TRUE(v.logoEnabled);
    // The expected values come from the simulator's own headers, so the comparisons below test
    // what arrived over the link and not a second copy of the constants.
    const Boot_Header_t hwh = sim.HwHeader();
    const FW_Header_t fwh = sim.FwHeader();
    // The mask keeps bit 31 and the low 16 bits of the variant and drops bits 16 to 30. A variant
    // such as 0x80000135 passes through it unchanged.
    EXPECT_EQ(v.type, LookupFirmwareType(fwh.FW_Type, fwh.FW_Variant & 0x8000FFFFu, hwh).text);
    EXPECT_EQ(v.fwVersion, "1.03600");
    EXPECT_EQ(v.versionU.text, "1.03600");
    EXPECT_EQ(v.serialNr, "4711");
    EXPECT_EQ(v.serialU, "4711");
    ASSERT_FALSE(win.models.empty());
    EXPECT_EQ(win.models.back(), fwh.FW_Type) << "the model's settings go onto the pages";
    EXPECT_GE(win.recordsShown, 1);

    const SessionState& s = session->State();
    EXPECT_TRUE(s.m_ConfigGotten);
    EXPECT_TRUE(s.m_FW_ValidForHW);
    // The bytes are compared with the simulator's memory, so a record that was shown but not taken
    // into the session state would be noticed here.
    EXPECT_TRUE(SameBytes(s.Config, sim.ConfigArea())) << "the record the run handed over";
    EXPECT_EQ(s.m_Baud, 115200u);
    EXPECT_EQ(std::memcmp(&s.m_HW_Fileheader, &hwh, sizeof hwh), 0);
    EXPECT_EQ(std::memcmp(&s.m_FW_FileheaderTarget, &fwh, sizeof fwh), 0);

    // The device saw the login, both headers twice, the record twice, then
    // the first link check, whose end armed the keep-alive timer.
    const std::vector<uint8_t> expect
        = {kComCmdBaudQuery, kComCmdBaudSwitch, kComCmdHwInfo, kComCmdFwInfo, kComCmdInitEe,
           kComCmdReadEe,    kComCmdHwInfo,     kComCmdFwInfo, kComCmdReadEe, kComLogin};
    // The whole list is compared, so a command that is added, lost, repeated or moved fails the
    // test. A deliberate change to the sequence must be entered in the list above.
    EXPECT_EQ(sim.Commands(), expect);
    EXPECT_EQ(win.timerMs, 2000);
    EXPECT_TRUE(prompts.records.empty());
}

// The timer is not frozen here, because its expiry is what drives the test. Two rounds show that
// the end of a link check arms the timer again, and not just the end of the connect.
TEST_F(ConnectRoad, TheKeepAliveCycleRunsOnTheTimer)
{
    BeginWithSim();
    ASSERT_TRUE(ConnectToTheEnd());
    EXPECT_EQ(win.timerMs, 2000);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Both counters are taken while the session is idle between two ticks. The checks below
        // then demand exactly one more run and one more login byte for one expiry.
        const std::size_t checks = CountCommand(kComLogin);
        const std::uint64_t runs = session->RunsStarted();
        // The timer expires: a link check starts, "Verbinden" waits for it.
        ASSERT_TRUE(PumpUntil([&] { return session->RunsStarted() > runs; }));
        EXPECT_EQ(session->ActiveCommand(), LINK_CHECK);
        // The button is locked while the link check runs, so this has to be looked at before
        // events are pumped to the run's end.
        EXPECT_FALSE(win.view.connect.enabled);
        ASSERT_TRUE(PumpUntil([&] { return !session->RunActive(); }));
        EXPECT_EQ(session->RunsStarted(), runs + 1);
        EXPECT_EQ(CountCommand(kComLogin), checks + 1);
        EXPECT_EQ(win.timerMs, 2000) << "armed again";
    }
    // Looks at the whole history of armed intervals, including those of the connect, since timerMs
    // shows just the latest one.
    for (int ms : win.armedIntervals)
        EXPECT_EQ(ms, 2000);
    EXPECT_TRUE(prompts.records.empty());
}

// The controller starts at the fast rate and already logged in, which must be set before the
// session begins. The missing "Warte auf Reaktion" shows that the login did not wait for the
// device, yet the record must arrive as in an ordinary connect.
TEST_F(ConnectRoad, AControllerStillLoggedInAt115200SkipsTheLogin)
{
    sim.SetBaud(115200);
    sim.SetLoginState(zorsim::LoginState::LoggedIn);
    BeginWithSim();
    FreezeTimer();
    ASSERT_TRUE(ConnectToTheEnd());
    EXPECT_FALSE(Has(win.view.info.text, "Warte auf Reaktion"));
    EXPECT_TRUE(session->State().m_connect_status);
    EXPECT_TRUE(SameBytes(session->State().Config, sim.ConfigArea()));
    EXPECT_EQ(win.view.statusSmall.text, "OK");
}

TEST_F(ConnectRoad, RecoveryReadsOnlyTheHardwareHeader)
{
    BeginWithSim();
    FreezeTimer();
    // The box is ticked before the connect, because it decides which commands the login and the
    // runs after it send.
    session->Command(UserCommand::RecoveryTicked);
    ASSERT_TRUE(ConnectToTheEnd());
    const SessionView* notice
        = log.First([](const SessionView& v) { return Has(v.status.text, "Parameter gesperrt"); });
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(Has(notice->status.text,
                    "Recovery Modus!!!\nKeine vollwertige Verbinung\nnur für Firmware-Recover "
                    "Hardware ohne parametrierung\nParameter gesperrt"))
        << notice->status.text;
    // An ordinary connect reads both headers twice and the record twice. Here the two reads of the
    // hardware header remain, and the firmware header and the record are not asked for at all.
    EXPECT_EQ(CountCommand(kComCmdFwInfo), 0u);
    EXPECT_EQ(CountCommand(kComCmdReadEe), 0u);
    EXPECT_EQ(CountCommand(kComCmdHwInfo), 2u);
    Check(Expect().Label("Neu verbinden").Connected(true));
    EXPECT_TRUE(win.view.recoveryChecked);
    EXPECT_FALSE(session->State().m_ConfigGotten);
    // Without a record read, the session must hold a record marked as invalid, so that nothing
    // left in Config can pass for the controller's parameters.
    EXPECT_EQ(Value(session->State().Config.Id), kEeIdInvalid);
}

// The hardware header is replaced before the session starts, so that the login already meets the
// foreign device. The session then ticks the recovery box and locks the pages itself; the test
// gives no such command.
TEST_F(ConnectRoad, ADeviceThatIsNoSpeedControllerLocksThePagesAndKeepsTheCycle)
{
    Boot_Header_t hw = sim.HwHeader();
    hw.HW_Type = 0xC0000000u;
    hw.HW_Variant = 0;
    sim.SetHwHeader(hw);
    BeginWithSim();
    ASSERT_TRUE(ConnectToTheEnd());
    EXPECT_EQ(CountCommand(kComCmdInitEe), 0u) << "no record on this device";
    EXPECT_TRUE(Has(win.view.status.text, "Kein Speedcontroller angeschlossen,\nParameter werden gesperrt!"))
        << win.view.status.text;
    EXPECT_TRUE(win.view.recoveryChecked);
    EXPECT_FALSE(win.view.generalPageEnabled);
    Check(Expect().Read(false).Write(false).Pages(false).Connected(true));
    // The keep-alive goes on.
    const std::uint64_t runs = session->RunsStarted();
    // The connect has already ended with a link check, so the last command and the idle state
    // would be true at once. The higher run count makes the wait cover a further check started by
    // the timer.
    ASSERT_TRUE(PumpUntil([&] {
        return session->RunsStarted() > runs && !session->RunActive() && session->LatestCommand() == LINK_CHECK;
    }));
    // The same locks are checked once more, because the good end of a link check must not open the
    // pages or the buttons of a device without parameters.
    Check(Expect().Read(false).Write(false).Pages(false).Connected(true).Timer(true));
}

TEST_F(ConnectRoad, HeadersOfAnotherDevice)
{
    FW_Header_t fw = sim.FwHeader();
    // The hardware header carries serial number 4711, as the text expected below shows, so 12
    // makes the two headers disagree.
    fw.FW_SerialNumber = 12;
    sim.SetFwHeader(fw);
    BeginWithSim();
    FreezeTimer();
    // Ticked first so that there is something to take back: the mismatch must both clear the box
    // and lock it. Without this line the check for a cleared box would prove nothing.
    session->Command(UserCommand::PreserveTicked);
    ASSERT_TRUE(win.view.preserveChecked);
    ASSERT_TRUE(ConnectToTheEnd());
    EXPECT_EQ(win.view.versionU.text, "  Not Valid!");
    EXPECT_FALSE(win.view.preserveChecked);
    EXPECT_FALSE(win.view.preserveEnabled);
    EXPECT_FALSE(session->State().m_FW_ValidForHW);
    EXPECT_EQ(win.view.serialNr, "Fw!=Hw: 4711");
    EXPECT_FALSE(Has(win.view.info.text, "Verbindung hergestellt")) << "not said of a firmware of another device";
    // A firmware that does not belong to the hardware is reported, but it does not count as a
    // failed connect; the link stays up.
    EXPECT_TRUE(session->State().m_connect_status);
}

// ---------------------------------------------------------------------------
// The program-end gates
// ---------------------------------------------------------------------------

struct ConnectGateRow {
    // Becomes the last part of the test's name, so it must be unique within the suite and use only
    // characters that GoogleTest accepts there, with no spaces or hyphens.
    const char* name;
    std::uint8_t dataSetVersion;
    std::uint32_t firmware;
    std::uint16_t signature;
    const char* warning;  // null: the connect goes on
};

class ConnectGate : public SessionRoadTest, public ::testing::WithParamInterface<ConnectGateRow> {};

// Puts the row's values into the simulated device before the connect, so the gate judges data that
// came over the link. A row with a warning must end the program at the initial record read; a row
// without one must reach the link check.
TEST_P(ConnectGate, AtTheConnectEnd)
{
    const ConnectGateRow& r = GetParam();
    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_Version = r.firmware;
    sim.SetFwHeader(fw);
    EEConfig rec = zorsim::DefaultRecord();
    rec.DataSetVersion = r.dataSetVersion;
    rec.Signature = r.signature;
    sim.SetRecord(rec);
    BeginWithSim();
    FreezeTimer();
    // The warning box opens while events are pumped, so its answer has to be in the queue before
    // the connect starts. In the other rows the queue stays empty, as no box is expected.
    if (r.warning)
        prompts.answers.push_back(PromptAnswer::Ok);
    session->Command(UserCommand::Connect);
    if (r.warning) {
        ASSERT_TRUE(PumpUntil([&] { return win.programEnded; })) << "the window closes";
        const std::vector<PromptMessage> boxes = prompts.Messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Warnung!!!");
        EXPECT_TRUE(Has(boxes[0].text, r.warning)) << boxes[0].text;
        EXPECT_EQ(boxes[0].parent, win.Window());
        // Nothing after it: no further run, no timer, no text.
        const std::uint64_t runs = session->RunsStarted();
        // Events are handled for another 100 ms, so that a run or a timer started by mistake after
        // the warning has time to show up in the checks below.
        PumpFor(100);
        EXPECT_EQ(session->RunsStarted(), runs);
        // The gate sits at the end of the initial record read. A later command here would mean
        // that the sequence went on behind the warning.
        EXPECT_EQ(session->LatestCommand(), READ_EEPROM_INITIAL);
        Check(Expect().Timer(false).Running(false));
        EXPECT_NE(win.view.status.text, kReadText);
    } else {
        ASSERT_TRUE(PumpUntil([&] { return session->LatestCommand() == LINK_CHECK && !session->RunActive(); }));
        EXPECT_TRUE(prompts.records.empty());
        EXPECT_FALSE(win.programEnded);
        Check(Expect().Small("OK").Connected(true).Write(true));
    }
}

// The rows lie on both sides of each limit: data set version 9 passes and 10 warns, firmware
// 103229 passes and 103228 warns. A warning row goes wrong in one value only, so its text can be
// traced to that value; the first row holds both limits at once.
INSTANTIATE_TEST_SUITE_P(
    ConnectRoad, ConnectGate,
    ::testing::Values(
        ConnectGateRow{"Dsv9Firmware103229", 9, 103229, kEeSignatureValid, nullptr},
        ConnectGateRow{"Dsv10", 10, 103600, kEeSignatureValid, "zu alt, bitte nutzen sie das neueste Tool"},
        ConnectGateRow{"Firmware103228", 7, 103228, kEeSignatureValid, "Bitte updaten sie Ihre Geräte-Firmware"},
        ConnectGateRow{"Signature", 7, 103600, 0x1234, "Bitte updaten sie Ihre Geräte-Firmware"}),
    [](const testing::TestParamInfo<ConnectGateRow>& instance) { return std::string(instance.param.name); });

struct ReadGateRow {
    const char* name;
    std::uint8_t dataSetVersion;
    std::uint16_t stickRange;  // 0: the default record's
    const char* warning;       // null: the session goes on
    // This text and the status are compared only in rows without a warning, since a row with one
    // leaves the test before those checks.
    const char* small;
    const char* status;
    // Also the value expected of m_ConfigGotten: a record that counts as not taken must not be
    // writable.
    bool writeEnabled;
    // Without a value the background is not checked at all, which is not the same as expecting no
    // colour.
    std::optional<Rgb> smallBackground;
};

class ReadGate : public SessionRoadTest, public ::testing::WithParamInterface<ReadGateRow> {};

// The connect runs with the default record and the row's record is put into the controller
// afterwards. Otherwise the gate at the end of the connect could stop the session before the read
// under test.
TEST_P(ReadGate, AfterLeseWerte)
{
    const ReadGateRow& r = GetParam();
    BeginWithSim();
    FreezeTimer();
    ASSERT_TRUE(ConnectToTheEnd());
    EEConfig rec = zorsim::DefaultRecord();
    rec.DataSetVersion = r.dataSetVersion;
    if (r.stickRange)
        rec.StickRange = r.stickRange;
    sim.SetRecord(rec);
    const int shown = win.recordsShown;
    if (r.warning)
        prompts.answers.push_back(PromptAnswer::Ok);

    // The connect has filled the list of views already, so the search for "read..." starts at the
    // views added by this command.
    const std::size_t smallShown = win.smallStatusViews.size();
    session->Command(UserCommand::Read);
    const SessionView* clicked = win.SmallShownSince(smallShown, "read...");
    ASSERT_NE(clicked, nullptr);
    // The recorded view is examined, not the current one: the button must be locked from the click
    // on, and it is free again when a good read has ended.
    EXPECT_FALSE(clicked->readEnabled);
    ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM)));
    // The record is shown exactly once, even in the rows that end the program, so the pages are
    // filled before or along with the warning and not skipped.
    EXPECT_EQ(win.recordsShown, shown + 1);
    if (r.warning) {
        EXPECT_TRUE(win.programEnded) << "the window closes";
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].caption, "Warnung!!!");
        EXPECT_TRUE(Has(prompts.Messages()[0].text, r.warning)) << prompts.Messages()[0].text;
        Check(Expect().Timer(false));
        return;
    }
    EXPECT_FALSE(win.programEnded);
    EXPECT_TRUE(prompts.records.empty()) << "no version test for an inconsistent record";
    EXPECT_EQ(win.view.statusSmall.text, r.small);
    EXPECT_EQ(win.view.status.text, r.status);
    if (r.smallBackground) {
        EXPECT_EQ(win.view.statusSmall.background, *r.smallBackground);
    }
    Check(Expect().Read(true).Write(r.writeEnabled).Connected(true));
    EXPECT_EQ(session->State().m_ConfigGotten, r.writeEnabled);
    // No link check runs at this point; m_Command already names the run that the next timer tick
    // is to start.
    EXPECT_EQ(session->State().m_Command, LINK_CHECK);
    EXPECT_EQ(win.timerMs, 2000);
    // This holds for the inconsistent record too: its bytes are taken into Config, and it is
    // m_ConfigGotten and the locked write button that keep it from being written back.
    EXPECT_TRUE(SameBytes(session->State().Config, sim.ConfigArea()));
}

// Versions 5 and 9 are the ends of the range that passes, 4 and 10 the first values outside it.
// The inconsistent row carries version 20, which would warn if it were tested, so the missing box
// proves that the consistency test comes first.
INSTANTIATE_TEST_SUITE_P(
    ConnectRoad, ReadGate,
    ::testing::Values(ReadGateRow{"Dsv5", 5, 0, nullptr, "OK", kReadText, true, std::nullopt},
                      ReadGateRow{"Dsv9", 9, 0, nullptr, "OK", kReadText, true, std::nullopt},
                      ReadGateRow{"Dsv4", 4, 0, "passt nicht zu dieser Programmversion", "", "", false, std::nullopt},
                      ReadGateRow{"Dsv10", 10, 0, "zu alt, bitte nutzen sie das neueste Tool", "", "", false,
                                  std::nullopt},
                      // Inconsistent: no version test, "Fehler" on yellow, no write.
                      ReadGateRow{"Inconsistent", 20, 100, nullptr, "Fehler", kInconsistentText, false, kYellow}),
    [](const testing::TestParamInfo<ReadGateRow>& instance) { return std::string(instance.param.name); });

// ---------------------------------------------------------------------------
// Results of runs the user started
// ---------------------------------------------------------------------------

class DispatchRows : public SessionRoadTest {};

TEST_F(DispatchRows, AWriteTheControllerRefusesForItsLengthIsShownAndTheCycleGoesOn)
{
    BeginWithSim();
    FreezeTimer();
    ASSERT_TRUE(ConnectToTheEnd());
    zorsim::Faults refused;
    // Set after the connect has ended, so that the write is the run that meets the refusal.
    refused.write_count = 380;
    sim.SetFaults(refused);
    ASSERT_TRUE(CommandRunEnded(UserCommand::Write, WRITE_EEPROM));
    EXPECT_TRUE(sim.LastWrite().empty()) << "nothing written";
    EXPECT_EQ(win.view.status.text, kWriteFailedText);
    EXPECT_EQ(win.view.statusSmall.background, kRedOrange);
    Check(Expect().Small("error!").Connect(true, "neu verbinden").Read(false).Write(false));
    // The keep-alive timer runs again, for a link check.
    EXPECT_EQ(win.timerMs, 2000);
    EXPECT_EQ(session->State().m_Command, LINK_CHECK);
    // A refused write differs from a lost link: the connection object stays and the timer is
    // armed, although read and write are locked until a new connect.
    EXPECT_TRUE(session->HasSessionObject()) << "nothing failed on the port";
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(DispatchRows, AnUpdateFileThatIsGoneWhenTheRunOpensItKeepsTheSession)
{
    BeginWithSim();
    FreezeTimer();
    ASSERT_TRUE(ConnectToTheEnd());
    // The installed version again: the update start asks first, and while it
    // asks the file goes.
    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_Offset = kUpdateImageOffset;
    // The file gets as many image bytes as the header announces, 0x2000 or 8192, so its length
    // gives no reason to reject it when it is picked.
    fw.FW_Size = 0x2000;
    const std::string path = home.file("same.zfw");
    zortest::WriteUpdateFile(path, fw, std::vector<uint8_t>(fw.FW_Size, 0x5A));
    PickUpdateFile(path);
    ASSERT_TRUE(win.view.updateEnabled);
    // Runs while the question is open, which is the gap the test needs: the file was there when it
    // was picked, and it is gone once "Yes" starts the run. The error must therefore come from the
    // run and not from the picking.
    prompts.onMessage = [&](const PromptMessage& m) {
        EXPECT_EQ(m.caption, "Same software!");
        std::filesystem::remove(path);
        return PromptAnswer::Yes;
    };
    ASSERT_TRUE(CommandRunEnded(UserCommand::Update, WRITE_FILE));
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Same software!"});
    // The file is opened before anything goes to the controller, so the installed firmware is
    // untouched and the session can carry on with read and write enabled.
    EXPECT_TRUE(sim.Frames().empty()) << "nothing was sent";
    EXPECT_EQ(sim.CompletedDownloads(), 0);
    EXPECT_EQ(win.view.status.text, "Update konnte nicht aus temp-Puffer geladen werden: File-I/O-Error!");
    EXPECT_EQ(win.view.statusSmall.background, kRedOrange);
    // The buttons are back, but the file that is gone cannot be flashed.
    Check(Expect()
              .Small("error!")
              .Connect(true, "Neu verbinden")
              .Download(false)
              .Read(true)
              .Write(true)
              .LoadFile(true)
              .Update(false)
              .Connected(true));
    EXPECT_TRUE(session->HasSessionObject());
    EXPECT_EQ(session->State().m_Command, LINK_CHECK);
    EXPECT_EQ(win.timerMs, 2000);
}

TEST_F(DispatchRows, AHardwareHeaderThatCannotBeReadIsALostLink)
{
    BeginWithSim();
    // The login read the headers whole; the hardware header read after it
    // (the status field turns green in between) gets 10 bytes.
    bool cut = false;
    // Called with views as they are shown, it sets the fault at the first green status field. Set
    // before the connect, the fault would already hit the header read within the login; the flag
    // keeps it from being set again.
    log.onView = [&](const SessionView& v) {
        if (!cut && v.status.background == kGreen) {
            zorsim::Faults f;
            f.hw_header_bytes = 10;
            sim.SetFaults(f);
            cut = true;
        }
    };
    prompts.answers.push_back(PromptAnswer::Ok);
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil(Ended(READ_TARGET_HW_INFO)));
    PumpFor(50);
    EXPECT_TRUE(cut);
    // One read belongs to the login and one is the shortened one, so the short answer was not
    // followed by another attempt.
    EXPECT_EQ(CountCommand(kComCmdHwInfo), 2u);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Fehler!!!"});
    Check(Expect().Connect(true).Read(false).Write(false).Running(false).Timer(false).Connected(false));
    EXPECT_EQ(win.view.connect.label, "Verbinden");
    // In contrast to the refused write, the connection object is given up here, no timer runs and
    // the button is back to "Verbinden".
    EXPECT_FALSE(session->HasSessionObject());
    EXPECT_EQ(session->LatestCommand(), READ_TARGET_HW_INFO) << "the sequence ends there";
}

TEST_F(DispatchRows, AFirmwareUpdateTakesTheNewVersionVariantAndRecordLength)
{
    BeginWithSim();
    FreezeTimer();
    ASSERT_TRUE(ConnectToTheEnd());
    FW_Header_t newFw = zorsim::DefaultFwHeader();
    newFw.FW_Version = 103700;
    newFw.FW_Variant = 0x80000135u;
    // The new firmware brings its own record length. The file's header and the simulated device
    // after the download both carry it, so the session must give up the length it learned at the
    // connect.
    newFw.FW_EESize = 380;
    newFw.FW_Offset = kUpdateImageOffset;
    newFw.FW_Size = 3000;
    sim.SetFirmwareAfterDownload(newFw, zorsim::FactoryArea(380));
    const std::string path = home.file("new.zfw");
    zortest::WriteUpdateFile(path, newFw, std::vector<uint8_t>(3000, 0x5A));
    // Ticked here so that the check after the update can show that a successful update clears the
    // box.
    session->Command(UserCommand::RecoveryTicked);
    PickUpdateFile(path);
    ASSERT_TRUE(win.view.updateEnabled);
    EXPECT_TRUE(session->State().m_file_path_selected);

    ASSERT_TRUE(CommandRunEnded(UserCommand::Update, WRITE_FILE, 30000));
    EXPECT_EQ(sim.CompletedDownloads(), 1);
    // The file's version 103700 differs from the installed one, so the "Same software!" question
    // must not appear.
    EXPECT_TRUE(prompts.Messages().empty());
    const SessionState& s = session->State();
    EXPECT_TRUE(s.m_DownloadSuccess);
    EXPECT_FALSE(s.m_file_path_selected);
    // Written with a small n, unlike the "Neu verbinden" of an ordinary connect; the comparison is
    // exact.
    EXPECT_EQ(win.view.connect.label, "neu verbinden");
    // The number 103700 is shown with its first digit before the point and the other five behind
    // it, the leading zero included: 1.03700.
    EXPECT_EQ(win.view.versionU.text, "1.03700");
    EXPECT_EQ(win.view.versionU.background, kGreen);
    EXPECT_EQ(win.view.fwVersion, "1.03700");
    EXPECT_EQ(win.view.versionAvail.text, "");
    EXPECT_EQ(Value(s.m_FW_FileheaderTarget.FW_Version), 103700u);
    EXPECT_EQ(Value(s.m_FW_FileheaderTarget.FW_Variant), 0x80000135u);
    EXPECT_EQ(Value(s.m_FW_FileheaderTarget.FW_EESize), 380);
    EXPECT_TRUE(Has(win.view.info.text, "\nUpdatevorgang abgeschlossen!\n"));
    EXPECT_FALSE(win.view.recoveryChecked);
    EXPECT_EQ(s.m_Command, LINK_CHECK);
    EXPECT_EQ(win.timerMs, 2000);
    EXPECT_TRUE(SameBytes(s.Config, zorsim::FactoryArea(380), 380)) << "the record read back";

    // The next write uses the new record length.
    ASSERT_TRUE(CommandRunEnded(UserCommand::Write, WRITE_EEPROM));
    EXPECT_EQ(win.view.statusSmall.text, "OK");
    // The real proof that the new length is in use: the write sends 380 bytes without a new
    // connect in between.
    EXPECT_EQ(sim.LastWrite().size(), 380u);
}

// ---------------------------------------------------------------------------
// Runs a command overtakes, and results without a reaction
// ---------------------------------------------------------------------------

class Overtaken : public SessionRoadTest {};

// A keep-alive run under way when "lese Werte" comes is asked to stop; the
// read starts once the run has ended, and that run's end is not shown: a
// link check that got no answer is no lost link when the read overtook it.
TEST_F(Overtaken, AKeepAliveRunIsStoppedForAReadAndItsEndDropped)
{
    BeginWithSim();
    ASSERT_TRUE(ConnectToTheEnd());
    // Counted before the controller falls silent, so that growth shows the link check has really
    // sent its byte and is now waiting for an answer.
    const std::size_t logins = CountReceived(sim, kComLogin);
    zorsim::Faults silent;
    silent.silent_from_command = kComLogin;
    sim.SetFaults(silent);
    // The next tick's link check gets no answer, and nor will the read.
    ASSERT_TRUE(
        PumpUntil([&] { return session->ActiveCommand() == LINK_CHECK && CountReceived(sim, kComLogin) > logins; }));
    // Taken while the link check is under way, so that run is already included and a single
    // further one can only be the read.
    const std::uint64_t runs = session->RunsStarted();
    session->Command(UserCommand::Read);
    EXPECT_EQ(win.view.statusSmall.text, "read...");
    // The higher count matters: the session may be idle for a moment between the stopped link
    // check and the read, and the wait must not end there.
    ASSERT_TRUE(PumpUntil([&] { return session->RunsStarted() > runs && !session->RunActive(); }));
    PumpFor(200);
    EXPECT_EQ(session->RunsStarted(), runs + 1) << "the read, and nothing after it";
    EXPECT_EQ(session->LatestCommand(), READ_EEPROM);
    EXPECT_TRUE(prompts.records.empty()) << "the overtaken link check is no lost link";
    EXPECT_EQ(win.view.status.text, "Lesen der Parameter fehlgeschlagen! Bitte neue Verbindung aufbauen!\n");
    Check(Expect().Small("error!").Connect(true, "neu verbinden").Read(false).Write(false).Timer(false));
    EXPECT_TRUE(session->HasSessionObject());
}

// "Abbruch" while the login waits for the reaction to its notice: the notice
// is not shown, the login ends at once and says nothing more to the controller.
TEST_F(Overtaken, AnAbortWhileTheNoticeWaitsDropsTheNoticeAndEndsTheLogin)
{
    BeginWithSim();
    session->Command(UserCommand::Connect);
    // No event is handled meanwhile: the login is answered, its notice waits.
    ASSERT_TRUE(
        zorsim::ControllerSim::WaitUntil([&] { return sim.GetLoginState() == zorsim::LoginState::LoggedIn; }, 10000));
    // A plain sleep instead of PumpFor: the login gets time to hand over its notice, but no event
    // is handled, so the notice is still waiting when the abort comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<uint8_t> commands = sim.Commands();
    const auto t0 = Clock::now();
    // Cleared so that the list holds only the labels shown from the abort on.
    win.connectLabels.clear();
    session->Command(UserCommand::Connect);  // "Abbruch"
    Check(Expect().Connect(true).Read(false).Write(false));
    // "Verbinden" at once, before the run's end (which may follow quickly).
    const std::vector<std::string>& labels = win.connectLabels;
    const auto verbinden = std::find(labels.begin(), labels.end(), "Verbinden");
    EXPECT_NE(verbinden, labels.end());
    // The search covers the labels before "Verbinden" and returns its end if it finds nothing, so
    // equality means that "neu verbinden" was not shown first. The iterators are used before
    // events are pumped again, as new labels could make them invalid.
    EXPECT_EQ(std::find(labels.begin(), verbinden, "neu verbinden"), verbinden);
    ASSERT_TRUE(PumpUntil([&] { return !session->RunActive(); }));
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(2000));
    PumpFor(50);
    EXPECT_EQ(log.First([](const SessionView& v) { return Has(v.info.text, "Verbindungsaufbau: Bitte warten"); }),
              nullptr)
        << "the notice was dropped";
    EXPECT_EQ(win.view.status.text, kFailedConnectText);
    Check(Expect().Connect(true, "neu verbinden").Running(false).Timer(false).Connected(false));
    // The controller is logged in and the list is still empty, so the login exchange itself is not
    // recorded as a command. The next line then shows that the abort sent nothing either.
    EXPECT_TRUE(commands.empty()) << "nothing after the login";
    EXPECT_EQ(sim.Commands(), commands);
    EXPECT_EQ(session->RunsStarted(), 2u) << "no other run";
    EXPECT_TRUE(prompts.records.empty());
}

// The results without a row in the dispatch change nothing: no step, the
// same view, the same state. (Only a write ends with -1, and has its row;
// -1 of any other run counts as failed, which takes the gauge back to 0. A
// read that ends with a result no read gives is a failed read: see the
// table of every result at every stage, test_session_ways_on.cpp.)
TEST_F(Overtaken, ResultsWithoutAReactionChangeNothing)
{
    BeginWithSim();
    FreezeTimer();
    ASSERT_TRUE(ConnectToTheEnd());
    const SessionState& s = session->State();
    const SessionView& v = session->View();
    // A gauge already at 0 would make the row that expects it to be reset pass without any change.
    ASSERT_NE(v.gauge, 0);
    // Collects the state fields that must stay as they are, so two states can be compared in one
    // step. A field not listed here goes unnoticed, so new ones have to be added by hand; Config
    // is compared separately by its bytes.
    const auto key = [](const SessionState& st) {
        return std::make_tuple(st.m_Command, st.m_Baud, st.m_connect_status, st.m_ConfigGotten, st.m_FW_ValidForHW,
                               st.m_DoOnlineSearchCyclic, st.m_OnlineUpdateActive, st.m_file_path_selected,
                               st.m_DownloadSuccess, st.connectSequence, st.connectAborted, st.transferFailed,
                               st.loginInFlight, st.m_AccessKey, st.m_StringSerial, st.m_StringSW_Version);
    };
    flow::CommandContext c;
    c.commConfigExists = true;
    struct Row {
        ComCommand_t command;
        int result;
        bool gaugeToZero;
    };
    const Row rows[] = {
        {LINK_CHECK, UNKNOW_RESULT, true},
        {LINK_CHECK, NO_RESULT, false},
        {LINK_CHECK, 3, false},
        {LINK_CHECK, 7, false},
        {LINK_CHECK, 9, false},
        {LINK_CHECK, 17, false},
        {LINK_CHECK, 19, false},
        {LINK_CHECK, 35, false},
        {LINK_CHECK, 99, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.result);
        RunEnd end;
        end.command = r.command;
        end.result = r.result;
        // The decision is asked for directly and not carried out. Session state and view remain as
        // the connect left them, so the rows do not influence one another.
        const Decision d = flow::RunEnded(s, v, end, ViewFacts{}, c);
        EXPECT_TRUE(d.steps.empty());
        // Starts from a copy of the current view and changes at most the gauge, so a difference in
        // another compared field fails the row.
        SessionView expected = v;
        if (r.gaugeToZero)
            expected.gauge = 0;
        EXPECT_TRUE(d.view == expected);
        EXPECT_TRUE(key(d.state) == key(s));
        EXPECT_EQ(std::memcmp(&d.state.Config, &s.Config, sizeof s.Config), 0);
    }
}

}  // namespace
