// EnableAllInSizer: switches every window of a sizer tree, and nothing else.
// FrameStartSize: the size laid out, grown to the content, within the work area.
// NextFrameCall: a function run after the window's next frame.
#include "GuiTestSupport.h"
#include "wxHelperFuncs.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A button that notes each Enable call it receives.
class NotingButton : public wxButton {
public:
    NotingButton(wxWindow* parent, const char* name, std::vector<std::string>& log)
        : wxButton(parent, wxID_ANY, name), m_name(name), m_log(log)
    {
    }
    bool Enable(bool enable = true) override
    {
        m_log.push_back(m_name + (enable ? "+" : "-"));
        return wxButton::Enable(enable);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A panel with a tree of nested sizers and a few windows outside the tree:
//
//   root: flex grid 0 x 2
//     a (button)
//     spacer
//     grid 2 x 2
//       b (check box)
//       box horizontal
//         c (text), spacer, d (spin)
//       group "G" (static box sizer)
//         e (choice)
//     inner (panel with its own child button "innerChild")
//     f (button, disabled before any call)
//   outside the tree: x (button), y (button, disabled)
struct Tree {
    wxFrame* frame = new wxFrame(NULL, wxID_ANY, wxT("tree"), wxDefaultPosition, wxSize(500, 400));
    wxPanel* panel = new wxPanel(frame);
    std::map<std::string, wxWindow*> w;
    wxStaticBox* box = nullptr;
    wxFlexGridSizer* root = nullptr;

    Tree()
    {
        wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
        root = new wxFlexGridSizer(0, 2, 0, 0);
        w["a"] = new wxButton(panel, wxID_ANY, wxT("a"));
        root->Add(w["a"], 0, wxALL, 5);
        root->Add(10, 10, 1, wxEXPAND, 5);

        wxGridSizer* grid = new wxGridSizer(2, 2, 0, 0);
        w["b"] = new wxCheckBox(panel, wxID_ANY, wxT("b"));
        grid->Add(w["b"], 0, wxALL, 5);
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        w["c"] = new wxTextCtrl(panel, wxID_ANY, wxT("c"));
        row->Add(w["c"], 0, wxALL, 5);
        row->Add(0, 0, 1, wxEXPAND, 5);
        w["d"] = new wxSpinCtrl(panel, wxID_ANY, wxT("3"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 9, 3);
        row->Add(w["d"], 0, wxALL, 5);
        grid->Add(row, 1, wxEXPAND, 5);
        box = new wxStaticBox(panel, wxID_ANY, wxT("G"));
        wxStaticBoxSizer* group = new wxStaticBoxSizer(box, wxVERTICAL);
        wxString items[] = {wxT("e1"), wxT("e2")};
        w["e"] = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, items);
        group->Add(w["e"], 0, wxALL, 5);
        grid->Add(group, 1, wxEXPAND, 5);
        root->Add(grid, 1, wxEXPAND, 5);

        wxPanel* inner = new wxPanel(panel);
        w["inner"] = inner;
        w["innerChild"] = new wxButton(inner, wxID_ANY, wxT("innerChild"));
        wxBoxSizer* innerSizer = new wxBoxSizer(wxVERTICAL);
        innerSizer->Add(w["innerChild"], 0, wxALL, 5);
        inner->SetSizer(innerSizer);
        root->Add(inner, 0, wxALL, 5);

        w["f"] = new wxButton(panel, wxID_ANY, wxT("f"));
        w["f"]->Enable(false);
        root->Add(w["f"], 0, wxALL, 5);

        top->Add(root, 1, wxEXPAND, 5);
        w["x"] = new wxButton(panel, wxID_ANY, wxT("x"));
        top->Add(w["x"], 0, wxALL, 5);
        w["y"] = new wxButton(panel, wxID_ANY, wxT("y"));
        w["y"]->Enable(false);
        top->Add(w["y"], 0, wxALL, 5);
        panel->SetSizer(top);
        frame->Show();
        frame->Layout();
        ZorPumpEvents();
    }
    ~Tree()
    {
        frame->Destroy();
        ZorPumpEvents();
    }

    // Whether each window is enabled on its own account.
    std::map<std::string, bool> States() const
    {
        std::map<std::string, bool> s;
        for (const auto& [name, win] : w)
            s[name] = win->IsThisEnabled();
        return s;
    }
};

const char* const kInTree[] = {"a", "b", "c", "d", "e", "inner", "f"};

TEST(EnableAllInSizer, NullSizerDoesNothing)
{
    Tree t;
    const auto before = t.States();
    EnableAllInSizer(nullptr, false);
    EnableAllInSizer(nullptr, true);
    EXPECT_EQ(t.States(), before);
}

TEST(EnableAllInSizer, EmptySizerAndSpacersOnlyChangeNothing)
{
    Tree t;
    const auto before = t.States();
    wxBoxSizer empty(wxVERTICAL);
    EnableAllInSizer(&empty, false);
    EXPECT_EQ(t.States(), before);

    wxBoxSizer* spacers = new wxBoxSizer(wxHORIZONTAL);
    spacers->Add(5, 5, 0, 0, 5);
    spacers->AddStretchSpacer();
    t.panel->GetSizer()->Add(spacers, 0, 0, 5);
    EnableAllInSizer(spacers, false);
    EXPECT_EQ(t.States(), before);
    EXPECT_TRUE(t.panel->IsThisEnabled());
}

TEST(EnableAllInSizer, DisablesAndReEnablesEveryWindowOfTheTreeAndNothingElse)
{
    Tree t;
    EnableAllInSizer(t.root, false);
    for (const char* name : kInTree) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(t.w[name]->IsThisEnabled());
    }
    EXPECT_TRUE(t.w["x"]->IsThisEnabled()) << "outside the tree";
    EXPECT_FALSE(t.w["y"]->IsThisEnabled()) << "outside the tree, disabled before";
    EXPECT_TRUE(t.panel->IsThisEnabled());
    EXPECT_TRUE(t.box->IsThisEnabled()) << "the group's box is not one of its sizer's items";
    // A window in the tree is switched as a whole; its children are not visited.
    EXPECT_TRUE(t.w["innerChild"]->IsThisEnabled());
    EXPECT_FALSE(t.w["innerChild"]->IsEnabled()) << "disabled through its parent";

    EnableAllInSizer(t.root, true);
    for (const char* name : kInTree) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(t.w[name]->IsThisEnabled()) << "also a window that was disabled before the first call";
    }
    EXPECT_TRUE(t.w["innerChild"]->IsEnabled());
    EXPECT_FALSE(t.w["y"]->IsThisEnabled());
}

TEST(EnableAllInSizer, SameFlagTwiceLeavesTheSameState)
{
    Tree t;
    EnableAllInSizer(t.root, false);
    const auto once = t.States();
    EnableAllInSizer(t.root, false);
    EXPECT_EQ(t.States(), once);
    EnableAllInSizer(t.root, true);
    const auto enabled = t.States();
    EnableAllInSizer(t.root, true);
    EXPECT_EQ(t.States(), enabled);
}

TEST(EnableAllInSizer, SizesAndPositionsStay)
{
    Tree t;
    std::map<std::string, wxRect> before;
    for (const auto& [name, win] : t.w)
        before[name] = win->GetRect();
    EnableAllInSizer(t.root, false);
    ZorPumpEvents();
    for (const auto& [name, win] : t.w) {
        SCOPED_TRACE(name);
        EXPECT_EQ(win->GetRect(), before[name]);
        EXPECT_TRUE(win->IsShown());
    }
}

// Items are visited in list order, a nested sizer completely before the
// next item of the list that holds it.
TEST(EnableAllInSizer, WalksDepthFirstInListOrder)
{
    wxFrame* frame = new wxFrame(NULL, wxID_ANY, wxT("order"));
    std::vector<std::string> log;
    auto button = [&](const char* name) { return new NotingButton(frame, name, log); };

    wxFlexGridSizer* root = new wxFlexGridSizer(0, 1, 0, 0);
    root->Add(button("1"));
    wxGridSizer* grid = new wxGridSizer(0, 2, 0, 0);
    grid->Add(button("2"));
    wxBoxSizer* box = new wxBoxSizer(wxVERTICAL);
    box->Add(button("3"));
    box->AddSpacer(4);
    box->Add(button("4"));
    grid->Add(box);
    grid->Add(button("5"));
    root->Add(grid);
    root->Add(button("6"));
    frame->SetSizer(root);

    EnableAllInSizer(root, false);
    EXPECT_EQ(log, (std::vector<std::string>{"1-", "2-", "3-", "4-", "5-", "6-"}));
    log.clear();
    EnableAllInSizer(root, true);
    EXPECT_EQ(log, (std::vector<std::string>{"1+", "2+", "3+", "4+", "5+", "6+"}));
    frame->Destroy();
    ZorPumpEvents();
}

struct StartSizeCase {
    const char* what;
    wxSize laidOut, needed, workArea, expected;
};

const StartSizeCase kStartSizeCases[] = {
    {"the laid-out size suffices", {1074, 780}, {900, 700}, {1280, 1024}, {1074, 780}},
    {"the content needs more", {1074, 780}, {1086, 821}, {1280, 1024}, {1086, 821}},
    {"more in one direction only", {1074, 780}, {1000, 821}, {1280, 1024}, {1074, 821}},
    {"the work area is smaller than the content", {1074, 780}, {1086, 821}, {1024, 740}, {1024, 740}},
    {"the work area is smaller than the layout", {1074, 780}, {900, 700}, {800, 600}, {800, 600}},
    {"the work area limits one direction", {1074, 780}, {1086, 821}, {1920, 800}, {1086, 800}},
    {"exactly the work area", {1074, 780}, {1280, 1024}, {1280, 1024}, {1280, 1024}},
    {"no work area known", {1074, 780}, {1086, 821}, {0, -1}, {1086, 821}},
};

TEST(FrameStartSize, LayoutSizeGrownToTheContentWithinTheWorkArea)
{
    for (const StartSizeCase& c : kStartSizeCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameStartSize(c.laidOut, c.needed, c.workArea), c.expected);
    }
}

}  // namespace

// A status text that turns from yellow to green shows all its lines on
// green, also those appended while it was yellow.
TEST(SetTextBackground, EarlierLinesTakeTheNewColour)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t");
    auto* text = new wxTextCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxSize(200, 100), wxTE_MULTILINE);
    const wxColour yellow(255, 255, 0), green(0, 255, 0);
    SetTextBackground(text, yellow);
    text->AppendText("Verbindungsaufbau: Bitte warten\n");
    SetTextBackground(text, green);
    text->AppendText("Verbindung hergestellt\n");
    for (long pos : {0L, 5L, text->GetLastPosition() - 2}) {
        wxTextAttr attr;
        ASSERT_TRUE(text->GetStyle(pos, attr));
        EXPECT_TRUE(!attr.HasBackgroundColour() || attr.GetBackgroundColour() == green)
            << "at " << pos << ": " << U8(attr.GetBackgroundColour().GetAsString());
    }
    EXPECT_EQ(text->GetBackgroundColour(), green);
    frame->Destroy();
    ZorPumpEvents();
}

// A text field keeps the character GTK chose for a hidden text, through
// every later state change; a password field still hides its text with it.
// Windows that are no single-line field are left as they are.
TEST(KeepHiddenTextChar, KeepsTheCharacterGtkChoseThroughStateChanges)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t");
    auto* plain = new wxTextCtrl(frame, wxID_ANY, "12,5");
    auto* password = new wxTextCtrl(frame, wxID_ANY, "geheim", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    auto* spin
        = new wxSpinCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 7);
    for (wxWindow* field :
         {static_cast<wxWindow*>(plain), static_cast<wxWindow*>(password), static_cast<wxWindow*>(spin)}) {
        SCOPED_TRACE(U8(field->GetClassInfo()->GetClassName()));
        GtkEntry* entry = GTK_ENTRY(field->GetHandle());
        const gunichar chosen = gtk_entry_get_invisible_char(entry);
        const gboolean visible = gtk_entry_get_visibility(entry);
        KeepHiddenTextChar(field);
        gboolean kept = FALSE;
        g_object_get(entry, "invisible-char-set", &kept, nullptr);
        EXPECT_TRUE(kept);
        for (bool enable : {false, true, false, true}) {
            field->Enable(enable);
            EXPECT_EQ(gtk_entry_get_invisible_char(entry), chosen);
            EXPECT_EQ(gtk_entry_get_visibility(entry), visible);
        }
    }
    EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(password->GetHandle())));
    EXPECT_EQ(password->GetValue(), "geheim");

    // A choice and a multi-line field are no GtkEntry: nothing to keep.
    auto* choice = new wxChoice(frame, wxID_ANY);
    auto* lines = new wxTextCtrl(frame, wxID_ANY, "a\nb", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    KeepHiddenTextChar(choice);
    KeepHiddenTextChar(lines);
    KeepHiddenTextChar(nullptr);
    EXPECT_EQ(lines->GetValue(), "a\nb");
    frame->Destroy();
    ZorPumpEvents();
}

// A page left out of the first layout joins in when it is first selected,
// by SetSelection or by ChangeSelection (which sends no events), and shows
// its controls where wxWidgets placed them. The page shown at the start and
// windows that are no page of the notebook are never left out.
TEST(LayOutWhenFirstShown, APageJoinsInWhenFirstSelectedHoweverItIsSelected)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(400, 300));
    auto* book = new wxNotebook(frame, wxID_ANY);
    auto* outside = new wxScrolled<wxPanel>(frame, wxID_ANY);
    auto* outsideButton = new wxButton(outside, wxID_ANY, "Aussen");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(book, 1, wxEXPAND);
    sizer->Add(outside, 0, wxEXPAND);
    frame->SetSizer(sizer);
    std::vector<wxWindow*> pages;
    std::vector<wxButton*> buttons;
    for (const char* name : {"Eins", "Zwei", "Drei"}) {
        auto* page = new wxScrolled<wxPanel>(book, wxID_ANY);
        page->SetScrollRate(10, 10);
        buttons.push_back(new wxButton(page, wxID_ANY, name, wxPoint(20, 30)));
        book->AddPage(page, name);
        pages.push_back(page);
    }
    LayOutWhenFirstShown(book, {pages[0], pages[1], pages[2], outside, nullptr});
    frame->Show();
    ZorPumpEvents();

    auto inPlace = [](wxWindow* w) {
        GtkWidget* widget = static_cast<GtkWidget*>(w->GetHandle());
        GtkAllocation a;
        gtk_widget_get_allocation(widget, &a);
        return gtk_widget_get_mapped(widget) && wxSize(a.width, a.height) == w->GetSize()
            && w->GetParent()->ClientToScreen(wxPoint(0, 0)) + wxPoint(a.x, a.y) == w->GetScreenPosition();
    };
    EXPECT_TRUE(inPlace(buttons[0]));
    EXPECT_TRUE(inPlace(outsideButton));
    book->SetSelection(1);
    EXPECT_TRUE(PumpUntil([&] { return inPlace(buttons[1]); }, 2000));
    book->ChangeSelection(2);
    EXPECT_TRUE(PumpUntil([&] { return inPlace(buttons[2]); }, 2000));
    book->SetSelection(0);
    EXPECT_TRUE(PumpUntil([&] { return inPlace(buttons[0]); }, 2000));
    LayOutWhenFirstShown(nullptr, pages);
    frame->Destroy();
    ZorPumpEvents();
}

// NextFrameCall: once, after a frame drawn for the window (or, with no frame
// to wait for, in a later turn), never when dropped.
namespace {

// A frame with a panel that counts its paint events: a paint comes only
// with a frame the toolkit draws.
struct PaintingFrame {
    explicit PaintingFrame(bool shown)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxSize(300, 200));
        panel = new wxPanel(frame, wxID_ANY);
        panel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(panel);
            ++paints;
        });
        if (shown) {
            frame->Show();
            EXPECT_TRUE(PumpUntil([this] { return paints > 0; }, 5000)) << "the first frame";
        }
    }
    ~PaintingFrame()
    {
        frame->Destroy();
        ZorPumpEvents();
    }
    wxFrame* frame;
    wxPanel* panel;
    int paints = 0;
};

}  // namespace

TEST(NextFrameCall, RunsOnceInALaterTurnAfterTheNextFrameOfAShownWindow)
{
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown window" : "window never shown");
        PaintingFrame w(shown);
        NextFrameCall call(w.frame);
        int runs = 0;
        int paintsAtRun = -1;
        const int paintsBefore = w.paints;
        w.panel->Refresh();
        call.Request([&] {
            ++runs;
            paintsAtRun = w.paints;
        });
        EXPECT_EQ(runs, 0) << "not at once";
        EXPECT_TRUE(call.Pending());
        ASSERT_TRUE(PumpUntil([&] { return runs > 0; }, 5000));
        EXPECT_FALSE(call.Pending());
        if (shown)
            EXPECT_GT(paintsAtRun, paintsBefore) << "the window was drawn before the call";
        else
            EXPECT_EQ(paintsAtRun, 0);
        // Frames go on (a refresh, a frame clock asked again): no second run.
        w.panel->Refresh();
        ZorPumpEvents();
        wxMilliSleep(2 * NextFrameCall::kLongestWaitMs);
        ZorPumpEvents();
        EXPECT_EQ(runs, 1);
    }
}

TEST(NextFrameCall, ACancelledReplacedOrDestroyedCallIsNotRun)
{
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown window" : "window never shown");
        PaintingFrame w(shown);
        std::vector<std::string> ran;
        {
            NextFrameCall call(w.frame);
            call.Request([&] { ran.push_back("cancelled"); });
            call.Cancel();
            EXPECT_FALSE(call.Pending());
            call.Request([&] { ran.push_back("replaced"); });
            call.Request([&] { ran.push_back("second"); });
            ASSERT_TRUE(PumpUntil([&] { return !call.Pending(); }, 5000));
            call.Request([&] { ran.push_back("destroyed"); });
        }
        // The frame, the time-out and the queued turn all come and go.
        w.panel->Refresh();
        for (int i = 0; i < 3; ++i) {
            ZorPumpEvents();
            wxMilliSleep(NextFrameCall::kLongestWaitMs);
        }
        ZorPumpEvents();
        EXPECT_EQ(ran, std::vector<std::string>{"second"});
    }
}
