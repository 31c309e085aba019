#include "WxUserPrompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>

namespace {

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
    switch (box.ShowModal()) {
    case wxID_YES: return PromptAnswer::Yes;
    case wxID_NO: return PromptAnswer::No;
    case wxID_CANCEL: return m.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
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
    if (dlg.ShowModal() != wxID_OK)
        return std::nullopt;
    return ToUtf8(dlg.GetPath());
}

int WxUserPrompts::Modal(PromptDialog& dialog)
{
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

int PromptModal(const char* name, wxDialog* dialog)
{
    WxPromptDialog wrapped(name, dialog);
    return Prompts().Modal(wrapped);
}
