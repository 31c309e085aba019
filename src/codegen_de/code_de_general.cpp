///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Generelles".
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"

wxSizer* MainFrame::BuildPageGeneral()
{
    wxFlexGridSizer* fgSizerTop;
    fgSizerTop = new wxFlexGridSizer(1, 1, 0, 0);
    fgSizerTop->SetFlexibleDirection(wxBOTH);
    fgSizerTop->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Until the page is built: keeps the notebook at a working size.
    fgSizerTop->Add(900, 600, 1, wxEXPAND, 5);

    return fgSizerTop;
}
