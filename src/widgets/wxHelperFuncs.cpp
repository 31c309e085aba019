#include "wxHelperFuncs.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <algorithm>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void EnableAllInSizer(wxSizer* sizer, bool enable)
{
    if (!sizer)
        return;
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (!item)
            continue;
        if (wxWindow* window = item->GetWindow())
            window->Enable(enable);
        else if (wxSizer* inner = item->GetSizer())
            EnableAllInSizer(inner, enable);
        // Anything else is a spacer.
    }
}

void SetSpinCtrlValueText(wxSpinCtrl* spin, const wxString& text)
{
    if (!spin)
        return;
#ifdef __WXGTK__
    if (GtkWidget* widget = static_cast<GtkWidget*>(spin->GetHandle()); widget && GTK_IS_SPIN_BUTTON(widget))
        gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(widget), FALSE);
#endif
    spin->SetValue(text);
}

wxSize FrameStartSize(const wxSize& designed, const wxSize& needed, const wxSize& workArea)
{
    wxSize size = designed;
    size.IncTo(needed);
    if (workArea.x > 0)
        size.x = std::min(size.x, workArea.x);
    if (workArea.y > 0)
        size.y = std::min(size.y, workArea.y);
    return size;
}

void LetNotebookPageShrink(wxWindow* page)
{
    if (!page)
        return;
#ifdef __WXGTK__
    if (GtkWidget* widget = static_cast<GtkWidget*>(page->GetHandle()))
        gtk_widget_set_size_request(widget, -1, -1);
#endif
}

void SetTextBackground(wxTextCtrl* text, const wxColour& colour)
{
    text->SetBackgroundColour(colour);
    if (text->IsMultiLine() && text->GetLastPosition() > 0)
        text->SetStyle(0, text->GetLastPosition(), wxTextAttr(wxNullColour, colour));
    text->Refresh();
}

void UseStatusTextColour(wxTextCtrl* text)
{
    // wxGTK applies an own foreground colour to every state of the field,
    // the insensitive one included.
    text->SetForegroundColour(wxColour(0, 0, 0));
}

void KeepScrollBarsEnabled(wxWindow* window)
{
    if (!window)
        return;
#ifdef __WXGTK__
    // A window with scroll bars is a GtkScrolledWindow (the scroll bars and
    // a frame) around the client area, m_wxwindow, which holds the
    // children; the client area stays disabled.
    GtkWidget* outer = static_cast<GtkWidget*>(window->GetHandle());
    if (outer && window->m_wxwindow && window->m_wxwindow != outer && GTK_IS_SCROLLED_WINDOW(outer))
        gtk_widget_set_sensitive(outer, TRUE);
#endif
}

bool FitsWorkArea(const wxWindow* window)
{
    // The window manager's title bar is not part of the window's size until
    // the window is shown.
    constexpr int kTitleBar = 48;
    const int display = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize size = window->GetSize();
    return size.x <= area.width && size.y + kTitleBar <= area.height;
}
