///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Spezielles".
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"

wxSizer* MainFrame::BuildPageSpecial()
{
    wxFlexGridSizer* fgSizerSpecial;
    fgSizerSpecial = new wxFlexGridSizer(1, 1, 0, 0);
    fgSizerSpecial->SetFlexibleDirection(wxBOTH);
    fgSizerSpecial->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Until the page is built: keeps the notebook at a working size.
    fgSizerSpecial->Add(900, 600, 1, wxEXPAND, 5);

    return fgSizerSpecial;
}
