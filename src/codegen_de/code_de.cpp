///////////////////////////////////////////////////////////////////////////
// Main window layout: frame, menu bar, left panel, notebook and the wiring
// of the control events. The page contents are built in code_de_*.cpp.
///////////////////////////////////////////////////////////////////////////

#include "code_de.h"

#include "Tr.h"
#include "wxHelperFuncs.h"

#include <wx/display.h>

// The provider must be in place before any help text is set.
static wxFBContextSensitiveHelpSetter s_wxFBSetTheHelpProvider;

///////////////////////////////////////////////////////////////////////////

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& pos, const wxSize& size, long style, bool pagesLocked)
    : wxFrame(parent, id, title, pos, size, style, wxT("frame"))
{
    // Sets no minimum or maximum size, so SetStartSize() can choose freely and the user can make
    // the window small enough for the pages to scroll.
    this->SetSizeHints(wxDefaultSize, wxDefaultSize);
    this->SetBackgroundColour(wxColour(209, 235, 255));

    // The menu bar keeps the native colours (a white foreground is
    // unreadable on GTK's light menu bar).
    m_menubar = new wxMenuBar(0);
    // Connections() finds menu entries by position. In this menu, number 0, load is entry 0, save
    // 1 and exit 2. An entry or separator put in front of one of them shifts the numbers there
    // too.
    m_menuFile = new wxMenu();
    wxMenuItem* m_menuItemLoad;
    // The tab and the shortcut are joined on after the lookup, so a translation covers just the
    // label. wxWidgets takes what follows the tab as the accelerator.
    m_menuItemLoad = new wxMenuItem(m_menuFile, wxID_ANY, Tr("Parameter aus Datei &Laden") + wxT('\t') + wxT("CTRL+L"), wxEmptyString, wxITEM_NORMAL);
    m_menuFile->Append(m_menuItemLoad);

    wxMenuItem* m_menuItemSave;
    m_menuItemSave = new wxMenuItem(m_menuFile, wxID_ANY, Tr("Parameter in Datei &Speichern") + wxT('\t') + wxT("Ctrl+S"), wxEmptyString, wxITEM_NORMAL);
    m_menuFile->Append(m_menuItemSave);

    wxMenuItem* m_menuItemExit;
    m_menuItemExit = new wxMenuItem(m_menuFile, wxID_ANY, Tr("&Beenden") + wxT('\t') + wxT("Ctrl+Q"), wxEmptyString, wxITEM_NORMAL);
    m_menuFile->Append(m_menuItemExit);

    m_menubar->Append(m_menuFile, Tr("&Datei"));

    m_menuConfig = new wxMenu();
    wxMenuItem* m_menuItemConnect;
    m_menuItemConnect = new wxMenuItem(m_menuConfig, wxID_ANY, Tr("USB-Verbindung"), wxEmptyString, wxITEM_NORMAL);
    m_menuConfig->Append(m_menuItemConnect);

    // Menu number 1 for MenuItemId; the help menu after it is number 2. The order of these
    // Append() calls on the menu bar fixes the numbers.
    m_menubar->Append(m_menuConfig, Tr("K&onfiguration"));

    m_menuHelp = new wxMenu();
    wxMenuItem* m_menuItemAbout;
    m_menuItemAbout = new wxMenuItem(m_menuHelp, wxID_ANY, Tr("&Programm"), wxEmptyString, wxITEM_NORMAL);
    m_menuHelp->Append(m_menuItemAbout);

    m_menubar->Append(m_menuHelp, Tr("&Info"));

    // Has to come before BindEvents(), which reads the ids of the menu entries through
    // GetMenuBar().
    this->SetMenuBar(m_menubar);

    // Declared with two columns but given one item, which lands in row 0, column 0. That row and
    // column are the growable ones, so the content takes the whole client area.
    fgSizerAll = new wxFlexGridSizer(1, 2, 0, 0);
    fgSizerAll->AddGrowableRow(0);
    fgSizerAll->AddGrowableCol(0);
    fgSizerAll->SetFlexibleDirection(wxBOTH);
    fgSizerAll->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    wxFlexGridSizer* fgSizer64;
    fgSizer64 = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizer64->SetFlexibleDirection(wxBOTH);
    fgSizer64->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    // The left panel reaches the bottom of the window, the notebook fills
    // the rest of it.
    fgSizer64->AddGrowableRow(0);
    fgSizer64->AddGrowableCol(1);

    wxFlexGridSizer* fgSizer36;
    // Holds just the left panel, in the growable row 0. Together with wxEXPAND this stretches the
    // panel over the full height.
    fgSizer36 = new wxFlexGridSizer(3, 1, 0, 0);
    fgSizer36->AddGrowableCol(0);
    fgSizer36->AddGrowableRow(0);
    fgSizer36->SetFlexibleDirection(wxBOTH);
    fgSizer36->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    m_panel8 = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_panel8->SetForegroundColour(wxColour(255, 255, 255));
    m_panel8->SetBackgroundColour(wxColour(0, 0, 0));
    // Needs m_panel8 to exist: it is the parent of the controls built there, and receives their
    // sizer.
    BuildLeftPanel();
    fgSizer36->Add(m_panel8, 0, wxEXPAND, 5);

    fgSizer64->Add(fgSizer36, 1, wxEXPAND, 5);

    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_notebook->SetBackgroundColour(wxColour(209, 235, 255));

    // Each page goes into the notebook empty: a page added with its controls
    // is taken out and put in again by the toolkit, and every control on it
    // styled anew.
    m_panelGeneral = new PagePanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_panelGeneral->SetBackgroundColour(wxColour(209, 235, 255));
    // Set while the page is still empty. Controls built on it later count as disabled too, because
    // wxWidgets treats a child of a disabled window as disabled.
    m_panelGeneral->Enable(!pagesLocked);
    m_notebook->AddPage(m_panelGeneral, Tr("Generelles"), true);
    // The builder creates the controls and returns the page's top sizer. SetPageSizer() hands that
    // sizer to the page, which then owns and deletes it. The same two steps follow for the other
    // pages.
    SetPageSizer(m_panelGeneral, BuildPageGeneral());

    m_panelSpecial = new PagePanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_panelSpecial->SetBackgroundColour(wxColour(209, 235, 255));
    m_panelSpecial->Enable(!pagesLocked);
    m_notebook->AddPage(m_panelSpecial, Tr("Spezielles"), false);
    SetPageSizer(m_panelSpecial, BuildPageSpecial());

    m_panelAdvanced = new PagePanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_panelAdvanced->SetBackgroundColour(wxColour(209, 235, 255));
    m_panelAdvanced->Enable(!pagesLocked);
    m_notebook->AddPage(m_panelAdvanced, Tr("Erweitert"), false);
    SetPageSizer(m_panelAdvanced, BuildPageAdvanced());

    m_panelLog = new PagePanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_panelLog->SetBackgroundColour(wxColour(209, 235, 255));
    m_panelLog->Enable(!pagesLocked);
    m_notebook->AddPage(m_panelLog, Tr("Log und Alarme"), false);
    SetPageSizer(m_panelLog, BuildPageLog());

    m_panelFWUpdate = new PagePanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The font is set before BuildPageUpdate() creates the controls. Unlike the other pages, this
    // one does not depend on pagesLocked, so it stays usable while they are disabled.
    m_panelFWUpdate->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString));
    m_panelFWUpdate->SetBackgroundColour(wxColour(209, 235, 255));
    m_notebook->AddPage(m_panelFWUpdate, Tr("Update"), false);
    SetPageSizer(m_panelFWUpdate, BuildPageUpdate());

    fgSizer64->Add(m_notebook, 0, wxEXPAND, 5);

    fgSizerAll->Add(fgSizer64, 1, wxEXPAND, 5);

    // The sizer must be set and the pages built before SetStartSize(), because the frame's best
    // size is worked out from them.
    this->SetSizer(fgSizerAll);
    SetStartSize(size);
    this->Layout();
    // GTK styles, measures and lays out the parameter pages not shown at
    // the start, most of the window's controls, only when each is first
    // shown. The update page has a font of its own, and wxWidgets measures
    // its fields again once GTK has applied that font: laid out only when
    // first shown, its fields would take that later, taller size. It is
    // laid out with the window, as it always was.
    LayOutWhenFirstShown(m_notebook, {m_panelSpecial, m_panelAdvanced, m_panelLog});

    // Comes last because the controls named in Connections() must exist by now. It also keeps
    // events raised during the build, such as a page change, from reaching a handler while the
    // derived class is not yet constructed and its overrides would not run.
    BindEvents();
}

// Called by the scrolling code with the distance the content has to move. Instead of shifting the
// child windows one by one, it moves the sizer's origin and lets the sizer place them again.
// Scrolling down by one step of 10 pixels gives dy = -10, so a sizer at (0, 0) goes to (0, -10)
// and the controls move up by 10. The size passed on is unchanged, so nothing is stretched.
void PagePanel::ScrollWindow(int dx, int dy, const wxRect*)
{
    // The scroll position is not yet updated here: move the page's sizer by
    // the distance scrolled.
    if (wxSizer* sizer = GetSizer())
        sizer->SetDimension(sizer->GetPosition() + wxPoint(dx, dy), sizer->GetSize());
    // Repaints the whole page, as the rectangle argument is ignored. A page without a sizer gets
    // just this repaint.
    Refresh();
}

// wxWidgets calls this when a window is created with the page as its parent, so the page builders
// need not call KeepHiddenTextChar() for their controls themselves. It covers direct children; a
// control on a nested panel is added to that panel instead.
void PagePanel::AddChild(wxWindowBase* child)
{
    // The base class goes first, so the child is already in the page's list when the helper
    // receives it. The downcast holds because wxWidgets windows derive from wxWindow, not directly
    // from wxWindowBase.
    wxScrolled<wxPanel>::AddChild(child);
    KeepHiddenTextChar(static_cast<wxWindow*>(child));
}

// Reached through Enable(), for instance when the constructor locks the pages.
void PagePanel::DoEnable(bool enable)
{
    // The base class must run first: it changes the state of the native widget, and
    // KeepScrollBarsEnabled() then acts on the result. Enabling needs no such step.
    wxScrolled<wxPanel>::DoEnable(enable);
    if (!enable)
        KeepScrollBarsEnabled(this);
}

#ifdef __WXGTK3__
// Passes the style on if the page has a foreground colour or a font of its own. A page with
// nothing but a background colour skips the base call; the update page, which is given a font in
// the constructor, goes through it.
void PagePanel::DoApplyWidgetStyle(GtkRcStyle* style)
{
    if (m_hasFgCol || m_hasFont)
        wxScrolled<wxPanel>::DoApplyWidgetStyle(style);
}
#endif

// Takes the kPageLabelStyle bits off the labels again once a page is built. It walks through all
// levels below the window, so labels on nested panels are reached too, and the recursion ends at
// windows without children.
void LetLabelsFollowText(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        // Masks out just those bits and writes the remaining flags back, so alignment and other
        // styles survive. A label built without them keeps its flags as they are.
        if (wxStaticText* label = wxDynamicCast(child, wxStaticText))
            label->SetWindowStyleFlag(label->GetWindowStyleFlag() & ~kPageLabelStyle);
        LetLabelsFollowText(child);
    }
}

namespace {

// Measures the radio controls on `page` (built at kRadioMeasuredWithPage)
// and gives them their own size, as controls built at the default size have.
void MeasureRadios(wxWindow* page)
{
    // Looks at direct children and does not descend, unlike LetLabelsFollowText(). A radio control
    // placed on a nested panel would not be measured here.
    for (wxWindow* child : page->GetChildren())
        if (wxDynamicCast(child, wxRadioBox) || wxDynamicCast(child, wxRadioButton))
            child->SetInitialSize();
}

}  // namespace

// Sets the page's top sizer on its panel, lays the panel out and fits it.
void MainFrame::SetPageSizer(PagePanel* page, wxSizer* top)
{
    // The labels and radio controls come first, because Layout() and Fit() work with the sizes
    // they report. Layout() places the controls through the window's sizer, so SetSizer() has to
    // precede it. Fit() then brings the page to the smallest size that holds its content.
    LetLabelsFollowText(page);
    MeasureRadios(page);
    page->SetSizer(top);
    page->Layout();
    top->Fit(page);
}

// GTK's controls are larger than the layout was drawn for, so at its first size some
// pages would be cut. The frame starts at the given size or, where that is
// too small, at the size that shows the largest page whole; never larger
// than the display's work area. Only then do the pages become scrollable:
// where the work area is too small, or the user makes the window smaller,
// a page scrolls instead of being cut.
void MainFrame::SetStartSize(const wxSize& designed)
{
    // While no page scrolls, the frame's best size holds every page whole.
    const wxSize whole = GetBestSize();
    // The area of the display the frame is on, without the space taken by task bars or panels.
    const wxRect workArea = wxDisplay(this).GetClientArea();
    // Just the size of the work area enters here. The frame's position is left as it was given to
    // the constructor.
    SetSize(FrameStartSize(designed, whole, workArea.GetSize()));

    // Must follow the measuring above. Once a page can scroll, its best size no longer has to
    // cover its whole content, and the frame could start too small.
    PagePanel* const pages[] = {m_panelGeneral, m_panelSpecial, m_panelAdvanced, m_panelLog, m_panelFWUpdate};
    for (PagePanel* page : pages) {
        // One scroll step is 10 pixels in both directions.
        page->SetScrollRate(10, 10);
        // Takes the scrollable area from the sizer's minimum size without resizing the page. With
        // content 650 pixels high on a page 400 pixels high, 250 pixels are out of view, which is
        // 25 steps of 10.
        page->FitInside();
        LetNotebookPageShrink(page);
    }
    // The best size may still be cached from the time when no page scrolled. Dropping it makes the
    // next layout ask the notebook again.
    m_notebook->InvalidateBestSize();
}

// Builds one column of six items on m_panel8. The controls are children of the panel, not of the
// static boxes, so a box frames its controls through its sizer alone.
void MainFrame::BuildLeftPanel()
{
    // Declared with 4 rows, but it holds six items; wxWidgets 3.2 asserts on
    // that, so the rows are left for the sizer to derive (same layout).
    wxFlexGridSizer* fgSizer62;
    fgSizer62 = new wxFlexGridSizer(0, 1, 0, 0);
    fgSizer62->SetFlexibleDirection(wxBOTH);
    fgSizer62->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    wxStaticBoxSizer* sbSizer1811;
    // The sizer owns its static box, so the box is not deleted separately. The same holds for the
    // other boxes below.
    sbSizer1811 = new wxStaticBoxSizer(new wxStaticBox(m_panel8, wxID_ANY, Tr("Transaktionen")), wxVERTICAL);

    wxFlexGridSizer* fgSizer12;
    fgSizer12 = new wxFlexGridSizer(4, 1, 0, 0);
    fgSizer12->SetFlexibleDirection(wxBOTH);
    fgSizer12->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_ALL);

    m_buttonConnect = new wxButton(m_panel8, wxID_ANY, Tr("Verbinden"), wxDefaultPosition, wxDefaultSize, 0);
    // Fixes the width and leaves the height to the control. A minimum width replaces the best
    // width, so a longer translated label does not widen the button. With the 5 pixel border on
    // both sides it takes up 120 pixels.
    m_buttonConnect->SetMinSize(wxSize(110, -1));

    fgSizer12->Add(m_buttonConnect, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_buttonRead = new wxButton(m_panel8, wxID_ANY, Tr("lese Werte"), wxDefaultPosition, wxDefaultSize, 0);
    // Read and write start disabled, which leaves the connect button as the one to press first.
    m_buttonRead->Enable(false);
    m_buttonRead->SetMinSize(wxSize(110, -1));

    fgSizer12->Add(m_buttonRead, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_buttonWrite = new wxButton(m_panel8, wxID_ANY, Tr("schreibe Werte"), wxDefaultPosition, wxDefaultSize, 0);
    m_buttonWrite->Enable(false);
    m_buttonWrite->SetMinSize(wxSize(110, -1));

    fgSizer12->Add(m_buttonWrite, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    bSizerUserView = new wxBoxSizer(wxVERTICAL);

    m_checkBoxUserView = new wxCheckBox(m_panel8, wxID_ANY, Tr("User Sicht"), wxDefaultPosition, wxDefaultSize, 0);
    bSizerUserView->Add(m_checkBoxUserView, 0, wxALL, 5);

    fgSizer12->Add(bSizerUserView, 1, 0, 5);

    sbSizer1811->Add(fgSizer12, 1, 0, 5);

    // The column is as wide as its widest item, and wxEXPAND brings the boxes to that common
    // width. The proportion of 1 has a meaning in box sizers, not in this grid.
    fgSizer62->Add(sbSizer1811, 1, wxALL | wxEXPAND, 5);

    sbSizerOnlineVerbindung = new wxStaticBoxSizer(new wxStaticBox(m_panel8, wxID_ANY, Tr("Online Verbindung")), wxVERTICAL);

    // Centring and expanding at once asserts on wxWidgets 3.2; expanding
    // already fills the width, so the centring is dropped.
    m_buttonDataProtect = new wxButton(m_panel8, wxID_ANY, Tr("Datenschutz Info"), wxDefaultPosition, wxDefaultSize, 0);
    // In this vertical box sizer the proportion of 1 gives spare height to this button. The one
    // below is added with 0 and keeps its own height.
    sbSizerOnlineVerbindung->Add(m_buttonDataProtect, 1, wxALL | wxEXPAND, 5);

    m_buttonPCToolUpdate = new wxButton(m_panel8, wxID_ANY, Tr("Update PC-Tool"), wxDefaultPosition, wxDefaultSize, 0);
    sbSizerOnlineVerbindung->Add(m_buttonPCToolUpdate, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    fgSizer62->Add(sbSizerOnlineVerbindung, 1, wxALL | wxEXPAND, 5);

    wxStaticBoxSizer* sbSizer181;
    sbSizer181 = new wxStaticBoxSizer(new wxStaticBox(m_panel8, wxID_ANY, Tr("Fortschritt")), wxVERTICAL);

    m_fgSizerLogo2 = new wxFlexGridSizer(1, 1, 0, 0);
    m_fgSizerLogo2->SetFlexibleDirection(wxBOTH);
    m_fgSizerLogo2->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // With a range of 100 the value reads as per cent: 25 fills a quarter of the bar.
    m_gaugeProcessing = new wxGauge(m_panel8, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_gaugeProcessing->SetValue(0);
    m_fgSizerLogo2->Add(m_gaugeProcessing, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    sbSizer181->Add(m_fgSizerLogo2, 1, wxALL | wxEXPAND, 5);

    fgSizer62->Add(sbSizer181, 1, wxALL | wxEXPAND, 5);

    wxStaticBoxSizer* sbSizer27;
    sbSizer27 = new wxStaticBoxSizer(new wxStaticBox(m_panel8, wxID_ANY, Tr("Verbindung")), wxVERTICAL);

    m_textCtrlStatusSmall = new wxTextCtrl(m_panel8, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    // A length of 0 means no limit on the text. The serial number field below is set up the same
    // way.
    m_textCtrlStatusSmall->SetMaxLength(0);
    UseStatusTextColour(m_textCtrlStatusSmall);
    sbSizer27->Add(m_textCtrlStatusSmall, 1, wxALL | wxEXPAND, 5);

    fgSizer62->Add(sbSizer27, 1, wxALL | wxEXPAND, 5);

    wxStaticBoxSizer* sbSizer271;
    sbSizer271 = new wxStaticBoxSizer(new wxStaticBox(m_panel8, wxID_ANY, Tr("Ser. Nr.")), wxVERTICAL);

    // Shown as long as no other text has been written into the field.
    m_textCtrlSerialNr = new wxTextCtrl(m_panel8, wxID_ANY, Tr("????"), wxDefaultPosition, wxDefaultSize, 0);
    m_textCtrlSerialNr->SetMaxLength(0);
    m_textCtrlSerialNr->SetToolTip(Tr("Seriennummer"));

    sbSizer271->Add(m_textCtrlSerialNr, 1, wxALL | wxEXPAND, 5);

    fgSizer62->Add(sbSizer271, 0, wxALL | wxEXPAND, 5);

    wxFlexGridSizer* fgSizer57;
    fgSizer57 = new wxFlexGridSizer(2, 2, 0, 0);
    fgSizer57->SetFlexibleDirection(wxBOTH);
    fgSizer57->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    wxFlexGridSizer* fgSizer391;
    fgSizer391 = new wxFlexGridSizer(2, 1, 0, 0);
    fgSizer391->SetFlexibleDirection(wxBOTH);
    fgSizer391->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_panelLogo = new wxPanel(m_panel8, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_panelLogo->SetBackgroundColour(wxColour(0, 0, 0));
    // The panel gets no children or sizer here, so it has no content to take a size from. This
    // minimum keeps its place free: 140 by 211 pixels with the 5 pixel border on all sides.
    m_panelLogo->SetMinSize(wxSize(130, 201));

    fgSizer391->Add(m_panelLogo, 1, wxALL | wxEXPAND, 5);

    fgSizer57->Add(fgSizer391, 1, wxEXPAND, 5);

    fgSizer62->Add(fgSizer57, 1, wxEXPAND | wxALIGN_CENTER_HORIZONTAL, 5);

    // Done once the six items are in place, since Fit() sizes the panel to what they need. The
    // panel sits in a column of the frame's layout that does not grow, so a wider window gives its
    // extra width to the notebook.
    m_panel8->SetSizer(fgSizer62);
    m_panel8->Layout();
    fgSizer62->Fit(m_panel8);
}

///////////////////////////////////////////////////////////////////////////
// Event wiring
///////////////////////////////////////////////////////////////////////////

namespace {

// The id of the n-th entry of a menu of the frame's menu bar.
template <int Menu, int Item>
int MenuItemId(MainFrame& frame)
{
    // The entries are created with wxID_ANY and get their ids at run time, so the id is looked up
    // by position: <0, 2> yields that of the exit entry. The numbers are template arguments
    // because a Connection stores a plain function pointer, which cannot carry data. The positions
    // must exist, as no step of the chain is checked for null.
    return frame.GetMenuBar()->GetMenu(Menu)->FindItemByPosition(Item)->GetId();
}

// Source for the menu entries. Their events arrive at the frame, where the id tells them apart.
wxEvtHandler* TheFrame(MainFrame& frame)
{
    return &frame;
}

// For events bound on the control itself, where the source already identifies the sender and no id
// has to be filtered.
int AnyId(MainFrame&)
{
    return wxID_ANY;
}

}  // namespace

// Packs a connection of one event class into the common Connection type, so that handlers with
// different event arguments fit into a single list. The template ties the event type to the
// handler's argument: a handler with the wrong event class does not compile.
template <class Event>
MainFrame::Connection MainFrame::Wire(wxEvtHandler* (*source)(MainFrame&), int (*id)(MainFrame&),
                                      const wxEventTypeTag<Event>& type, void (MainFrame::*handler)(Event&))
{
    // The same function binds and unbinds, because Unbind() finds a binding only if type, id,
    // handler and sink match those given to Bind(). The event type is copied into it, since the
    // list outlives the arguments, such as the local array of scroll types.
    return {source, id, [type, handler](wxEvtHandler& from, int winid, MainFrame& sink, bool bind) {
                if (bind)
                    from.Bind(type, handler, &sink, winid);
                else
                    from.Unbind(type, handler, &sink, winid);
            }};
}

// Single table of the wiring, built anew for each call and read by both BindEvents() and
// UnbindEvents(). A new control needs just one entry here to be bound and released alike. The
// entries hold functions that look up the source, not the control pointers themselves.
std::vector<MainFrame::Connection> MainFrame::Connections()
{
    // A control's event is bound on the control itself, with the frame
    // as the sink; the handlers are reached through pointers to the virtual
    // members, so the most derived override runs.
#define ZOR_CONTROL(member) [](MainFrame& f) -> wxEvtHandler* { return f.member; }, AnyId
    // ZOR_CONTROL expands to two arguments, the source lookup and AnyId, so Wire() still receives
    // four. Some handlers serve several controls: OnSpinCtrlPwmFreqUpdated() is reached from
    // m_spinCtrlStartPwmFreq, m_spinCtrlPwmFreq, m_spinCtrlBeepLoud and m_spinCtrlPt1, so a change
    // for one of them affects the others. The wxEVT_TEXT entries also fire when code calls
    // SetValue() on the field, not just when the user types.
    std::vector<Connection> c = {
        Wire(TheFrame, MenuItemId<0, 0>, wxEVT_MENU, &MainFrame::OnMenuLoadClicked),
        Wire(TheFrame, MenuItemId<0, 1>, wxEVT_MENU, &MainFrame::OnMenuSaveClicked),
        Wire(TheFrame, MenuItemId<0, 2>, wxEVT_MENU, &MainFrame::OnMenuExitClicked),
        Wire(TheFrame, MenuItemId<1, 0>, wxEVT_MENU, &MainFrame::OnMenuConnection),
        Wire(TheFrame, MenuItemId<2, 0>, wxEVT_MENU, &MainFrame::OnMenuAbout),
        Wire(ZOR_CONTROL(m_buttonConnect), wxEVT_BUTTON, &MainFrame::OnButtonConnectClicked),
        Wire(ZOR_CONTROL(m_buttonRead), wxEVT_BUTTON, &MainFrame::OnButtonReadClicked),
        Wire(ZOR_CONTROL(m_buttonWrite), wxEVT_BUTTON, &MainFrame::OnButtonWriteClicked),
        Wire(ZOR_CONTROL(m_checkBoxUserView), wxEVT_CHECKBOX, &MainFrame::OnCheckBoxUserViewClicked),
        Wire(ZOR_CONTROL(m_buttonDataProtect), wxEVT_BUTTON, &MainFrame::onButtonDataProtectionClicked),
        Wire(ZOR_CONTROL(m_buttonPCToolUpdate), wxEVT_BUTTON, &MainFrame::onButtonPCToolUpdateClicked),
        Wire(ZOR_CONTROL(m_notebook), wxEVT_NOTEBOOK_PAGE_CHANGED, &MainFrame::onNotebookPageChanged),
        Wire(ZOR_CONTROL(m_radioBoxModeSetting), wxEVT_RADIOBOX, &MainFrame::OnRadioModeChanged),
        Wire(ZOR_CONTROL(m_radioBoxPowerCut), wxEVT_RADIOBOX, &MainFrame::OnRadioBoxPowerCutClicked),
        Wire(ZOR_CONTROL(m_checkBoxFixedVoltage), wxEVT_CHECKBOX, &MainFrame::OnCheckBoxFixedVoltageClicked),
        Wire(ZOR_CONTROL(m_textCtrlFixedVoltage), wxEVT_TEXT, &MainFrame::OnTextCtrlFixedVoltage),
        Wire(ZOR_CONTROL(m_radioBtnAccuNixx), wxEVT_RADIOBUTTON, &MainFrame::OnRadioButtonAccuNixxClicked),
        Wire(ZOR_CONTROL(m_radioBtnAccuLiFe), wxEVT_RADIOBUTTON, &MainFrame::OnRadioButtonLiFeClicked),
        Wire(ZOR_CONTROL(m_radioBtnAccuLiPo), wxEVT_RADIOBUTTON, &MainFrame::OnRadioButtonLiPoClicked),
        Wire(ZOR_CONTROL(m_radioBtnAccuLiPoHV), wxEVT_RADIOBUTTON, &MainFrame::OnRadioButtonLiHVClicked),
        Wire(ZOR_CONTROL(m_radioBtnAccuCustom), wxEVT_RADIOBUTTON, &MainFrame::OnRadioButtonAccuCustomClicked),
        Wire(ZOR_CONTROL(m_choiceTiming), wxEVT_CHOICE, &MainFrame::OnChoiceTimingSelected),
        Wire(ZOR_CONTROL(m_checkBoxAutotiming), wxEVT_CHECKBOX, &MainFrame::OnCheckBoxAutotimingClicked),
        Wire(ZOR_CONTROL(m_spinCtrlStartPwmFreq), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlPwmFreqUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlPwmFreq), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlPwmFreqUpdated),
        Wire(ZOR_CONTROL(m_checkBoxFreeWheel), wxEVT_CHECKBOX, &MainFrame::OnCheckBoxFreewheelClicked),
        Wire(ZOR_CONTROL(m_checkBoxFreeWheelAlwaysOn), wxEVT_CHECKBOX, &MainFrame::OnCheckBoxFreewheelClicked),
        Wire(ZOR_CONTROL(m_spinCtrlBeepLoud), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlPwmFreqUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlPwmMin), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlMinStartPwmUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlPwmMax), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlMaxStartPwmUpdated),
        Wire(ZOR_CONTROL(m_choiceStartupBehave), wxEVT_CHOICE, &MainFrame::OnChoiceStartupBehave),
        Wire(ZOR_CONTROL(m_choiceSpinnUp), wxEVT_CHOICE, &MainFrame::OnChoiceThrRespSelected),
        Wire(ZOR_CONTROL(m_spinCtrlThrRespStart), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlThrRespStartUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlThrRespRun), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlThrottleRespRunUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlThrRespFade), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlThrottleRespExpoUpdated),
        Wire(ZOR_CONTROL(m_buttonSpinUp), wxEVT_BUTTON, &MainFrame::OnShowSpinUpClicked),
    };
    // Each slider reaches its handler for all nine scroll event types.
    const wxEventTypeTag<wxScrollEvent> scrollTypes[] = {
        wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP,
        wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
        wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED,
    };
    // Adds nine entries for this slider, and the loop below nine for the other. One drag can raise
    // several of these types, so the handler has to cope with repeated calls for the same
    // position.
    for (const auto& t : scrollTypes)
        c.push_back(Wire(ZOR_CONTROL(m_sliderBECVoltage), t, &MainFrame::onSliderBec));
    for (const auto& t : scrollTypes)
        c.push_back(Wire(ZOR_CONTROL(m_sliderFANVoltage), t, &MainFrame::onSliderFan));
    // m_spinCtrlPoles has two entries, one for the spin event and one for changes of its text. No
    // two entries of the table share source, id and event type, so their order does not matter.
    Connection rest[] = {
        Wire(ZOR_CONTROL(m_radioBoxBrakeType), wxEVT_RADIOBOX, &MainFrame::OnRadioBoxBrakeClicked),
        Wire(ZOR_CONTROL(m_radioBoxRpm), wxEVT_RADIOBOX, &MainFrame::OnRadioBoxRpmClicked),
        Wire(ZOR_CONTROL(m_checkBoxGovStoreTeachedIn), wxEVT_CHECKBOX, &MainFrame::onGovStoreTeachedInClicked),
        Wire(ZOR_CONTROL(m_textCtrlMotConst), wxEVT_TEXT, &MainFrame::OnTextCtrlMotConstUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlPt1), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlPwmFreqUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlPoles), wxEVT_SPINCTRL, &MainFrame::onSpinControlPoles),
        Wire(ZOR_CONTROL(m_spinCtrlPoles), wxEVT_TEXT, &MainFrame::onSpinControlTextPoles),
        Wire(ZOR_CONTROL(m_spinCtrlMotPinTooths), wxEVT_SPINCTRL, &MainFrame::OnGearRatioChanged),
        Wire(ZOR_CONTROL(m_spinCtrlMainPinTooths), wxEVT_SPINCTRL, &MainFrame::OnGearRatioChanged),
        Wire(ZOR_CONTROL(m_buttonCalcRpm), wxEVT_BUTTON, &MainFrame::OnButtonRpmCalcClicked),
        Wire(ZOR_CONTROL(m_spinCtrlStZero), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlStZeroUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlStRange), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlRangeUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlPpmPeriod), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlRangeUpdated),
        Wire(ZOR_CONTROL(m_checkBoxEnaRev), wxEVT_CHECKBOX, &MainFrame::OnCheckBoxRevClicked),
        Wire(ZOR_CONTROL(m_textCtrlMotoKv), wxEVT_TEXT, &MainFrame::onTextChangedKvMech),
        Wire(ZOR_CONTROL(m_checkBoxUseFOC), wxEVT_CHECKBOX, &MainFrame::onGovStoreTeachedInClicked),
        Wire(ZOR_CONTROL(m_checkBoxTorqueControl), wxEVT_CHECKBOX, &MainFrame::OnTorqueTypeChoice),
        Wire(ZOR_CONTROL(m_spinCtrlFineCalibrationIOffsetFract), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlIOffsetFractUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlFineCalibrationIGain), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlIGainUpdated),
        Wire(ZOR_CONTROL(m_choiceTeleType), wxEVT_CHOICE, &MainFrame::OnChoiceTeleType),
        Wire(ZOR_CONTROL(m_SigInType), wxEVT_CHOICE, &MainFrame::OnSigInTypeChoice),
        Wire(ZOR_CONTROL(m_spinCtrlStZeroID2), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlStZeroUpdated),
        Wire(ZOR_CONTROL(m_spinCtrlStRangeID2), wxEVT_SPINCTRL, &MainFrame::OnSpinCtrlRangeUpdated),
        Wire(ZOR_CONTROL(m_checkBoxLockRCSetup), wxEVT_CHECKBOX, &MainFrame::OnCheckBoxLockSetupClicked),
        Wire(ZOR_CONTROL(m_buttonClearRxFails), wxEVT_BUTTON, &MainFrame::OnButtonClearClicked),
        Wire(ZOR_CONTROL(m_choiceFreqSi), wxEVT_CHOICE, &MainFrame::onChoiceRpmSi),
        Wire(ZOR_CONTROL(m_buttonCalibrateToMinimum), wxEVT_BUTTON, &MainFrame::onButtonCalibrateToMinimumClicked),
        Wire(ZOR_CONTROL(m_button93), wxEVT_BUTTON, &MainFrame::onButtonResetClicked),
        Wire(ZOR_CONTROL(m_buttonRegisterUpdateOnline), wxEVT_BUTTON, &MainFrame::onButtonRegUpdClicked),
        Wire(ZOR_CONTROL(m_buttonLoadFileManual), wxEVT_BUTTON, &MainFrame::onButtonLoadFileManualClicked),
        Wire(ZOR_CONTROL(m_checkBoxPreserveConfig), wxEVT_CHECKBOX, &MainFrame::onCheckBoxPreserveConfigClicked),
        Wire(ZOR_CONTROL(m_checkBoxForceRecoverFirmware), wxEVT_CHECKBOX, &MainFrame::onCheckboxRecoveryClicked),
        Wire(ZOR_CONTROL(m_buttonUpdate), wxEVT_BUTTON, &MainFrame::OnButtonUpdateClicked),
    };
    // Moves the entries over, which spares copying the stored functions. The array is not read
    // afterwards.
    c.insert(c.end(), std::make_move_iterator(std::begin(rest)), std::make_move_iterator(std::end(rest)));
#undef ZOR_CONTROL
    return c;
}

void MainFrame::BindEvents()
{
    // The list lives until the loop ends. The bindings outlast it, as the event handlers keep
    // their own copies of handler and sink.
    for (const Connection& c : Connections()) {
        wxEvtHandler* source = c.source(*this);
        // A null control raises an assertion in debug builds and is skipped, so the remaining
        // entries are still bound.
        wxCHECK2_MSG(source, continue, "a wired control was not created");
        c.wire(*source, c.id(*this), *this, true);
    }
}

// Undoes BindEvents() by running the same table with false.
void MainFrame::UnbindEvents()
{
    // Sources and menu ids are looked up again here, so the controls must still exist, and the
    // menu bar must hold the same entries at the same positions as when they were bound.
    for (const Connection& c : Connections()) {
        wxEvtHandler* source = c.source(*this);
        wxCHECK2_MSG(source, continue, "a wired control was not created");
        c.wire(*source, c.id(*this), *this, false);
    }
}

MainFrame::~MainFrame()
{
    // Has to happen in this body: the child windows are destroyed later, by the base class
    // destructors. Events they raise on the way down would otherwise reach handlers of a frame
    // whose derived part is already gone.
    UnbindEvents();
}
