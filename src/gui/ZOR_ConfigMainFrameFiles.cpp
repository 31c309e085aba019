// Parameter files, backups, the firmware update file and the update start.
// Placeholder bodies until the area is built.
#include "ZOR_ConfigMainFrame.h"

int ZOR_ConfigMainFrame::SaveEEConfig(EEConfig* /*cfg*/)
{
    return 0;
}

int ZOR_ConfigMainFrame::LoadEEConfig(EEConfig* /*cfg*/)
{
    return 0;
}

void ZOR_ConfigMainFrame::FileOpen(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::FileSave(wxCommandEvent& event)
{
    event.Skip();
}

bool ZOR_ConfigMainFrame::ReadFileFwInfo(const wxString& /*filename*/)
{
    return false;
}

void ZOR_ConfigMainFrame::SetFilePath(const wxString& /*path*/, bool /*connect*/)
{
}

void ZOR_ConfigMainFrame::UpdFileOpen(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onButtonLoadFileManualClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnButtonUpdateClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnThreadEvent(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnConfig2WidgetsEvent(wxCommandEvent& event)
{
    event.Skip();
}
