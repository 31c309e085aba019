// Keep-alive timer, worker event handlers, user commands and the data-protection consent.
// Placeholder bodies until the area is built.
#include "ZOR_ConfigMainFrame.h"

void ZOR_ConfigMainFrame::OnTimerEvent(wxTimerEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnThreadMsgEvent(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnProcessGaugeEvent(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnShowErrorSerialEvent(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnMenuLoadClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnMenuSaveClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnMenuExitClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnMenuConnection(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnMenuAbout(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnButtonConnectClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnButtonReadClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::OnButtonWriteClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onButtonDataProtectionClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onNotebookPageChanged(wxNotebookEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onCheckBoxPreserveConfigClicked(wxCommandEvent& event)
{
    event.Skip();
}

void ZOR_ConfigMainFrame::onCheckboxRecoveryClicked(wxCommandEvent& event)
{
    event.Skip();
}

bool ZOR_ConfigMainFrame::IsComPortAvailable(const std::string& /*name*/)
{
    return false;
}
