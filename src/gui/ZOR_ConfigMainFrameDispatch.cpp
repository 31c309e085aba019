// The reaction to each run's result.
// Placeholder bodies until the area is built.
#include "ZOR_ConfigMainFrame.h"

void ZOR_ConfigMainFrame::OnThreadEndEvent(wxCommandEvent& event)
{
    event.Skip();
}
