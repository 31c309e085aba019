///////////////////////////////////////////////////////////////////////////
// Main window layout: page "Update" (device information, update sources,
// update options and log).
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"
#include "wxHelperFuncs.h"

// Builds the update page on m_panelFWUpdate and returns its outermost sizer, leaving it to the
// caller to attach it. Inside one framed group, the device data and update sources stand on the
// left, the options and the start button on the right, and the log below the device data. A hidden
// text field carries the file path. The function creates the mail link that SetUpdateMailAddress
// later works on, so it has to run first. No handlers are bound here.
wxSizer* MainFrame::BuildPageUpdate()
{
    // The panel has to exist before this call, as it becomes the parent of every control created
    // below.
    wxPanel* const panel = m_panelFWUpdate;

    // One cell for one item: the framed group is the whole page.
    fgSizerAppUpdateGlob = new wxFlexGridSizer(1, 1, 0, 0);
    fgSizerAppUpdateGlob->SetFlexibleDirection(wxBOTH);
    fgSizerAppUpdateGlob->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // ---- group "Geräte Update Informationen" ----
    wxStaticBoxSizer* sbSizer31;
    sbSizer31 = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, Tr("Geräte Update Informationen")), wxVERTICAL);

    wxFlexGridSizer* fgSizerAppUpdate;
    // Three of the four cells are used: data at the top left, options at the top right, log at the
    // bottom left. Swapping the Add calls would swap these places.
    fgSizerAppUpdate = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizerAppUpdate->SetFlexibleDirection(wxBOTH);
    fgSizerAppUpdate->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Declared with 2 rows for 13 items: the rows are left for the sizer to
    // derive.
    wxFlexGridSizer* fgSizerUpdate;
    // Thirteen items in two columns give seven rows, the last holding just the mail link in its
    // left cell.
    fgSizerUpdate = new wxFlexGridSizer(0, 2, 0, 0);
    fgSizerUpdate->SetFlexibleDirection(wxBOTH);
    fgSizerUpdate->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_staticText112 = new wxStaticText(panel, wxID_ANY, Tr("Seriennummer"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerUpdate->Add(m_staticText112, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlSerialU = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlSerialU->SetMaxLength(0);
    fgSizerUpdate->Add(m_textCtrlSerialU, 0, wxALL | wxEXPAND, 5);

    m_staticText110 = new wxStaticText(panel, wxID_ANY, Tr("Software-Type"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerUpdate->Add(m_staticText110, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlFwType = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlFwType->SetMaxLength(0);
    fgSizerUpdate->Add(m_textCtrlFwType, 0, wxALL | wxEXPAND, 5);

    m_staticText109 = new wxStaticText(panel, wxID_ANY, Tr("Neueste Version für dieses Gerät"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerUpdate->Add(m_staticText109, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // Starts with a translated word instead of a version number. Code that reads this field, or
    // the next one, has to expect such text until a real version is filled in.
    m_textCtrlVersionActual = new wxTextCtrl(panel, wxID_ANY, Tr("unbekannt"), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlVersionActual->SetMaxLength(0);
    m_textCtrlVersionActual->SetToolTip(Tr("Registrierung und Anforderung über Portal erforderlich"));

    fgSizerUpdate->Add(m_textCtrlVersionActual, 0, wxALL, 5);

    m_staticText1091 = new wxStaticText(panel, wxID_ANY, Tr("Für das Gerät freigeschaltete Version"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerUpdate->Add(m_staticText1091, 0, wxALL, 5);

    m_textCtrlVersionAvail = new wxTextCtrl(panel, wxID_ANY, Tr("nicht vorh."), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlVersionAvail->SetMaxLength(0);
    m_textCtrlVersionAvail->SetToolTip(Tr("Registrierung und Anforderung über Portal erforderlich"));

    fgSizerUpdate->Add(m_textCtrlVersionAvail, 0, wxALL, 5);

    m_staticText108 = new wxStaticText(panel, wxID_ANY, Tr("Aktuell aufgespielte Version"), wxDefaultPosition, wxDefaultSize, kPageLabelStyle);
    fgSizerUpdate->Add(m_staticText108, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_textCtrlVersionU = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlVersionU->SetMaxLength(0);
    fgSizerUpdate->Add(m_textCtrlVersionU, 0, wxALL, 5);

    // The two ways to get an update share one row: online on the left, a local file on the right.
    m_buttonRegisterUpdateOnline = new wxButton(panel, wxID_ANY, Tr("Online-Update (Registrierung/Anmeldung)"), wxDefaultPosition, wxDefaultSize, 0);
    fgSizerUpdate->Add(m_buttonRegisterUpdateOnline, 0, wxALL, 5);

    m_buttonLoadFileManual = new wxButton(panel, wxID_ANY, Tr("Lade lokale Update-Datei"), wxDefaultPosition, wxDefaultSize, 0);
    fgSizerUpdate->Add(m_buttonLoadFileManual, 0, wxALL, 5);

    // Created without an address; the device login sets the mail target. On
    // GTK an empty address is replaced by the label, so it is cleared again.
    const wxString mailLinkLabel = Tr("Update anfordern über E-Mail: Hier klicken");
    m_hyperlinkMailTo = new wxHyperlinkCtrl(panel, wxID_ANY, mailLinkLabel, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxHL_CONTEXTMENU | wxBORDER_NONE | wxHL_ALIGN_CENTRE);
    m_hyperlinkMailTo->SetURL(wxEmptyString);
    // GTK measures the link in its own font only once it is shown, so the
    // sizer would size it for the panel's font and cut the label: the link
    // gets the width its label takes in its own font as its minimum.
    const wxSize plainLink = m_hyperlinkMailTo->GetBestSize();
    // Has to be measured before SetFont, because GetTextExtent uses the current font. Best width
    // minus this label width is the room the control needs around its text.
    const int plainLabelWidth = m_hyperlinkMailTo->GetTextExtent(mailLinkLabel).x;
    // From here on the label measures wider, in bold 11 point, so this call must stay between the
    // two measurements.
    m_hyperlinkMailTo->SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, true, wxT("Sans")));
    const wxSize label = m_hyperlinkMailTo->GetTextExtent(mailLinkLabel);
    // Adds the room around the text to the new label width. For example, a best width of 210 with
    // a plain label of 200 leaves 10; a bold label of 260 then gives a minimum of 270. The height
    // is the larger of the two, so neither font is cut off.
    m_hyperlinkMailTo->SetMinSize(wxSize(plainLink.x - plainLabelWidth + label.x, wxMax(plainLink.y, label.y)));

    fgSizerUpdate->Add(m_hyperlinkMailTo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    fgSizerAppUpdate->Add(fgSizerUpdate, 1, wxEXPAND, 5);

    // Declared with 2 rows for 3 items: the rows are left for the sizer to
    // derive.
    wxFlexGridSizer* fgSizer591;
    // A single column, so the three items stand below each other in three derived rows.
    fgSizer591 = new wxFlexGridSizer(0, 1, 0, 0);
    fgSizer591->SetFlexibleDirection(wxBOTH);
    fgSizer591->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_checkBoxPreserveConfig = new wxCheckBox(panel, wxID_ANY, Tr("Einstellungen behalten"), wxDefaultPosition, wxDefaultSize, 0);
    fgSizer591->Add(m_checkBoxPreserveConfig, 0, wxALL, 5);

    // As the caption says, this has to be ticked before connecting.
    m_checkBoxForceRecoverFirmware = new wxCheckBox(panel, wxID_ANY, Tr("Recovery-Modus (vor Verbinden wählen!)"), wxDefaultPosition, wxDefaultSize, 0);
    m_checkBoxForceRecoverFirmware->SetToolTip(Tr("Wenn die aufgespielte App beschädigt oder verloren wurde\nmuss dies vor verbindung ausgewält werden.\nWenn es sich z.B. um ein Kivo handelt muss dies auch VOR! dem Verbinden gewählt werden!"));

    fgSizer591->Add(m_checkBoxForceRecoverFirmware, 0, wxALL, 5);

    m_buttonUpdate = new wxButton(panel, wxID_ANY, Tr("Update durchführen"), wxDefaultPosition, wxDefaultSize, 0);
    fgSizer591->Add(m_buttonUpdate, 0, wxALL, 5);

    fgSizerAppUpdate->Add(fgSizer591, 1, wxEXPAND, 5);

    wxFlexGridSizer* fgSizer641;
    // Holds one item, the column with the log group, and leaves three cells empty.
    fgSizer641 = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizer641->SetFlexibleDirection(wxBOTH);
    fgSizer641->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizer60;
    fgSizer60 = new wxFlexGridSizer(3, 1, 0, 0);
    fgSizer60->SetFlexibleDirection(wxBOTH);
    fgSizer60->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // ---- group "Update Vorgang" ----
    wxStaticBoxSizer* sbSizer32;
    sbSizer32 = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, Tr("Update Vorgang")), wxVERTICAL);

    // Read-only for the user while code can still append text. With wxHSCROLL long messages stay
    // on one line and are scrolled sideways instead of being wrapped.
    m_textCtrlInfo_U = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL);
    UseStatusTextColour(m_textCtrlInfo_U);
    // Gives the log a usable size while it is still empty. It is added with proportion 0 in a
    // vertical group, so the width can stretch but the height stays at 150.
    m_textCtrlInfo_U->SetMinSize(wxSize(270, 150));

    sbSizer32->Add(m_textCtrlInfo_U, 0, wxALL | wxEXPAND, 5);

    fgSizer60->Add(sbSizer32, 1, wxEXPAND, 5);

    fgSizer641->Add(fgSizer60, 1, wxALL | wxEXPAND, 5);

    fgSizerAppUpdate->Add(fgSizer641, 1, wxEXPAND, 5);

    sbSizer31->Add(fgSizerAppUpdate, 1, wxEXPAND, 5);

    // Holds the path of the chosen update file; read, never shown.
    m_textCtrlFile = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlFile->SetMaxLength(0);
    // A hidden control keeps its text, so the path can be stored and read as usual.
    m_textCtrlFile->Hide();

    // Sizers skip hidden items together with their border, so this entry leaves no gap below the
    // log.
    sbSizer31->Add(m_textCtrlFile, 0, wxALL | wxEXPAND, 5);

    fgSizerAppUpdateGlob->Add(sbSizer31, 1, wxEXPAND, 5);

    return fgSizerAppUpdateGlob;
}

// Puts the address into the tooltip of the mail link, as a fallback for when clicking does not
// work. The target URL of the link is not touched here. BuildPageUpdate must have run, since it
// creates the link.
void MainFrame::SetUpdateMailAddress(const wxString& address)
{
    // The address is placed between two separately translated halves of the sentence, so a
    // translation has to keep the address in the middle. A later call replaces the earlier tooltip
    // completely.
    m_hyperlinkMailTo->SetToolTip(Tr("Sollte der Klick nicht funktioneiren schreiben sie an ") + address + Tr(" mit Angabe der Seriennummer und des Typs"));
}
