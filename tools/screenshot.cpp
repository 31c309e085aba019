// zor-screenshot: shows the main window, selects a notebook page and writes
// a PNG of the window's contents. Meant to run under Xvfb (tools/screenshot.sh).
//
//   zor-screenshot [--page PAGE] [--out FILE.png] [--delay MS]
//
// PAGE is the page's index (0 "Generelles" ... 4 "Update") or its title, or
// the start of it, in any case ("log" for "Log und Alarme"). Without --out
// the file is zor-page<index>.png. The window starts quiet: offline without
// asking the portal, and without its first worker run, so it shows no box
// and talks to no device. It runs in a temporary home with a scripted
// prompter (the user's own home is not touched), and the pointer is moved
// off the window first, so that no tooltip or hover covers a control.
#include "Resources.h"
#include "ToolHome.h"
#include "ZOR_ConfigMainFrame.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <memory>

class ScreenshotApp : public wxApp {
public:
    bool OnInit() override
    {
        wxCmdLineParser parser(argc, argv);
        parser.AddOption("p", "page", "notebook page: index 0-4 or title (or its start)");
        parser.AddOption("o", "out", "output PNG file");
        parser.AddOption("d", "delay", "milliseconds to wait before the shot", wxCMD_LINE_VAL_NUMBER);
        if (parser.Parse() != 0)
            return false;
        wxString pageArg = wxT("0");
        long delay = 800;
        parser.Found("page", &pageArg);
        parser.Found("delay", &delay);

        wxInitAllImageHandlers();
        m_home = std::make_unique<zortest::ToolHome>("zor_screenshot_home");
        // Quiet: no news request, no first worker run (nothing opens a port),
        // so no box can stop the shot.
        ZOR_ConfigMainFrame::TestStartHooks().quiet = true;
        m_frame = new ZOR_ConfigMainFrame(NULL);
        m_frame->SetIcon(GetFrameIcon());
        SetTopWindow(m_frame);
        MovePointerOff(m_frame->GetRect());
        m_frame->Show(true);
        wxNotebook* nb = FindNotebook(m_frame);
        const int page = nb ? FindPage(nb, pageArg) : -1;
        if (page < 0) {
            const wxScopedCharBuffer name = pageArg.utf8_str();
            std::fprintf(stderr, "no notebook page \"%s\"; the pages are:", name.data());
            for (size_t i = 0; nb && i < nb->GetPageCount(); ++i)
                std::fprintf(stderr, " %zu \"%s\"", i, static_cast<const char*>(nb->GetPageText(i).utf8_str()));
            std::fprintf(stderr, "\n");
            m_frame->Destroy();
            return false;
        }
        nb->SetSelection(static_cast<size_t>(page));
        if (!parser.Found("out", &m_out))
            m_out = wxString::Format("zor-page%d.png", page);

        m_timer.Bind(wxEVT_TIMER, &ScreenshotApp::OnTimer, this);
        m_timer.StartOnce(static_cast<int>(delay));
        return true;
    }

private:
    // The page an argument names: its index, its title or the start of its
    // title (in any case, when only one title starts so); -1 for none.
    static int FindPage(wxNotebook* nb, const wxString& arg)
    {
        const int count = static_cast<int>(nb->GetPageCount());
        long index = -1;
        if (arg.ToLong(&index))
            return index >= 0 && index < count ? static_cast<int>(index) : -1;
        const wxString wanted = arg.Lower();
        int found = -1;
        for (int i = 0; i < count; ++i) {
            const wxString title = nb->GetPageText(static_cast<size_t>(i)).Lower();
            if (title == wanted)
                return i;
            if (!wanted.empty() && title.StartsWith(wanted))
                found = found == -1 ? i : -2;
        }
        return found >= 0 ? found : -1;
    }

    // Moves the pointer to the corner of the screen farthest from `window`
    // (the window is shown at the screen's top left).
    static void MovePointerOff(const wxRect& window)
    {
        GdkDisplay* display = gdk_display_get_default();
        GdkDevice* pointer = display ? gdk_seat_get_pointer(gdk_display_get_default_seat(display)) : nullptr;
        if (!pointer)
            return;
        GdkMonitor* monitor = gdk_display_get_monitor(display, 0);
        GdkRectangle screen{0, 0, 0, 0};
        if (monitor)
            gdk_monitor_get_geometry(monitor, &screen);
        const int x = screen.x + screen.width - 1;
        const int y = screen.y + screen.height - 1;
        if (window.Contains(x, y))
            std::fprintf(stderr, "the window covers the whole screen: the pointer stays over it\n");
        gdk_device_warp(pointer, gdk_display_get_default_screen(display), x, y);
    }

    static wxNotebook* FindNotebook(wxWindow* w)
    {
        for (wxWindow* child : w->GetChildren()) {
            if (auto* nb = dynamic_cast<wxNotebook*>(child))
                return nb;
            if (wxNotebook* nb = FindNotebook(child))
                return nb;
        }
        return nullptr;
    }

    void OnTimer(wxTimerEvent&)
    {
        GtkWidget* widget = m_frame->GetHandle();
        GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
        int rc = 1;
        if (window) {
            const int w = gdk_window_get_width(window);
            const int h = gdk_window_get_height(window);
            GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, 0, 0, w, h);
            GError* error = nullptr;
            if (pixbuf && gdk_pixbuf_save(pixbuf, m_out.utf8_str(), "png", &error, NULL)) {
                std::printf("%s (%d x %d)\n", static_cast<const char*>(m_out.utf8_str()), w, h);
                rc = 0;
            } else {
                std::fprintf(stderr, "cannot write %s: %s\n", static_cast<const char*>(m_out.utf8_str()),
                             error ? error->message : "no image");
            }
            if (error)
                g_error_free(error);
            if (pixbuf)
                g_object_unref(pixbuf);
        }
        m_rc = rc;
        m_frame->Destroy();
    }

    int OnExit() override
    {
        m_home.reset();
        return m_rc;
    }

    std::unique_ptr<zortest::ToolHome> m_home;
    ZOR_ConfigMainFrame* m_frame = nullptr;
    wxString m_out;
    wxTimer m_timer;
    int m_rc = 1;
};

wxIMPLEMENT_APP(ScreenshotApp);
