// The maker's portal in the window: the client the session talks through,
// and the links that take the user to the portal or the mail program.
#include "ZOR_ConfigMainFrame.h"

#include "PortalLinks.h"
#include "PortalSettings.h"

#include <wx/utils.h>

namespace {

// Opens addresses in the system's default browser.
class WxBrowserLauncher : public BrowserLauncher {
public:
    bool OpenAddress(const std::string& address) override
    {
        return wxLaunchDefaultBrowser(wxString::FromUTF8(address));
    }
};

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
    OpenRegisterPage(m_Session.Portal().Settings(), s.m_AccessKey, s.m_StringSerial);
    m_Session.Command(UserCommand::RegisterUpdate);
}

void ZOR_ConfigMainFrame::onButtonPCToolUpdateClicked(wxCommandEvent& /*event*/)
{
    OpenToolUpdatePage(m_Session.Portal().Settings());
}
