// The maker's portal in the window: the client the session talks through,
// and the links that take the user to the portal or the mail program.
#include "ZOR_ConfigMainFrame.h"

#include "PortalLinks.h"
#include "PortalSettings.h"

#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

// Opens addresses with the system's default handler: web addresses in the
// browser, mail-to links in the mail program. On failure the toolkit logs an
// English error of its own; the callers silence the log (OpenLink).
class WxBrowserLauncher : public BrowserLauncher {
public:
    bool OpenAddress(const std::string& address) override
    {
        return wxLaunchDefaultBrowser(wxString::FromUTF8(address));
    }
};

// Opens a link; when no program took it, a German box names the address to
// open by hand.
template <class Open> void OpenLink(wxWindow* parent, Open open)
{
    LinkOpening r;
    {
        wxLogNull noLog;
        r = open();
    }
    if (!r.opened)
        PromptBox(r.failure, kLinkFailedCaption, PromptButtons::Ok, PromptIcon::Warning, parent);
}

} // namespace

std::optional<PortalClient>& ZOR_ConfigMainFrame::TestPortal()
{
    static std::optional<PortalClient> client;
    return client;
}

void ZOR_ConfigMainFrame::InstallBrowserLauncher()
{
    static WxBrowserLauncher launcher;
    SetBrowserLauncher(&launcher);
}

void ZOR_ConfigMainFrame::onButtonRegUpdClicked(wxCommandEvent& /*event*/)
{
    const SessionState& s = m_Session.State();
    OpenLink(this, [&] { return OpenRegisterPage(m_Session.Portal().Settings(), s.m_AccessKey, s.m_StringSerial); });
    m_Session.Command(UserCommand::RegisterUpdate);
}

void ZOR_ConfigMainFrame::onButtonPCToolUpdateClicked(wxCommandEvent& /*event*/)
{
    OpenLink(this, [this] { return OpenToolUpdatePage(m_Session.Portal().Settings()); });
}

void ZOR_ConfigMainFrame::onHyperlinkMailToClicked(wxHyperlinkEvent& event)
{
    // Not skipped: the control would open the target itself otherwise.
    const std::string target = event.GetURL().utf8_string();
    OpenLink(this, [&target] { return OpenMailLink(target); });
}
