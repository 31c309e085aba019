// Small helpers for windows and sizers of the toolkit.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

class wxSizer;
class wxWindow;
class wxSpinCtrl;
class wxTextCtrl;
class wxColour;
class wxNotebook;

// Enables or disables every window of a sizer tree: the sizer's items are
// walked in order, nested sizers depth first; spacers are passed over. Each
// window found is switched as a whole through its own Enable (its child
// windows are not visited one by one); the static box of a static box sizer
// is not one of its items and keeps its state. Nothing is laid out, shown or
// hidden. A null sizer is allowed and does nothing.
void EnableAllInSizer(wxSizer* sizer, bool enable);

// Shows a text that is not a number (such as "---" for "no value yet") in a
// spin control's field. On GTK the field first stops filtering the input to
// digits, which would refuse such a text. Until a number is written into the
// field, GetValue() gives the control's minimum.
void SetSpinCtrlValueText(wxSpinCtrl* spin, const wxString& text);

// The size a window starts at: the size it was laid out for, grown to what its content
// needs, shrunk to the display's work area (a work area of zero or less in
// a direction does not limit that direction).
wxSize FrameStartSize(const wxSize& laidOut, const wxSize& needed, const wxSize& workArea);

// Lets a notebook page become smaller than the size it was last given. On
// GTK a page keeps that size as its minimum (a page fitted to its content
// then never gets less than its whole size, and a smaller window cuts the
// notebook instead of letting the page scroll); this forgets it, so the
// notebook gives the page what room there is.
void LetNotebookPageShrink(wxWindow* page);

// Leaves the contents of the given pages of a notebook out of the toolkit's
// styling, measuring and layout until each page is first shown. GTK computes
// the style of every control of every page, also of the pages not shown,
// and lays them out as soon as the window is shown; for pages full of
// controls that is most of the work of showing the window. A page joins in
// when it is first selected (by the user or by the program), before it is
// drawn, and stays in from then on; wxWidgets lays it out again then, at
// the size it is shown at. The page shown now is never left out. Call it
// once the notebook has its pages, before the window is shown.
void LayOutWhenFirstShown(wxNotebook* notebook, const std::vector<wxWindow*>& pages);

// Gives a text field its background colour. A multi-line field on GTK keeps
// the colour it had when a line was appended behind that line (it is stored
// with the text), so a status text that turns from yellow to green would
// show its earlier lines highlighted in yellow; the whole text takes the new
// colour here as well.
void SetTextBackground(wxTextCtrl* text, const wxColour& colour);

// Gives a status or log field black text, whatever its state. These fields
// show the connection's state in their background (yellow, green, red);
// GTK draws the text of a disabled field in the theme's pale grey, and a
// dark theme draws light text, both unreadable on those colours. Black
// stays readable on each of them, enabled or not.
void UseStatusTextColour(wxTextCtrl* text);

// Keeps the scroll bars of a disabled scrolled window usable: what it shows
// stays disabled, but the user can still scroll to all of it. GTK disables
// a window's scroll bars with the window; this enables them again. Call it
// after the window was disabled (from its DoEnable). Where the window has
// no scroll bars of its own, nothing is done.
void KeepScrollBarsEnabled(wxWindow* window);

// Keeps, for good, the character a text field would show a hidden text
// with. GTK looks for that character again whenever the field's state or
// style changes (on every enable and disable), by laying out each candidate
// in the field's font; for a field that never hides its text the search is
// wasted. The field keeps the character GTK found when it was made. Other
// windows are left alone.
void KeepHiddenTextChar(wxWindow* field);

// True when the top-level window, with room for a title bar, fits the work
// area of the display it is on (or of the first display when it is on none).
bool FitsWorkArea(const wxWindow* window);

// Runs a function once, in a turn of the event loop of its own after the
// toolkit has drawn the next frame of a window. Work done one step per call
// falls into different frames: the toolkit restyles and redraws it bit by
// bit instead of holding up one frame with all of it. Where no frame comes
// (the window was never shown, or it is not drawn, say minimised), the
// function runs after at most kLongestWaitMs. A call still waiting is
// dropped by Cancel, by a new Request and with this object.
class NextFrameCall {
public:
    static constexpr int kLongestWaitMs = 100;

    explicit NextFrameCall(wxWindow* window);
    ~NextFrameCall();
    NextFrameCall(const NextFrameCall&) = delete;
    NextFrameCall& operator=(const NextFrameCall&) = delete;

    void Request(std::function<void()> fn);
    void Cancel();
    bool Pending() const;

private:
    struct Waiting;
    wxWindow* m_window;
    std::shared_ptr<Waiting> m_waiting;
};
