// Page "Update" of the main window: its texts in their fonts, and what the
// page itself does for the user. Its controls' wiring, their place inside
// the window and the update flows are checked with the whole window
// (test_mainframe, test_files_window, test_update_e2e).
#include "PageControls.h"

#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/notebook.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Every text on the page, word for word, in the font the user reads it in:
// the page's font (the system's normal size, normal weight) for the group
// boxes, labels, buttons and check boxes, and the mail link's own. Each
// labelled control of the page is in the table, and each row is on the page.
TEST(PageUpdate, EveryTextAsWrittenInItsFont)
{
    PageFrame<BareFrame> f;
    const int normal = wxNORMAL_FONT->GetPointSize();
    const wxFontWeight plain = wxFONTWEIGHT_NORMAL;
    // The default family, as GTK reports it for its sans-serif face.
    const wxFontFamily sans = wxFONTFAMILY_SWISS;
    struct Text {
        const char* kind;
        const char* text;
        int points;
        wxFontWeight weight;
        wxFontFamily family;
    };
    const Text texts[] = {
        {"wxStaticBox", "Geräte Update Informationen", normal, plain, sans},
        {"wxStaticText", "Seriennummer", normal, plain, sans},
        {"wxStaticText", "Software-Type", normal, plain, sans},
        {"wxStaticText", "Neueste Version für dieses Gerät", normal, plain, sans},
        {"wxStaticText", "Für das Gerät freigeschaltete Version", normal, plain, sans},
        {"wxStaticText", "Aktuell aufgespielte Version", normal, plain, sans},
        {"wxButton", "Online-Update (Registrierung/Anmeldung)", normal, plain, sans},
        {"wxButton", "Lade lokale Update-Datei", normal, plain, sans},
        {"wxHyperlinkCtrl", "Update anfordern über E-Mail: Hier klicken", 11, wxFONTWEIGHT_BOLD, wxFONTFAMILY_SWISS},
        {"wxCheckBox", "Einstellungen behalten", normal, plain, sans},
        {"wxCheckBox", "Recovery-Modus (vor Verbinden wählen!)", normal, plain, sans},
        {"wxButton", "Update durchführen", normal, plain, sans},
        {"wxStaticBox", "Update Vorgang", normal, plain, sans},
    };
    std::vector<int> found(std::size(texts), 0);
    for (wxWindow* w : f->Window("m_panelFWUpdate")->GetChildren()) {
        if (dynamic_cast<wxTextCtrl*>(w))
            continue;
        const std::string label = U8(w->GetLabel());
        SCOPED_TRACE(label);
        const auto row = std::find_if(std::begin(texts), std::end(texts),
                                      [&](const Text& t) { return label == t.text; });
        if (row == std::end(texts)) {
            ADD_FAILURE() << "a text the table lacks, on a " << U8(w->GetClassInfo()->GetClassName());
            continue;
        }
        ++found[row - std::begin(texts)];
        EXPECT_EQ(U8(w->GetClassInfo()->GetClassName()), row->kind);
        const wxFont font = w->GetFont();
        EXPECT_EQ(font.GetPointSize(), row->points);
        EXPECT_EQ(font.GetWeight(), row->weight);
        EXPECT_EQ(font.GetFamily(), row->family);
    }
    EXPECT_EQ(found, std::vector<int>(std::size(texts), 1)) << "each row's text stands on the page once";
}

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
