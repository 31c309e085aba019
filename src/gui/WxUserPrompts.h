// The toolkit's side of the message-box seam: real message boxes, file
// pickers and modal dialogs, and the real end of the process.
#pragma once

#include "UserPrompts.h"

#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/toplevel.h>

class WxUserPrompts : public UserPrompts {
public:
    PromptAnswer Message(const PromptMessage& message) override;
    std::optional<std::string> File(const PromptFile& request) override;
    int Modal(PromptDialog& dialog) override;
    void EndProcess(int exitCode) override;
};

// Installs the toolkit's prompter, unless one is installed already (a
// test's). The program calls it at start.
void InstallWxUserPrompts();

// A dialog of ours behind the seam's modal-dialog interface.
class WxPromptDialog : public PromptDialog {
public:
    WxPromptDialog(const char* name, wxDialog* dialog) : m_name(name), m_dialog(dialog) {}
    const char* Name() const override { return m_name; }
    int ShowModal() override { return m_dialog->ShowModal(); }
    void* Window() override { return m_dialog; }
    wxDialog* Dialog() const { return m_dialog; }

private:
    const char* m_name;
    wxDialog* m_dialog;
};

// Runs `dialog` modally through the installed prompter.
int PromptModal(const char* name, wxDialog* dialog);

// GTK drops a close request of a top-level window (the window manager's
// close button) while a modal box or dialog of the program is open: the
// box's grab holds every other window, and wxWidgets drops it as well while
// a modal dialog runs. While the toolkit's prompter runs a modal loop, such
// a request for the watched window is noted instead; once the last of those
// loops has ended, the window is closed from its event loop, as its close
// button would have done. One window is watched; null: none.
void WatchCloseRequests(wxTopLevelWindow* window);

// The seam's texts are UTF-8; these convert at the toolkit's edge.
std::string ToUtf8(const wxString& s);
