///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Update".
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"

wxSizer* MainFrame::BuildPageUpdate()
{
    wxFlexGridSizer* fgSizerAppUpdateGlob;
    fgSizerAppUpdateGlob = new wxFlexGridSizer(1, 1, 0, 0);
    fgSizerAppUpdateGlob->SetFlexibleDirection(wxBOTH);
    fgSizerAppUpdateGlob->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Until the page is built: keeps the notebook at a working size.
    fgSizerAppUpdateGlob->Add(900, 600, 1, wxEXPAND, 5);

    return fgSizerAppUpdateGlob;
}
