// zor-screenshot: shows the main window, selects a notebook page and writes
// a PNG of the window's contents. Meant to run under Xvfb (tools/screenshot.sh).
//
//   zor-screenshot [--page N] [--out FILE.png] [--delay MS]
//
// N is the page index (0 "Generelles" ... 4 "Update"). The window starts
// quiet: offline without asking the portal, and without its first worker
// run, so it shows no box and talks to no device.
#include "Resources.h"
#include "ZOR_ConfigMainFrame.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <cstdio>

class ScreenshotApp : public wxApp {
public:
    bool OnInit() override
    {
        wxCmdLineParser parser(argc, argv);
        parser.AddOption("p", "page", "notebook page index", wxCMD_LINE_VAL_NUMBER);
        parser.AddOption("o", "out", "output PNG file");
        parser.AddOption("d", "delay", "milliseconds to wait before the shot", wxCMD_LINE_VAL_NUMBER);
        if (parser.Parse() != 0)
            return false;
        long page = 0;
        long delay = 800;
        parser.Found("page", &page);
        parser.Found("delay", &delay);
        if (!parser.Found("out", &m_out))
            m_out = wxString::Format("zor-page%ld.png", page);

        wxInitAllImageHandlers();
        // Quiet: no news request, no first worker run (nothing opens a port),
        // so no box can stop the shot.
        ZOR_ConfigMainFrame::TestStartHooks().quiet = true;
        m_frame = new ZOR_ConfigMainFrame(NULL);
        m_frame->SetIcon(GetFrameIcon());
        SetTopWindow(m_frame);
        m_frame->Show(true);
        wxNotebook* nb = FindNotebook(m_frame);
        if (!nb || page < 0 || page >= static_cast<long>(nb->GetPageCount())) {
            std::fprintf(stderr, "no notebook page %ld\n", page);
            return false;
        }
        nb->SetSelection(static_cast<size_t>(page));

        m_timer.Bind(wxEVT_TIMER, &ScreenshotApp::OnTimer, this);
        m_timer.StartOnce(static_cast<int>(delay));
        return true;
    }

private:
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

    int OnExit() override { return m_rc; }

    ZOR_ConfigMainFrame* m_frame = nullptr;
    wxString m_out;
    wxTimer m_timer;
    int m_rc = 1;
};

wxIMPLEMENT_APP(ScreenshotApp);
