#include "App.h"

#include "Resources.h"
#include "WxUserPrompts.h"
#include "ZOR_ConfigMainFrame.h"

#include <wx/image.h>
#include <wx/log.h>

bool MyApp::OnInit()
{
    // No toolkit log message may show a box during start-up.
    wxLogNull noLog;

    InstallWxUserPrompts();
    wxInitAllImageHandlers();

    ZOR_ConfigMainFrame* frame = new ZOR_ConfigMainFrame(NULL);
    frame->SetIcon(GetFrameIcon());
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}
