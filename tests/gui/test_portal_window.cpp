// The maker's portal in the real main window: the fake portal
// (tools/portal/fake_portal.py) on 127.0.0.1 with certificates made for the
// test, the controller simulator on a pseudo-terminal at the session tests'
// small time scale, the real HTTPS client trusting only the test CA.
//
// What the window does with the portal: the news probe at start (online,
// notices, refused certificates), the logins of a connect with their
// display step, the device-information report and the update request, the
// links, the logout of a lost link, an update delivered by the poll and
// flashed, the update-done report, errors of the download shown through the
// message-box seam, and a stop request that ends a stalled download.
#include "SessionTestSupport.h"
#include "TestUpdateFile.h"

#include "PortalLinks.h"
#include "PortalLogin.h"
#include "PortalRequests.h"
#include "PortalTestSupport.h"

#include "BootProtocol.h"
#include "ControllerTypes.h"
#include "HomeDir.h"

#include <wx/hyperlink.h>

using namespace sessiontest;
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
const std::string kUpdateScript = "/index.php?controller=Products&action=product_get_update_file";

// Records the addresses the links open instead of starting a browser.
class RecordingLauncher : public BrowserLauncher {
public:
    bool OpenAddress(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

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
    return headers.substr(at + name.size() + 2, end == std::string::npos ? std::string::npos : end - at - name.size() - 2);
}

class PortalWindow : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        m_savedPortal = ZOR_ConfigMainFrame::TestPortal();
        m_savedLauncher = GetBrowserLauncher();
        SetBrowserLauncher(&launcher);
        m_settingsPath = home.file("fake_portal.conf");
        zortest::WriteFileBytes(m_settingsPath, portaltest::SettingsText(portaltest::SettingsSpec{}));
        Boot_Header_t hw = zorsim::DefaultHwHeader();
        hw.HW_Size = 0xE800; // the application area: 59392 bytes from 0x1000
        sim.SetHwHeader(hw);
    }

    void TearDown() override
    {
        SessionTest::TearDown(); // the window goes first
        ZOR_ConfigMainFrame::TestPortal() = m_savedPortal;
        SetBrowserLauncher(m_savedLauncher);
        portal.reset(); // ends the fake portal, the process this test started
    }

    // Starts the fake portal with `cert` and makes it the portal of the
    // windows built from now on. `options` may change the client's options.
    void StartPortal(FakePortal::Cert cert = FakePortal::Cert::Portal,
                     const std::function<void(PortalClientOptions&)>& options = nullptr)
    {
        portal = std::make_unique<FakePortal>(m_settingsPath, cert);
        portaltest::SettingsSpec spec;
        spec.host = portal->Host();
        settings = portaltest::ParsedSettings(spec);
        PortalClientOptions o = portaltest::TestOptions(portal->Port());
        if (options)
            options(o);
        ZOR_ConfigMainFrame::TestPortal().emplace(settings, o);
        portal->Device(kSerial, kHwId, kLatest);
    }

    // Builds the window with comm.cfg naming the simulator; its first run
    // opens the port. Boxes of the news probe are answered by the script.
    void BuildWindow()
    {
        PointAt(sim);
        f = new SessionFrame;
        ASSERT_TRUE(WaitHandled());
    }

    // Clicks "Verbinden" and waits until the run of `last` has been handled
    // after the connect sequence.
    bool ConnectUntil(ComCommand_t last)
    {
        Click(f->m_buttonConnect);
        return WaitHandledRun(last, 30000);
    }

    std::vector<FakePortal::Request> RequestsOf(const std::string& action)
    {
        std::vector<FakePortal::Request> out;
        for (const FakePortal::Request& r : portal->Requests())
            if (Action(r) == action)
                out.push_back(r);
        return out;
    }

    // The values the forms carry for the connected controller.
    PortalDeviceValues DeviceValues() const
    {
        PortalDeviceValues v;
        v.hw = f->m_HW_Fileheader;
        v.fw = f->m_FW_FileheaderTarget;
        v.access_key = U8(f->m_AccessKey);
        v.config_gotten = f->m_ConfigGotten;
        v.record = f->Config;
        return v;
    }

    // An update file for the simulator's controller: the header block, then
    // kImageSize bytes of image.
    std::string UpdateFileBytes()
    {
        FW_Header_t fw = zorsim::DefaultFwHeader();
        fw.FW_Version = kNewVersion;
        fw.FW_Variant = kNewVariant;
        fw.FW_Size = kImageSize;
        image.resize(kImageSize);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>((i * 31) ^ (i >> 9));
        return zortest::UpdateFileBytes(fw, image);
    }

    std::vector<uint8_t> FlashImage() const
    {
        const std::vector<uint8_t> flash = sim.Flash();
        return std::vector<uint8_t>(flash.begin() + 0x1000, flash.begin() + 0x1000 + image.size());
    }

    std::unique_ptr<FakePortal> portal;
    PortalSettings settings;
    RecordingLauncher launcher;
    std::vector<uint8_t> image;

private:
    std::string m_settingsPath;
    std::optional<PortalClient> m_savedPortal;
    BrowserLauncher* m_savedLauncher = nullptr;
};

// ---------------------------------------------------------------------------
// Start
// ---------------------------------------------------------------------------

TEST_F(PortalWindow, TheNewsAnswerOfThePortalDecidesOnlineOrOffline)
{
    StartPortal();
    struct Row {
        const char* what;
        const char* spec;    // the portal's answer; null: its own "<no news>"
        bool online;
        const char* caption; // null: no box
        const char* text;
    };
    const Row rows[] = {
        {"no news", nullptr, true, nullptr, ""},
        {"a notice", "{\"body\":\"<>Neue Firmware für Ihren Regler\"}", true, "Info", "Neue Firmware für Ihren Regler"},
        {"an error page with '<'", "{\"status\":500,\"body\":\"<html>Internal Server Error</html>\"}", false, "Info_",
         "Offline-Modus!\nKeine Internet-Verbindung"},
        {"any other text", "{\"body\":\"Wartung\"}", false, "Info_", "Offline-Modus!\nKeine Internet-Verbindung"},
        {"an empty answer", "{\"body\":\"\"}", false, "Info", "Offline-Modus!\nKeine Internet-Verbindung"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        portal->Clear();
        portal->Device(kSerial, kHwId, kLatest);
        if (r.spec)
            portal->Answer("product_get_news_message", {r.spec});
        prompts.Clear();
        if (r.caption)
            prompts.answers.push_back(PromptAnswer::Ok);
        BuildWindow();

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
            EXPECT_EQ(prompts.Messages()[0].parent, static_cast<wxWindow*>(f));
        }
        EXPECT_EQ(f->m_OnlineUpdateActive, r.online);
        EXPECT_EQ(f->m_OnlineConnectActive, r.online);
        EXPECT_EQ(f->m_NoInternet, !r.online);
        EXPECT_EQ(U8(f->m_PortalURL), PortalURL(settings));
        EXPECT_NE(f->m_Com, nullptr) << "the first run opened the port";
        DestroyFrame();
    }
}

TEST_F(PortalWindow, ARefusedCertificateAtStartGivesOfflineMode)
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
        BuildWindow();
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].caption, "Info_");
        EXPECT_EQ(prompts.Messages()[0].text, "Offline-Modus!\nKeine Internet-Verbindung");
        EXPECT_EQ(U8(f->m_latest_news), "HttpSendRequest failed");
        EXPECT_FALSE(f->m_OnlineUpdateActive);
        EXPECT_FALSE(f->m_OnlineConnectActive);
        EXPECT_TRUE(f->m_NoInternet);
        EXPECT_GE(portal->Stat("connections"), 1);
        EXPECT_TRUE(portal->Requests().empty()) << "nothing was sent to a refused peer";
        DestroyFrame();
    }
}

// ---------------------------------------------------------------------------
// Connect, login, links, logout
// ---------------------------------------------------------------------------

TEST_F(PortalWindow, AConnectLogsInReportsTheDeviceAndShowsTheLoginDisplay)
{
    StartPortal();
    BuildWindow();
    ASSERT_TRUE(f->m_OnlineConnectActive);
    EXPECT_EQ(f->p_http, nullptr) << "no download client before the first connect";
    EXPECT_FALSE(f->m_buttonRegisterUpdateOnline->IsEnabled());
    portal->Clear();

    // On "Generelles" the connect ends with the update request, then the
    // link-check cycle begins.
    ASSERT_TRUE(ConnectUntil(LINK_CHECK));
    EXPECT_NE(f->p_http, nullptr);
    EXPECT_TRUE(prompts.records.empty());

    // The access key is the one the portal expects for this device.
    const std::string key = portal->AccessKey(kSerial);
    ASSERT_EQ(key.size(), 20u);
    EXPECT_EQ(U8(f->m_AccessKey), key);
    EXPECT_EQ(U8(f->m_latest_mainstream_sw_version), kLatest);
    EXPECT_EQ(Text(f->m_textCtrlVersionActual), "1.03650");

    // The requests, in order: the login on the worker (after the hardware
    // header), the login after the hardware header was read again, the
    // device information with the record, the update request with the
    // hardware variant first, and the first link check's update poll
    // (polling is on until the timer finds another page than "Update").
    const std::vector<FakePortal::Request> got = portal->Requests();
    std::vector<std::string> actions;
    for (const FakePortal::Request& r : got)
        actions.push_back(Action(r));
    const std::vector<std::string> expected = {"product_login", "product_login", "product_get_update_file",
                                               "product_get_update_file", "product_get_update_file"};
    ASSERT_EQ(actions, expected);
    EXPECT_EQ(got[0].body, "dev_login=4711");
    EXPECT_EQ(got[1].body, "dev_login=4711");
    const PortalDeviceValues values = DeviceValues();
    ASSERT_TRUE(RecordConditionHolds(values));
    EXPECT_EQ(got[2].body, *UpdateForm(UpdateFormKind::DeviceInfo, values));
    EXPECT_NE(got[2].body.find("&ee_data=" + GetHexString(&f->Config, std::string(), sizeof(EEConfig))),
              std::string::npos);
    EXPECT_EQ(got[3].body, *UpdateForm(UpdateFormKind::Connect, values));
    EXPECT_EQ(got[4].body, *UpdateForm(UpdateFormKind::Poll, values));
    for (std::size_t i : {2u, 3u, 4u})
        EXPECT_EQ(got[i].key, "ok") << i;
    EXPECT_EQ(HeaderLine(got[3].headers, "Content-type"), "application/x-www-form-urlencoded");

    // The login's display step: the mail link and the register button.
    EXPECT_TRUE(f->m_hyperlinkMailTo->IsShown());
    EXPECT_TRUE(f->m_hyperlinkMailTo->IsEnabled());
    EXPECT_EQ(U8(f->m_hyperlinkMailTo->GetURL()),
              MailTarget(settings, kSerial, kHwId, f->m_FW_FileheaderTarget.FW_Version,
                         HardwareTypeName(f->m_HW_Fileheader)));
    EXPECT_TRUE(f->m_buttonRegisterUpdateOnline->IsEnabled());

    // The register button opens the device's page and switches the update
    // search on again; "Update PC-Tool" opens the tool's page.
    f->m_DoOnlineSearchCyclic = false;
    Click(f->m_buttonRegisterUpdateOnline);
    Click(f->Window("m_buttonPCToolUpdate"));
    const std::vector<std::string> opened = {RegisterAddress(settings, key, "4711"), ToolUpdateAddress(settings)};
    EXPECT_EQ(launcher.opened, opened);
    EXPECT_TRUE(f->m_DoOnlineSearchCyclic);

    // The link is lost: the device logs out with its key.
    f->m_timer->Stop();
    portal->Clear();
    sim.Unplug();
    prompts.answers.push_back(PromptAnswer::Ok); // "Verbindung zum Gerät verloren!!"
    f->m_timer->Notify();
    ASSERT_TRUE(PumpUntil([&] { return !f->IsRunActive() && !prompts.Messages().empty(); }, 15000));
    const std::vector<FakePortal::Request> logout = RequestsOf("product_logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].body, "dev_logout=" + key + "&dev_serial=4711");
    EXPECT_EQ(logout[0].key, "ok");
    EXPECT_EQ(U8(f->m_AccessKey), key) << "the logout keeps the key";
}

TEST_F(PortalWindow, ALoginOnTheWorkerIsShownWhenItsRunsEndIsHandled)
{
    StartPortal();
    BuildWindow();
    portal->Clear();
    // The line goes away when the hardware header is asked for the second
    // time: only the connect's own login (on the worker) takes place, then
    // the link is lost.
    zorsim::Faults faults;
    faults.hangup_on_command = COM_CMD_HW_INFO;
    faults.command_fault_occurrence = 2;
    sim.SetFaults(faults);
    prompts.answers.push_back(PromptAnswer::Ok); // "Verbindung zum Gerät verloren!!"
    ASSERT_TRUE(ConnectUntil(READ_TARGET_HW_INFO));
    EXPECT_EQ(f->m_CommandResult, READ_TARGET_HW_INFO_ERROR);

    const std::string key = portal->AccessKey(kSerial);
    EXPECT_EQ(U8(f->m_AccessKey), key);
    EXPECT_EQ(U8(f->m_latest_mainstream_sw_version), kLatest);
    // The worker logged in before it read the firmware header, whose
    // version the window had reset at the login's notice.
    EXPECT_TRUE(f->m_hyperlinkMailTo->IsShown());
    EXPECT_TRUE(f->m_hyperlinkMailTo->IsEnabled());
    EXPECT_EQ(U8(f->m_hyperlinkMailTo->GetURL()),
              MailTarget(settings, kSerial, kHwId, 0, HardwareTypeName(zorsim::DefaultHwHeader())));
    EXPECT_TRUE(f->m_buttonRegisterUpdateOnline->IsEnabled());

    std::vector<std::string> actions;
    for (const FakePortal::Request& r : portal->Requests())
        actions.push_back(Action(r));
    EXPECT_EQ(actions, (std::vector<std::string>{"product_login", "product_logout"}));
    const std::vector<FakePortal::Request> logout = RequestsOf("product_logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].key, "ok") << "the logout carries the key of the worker's login";
}

TEST_F(PortalWindow, ARefusedLoginDisablesTheRegisterButtonAndStillOffersTheMailLink)
{
    StartPortal();
    BuildWindow();
    f->m_buttonRegisterUpdateOnline->Enable(true);
    portal->Clear();
    // Every login of the connect fails at the portal.
    const std::string busy = "{\"status\":503,\"body\":\"busy\"}";
    portal->Answer("product_login", {busy, busy, busy, busy});
    ASSERT_TRUE(ConnectUntil(LINK_CHECK));
    EXPECT_TRUE(f->m_AccessKey.empty());
    EXPECT_TRUE(f->m_latest_mainstream_sw_version.empty());
    EXPECT_FALSE(f->m_buttonRegisterUpdateOnline->IsEnabled());
    EXPECT_TRUE(f->m_hyperlinkMailTo->IsShown());
    EXPECT_TRUE(U8(f->m_hyperlinkMailTo->GetURL()).rfind("mailto:update@velorin.example?subject=", 0) == 0);
    // Without a key of 20 characters no report, no update request and no
    // poll is sent; the connect's end tried to log in twice more (the key
    // was empty, then still missing before the update request).
    std::vector<std::string> actions;
    for (const FakePortal::Request& r : portal->Requests())
        actions.push_back(Action(r));
    EXPECT_EQ(actions, std::vector<std::string>(4, "product_login"));
}

// ---------------------------------------------------------------------------
// The update request after the connect
// ---------------------------------------------------------------------------

TEST_F(PortalWindow, AnUpdateRequestAnswerCutShortIsReportedAsAReadError)
{
    StartPortal();
    BuildWindow();
    portal->Clear();
    portal->Answer("product_get_update_file", {"{\"body\":\"OK\"}", "{\"size\":40000,\"close_after\":1000}"});
    prompts.answers.push_back(PromptAnswer::Ok); // the read error
    ASSERT_TRUE(ConnectUntil(LINK_CHECK));
    ASSERT_TRUE(PumpUntil([&] { return !prompts.Messages().empty(); }, 5000));
    const PromptMessage m = prompts.Messages()[0];
    EXPECT_EQ(m.text, PORTAL_MSG_READ_ERROR_FILE);
    EXPECT_EQ(m.icon, PromptIcon::Error);
    EXPECT_EQ(m.buttons, PromptButtons::Ok);
    EXPECT_EQ(m.parent, static_cast<wxWindow*>(f));
    EXPECT_FALSE(std::filesystem::exists(get_update_dir())) << "nothing of a cut answer is saved";
    EXPECT_EQ(f->LatestRun()->state.command, LINK_CHECK) << "the cycle goes on";
}

TEST_F(PortalWindow, AStopRequestEndsAStalledUpdateRequestAtOnce)
{
    // The design's silence bound of the download client, 4 s, and more: only
    // the stop can end the stalled answer quickly.
    StartPortal(FakePortal::Cert::Portal, [](PortalClientOptions& o) {
        o.download_timeout_ms = 10000;
        o.update_total_ms = 60000;
    });
    BuildWindow();
    portal->Clear();
    portal->Answer("product_get_update_file", {"{\"body\":\"OK\"}", "{\"size\":40000,\"stall_after\":100}"});
    Click(f->m_buttonConnect);
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto* run = f->LatestRun();
            return run && run->state.command == TRY_ONLINE_CONNECT && RequestsOf("product_get_update_file").size() == 2;
        },
        30000));
    EXPECT_TRUE(f->IsWorkerAlive());

    // "lese Werte" stops the worker and waits for it before it reads.
    const auto start = std::chrono::steady_clock::now();
    Click(f->m_buttonRead);
    const long waited = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    EXPECT_LT(waited, 3000) << "the stalled answer held the window";
    EXPECT_EQ(f->LatestRun()->state.command, READ_EEPROM);
    ASSERT_TRUE(WaitHandledRun(READ_EEPROM));
    EXPECT_EQ(f->m_CommandResult, READ_EEPROM_DONE);
    EXPECT_FALSE(std::filesystem::exists(get_update_dir()));
}

// ---------------------------------------------------------------------------
// An update delivered by the poll, flashed and reported
// ---------------------------------------------------------------------------

TEST_F(PortalWindow, AnUpdateFromThePollIsChosenFlashedAndReported)
{
    StartPortal();
    const std::string file = UpdateFileBytes();
    ASSERT_GT(file.size(), 63000u);
    const std::string served = home.file("served.zfw");
    zortest::WriteFileBytes(served, file);

    BuildWindow();
    portal->Clear();
    // The device information gets a short answer, the poll the update file.
    portal->Answer("product_get_update_file",
                   {"{\"body\":\"OK\"}", "{\"file\":" + portaltest::JsonString(served) + "}"});
    // On the "Update" page the connect ends in the update poll.
    f->m_notebook->ChangeSelection(4);
    ASSERT_TRUE(ConnectUntil(TRY_ONLINE_UPDATE));
    EXPECT_EQ(f->m_CommandResult, TRY_ONLINE_UPDATE_DONE);
    EXPECT_TRUE(prompts.records.empty());

    const std::vector<FakePortal::Request> got = RequestsOf("product_get_update_file");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].body, *UpdateForm(UpdateFormKind::Poll, DeviceValues()));
    EXPECT_EQ(got[1].key, "ok");

    // The file is in place, whole, and chosen; the window says so and stops
    // polling.
    EXPECT_EQ(zortest::ReadFileBytes(get_update_dir()), file);
    EXPECT_EQ(U8(f->m_textCtrlFile->GetValue()), get_update_dir());
    EXPECT_TRUE(f->m_file_path_selected);
    EXPECT_EQ(f->m_FW_FileheaderFile.FW_Version, kNewVersion);
    EXPECT_TRUE(f->m_buttonUpdate->IsEnabled());
    const std::string log = Text(f->m_textCtrlInfo_U);
    EXPECT_NE(log.find("Update liegt bereit\nzum Aufspielen\nOnline Anfragen beendet\n"), std::string::npos) << log;
    EXPECT_FALSE(f->m_DoOnlineSearchCyclic);
    f->m_timer->Stop();

    // "Update durchführen" flashes the downloaded file.
    portal->Clear();
    Click(f->m_buttonUpdate);
    EXPECT_TRUE(prompts.records.empty()) << "a newer version: no question";
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    EXPECT_EQ(FlashImage(), image);
    EXPECT_FALSE(std::filesystem::exists(get_update_dir())) << "the downloaded file is removed once written";

    // The portal hears of it, with the device's key and the new firmware.
    const std::vector<FakePortal::Request> done = RequestsOf("product_update_done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].body, UpdateDoneForm(U8(f->m_AccessKey), kSerial, kNewVersion, kNewVariant));
    EXPECT_EQ(done[0].key, "ok");
    f->m_timer->Stop();
}

} // namespace
