// The maker's portal in the window: the news probe at start, the device
// login and logout, the requests a worker run makes (login, device
// information, update poll, update request), the update-done report, and
// the links that take the user to the portal or the mail program.
//
// The portal client itself (HTTPS, forms, access key, links) lives in the
// GUI-free library; these methods copy what a request needs, call it, and
// store or show what comes back. Requests made on the worker read only the
// run's copy of the window's members and write their results into it; what
// they have to show reaches the GUI thread through the worker events.
#include "ZOR_ConfigMainFrame.h"

#include "PortalLinks.h"
#include "PortalLogin.h"
#include "PortalRequests.h"
#include "PortalSettings.h"
#include "RunBody.h"
#include "UserPrompts.h"
#include "WxUserPrompts.h"

#include <wx/app.h>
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

} // namespace

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

std::optional<PortalClient>& ZOR_ConfigMainFrame::TestPortal()
{
    static std::optional<PortalClient> client;
    return client;
}

PortalClient ZOR_ConfigMainFrame::PortalClientForNewWindow()
{
    const std::optional<PortalClient>& test = TestPortal();
    return test ? *test : PortalClient(PortalSettingsAtStart());
}

void ZOR_ConfigMainFrame::InstallBrowserLauncher()
{
    static WxBrowserLauncher launcher;
    SetBrowserLauncher(&launcher);
}

// ---------------------------------------------------------------------------
// What the portal client tells the window
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::WindowPortalEvents::SetMessage(const std::string& text)
{
    m_w.SetPendingMessage(wxString::FromUTF8(text));
}

void ZOR_ConfigMainFrame::WindowPortalEvents::AppendMessage(const std::string& text)
{
    m_w.AppendPendingMessage(wxString::FromUTF8(text));
}

void ZOR_ConfigMainFrame::WindowPortalEvents::PostThreadMsgEvent()
{
    m_w.PostThreadMsgEvent();
}

void ZOR_ConfigMainFrame::WindowPortalEvents::PostThreadEvent()
{
    const WorkerRun* run = m_w.LatestRun();
    PostWorkerEvent(&m_w, ThreadEvent, run ? run->id : 0);
}

void ZOR_ConfigMainFrame::WindowPortalEvents::LogError(const std::string& text)
{
    // Shown as the toolkit's error log shows an error, on the GUI thread.
    ZOR_ConfigMainFrame* w = &m_w;
    w->CallAfter([w, text] {
        const std::string caption = ToUtf8(wxTheApp ? wxTheApp->GetAppDisplayName() : wxString()) + " Error";
        PromptBox(text, caption, PromptButtons::Ok, PromptIcon::Error, w);
    });
}

// ---------------------------------------------------------------------------
// The news probe at start
// ---------------------------------------------------------------------------

PortalPostResult ZOR_ConfigMainFrame::GetOnlineNews()
{
    return ::GetOnlineNews(m_Portal);
}

void ZOR_ConfigMainFrame::ProbeNews(const std::optional<std::string>& answer)
{
    // A test may give the portal's answer instead of asking it.
    const PortalPostResult result = answer ? PortalPostResult{true, *answer} : GetOnlineNews();
    m_latest_news = wxString::FromUTF8(result.text);
    const NewsDecision d = DecideNews(result);
    m_OnlineUpdateActive = d.online_update_active;
    m_OnlineConnectActive = d.online_connect_active;
    m_NoInternet = d.no_internet;
    // Modal, before the window is shown.
    if (d.show_notice)
        PromptBox(d.text, d.caption, PromptButtons::Ok, PromptIcon::Information, this);
}

// ---------------------------------------------------------------------------
// Requests of the GUI thread
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ProductLogin()
{
    if (!m_OnlineConnectActive)
        return;
    const Boot_Header_t& hw = m_HW_Fileheader;
    LoginInput input = LoginInputFor(m_OnlineConnectActive, hw, m_FW_FileheaderTarget);
    input.type_name = ToUtf8(GetTypeStringHw(hw.HW_Type, hw.HW_Variant, hw.HW_Version));
    const LoginResult r = ::ProductLogin(m_Portal, input);
    if (!r.sent)
        return;
    m_AccessKey = wxString::FromUTF8(r.access_key);
    m_latest_mainstream_sw_version = wxString::FromUTF8(r.latest_version);
    ShowPendingLoginDisplay({r.status_word, r.lock_the_portal_button, r.mail_target});
}

void ZOR_ConfigMainFrame::ShowPendingLoginDisplay(const PendingLoginDisplay& display)
{
    m_hyperlinkMailTo->SetURL(wxString::FromUTF8(display.linkTarget));
    m_hyperlinkMailTo->Show();
    m_hyperlinkMailTo->Enable(true);
    fgSizerAppUpdateGlob->Layout();
    switch (RegisterButtonFor(display.statusWord, display.lockPortalButton, ToUtf8(m_AccessKey))) {
    case RegisterButtonAction::Disable:
        m_buttonRegisterUpdateOnline->Enable(false);
        break;
    case RegisterButtonAction::Enable:
        m_buttonRegisterUpdateOnline->Enable(true);
        break;
    case RegisterButtonAction::Keep:
        break;
    }
}

void ZOR_ConfigMainFrame::ProductLogout()
{
    ::ProductLogout(m_Portal, m_OnlineConnectActive, ToUtf8(m_AccessKey), m_HW_Fileheader.HW_SerialNumber);
}

void ZOR_ConfigMainFrame::ReplaceDownloadClient()
{
    // Only while no worker runs: a running update request uses the old one.
    p_http.reset();
    p_http = std::make_unique<PortalDownloadClient>(m_Portal);
}

// ---------------------------------------------------------------------------
// Requests of a worker run. They read the run's copy and write only into it;
// a stop request of the window ends them.
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ProductLogin(RunState& run)
{
    const LoginResult r =
        ::ProductLogin(m_Portal, LoginInputFor(run.onlineConnectActive, run.hwHeader(), run.fwTarget()), this);
    if (!r.sent)
        return;
    run.accessKey.Set(r.access_key);
    run.latestSwVersion.Set(r.latest_version);
    // The mail link and the register button follow on the GUI thread, when
    // the window takes the run's end.
    run.pendingLogin.Set({r.status_word, r.lock_the_portal_button, r.mail_target});
}

std::string ZOR_ConfigMainFrame::PostDeviceInfoToPortal(RunState& run)
{
    return ::PostDeviceInfoToPortal(m_Portal, PortalDeviceValuesOf(run), this);
}

bool ZOR_ConfigMainFrame::TryOnlineUpdate(const std::string& form, RunState& run)
{
    return ::TryOnlineUpdate(m_Portal, form, run.downloadSuccess(), m_PortalEvents, this);
}

bool ZOR_ConfigMainFrame::PostEE_Data(const std::string& form, RunState& /*run*/)
{
    return ::PostEE_Data(p_http.get(), form, m_file_path_selected, m_PortalEvents, this);
}

// ---------------------------------------------------------------------------
// Links
// ---------------------------------------------------------------------------

namespace {

// Opens a link with the toolkit's log silenced, so that no English box of
// the toolkit follows a browser or mail program that cannot be started; the
// user gets our own box, which names the address to open by hand.
template <class OpenFn> void OpenLink(wxWindow* parent, OpenFn open)
{
    LinkOpening r;
    {
        wxLogNull noLog;
        r = open();
    }
    if (!r.opened)
        PromptBox(r.failure, LINK_FAILED_CAPTION, PromptButtons::Ok, PromptIcon::Warning, parent);
}

} // namespace

void ZOR_ConfigMainFrame::onButtonRegUpdClicked(wxCommandEvent& /*event*/)
{
    OpenLink(this,
             [this] { return OpenRegisterPage(m_Portal.Settings(), ToUtf8(m_AccessKey), ToUtf8(m_StringSerial)); });
    // The next link-check run asks the portal for an update again.
    m_DoOnlineSearchCyclic = true;
}

void ZOR_ConfigMainFrame::onButtonPCToolUpdateClicked(wxCommandEvent& /*event*/)
{
    OpenLink(this, [this] { return OpenToolUpdatePage(m_Portal.Settings()); });
}

void ZOR_ConfigMainFrame::onHyperlinkMailToClicked(wxHyperlinkEvent& event)
{
    // Not skipped: the control would open the target itself otherwise.
    const std::string target = ToUtf8(event.GetURL());
    OpenLink(this, [&target] { return OpenMailLink(target); });
}
