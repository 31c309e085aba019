///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Log und Alarme".
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"

wxSizer* MainFrame::BuildPageLog()
{
    wxFlexGridSizer* fgSizer19;
    fgSizer19 = new wxFlexGridSizer(1, 1, 0, 0);
    fgSizer19->SetFlexibleDirection(wxBOTH);
    fgSizer19->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Until the page is built: keeps the notebook at a working size.
    fgSizer19->Add(900, 600, 1, wxEXPAND, 5);

    return fgSizer19;
}
