/*
 * Compares a page of the main window with tables that a test supplies. The control check finds the
 * window of each row and tests its state, while PanelChildren and RowNames put the live page and
 * the table into one notation, so that a test can compare order and completeness. SizerTree turns
 * the layout into text lines, naming windows and sizers through MemberName. These work on the
 * caller's frame; the wiring and cut-off checks build frames of their own.
 */
#include "PageControls.h"

#include <gtest/gtest.h>
#include <wx/cshelp.h>
#include <wx/hyperlink.h>
#include <wx/statbox.h>
#include <wx/statline.h>

#include <algorithm>

// A linear search through the frame's list of named windows, where the first match wins. Null
// entries are passed over, so a null `w` gives "" and not the name of a member that was never
// created.
std::string MemberName(FrameAccess<MainFrame>& frame, const wxWindow* w)
{
    for (const auto& [name, p] : frame.Windows())
        if (p && p == w)
            return name;
    return "";
}

std::string MemberName(FrameAccess<MainFrame>& frame, const wxSizer* s)
{
    for (const auto& [name, p] : frame.Sizers())
        if (p && p == s)
            return name;
    return "";
}

// The ASSERT macros return from this function, so a missing panel or control, or a row without a
// needed text, ends the check and leaves the later rows untested. The EXPECT ones let it go on and
// report several mismatches in one run.
void CheckPageControls(FrameAccess<MainFrame>& frame, const char* panelMember,
                       const std::vector<ControlRow>& rows)
{
    wxWindow* panel = frame.Window(panelMember);
    ASSERT_NE(panel, nullptr);
    const wxWindowList& children = panel->GetChildren();

    for (const ControlRow& r : rows) {
        // An empty member name marks a group box, which is then looked up by its label. Such a row
        // must have a text, and the label should be unique on the page: the search does not stop
        // at a hit, so the last box with that label is the one tested.
        const bool isBox = *r.member == '\0';
        SCOPED_TRACE(isBox ? std::string("group box ") + r.text : std::string(r.member));
        wxWindow* w = nullptr;
        if (isBox) {
            for (wxWindow* c : children) {
                auto* box = dynamic_cast<wxStaticBox*>(c);
                if (box && U8(box->GetLabel()) == r.text)
                    w = box;
            }
        } else {
            w = frame.Window(r.member);
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(U8(w->GetClassInfo()->GetClassName()), r.kind);
        EXPECT_EQ(w->GetParent(), panel) << "every control lies on the page panel, also inside groups";

        if (auto* t = dynamic_cast<wxTextCtrl*>(w)) {
            ASSERT_NE(r.text, nullptr);
            EXPECT_EQ(U8(t->GetValue()), r.text);
            // Masked to the three styles that the table records; other style bits of the field are
            // not compared.
            EXPECT_EQ(t->GetWindowStyleFlag() & (wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL), r.textStyle);
            EXPECT_EQ(t->IsEditable(), !(r.textStyle & wxTE_READONLY));
            EXPECT_EQ(t->IsMultiLine(), (r.textStyle & wxTE_MULTILINE) != 0);
        } else if (auto* s = dynamic_cast<wxSpinCtrl*>(w)) {
            ASSERT_TRUE(r.spin.has_value());
            ASSERT_NE(r.text, nullptr);
            EXPECT_EQ(U8(s->GetTextValue()), r.text);
            EXPECT_EQ(s->GetMin(), r.spin->min);
            EXPECT_EQ(s->GetMax(), r.spin->max);
            EXPECT_EQ(s->GetValue(), r.spin->value);
            EXPECT_TRUE(s->HasFlag(wxSP_ARROW_KEYS));
        } else if (auto* c = dynamic_cast<wxChoice*>(w)) {
            EXPECT_EQ(r.text, nullptr);
            std::vector<std::string> items;
            for (unsigned i = 0; i < c->GetCount(); ++i)
                items.push_back(U8(c->GetString(i)));
            EXPECT_EQ(items, std::vector<std::string>(r.items.begin(), r.items.end()));
            EXPECT_EQ(c->GetSelection(), r.selection);
        } else if (auto* l = dynamic_cast<wxStaticLine*>(w)) {
            EXPECT_EQ(r.text, nullptr);
            EXPECT_FALSE(l->IsVertical());
        } else if (auto* h = dynamic_cast<wxHyperlinkCtrl*>(w)) {
            ASSERT_NE(r.text, nullptr);
            EXPECT_EQ(U8(h->GetLabel()), r.text);
            EXPECT_TRUE(h->GetURL().empty()) << "the link starts without an address";
        } else {
            ASSERT_NE(r.text, nullptr);
            EXPECT_EQ(U8(w->GetLabel()), r.text);
        }
        // Apart from the chain above, because a check box has already gone through its last
        // branch, where the label is compared.
        if (auto* cb = dynamic_cast<wxCheckBox*>(w)) {
            EXPECT_FALSE(cb->GetValue()) << "check boxes start unticked";
        }
        // Columns that do not apply to the kind of control must keep their defaults, so a range or
        // choice items typed into the wrong row fail too.
        if (!dynamic_cast<wxSpinCtrl*>(w)) {
            EXPECT_FALSE(r.spin.has_value());
        }
        if (!dynamic_cast<wxChoice*>(w)) {
            EXPECT_TRUE(r.items.empty());
            EXPECT_EQ(r.selection, -1);
        }

        // Both calls give the control's own state and not that of its parents, so the result does
        // not depend on whether the page is the selected one.
        EXPECT_EQ(w->IsThisEnabled(), r.enabled);
        EXPECT_EQ(w->IsShown(), r.shown);
        if (r.tooltip) {
            EXPECT_EQ(U8(w->GetToolTipText()), r.tooltip);
        } else {
            EXPECT_EQ(w->GetToolTip(), nullptr) << U8(w->GetToolTipText());
        }
        EXPECT_TRUE(wxHelpProvider::Get()->GetHelp(w).empty()) << "no help text on this page";
    }
}

// A missing panel gives an empty list without a failure of its own; it shows up when the caller
// compares the list with a table that has rows.
std::vector<std::string> PanelChildren(FrameAccess<MainFrame>& frame, const char* panelMember)
{
    std::vector<std::string> names;
    wxWindow* panel = frame.Window(panelMember);
    if (!panel)
        return names;
    for (wxWindow* c : panel->GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(c)) {
            names.push_back("box:" + U8(box->GetLabel()));
            continue;
        }
        const std::string name = MemberName(frame, c);
        names.push_back(name.empty() ? "?" + U8(c->GetClassInfo()->GetClassName()) : name);
    }
    return names;
}

std::vector<std::string> RowNames(const std::vector<ControlRow>& rows)
{
    std::vector<std::string> names;
    for (const ControlRow& r : rows)
        names.push_back(*r.member ? std::string(r.member) : std::string("box:") + r.text);
    return names;
}

// Builds the text in a fixed order, whatever the order in which the flags were combined.
// Proportion 0 with wxTOP, wxLEFT and wxALIGN_CENTER_VERTICAL gives "0 LT cv"; proportion 1 with
// wxEXPAND and wxALL gives "1 all exp".
std::string Placement(const wxSizerItem* item)
{
    std::string s = std::to_string(item->GetProportion());
    const int f = item->GetFlag();
    // wxALL is the four side bits together, so it needs the comparison with the whole mask; a
    // plain test for non-zero, as in the next branch, is true for a single side already.
    if ((f & wxALL) == wxALL) {
        s += " all";
    } else if (f & wxALL) {
        s += ' ';
        if (f & wxLEFT)
            s += 'L';
        if (f & wxRIGHT)
            s += 'R';
        if (f & wxTOP)
            s += 'T';
        if (f & wxBOTTOM)
            s += 'B';
    }
    if (f & wxEXPAND)
        s += " exp";
    if (f & wxALIGN_CENTER_VERTICAL)
        s += " cv";
    if (f & wxALIGN_CENTER_HORIZONTAL)
        s += " ch";
    if (f & wxALIGN_RIGHT)
        s += " right";
    if (f & wxALIGN_BOTTOM)
        s += " bottom";
    return s;
}

namespace {

std::string DescribeSizer(FrameAccess<MainFrame>& frame, wxSizer* s)
{
    std::string d;
    // The static box sizer has to be tried before the box sizer: it derives from wxBoxSizer, and
    // the later cast would accept it and lose the group's label.
    if (auto* sb = dynamic_cast<wxStaticBoxSizer*>(s)) {
        d = "group \"" + U8(sb->GetStaticBox()->GetLabel()) + "\"";
        if (sb->GetOrientation() != wxVERTICAL)
            d += " H";
    } else if (auto* fg = dynamic_cast<wxFlexGridSizer*>(s)) {
        // These are the numbers given when the grid was built; either may be 0, which leaves that
        // count to be worked out from the items.
        d = "flex " + std::to_string(fg->GetRows()) + "x" + std::to_string(fg->GetCols());
        if (fg->GetNonFlexibleGrowMode() == wxFLEX_GROWMODE_ALL)
            d += " grow all";
        else if (fg->GetNonFlexibleGrowMode() == wxFLEX_GROWMODE_NONE)
            d += " grow none";
        if (fg->GetFlexibleDirection() != wxBOTH)
            d += " not-both";
        if (fg->GetVGap() != 0 || fg->GetHGap() != 0)
            d += " gaps";
        // The row and column counts can be 0, so they cannot serve as the limit here. Indexes 0 to
        // 63 are tried, row before column at each: growable row 2 and column 1 give "
        // growable-col1 growable-row2".
        for (int i = 0; i < 64; ++i) {
            if (fg->IsRowGrowable(i))
                d += " growable-row" + std::to_string(i);
            if (fg->IsColGrowable(i))
                d += " growable-col" + std::to_string(i);
        }
    } else if (auto* b = dynamic_cast<wxBoxSizer*>(s)) {
        d = b->GetOrientation() == wxVERTICAL ? "box V" : "box H";
    } else {
        d = "? sizer";
    }
    const std::string name = MemberName(frame, s);
    if (!name.empty())
        d += " " + name;
    return d;
}

void DumpItems(FrameAccess<MainFrame>& frame, wxSizer* s, int depth, std::vector<std::string>& out)
{
    const std::string indent(2 * depth, ' ');
    // Each item's line is written before those of its nested sizer, so a parent stands above its
    // children. Only sizers are descended into; a window is one line, even if it has a sizer of
    // its own.
    for (wxSizerItem* item : s->GetChildren()) {
        std::string what;
        if (wxWindow* w = item->GetWindow()) {
            what = MemberName(frame, w);
            if (what.empty())
                what = "?" + U8(w->GetClassInfo()->GetClassName());
        } else if (wxSizer* inner = item->GetSizer()) {
            what = DescribeSizer(frame, inner);
        } else if (item->IsSpacer()) {
            const wxSize sz = item->GetMinSize();  // the size it was added with
            what = "spacer " + std::to_string(sz.x) + "x" + std::to_string(sz.y);
        }
        // A wrong border is reported here, since the line for the item does not show it. Spacers
        // are held to the same rule.
        if (item->GetBorder() != 5)
            ADD_FAILURE() << what << ": border " << item->GetBorder() << ", 5 expected";
        out.push_back(indent + what + " [" + Placement(item) + "]");
        if (wxSizer* inner = item->GetSizer())
            DumpItems(frame, inner, depth + 1, out);
    }
}

}  // namespace

std::vector<std::string> SizerTree(FrameAccess<MainFrame>& frame, const char* panelMember)
{
    std::vector<std::string> out;
    wxWindow* panel = frame.Window(panelMember);
    if (!panel || !panel->GetSizer()) {
        ADD_FAILURE() << panelMember << " has no sizer";
        return out;
    }
    out.push_back(DescribeSizer(frame, panel->GetSizer()));
    DumpItems(frame, panel->GetSizer(), 1, out);
    return out;
}

void CheckPageWiring(const char* panelMember, const std::vector<WireRow>& rows)
{
    {
        PageFrame<RecordingFrame> f;
        for (const WireRow& r : rows) {
            SCOPED_TRACE(std::string(r.control) + " -> " + r.handler);
            // Cleared for each row, so that the comparison below sees just the calls of this
            // event: exactly one, to the named handler.
            f->calls.clear();
            EXPECT_TRUE(ZorSendEvent(f.frame, f->Window(r.control), r.type)) << "the handler did not consume the event";
            EXPECT_EQ(f->calls, std::vector<std::string>{r.handler});
        }

        // Nothing else that the page's controls send reaches a handler.
        const wxEventType kinds[] = {
            wxEVT_COMMAND_BUTTON_CLICKED, wxEVT_COMMAND_CHECKBOX_CLICKED, wxEVT_COMMAND_CHOICE_SELECTED,
            wxEVT_COMMAND_SPINCTRL_UPDATED, wxEVT_COMMAND_TEXT_UPDATED, wxEVT_COMMAND_TEXT_ENTER,
        };
        wxWindow* panel = f->Window(panelMember);
        ASSERT_NE(panel, nullptr);
        for (wxWindow* c : panel->GetChildren()) {
            const std::string name = MemberName(*f.frame, c);
            for (wxEventType type : kinds) {
                // A pair of control and type counts as wired when a row names both. Each child is
                // sent all the other types, even those its class would not send itself: ten
                // children and four wired pairs among these six types make 10 * 6 - 4 = 56 events.
                const bool wired = std::any_of(rows.begin(), rows.end(), [&](const WireRow& r) {
                    return name == r.control && type == r.type;
                });
                if (wired)
                    continue;
                SCOPED_TRACE(name + " event type " + std::to_string(type));
                f->calls.clear();
                EXPECT_FALSE(ZorSendEvent(f.frame, c, type));
                // The streamed part is evaluated only when the expectation fails, so front() is
                // not called on an empty list.
                EXPECT_TRUE(f->calls.empty()) << f->calls.front();
            }
        }
    }
    {
        PageFrame<BareFrame> f;
        for (const WireRow& r : rows) {
            SCOPED_TRACE(std::string(r.control) + " -> " + r.handler);
            EXPECT_FALSE(ZorSendEvent(f.frame, f->Window(r.control), r.type))
                << "the default handler must let the event go on";
        }
    }
}

void CheckPageNotCutOff(const char* panelMember, int pageIndex)
{
    PageFrame<BareFrame> f;
    f->Show();
    auto* nb = dynamic_cast<wxNotebook*>(f->Window("m_notebook"));
    ASSERT_NE(nb, nullptr);
    nb->SetSelection(pageIndex);
    // The page gets its size and position while events are handled, so this must come before the
    // measuring below.
    ZorPumpEvents();

    wxWindow* panel = f->Window(panelMember);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShownOnScreen());
    // What the window shows of the page, in the page's coordinates.
    const wxRect client(f->ClientToScreen(wxPoint(0, 0)), f->GetClientSize());
    // Both rectangles are in screen coordinates for the intersection, then the position goes back
    // to the page's. With a client area of 800x600 at 100,100 and a page of 900x580 at 110,140,
    // what is left is 790x560 at 0,0 of the page; a control 30 high at y 540 ends at 570 and
    // fails.
    wxRect area(panel->ClientToScreen(wxPoint(0, 0)), panel->GetClientSize());
    area.Intersect(client);
    area.SetPosition(panel->ScreenToClient(area.GetPosition()));
    for (wxWindow* c : panel->GetChildren()) {
        if (!c->IsShown())
            continue;
        const std::string name = MemberName(*f.frame, c);
        SCOPED_TRACE(name.empty() ? U8(c->GetLabel()) : name);
        const wxRect r = c->GetRect();
        EXPECT_TRUE(area.Contains(r)) << "at " << r.x << "," << r.y << " size " << r.width << "x" << r.height
                                      << " outside the shown " << area.x << "," << area.y << " size "
                                      << area.width << "x" << area.height;
        const bool labelled = dynamic_cast<wxStaticText*>(c) || dynamic_cast<wxButton*>(c)
            || dynamic_cast<wxCheckBox*>(c) || dynamic_cast<wxHyperlinkCtrl*>(c) || dynamic_cast<wxStaticBox*>(c);
        // The text is measured with the control's own font and must fit into its whole rectangle.
        // Kinds not listed above are checked for their position only.
        if (labelled) {
            const wxSize text = c->GetTextExtent(c->GetLabel());
            EXPECT_GE(r.width, text.x) << "the label is cut";
            EXPECT_GE(r.height, text.y) << "the label is cut";
        }
    }
}
