// The maker's portal: news, device login, update poll and download, reports, links.
// Placeholder bodies until the area is built.
#include "ZOR_ConfigMainFrame.h"

wxString ZOR_ConfigMainFrame::GetOnlineNews()
{
    // Offline until the portal client is built: the transport failure text.
    return wxT("HttpSendRequest failed");
}

void ZOR_ConfigMainFrame::ProductLogin()
{
}

void ZOR_ConfigMainFrame::ProductLogout()
{
}

bool ZOR_ConfigMainFrame::TryOnlineUpdate(const wxString& /*post_cmd*/)
{
    return false;
}

bool ZOR_ConfigMainFrame::PostEE_Data(const wxString& /*post_cmd*/)
{
    return false;
}

wxString ZOR_ConfigMainFrame::PostDeviceInfoToPortal()
{
    return wxString();
}

void ZOR_ConfigMainFrame::onButtonRegUpdClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onButtonPCToolUpdateClicked(wxCommandEvent& event)
{
    event.Skip();
}
