#include "ZOR_ConfigMainFrame.h"

#include "Tr.h"

ZOR_ConfigMainFrame::ZOR_ConfigMainFrame(wxWindow* parent)
    : MainFrame(parent, wxID_ANY, Tr("Velorin"), wxDefaultPosition, wxSize(1074, 780),
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
{
}

ZOR_ConfigMainFrame::~ZOR_ConfigMainFrame() = default;

// Placeholder bodies until the window controller is built.
void ZOR_ConfigMainFrame::InvalidateConfig()
{
}

bool ZOR_ConfigMainFrame::CheckDataConsistency()
{
    return false;
}

void ZOR_ConfigMainFrame::InvalidateConnectStatus()
{
}

void ZOR_ConfigMainFrame::DisplayConnectSuccess()
{
}

void ZOR_ConfigMainFrame::DisplayConnectLost()
{
}
