#include "App.h"

#include "PortalSettings.h"
#include "PortalTransport.h"
#include "Resources.h"
#include "WxUserPrompts.h"
#include "UserPrompts.h"
#include "ZOR_ConfigMainFrame.h"

#include <wx/image.h>
#include <wx/log.h>

bool MyApp::OnInit()
{
    // No toolkit log message may show a box during start-up.
    wxLogNull noLog;

    // The portal client: libcurl's global set-up before the program starts
    // any thread, the portal's settings read once, the browser for its links.
    PortalGlobalInit();
    PortalSettingsAtStart();
    ZOR_ConfigMainFrame::InstallBrowserLauncher();

    InstallWxUserPrompts();
    wxInitAllImageHandlers();

    ZOR_ConfigMainFrame* frame = new ZOR_ConfigMainFrame(NULL);
    frame->SetIcon(GetFrameIcon());
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}

bool MyApp::OnExceptionInMainLoop()
{
    // Called while the toolkit handles the exception: it is the current one.
    ShowUnexpectedError(std::current_exception(), GetTopWindow());
    return true;
}
