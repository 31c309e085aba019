// Checks of a notebook page of the main window against tables typed from the
// page's design: its controls, their creation order, its sizer tree and the
// wiring of its control events.
#pragma once

#include "FrameAccess.h"
#include "GuiTestSupport.h"

#include <optional>
#include <string>
#include <vector>

template <class F>
using PageFrame = FrameHolder<F>;

struct SpinValues {
    int min;
    int max;
    int value;  // what GetValue() gives
};

// One child window of a page panel. A group box has no member name; its
// text is its label.
struct ControlRow {
    const char* member = "";
    const char* kind = "";                 // class name as the toolkit reports it
    const char* text = nullptr;            // label, field text or spin value text; nullptr: none
    std::vector<const char*> items = {};   // choice items
    int selection = -1;                    // choice selection
    std::optional<SpinValues> spin = std::nullopt;
    long textStyle = 0;                    // wxTE_READONLY, wxTE_MULTILINE, wxHSCROLL of a text field
    bool enabled = true;
    bool shown = true;
    const char* tooltip = nullptr;         // nullptr: no tooltip
};

// Every row against the live control: kind, parent, texts, items and
// selection, range and value, text style, enabled and shown, tooltip, and
// no help text. Check boxes must start unticked.
void CheckPageControls(FrameAccess<MainFrame>& frame, const char* panelMember,
                       const std::vector<ControlRow>& rows);

// The panel's child windows in creation order: a member by its name, a group
// box as "box:<label>", anything else as "?<class>".
std::vector<std::string> PanelChildren(FrameAccess<MainFrame>& frame, const char* panelMember);

// The rows in the notation of PanelChildren.
std::vector<std::string> RowNames(const std::vector<ControlRow>& rows);

// The sizer tree under the panel's top sizer, one line per item, indented by
// two blanks per level:
//   flex 4x4 fgSizerPanelAdvanced          a flex grid (rows x cols as built),
//                                          " grow all"/" grow none" unless
//                                          the grow mode is "specified",
//                                          then the member name if any
//   group "Telemetrie" sbSizerTeleOpt      a vertical static box sizer
//   box V / box H [name]                   a box sizer
//   spacer 0x0                             a spacer
//   m_member                               a window
// each followed by its placement in brackets (the top sizer has none):
// proportion, "all" or the bordered sides among LRTB, then exp, cv, ch,
// right, bottom. Every border must be 5 pixels.
std::vector<std::string> SizerTree(FrameAccess<MainFrame>& frame, const char* panelMember);

// The placement of a sizer item in the notation above.
std::string Placement(const wxSizerItem* item);

// The member name of a window or sizer, "" when it is not a member.
std::string MemberName(FrameAccess<MainFrame>& frame, const wxWindow* w);
std::string MemberName(FrameAccess<MainFrame>& frame, const wxSizer* s);

// One wired control event of a page.
struct WireRow {
    const char* control;
    wxEventType type;
    const char* handler;
};

// Each row's event reaches its handler once on a recording frame; on a bare
// layout each is skipped; and no other event type of the kinds the page's
// controls send reaches any handler from any control of the page.
void CheckPageWiring(const char* panelMember, const std::vector<WireRow>& rows);

// Shows the window at its start size with the page selected: every shown
// control of the page lies inside what the window shows of the page, and
// every label (of a
// text, button, check box, link or group box) has room for its whole text
// in the control's own font.
void CheckPageNotCutOff(const char* panelMember, int pageIndex);
