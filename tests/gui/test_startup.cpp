// Start-up: the program's own application object creates, decorates and
// shows the main window.
#include "App.h"
#include "GuiTestSupport.h"
#include "ZOR_ConfigMainFrame.h"

#include <gtest/gtest.h>
#include <wx/image.h>

wxApp* ZorCreateTestApp()
{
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
