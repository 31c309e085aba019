// The session with the maker's portal: the fake portal
// (tools/portal/fake_portal.py) on 127.0.0.1 with certificates made for the
// test, the controller simulator on a pseudo-terminal at the session tests'
// small time scale, the real HTTPS client trusting only the test CA.
//
// What the session does with the portal: the news request at start (online,
// notices, refused certificates), the logins of a connect with their display
// step, the device-information report and the update request, the logout of
// a lost link, an update delivered by the poll and flashed, a forced update,
// the update-done report, an error of the download shown through the
// message-box seam, and a command that ends a stalled download at once.
#include "FilesSessionSupport.h"
#include "PortalTestSupport.h"

#include "BootProtocol.h"
#include "ControllerTypes.h"
#include "PlausibleRecord.h"
#include "PortalLinks.h"
#include "PortalLogin.h"
#include "PortalRequests.h"

#include <filesystem>

using namespace filessession;
using portaltest::FakePortal;

namespace {

// The simulator's controller: serial 4711, hardware id 0x00135001, firmware
// 1.03600. Its application area is made large enough for an update image
// that the poll can deliver (more than 63000 bytes with the header block).
constexpr std::uint32_t kSerial = 4711;
constexpr std::uint32_t kHwId = 0x00135001;
constexpr std::uint32_t kImageSize = 59000;  // + 4096 = 63096 bytes of file
constexpr std::uint32_t kNewVersion = 103650;
constexpr std::uint32_t kNewVariant = 0x00000135;
const char* const kLatest = "103650";

const std::string kNewsScript = "/index.php?controller=Products&action=product_get_news_message";

std::string Action(const FakePortal::Request& r)
{
    const std::size_t at = r.path.find("action=");
    return at == std::string::npos ? std::string() : r.path.substr(at + 7);
}

std::string HeaderLine(const std::string& headers, const std::string& name)
{
    const std::size_t at = headers.find(name + ": ");
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = headers.find('\n', at);
    return headers.substr(at + name.size() + 2,
                          end == std::string::npos ? std::string::npos : end - at - name.size() - 2);
}

class PortalSession : public FilesSessionTest {
protected:
    void SetUp() override
    {
        FilesSessionTest::SetUp();
        m_settingsPath = home.file("fake_portal.conf");
        zortest::WriteFileBytes(m_settingsPath, portaltest::SettingsText(portaltest::SettingsSpec{}));
        Boot_Header_t hw = zorsim::DefaultHwHeader();
        hw.HW_Size = 0xE800;  // the application area: 59392 bytes from 0x1000
        sim.SetHwHeader(hw);
    }

    void TearDown() override
    {
        FilesSessionTest::TearDown();  // the session goes first
        portal.reset();                // ends the fake portal, the process this test started
    }

    // Starts the fake portal with `cert`; sessions built from now on talk to
    // it. `options` may change the client's options.
    void StartPortal(FakePortal::Cert cert = FakePortal::Cert::Portal,
                     const std::function<void(PortalClientOptions&)>& options = nullptr)
    {
        portal = std::make_unique<FakePortal>(m_settingsPath, cert);
        portaltest::SettingsSpec spec;
        spec.host = portal->Host();
        settings = portaltest::ParsedSettings(spec);
        PortalClientOptions o = portaltest::TestOptions(portal->Port(), UpdatePath());
        if (options)
            options(o);
        client.emplace(settings, o);
        portal->Device(kSerial, kHwId, kLatest);
    }

    std::string UpdatePath() const { return home.file("onlineupdate.zfw"); }

    // A session with comm.cfg naming the simulator: the news request goes to
    // the portal, the first run opens the port. Boxes of the news are
    // answered by the script.
    void Build()
    {
        PointAt(sim);
        SessionSetup setup(*client);
        setup.errorCaption = "zor-config Error";
        setup.timing = timing;
        setup.configPath = Cfg();
        setup.updatePath = UpdatePath();
        session = std::make_unique<Session>(watched, std::move(setup));
        session->Start(std::nullopt, true);
        ASSERT_TRUE(PumpUntil([&] { return session->Idle(); }));
    }

    // "Verbinden", until the run of `last` has ended after the connect.
    bool ConnectUntil(ComCommand_t last, int timeout_ms = 30000)
    {
        session->Command(UserCommand::Connect);
        return PumpUntil(Ended(last), timeout_ms);
    }

    std::vector<FakePortal::Request> RequestsOf(const std::string& action)
    {
        std::vector<FakePortal::Request> out;
        for (const FakePortal::Request& r : portal->Requests())
            if (Action(r) == action)
                out.push_back(r);
        return out;
    }
    std::vector<std::string> Actions()
    {
        std::vector<std::string> out;
        for (const FakePortal::Request& r : portal->Requests())
            out.push_back(Action(r));
        return out;
    }

    // The values the forms carry for the connected controller.
    PortalDeviceValues DeviceValues() const
    {
        const SessionState& s = session->State();
        PortalDeviceValues v;
        v.hw = s.m_HW_Fileheader;
        v.fw = s.m_FW_FileheaderTarget;
        v.access_key = s.m_AccessKey;
        v.config_gotten = s.m_ConfigGotten;
        v.record = s.Config;
        return v;
    }

    // An update file for the simulator's controller: the header block, then
    // kImageSize bytes of image.
    std::string ServedUpdateFile()
    {
        FW_Header_t fw = zorsim::DefaultFwHeader();
        fw.FW_Version = kNewVersion;
        fw.FW_Variant = kNewVariant;
        fw.FW_Size = kImageSize;
        image.resize(kImageSize);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>((i * 31) ^ (i >> 9));
        const std::string served = home.file("served.zfw");
        zortest::WriteFileBytes(served, zortest::UpdateFileBytes(fw, image));
        return served;
    }

    std::unique_ptr<FakePortal> portal;
    std::optional<PortalClient> client;
    PortalSettings settings;
    std::vector<uint8_t> image;

private:
    std::string m_settingsPath;
};

// ---------------------------------------------------------------------------
// Start
// ---------------------------------------------------------------------------

TEST_F(PortalSession, TheNewsAnswerOfThePortalDecidesOnlineOrOffline)
{
    StartPortal();
    struct Row {
        const char* what;
        const char* spec;  // the portal's answer; null: its own "<no news>"
        bool online;
        const char* caption;  // null: no box
        const char* text;
    };
    const Row rows[] = {
        {"no news", nullptr, true, nullptr, ""},
        {"a notice", "{\"body\":\"<>Neue Firmware für Ihren Regler\"}", true, "Info", "Neue Firmware für Ihren Regler"},
        // A notice that leaves nothing to read: online without a box.
        {"a notice of '<' alone", "{\"body\":\"<\"}", true, nullptr, ""},
        {"a notice of two characters", "{\"body\":\"<x\"}", true, nullptr, ""},
        {"a notice of blanks and line ends", "{\"body\":\"<> \\r\\n\\t \"}", true, nullptr, ""},
        {"an error page with '<'", "{\"status\":500,\"body\":\"<html>Internal Server Error</html>\"}", false, "Info_",
         "Offline-Modus!\nKeine Internet-Verbindung"},
        {"any other text", "{\"body\":\"Wartung\"}", false, "Info_", "Offline-Modus!\nKeine Internet-Verbindung"},
        {"an empty answer", "{\"body\":\"\"}", false, "Info", "Offline-Modus!\nKeine Internet-Verbindung"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        portal->Clear();
        if (r.spec)
            portal->Answer("product_get_news_message", {r.spec});
        prompts.Clear();
        if (r.caption)
            prompts.answers.push_back(PromptAnswer::Ok);
        Build();

        const std::vector<FakePortal::Request> got = portal->Requests();
        ASSERT_EQ(got.size(), 1u) << "the news request only";
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, kNewsScript);
        EXPECT_EQ(got[0].body, NewsForm());
        EXPECT_EQ(HeaderLine(got[0].headers, "Host"), portal->Host());

        ASSERT_EQ(prompts.Messages().size(), r.caption ? 1u : 0u);
        if (r.caption) {
            EXPECT_EQ(prompts.Messages()[0].caption, r.caption);
            EXPECT_EQ(prompts.Messages()[0].text, r.text);
            EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Information);
            EXPECT_EQ(prompts.Messages()[0].parent, win.Window());
        }
        const SessionState& s = session->State();
        EXPECT_EQ(s.m_OnlineUpdateActive, r.online);
        EXPECT_EQ(s.m_OnlineConnectActive, r.online);
        EXPECT_EQ(s.m_NoInternet, !r.online);
        EXPECT_TRUE(session->HasSessionObject()) << "the first run opened the port";
        EndSession();
    }
}

TEST_F(PortalSession, ARefusedCertificateAtStartGivesOfflineMode)
{
    struct Row {
        const char* what;
        FakePortal::Cert cert;
    };
    const Row rows[] = {
        {"issued by a foreign CA", FakePortal::Cert::Foreign},
        {"expired", FakePortal::Cert::Expired},
        {"for another host", FakePortal::Cert::Other},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        StartPortal(r.cert);
        prompts.Clear();
        prompts.answers.push_back(PromptAnswer::Ok);
        Build();
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].caption, "Info_");
        EXPECT_EQ(prompts.Messages()[0].text, "Offline-Modus!\nKeine Internet-Verbindung");
        const SessionState& s = session->State();
        EXPECT_FALSE(s.m_OnlineUpdateActive);
        EXPECT_FALSE(s.m_OnlineConnectActive);
        EXPECT_TRUE(s.m_NoInternet);
        EXPECT_GE(portal->Stat("connections"), 1);
        EXPECT_TRUE(portal->Requests().empty()) << "nothing was sent to a refused peer";
        EndSession();
    }
}

// ---------------------------------------------------------------------------
// Connect, login, logout
// ---------------------------------------------------------------------------

TEST_F(PortalSession, AConnectLogsInReportsTheDeviceShowsTheLoginAndALostLinkLogsOut)
{
    StartPortal();
    Build();
    ASSERT_TRUE(session->State().m_OnlineConnectActive);
    EXPECT_FALSE(win.view.registerEnabled);
    portal->Clear();

    // On "Generelles" the connect ends with the update request, then the
    // link-check cycle begins.
    ASSERT_TRUE(ConnectUntil(LINK_CHECK));
    EXPECT_TRUE(prompts.records.empty());

    // The access key is the one the portal expects for this device.
    const std::string key = portal->AccessKey(kSerial);
    ASSERT_EQ(key.size(), 20u);
    const SessionState& s = session->State();
    EXPECT_EQ(s.m_AccessKey, key);
    EXPECT_EQ(s.m_latest_mainstream_sw_version, kLatest);
    EXPECT_EQ(win.view.versionActual, "1.03650");

    // The requests, in order: the login on the worker (after the hardware
    // header), the login after the hardware header was read again, the
    // device information with the record, the update request with the
    // hardware variant first, and the first link check's update poll
    // (polling is on until the timer finds another page than "Update").
    const std::vector<FakePortal::Request> got = portal->Requests();
    const std::vector<std::string> expected = {"product_login", "product_login", "product_get_update_file",
                                               "product_get_update_file", "product_get_update_file"};
    ASSERT_EQ(Actions(), expected);
    EXPECT_EQ(got[0].body, "dev_login=4711");
    EXPECT_EQ(got[1].body, "dev_login=4711");
    const PortalDeviceValues values = DeviceValues();
    ASSERT_TRUE(RecordConditionHolds(values));
    EXPECT_EQ(got[2].body, *UpdateForm(UpdateFormKind::DeviceInfo, values));
    EXPECT_NE(got[2].body.find("&ee_data=" + GetHexString(&s.Config, std::string(), sizeof(EEConfig))),
              std::string::npos);
    EXPECT_EQ(got[3].body, *UpdateForm(UpdateFormKind::Connect, values));
    EXPECT_EQ(got[4].body, *UpdateForm(UpdateFormKind::Poll, values));
    for (std::size_t i : {2u, 3u, 4u})
        EXPECT_EQ(got[i].key, "ok") << i;
    EXPECT_EQ(HeaderLine(got[3].headers, "Content-type"), "application/x-www-form-urlencoded");

    // The login's display step: the mail link and the register button.
    EXPECT_TRUE(win.view.mailVisible);
    EXPECT_TRUE(win.view.mailEnabled);
    EXPECT_EQ(
        win.view.mailUrl,
        MailTarget(settings, kSerial, kHwId, s.m_FW_FileheaderTarget.FW_Version, HardwareTypeName(s.m_HW_Fileheader)));
    EXPECT_TRUE(win.view.registerEnabled);

    // The link is lost: the device logs out with its key.
    ASSERT_TRUE(Idle());
    portal->Clear();
    prompts.answers.push_back(PromptAnswer::Ok);  // "Verbindung zum Gerät verloren!!"
    sim.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return BoxShown("Fehler!!!")() && session->Idle(); }));
    const std::vector<FakePortal::Request> logout = RequestsOf("product_logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].body, "dev_logout=" + key + "&dev_serial=4711");
    EXPECT_EQ(logout[0].key, "ok");
    EXPECT_EQ(session->State().m_AccessKey, key) << "the logout keeps the key";
}

TEST_F(PortalSession, ALoginOnTheWorkerIsShownWhenItsRunsEndIsHandled)
{
    StartPortal();
    Build();
    portal->Clear();
    // The line goes away when the hardware header is asked for the second
    // time: only the connect's own login (on the worker) takes place, then
    // the link is lost.
    zorsim::Faults faults;
    faults.hangup_on_command = kComCmdHwInfo;
    faults.command_fault_occurrence = 2;
    sim.SetFaults(faults);
    prompts.answers.push_back(PromptAnswer::Ok);  // "Verbindung zum Gerät verloren!!"
    ASSERT_TRUE(ConnectUntil(READ_TARGET_HW_INFO));
    ASSERT_TRUE(PumpUntil([&] { return session->Idle(); }));
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Fehler!!!"});
    EXPECT_FALSE(session->State().m_connect_status);

    const std::string key = portal->AccessKey(kSerial);
    EXPECT_EQ(session->State().m_AccessKey, key);
    EXPECT_EQ(session->State().m_latest_mainstream_sw_version, kLatest);
    // The worker logged in before it read the firmware header, whose
    // version the session had reset at the login's notice.
    EXPECT_TRUE(win.view.mailVisible);
    EXPECT_TRUE(win.view.mailEnabled);
    EXPECT_EQ(win.view.mailUrl, MailTarget(settings, kSerial, kHwId, 0, HardwareTypeName(sim.HwHeader())));
    EXPECT_TRUE(win.view.registerEnabled);

    EXPECT_EQ(Actions(), (std::vector<std::string>{"product_login", "product_logout"}));
    const std::vector<FakePortal::Request> logout = RequestsOf("product_logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].key, "ok") << "the logout carries the key of the worker's login";
}

TEST_F(PortalSession, ARefusedLoginDisablesTheRegisterButtonAndStillOffersTheMailLink)
{
    StartPortal();
    Build();
    portal->Clear();
    // The register button as an earlier login left it.
    session->Command(UserCommand::ExpertViewShown);
    ASSERT_TRUE(win.view.registerEnabled);
    // Every login of the connect fails at the portal.
    const std::string busy = "{\"status\":503,\"body\":\"busy\"}";
    portal->Answer("product_login", {busy, busy, busy, busy});
    ASSERT_TRUE(ConnectUntil(LINK_CHECK));
    const SessionState& s = session->State();
    EXPECT_TRUE(s.m_AccessKey.empty());
    EXPECT_TRUE(s.m_latest_mainstream_sw_version.empty());
    EXPECT_FALSE(win.view.registerEnabled);
    EXPECT_TRUE(win.view.mailVisible);
    EXPECT_EQ(win.view.mailUrl.rfind("mailto:update@velorin.example?subject=", 0), 0u) << win.view.mailUrl;
    // Without a key of 20 characters no report, no update request and no
    // poll is sent; the connect's end tried to log in twice more (the key
    // was empty, then still missing before the update request).
    EXPECT_EQ(Actions(), std::vector<std::string>(4, "product_login"));
}

// "Abbruch" while the login after the hardware header waits for a slow
// portal, then "Verbinden" at once: the old login answers during the new
// connect and drives nothing of it. The new connect logs in itself, goes
// through its steps once and reports with its own key.
TEST_F(PortalSession, ALoginLeftBehindByAnAbortedConnectDrivesNothingOfTheNext)
{
    StartPortal();
    Build();
    portal->Clear();
    // The worker's login of the first connect is refused at once, the one
    // after its hardware header late.
    portal->Answer("product_login",
                   {"{\"status\":503,\"body\":\"busy\"}", "{\"status\":503,\"body\":\"busy\",\"delay_ms\":1800}"});
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil([&] { return session->State().loginInFlight && !session->RunActive(); }, 30000));
    ASSERT_EQ(session->LatestCommand(), READ_TARGET_HW_INFO);
    session->Command(UserCommand::Connect);  // "Abbruch"
    Check(Expect().Connect(true, "neu verbinden").Running(false).Connected(false));
    const std::size_t firmwareReads = CountCommand(kComCmdFwInfo);
    session->Command(UserCommand::Connect);  // "neu verbinden"
    // The connect ends with the update request, then the link-check cycle.
    ASSERT_TRUE(PumpUntil(Ended(LINK_CHECK), 30000));
    ASSERT_TRUE(PumpUntil([&] { return RequestsOf("product_get_update_file").size() >= 2; }));

    // The firmware header was read in the login and in its own run, once
    // each; the connect ended connected, with the key of its own logins.
    EXPECT_EQ(CountCommand(kComCmdFwInfo) - firmwareReads, 2u);
    Check(Expect().Connected(true).Pages(true).Read(true));
    const std::string key = portal->AccessKey(kSerial);
    EXPECT_EQ(session->State().m_AccessKey, key);
    const std::vector<FakePortal::Request> got = portal->Requests();
    ASSERT_GE(got.size(), 6u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Action(got[i]), "product_login") << i;
    // The device information of the record read, then the update request:
    // both with the new connect's key.
    EXPECT_EQ(got[4].body, *UpdateForm(UpdateFormKind::DeviceInfo, DeviceValues()));
    EXPECT_EQ(got[5].body, *UpdateForm(UpdateFormKind::Connect, DeviceValues()));
    EXPECT_EQ(got[4].key, "ok");
    EXPECT_EQ(got[5].key, "ok");
    EXPECT_TRUE(win.view.registerEnabled);
}

// The answers of a login that a new connect left behind, at each place a
// connect waits for one: the answer changes nothing, and the new connect
// goes on only with the answer of its own login.
TEST(LoginOfAnEarlierConnect, ItsAnswerDrivesNothingOfTheNextConnect)
{
    struct Row {
        const char* what;
        ComCommand_t command;  // the run whose end asks for the login
        int result;
        bool abort;  // the connect is still under way: "Abbruch" first
    };
    const Row rows[] = {
        {"the login after the hardware header, aborted", READ_TARGET_HW_INFO, READ_TARGET_HW_INFO_DONE, true},
        {"the login of the connect end, then neu verbinden", READ_EEPROM_INITIAL, READ_EEPROM_INITIAL_DONE, false},
    };
    flow::CommandContext c;
    c.commConfigExists = true;
    const ViewFacts facts;
    auto end = [&](const Decision& d, ComCommand_t command, int result) {
        RunEnd e;
        e.command = command;
        e.result = result;
        return flow::RunEnded(d.state, d.view, e, facts, c);
    };
    auto answer = [](std::uint64_t number, const char* key) {
        flow::LoginAnswer a;
        a.number = number;
        a.sent = true;
        a.accessKey = key;
        a.statusWord = "ACCESS_KEY";
        a.lockPortalButton = false;
        a.mailTarget = std::string("mailto:") + key;
        return a;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Decision d;
        d.state.m_OnlineConnectActive = true;
        d.state.connectSequence = true;
        d.state.m_HW_Fileheader = zorsim::DefaultHwHeader();
        d.state.m_FW_FileheaderTarget = zorsim::DefaultFwHeader();
        d.state.Config = zortest::PlausibleRecord();
        d = end(d, r.command, r.result);
        ASSERT_EQ(d.StepsOf<step::Login>().size(), 1u);
        const std::uint64_t old = d.StepsOf<step::Login>()[0].number;

        if (r.abort) {
            d = flow::Command(d.state, d.view, UserCommand::Connect, c);
            EXPECT_TRUE(d.StepsOf<step::StartRun>().empty());
        }
        d = flow::Command(d.state, d.view, UserCommand::Connect, c);
        ASSERT_EQ(d.StepsOf<step::StartRun>().size(), 1u);
        ASSERT_EQ(d.StepsOf<step::StartRun>()[0].command, LOGIN_TARGET);
        d = end(d, LOGIN_TARGET, LOGIN_TARGET_DONE);
        d = end(d, READ_TARGET_HW_INFO, READ_TARGET_HW_INFO_DONE);
        ASSERT_EQ(d.StepsOf<step::Login>().size(), 1u) << "the new connect logs in itself";
        const std::uint64_t own = d.StepsOf<step::Login>()[0].number;
        EXPECT_NE(own, old);

        // The old login answers: nothing follows, nothing changes.
        const Decision stale = flow::LoginAnswered(d.state, d.view, answer(old, "OLDOLDOLDOLDOLDOLDOL"), facts, false);
        EXPECT_TRUE(stale.steps.empty());
        EXPECT_TRUE(stale.view == d.view);
        EXPECT_EQ(stale.state.m_AccessKey, d.state.m_AccessKey);
        EXPECT_EQ(stale.state.afterLogin, d.state.afterLogin);

        // Its own answer goes on, once.
        d = flow::LoginAnswered(stale.state, stale.view, answer(own, "NEWNEWNEWNEWNEWNEWNE"), facts, false);
        const std::vector<step::StartRun> starts = d.StepsOf<step::StartRun>();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].command, READ_TARGET_FW_INFO);
        EXPECT_EQ(d.state.m_AccessKey, "NEWNEWNEWNEWNEWNEWNE");
        EXPECT_EQ(d.view.mailUrl, "mailto:NEWNEWNEWNEWNEWNEWNE");
        // A second answer of it changes nothing more.
        EXPECT_TRUE(flow::LoginAnswered(d.state, d.view, answer(own, "NEWNEWNEWNEWNEWNEWNE"), facts, false)
                        .steps.empty());
    }
}

// A poll that delivers an update while the user picks a file with "Lade
// lokale Update-Datei": the user's pick is the chosen file after both, and
// the page shows it.
TEST_F(PortalSession, AFilePickedWhileAPollDeliversAnUpdateStaysChosen)
{
    StartPortal();
    const std::string served = ServedUpdateFile();
    Build();
    // On the "Update" page the keep-alive runs poll the portal.
    win.facts.updatePageShown = true;
    ASSERT_TRUE(ConnectUntil(TRY_ONLINE_UPDATE));
    ASSERT_FALSE(session->State().m_file_path_selected);
    const std::string mine = home.file("mine.zfw");
    zortest::WriteUpdateFile(mine, FileHeader(103700, 3000), Image(3000));

    // The next poll gets the update; the picker is open while it arrives.
    ASSERT_TRUE(Idle());
    portal->Clear();
    portal->Answer("product_get_update_file", {"{\"file\":" + portaltest::JsonString(served) + "}"});
    ASSERT_TRUE(PumpUntil(Running(TRY_ONLINE_UPDATE)));
    const auto servedSize = std::filesystem::file_size(served);
    prompts.onFile = [&](const PromptFile&) -> std::optional<std::string> {
        EXPECT_TRUE(zorsim::ControllerSim::WaitUntil(
            [&] {
                std::error_code ec;
                return std::filesystem::file_size(UpdatePath(), ec) == servedSize;
            },
            15000))
            << "the poll saved no update";
        return mine;
    };
    session->Command(UserCommand::LoadUpdateFile);
    prompts.onFile = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return !session->RunActive(); }));
    PumpFor(50);

    EXPECT_EQ(RequestsOf("product_get_update_file").size(), 1u);
    const SessionState& s = session->State();
    EXPECT_EQ(win.view.file, mine);
    EXPECT_EQ(s.m_ActualFirmwareFilename, mine);
    EXPECT_TRUE(s.m_file_path_selected);
    EXPECT_EQ(+s.m_FW_FileheaderFile.FW_Version, 103700u);
    EXPECT_EQ(win.view.versionAvail.text, "1.03700");
    EXPECT_TRUE(win.view.updateEnabled);
    EXPECT_EQ(win.view.info.text.find("Update liegt bereit\nzum Aufspielen"), std::string::npos) << win.view.info.text;
}

// ---------------------------------------------------------------------------
// The update request after the connect
// ---------------------------------------------------------------------------

TEST_F(PortalSession, AnUpdateRequestAnswerCutShortIsReportedAsAReadError)
{
    StartPortal();
    Build();
    portal->Clear();
    portal->Answer("product_get_update_file", {"{\"body\":\"OK\"}", "{\"size\":40000,\"close_after\":1000}"});
    prompts.answers.push_back(PromptAnswer::Ok);  // the read error
    ASSERT_TRUE(ConnectUntil(LINK_CHECK));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    const PromptMessage m = prompts.Messages()[0];
    EXPECT_EQ(m.text, kPortalMsgReadErrorFile);
    EXPECT_EQ(m.caption, "zor-config Error");
    EXPECT_EQ(m.icon, PromptIcon::Error);
    EXPECT_EQ(m.buttons, PromptButtons::Ok);
    EXPECT_EQ(m.parent, win.Window());
    EXPECT_FALSE(std::filesystem::exists(UpdatePath())) << "nothing of a cut answer is saved";
    EXPECT_TRUE(session->State().m_connect_status) << "the cycle goes on";
}

TEST_F(PortalSession, ACommandEndsAStalledUpdateRequestAtOnce)
{
    // The program's silence bound of the download client, 4 s, and more: only
    // the stop can end the stalled answer quickly.
    StartPortal(FakePortal::Cert::Portal, [](PortalClientOptions& o) {
        o.download_timeout_ms = 10000;
        o.update_total_ms = 60000;
    });
    Build();
    portal->Clear();
    portal->Answer("product_get_update_file", {"{\"body\":\"OK\"}", "{\"size\":40000,\"stall_after\":100}"});
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil(
        [&] {
            return session->ActiveCommand() == TRY_ONLINE_CONNECT && RequestsOf("product_get_update_file").size() == 2;
        },
        30000));

    // "lese Werte" stops the stalled run; the window is not held meanwhile.
    const auto start = Clock::now();
    session->Command(UserCommand::Read);
    EXPECT_LT(portaltest::ElapsedMs(start), 1000) << "the command waited for the stalled answer";
    ASSERT_TRUE(PumpUntil(Ended(READ_EEPROM), 5000)) << "the stall (10 s) held the read";
    EXPECT_TRUE(StatusHas("Parameter vom Regler gelesen"));
    EXPECT_FALSE(std::filesystem::exists(UpdatePath()));
}

TEST_F(PortalSession, AWriteOvertakesAReadWhosePortalReportHangs)
{
    StartPortal();
    Build();
    ASSERT_TRUE(ConnectUntil(LINK_CHECK));
    ASSERT_TRUE(Idle());
    portal->Clear();
    // The read's report of the device to the portal is never answered.
    portal->Answer("product_get_update_file", {"{\"hang\":true}"});
    win.pages.MaxStartPwm = static_cast<std::uint8_t>(win.pages.MaxStartPwm + 1); // the user's edit
    const EEConfig edited = win.pages;
    const int shown = win.recordsShown;

    session->Command(UserCommand::Read);
    ASSERT_TRUE(PumpUntil([&] { return RequestsOf("product_get_update_file").size() == 1; }));
    ASSERT_TRUE(session->RunActive());
    const auto start = Clock::now();
    session->Command(UserCommand::Write, edited);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_EEPROM), 5000)) << "the hanging report held the write";
    EXPECT_LT(portaltest::ElapsedMs(start), 2000);
    EXPECT_TRUE(SameBytes(edited, sim.LastWrite()));
    EXPECT_EQ(win.recordsShown, shown) << "the read's record was not shown";
    EXPECT_TRUE(zortest::SameRecord(win.pages, edited));
    EXPECT_TRUE(StatusHas("Neue Parameter zum Regler zurückgeschrieben"));
    EXPECT_TRUE(win.view.readEnabled);
    EXPECT_TRUE(win.view.writeEnabled);
}

// ---------------------------------------------------------------------------
// An update delivered by the poll, flashed and reported
// ---------------------------------------------------------------------------

TEST_F(PortalSession, AnUpdateFromThePollIsChosenFlashedAndReported)
{
    StartPortal();
    const std::string served = ServedUpdateFile();
    ASSERT_GT(std::filesystem::file_size(served), 63000u);

    Build();
    portal->Clear();
    // The device information gets a short answer, the poll the update file.
    portal->Answer("product_get_update_file",
                   {"{\"body\":\"OK\"}", "{\"file\":" + portaltest::JsonString(served) + "}"});
    // On the "Update" page the connect ends in the update poll.
    win.facts.updatePageShown = true;
    ASSERT_TRUE(ConnectUntil(TRY_ONLINE_UPDATE));
    EXPECT_TRUE(prompts.records.empty());

    const std::vector<FakePortal::Request> got = RequestsOf("product_get_update_file");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].body, *UpdateForm(UpdateFormKind::Poll, DeviceValues()));
    EXPECT_EQ(got[1].key, "ok");

    // The file is in place, whole, and chosen; the session says so and stops
    // polling.
    EXPECT_EQ(zortest::ReadFileBytes(UpdatePath()), zortest::ReadFileBytes(served));
    EXPECT_EQ(win.view.file, UpdatePath());
    const SessionState& s = session->State();
    EXPECT_TRUE(s.m_file_path_selected);
    EXPECT_EQ(+s.m_FW_FileheaderFile.FW_Version, kNewVersion);
    EXPECT_TRUE(win.view.updateEnabled);
    EXPECT_EQ(win.view.versionAvail, (TextView{"1.03650", kColourGreen}));
    EXPECT_TRUE(InfoHas("Update liegt bereit\nzum Aufspielen\nOnline Anfragen beendet\n")) << win.view.info.text;
    EXPECT_FALSE(s.m_DoOnlineSearchCyclic);

    // "Update durchführen" flashes the downloaded file.
    ASSERT_TRUE(Idle());
    portal->Clear();
    UpdateNow();
    EXPECT_TRUE(prompts.records.empty()) << "a newer version: no question";
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_TRUE(InfoHas("Updatevorgang abgeschlossen"));
    EXPECT_EQ(FlashImage(image), image);
    EXPECT_FALSE(std::filesystem::exists(UpdatePath())) << "the downloaded file is removed once written";

    // The portal hears of it, with the device's key and the new firmware.
    ASSERT_TRUE(PumpUntil([&] { return !RequestsOf("product_update_done").empty(); }));
    const std::vector<FakePortal::Request> done = RequestsOf("product_update_done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].body, UpdateDoneForm(s.m_AccessKey, kSerial, kNewVersion, kNewVariant));
    EXPECT_EQ(done[0].key, "ok");
}

TEST_F(PortalSession, AForcedUpdateBacksUpAndFlashesTheDownloadedFileNotTheOneChosenBefore)
{
    // Firmware that must be replaced.
    FW_Header_t installed = zorsim::DefaultFwHeader();
    installed.FW_Version = 103550;
    sim.SetFwHeader(installed);
    StartPortal();
    const std::string served = ServedUpdateFile();
    Build();

    // A first connect, and a file chosen in it.
    ASSERT_TRUE(ConnectUntil(LINK_CHECK));
    ASSERT_TRUE(session->State().m_force_firmware_update);
    const std::string before = home.file("chosen-before.zfw");
    zortest::WriteUpdateFile(before, FileHeader(103600, 3000), Image(3000));
    Pick(before);
    ASSERT_EQ(win.view.file, before);

    // The "Update" page is shown: its keep-alive ticks poll (nothing is asked
    // while a file is chosen). "Neu verbinden" there: the poll delivers an
    // update.
    win.facts.updatePageShown = true;
    ASSERT_TRUE(PumpUntil([&] {
        return session->State().m_OnlineUpdateActive && !session->RunActive() && session->State().m_Command == DONE;
    }));
    portal->Clear();
    portal->Answer("product_get_update_file",
                   {"{\"body\":\"OK\"}", "{\"file\":" + portaltest::JsonString(served) + "}"});
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Yes);  // "Parameter sichern?"
    prompts.answers.push_back(PromptAnswer::Yes);  // the restore
    EEConfig controllers{};
    bool backedUpBeforeTheWrite = false;
    watched.onApply = [&](const SessionView& v) {
        if (v.downloadRunning && !backedUpBeforeTheWrite) {
            controllers = session->State().Config;
            backedUpBeforeTheWrite = std::filesystem::exists(BackupPath())
                && zortest::ReadFileBytes(BackupPath()) == zortest::RecordBytes(controllers);
        }
    };
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));

    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{"Firmware on device has a bug!", "Restoring parameters"}));
    EXPECT_TRUE(win.view.preserveChecked);
    EXPECT_TRUE(backedUpBeforeTheWrite) << "the controller's record was backed up at once";
    EXPECT_TRUE(InfoHas("Fehlerhafte Software im Gerät Update wird erzwungen!\n"));
    EXPECT_EQ(win.view.file, UpdatePath()) << "the downloaded file is the one flashed";
    EXPECT_FALSE(session->State().m_force_firmware_update);
    EXPECT_TRUE(InfoHas("Updatevorgang abgeschlossen"));
    EXPECT_EQ(FlashImage(image), image);
    EXPECT_EQ(sim.ConfigArea(), zortest::RecordVector(controllers)) << "the backup written back";
    EXPECT_FALSE(std::filesystem::exists(UpdatePath())) << "the downloaded file is gone after the update";
    EXPECT_TRUE(std::filesystem::exists(before)) << "a picked file stays";
}

}  // namespace
