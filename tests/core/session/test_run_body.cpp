// The run body of the worker against the controller simulator on a
// pseudo-terminal: the prologue (comm.cfg, the session), every command with
// its result, its outputs and its texts, the firmware write, and the stop
// request in the login.
#include "RunBodyTestSupport.h"

#include "BootProtocol.h"
#include "Crc16.h"
#include "PlausibleRecord.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace runtest;

namespace {

// Runs RunCommand, the worker's body, against a simulated controller and a host that records
// notices, messages, portal calls and serial errors. A RunState carries the command and the
// window's values in and the outputs out; an output's written flag tells whether the run set it,
// apart from the value it holds. Next builds the state for a following command from an earlier
// one, so the open session goes along and a test can issue a chain of commands. Results are
// compared with the events the host saw and the bytes the simulator received.
const char* const kWaitForController =
    "Warte auf Reaktion vom Regler, bitte korrekten Akku polungsrichtig anschließen\n";
const char* const kLinkLost = "Verbindung zum Gerät verloren\nBitte Verbindung prüfen und erneut versuchen\n";

// ---------------------------------------------------------------------------
// Prologue
// ---------------------------------------------------------------------------

class Prologue : public RunFixture {};

// Without the file the run stops before it reports a name or makes a session, whatever the
// command; even DONE gives the port error.
TEST_F(Prologue, WithoutCommConfigEveryCommandEndsAtOnceWithoutTouchingThePort)
{
    std::filesystem::remove(cfg);
    for (ComCommand_t c : {DONE, LOGIN_TARGET, READ_TARGET_HW_INFO, READ_TARGET_FW_INFO, WRITE_FILE, WRITE_EEPROM,
                           READ_EEPROM, READ_EEPROM_INITIAL, LINK_CHECK, TRY_ONLINE_CONNECT, TRY_ONLINE_UPDATE}) {
        SCOPED_TRACE(c);
        RunState s = Fresh(c);
        EXPECT_EQ(RunCommand(s, host), LOGIN_TARGET_ERROR_COMPORT);
        EXPECT_FALSE(s.session);
        EXPECT_FALSE(s.comDeviceName.written);
    }
    EXPECT_EQ(host.Sessions(), 0);
    EXPECT_TRUE(host.Events().empty());
    EXPECT_EQ(sim.ReceivedCount() + sim.GarbledCount(), 0u);
}

// The file is there, so a name is reported, though an empty one, and the result is the plain login
// error, not the one for a missing file. ENOENT is given although no session was opened.
TEST_F(Prologue, AnEmptyCommConfigFailsLikeAPortThatCannotBeOpenedWithoutOpeningAnything)
{
    zortest::WriteFileBytes(cfg, "");
    RunState s = Fresh(LOGIN_TARGET);
    EXPECT_EQ(RunCommand(s, host), LOGIN_TARGET_ERROR);
    EXPECT_EQ(host.SerialErrors(), std::vector<int>{ENOENT});
    EXPECT_EQ(host.Sessions(), 0);
    EXPECT_FALSE(s.session);
    EXPECT_TRUE(s.comDeviceName.written);
    EXPECT_EQ(s.comDeviceName(), "");
}

TEST_F(Prologue, AMissingDeviceGivesTheSerialErrorWithItsReasonAndKeepsTheSessionObject)
{
    zortest::WriteFileBytes(cfg, home.file("no-such-tty"));
    RunState s = Fresh(DONE);
    // Even DONE opens the port first, so a bad name shows up with a command that does nothing
    // else.
    EXPECT_EQ(RunCommand(s, host), LOGIN_TARGET_ERROR);
    EXPECT_EQ(host.SerialErrors(), std::vector<int>{ENOENT});
    EXPECT_EQ(s.openError, ENOENT);
    EXPECT_TRUE(s.session) << "the window closes and deletes it";
    EXPECT_FALSE(s.openedPort);
}

TEST_F(Prologue, TheFirstRunOpensThePortAndASecondFindsTheSession)
{
    RunState first = Fresh(DONE);
    // DONE ends the first run with an abort once the port is open; with a session already there
    // the same command gives NO_RESULT.
    EXPECT_EQ(RunCommand(first, host), LOGIN_TARGET_ABORT);
    EXPECT_TRUE(first.openedPort);
    ASSERT_TRUE(first.session);
    EXPECT_EQ(first.comDeviceName(), sim.Path());

    // Takes over the session of the first run; the count of sessions staying at 1 proves that the
    // port was not opened twice.
    RunState second = Next(first, DONE);
    EXPECT_EQ(RunCommand(second, host), NO_RESULT);
    EXPECT_FALSE(second.openedPort);
    EXPECT_EQ(host.Sessions(), 1);
    EXPECT_TRUE(host.SerialErrors().empty());
}

TEST_F(Prologue, ALineEndAfterTheNameIsNotPartOfIt)
{
    // A text editor usually ends the line with a newline; kept in the name, it would point to a
    // device that does not exist.
    zortest::WriteFileBytes(cfg, sim.Path() + "\n");
    RunState s = Fresh(DONE);
    EXPECT_EQ(RunCommand(s, host), LOGIN_TARGET_ABORT);
    EXPECT_EQ(s.comDeviceName(), sim.Path());
}

// ---------------------------------------------------------------------------
// The login
// ---------------------------------------------------------------------------

class Login : public RunFixture {};

TEST_F(Login, ReadsBothHeadersAndTheRecordAfterTheNotice)
{
    RunState s = Fresh(LOGIN_TARGET);
    ASSERT_EQ(RunCommand(s, host), LOGIN_TARGET_DONE);

    EXPECT_EQ(host.Notices(), 1);
    const std::vector<std::string> ev = host.Events();
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev[0], "msg");
    EXPECT_EQ(ev[1], "notice");
    EXPECT_EQ(ev[2], "login") << "the portal login follows the hardware header";
    EXPECT_EQ(host.Shown(), std::vector<std::string>{kWaitForController});

    const Boot_Header_t hw = sim.HwHeader();
    const FW_Header_t fw = sim.FwHeader();
    EXPECT_EQ(std::memcmp(&s.hwHeader(), &hw, sizeof hw), 0);
    EXPECT_EQ(std::memcmp(&s.fwTarget(), &fw, sizeof fw), 0);
    EXPECT_EQ(RecordVector(s.config()), sim.ConfigArea());
    EXPECT_TRUE(s.configGotten());
    EXPECT_TRUE(s.fwValidForHW());
    EXPECT_EQ(s.stringSerial(), "4711");
    // 103600 split at 100000: 1, then the rest 3600 filled up to five digits.
    EXPECT_EQ(s.stringSWVersion(), "1.03600");
    EXPECT_FALSE(s.forceFirmwareUpdate());
    EXPECT_EQ(s.linkStatus(), LINK_ESTABLISHED);
    // The login starts at 9600 and raises the speed; both ends must have switched, or they could
    // not understand each other afterwards.
    EXPECT_EQ(s.baud(), 115200u);
    EXPECT_EQ(sim.Baud(), 115200u);
}

TEST_F(Login, AControllerStillLoggedInIsFoundWithoutANewLogin)
{
    // The controller is already at the high speed and past its login, so the run has to find it
    // there before it asks the user to connect the battery.
    sim.SetBaud(115200);
    sim.SetLoginState(zorsim::LoginState::LoggedIn);
    RunState s = Fresh(LOGIN_TARGET);
    ASSERT_EQ(RunCommand(s, host), LOGIN_TARGET_DONE);
    EXPECT_TRUE(host.Shown().empty()) << "no wait for the controller";
    EXPECT_EQ(host.Notices(), 1);
}

// One row per kind of controller: what the login makes of it.
struct LoginCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::function<void(zorsim::ControllerSim&)> setup;
    bool recovery;
    int result;
    bool fwRead;
    bool recordRead;
};

class LoginTable : public RunFixture, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTable, ResultAndWhatWasRead)
{
    const LoginCase& c = GetParam();
    c.setup(sim);
    RunState s = Fresh(LOGIN_TARGET);
    s.forceRecoverFirmware = c.recovery;
    EXPECT_EQ(RunCommand(s, host), c.result);
    EXPECT_EQ(s.fwTarget.written, c.fwRead);
    // The flag comes first: the value is looked at only when the run has set it.
    EXPECT_EQ(s.configGotten.written && s.configGotten(), c.recordRead);
    EXPECT_EQ(s.config().Id, c.recordRead ? kEeIdValid : kEeIdInvalid) << "the login first marks the record invalid";
}

// The rows follow the login to the point where each one ends. A short hardware header ends it
// before the firmware header, a short firmware header before the record. An area that is not
// initialised, or a record of 100 instead of 386 bytes, ends it after the firmware header was
// read. Recovery counts as done without either read. The controller type in the second row ends
// with the firmware result and no record.
INSTANTIATE_TEST_SUITE_P(
    Controllers, LoginTable,
    ::testing::Values(
        LoginCase{"Recovery", [](zorsim::ControllerSim&) {}, true, LOGIN_TARGET_DONE, false, false},
        LoginCase{"NoSpeedController",
                  [](zorsim::ControllerSim& sim) {
                      Boot_Header_t hw = sim.HwHeader();
                      hw.HW_Type = 0xC0000000u;
                      hw.HW_Variant = 0;
                      sim.SetHwHeader(hw);
                  },
                  false, READ_TARGET_FW_INFO_DONE, true, false},
        LoginCase{"AreaNotInitialised", [](zorsim::ControllerSim& sim) { sim.SetInitEEAnswer('-'); }, false,
                  LOGIN_TARGET_ERROR_INIT_EE, true, false},
        LoginCase{"ShortFirmwareHeader",
                  [](zorsim::ControllerSim& sim) {
                      zorsim::Faults f;
                      f.fw_header_bytes = 20;
                      sim.SetFaults(f);
                  },
                  false, READ_TARGET_FW_INFO_ERROR, false, false},
        LoginCase{"ShortHardwareHeader",
                  [](zorsim::ControllerSim& sim) {
                      zorsim::Faults f;
                      f.hw_header_bytes = 10;
                      sim.SetFaults(f);
                  },
                  false, LOGIN_TARGET_ERROR, false, false},
        LoginCase{"ShortRecord",
                  [](zorsim::ControllerSim& sim) {
                      zorsim::Faults f;
                      f.record_bytes = 100;
                      sim.SetFaults(f);
                  },
                  false, LOGIN_TARGET_ERROR, true, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Login, HeadersOfAnotherDeviceAreMarked)
{
    FW_Header_t fw = sim.FwHeader();
    // The hardware header keeps serial 4711, so the two headers disagree. The login still
    // succeeds; only the flag and the text for the window tell.
    fw.FW_SerialNumber = 1;
    sim.SetFwHeader(fw);
    RunState s = Fresh(LOGIN_TARGET);
    ASSERT_EQ(RunCommand(s, host), LOGIN_TARGET_DONE);
    EXPECT_FALSE(s.fwValidForHW());
    EXPECT_EQ(s.stringSerial(), "Fw!=Hw: 4711");
}

TEST_F(Login, FirmwareVersionsThatMustBeReplaced)
{
    struct Row {
        std::uint32_t version;
        bool forced;
        const char* text;
    };
    // The rows stand at the edges: 103530 and 103531 are forced, as are 103533 and 103564, while
    // 103532 between them is not, so a single range check would be wrong.
    const Row rows[] = {{103529, false, "1.03529"}, {103530, true, "1.03530"}, {103531, true, "1.03531"},
                        {103532, false, "1.03532"}, {103533, true, "1.03533"}, {103564, true, "1.03564"},
                        {103565, false, "1.03565"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        EXPECT_EQ(IsForcedUpdateVersion(r.version), r.forced);
    }
    FW_Header_t fw = sim.FwHeader();
    fw.FW_Version = 103531;
    sim.SetFwHeader(fw);
    RunState s = Fresh(LOGIN_TARGET);
    ASSERT_EQ(RunCommand(s, host), LOGIN_TARGET_DONE);
    EXPECT_TRUE(s.forceFirmwareUpdate());
    EXPECT_EQ(s.stringSWVersion(), "1.03531");
}

TEST_F(Login, AStopWhileWaitingForTheControllerEndsTheLoginAndNothingMoreIsSent)
{
    sim.SetLoginState(zorsim::LoginState::Off); // no battery: silent
    RunState s = Fresh(LOGIN_TARGET);
    int result = -100;
    // The login waits for a controller that stays silent, so it has to run beside the test, which
    // then asks it to stop. The result is read after join, when the thread has finished writing
    // it.
    std::thread run([&] { result = RunCommand(s, host); });
    // The login has started: its first 0xEA at 9600 reached the controller.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (uint8_t b : sim.Received())
                if (b == kComLogin)
                    return true;
            return false;
        },
        5000));
    const std::size_t before = sim.ReceivedCount() + sim.GarbledCount();
    host.stop = true;
    run.join();
    EXPECT_EQ(result, LOGIN_TARGET_ERROR);
    EXPECT_EQ(host.Notices(), 0);
    // Gives a byte still on its way time to arrive before the counts are compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(sim.ReceivedCount() + sim.GarbledCount(), before);
}

TEST_F(Login, AStopBeforeTheLoginSendsNoLogin)
{
    sim.SetLoginState(zorsim::LoginState::Off);
    host.stop = true;
    RunState s = Fresh(LOGIN_TARGET);
    EXPECT_EQ(RunCommand(s, host), LOGIN_TARGET_ERROR);
    for (uint8_t b : sim.Received())
        EXPECT_NE(b, kComLogin) << "0xEA reached the controller at 9600";
}

TEST_F(Login, AStopInTheWaitAfterTheNoticeEndsTheRunWithoutFurtherTraffic)
{
    // The host keeps the run inside the notice until the stop, so the stop falls between the
    // notice and the traffic that would follow it.
    host.notice = RecordingHost::Notice::HoldUntilStop;
    RunState s = Fresh(LOGIN_TARGET);
    int result = -100;
    std::thread run([&] { result = RunCommand(s, host); });
    ASSERT_TRUE(WaitFor([&] { return host.Notices() == 1; }, 5000));
    const std::size_t before = sim.ReceivedCount() + sim.GarbledCount();
    const std::vector<uint8_t> commands = sim.Commands();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    host.stop = true;
    run.join();
    EXPECT_EQ(result, LOGIN_TARGET_ERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(sim.ReceivedCount() + sim.GarbledCount(), before);
    EXPECT_EQ(sim.Commands(), commands) << "no 'B', 'H', 'F' or 'R' after the stop";
    EXPECT_FALSE(s.hwHeader.written);
    // No speed was reported either: the switch to 115200 comes after the notice.
    EXPECT_FALSE(s.baud.written);
}

// ---------------------------------------------------------------------------
// The commands after the login
// ---------------------------------------------------------------------------

class Commands : public RunFixture {};

// Runs the commands one after the other on one session, each from the state the one before left.
// Device info is reported by the two record reads and by the record write, and not by the two
// header reads, which the running count of 0, 1, 2 and 3 shows.
TEST_F(Commands, EveryCommandsResultAndOutputs)
{
    RunState s = Connected();
    host.stop = false;

    RunState hw = Next(s, READ_TARGET_HW_INFO);
    EXPECT_EQ(RunCommand(hw, host), READ_TARGET_HW_INFO_DONE);
    EXPECT_TRUE(hw.hwHeader.written);
    EXPECT_EQ(host.Count("device-info"), 0) << "reported only in recovery mode";

    RunState fw = Next(hw, READ_TARGET_FW_INFO);
    EXPECT_EQ(RunCommand(fw, host), READ_TARGET_FW_INFO_DONE);
    EXPECT_TRUE(fw.fwTarget.written);

    RunState init = Next(fw, READ_EEPROM_INITIAL);
    EXPECT_EQ(RunCommand(init, host), READ_EEPROM_INITIAL_DONE);
    EXPECT_EQ(RecordVector(init.config()), sim.ConfigArea());
    EXPECT_EQ(host.Count("device-info"), 1);

    RunState read = Next(init, READ_EEPROM);
    EXPECT_EQ(RunCommand(read, host), READ_EEPROM_DONE);
    EXPECT_EQ(host.Count("device-info"), 2);

    RunState write = Next(read, WRITE_EEPROM);
    // Sets the value the window would hand in without marking it as written, so the flag checked
    // below can come only from the run.
    write.config.value.PGain = 77;
    EXPECT_EQ(RunCommand(write, host), WRITE_EEPROM_DONE);
    EXPECT_EQ(sim.LastWrite(), RecordVector(write.config()));
    EXPECT_FALSE(write.config.written) << "a write changes nothing of the window's record";
    EXPECT_EQ(host.Count("device-info"), 3);

    RunState link = Next(write, LINK_CHECK);
    EXPECT_EQ(RunCommand(link, host), LINK_CHECK_DONE);
    EXPECT_EQ(link.linkStatus(), LINK_ESTABLISHED);
    EXPECT_FALSE(link.firstConnect.written) << "offline: no poll";

    RunState done = Next(link, DONE);
    EXPECT_EQ(RunCommand(done, host), NO_RESULT);
    EXPECT_FALSE(done.portFailed);
}

TEST_F(Commands, FailuresOfTheReadsAndWrites)
{
    RunState s = Connected();
    zorsim::Faults f;
    f.silent_from_command = kComCmdReadEe;
    sim.SetFaults(f);
    RunState read = Next(s, READ_EEPROM);
    const EEConfig before = read.config();
    EXPECT_EQ(RunCommand(read, host), READ_EEPROM_ERROR);
    EXPECT_TRUE(SameRecord(read.config(), before));
    EXPECT_FALSE(read.config.written);

    sim.SetFaults(zorsim::Faults{});
    RunState initial = Next(read, READ_EEPROM_INITIAL);
    f = zorsim::Faults{};
    f.record_bytes = 50;
    sim.SetFaults(f);
    EXPECT_EQ(RunCommand(initial, host), READ_EEPROM_INITIAL_ERROR);

    f = zorsim::Faults{};
    // The controller echoes what it is sent, and one wrong echo ends the write with an error.
    f.wrong_echo_at = 100;
    sim.SetFaults(f);
    RunState write = Next(initial, WRITE_EEPROM);
    EXPECT_EQ(RunCommand(write, host), WRITE_EEPROM_ERROR);

    f = zorsim::Faults{};
    // 380 is six short of the record's 386. That counts neither as done nor as a failed transfer,
    // so it gets a result of its own, and the port is not blamed.
    f.write_count = 380;
    sim.SetFaults(f);
    RunState other = Next(write, WRITE_EEPROM);
    EXPECT_EQ(RunCommand(other, host), UNKNOW_RESULT) << "the area and the record differ in length";
    EXPECT_FALSE(other.portFailed);
}

TEST_F(Commands, ALostLinkIsReportedAndTurnsThePollOff)
{
    RunState s = Connected();
    zorsim::Faults f;
    f.silent_from_command = kComLogin;
    sim.SetFaults(f);
    RunState link = Next(s, LINK_CHECK);
    // With online mode on and a key of 20 characters a poll would be due; that none is sent is the
    // effect of the lost link.
    link.onlineUpdateActive = true;
    link.accessKey.value = std::string(20, 'A');
    EXPECT_EQ(RunCommand(link, host), LINK_CHECK_ERROR);
    EXPECT_EQ(link.linkStatus(), LINK_LOST);
    EXPECT_EQ(link.baud(), 9600u);
    EXPECT_FALSE(link.doOnlineSearchCyclic());
    EXPECT_EQ(host.Shown().back(), kLinkLost);
    EXPECT_EQ(host.Count("poll"), 0);
}

// The update poll of LINK_CHECK / TRY_ONLINE_UPDATE, and the update request
// of TRY_ONLINE_CONNECT: when they send, what, and the result.
TEST_F(Commands, TheUpdatePollAndTheUpdateRequest)
{
    RunState s = Connected();
    const std::string key(20, 'K');

    struct Row {
        const char* name;
        ComCommand_t command;
        bool online;
        bool noInternet;
        bool fileChosen;
        std::size_t keyLength;
        bool answer;
        int result;
        const char* sent; // event name, or null
    };
    // A poll or request goes out only when online, with no file chosen and a key of exactly 20
    // characters; 19 and 21 try both sides. If held back, a poll gives LINK_CHECK_DONE when
    // offline but its error when online, while a request gives its error in both. When sent, the
    // host's answer decides between done and error. LINK_CHECK polls as well and then answers with
    // the poll's result.
    const Row rows[] = {
        {"offline", TRY_ONLINE_UPDATE, false, true, false, 20, true, LINK_CHECK_DONE, nullptr},
        {"poll", TRY_ONLINE_UPDATE, true, false, false, 20, false, TRY_ONLINE_UPDATE_ERROR, "poll"},
        {"poll found", LINK_CHECK, true, false, false, 20, true, TRY_ONLINE_UPDATE_DONE, "poll"},
        {"file chosen", TRY_ONLINE_UPDATE, true, false, true, 20, true, TRY_ONLINE_UPDATE_ERROR, nullptr},
        {"key 19", TRY_ONLINE_UPDATE, true, false, false, 19, true, TRY_ONLINE_UPDATE_ERROR, nullptr},
        {"key 21", TRY_ONLINE_UPDATE, true, false, false, 21, true, TRY_ONLINE_UPDATE_ERROR, nullptr},
        {"request", TRY_ONLINE_CONNECT, true, false, false, 20, false, TRY_ONLINE_CONNECT_ERROR,
         "update-request"},
        {"request found", TRY_ONLINE_CONNECT, true, false, false, 20, true, TRY_ONLINE_CONNECT_DONE,
         "update-request"},
        {"request offline", TRY_ONLINE_CONNECT, false, true, false, 20, true, TRY_ONLINE_CONNECT_ERROR, nullptr},
        {"request file chosen", TRY_ONLINE_CONNECT, true, false, true, 20, true, TRY_ONLINE_CONNECT_ERROR, nullptr},
        {"request key 19", TRY_ONLINE_CONNECT, true, false, false, 19, true, TRY_ONLINE_CONNECT_ERROR, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RunState run = Next(s, r.command);
        run.onlineUpdateActive = r.online;
        run.noInternet = r.noInternet;
        run.filePathSelected = r.fileChosen;
        // Makes a key of the wanted length from the 20 letters: 19 cuts one off, 21 takes all 20
        // and adds an X.
        run.accessKey.value = key.substr(0, std::min<std::size_t>(r.keyLength, 20)) + std::string(r.keyLength > 20 ? 1 : 0, 'X');
        host.pollAnswer = r.answer;
        host.requestAnswer = r.answer;
        const int polls = host.Count("poll");
        const int requests = host.Count("update-request");
        EXPECT_EQ(RunCommand(run, host), r.result);
        const int sentPolls = host.Count("poll") - polls;
        const int sentRequests = host.Count("update-request") - requests;
        EXPECT_EQ(sentPolls, r.sent && std::string(r.sent) == "poll" ? 1 : 0);
        EXPECT_EQ(sentRequests, r.sent && std::string(r.sent) == "update-request" ? 1 : 0);
        // The session lives on in the latest state, so it has to go back into s for the next row.
        s = std::move(run);
        // A poll sets this to false; it is put back so that the next row starts like the first
        // poll.
        s.firstConnect.value = true;
    }
}

TEST_F(Commands, TheFormsOfThePollAndTheRequest)
{
    RunState s = Connected();
    s.accessKey.value = "ABCDEFGHIJ0123456789";
    const std::string values = "&serial_nr=4711&fw_version=103600&boot_version=00010004";
    const std::string tail = "&hw_type=00002051&fw_type=00002051&tool_version=1.0015";
    const std::string record = "&ee_data=" + GetHexString(&s.config(), std::string(), sizeof(EEConfig));
    // Nine characters for the field name and two hex digits for each of 386 bytes, 772 in all.
    ASSERT_EQ(record.size(), 9u + 772u);
    ASSERT_EQ(record.substr(9, 2), "FA");

    RunState poll = Next(s, TRY_ONLINE_UPDATE);
    poll.onlineUpdateActive = true;
    poll.accessKey.value = "ABCDEFGHIJ0123456789";
    EXPECT_EQ(RunCommand(poll, host), TRY_ONLINE_UPDATE_ERROR);
    EXPECT_TRUE(host.ShownContains("Suche nach Update...\n"));
    EXPECT_TRUE(poll.firstConnect.written);
    EXPECT_FALSE(poll.firstConnect());

    RunState request = Next(poll, TRY_ONLINE_CONNECT);
    request.accessKey.value = "ABCDEFGHIJ0123456789";
    request.onlineUpdateActive = true;
    request.config.value.Signature = 0x1234; // no record condition: no "&ee_data="
    EXPECT_EQ(RunCommand(request, host), TRY_ONLINE_CONNECT_ERROR);

    const std::vector<std::string> forms = host.Forms();
    ASSERT_EQ(forms.size(), 2u);
    // The poll puts fw_variant before hw_variant and the request the other way round. The whole
    // string is compared, so the order counts, and here only the poll carries the record.
    EXPECT_EQ(forms[0], "poll_upd=ABCDEFGHIJ0123456789" + values + "&fw_variant=00000135&hw_variant=00000135" + tail
                            + record + "&tool_variant=PortalWindows_de");
    EXPECT_EQ(forms[1], "get_upd=ABCDEFGHIJ0123456789" + values + "&hw_variant=00000135&fw_variant=00000135" + tail
                            + "&tool_variant=PortalWindows_de");
}

TEST_F(Commands, APortThatFailsDuringARunIsReported)
{
    RunState s = Connected();
    zorsim::Faults f;
    // A hang-up breaks the port itself, so besides the command's own error the run reports the
    // port as failed, with an error number.
    f.hangup_on_command = kComCmdReadEe;
    sim.SetFaults(f);
    RunState read = Next(s, READ_EEPROM);
    EXPECT_EQ(RunCommand(read, host), READ_EEPROM_ERROR);
    EXPECT_TRUE(read.portFailed);
    EXPECT_NE(read.portError, 0);
}

TEST(RunBodyHelpers, RecordConsistency)
{
    struct Row {
        std::uint8_t id;
        std::uint16_t stickRange;
        std::uint16_t currentGain;
        bool consistent;
    };
    // StickRange may go from 150 to 3000, both included; 149 and 3001 lie just outside. A
    // CurrentGain of 0 fails, and so does an Id other than 0xFA even with good values.
    const Row rows[] = {{0xFA, 149, 1000, false}, {0xFA, 150, 1000, true}, {0xFA, 3000, 1000, true},
                        {0xFA, 3001, 1000, false}, {0xFA, 700, 0, false},  {0x11, 700, 1000, false}};
    // The plausible record of the tests passes; each row changes the three
    // fields the check reads.
    EXPECT_TRUE(CheckDataConsistency(zortest::PlausibleRecord()));
    for (const Row& r : rows) {
        EEConfig c = zortest::PlausibleRecord();
        c.Id = r.id;
        c.StickRange = r.stickRange;
        c.CurrentGain = r.currentGain;
        EXPECT_EQ(CheckDataConsistency(c), r.consistent) << int(r.id) << " " << r.stickRange << " " << r.currentGain;
    }
    EEConfig c = zorsim::DefaultRecord();
    // Ties the check to MarkConfigInvalid: a record it has marked must fail.
    MarkConfigInvalid(c);
    EXPECT_FALSE(CheckDataConsistency(c));
}

} // namespace
