#include "WxUserPrompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

wxWeakRef<wxTopLevelWindow> g_watched;
int g_modalDepth = 0;
bool g_closeNoted = false;

// GDK's events on their way to GTK while a modal loop runs: a close request
// of the watched window is noted before GTK drops it.
void NoteCloseRequests(GdkEvent* event, gpointer)
{
    if (event->type == GDK_DELETE && g_watched) {
        GtkWidget* widget = static_cast<GtkWidget*>(g_watched->GetHandle());
        if (widget && event->any.window == gtk_widget_get_window(widget))
            g_closeNoted = true;
    }
    gtk_main_do_event(event);
}

// GTK's own way, as before the loop.
void PassToGtk(GdkEvent* event, gpointer)
{
    gtk_main_do_event(event);
}

// Called from the window's event loop: closes it, unless another modal loop
// runs by now (its end comes back here).
void CloseIfNoted()
{
    if (!g_closeNoted || g_modalDepth > 0 || !g_watched)
        return;
    g_closeNoted = false;
    g_watched->Close();
}

// One modal loop of the prompter (they nest: a box over a dialog).
class ModalLoop {
public:
    ModalLoop()
    {
        if (g_modalDepth++ == 0)
            gdk_event_handler_set(NoteCloseRequests, nullptr, nullptr);
    }
    ~ModalLoop()
    {
        if (--g_modalDepth > 0)
            return;
        gdk_event_handler_set(PassToGtk, nullptr, nullptr);
        if (g_closeNoted && g_watched)
            g_watched->CallAfter([] { CloseIfNoted(); });
    }
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
};

long StyleOf(const PromptMessage& m)
{
    long style = 0;
    switch (m.buttons) {
    case PromptButtons::Ok: style |= wxOK; break;
    case PromptButtons::YesNo: style |= wxYES_NO; break;
    case PromptButtons::OkCancel: style |= wxOK | wxCANCEL; break;
    }
    switch (m.icon) {
    case PromptIcon::None: break;
    case PromptIcon::Information: style |= wxICON_INFORMATION; break;
    case PromptIcon::Warning: style |= wxICON_WARNING; break;
    case PromptIcon::Error: style |= wxICON_ERROR; break;
    case PromptIcon::Question: style |= wxICON_QUESTION; break;
    }
    return style;
}

}  // namespace

std::string ToUtf8(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

PromptAnswer WxUserPrompts::Message(const PromptMessage& m)
{
    wxMessageDialog box(static_cast<wxWindow*>(m.parent), wxString::FromUTF8(m.text),
                        wxString::FromUTF8(m.caption), StyleOf(m));
    // Our boxes speak German whatever the system's language is.
    box.SetYesNoLabels(wxT("Ja"), wxT("Nein"));
    box.SetOKCancelLabels(wxT("OK"), wxT("Abbrechen"));
    int code = wxID_CANCEL;
    {
        ModalLoop loop;
        code = box.ShowModal();
    }
    switch (code) {
    case wxID_YES: return PromptAnswer::Yes;
    case wxID_NO: return PromptAnswer::No;
    case wxID_CANCEL:
        // "Abbrechen", or a Yes/No box closed without an answer (Escape, its
        // close button), which GTK reports alike: no "Nein".
        return PromptAnswer::Cancel;
    default: break;
    }
    return PromptAnswer::Ok;
}

std::optional<std::string> WxUserPrompts::File(const PromptFile& r)
{
    long style = r.save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    wxFileDialog dlg(static_cast<wxWindow*>(r.parent), wxString::FromUTF8(r.message),
                     wxString::FromUTF8(r.defaultDir), wxString::FromUTF8(r.defaultFile),
                     wxString::FromUTF8(r.wildcard), style, wxDefaultPosition, wxDefaultSize,
                     wxT("filedlg"));
    if (r.parent)
        dlg.CentreOnParent(wxBOTH);
    int code = wxID_CANCEL;
    {
        ModalLoop loop;
        code = dlg.ShowModal();
    }
    if (code != wxID_OK)
        return std::nullopt;
    return ToUtf8(dlg.GetPath());
}

int WxUserPrompts::Modal(PromptDialog& dialog)
{
    ModalLoop loop;
    return dialog.ShowModal();
}

void WxUserPrompts::EndProcess(int exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(exitCode);
}

void InstallWxUserPrompts()
{
    // A prompter installed before (a test's) stays.
    static WxUserPrompts prompts;
    if (UserPrompts* before = SetPrompts(&prompts))
        SetPrompts(before);
}

void WatchCloseRequests(wxTopLevelWindow* window)
{
    g_watched = window;
    g_closeNoted = false;
}

int PromptModal(const char* name, wxDialog* dialog)
{
    WxPromptDialog wrapped(name, dialog);
    return Prompts().Modal(wrapped);
}
