#include "ZOR_ConfigMainFrame.h"

#include "Tr.h"

ZOR_ConfigMainFrame::ZOR_ConfigMainFrame(wxWindow* parent)
    : MainFrame(parent, wxID_ANY, Tr("Velorin"), wxDefaultPosition, wxSize(1074, 780),
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
{
}

ZOR_ConfigMainFrame::~ZOR_ConfigMainFrame() = default;
