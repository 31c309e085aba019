// Page "Update" of the main window, checked in the live window against
// tables typed from the page's design.
#include "PageControls.h"
#include "PortalSettings.h"

#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/hyperlink.h>

namespace {

const char* const kPortalHint = "Registrierung und Anforderung über Portal erforderlich";

// Every child window of the page panel, in creation order (group boxes
// where their group starts).
const std::vector<ControlRow>& UpdateControls()
{
    static const std::vector<ControlRow> rows = {
        {.kind = "wxStaticBox", .text = "Geräte Update Informationen"},
        {.member = "m_staticText112", .kind = "wxStaticText", .text = "Seriennummer"},
        {.member = "m_textCtrlSerialU", .kind = "wxTextCtrl", .text = ""},
        {.member = "m_staticText110", .kind = "wxStaticText", .text = "Software-Type"},
        {.member = "m_textCtrlFwType", .kind = "wxTextCtrl", .text = ""},
        {.member = "m_staticText109", .kind = "wxStaticText", .text = "Neueste Version für dieses Gerät"},
        {.member = "m_textCtrlVersionActual", .kind = "wxTextCtrl", .text = "unbekannt", .tooltip = kPortalHint},
        {.member = "m_staticText1091", .kind = "wxStaticText", .text = "Für das Gerät freigeschaltete Version"},
        {.member = "m_textCtrlVersionAvail", .kind = "wxTextCtrl", .text = "nicht vorh.", .tooltip = kPortalHint},
        {.member = "m_staticText108", .kind = "wxStaticText", .text = "Aktuell aufgespielte Version"},
        {.member = "m_textCtrlVersionU", .kind = "wxTextCtrl", .text = ""},
        {.member = "m_buttonRegisterUpdateOnline", .kind = "wxButton", .text = "Online-Update (Registrierung/Anmeldung)"},
        {.member = "m_buttonLoadFileManual", .kind = "wxButton", .text = "Lade lokale Update-Datei"},
        // Its tooltip names the maker's address: checked on its own below.
        {.member = "m_hyperlinkMailTo", .kind = "wxHyperlinkCtrl", .text = "Update anfordern über E-Mail: Hier klicken",
         .tooltip = nullptr},
        {.member = "m_checkBoxPreserveConfig", .kind = "wxCheckBox", .text = "Einstellungen behalten"},
        {.member = "m_checkBoxForceRecoverFirmware", .kind = "wxCheckBox", .text = "Recovery-Modus (vor Verbinden wählen!)",
         .tooltip = "Wenn die aufgespielte App beschädigt oder verloren wurde\nmuss dies vor verbindung ausgewält werden.\nWenn es sich z.B. um ein Kivo handelt muss dies auch VOR! dem Verbinden gewählt werden!"},
        {.member = "m_buttonUpdate", .kind = "wxButton", .text = "Update durchführen"},
        {.kind = "wxStaticBox", .text = "Update Vorgang"},
        {.member = "m_textCtrlInfo_U", .kind = "wxTextCtrl", .text = "", .textStyle = wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL},
        {.member = "m_textCtrlFile", .kind = "wxTextCtrl", .text = "", .shown = false},
    };
    return rows;
}

std::vector<ControlRow> RowsWithoutMailLink()
{
    std::vector<ControlRow> rows;
    for (const ControlRow& r : UpdateControls())
        if (std::string(r.member) != "m_hyperlinkMailTo")
            rows.push_back(r);
    return rows;
}

TEST(PageUpdate, EveryControlAsDesigned)
{
    PageFrame<BareFrame> f;
    CheckPageControls(*f.frame, "m_panelFWUpdate", RowsWithoutMailLink());
}

TEST(PageUpdate, ControlsAreCreatedInOrder)
{
    PageFrame<BareFrame> f;
    EXPECT_EQ(PanelChildren(*f.frame, "m_panelFWUpdate"), RowNames(UpdateControls()));
}

TEST(PageUpdate, NothingStartsDisabledAndOnlyTheFileFieldHidden)
{
    PageFrame<BareFrame> f;
    std::vector<std::string> hidden;
    for (wxWindow* w : f->Window("m_panelFWUpdate")->GetChildren()) {
        EXPECT_TRUE(w->IsThisEnabled()) << MemberName(*f.frame, w);
        if (!w->IsShown())
            hidden.push_back(MemberName(*f.frame, w));
    }
    EXPECT_EQ(hidden, std::vector<std::string>{"m_textCtrlFile"});
}

TEST(PageUpdate, MailLinkWithoutAddressInItsOwnFont)
{
    PageFrame<BareFrame> f;
    auto* link = dynamic_cast<wxHyperlinkCtrl*>(f->Window("m_hyperlinkMailTo"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(U8(link->GetLabel()), "Update anfordern über E-Mail: Hier klicken");
    EXPECT_TRUE(link->GetURL().empty()) << U8(link->GetURL());
    EXPECT_EQ(link->GetParent(), f->Window("m_panelFWUpdate"));
    EXPECT_TRUE(link->IsThisEnabled());
    // The layout leaves the link shown; the controller hides it at start.
    EXPECT_TRUE(link->IsShown());
    // Context menu, no border, centred (0x200009).
    EXPECT_EQ(link->GetWindowStyleFlag() & 0x200009L, 0x200009L);
    EXPECT_TRUE(wxHelpProvider::Get()->GetHelp(link).empty());

    const wxFont font = link->GetFont();
    EXPECT_EQ(font.GetPointSize(), 11);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_TRUE(font.GetUnderlined());
    EXPECT_EQ(U8(font.GetFaceName()), "Sans");

    // "... schreiben sie an " + the maker's update address + " mit Angabe ..."
    f->SetUpdateMailAddress(wxString::FromUTF8(PortalSettingsAtStart().update_mail_address));
    const std::string tip = U8(link->GetToolTipText());
    const std::string head = "Sollte der Klick nicht funktioneiren schreiben sie an ";
    const std::string tail = " mit Angabe der Seriennummer und des Typs";
    ASSERT_GT(tip.size(), head.size() + tail.size());
    EXPECT_EQ(tip.substr(0, head.size()), head);
    EXPECT_EQ(tip.substr(tip.size() - tail.size()), tail);
    const std::string address = tip.substr(head.size(), tip.size() - head.size() - tail.size());
    EXPECT_FALSE(address.empty());
    EXPECT_EQ(address, PortalSettingsAtStart().update_mail_address);
}

TEST(PageUpdate, UpdateLogIsAtLeast270By150)
{
    PageFrame<BareFrame> f;
    wxWindow* log = f->Window("m_textCtrlInfo_U");
    EXPECT_EQ(log->GetMinSize(), wxSize(270, 150));
    f->Show();
    dynamic_cast<wxNotebook*>(f->Window("m_notebook"))->SetSelection(4);
    ZorPumpEvents();
    EXPECT_GE(log->GetSize().x, 270);
    EXPECT_GE(log->GetSize().y, 150);
}

TEST(PageUpdate, PageFontIsTheNormalSystemSize)
{
    PageFrame<BareFrame> f;
    EXPECT_EQ(f->Window("m_panelFWUpdate")->GetFont().GetPointSize(), wxNORMAL_FONT->GetPointSize());
}

TEST(PageUpdate, SizerTreeAsDesigned)
{
    PageFrame<BareFrame> f;
    const std::vector<std::string> expected = {
        "flex 1x1 fgSizerAppUpdateGlob",
        "  group \"Geräte Update Informationen\" [1 exp]",
        "    flex 2x2 [1 exp]",
        "      flex 0x2 [1 exp]",  // designed: 2 x 2 (13 items)
        "        m_staticText112 [0 all cv]",
        "        m_textCtrlSerialU [0 all exp]",
        "        m_staticText110 [0 all cv]",
        "        m_textCtrlFwType [0 all exp]",
        "        m_staticText109 [0 all cv]",
        "        m_textCtrlVersionActual [0 all]",
        "        m_staticText1091 [0 all]",
        "        m_textCtrlVersionAvail [0 all]",
        "        m_staticText108 [0 all cv]",
        "        m_textCtrlVersionU [0 all]",
        "        m_buttonRegisterUpdateOnline [0 all]",
        "        m_buttonLoadFileManual [0 all]",
        "        m_hyperlinkMailTo [0 all ch]",
        "      flex 0x1 [1 exp]",  // designed: 2 x 1 (3 items)
        "        m_checkBoxPreserveConfig [0 all]",
        "        m_checkBoxForceRecoverFirmware [0 all]",
        "        m_buttonUpdate [0 all]",
        "      flex 2x2 [1 exp]",
        "        flex 3x1 [1 all exp]",
        "          group \"Update Vorgang\" [1 exp]",
        "            m_textCtrlInfo_U [0 all exp]",
        "    m_textCtrlFile [0 all exp]",
    };
    EXPECT_EQ(SizerTree(*f.frame, "m_panelFWUpdate"), expected);
}

TEST(PageUpdate, EventsReachTheirHandlers)
{
    CheckPageWiring("m_panelFWUpdate", {
        {"m_buttonRegisterUpdateOnline", wxEVT_COMMAND_BUTTON_CLICKED, "onButtonRegUpdClicked"},
        {"m_buttonLoadFileManual", wxEVT_COMMAND_BUTTON_CLICKED, "onButtonLoadFileManualClicked"},
        {"m_checkBoxPreserveConfig", wxEVT_COMMAND_CHECKBOX_CLICKED, "onCheckBoxPreserveConfigClicked"},
        {"m_checkBoxForceRecoverFirmware", wxEVT_COMMAND_CHECKBOX_CLICKED, "onCheckboxRecoveryClicked"},
        {"m_buttonUpdate", wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonUpdateClicked"},
    });
}

TEST(PageUpdate, UpdatePageIsTheFifth)
{
    PageFrame<BareFrame> f;
    auto* nb = dynamic_cast<wxNotebook*>(f->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    ASSERT_GE(nb->GetPageCount(), 5u);
    EXPECT_EQ(nb->GetPage(4), f->Window("m_panelFWUpdate"));
    EXPECT_EQ(f->Window("m_panelFWUpdate")->GetSizer(), f->Sizer("fgSizerAppUpdateGlob"));
}

TEST(PageUpdate, NothingIsCutOffAtTheStartSize)
{
    CheckPageNotCutOff("m_panelFWUpdate", 4);
}

}  // namespace
