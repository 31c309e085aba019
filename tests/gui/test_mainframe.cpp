// The main window's frame, menu bar, left panel, notebook and event wiring,
// checked in the live window against tables typed from the window's design.
#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "ZOR_ConfigMainFrame.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/cshelp.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {


// Constructs the real main window rather than the bare layout the other tests use, so the
// surroundings it needs are set up first. Locals are destroyed in reverse order, which means the
// frame goes first, while the prompt script and the home folder are still there for anything it
// does on the way down.
TEST(MainFrameWindow, FrameTitleNameSizeStyleAndColours)
{
    // The window is built in a home folder of its own; its offline notice
    // and its first run's port dialog are answered by the script.
    zortest::TempDir home("zor_mainframe_home");
    zortest::EnvGuard env;
    env.SetHome(home.path());
    zortest::ScriptedPrompts prompts;
    prompts.answers.push_back(PromptAnswer::Ok);
    zortest::ScopedPrompts scope(prompts);
    // For a top-level window Destroy() only marks it for deletion and the event loop deletes it
    // later. The deleter therefore pumps events right away, so that the window is really gone
    // before the objects declared above it are destroyed.
    std::unique_ptr<ZOR_ConfigMainFrame, void (*)(ZOR_ConfigMainFrame*)> frame(
        new ZOR_ConfigMainFrame(NULL), [](ZOR_ConfigMainFrame* f) { f->Destroy(); ZorPumpEvents(); });

    EXPECT_EQ(U8(frame->GetTitle()), "Velorin");
    EXPECT_EQ(U8(frame->GetName()), "frame");
    // The window starts at the layout's start size for its designed size
    // (MainFrameFit below says what that is).
    FrameHolder<BareFrame> layout;
    // Compared with a fresh bare layout instead of fixed numbers, because the start size depends
    // on the pages' minimum sizes and on the screen's work area.
    EXPECT_EQ(frame->GetSize(), layout->GetSize());
    // The toolkit's default frame style plus tab traversal.
    EXPECT_EQ(frame->GetWindowStyleFlag() & 0x20481E40L, 0x20481E40L);
    EXPECT_EQ(frame->GetBackgroundColour(), wxColour(209, 235, 255));
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_FALSE(frame->IsShown()) << "the layout must not show itself";
    // A prompt the script did not expect is counted here, so a new dialog during construction
    // fails this test.
    EXPECT_EQ(prompts.unscripted, 0);
}

// Reads the global provider without building a window. The cast gives null both when no provider
// is set and when it is of another class, so one check covers both.
// LeftPanelControlsTextsTooltipsAndStates calls Get() without a null check and relies on this.
TEST(MainFrameWindow, ContextHelpProviderIsInstalledBeforeTheWindow)
{
    EXPECT_NE(dynamic_cast<wxHelpControllerHelpProvider*>(wxHelpProvider::Get()), nullptr);
}

// One expected menu entry. Both positions count from zero, and an accelKey of 0 stands for an
// entry without an accelerator, in which case accelFlags is not looked at.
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

// The counts are checked before the rows: 3 + 1 + 1 entries match the five rows of kMenuRows, so
// an entry added to the window without a row here fails the test instead of going unnoticed.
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
        // The toolkit keeps the accelerator in the item's label behind a tab, so a label like
        // "&Beenden" followed by a tab and "Ctrl+Q" is cut to "&Beenden". A label without a tab
        // comes back whole.
        EXPECT_EQ(U8(item->GetItemLabel().BeforeFirst('\t')), r.label);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        EXPECT_TRUE(item->GetHelp().empty());
        EXPECT_NE(item->GetId(), wxID_ANY) << "menu entries get fresh ids from the toolkit";
        // GetAccel() returns a new object that belongs to the caller, or null when the label names
        // no accelerator; the unique_ptr frees it.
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

// The titles and the panels are parallel arrays: index i of both describes the page at position i.
// Inserting a page means changing both, the count, and the loop bound.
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

// Walks down the nested sizers: fgSizerAll holds one grid, whose first item is another grid around
// m_panel8 and whose second is the notebook. Each cast and item count is asserted before the next
// level is read, because a wrong type would otherwise be a null dereference rather than a readable
// failure.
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

    // The index is written size_t(0) because GetItem() is overloaded for window and sizer pointers
    // too, and a plain 0 would also convert to a null pointer, leaving the call ambiguous.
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

    // Departures, so the left panel reaches the bottom of the window and the
    // notebook fills the rest: the column of fgSizerAll, the row of
    // fgSizer36 and the row and the notebook's column of fgSizer64 grow, and
    // the left panel and the notebook expand.
    EXPECT_TRUE(all->IsColGrowable(0));
    EXPECT_TRUE(grid36->IsRowGrowable(0));
    EXPECT_TRUE(grid64->IsRowGrowable(0));
    // The left column keeps its width while column 1 grows, so extra window width goes to the
    // notebook and not to the left panel.
    EXPECT_FALSE(grid64->IsColGrowable(0));
    EXPECT_TRUE(grid64->IsColGrowable(1));
    EXPECT_TRUE(grid36->GetItem(size_t(0))->GetFlag() & wxEXPAND);
    EXPECT_TRUE(grid64->GetItem(size_t(1))->GetFlag() & wxEXPAND);
}

// ---------------------------------------------------------------------------
// The window's size: every page fits at the start size; a smaller window
// scrolls its pages.
// ---------------------------------------------------------------------------

const char* const kPagePanels[] = {"m_panelGeneral", "m_panelSpecial", "m_panelAdvanced", "m_panelLog", "m_panelFWUpdate"};

// Every window below `w`, depth first, with the shown state of each.
void Descendants(wxWindow* w, std::vector<wxWindow*>& out)
{
    // A child is added before its own children, and a window without children ends the recursion.
    // Hidden windows are collected as well, so callers that measure positions have to skip them.
    for (wxWindow* child : w->GetChildren()) {
        out.push_back(child);
        Descendants(child, out);
    }
}

// Screen coordinates make windows with different parents comparable; GetPosition() would be
// relative to each window's own parent.
wxRect ScreenRect(wxWindow* w)
{
    return wxRect(w->GetScreenPosition(), w->GetSize());
}

// The toolkit lays a page out in the window on a later turn of its loop,
// which a busy machine may take a while to reach; until then a page not
// shown before keeps its own minimum size at the notebook's corner, over
// the tabs. Laid out, it lies in the notebook below the tabs, and the
// notebook in the window.
bool PageLaidOut(wxWindow* frame, wxWindow* notebook, wxWindow* page)
{
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    const wxRect nb = ScreenRect(notebook);
    const wxRect p = ScreenRect(page);
    // The comparison of the tops is strict because a page not yet laid out has the notebook's own
    // top. With the notebook at y = 50, a page at 50 is refused although the notebook contains it,
    // and one at 80, below the tabs, is accepted.
    return client.Contains(nb) && nb.Contains(p) && p.GetTop() > nb.GetTop();
}

// The part of the page that the window shows, in screen coordinates.
wxRect VisiblePageArea(wxWindow* frame, wxWindow* page)
{
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    const wxRect pageArea(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
    // A page reaching past the window's edge is cut to what can be seen. For a page area spanning
    // x = 150 to 1100 in a client area ending at 1000, the result ends at 1000.
    return pageArea.Intersect(client);
}

// The lower bounds 1074 and 780 are the designed size and the upper bounds are the work area, so
// this test needs a screen whose work area is at least 1074 x 780; on a smaller one the two cannot
// both hold.
TEST(MainFrameFit, StartSizeIsTheLayoutSizeGrownToTheLargestPageWithinTheWorkArea)
{
    FrameHolder<BareFrame> h;
    const wxSize size = h->GetSize();
    const wxRect workArea = wxDisplay(h.frame).GetClientArea();
    EXPECT_GE(size.x, 1074);
    EXPECT_GE(size.y, 780);
    EXPECT_LE(size.x, workArea.width);
    EXPECT_LE(size.y, workArea.height);

    h->Show();
    ZorPumpEvents();
    auto* nb = dynamic_cast<wxNotebook*>(h->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    // Not larger than needed: where the window is larger than designed,
    // some page fills the page area exactly in that direction.
    bool fillsWidth = size.x == 1074;
    // A dimension still at its designed value counts as justified from the start, so the loop has
    // to find a page only for a dimension that was enlarged.
    bool fillsHeight = size.y == 780;
    // Width and height are tracked separately over all pages, since the widest page need not be
    // the tallest. Each page is selected and events are pumped before measuring, so that its
    // client size is the one it has when shown.
    for (size_t i = 0; i < nb->GetPageCount(); ++i) {
        nb->SetSelection(i);
        ZorPumpEvents();
        wxWindow* page = nb->GetPage(i);
        const wxSize need = page->GetSizer()->GetMinSize();
        fillsWidth = fillsWidth || need.x == page->GetClientSize().x;
        fillsHeight = fillsHeight || need.y == page->GetClientSize().y;
    }
    EXPECT_TRUE(fillsWidth) << "wider than the largest page needs: " << size.x;
    EXPECT_TRUE(fillsHeight) << "taller than the largest page needs: " << size.y;
}

TEST(MainFrameFit, EveryControlOfEveryPageLiesInsideTheWindowAtTheStartSize)
{
    FrameHolder<BareFrame> h;
    h->Show();
    ZorPumpEvents();
    auto* nb = dynamic_cast<wxNotebook*>(h->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    std::map<wxWindow*, std::string> names;
    // Turns the name-to-window table around so that a failure can be traced to a member name. It
    // serves the messages only and decides nothing.
    for (const auto& [name, w] : h->Windows())
        names[w] = name;
    for (size_t i = 0; i < std::size(kPagePanels); ++i) {
        SCOPED_TRACE(kPagePanels[i]);
        nb->SetSelection(i);
        ZorPumpEvents();
        wxWindow* page = h->Window(kPagePanels[i]);
        ASSERT_TRUE(page->IsShownOnScreen());
        // Waiting is bounded, and a timeout stops the test here: measuring a page that still lies
        // at the notebook's corner would report each of its controls as misplaced and hide the
        // real cause.
        ASSERT_TRUE(PumpUntil([&] { return PageLaidOut(h.frame, nb, page); }, 5000))
            << "the page is laid out in the window";
        const wxRect visible = VisiblePageArea(h.frame, page);
        const wxSize need = page->GetSizer()->GetMinSize();
        // At the start size the visible area must hold the sizer's whole minimum size, so no page
        // needs scrolling. The check per control below then finds single controls that stick out
        // of a page which fits as a whole.
        EXPECT_GE(visible.width, need.x) << "the page area is narrower than the page";
        EXPECT_GE(visible.height, need.y) << "the page area is lower than the page";

        std::vector<wxWindow*> controls;
        Descendants(page, controls);
        ASSERT_FALSE(controls.empty());
        for (wxWindow* c : controls) {
            // Sizers leave hidden windows out of the layout, so the rectangle of a hidden control
            // says nothing about where it would appear.
            if (!c->IsShown())
                continue;
            const auto it = names.find(c);
            // Labels and other windows without a member name are described by class and label
            // instead, so that a failure still points at one control.
            SCOPED_TRACE(it != names.end() ? it->second : U8(c->GetClassInfo()->GetClassName()) + " '" + U8(c->GetLabel()) + "'");
            const wxRect r = ScreenRect(c);
            EXPECT_TRUE(visible.Contains(r)) << "at " << r.x << "," << r.y << " size " << r.width << "x" << r.height
                                             << ", the window shows " << visible.x << "," << visible.y << " size "
                                             << visible.width << "x" << visible.height;
        }
    }
}

TEST(MainFrameFit, LeftPanelReachesTheBottomAndTheNotebookTheRightEdge)
{
    FrameHolder<BareFrame> h;
    h->Show();
    ZorPumpEvents();
    const wxSize client = h->GetClientSize();
    // The second round is 150 pixels wider and 120 taller, which shows that the panels follow a
    // resize; the first alone would pass even if nothing grew.
    for (const wxSize size : {client, wxSize(client.x + 150, client.y + 120)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        h->SetClientSize(size);
        ZorPumpEvents();
        // Stops if the window did not take the requested size, since the edge checks below compare
        // against that size.
        ASSERT_EQ(h->GetClientSize(), size);
        const wxRect left = h->Window("m_panel8")->GetRect();
        const wxRect nb = h->Window("m_notebook")->GetRect();
        EXPECT_EQ(left.GetTop(), 0);
        // GetBottom() and GetRight() give the last pixel inside the rectangle, hence the - 1: in a
        // client area 700 high the panel has to end at 699.
        EXPECT_EQ(left.GetBottom(), size.y - 1);
        // The + 1 means that the two touch without gap or overlap: a left panel whose last column
        // is 139 requires the notebook to start at 140.
        EXPECT_EQ(nb.GetLeft(), left.GetRight() + 1);
        EXPECT_EQ(nb.GetRight(), size.x - 1);
        EXPECT_EQ(nb.GetBottom(), size.y - 1);
    }
}

// A window smaller than the pages: each page scrolls, so that every control
// can be brought into view: at the start of the scroll range no control lies
// left of or above what the window shows, at its end none lies right of or
// below it.
TEST(MainFrameFit, PagesScrollInAWindowTooSmallForThem)
{
    FrameHolder<BareFrame> h;
    h->Show();
    // This is 174 pixels narrower and 40 lower than the designed 1074 x 780. The assertion on the
    // width below checks for each page that this is indeed too narrow; the height is not required
    // to be too small for every page.
    h->SetSize(900, 740);
    ZorPumpEvents();
    auto* nb = dynamic_cast<wxNotebook*>(h->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    std::map<wxWindow*, std::string> names;
    for (const auto& [name, w] : h->Windows())
        names[w] = name;
    for (size_t i = 0; i < std::size(kPagePanels); ++i) {
        SCOPED_TRACE(kPagePanels[i]);
        nb->SetSelection(i);
        ZorPumpEvents();
        auto* page = dynamic_cast<PagePanel*>(h->Window(kPagePanels[i]));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return PageLaidOut(h.frame, nb, page); }, 5000))
            << "the page is laid out in the window";
        const wxSize need = page->GetSizer()->GetMinSize();
        ASSERT_LT(page->GetClientSize().x, need.x) << "the window is meant to be too narrow for the page";
        // The virtual size is the area the scroll bars cover. If it were smaller than the sizer's
        // minimum, the last controls could not be reached however far the page is scrolled.
        EXPECT_GE(page->GetVirtualSize().x, need.x);
        EXPECT_GE(page->GetVirtualSize().y, need.y);

        std::vector<wxWindow*> controls;
        Descendants(page, controls);
        for (const bool atEnd : {false, true}) {
            SCOPED_TRACE(atEnd ? "scrolled to the end" : "scrolled to the start");
            const wxSize end = page->GetVirtualSize();  // in pixels, more than enough scroll units
            // Scroll() counts in scroll units, not pixels. A position beyond the range stops at
            // its end, so handing it the pixel size reaches the end without knowing how large a
            // unit is.
            page->Scroll(atEnd ? end.x : 0, atEnd ? end.y : 0);
            ZorPumpEvents();
            const wxRect visible = VisiblePageArea(h.frame, page);
            for (wxWindow* c : controls) {
                if (!c->IsShown())
                    continue;
                const auto it = names.find(c);
                SCOPED_TRACE(it != names.end() ? it->second : U8(c->GetClassInfo()->GetClassName()) + " '" + U8(c->GetLabel()) + "'");
                // Read again after each scroll because scrolling moves the child windows, while
                // the page area they are compared with stays where it is.
                const wxRect r = ScreenRect(c);
                // At each end only the two edges that this end must reveal are checked. At the
                // start, controls on the right may well lie out of view, and at the end those on
                // the left, since the page is wider than the window.
                if (atEnd) {
                    EXPECT_LE(r.GetRight(), visible.GetRight());
                    EXPECT_LE(r.GetBottom(), visible.GetBottom());
                } else {
                    EXPECT_GE(r.GetLeft(), visible.GetLeft());
                    EXPECT_GE(r.GetTop(), visible.GetTop());
                }
            }
        }
    }
}

// The left panel's controls as designed.
struct LeftRow {
    // The name handed to the frame's Window() lookup.
    const char* member;
    // The exact class name in the toolkit's own type information, so a control replaced by a
    // derived class that declares its own class info fails the comparison.
    const char* kind;
    // The content for a text field, the label for any other control.
    const char* text;
    const char* tooltip;  // nullptr: none
    // The control's own state, regardless of whether a parent is disabled.
    bool enabled;
    int minWidth;         // -1: default
    const char* group;    // label of the group box holding it, nullptr: none
};

// The rows cover five group boxes and the logo panel, which stands in no group. Read and write are
// the two controls that start disabled.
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
    // Depth-first search that reports the innermost labelled box around the window. The label of
    // the sizer passed in by the first caller is not considered, only those of the sizers below
    // it.
    for (wxSizerItem* item : sizer->GetChildren()) {
        // A direct hit leaves the group untouched, so it stays empty and the caller one level up
        // can put in its own label.
        if (item->GetWindow() == w)
            return true;
        if (wxSizer* s = item->GetSizer()) {
            std::string inner;
            if (FindGroup(s, w, inner)) {
                auto* sb = dynamic_cast<wxStaticBoxSizer*>(s);
                // The label is filled in on the way back up. For a window in a plain sizer inside
                // box "A", the plain sizer passes on an empty string and the box turns it into
                // "A". With box "B" nested in "A", the result is already "B" and the outer box
                // leaves it alone.
                group = inner.empty() && sb ? U8(sb->GetStaticBox()->GetLabel()) : inner;
                return true;
            }
        }
    }
    // Reached when neither this sizer nor one below it holds the window. The group is then left as
    // it was, so callers must look at the return value first.
    return false;
}

// Checks the panel itself, then each row of kLeftPanel, and last the few properties that apply to
// single controls and have no column in the table.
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
        // A text field keeps its content as its value and not as its label, so the two kinds are
        // read differently.
        if (auto* t = dynamic_cast<wxTextCtrl*>(w)) {
            EXPECT_EQ(U8(t->GetValue()), r.text);
        } else {
            EXPECT_EQ(U8(w->GetLabel()), r.text);
        }
        if (r.tooltip) {
            EXPECT_EQ(U8(w->GetToolTipText()), r.tooltip);
        } else {
            // Checks the tooltip object rather than its text, because the text is empty both
            // without a tooltip and with an empty one.
            EXPECT_EQ(w->GetToolTip(), nullptr);
        }
        EXPECT_TRUE(wxHelpProvider::Get()->GetHelp(w).empty());
        // IsThisEnabled() ignores the parents, so the result is the layout's setting for this
        // control alone.
        EXPECT_EQ(w->IsThisEnabled(), r.enabled);
        EXPECT_TRUE(w->IsShown());
        // Rows with -1 make no statement about the width, and nothing is compared for them.
        if (r.minWidth >= 0) {
            EXPECT_EQ(w->GetMinSize().x, r.minWidth);
        }
        std::string group;
        ASSERT_TRUE(FindGroup(panel->GetSizer(), w, group)) << "not in the left panel's sizer tree";
        // FindGroup leaves the string empty for a window outside any box, which is why a null
        // group in the table is compared as "".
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

// The window has to be shown and events pumped first, because the items' rectangles are set when
// the sizer lays them out.
TEST(MainFrameWindow, LeftPanelGridShowsAllSixGroupsOneBelowTheOther)
{
    FrameHolder<BareFrame> h;
    h.frame->Show();
    ZorPumpEvents();
    wxSizer* top = h.frame->Window("m_panel8")->GetSizer();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetItemCount(), 6u);
    // Starts at -1, so a first item at y = 0 passes. After that it holds the first row below the
    // previous item: one at y = 0 with height 40 gives 40, and the next may start at 40 but not at
    // 39.
    int lastBottom = -1;
    for (wxSizerItem* item : top->GetChildren()) {
        const wxRect r = item->GetRect();
        EXPECT_GE(r.y, lastBottom) << "items overlap or are not stacked";
        lastBottom = r.y + r.height;
    }
}

// The 87 wired events of the window, in connection order (each slider row
// of the layout stands for its nine scroll event types).
struct WireRow {
    const char* control;  // member name; for menu entries the menu title
    int menuItem;         // position in the menu, -1 for controls
    wxEventType type;
    // The name as RecordingFrame enters it in its list of calls; the tests compare it as text, so
    // it has to match letter by letter.
    const char* handler;
};

// Five rows are menu entries and 82 are controls. A control and an event type together occur once,
// which the sweep test needs since it compares sets of such pairs. A control can have several rows
// (m_spinCtrlPoles has two), and several controls can share a handler.
std::vector<WireRow> Wiring()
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
        {"m_radioBoxModeSetting", -1, wxEVT_COMMAND_RADIOBOX_SELECTED, "OnRadioModeChanged"},
        {"m_radioBoxPowerCut", -1, wxEVT_COMMAND_RADIOBOX_SELECTED, "OnRadioBoxPowerCutClicked"},
        {"m_checkBoxFixedVoltage", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxFixedVoltageClicked"},
        {"m_textCtrlFixedVoltage", -1, wxEVT_COMMAND_TEXT_UPDATED, "OnTextCtrlFixedVoltage"},
        {"m_radioBtnAccuNixx", -1, wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonAccuNixxClicked"},
        {"m_radioBtnAccuLiFe", -1, wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonLiFeClicked"},
        {"m_radioBtnAccuLiPo", -1, wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonLiPoClicked"},
        {"m_radioBtnAccuLiPoHV", -1, wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonLiHVClicked"},
        {"m_radioBtnAccuCustom", -1, wxEVT_COMMAND_RADIOBUTTON_SELECTED, "OnRadioButtonAccuCustomClicked"},
        {"m_choiceTiming", -1, wxEVT_COMMAND_CHOICE_SELECTED, "OnChoiceTimingSelected"},
        {"m_checkBoxAutotiming", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxAutotimingClicked"},
        {"m_spinCtrlStartPwmFreq", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlPwmFreqUpdated"},
        {"m_spinCtrlPwmFreq", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlPwmFreqUpdated"},
        {"m_checkBoxFreeWheel", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxFreewheelClicked"},
        {"m_checkBoxFreeWheelAlwaysOn", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxFreewheelClicked"},
        {"m_spinCtrlBeepLoud", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlPwmFreqUpdated"},
        {"m_spinCtrlPwmMin", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlMinStartPwmUpdated"},
        {"m_spinCtrlPwmMax", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlMaxStartPwmUpdated"},
        {"m_choiceStartupBehave", -1, wxEVT_COMMAND_CHOICE_SELECTED, "OnChoiceStartupBehave"},
        {"m_choiceSpinnUp", -1, wxEVT_COMMAND_CHOICE_SELECTED, "OnChoiceThrRespSelected"},
        {"m_spinCtrlThrRespStart", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlThrRespStartUpdated"},
        {"m_spinCtrlThrRespRun", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlThrottleRespRunUpdated"},
        {"m_spinCtrlThrRespFade", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlThrottleRespExpoUpdated"},
        {"m_buttonSpinUp", -1, wxEVT_COMMAND_BUTTON_CLICKED, "OnShowSpinUpClicked"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_TOP, "onSliderBec"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_BOTTOM, "onSliderBec"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_LINEUP, "onSliderBec"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_LINEDOWN, "onSliderBec"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_PAGEUP, "onSliderBec"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_PAGEDOWN, "onSliderBec"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_THUMBTRACK, "onSliderBec"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_THUMBRELEASE, "onSliderBec"},
        {"m_sliderBECVoltage", -1, wxEVT_SCROLL_CHANGED, "onSliderBec"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_TOP, "onSliderFan"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_BOTTOM, "onSliderFan"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_LINEUP, "onSliderFan"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_LINEDOWN, "onSliderFan"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_PAGEUP, "onSliderFan"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_PAGEDOWN, "onSliderFan"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_THUMBTRACK, "onSliderFan"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_THUMBRELEASE, "onSliderFan"},
        {"m_sliderFANVoltage", -1, wxEVT_SCROLL_CHANGED, "onSliderFan"},
        {"m_radioBoxBrakeType", -1, wxEVT_COMMAND_RADIOBOX_SELECTED, "OnRadioBoxBrakeClicked"},
        {"m_radioBoxRpm", -1, wxEVT_COMMAND_RADIOBOX_SELECTED, "OnRadioBoxRpmClicked"},
        {"m_checkBoxGovStoreTeachedIn", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "onGovStoreTeachedInClicked"},
        {"m_textCtrlMotConst", -1, wxEVT_COMMAND_TEXT_UPDATED, "OnTextCtrlMotConstUpdated"},
        {"m_spinCtrlPt1", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlPwmFreqUpdated"},
        {"m_spinCtrlPoles", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "onSpinControlPoles"},
        {"m_spinCtrlPoles", -1, wxEVT_COMMAND_TEXT_UPDATED, "onSpinControlTextPoles"},
        {"m_spinCtrlMotPinTooths", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnGearRatioChanged"},
        {"m_spinCtrlMainPinTooths", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnGearRatioChanged"},
        {"m_buttonCalcRpm", -1, wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonRpmCalcClicked"},
        {"m_spinCtrlStZero", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlStZeroUpdated"},
        {"m_spinCtrlStRange", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlRangeUpdated"},
        {"m_spinCtrlPpmPeriod", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlRangeUpdated"},
        {"m_checkBoxEnaRev", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxRevClicked"},
        {"m_textCtrlMotoKv", -1, wxEVT_COMMAND_TEXT_UPDATED, "onTextChangedKvMech"},
        {"m_checkBoxUseFOC", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "onGovStoreTeachedInClicked"},
        {"m_checkBoxTorqueControl", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "OnTorqueTypeChoice"},
        {"m_spinCtrlFineCalibrationIOffsetFract", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlIOffsetFractUpdated"},
        {"m_spinCtrlFineCalibrationIGain", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlIGainUpdated"},
        {"m_choiceTeleType", -1, wxEVT_COMMAND_CHOICE_SELECTED, "OnChoiceTeleType"},
        {"m_SigInType", -1, wxEVT_COMMAND_CHOICE_SELECTED, "OnSigInTypeChoice"},
        {"m_spinCtrlStZeroID2", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlStZeroUpdated"},
        {"m_spinCtrlStRangeID2", -1, wxEVT_COMMAND_SPINCTRL_UPDATED, "OnSpinCtrlRangeUpdated"},
        {"m_checkBoxLockRCSetup", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "OnCheckBoxLockSetupClicked"},
        {"m_buttonClearRxFails", -1, wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonClearClicked"},
        {"m_choiceFreqSi", -1, wxEVT_COMMAND_CHOICE_SELECTED, "onChoiceRpmSi"},
        {"m_buttonCalibrateToMinimum", -1, wxEVT_COMMAND_BUTTON_CLICKED, "onButtonCalibrateToMinimumClicked"},
        {"m_button93", -1, wxEVT_COMMAND_BUTTON_CLICKED, "onButtonResetClicked"},
        {"m_buttonRegisterUpdateOnline", -1, wxEVT_COMMAND_BUTTON_CLICKED, "onButtonRegUpdClicked"},
        {"m_buttonLoadFileManual", -1, wxEVT_COMMAND_BUTTON_CLICKED, "onButtonLoadFileManualClicked"},
        {"m_checkBoxPreserveConfig", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "onCheckBoxPreserveConfigClicked"},
        {"m_checkBoxForceRecoverFirmware", -1, wxEVT_COMMAND_CHECKBOX_CLICKED, "onCheckboxRecoveryClicked"},
        {"m_buttonUpdate", -1, wxEVT_COMMAND_BUTTON_CLICKED, "OnButtonUpdateClicked"},
    };
}

// Sends one row's event to the frame and returns whether a handler consumed it. It is a template
// so that the same rows can run against both the recording frame and the bare layout.
template <class F>
bool Send(F& frame, const WireRow& r)
{
    // A menu entry is not a window, so its event carries no source control and is told apart by
    // the item's id, looked up here because the toolkit assigns it afresh. A control is found by
    // its member name instead.
    if (r.menuItem >= 0) {
        wxMenuBar* bar = frame.MenuBar();
        wxMenuItem* item = bar->GetMenu(bar->FindMenu(wxString::FromUTF8(r.control)))->FindItemByPosition(r.menuItem);
        return ZorSendEvent(&frame, nullptr, r.type, item->GetId());
    }
    return ZorSendEvent(&frame, frame.Window(r.control), r.type);
}

// The list of calls is cleared before each row and then compared as a whole, so a missing call, a
// second call and a call to the wrong handler all fail.
TEST(MainFrameWiring, EachWiredEventReachesItsHandlerOnce)
{
    FrameHolder<RecordingFrame> h;
    for (const WireRow& r : Wiring()) {
        SCOPED_TRACE(std::string(r.control) + " -> " + r.handler);
        h.frame->calls.clear();
        EXPECT_TRUE(Send(*h.frame, r)) << "the handler did not consume the event";
        EXPECT_EQ(h.frame->calls, std::vector<std::string>{r.handler});
    }
}

// The counterpart of the test above with the same rows. If a default handler consumed its event,
// Send would return true and the row would fail.
TEST(MainFrameWiring, BareLayoutSkipsEveryWiredEvent)
{
    FrameHolder<BareFrame> h;
    for (const WireRow& r : Wiring()) {
        SCOPED_TRACE(std::string(r.control) + " -> " + r.handler);
        EXPECT_FALSE(Send(*h.frame, r)) << "the default handler must let the event go on";
    }
}

TEST(MainFrameWiring, MenuEntriesReachTheirHandlersWhateverHasTheFocus)
{
    FrameHolder<RecordingFrame> h;
    h.frame->Show();
    // Puts the focus on a text field in the left panel, a control that could take keyboard input
    // itself, to show that the focus has no say in where the command goes.
    h.frame->Window("m_textCtrlSerialNr")->SetFocus();
    ZorPumpEvents();
    wxMenuItem* exit = h.frame->MenuBar()->GetMenu(0)->FindItemByPosition(2);
    // A menu command arrives at the frame, not at the focused control.
    wxCommandEvent ev(wxEVT_COMMAND_MENU_SELECTED, exit->GetId());
    // The frame is named as the source, and the event is handed straight to the frame's own
    // processing on the next line instead of going through ZorSendEvent.
    ev.SetEventObject(h.frame);
    EXPECT_TRUE(h.frame->ProcessWindowEvent(ev));
    EXPECT_EQ(h.frame->calls, std::vector<std::string>{"OnMenuExitClicked"});
}

// Every window of the frame, depth first (the frame itself excluded).
void AllWindows(wxWindow* w, std::vector<wxWindow*>& out)
{
    // Includes windows without a member name, such as plain labels, which the name lookup does not
    // give. The sweep needs them to notice a connection on a control nobody listed.
    for (wxWindow* child : w->GetChildren()) {
        out.push_back(child);
        AllWindows(child, out);
    }
}

TEST(MainFrameWhole, TotalsOfTheWindow)
{
    FrameHolder<RecordingFrame> h;
    std::vector<wxWindow*> all;
    AllWindows(h.frame, all);
    int disabled = 0;
    int hidden = 0;
    auto* nb = dynamic_cast<wxNotebook*>(h.frame->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    for (wxWindow* w : all) {
        // The notebook shows one page at a time; the pages' own state is not
        // the layout's.
        if (w->GetParent() == nb)
            continue;
        // Looks at the window's own flag, so a control counts once it was disabled itself and not
        // because its page is. Two of the expected 32 are the read and write buttons in
        // kLeftPanel.
        if (!w->IsThisEnabled())
            ++disabled;
        // IsShown() is likewise the window's own state: controls on a page that is not selected do
        // not count as hidden.
        if (!w->IsShown())
            ++hidden;
    }
    EXPECT_EQ(disabled, 32);
    EXPECT_EQ(hidden, 9);

    ASSERT_EQ(nb->GetPageCount(), 5u);
    EXPECT_EQ(U8(nb->GetPageText(4)), "Update");
    EXPECT_EQ(nb->GetPage(4), h.frame->Window("m_panelFWUpdate"));

    // Every member the tests know is a live window.
    for (const auto& [name, w] : h.frame->Windows())
        EXPECT_NE(w, nullptr) << name;
}

// The event types a control of this window can send.
const wxEventType kSweepTypes[] = {
    wxEVT_COMMAND_BUTTON_CLICKED, wxEVT_COMMAND_CHECKBOX_CLICKED, wxEVT_COMMAND_RADIOBOX_SELECTED,
    wxEVT_COMMAND_RADIOBUTTON_SELECTED, wxEVT_COMMAND_CHOICE_SELECTED, wxEVT_COMMAND_TEXT_UPDATED,
    wxEVT_COMMAND_TEXT_ENTER, wxEVT_COMMAND_SPINCTRL_UPDATED, wxEVT_COMMAND_SLIDER_UPDATED,
    wxEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, wxEVT_COMMAND_NOTEBOOK_PAGE_CHANGING, wxEVT_COMMAND_HYPERLINK,
    wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
    wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE,
    wxEVT_SCROLL_CHANGED,
};

// Works the other way round from EachWiredEventReachesItsHandlerOnce: it sends every type in
// kSweepTypes to every window and collects what reaches a handler. The result must equal the
// table, so a connection that the table lacks is found too.
TEST(MainFrameWhole, NoEventOtherThanTheWiredOnesReachesAHandler)
{
    FrameHolder<RecordingFrame> h;
    std::map<wxWindow*, std::string> names;
    for (const auto& [name, w] : h.frame->Windows())
        names[w] = name;

    std::set<std::pair<std::string, wxEventType>> expected;
    for (const WireRow& r : Wiring()) {
        // Menu rows name a menu title and not a control, so they are left out here and checked by
        // id further down.
        if (r.menuItem < 0)
            expected.insert({r.control, r.type});
    }

    std::vector<wxWindow*> all;
    AllWindows(h.frame, all);
    std::set<std::pair<std::string, wxEventType>> reached;
    std::set<std::string> handlers;
    for (wxWindow* w : all) {
        for (wxEventType type : kSweepTypes) {
            // Notebook events come from the notebook only (sent from one of
            // its pages' controls they would climb up to it).
            const bool notebookEvent = type == wxEVT_COMMAND_NOTEBOOK_PAGE_CHANGED
                || type == wxEVT_COMMAND_NOTEBOOK_PAGE_CHANGING;
            if (notebookEvent && w != h.frame->Window("m_notebook"))
                continue;
            // Cleared before each send, so that what the list holds afterwards comes from this
            // window and this type alone.
            h.frame->calls.clear();
            ZorSendEvent(h.frame, w, type);
            // For most pairs no handler answers, which is the expected outcome and leaves no
            // entry.
            if (h.frame->calls.empty())
                continue;
            const auto it = names.find(w);
            // A window without a member name is entered by class and label. Such a text matches no
            // control in the table, so an unlisted connection shows up in the comparison below
            // with a description of where it sits.
            const std::string who = it != names.end() ? it->second : U8(w->GetClassInfo()->GetClassName()) + " '" + U8(w->GetLabel()) + "'";
            EXPECT_EQ(h.frame->calls.size(), 1u) << who << " reached " << h.frame->calls.size() << " handlers";
            reached.insert({who, type});
            handlers.insert(h.frame->calls.begin(), h.frame->calls.end());
        }
    }
    // Equality fails in both directions: for a listed pair that reached no handler, and for a pair
    // that reached one without being listed.
    EXPECT_EQ(reached, expected);

    // Menu commands with any id but the five entries' reach nothing.
    std::set<int> menuIds;
    wxMenuBar* bar = h.frame->MenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
            menuIds.insert(item->GetId());
    // Ids are collected in a set, so two entries sharing an id would leave fewer than five here.
    // They could not be told apart when a command arrives.
    ASSERT_EQ(menuIds.size(), 5u);
    for (int id : menuIds) {
        h.frame->calls.clear();
        ZorSendEvent(h.frame, nullptr, wxEVT_COMMAND_MENU_SELECTED, id);
        // An assertion rather than an expectation, because front() on the next line must not be
        // called on an empty list.
        ASSERT_EQ(h.frame->calls.size(), 1u) << "menu id " << id;
        handlers.insert(h.frame->calls.front());
    }
    // What the sweep found in the window: 82 control connections and the
    // five menu entries, 87 in all, reaching 62 different handlers.
    EXPECT_EQ(reached.size() + menuIds.size(), 87u);
    // The 87 connections share handlers: 18 slider rows go to two of them (16 fewer),
    // OnSpinCtrlPwmFreqUpdated serves four controls (3 fewer), OnSpinCtrlRangeUpdated three (2
    // fewer), and four more handlers serve two controls each (4 fewer), which leaves 87 - 25 = 62.
    EXPECT_EQ(handlers.size(), 62u);
    // The set is sorted, so its first and last elements are the lowest and highest menu ids; the
    // ids right next to them would reveal a connection made for a range of ids that is one too
    // wide.
    const int otherIds[] = {wxID_ANY, wxID_OK, wxID_EXIT, wxID_ABOUT, *menuIds.begin() - 1, *menuIds.rbegin() + 1};
    for (int id : otherIds) {
        // One of the toolkit's standard ids could belong to an entry; it would then rightly reach
        // a handler and is left out.
        if (menuIds.count(id))
            continue;
        h.frame->calls.clear();
        ZorSendEvent(h.frame, nullptr, wxEVT_COMMAND_MENU_SELECTED, id);
        EXPECT_TRUE(h.frame->calls.empty()) << "menu id " << id;
    }
}

// ---------------------------------------------------------------------------
// Pages built locked, labels built without their first sizing
// ---------------------------------------------------------------------------

// The bare layout with the four parameter pages locked while they are built.
class LockedBareFrame : public FrameAccess<MainFrame> {
public:
    // The last argument asks for the locked pages; title, size and style are passed explicitly to
    // get to it.
    LockedBareFrame()
        : FrameAccess<MainFrame>(NULL, wxID_ANY, wxT("Velorin"), wxDefaultPosition, wxSize(1074, 780),
                                 wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL, true)
    {
    }
};

// The pages of kPagePanels without m_panelFWUpdate, which stays usable in a locked window.
const char* const kLockablePages[] = {"m_panelGeneral", "m_panelSpecial", "m_panelAdvanced", "m_panelLog"};

// Whether GTK lets the user reach what the window shows (its own state and
// its parents'): a page's client area, where its controls are (its scroll
// bars stay usable while it is locked), or a control.
bool Sensitive(wxWindow* w)
{
    // In the toolkit's GTK port m_wxwindow is the inner widget that holds a window's children;
    // native controls have none, and there the outer widget is asked. For a page the outer widget
    // would give the wrong answer, as it also carries the scroll bars.
    GtkWidget* shown = w->m_wxwindow ? w->m_wxwindow : static_cast<GtkWidget*>(w->GetHandle());
    return gtk_widget_is_sensitive(shown);
}

// Builds the layout both ways and compares them page by page, so it shows that the lock follows
// the constructor's argument and that the update page stays out of it.
TEST(MainFramePages, OnlyTheFourParameterPagesStartLockedAndOnlyWhenAsked)
{
    FrameHolder<BareFrame> open;
    FrameHolder<LockedBareFrame> locked;
    for (const char* name : kPagePanels) {
        SCOPED_TRACE(name);
        // The name is made a std::string so that the search compares text; comparing two const
        // char pointers would compare addresses.
        const bool lockable = std::find(std::begin(kLockablePages), std::end(kLockablePages), std::string(name))
            != std::end(kLockablePages);
        EXPECT_TRUE(open->Window(name)->IsThisEnabled());
        EXPECT_EQ(locked->Window(name)->IsThisEnabled(), !lockable);
        // Checked besides the page's own flag because IsEnabled() also takes the parents into
        // account: the update page must not be blocked by a disabled notebook or frame.
        EXPECT_EQ(locked->Window(name)->IsEnabled(), !lockable);
        EXPECT_EQ(Sensitive(locked->Window(name)), !lockable);
    }
}

TEST(MainFramePages, PagesBuiltLockedAreOnceUnlockedLikePagesBuiltOpen)
{
    // Same states, same places, same sizes, control by control: a page
    // built locked differs in nothing once it is unlocked.
    FrameHolder<BareFrame> open;
    FrameHolder<LockedBareFrame> locked;
    // Unlocked before the window is shown, so both frames go through their first display in the
    // same state and later differences come from how they were built.
    for (const char* page : kLockablePages)
        locked->Window(page)->Enable(true);
    // The two frames have different classes, and the braced list needs one element type, hence the
    // casts to their common base.
    for (auto* frame : {static_cast<MainFrame*>(open.frame), static_cast<MainFrame*>(locked.frame)}) {
        frame->Show();
        ZorPumpEvents();
    }
    auto* nbOpen = dynamic_cast<wxNotebook*>(open->Window("m_notebook"));
    auto* nbLocked = dynamic_cast<wxNotebook*>(locked->Window("m_notebook"));
    ASSERT_NE(nbOpen, nullptr);
    ASSERT_NE(nbLocked, nullptr);
    EXPECT_EQ(locked->GetSize(), open->GetSize());
    const auto openWindows = open->Windows();
    const auto lockedWindows = locked->Windows();
    int compared = 0;
    for (size_t i = 0; i < std::size(kPagePanels); ++i) {
        // Both notebooks are switched together, because a page may be laid out only once it is
        // shown; comparing pages not yet selected could compare sizes that are not final.
        nbOpen->SetSelection(i);
        nbLocked->SetSelection(i);
        ZorPumpEvents();
        for (const auto& [name, w] : openWindows) {
            // Takes the named windows that are direct children of the current page, so each is
            // compared while its own page is on display.
            if (!w || w->GetParent() != open->Window(kPagePanels[i]))
                continue;
            SCOPED_TRACE(name);
            wxWindow* twin = lockedWindows.at(name);
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(twin->IsEnabled(), w->IsEnabled());
            EXPECT_EQ(Sensitive(twin), Sensitive(w));
            EXPECT_EQ(twin->IsShown(), w->IsShown());
            // Positions are relative to the parent, so it does not matter that the two frames may
            // stand at different places on the screen.
            EXPECT_EQ(twin->GetPosition(), w->GetPosition());
            EXPECT_EQ(twin->GetSize(), w->GetSize());
            EXPECT_EQ(twin->GetBestSize(), w->GetBestSize());
            ++compared;
        }
    }
    // Guards against an empty comparison: if the parent test above matched nothing, the loop would
    // otherwise pass without having checked a single control.
    EXPECT_GT(compared, 200);
}

TEST(MainFramePages, LabelsResizeToANewTextLikeAnyLabel)
{
    FrameHolder<BareFrame> h;
    std::vector<wxStaticText*> labels;
    for (const char* name : kPagePanels) {
        std::vector<wxWindow*> all;
        Descendants(h->Window(name), all);
        for (wxWindow* w : all)
            // A label given a largest size ("Typ:") stays within it.
            if (auto* label = wxDynamicCast(w, wxStaticText); label && label->GetMaxSize() == wxDefaultSize)
                labels.push_back(label);
    }
    // Makes sure that the search found the pages' labels, since the loop below would pass without
    // doing anything on an empty list.
    ASSERT_GT(labels.size(), 100u);
    for (wxStaticText* label : labels) {
        SCOPED_TRACE(U8(label->GetLabel()));
        // With this flag set a label would keep its old size when its text changes, and the longer
        // text would be cut off.
        EXPECT_FALSE(label->HasFlag(wxST_NO_AUTORESIZE));
        // A new text gives the label the size of that text at once.
        const wxString before = label->GetLabel();
        const wxString longer = before + wxT(" und noch viel mehr Text");
        label->SetLabel(longer);
        // The label must be at least as wide as the text drawn in its font. The next check adds
        // that the size is the label's current best size and not one remembered for the old text.
        EXPECT_GE(label->GetSize().x, label->GetTextExtent(longer).x);
        EXPECT_EQ(label->GetSize(), label->GetBestSize());
        // Going back to the short text shows that a label shrinks as well as grows.
        label->SetLabel(before);
        EXPECT_EQ(label->GetSize(), label->GetBestSize());
    }
}

}  // namespace
