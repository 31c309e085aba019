///////////////////////////////////////////////////////////////////////////
// Layouts of the auxiliary dialogs: the COM-port dialog, the RC-system
// dialog and the spin-up calculator. The behaviour lives in the derived
// classes (ConfigDialogComm, DialogSpinUpCalculator); the RC-system dialog
// is used as it stands.
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "SpinUpWidget.h"
#include "Tr.h"
#include "wxHelperFuncs.h"

///////////////////////////////////////////////////////////////////////////

DialogComm::DialogComm(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    // Default sizes on both sides set no minimum and no maximum, so the layout does not keep the
    // user or other code from resizing the dialog.
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);
    this->SetBackgroundColour(wxColour(209, 235, 255));

    wxStaticBoxSizer* sbSizer23;
    sbSizer23 = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, Tr("Kommunikation")), wxVERTICAL);

    m_staticText15 = new wxStaticText(this, wxID_ANY, Tr("Schnittstellen Name"), wxDefaultPosition, wxDefaultSize, 0);
    sbSizer23->Add(m_staticText15, 0, wxRIGHT | wxLEFT | wxTOP, 5);

    m_textCtrlComm = new wxTextCtrl(this, wxID_ANY, Tr("/dev/ttyS0"), wxDefaultPosition, wxDefaultSize, 0);
    // A length of 0 lifts the limit, so long device paths can be entered in full.
    m_textCtrlComm->SetMaxLength(0);
    sbSizer23->Add(m_textCtrlComm, 0, wxEXPAND | wxRIGHT | wxLEFT | wxBOTTOM, 5);

    m_staticText34 = new wxStaticText(this, wxID_ANY, Tr("Schnittstellenauswahl"), wxDefaultPosition, wxDefaultSize, 0);
    sbSizer23->Add(m_staticText34, 0, wxALL, 5);

    wxFlexGridSizer* fgSizer37;
    // One row with three cells, all in use: the spacer, the choice and the button. Another control
    // needs a larger column count first.
    fgSizer37 = new wxFlexGridSizer(1, 3, 0, 0);
    fgSizer37->SetFlexibleDirection(wxBOTH);
    fgSizer37->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // The spacer has no size of its own and no column is made growable here, so it holds the first
    // cell without pushing the choice to the right.
    fgSizer37->Add(0, 0, 1, wxEXPAND, 5);

    // Thirteen identical placeholders fill the list until it gets real port names. As their texts
    // are equal, an entry can be told from the others by its index, not by its text.
    wxString m_choiceComPortChoices[] = {Tr("--"), Tr("--"), Tr("--"), Tr("--"), Tr("--"), Tr("--"), Tr("--"),
                                         Tr("--"), Tr("--"), Tr("--"), Tr("--"), Tr("--"), Tr("--")};
    int m_choiceComPortNChoices = sizeof(m_choiceComPortChoices) / sizeof(wxString);
    m_choiceComPort = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceComPortNChoices, m_choiceComPortChoices, 0);
    m_choiceComPort->SetSelection(0);
    fgSizer37->Add(m_choiceComPort, 0, wxALL, 5);

    m_buttonCheck = new wxButton(this, wxID_ANY, Tr("Prüfen"), wxDefaultPosition, wxDefaultSize, 0);
    m_buttonCheck->SetToolTip(Tr("Stecken Sie den USB-Adapter in den PC und klicken Sie auf Prüfen, die neu hinzu gekommene Schnittstelle sollte die richtige sein"));
    fgSizer37->Add(m_buttonCheck, 0, wxALL, 5);

    sbSizer23->Add(fgSizer37, 1, wxEXPAND, 5);

    // This sizer sorts its buttons by their ids into the order usual on the platform, so the order
    // of the AddButton calls does not decide which one stands on the left. The buttons must carry
    // standard ids such as wxID_OK and wxID_CANCEL to be recognised.
    m_sdbSizer1 = new wxStdDialogButtonSizer();
    // The stock buttons get their German labels from us: on GTK the toolkit
    // would label them in the system's language.
    m_sdbSizer1OK = new wxButton(this, wxID_OK, Tr("OK"));
    m_sdbSizer1->AddButton(m_sdbSizer1OK);
    m_sdbSizer1Cancel = new wxButton(this, wxID_CANCEL, Tr("Abbrechen"));
    m_sdbSizer1->AddButton(m_sdbSizer1Cancel);
    // AddButton merely notes the buttons; Realize puts them into the sizer. It therefore has to
    // come after the last AddButton, and without it the buttons would not be laid out.
    m_sdbSizer1->Realize();

    sbSizer23->Add(m_sdbSizer1, 1, wxEXPAND, 5);

    this->SetSizer(sbSizer23);
    // The children are arranged within the size passed to the constructor. There is no Fit here,
    // so a caller who passes too small a size gets clipped controls.
    this->Layout();

    // The events, bound to the virtual handlers.
    m_textCtrlComm->Bind(wxEVT_TEXT, &DialogComm::OnTextCtrlConnChanged, this);
    // The method pointers name the base class, but the methods are virtual, so an event calls the
    // override of a derived class. Binding comes last, after the controls are filled, so that
    // setting them up cannot reach a handler.
    m_choiceComPort->Bind(wxEVT_CHOICE, &DialogComm::OnCoiceComPortClicked, this);
    m_buttonCheck->Bind(wxEVT_BUTTON, &DialogComm::OnButtonCheckClicked, this);
    // The handlers for Cancel and OK are bound to the buttons themselves and so run before the
    // dialog's own treatment of wxID_CANCEL and wxID_OK. That default, which closes the dialog,
    // follows only if the handler calls Skip on the event; otherwise closing is up to the handler.
    // The Escape key acts as a click on the cancel button and takes the same path.
    m_sdbSizer1Cancel->Bind(wxEVT_BUTTON, &DialogComm::OnCommCancelButtonClicked, this);
    m_sdbSizer1OK->Bind(wxEVT_BUTTON, &DialogComm::OnCommOkButtonClicked, this);
}

// Runs after the destructor of a derived class and before wxDialog deletes its child windows, so
// the control pointers are still valid here.
DialogComm::~DialogComm()
{
    // Unbound before the controls go, so that none reaches a handler of a
    // derived class that is already destroyed.
    m_textCtrlComm->Unbind(wxEVT_TEXT, &DialogComm::OnTextCtrlConnChanged, this);
    // Unbind finds a binding by event type, method and object. Each call has to match its Bind in
    // the constructor exactly; with a difference it returns false and the binding stays in place.
    // Whoever adds a Bind above adds its counterpart here.
    m_choiceComPort->Unbind(wxEVT_CHOICE, &DialogComm::OnCoiceComPortClicked, this);
    m_buttonCheck->Unbind(wxEVT_BUTTON, &DialogComm::OnButtonCheckClicked, this);
    m_sdbSizer1Cancel->Unbind(wxEVT_BUTTON, &DialogComm::OnCommCancelButtonClicked, this);
    m_sdbSizer1OK->Unbind(wxEVT_BUTTON, &DialogComm::OnCommOkButtonClicked, this);
}

///////////////////////////////////////////////////////////////////////////

DialogRCSystem::DialogRCSystem(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);
    this->SetBackgroundColour(wxColour(209, 235, 255));

    wxStaticBoxSizer* sbSizer24;
    sbSizer24 = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, Tr("RC-System")), wxVERTICAL);

    m_staticText15 = new wxStaticText(this, wxID_ANY, Tr("Auswahl: RC-System"), wxDefaultPosition, wxDefaultSize, 0);
    sbSizer24->Add(m_staticText15, 0, wxRIGHT | wxLEFT | wxTOP, 5);

    wxFlexGridSizer* fgSizer38;
    // Two columns by two rows take three items: the choice, a spacer and the button row.
    fgSizer38 = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizer38->SetFlexibleDirection(wxBOTH);
    fgSizer38->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // The position in the list is what the choice reports, from 0 for the first entry to 10 for
    // "Others". Code that maps the index to a system depends on this order, so a change here has
    // to be made there as well.
    wxString m_choiceRCSystemChoices[] = {Tr("Graupner"), Tr("Jeti"), Tr("Multiplex"), Tr("Futaba (Kivo)"),
                                          Tr("Mikado VBC"), Tr("PowerBoxCore"), Tr("JR / Propo"),
                                          Tr("Rotorflight / OpenZOR"), Tr("ELRS / HoTT"), Tr("FrSky (Kivo)"),
                                          Tr("Others")};
    int m_choiceRCSystemNChoices = sizeof(m_choiceRCSystemChoices) / sizeof(wxString);
    m_choiceRCSystem = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_choiceRCSystemNChoices, m_choiceRCSystemChoices, 0);
    m_choiceRCSystem->SetSelection(0);
    fgSizer38->Add(m_choiceRCSystem, 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);

    // The spacer uses up the cell to the right of the choice. Without it the buttons would move up
    // beside the choice; with it they start the second row.
    fgSizer38->Add(0, 0, 1, wxEXPAND, 5);

    m_sdbSizer1 = new wxStdDialogButtonSizer();
    // The stock buttons get their German labels from us: on GTK the toolkit
    // would label them in the system's language.
    m_sdbSizer1OK = new wxButton(this, wxID_OK, Tr("OK"));
    m_sdbSizer1->AddButton(m_sdbSizer1OK);
    m_sdbSizer1Cancel = new wxButton(this, wxID_CANCEL, Tr("Abbrechen"));
    m_sdbSizer1->AddButton(m_sdbSizer1Cancel);
    m_sdbSizer1->Realize();

    fgSizer38->Add(m_sdbSizer1, 1, wxRIGHT, 5);

    sbSizer24->Add(fgSizer38, 1, wxEXPAND, 5);

    this->SetSizer(sbSizer24);
    this->Layout();

    // The events, bound to the virtual handlers.
    m_choiceRCSystem->Bind(wxEVT_CHOICE, &DialogRCSystem::OnChoiceRcSystemClicked, this);
    // As in the COM-port dialog, a handler on the button comes before the dialog's default closing
    // and must call Skip if that is still to happen.
    m_sdbSizer1Cancel->Bind(wxEVT_BUTTON, &DialogRCSystem::OnRcSystemCancelButtonClicked, this);
    m_sdbSizer1OK->Bind(wxEVT_BUTTON, &DialogRCSystem::OnRcSystemOkButtonClicked, this);
}

// Mirrors the three bindings of the constructor, again while the controls still exist.
DialogRCSystem::~DialogRCSystem()
{
    // Unbound before the controls go, so that none reaches a handler of a
    // derived class that is already destroyed.
    m_choiceRCSystem->Unbind(wxEVT_CHOICE, &DialogRCSystem::OnChoiceRcSystemClicked, this);
    m_sdbSizer1Cancel->Unbind(wxEVT_BUTTON, &DialogRCSystem::OnRcSystemCancelButtonClicked, this);
    m_sdbSizer1OK->Unbind(wxEVT_BUTTON, &DialogRCSystem::OnRcSystemOkButtonClicked, this);
}

///////////////////////////////////////////////////////////////////////////

MyDialogSpinUpCalculator::MyDialogSpinUpCalculator(wxWindow* parent, wxWindowID id, const wxString& title,
                                                   const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);
    this->SetBackgroundColour(wxColour(209, 235, 255));

    wxBoxSizer* bSizer29;
    bSizer29 = new wxBoxSizer(wxVERTICAL);

    // The panel fills the dialog and is the parent of every control below. wxTAB_TRAVERSAL lets
    // the Tab key move between them.
    m_panelCanvas = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_panelCanvas->SetBackgroundColour(wxColour(209, 235, 255));
    m_panelCanvas->SetToolTip(Tr("Hochlaufkurven-Berechnungswerkzeug"));

    wxBoxSizer* bSizer30;
    bSizer30 = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* sbSizer39;
    sbSizer39 = new wxStaticBoxSizer(new wxStaticBox(m_panelCanvas, wxID_ANY, Tr("Hochlaufkurven Grafik")), wxVERTICAL);

    wxGridSizer* gSizer4;
    // A plain grid gives each cell the size of the largest one, and unused rows count in full.
    // Three pairs of label and slider plus the checkbox and a spacer are 8 items, which fill 4 of
    // the 6 rows, so a third of the height is empty.
    gSizer4 = new wxGridSizer(6, 2, 0, 0);

    m_staticTextStartResp = new wxStaticText(m_panelCanvas, wxID_ANY, Tr("Gasannahme zu Begin:"), wxDefaultPosition, wxDefaultSize, 0);
    gSizer4->Add(m_staticTextStartResp, 0, wxALL | wxALIGN_RIGHT | wxALIGN_BOTTOM, 5);

    // The slider takes its value before minimum and maximum, unlike the spin control, which takes
    // it last: 1, 0, 100 starts at 1. The three sliders share the id 1000, so a handler has to
    // tell them apart by object and not by id. The size fixes the width at 250 pixels and leaves
    // the height to the platform.
    m_slider_Start = new wxSlider(m_panelCanvas, 1000, 1, 0, 100, wxDefaultPosition, wxSize(250, -1), wxSL_HORIZONTAL | wxSL_LABELS);
    m_slider_Start->SetToolTip(Tr("Die Gasreaktion am Begin der Hochlaufphase (Sanftanlaufverhalten)"));
    gSizer4->Add(m_slider_Start, 0, wxALL, 5);

    m_staticText761 = new wxStaticText(m_panelCanvas, wxID_ANY, Tr("Gasannahme Endwert/Bailout:"), wxDefaultPosition, wxDefaultSize, 0);
    gSizer4->Add(m_staticText761, 0, wxALL | wxALIGN_RIGHT | wxALIGN_BOTTOM, 5);

    // Starts at 15 in a range from 1 to 200. The lower end is 1, so a final throttle response of
    // zero cannot be set, while the starting response above may be 0.
    m_slider_Run = new wxSlider(m_panelCanvas, 1000, 15, 1, 200, wxDefaultPosition, wxSize(250, -1), wxSL_HORIZONTAL | wxSL_LABELS);
    m_slider_Run->SetToolTip(Tr("Die Gasreaktion nach der Hochlaufphase"));
    gSizer4->Add(m_slider_Run, 0, wxALL, 5);

    m_staticText762 = new wxStaticText(m_panelCanvas, wxID_ANY, Tr("Übergangs-Geschwindigkeit:"), wxDefaultPosition, wxDefaultSize, 0);
    gSizer4->Add(m_staticText762, 0, wxALL | wxALIGN_RIGHT | wxALIGN_BOTTOM, 5);

    m_slider_Fade = new wxSlider(m_panelCanvas, 1000, 210, 0, 250, wxDefaultPosition, wxSize(250, -1), wxSL_HORIZONTAL | wxSL_LABELS);
    m_slider_Fade->SetToolTip(Tr("Die Überblendgeschwindigkeit während der Hochlaufphase von Gasanahme Begin zum Endwert"));
    gSizer4->Add(m_slider_Fade, 0, wxALL, 5);

    m_checkBoxGovSel = new wxCheckBox(m_panelCanvas, wxID_ANY, Tr("Interne Drehzahlregelung an"), wxDefaultPosition, wxDefaultSize, 0);
    // The box starts ticked and is then disabled, so it shows a state that the user cannot change
    // here. SetValue raises no checkbox event, so code that changes the state must update whatever
    // depends on it by itself.
    m_checkBoxGovSel->SetValue(true);
    m_checkBoxGovSel->Enable(false);
    gSizer4->Add(m_checkBoxGovSel, 0, wxALL | wxALIGN_RIGHT, 5);

    gSizer4->Add(0, 0, 1, wxEXPAND, 5);

    sbSizer39->Add(gSizer4, 0, 0, 5);

    wxFlexGridSizer* fgSizerA;
    fgSizerA = new wxFlexGridSizer(2, 3, 0, 0);
    fgSizerA->SetFlexibleDirection(wxBOTH);
    fgSizerA->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizerB;
    fgSizerB = new wxFlexGridSizer(1, 2, 0, 0);
    fgSizerB->SetFlexibleDirection(wxBOTH);
    fgSizerB->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxBoxSizer* bSizerC;
    bSizerC = new wxBoxSizer(wxHORIZONTAL);

    m_staticText7621 = new wxStaticText(m_panelCanvas, wxID_ANY, Tr("Knüppelweg:"), wxDefaultPosition, wxDefaultSize, 0);
    m_staticText7621->Enable(false);
    bSizerC->Add(m_staticText7621, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_spinCtrlStickRange = new wxSpinCtrl(m_panelCanvas, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 1600, 0);
    // Both number fields, this one and the pulse period below, start at 0 and disabled, so useful
    // values have to come from code. Setting them with SetValue sends no spin event and does not
    // run the bound handlers. A calculation must be ready for 0 in either.
    m_spinCtrlStickRange->Enable(false);
    bSizerC->Add(m_spinCtrlStickRange, 0, wxALL, 5);

    fgSizerB->Add(bSizerC, 1, wxEXPAND, 5);

    wxBoxSizer* bSizerD;
    bSizerD = new wxBoxSizer(wxHORIZONTAL);

    m_staticText7622 = new wxStaticText(m_panelCanvas, wxID_ANY, Tr("Imp. Periode:"), wxDefaultPosition, wxDefaultSize, 0);
    m_staticText7622->Enable(false);
    bSizerD->Add(m_staticText7622, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    // The range covers an unsigned 16-bit number, 0 to 65535.
    m_spinCtrlImpPeriod = new wxSpinCtrl(m_panelCanvas, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 65535, 0);
    m_spinCtrlImpPeriod->Enable(false);
    bSizerD->Add(m_spinCtrlImpPeriod, 0, wxALL, 5);

    fgSizerB->Add(bSizerD, 1, wxEXPAND, 5);

    fgSizerA->Add(fgSizerB, 1, 0, 5);

    // OK and "Abbruch" carry no standard ids, so the dialog's built-in handling of wxID_OK and
    // wxID_CANCEL does not apply to them. Closing the dialog and passing on its result rest with
    // the two handlers bound below.
    m_buttonOK = new wxButton(m_panelCanvas, wxID_ANY, Tr("OK"), wxDefaultPosition, wxDefaultSize, 0);
    fgSizerA->Add(m_buttonOK, 0, wxALL, 5);

    m_button10 = new wxButton(m_panelCanvas, wxID_ANY, Tr("Abbruch"), wxDefaultPosition, wxDefaultSize, 0);
    m_button10->SetToolTip(Tr("Schließt das Berechnungs-Werkzeug wieder"));
    fgSizerA->Add(m_button10, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    sbSizer39->Add(fgSizerA, 1, wxEXPAND, 5);

    bSizer30->Add(sbSizer39, 1, wxEXPAND, 5);

    // Expanding already fills the width; the centring is not combined with
    // it (wxWidgets 3.2 asserts on that in a box sizer).
    m_spinupwidget = new SpinUpWidget(m_panelCanvas, -1);
    m_spinupwidget->SetBackgroundColour(wxColour(209, 235, 255));
    m_spinupwidget->SetToolTip(Tr("Resultierende Hochlaufkurven für 0-100% und für Autorotationsabbruch bzw. Weitere-Gasstöße nach Erststart"));
    bSizer30->Add(m_spinupwidget, 0, wxEXPAND, 5);

    // Sizes are settled from the inside out: the panel gets its sizer and is fitted first, then
    // the dialog is fitted around the panel. In the reverse order the dialog would be measured
    // around a panel that does not yet know the size of its contents.
    m_panelCanvas->SetSizer(bSizer30);
    m_panelCanvas->Layout();
    bSizer30->Fit(m_panelCanvas);
    bSizer29->Add(m_panelCanvas, 1, wxEXPAND | wxALL, 5);

    this->SetSizer(bSizer29);
    this->Layout();
    bSizer29->Fit(this);

    // On a screen too low for the dialog (768 pixels), the slider grid lets
    // go of its two empty rows, so that the dialog fits and the graph does
    // not cover "OK" and "Abbruch".
    if (!FitsWorkArea(this)) {
        // With 0 rows the grid counts its contents: 8 items in 2 columns make 4 rows, so its
        // height falls from six cell heights to four.
        gSizer4->SetRows(0);
        // The panel keeps its best size once it has been computed. Without this call the Fit below
        // would work with the old height, and the dialog would not shrink.
        m_panelCanvas->InvalidateBestSize();
        bSizer29->Fit(this);
    }

    // The events, bound to the virtual handlers.
    m_slider_Run->Bind(wxEVT_SCROLL_TOP, &MyDialogSpinUpCalculator::OnScroll, this);
    // Each way of moving the slider (keys, page steps, dragging, letting go) has its own event
    // type, so each is bound singly. One movement can raise several of them, for example tracking
    // events during a drag and a release at its end, so the handler must cope with being called
    // repeatedly for the same position.
    m_slider_Run->Bind(wxEVT_SCROLL_BOTTOM, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Bind(wxEVT_SCROLL_LINEUP, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Bind(wxEVT_SCROLL_LINEDOWN, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Bind(wxEVT_SCROLL_PAGEUP, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Bind(wxEVT_SCROLL_PAGEDOWN, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Bind(wxEVT_SCROLL_THUMBTRACK, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Bind(wxEVT_SCROLL_THUMBRELEASE, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Bind(wxEVT_SCROLL_CHANGED, &MyDialogSpinUpCalculator::OnScroll, this);
    m_checkBoxGovSel->Bind(wxEVT_CHECKBOX, &MyDialogSpinUpCalculator::OnGovStatusChanged, this);
    m_spinCtrlStickRange->Bind(wxEVT_SPINCTRL, &MyDialogSpinUpCalculator::OnRangeChanged, this);
    m_spinCtrlImpPeriod->Bind(wxEVT_SPINCTRL, &MyDialogSpinUpCalculator::OnPeriodChanged, this);
    m_buttonOK->Bind(wxEVT_BUTTON, &MyDialogSpinUpCalculator::OnButtonOKClicked, this);
    m_button10->Bind(wxEVT_BUTTON, &MyDialogSpinUpCalculator::OnButtonCancelClicked, this);
}

// Takes back the 14 bindings of the constructor, nine for the slider and five for the other
// controls. The two lists have to stay in step, as a forgotten entry would remain bound while the
// child windows are being deleted.
MyDialogSpinUpCalculator::~MyDialogSpinUpCalculator()
{
    // Unbound before the controls go, so that none reaches a handler of a
    // derived class that is already destroyed.
    m_slider_Run->Unbind(wxEVT_SCROLL_TOP, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Unbind(wxEVT_SCROLL_BOTTOM, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Unbind(wxEVT_SCROLL_LINEUP, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Unbind(wxEVT_SCROLL_LINEDOWN, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Unbind(wxEVT_SCROLL_PAGEUP, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Unbind(wxEVT_SCROLL_PAGEDOWN, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Unbind(wxEVT_SCROLL_THUMBTRACK, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Unbind(wxEVT_SCROLL_THUMBRELEASE, &MyDialogSpinUpCalculator::OnScroll, this);
    m_slider_Run->Unbind(wxEVT_SCROLL_CHANGED, &MyDialogSpinUpCalculator::OnScroll, this);
    m_checkBoxGovSel->Unbind(wxEVT_CHECKBOX, &MyDialogSpinUpCalculator::OnGovStatusChanged, this);
    m_spinCtrlStickRange->Unbind(wxEVT_SPINCTRL, &MyDialogSpinUpCalculator::OnRangeChanged, this);
    m_spinCtrlImpPeriod->Unbind(wxEVT_SPINCTRL, &MyDialogSpinUpCalculator::OnPeriodChanged, this);
    m_buttonOK->Unbind(wxEVT_BUTTON, &MyDialogSpinUpCalculator::OnButtonOKClicked, this);
    m_button10->Unbind(wxEVT_BUTTON, &MyDialogSpinUpCalculator::OnButtonCancelClicked, this);
}
