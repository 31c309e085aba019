// Page "Update" of the main window: what the page itself does for the user.
// Its controls' wiring, their place inside the window and the update flows
// are checked with the whole window (test_mainframe, test_files_window,
// test_update_e2e).
#include "PageControls.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

namespace {

// The mail link's hint tells where to write when the link does not work: the
// address the program was set up with, and only that one.
TEST(PageUpdate, TheMailLinksHintNamesTheConfiguredAddress)
{
    PageFrame<BareFrame> f;
    wxWindow* link = f->Window("m_hyperlinkMailTo");
    for (const char* address : {"update@first.example", "service@second.example"}) {
        SCOPED_TRACE(address);
        f->SetUpdateMailAddress(wxString::FromUTF8(address));
        const std::string tip = U8(link->GetToolTipText());
        EXPECT_NE(tip.find(address), std::string::npos) << tip;
        EXPECT_EQ(tip.find(address == std::string("update@first.example") ? "second.example" : "first.example"),
                  std::string::npos)
            << "an earlier address is gone: " << tip;
    }
}

// The update log is for reading: the user cannot type into it, and shown on
// its page it has room for its lines.
TEST(PageUpdate, TheUpdateLogIsReadOnlyAndHasRoom)
{
    PageFrame<BareFrame> f;
    auto* log = dynamic_cast<wxTextCtrl*>(f->Window("m_textCtrlInfo_U"));
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->IsEditable());
    f->Show();
    auto* nb = dynamic_cast<wxNotebook*>(f->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    nb->SetSelection(nb->FindPage(f->Window("m_panelFWUpdate")));
    ZorPumpEvents();
    ASSERT_TRUE(log->IsShownOnScreen());
    EXPECT_GE(log->GetSize().x, 270);
    EXPECT_GE(log->GetSize().y, 150);
}

// Every control of the page lies inside the window at its start size and
// every label has room for its whole text (the mail link in its own font).
TEST(PageUpdate, NothingIsCutOffAtTheStartSize)
{
    CheckPageNotCutOff("m_panelFWUpdate", 4);
}

}  // namespace
