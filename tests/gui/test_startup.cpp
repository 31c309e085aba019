// Start-up: the program's own application object creates, decorates and
// shows the main window.
#include "App.h"
#include "GuiTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "ZOR_ConfigMainFrame.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/utils.h>

namespace {

// The program starts in a home folder of its own (no comm.cfg) with the
// boxes answered by a script, installed before MyApp::OnInit runs.
struct StartEnvironment {
    StartEnvironment()
    {
        env.SetHome(home.path());
        prompts.answers.push_back(PromptAnswer::Ok); // the offline notice
    }
    zortest::TempDir home{"zor_startup_home"};
    zortest::EnvGuard env;
    zortest::ScriptedPrompts prompts;
    zortest::ScopedPrompts scope{prompts};
};

StartEnvironment* g_start = nullptr;

} // namespace

wxApp* ZorCreateTestApp()
{
    static StartEnvironment start;
    g_start = &start;
    return new MyApp;
}

TEST(StartUp, OnInitShowsTheMainWindowAsTopWindowWithItsIcon)
{
    // The harness ran MyApp::OnInit before the tests.
    wxWindow* top = wxTheApp->GetTopWindow();
    ASSERT_NE(top, nullptr);
    auto* frame = dynamic_cast<ZOR_ConfigMainFrame*>(top);
    ASSERT_NE(frame, nullptr) << "the top window is not the main window";
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_EQ(U8(frame->GetTitle()), "Velorin");

    ASSERT_EQ(frame->GetIcons().GetIconCount(), 1u);
    const wxIcon icon = frame->GetIcons().GetIconByIndex(0);
    ASSERT_TRUE(icon.IsOk()) << "the frame icon was not set";
    EXPECT_EQ(icon.GetWidth(), 48);
    EXPECT_EQ(icon.GetHeight(), 48);

    // All image handlers are registered, PNG among them.
    EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_PNG), nullptr);
    EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_JPEG), nullptr);
}

TEST(StartUp, TheOfflineNoticeComesBeforeTheWindowAndTheFirstRunEndsAfterIt)
{
    ASSERT_NE(g_start, nullptr);
    zortest::ScriptedPrompts& prompts = g_start->prompts;
    // The notice was shown while the window was built, before it was shown.
    ASSERT_FALSE(prompts.records.empty());
    EXPECT_EQ(prompts.records[0].kind, zortest::ScriptedPrompts::Record::MessageBox);
    EXPECT_EQ(prompts.records[0].message.caption, "Info_");
    EXPECT_EQ(prompts.unscripted, 0);

    // The first run found no comm.cfg; its end is handled once the loop runs:
    // offline, the COM-port dialog is asked for without a consent question.
    auto* frame = dynamic_cast<ZOR_ConfigMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 2000 && frame->IsRunActive(); ++i) {
        ZorPumpEvents();
        wxMilliSleep(2);
    }
    EXPECT_FALSE(frame->IsRunActive());
    EXPECT_EQ(frame->m_CommandResult, LOGIN_TARGET_ERROR_COMPORT);
    EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"ConfigDialogComm"});
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Info_"});
}
