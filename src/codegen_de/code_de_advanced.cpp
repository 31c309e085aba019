///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Erweitert".
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"

wxSizer* MainFrame::BuildPageAdvanced()
{
    wxFlexGridSizer* fgSizerPanelAdvanced;
    fgSizerPanelAdvanced = new wxFlexGridSizer(1, 1, 0, 0);
    fgSizerPanelAdvanced->SetFlexibleDirection(wxBOTH);
    fgSizerPanelAdvanced->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Until the page is built: keeps the notebook at a working size.
    fgSizerPanelAdvanced->Add(900, 600, 1, wxEXPAND, 5);

    return fgSizerPanelAdvanced;
}
