// The main window's frame, menu bar, left panel, notebook and event wiring,
// checked in the live window against tables typed from the window's design.
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "ZOR_ConfigMainFrame.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/cshelp.h>

#include <memory>

namespace {

// Destroys a frame at the end of a test.
template <class F>
struct FrameHolder {
    F* frame = new F;
    ~FrameHolder()
    {
        frame->Destroy();
        ZorPumpEvents();
    }
};

TEST(MainFrameWindow, FrameTitleNameSizeStyleAndColours)
{
    std::unique_ptr<ZOR_ConfigMainFrame, void (*)(ZOR_ConfigMainFrame*)> frame(
        new ZOR_ConfigMainFrame(NULL), [](ZOR_ConfigMainFrame* f) { f->Destroy(); ZorPumpEvents(); });

    EXPECT_EQ(U8(frame->GetTitle()), "Velorin");
    EXPECT_EQ(U8(frame->GetName()), "frame");
    EXPECT_EQ(frame->GetSize(), wxSize(1074, 780));
    // The toolkit's default frame style plus tab traversal.
    EXPECT_EQ(frame->GetWindowStyleFlag() & 0x20481E40L, 0x20481E40L);
    EXPECT_EQ(frame->GetBackgroundColour(), wxColour(209, 235, 255));
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_FALSE(frame->IsShown()) << "the layout must not show itself";
}

TEST(MainFrameWindow, ContextHelpProviderIsInstalledBeforeTheWindow)
{
    EXPECT_NE(dynamic_cast<wxHelpControllerHelpProvider*>(wxHelpProvider::Get()), nullptr);
}

struct MenuRow {
    int menu;
    const char* menuTitle;
    int item;
    const char* label;     // without the accelerator
    int accelFlags;
    int accelKey;
};

// "&Datei": three entries with accelerators; "K&onfiguration" and "&Info" one each.
const MenuRow kMenuRows[] = {
    {0, "&Datei", 0, "Parameter aus Datei &Laden", wxACCEL_CTRL, 'L'},
    {0, "&Datei", 1, "Parameter in Datei &Speichern", wxACCEL_CTRL, 'S'},
    {0, "&Datei", 2, "&Beenden", wxACCEL_CTRL, 'Q'},
    {1, "K&onfiguration", 0, "USB-Verbindung", 0, 0},
    {2, "&Info", 0, "&Programm", 0, 0},
};

TEST(MainFrameWindow, MenuTitlesItemsAndAccelerators)
{
    FrameHolder<BareFrame> h;
    wxMenuBar* bar = h.frame->MenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(h.frame->GetMenuBar(), bar);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 3u);
    EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 1u);
    EXPECT_EQ(bar->GetMenu(2)->GetMenuItemCount(), 1u);

    for (const MenuRow& r : kMenuRows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(U8(bar->GetMenuLabel(r.menu)), r.menuTitle);
        wxMenuItem* item = bar->GetMenu(r.menu)->FindItemByPosition(r.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(U8(item->GetItemLabel().BeforeFirst('\t')), r.label);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        EXPECT_TRUE(item->GetHelp().empty());
        EXPECT_NE(item->GetId(), wxID_ANY) << "menu entries get fresh ids from the toolkit";
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (r.accelKey == 0) {
            EXPECT_EQ(accel, nullptr);
        } else {
            ASSERT_NE(accel, nullptr);
            EXPECT_EQ(accel->GetFlags(), r.accelFlags);
            EXPECT_EQ(accel->GetKeyCode(), r.accelKey);
        }
    }
}

TEST(MainFrameWindow, NotebookPagesInOrderWithGeneralSelected)
{
    FrameHolder<BareFrame> h;
    auto* nb = dynamic_cast<wxNotebook*>(h.frame->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    const char* titles[] = {"Generelles", "Spezielles", "Erweitert", "Log und Alarme", "Update"};
    const char* panels[] = {"m_panelGeneral", "m_panelSpecial", "m_panelAdvanced", "m_panelLog", "m_panelFWUpdate"};
    ASSERT_EQ(nb->GetPageCount(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(U8(nb->GetPageText(i)), titles[i]);
        EXPECT_EQ(nb->GetPage(i), h.frame->Window(panels[i]));
        EXPECT_EQ(nb->GetPage(i)->GetBackgroundColour(), wxColour(209, 235, 255));
        EXPECT_TRUE(nb->GetPage(i)->HasFlag(wxTAB_TRAVERSAL));
    }
    EXPECT_EQ(nb->GetSelection(), 0);
    EXPECT_EQ(nb->GetBackgroundColour(), wxColour(209, 235, 255));
    EXPECT_EQ(nb->GetParent(), h.frame);
}

TEST(MainFrameWindow, FrameSizerTreePutsLeftPanelBeforeNotebook)
{
    FrameHolder<BareFrame> h;
    auto* all = dynamic_cast<wxFlexGridSizer*>(h.frame->Sizer("fgSizerAll"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(h.frame->GetSizer(), all);
    EXPECT_EQ(all->GetCols(), 2);
    EXPECT_TRUE(all->IsRowGrowable(0));
    EXPECT_EQ(all->GetNonFlexibleGrowMode(), wxFLEX_GROWMODE_NONE);
    ASSERT_EQ(all->GetItemCount(), 1u);

    auto* grid64 = dynamic_cast<wxFlexGridSizer*>(all->GetItem(size_t(0))->GetSizer());
    ASSERT_NE(grid64, nullptr);
    EXPECT_EQ(all->GetItem(size_t(0))->GetProportion(), 1);
    EXPECT_TRUE(all->GetItem(size_t(0))->GetFlag() & wxEXPAND);
    ASSERT_EQ(grid64->GetItemCount(), 2u);

    auto* grid36 = dynamic_cast<wxFlexGridSizer*>(grid64->GetItem(size_t(0))->GetSizer());
    ASSERT_NE(grid36, nullptr);
    EXPECT_TRUE(grid36->IsColGrowable(0));
    EXPECT_EQ(grid36->GetNonFlexibleGrowMode(), wxFLEX_GROWMODE_ALL);
    ASSERT_EQ(grid36->GetItemCount(), 1u);
    EXPECT_EQ(grid36->GetItem(size_t(0))->GetWindow(), h.frame->Window("m_panel8"));
    EXPECT_EQ(grid64->GetItem(size_t(1))->GetWindow(), h.frame->Window("m_notebook"));
}

// The left panel's controls as designed.
struct LeftRow {
    const char* member;
    const char* kind;
    const char* text;
    const char* tooltip;  // nullptr: none
    bool enabled;
    int minWidth;         // -1: default
    const char* group;    // label of the group box holding it, nullptr: none
};

const LeftRow kLeftPanel[] = {
    {"m_buttonConnect", "wxButton", "Verbinden", nullptr, true, 110, "Transaktionen"},
    {"m_buttonRead", "wxButton", "lese Werte", nullptr, false, 110, "Transaktionen"},
    {"m_buttonWrite", "wxButton", "schreibe Werte", nullptr, false, 110, "Transaktionen"},
    {"m_checkBoxUserView", "wxCheckBox", "User Sicht", nullptr, true, -1, "Transaktionen"},
    {"m_buttonDataProtect", "wxButton", "Datenschutz Info", nullptr, true, -1, "Online Verbindung"},
    {"m_buttonPCToolUpdate", "wxButton", "Update PC-Tool", nullptr, true, -1, "Online Verbindung"},
    {"m_gaugeProcessing", "wxGauge", "", nullptr, true, -1, "Fortschritt"},
    {"m_textCtrlStatusSmall", "wxTextCtrl", "", nullptr, true, -1, "Verbindung"},
    {"m_textCtrlSerialNr", "wxTextCtrl", "????", "Seriennummer", true, -1, "Ser. Nr."},
    {"m_panelLogo", "wxPanel", "", nullptr, true, 130, nullptr},
};

// The label of the static box sizer that (directly or further down) holds
// the window, searched from the given sizer.
bool FindGroup(wxSizer* sizer, wxWindow* w, std::string& group)
{
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->GetWindow() == w)
            return true;
        if (wxSizer* s = item->GetSizer()) {
            std::string inner;
            if (FindGroup(s, w, inner)) {
                auto* sb = dynamic_cast<wxStaticBoxSizer*>(s);
                group = inner.empty() && sb ? U8(sb->GetStaticBox()->GetLabel()) : inner;
                return true;
            }
        }
    }
    return false;
}

TEST(MainFrameWindow, LeftPanelControlsTextsTooltipsAndStates)
{
    FrameHolder<BareFrame> h;
    wxWindow* panel = h.frame->Window("m_panel8");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetBackgroundColour(), wxColour(0, 0, 0));
    EXPECT_EQ(panel->GetForegroundColour(), wxColour(255, 255, 255));
    EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));

    for (const LeftRow& r : kLeftPanel) {
        SCOPED_TRACE(r.member);
        wxWindow* w = h.frame->Window(r.member);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(U8(w->GetClassInfo()->GetClassName()), r.kind);
        EXPECT_EQ(w->GetParent(), panel) << "controls lie on the left panel, also inside groups";
        if (auto* t = dynamic_cast<wxTextCtrl*>(w)) {
            EXPECT_EQ(U8(t->GetValue()), r.text);
        } else {
            EXPECT_EQ(U8(w->GetLabel()), r.text);
        }
        if (r.tooltip) {
            EXPECT_EQ(U8(w->GetToolTipText()), r.tooltip);
        } else {
            EXPECT_EQ(w->GetToolTip(), nullptr);
        }
        EXPECT_TRUE(wxHelpProvider::Get()->GetHelp(w).empty());
        EXPECT_EQ(w->IsThisEnabled(), r.enabled);
        EXPECT_TRUE(w->IsShown());
        if (r.minWidth >= 0) {
            EXPECT_EQ(w->GetMinSize().x, r.minWidth);
        }
        std::string group;
        ASSERT_TRUE(FindGroup(panel->GetSizer(), w, group)) << "not in the left panel's sizer tree";
        EXPECT_EQ(group, r.group ? r.group : "");
    }

    auto* check = dynamic_cast<wxCheckBox*>(h.frame->Window("m_checkBoxUserView"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->GetValue());
    auto* gauge = dynamic_cast<wxGauge*>(h.frame->Window("m_gaugeProcessing"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetRange(), 100);
    EXPECT_EQ(gauge->GetValue(), 0);
    EXPECT_TRUE(gauge->HasFlag(wxGA_HORIZONTAL));
    EXPECT_TRUE(gauge->HasFlag(wxGA_SMOOTH));
    for (const char* name : {"m_textCtrlStatusSmall", "m_textCtrlSerialNr"}) {
        auto* t = dynamic_cast<wxTextCtrl*>(h.frame->Window(name));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsEditable());
        EXPECT_TRUE(t->IsSingleLine());
    }
    wxWindow* logo = h.frame->Window("m_panelLogo");
    EXPECT_EQ(logo->GetBackgroundColour(), wxColour(0, 0, 0));
    EXPECT_EQ(logo->GetMinSize(), wxSize(130, 201));
}

TEST(MainFrameWindow, LeftPanelGridShowsAllSixGroupsOneBelowTheOther)
{
    FrameHolder<BareFrame> h;
    h.frame->Show();
    ZorPumpEvents();
    wxSizer* top = h.frame->Window("m_panel8")->GetSizer();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetItemCount(), 6u);
    int lastBottom = -1;
    for (wxSizerItem* item : top->GetChildren()) {
        const wxRect r = item->GetRect();
        EXPECT_GE(r.y, lastBottom) << "items overlap or are not stacked";
        lastBottom = r.y + r.height;
    }
}

// The wired events of the frame and the left panel, in connection order.
struct WireRow {
    const char* control;  // member name; for menu entries the menu title
    int menuItem;         // position in the menu, -1 for controls
    wxEventType type;
    const char* handler;
};

std::vector<WireRow> FrameWiring()
{
    return {
        {"&Datei", 0, wxEVT_COMMAND_MENU_SELECTED, "OnMenuLoadClicked"},
        {"&Datei", 1, wxEVT_COMMAND_MENU_SELECTED, "OnMenuSaveClicked"},
        {"&Datei", 2, wxEVT_COMMAND_MENU_SELECTED, "OnMenuExitClicked"},
        {"K&onfiguration", 0, wxEVT_COMMAND_MENU_SELECTED, "OnMenuConnection"},
        {"&Info", 0, wxEVT_COMMAND_MENU_SELECTED, "OnMenuAbout"},
        {"m_buttonConnect", -1, wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonConnectClicked"},
        {"m_buttonRead", -1, wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonReadClicked"},
        {"m_buttonWrite", -1, wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonWriteClicked"},
        {"m_checkBoxUserView", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxUserViewClicked"},
        {"m_buttonDataProtect", -1, wxEVT_COMMAND_BUTTON_CLICKED, "onButtonDataProtectionClicked"},
        {"m_buttonPCToolUpdate", -1, wxEVT_COMMAND_BUTTON_CLICKED, "onButtonPCToolUpdateClicked"},
        {"m_notebook", -1, wxEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, "onNotebookPageChanged"},
    };
}

template <class F>
bool Send(F& frame, const WireRow& r)
{
    if (r.menuItem >= 0) {
        wxMenuBar* bar = frame.MenuBar();
        wxMenuItem* item = bar->GetMenu(bar->FindMenu(wxString::FromUTF8(r.control)))->FindItemByPosition(r.menuItem);
        return ZorSendEvent(&frame, nullptr, r.type, item->GetId());
    }
    return ZorSendEvent(&frame, frame.Window(r.control), r.type);
}

TEST(MainFrameWiring, EachFrameEventReachesItsHandlerOnce)
{
    FrameHolder<RecordingFrame> h;
    for (const WireRow& r : FrameWiring()) {
        SCOPED_TRACE(std::string(r.control) + " -> " + r.handler);
        h.frame->calls.clear();
        EXPECT_TRUE(Send(*h.frame, r)) << "the handler did not consume the event";
        EXPECT_EQ(h.frame->calls, std::vector<std::string>{r.handler});
    }
}

TEST(MainFrameWiring, BareLayoutSkipsEveryFrameEvent)
{
    FrameHolder<BareFrame> h;
    for (const WireRow& r : FrameWiring()) {
        SCOPED_TRACE(std::string(r.control) + " -> " + r.handler);
        EXPECT_FALSE(Send(*h.frame, r)) << "the default handler must let the event go on";
    }
}

TEST(MainFrameWiring, MenuEntriesReachTheirHandlersWhateverHasTheFocus)
{
    FrameHolder<RecordingFrame> h;
    h.frame->Show();
    h.frame->Window("m_textCtrlSerialNr")->SetFocus();
    ZorPumpEvents();
    wxMenuItem* exit = h.frame->MenuBar()->GetMenu(0)->FindItemByPosition(2);
    // A menu command arrives at the frame, not at the focused control.
    wxCommandEvent ev(wxEVT_COMMAND_MENU_SELECTED, exit->GetId());
    ev.SetEventObject(h.frame);
    EXPECT_TRUE(h.frame->ProcessWindowEvent(ev));
    EXPECT_EQ(h.frame->calls, std::vector<std::string>{"OnMenuExitClicked"});
}

}  // namespace
