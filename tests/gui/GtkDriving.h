// What a user does to a window that wxWidgets has no call for, done in GTK
// itself: the window manager's close button, and the real message boxes of
// the toolkit's prompter answered while their modal loop runs. For the GUI
// tests that link GTK.
#pragma once

#include <gtk/gtk.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

namespace zortest {

// The window manager's close button of `w`: GDK's close request for its
// window, queued as the window manager's would be and handled by the event
// loop that runs next.
inline void ClickCloseButton(wxWindow* w)
{
    GtkWidget* widget = static_cast<GtkWidget*>(w->GetHandle());
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return;
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(window));
    event->any.send_event = TRUE;
    gdk_event_put(event);
    gdk_event_free(event);
}

// The button of a message box with this label, or null.
inline GtkWidget* FindButton(GtkWidget* w, const std::string& label)
{
    if (GTK_IS_BUTTON(w)) {
        const char* l = gtk_button_get_label(GTK_BUTTON(w));
        if (l && label == l)
            return w;
    }
    if (!GTK_IS_CONTAINER(w))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next)
        found = FindButton(GTK_WIDGET(c->data), label);
    g_list_free(children);
    return found;
}

// Answers the real message boxes while their modal loop runs: every 20 ms
// it looks for a message box on the screen and hands it to `answer` with
// the number of times it has seen that box so far (from 1); `answer`
// returns true once it has answered it. A box left unanswered for two
// seconds is closed, so that no test hangs; `unanswered` counts those.
class BoxDriver {
public:
    using Answer = std::function<bool(GtkWidget* box, const std::string& title, int seen)>;

    explicit BoxDriver(Answer answer) : m_answer(std::move(answer))
    {
        m_source = g_timeout_add(20, &BoxDriver::Tick, this);
    }
    ~BoxDriver() { g_source_remove(m_source); }
    BoxDriver(const BoxDriver&) = delete;
    BoxDriver& operator=(const BoxDriver&) = delete;

    std::vector<std::string> titles; // the boxes seen, in order
    int unanswered = 0;

private:
    static gboolean Tick(gpointer data)
    {
        BoxDriver* d = static_cast<BoxDriver*>(data);
        GList* all = gtk_window_list_toplevels();
        GtkWidget* box = nullptr;
        for (GList* l = all; l && !box; l = l->next) {
            GtkWidget* w = GTK_WIDGET(l->data);
            if (GTK_IS_MESSAGE_DIALOG(w) && gtk_widget_get_visible(w) && !g_object_get_data(G_OBJECT(w), kDone))
                box = w;
        }
        g_list_free(all);
        if (!box)
            return G_SOURCE_CONTINUE;
        if (box != d->m_box) {
            d->m_box = box;
            d->m_seen = 0;
            const char* title = gtk_window_get_title(GTK_WINDOW(box));
            d->titles.push_back(title ? title : "");
        }
        ++d->m_seen;
        if (d->m_answer(box, d->titles.back(), d->m_seen)) {
            g_object_set_data(G_OBJECT(box), kDone, GINT_TO_POINTER(1));
            d->m_box = nullptr;
        } else if (d->m_seen > 100) {
            ++d->unanswered;
            g_object_set_data(G_OBJECT(box), kDone, GINT_TO_POINTER(1));
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
            d->m_box = nullptr;
        }
        return G_SOURCE_CONTINUE;
    }

    static constexpr const char* kDone = "zor-test-answered";
    Answer m_answer;
    guint m_source = 0;
    GtkWidget* m_box = nullptr;
    int m_seen = 0;
};

} // namespace zortest
