#include "wxHelperFuncs.h"

#include <wx/display.h>
#include <wx/notebook.h>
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

wxSize FrameStartSize(const wxSize& laidOut, const wxSize& needed, const wxSize& workArea)
{
    wxSize size = laidOut;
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

#ifdef __WXGTK__
namespace {

// A notebook page that scrolls is a GtkScrolledWindow around its client
// area, which holds the controls: the client area is what is left out.
GtkWidget* PageContents(GtkWidget* page)
{
    return GTK_IS_SCROLLED_WINDOW(page) ? gtk_bin_get_child(GTK_BIN(page)) : nullptr;
}

// "switch-page" of the notebook, ahead of its switching: the new page's
// contents are shown before the page is.
void ShowPageContents(GtkNotebook*, GtkWidget* page, guint, gpointer)
{
    if (GtkWidget* contents = PageContents(page))
        gtk_widget_show(contents);
}

}  // namespace
#endif

void LayOutWhenFirstShown(wxNotebook* notebook, const std::vector<wxWindow*>& pages)
{
    if (!notebook)
        return;
#ifdef __WXGTK__
    wxWindow* const shown = notebook->GetCurrentPage();
    for (wxWindow* page : pages) {
        if (!page || page == shown || notebook->FindPage(page) == wxNOT_FOUND)
            continue;
        // Only the client area is hidden: the page itself, and its tab, stay.
        GtkWidget* contents = PageContents(static_cast<GtkWidget*>(page->GetHandle()));
        if (contents && contents == page->m_wxwindow)
            gtk_widget_hide(contents);
    }
    g_signal_connect(notebook->GetHandle(), "switch-page", G_CALLBACK(ShowPageContents), nullptr);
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

void KeepHiddenTextChar(wxWindow* field)
{
    if (!field)
        return;
#ifdef __WXGTK__
    // A single-line text field and a spin control are a GtkEntry each.
    GtkWidget* widget = static_cast<GtkWidget*>(field->GetHandle());
    if (widget && GTK_IS_ENTRY(widget))
        gtk_entry_set_invisible_char(GTK_ENTRY(widget), gtk_entry_get_invisible_char(GTK_ENTRY(widget)));
#endif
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

// The call waiting for a frame. The frame clock's signal, the time-out and
// the event queued for the turn after the frame hold no more than a weak
// reference to it: a call cancelled or replaced meanwhile is not run.
struct NextFrameCall::Waiting {
    std::function<void()> fn;
    wxWindow* window = nullptr;
#ifdef __WXGTK__
    GdkFrameClock* clock = nullptr;
    gulong handler = 0;
    guint timeout = 0;
#endif
    bool queued = false;

    // Ends the wait for the frame (the signal and the time-out).
    void StopWaiting()
    {
#ifdef __WXGTK__
        if (clock) {
            g_signal_handler_disconnect(clock, handler);
            g_object_unref(clock);
            clock = nullptr;
            handler = 0;
        }
        if (timeout) {
            g_source_remove(timeout);
            timeout = 0;
        }
#endif
    }

    // The frame came (or the wait is over): the function runs in a turn of
    // its own, not inside the frame's.
    static void Queue(const std::shared_ptr<Waiting>& self)
    {
#ifdef __WXGTK__
        const bool waitedForFrame = self->clock != nullptr;
#endif
        self->StopWaiting();
        if (self->queued)
            return;
        self->queued = true;
        std::weak_ptr<Waiting> weak = self;
#ifdef __WXGTK__
        // Ahead of the next frame: while frames follow each other without
        // a pause (an animation of the theme), an idle call of the
        // toolkit's usual priority would wait for the last of them.
        if (waitedForFrame) {
            g_idle_add_full(G_PRIORITY_HIGH_IDLE, &Waiting::RunIdle, new Ref{weak},
                            [](gpointer data) { FreeRef(data); });
            return;
        }
#endif
        self->window->CallAfter([weak] { Run(weak); });
    }

    static void Run(const std::weak_ptr<Waiting>& weak)
    {
        const std::shared_ptr<Waiting> w = weak.lock();
        if (!w || !w->fn)
            return;
        std::function<void()> fn = std::move(w->fn);
        w->fn = nullptr;
        fn();
    }

    // The signal, the time-out and the idle call each carry such a (heap)
    // holder of a weak reference; it goes with them.
    struct Ref {
        std::weak_ptr<Waiting> weak;
    };
#ifdef __WXGTK__
    static void AfterPaint(GdkFrameClock*, gpointer data)
    {
        if (const std::shared_ptr<Waiting> w = static_cast<Ref*>(data)->weak.lock())
            Queue(w);
    }
    static gboolean TimedOut(gpointer data)
    {
        if (const std::shared_ptr<Waiting> w = static_cast<Ref*>(data)->weak.lock()) {
            w->timeout = 0;  // this source ends with the return
            Queue(w);
        }
        return G_SOURCE_REMOVE;
    }
    static gboolean RunIdle(gpointer data)
    {
        Run(static_cast<Ref*>(data)->weak);
        return G_SOURCE_REMOVE;
    }
    static void FreeRef(gpointer data, GClosure* = nullptr)
    {
        delete static_cast<Ref*>(data);
    }
#endif
};

NextFrameCall::NextFrameCall(wxWindow* window) : m_window(window)
{
}

NextFrameCall::~NextFrameCall()
{
    Cancel();
}

void NextFrameCall::Request(std::function<void()> fn)
{
    Cancel();
    m_waiting = std::make_shared<Waiting>();
    m_waiting->fn = std::move(fn);
    m_waiting->window = m_window;
#ifdef __WXGTK__
    GtkWidget* widget = static_cast<GtkWidget*>(m_window->GetHandle());
    GdkFrameClock* clock = widget ? gtk_widget_get_frame_clock(widget) : nullptr;
    if (clock) {
        m_waiting->clock = GDK_FRAME_CLOCK(g_object_ref(clock));
        m_waiting->handler = g_signal_connect_data(clock, "after-paint", G_CALLBACK(&Waiting::AfterPaint),
                                                   new Waiting::Ref{m_waiting}, &Waiting::FreeRef, GConnectFlags(0));
        m_waiting->timeout
            = g_timeout_add_full(G_PRIORITY_DEFAULT, kLongestWaitMs, &Waiting::TimedOut, new Waiting::Ref{m_waiting},
                                 [](gpointer data) { Waiting::FreeRef(data); });
        // A frame is drawn even when nothing else asks for one.
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
        return;
    }
#endif
    Waiting::Queue(m_waiting);
}

void NextFrameCall::Cancel()
{
    if (!m_waiting)
        return;
    m_waiting->StopWaiting();
    m_waiting->fn = nullptr;
    m_waiting.reset();
}

bool NextFrameCall::Pending() const
{
    return m_waiting && m_waiting->fn;
}
