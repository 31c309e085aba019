// The three links of the "Update" page in the real main window when no
// browser or mail program can be started: each click tells the user in our
// own German box what to open by hand, and the toolkit's own log (which
// would show an English box) stays silent.
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "MainFrameFixture.h"

#include "PortalLinks.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/log.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class LinksFrame : public FrameAccess<ZOR_ConfigMainFrame> {
public:
    LinksFrame() : FrameAccess<ZOR_ConfigMainFrame>(nullptr) {}
};

// A launcher that starts nothing and, as the toolkit's own launcher does on
// failure, logs an error through the toolkit's log.
class FailingLauncher : public BrowserLauncher {
public:
    bool OpenAddress(const std::string& address) override
    {
        opened.push_back(address);
        wxLogError("Failed to open URL \"%s\" in default browser.", wxString::FromUTF8(address));
        return false;
    }
    std::vector<std::string> opened;
};

// Records what reaches the toolkit's log; a message here is what the
// program would show in an English box.
class RecordingLog : public wxLog {
public:
    std::vector<std::string> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { messages.push_back(U8(msg)); }
};

class PortalLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedLauncher = GetBrowserLauncher();
        SetBrowserLauncher(&launcher);
        m_savedLog = wxLog::SetActiveTarget(&log);
        f = m_fx.Make<LinksFrame>();
    }
    void TearDown() override
    {
        wxLog::SetActiveTarget(m_savedLog);
        SetBrowserLauncher(m_savedLauncher);
    }

    zortest::MainFrameFixture m_fx{"zor_links"};
    FailingLauncher launcher;
    RecordingLog log;
    LinksFrame* f = nullptr;

private:
    BrowserLauncher* m_savedLauncher = nullptr;
    wxLog* m_savedLog = nullptr;
};

TEST_F(PortalLinks, EachLinkWithoutAProgramGivesOurGermanBoxAndNoToolkitLog)
{
    const PortalSettings& settings = f->GetSession().Portal().Settings();
    const std::string mail = MailTarget(settings, 4711, 0x00135001, 103600, "Tetra 80");
    TestState(f->GetSession()).m_AccessKey = "ABCDEFGHIJKLMNOPQRST";
    TestState(f->GetSession()).m_StringSerial = "4711";

    auto* registerButton = dynamic_cast<wxButton*>(f->Window("m_buttonRegisterUpdateOnline"));
    auto* toolButton = dynamic_cast<wxButton*>(f->Window("m_buttonPCToolUpdate"));
    auto* mailLink = dynamic_cast<wxHyperlinkCtrl*>(f->Window("m_hyperlinkMailTo"));
    ASSERT_TRUE(registerButton && toolButton && mailLink);
    // As a login leaves them.
    registerButton->Enable(true);
    mailLink->SetURL(wxString::FromUTF8(mail));
    mailLink->Show();
    mailLink->Enable(true);

    struct Row {
        const char* what;
        std::function<void()> click;
        std::string address;
        std::string text;
    };
    const std::string registerAddress = RegisterAddress(settings, "ABCDEFGHIJKLMNOPQRST", "4711");
    const Row rows[] = {
        {"register", [&] { ZorFireCommand(registerButton, wxEVT_BUTTON); }, registerAddress,
         BrowserFailureText(registerAddress)},
        {"Update PC-Tool", [&] { ZorFireCommand(toolButton, wxEVT_BUTTON); }, ToolUpdateAddress(settings),
         BrowserFailureText(ToolUpdateAddress(settings))},
        // What the control does on a click: it sends its event and, when no
        // handler takes it, opens the target itself.
        {"mail link", [&] { mailLink->SendEvent(); }, mail, MailFailureText(mail)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        launcher.opened.clear();
        log.messages.clear();
        m_fx.prompts().Clear();
        TestState(f->GetSession()).m_DoOnlineSearchCyclic = false;

        r.click();
        ZorPumpEvents();

        EXPECT_EQ(launcher.opened, std::vector<std::string>{r.address});
        const std::vector<PromptMessage> boxes = m_fx.prompts().Messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, kLinkFailedCaption);
        EXPECT_EQ(boxes[0].text, r.text);
        EXPECT_NE(boxes[0].text.find(r.what == std::string("mail link") ? "update@" : r.address), std::string::npos);
        EXPECT_EQ(boxes[0].buttons, PromptButtons::Ok);
        EXPECT_EQ(boxes[0].icon, PromptIcon::Warning);
        EXPECT_EQ(boxes[0].parent, static_cast<void*>(static_cast<wxWindow*>(f)));
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
        // The register button switches the update search on again, opened
        // or not.
        EXPECT_EQ(f->GetSession().State().m_DoOnlineSearchCyclic, r.address == registerAddress);
    }
}

TEST_F(PortalLinks, ALinkThatOpensShowsNoBox)
{
    class OpeningLauncher : public BrowserLauncher {
    public:
        bool OpenAddress(const std::string& address) override
        {
            opened.push_back(address);
            return true;
        }
        std::vector<std::string> opened;
    } opening;
    SetBrowserLauncher(&opening);
    const std::string mail = MailTarget(f->GetSession().Portal().Settings(), 4711, 7, 103600, "Tetra 80");
    auto* mailLink = dynamic_cast<wxHyperlinkCtrl*>(f->Window("m_hyperlinkMailTo"));
    ASSERT_NE(mailLink, nullptr);
    mailLink->SetURL(wxString::FromUTF8(mail));
    ZorFireCommand(f->Window("m_buttonPCToolUpdate"), wxEVT_BUTTON);
    mailLink->SendEvent();
    ZorPumpEvents();
    EXPECT_EQ(opening.opened, (std::vector<std::string>{ToolUpdateAddress(f->GetSession().Portal().Settings()), mail}));
    EXPECT_TRUE(m_fx.prompts().Messages().empty());
    EXPECT_TRUE(log.messages.empty());
}

}  // namespace
