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

#include <algorithm>
#include <filesystem>

namespace {

// The program starts in a home folder of its own (no comm.cfg) with the
// boxes answered by a script, installed before MyApp::OnInit runs.
struct StartEnvironment {
    StartEnvironment()
    {
        env.SetHome(home.path());
        // The offline notice and the consent before the port dialog: which
        // comes first depends on whether the news request or the first run
        // ends first.
        prompts.onMessage = [this](const PromptMessage& m) {
            ++answered;
            return m.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
        };
    }
    zortest::TempDir home{"zor_startup_home"};
    zortest::EnvGuard env;
    zortest::ScriptedPrompts prompts;
    zortest::ScopedPrompts scope{prompts};
    int answered = 0;
};

StartEnvironment* g_start = nullptr;

}  // namespace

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

TEST(StartUp, TheWindowComesFirstThenTheOfflineNoticeAndTheFirstRunsEnd)
{
    ASSERT_NE(g_start, nullptr);
    zortest::ScriptedPrompts& prompts = g_start->prompts;
    // The news request and the first run do not hold the window up: it was
    // shown before anything was asked.
    auto* frame = dynamic_cast<ZOR_ConfigMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(prompts.records.empty());

    // Once the loop runs: the offline notice, and the first run's end, which
    // found no comm.cfg: the consent (recorded by an empty comm.cfg), then
    // the COM-port dialog, modal, once.
    const Session& session = frame->GetSession();
    auto done = [&] { return !session.RunActive() && !prompts.Dialogs().empty() && prompts.Captions().size() >= 2; };
    for (int i = 0; i < 2500 && !done(); ++i) {
        ZorPumpEvents();
        wxMilliSleep(2);
    }
    ZorPumpEvents();
    EXPECT_FALSE(session.RunActive());
    EXPECT_EQ(session.RunsStarted(), 1u) << "a cancelled port dialog starts nothing";
    std::vector<std::string> captions = prompts.Captions();
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::string>{"Achtung: Datenschutz", "Info_"}));
    EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"ConfigDialogComm"});
    EXPECT_TRUE(std::filesystem::exists(g_start->home.file("comm.cfg")));
    EXPECT_TRUE(prompts.exitCodes.empty());
    EXPECT_EQ(g_start->answered, 2);
}
