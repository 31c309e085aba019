// The maker's portal in the real main window: the fake portal
// (tools/portal/fake_portal.py) on 127.0.0.1 with certificates made for the
// test, the controller simulator on a pseudo-terminal at the session tests'
// small time scale, the real HTTPS client trusting only the test CA.
//
// What the window shows of the portal: the login's display step after a
// connect (the mail link, the register button, the latest version), and the
// links, which open the device's page with its key and the tool's page. What
// the session does with the portal (news, logins, reports, polls, updates,
// logout) is tested without a window in tests/core/session.
#include "SessionTestSupport.h"

#include "PortalLinks.h"
#include "PortalTestSupport.h"

#include "ControllerTypes.h"

#include <wx/hyperlink.h>

using namespace sessiontest;
using portaltest::FakePortal;

namespace {

constexpr std::uint32_t kSerial = 4711;
constexpr std::uint32_t kHwId = 0x00135001;
const char* const kLatest = "103650";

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

class PortalWindow : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        m_savedPortal = ZOR_ConfigMainFrame::TestPortal();
        m_savedLauncher = GetBrowserLauncher();
        SetBrowserLauncher(&launcher);
        const std::string settingsPath = home.file("fake_portal.conf");
        zortest::WriteFileBytes(settingsPath, portaltest::SettingsText(portaltest::SettingsSpec{}));
        portal = std::make_unique<FakePortal>(settingsPath);
        portaltest::SettingsSpec spec;
        spec.host = portal->Host();
        settings = portaltest::ParsedSettings(spec);
        ZOR_ConfigMainFrame::TestPortal().emplace(settings, portaltest::TestOptions(portal->Port()));
        portal->Device(kSerial, kHwId, kLatest);
    }

    void TearDown() override
    {
        SessionTest::TearDown();  // the window goes first
        ZOR_ConfigMainFrame::TestPortal() = m_savedPortal;
        SetBrowserLauncher(m_savedLauncher);
        portal.reset();  // ends the fake portal, the process this test started
    }

    std::unique_ptr<FakePortal> portal;
    PortalSettings settings;
    RecordingLauncher launcher;

private:
    std::optional<PortalClient> m_savedPortal;
    BrowserLauncher* m_savedLauncher = nullptr;
};

TEST_F(PortalWindow, AConnectShowsTheLoginAndTheLinksOpenTheDevicesPages)
{
    // Online (the portal has no news): no box at start.
    PointAt(sim);
    f = new SessionFrame;
    ASSERT_TRUE(PumpUntil([&] { return f->GetSession().Idle(); }));
    ASSERT_TRUE(f->GetSession().State().m_OnlineConnectActive);
    EXPECT_FALSE(f->m_buttonRegisterUpdateOnline->IsEnabled());
    EXPECT_FALSE(f->m_hyperlinkMailTo->IsShown());
    EXPECT_EQ(Text(f->m_textCtrlVersionActual), "unbekannt");

    Click(f->m_buttonConnect);
    ASSERT_TRUE(WaitHandledRun(LINK_CHECK, 30000));
    EXPECT_TRUE(prompts.records.empty());

    // The login's display step.
    const SessionState& s = f->GetSession().State();
    const std::string key = portal->AccessKey(kSerial);
    ASSERT_EQ(s.m_AccessKey, key);
    EXPECT_EQ(Text(f->m_textCtrlVersionActual), "1.03650");
    EXPECT_TRUE(f->m_hyperlinkMailTo->IsShown());
    EXPECT_TRUE(f->m_hyperlinkMailTo->IsEnabled());
    EXPECT_EQ(
        U8(f->m_hyperlinkMailTo->GetURL()),
        MailTarget(settings, kSerial, kHwId, s.m_FW_FileheaderTarget.FW_Version, HardwareTypeName(s.m_HW_Fileheader)));
    EXPECT_TRUE(f->m_buttonRegisterUpdateOnline->IsEnabled());

    // The register button opens the device's page with its key and switches
    // the update search on again; "Update PC-Tool" opens the tool's page.
    TestState(f->GetSession()).m_DoOnlineSearchCyclic = false;
    Click(f->m_buttonRegisterUpdateOnline);
    Click(f->Window("m_buttonPCToolUpdate"));
    const std::vector<std::string> opened = {RegisterAddress(settings, key, "4711"), ToolUpdateAddress(settings)};
    EXPECT_EQ(launcher.opened, opened);
    EXPECT_TRUE(f->GetSession().State().m_DoOnlineSearchCyclic);
    EXPECT_TRUE(prompts.records.empty());
}

}  // namespace
