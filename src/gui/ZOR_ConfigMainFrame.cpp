// The main window: construction, destruction, and what the session asks of
// the window (its view applied to the controls, the timer, the pages, the
// COM-port dialog).
#include "ZOR_ConfigMainFrame.h"

#include "ConfigDialogComm.h"
#include "ControllerTypes.h"
#include "HomeDir.h"
#include "PortalSettings.h"
#include "Resources.h"
#include "Tr.h"
#include "WxUserPrompts.h"
#include "wxHelperFuncs.h"

#include <wx/app.h>
#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>

wxDEFINE_EVENT(MyWorkerThreadEvent, wxThreadEvent);

namespace {

// A session's first view has the parameter pages locked (no controller
// read yet); the pages are built that way, the view decides afterwards.
bool PagesLockedAtStart()
{
    return !SessionView().pagesEnabled;
}

wxColour ToColour(const std::optional<Rgb>& c)
{
    return c ? wxColour(c->r, c->g, c->b) : wxNullColour;
}

wxString Utf8(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

// A text field's content: replaced, or extended when the new text only adds
// to what it shows (the status text and the update log grow line by line).
// What it shows is read from the control: the layout's own text (a greeting,
// "unbekannt") is there until the session first writes the field.
void ShowText(wxTextCtrl* ctrl, const std::string& text)
{
    const std::string shown = ctrl->GetValue().utf8_string();
    if (shown == text)
        return;
    if (text.size() > shown.size() && text.compare(0, shown.size(), shown) == 0) {
        ctrl->AppendText(Utf8(text.substr(shown.size())));
        return;
    }
    ctrl->Clear();
    ctrl->SetValue(Utf8(text));
}

} // namespace

ZOR_ConfigMainFrame::StartHooks& ZOR_ConfigMainFrame::TestStartHooks()
{
    static StartHooks hooks;
    return hooks;
}

SessionSetup ZOR_ConfigMainFrame::SetupForNewWindow()
{
    const std::optional<PortalClient>& test = TestPortal();
    SessionSetup setup(test ? *test : PortalClient(PortalSettingsAtStart()));
    setup.timing = TestStartHooks().runTiming;
    setup.startThread = TestStartHooks().startThread;
    setup.configPath = get_config_dir();
    setup.updatePath = get_update_dir();
    const wxString app = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    setup.errorCaption = (app + wxT(" Error")).utf8_string();
    const std::optional<int> doubleClick = TestStartHooks().doubleClickMs;
    setup.connectClickGuard =
        DoubleClickInterval(doubleClick ? *doubleClick : wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC));
    return setup;
}

ZOR_ConfigMainFrame::ZOR_ConfigMainFrame(wxWindow* parent)
    : MainFrame(parent, wxID_ANY, Tr("Velorin"), wxDefaultPosition, wxSize(1074, 780),
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL, PagesLockedAtStart())
{
    const StartHooks hooks = TestStartHooks();

    // The controls' first states.
    m_checkBoxF3CAuro->Enable(false);
    m_checkBoxUserView->SetValue(true);
    bSizerUserView->ShowItems(false);
    bSizerUserView->Layout();
    m_spinCtrlPpmPeriod->Enable(false);
    m_buttonConnect->SetToolTip(wxString::FromUTF8("Hier Klicken und Regler/Gerät anklemmen"));
    m_buttonRead->SetToolTip(wxString::FromUTF8("Lese Konfigurationseinstellungen vom Gerät"));
    m_buttonWrite->SetToolTip(wxString::FromUTF8("Scheibe alle Einstellungen ins Gerät zurück"));
    SetUpdateMailAddress(wxString::FromUTF8(m_Session.Portal().Settings().update_mail_address));
    for (wxTextCtrl* text : {m_textCtrlStatusSmall, m_textCtrlStatus, m_textCtrlFWVersion, m_textCtrlVersionU,
                             m_textCtrlHW_AmpCalib, m_textCtrlRxFails, m_textCtrlOverCurrents, m_textCtrlOvertemp,
                             m_textCtrlSerialU, m_textCtrlType})
        text->SetEditable(false);
    m_textCtrlStatusSmall->SetCursor(wxNullCursor);

    // The logo at the bottom of the left panel. One that cannot be decoded
    // leaves it empty, without a message.
    wxBitmap logo;
    {
        wxLogNull noLog;
        logo = _wxGetBitmapFromMemory(logo_jpg_c, static_cast<int>(logo_jpg_c_len));
    }
    m_bitmapLogo = new wxStaticBitmap(m_panelLogo, wxID_ANY, logo, wxDefaultPosition, wxDefaultSize, 0,
                                      wxT("staticBitmap"));
    m_bitmapLogo->Enable(false);

    // The parameter pages: the user view, the preset tables.
    DisplayAllSettings(false);
    DisableMultiChannelFunc();
    FillPresetTables();

    // The session's events, the timer, the close button.
    Bind(MyWorkerThreadEvent, &ZOR_ConfigMainFrame::OnThreadEndEvent, this);
    Bind(wxEVT_TIMER, &ZOR_ConfigMainFrame::OnTimerEvent, this, TIMER_EVENT_ID);
    Bind(wxEVT_CLOSE_WINDOW, &ZOR_ConfigMainFrame::OnCloseWindow, this);
    // Also a close request that comes while a box is open.
    WatchCloseRequests(this);
    m_hyperlinkMailTo->Bind(wxEVT_HYPERLINK, &ZOR_ConfigMainFrame::onHyperlinkMailToClicked, this);

    // The news request decides online or offline mode; the first run opens
    // the port named in comm.cfg.
    if (hooks.quiet)
        m_Session.StartOffline();
    else if (hooks.newsAnswer)
        m_Session.Start(PortalPostResult{true, *hooks.newsAnswer}, true);
    else
        m_Session.Start(std::nullopt, true);
}

ZOR_ConfigMainFrame::~ZOR_ConfigMainFrame()
{
    // The worker and the portal requests see the stop within a fraction of
    // a second; nothing they use goes away before they have ended.
    m_timer.Stop();
    m_Session.Shutdown();
}

// ---------------------------------------------------------------------------
// What the session asks of the window
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::Wake()
{
    // Any thread. One wake-up at a time is enough: the handler takes
    // everything that waits.
    if (!m_WakePending.exchange(true))
        wxQueueEvent(this, new wxThreadEvent(MyWorkerThreadEvent));
}

void ZOR_ConfigMainFrame::ApplyView(const SessionView& v)
{
    const bool first = !m_AppliedOnce;
    const SessionView& a = m_Applied;
    auto enable = [&](wxWindow* w, bool now, bool before) {
        if (first || now != before)
            w->Enable(now);
    };
    auto text = [&](wxTextCtrl* w, const TextView& now, const TextView& before) {
        if (first || now.background != before.background)
            SetTextBackground(w, ToColour(now.background));
        if (first ? !now.text.empty() : now.text != before.text)
            ShowText(w, now.text);
        if (now.background && (first || now.text != before.text))
            SetTextBackground(w, ToColour(now.background));
    };
    auto plain = [&](wxTextCtrl* w, const std::string& now, const std::string& before) {
        if (first ? !now.empty() : now != before)
            ShowText(w, now);
    };

    // Left panel.
    if (first || v.connect.label != a.connect.label)
        m_buttonConnect->SetLabel(Utf8(v.connect.label));
    enable(m_buttonConnect, v.connect.enabled, a.connect.enabled);
    // A firmware download blocks what would cut it off.
    const bool blocked = v.downloadRunning;
    const bool wasBlocked = a.downloadRunning;
    enable(m_buttonRead, v.readEnabled && !blocked, a.readEnabled && !wasBlocked);
    enable(m_buttonWrite, v.writeEnabled && !blocked, a.writeEnabled && !wasBlocked);
    enable(m_buttonLoadFileManual, v.loadFileEnabled && !blocked, a.loadFileEnabled && !wasBlocked);
    enable(m_buttonDataProtect, v.dataProtectEnabled && !blocked, a.dataProtectEnabled && !wasBlocked);
    const bool menus = v.fileMenusEnabled && !blocked;
    if (first || menus != (a.fileMenusEnabled && !wasBlocked))
        for (std::size_t i = 0; i < 3; ++i)
            m_menuFile->FindItemByPosition(i)->Enable(menus);
    text(m_textCtrlStatusSmall, v.statusSmall, a.statusSmall);
    plain(m_textCtrlSerialNr, v.serialNr, first ? std::string("????") : a.serialNr);
    if (first || v.gauge != a.gauge)
        m_gaugeProcessing->SetValue(v.gauge);
    enable(m_panelLogo, v.logoPanelEnabled, a.logoPanelEnabled);
    enable(m_bitmapLogo, v.logoEnabled, a.logoEnabled);

    // Parameter pages.
    if (first || v.pagesEnabled != a.pagesEnabled)
        LockPages(v.pagesEnabled, true);
    if (first || v.generalPageEnabled != a.generalPageEnabled)
        SetPageLocked(m_panelGeneral, !v.generalPageEnabled, true);
    // The layout's greeting stays until the session writes its first text.
    if (first || v.status.background != a.status.background)
        SetTextBackground(m_textCtrlStatus, ToColour(v.status.background));
    if (!first && v.status.text != a.status.text) {
        ShowText(m_textCtrlStatus, v.status.text);
        if (v.status.background)
            SetTextBackground(m_textCtrlStatus, ToColour(v.status.background));
    }
    plain(m_textCtrlType, v.type, a.type);
    plain(m_textCtrlFWVersion, v.fwVersion, a.fwVersion);

    // Page "Update".
    text(m_textCtrlInfo_U, v.info, a.info);
    text(m_textCtrlVersionU, v.versionU, a.versionU);
    plain(m_textCtrlSerialU, v.serialU, a.serialU);
    enable(m_textCtrlSerialU, v.serialUEnabled, a.serialUEnabled);
    plain(m_textCtrlFwType, v.fwType, a.fwType);
    plain(m_textCtrlVersionActual, v.versionActual, first ? std::string("unbekannt") : a.versionActual);
    if (first ? v.versionAvail.text != "nicht vorh." : v.versionAvail.text != a.versionAvail.text)
        ShowText(m_textCtrlVersionAvail, v.versionAvail.text);
    if (first || v.versionAvail.background != a.versionAvail.background || v.versionAvail.text != a.versionAvail.text)
        SetTextBackground(m_textCtrlVersionAvail, ToColour(v.versionAvail.background));
    if (first || v.file != a.file)
        m_textCtrlFile->SetValue(Utf8(v.file));
    if (first || v.fileFieldEnabled != a.fileFieldEnabled) {
        m_textCtrlFile->Enable(v.fileFieldEnabled);
        m_textCtrlFile->SetEditable(false);
    }
    enable(m_buttonUpdate, v.updateEnabled, a.updateEnabled);
    if (first || v.updateColour != a.updateColour)
        m_buttonUpdate->SetBackgroundColour(ToColour(v.updateColour));
    enable(m_buttonRegisterUpdateOnline, v.registerEnabled, a.registerEnabled);
    if (first || v.preserveChecked != a.preserveChecked)
        m_checkBoxPreserveConfig->SetValue(v.preserveChecked);
    enable(m_checkBoxPreserveConfig, v.preserveEnabled, a.preserveEnabled);
    if (first || v.recoveryChecked != a.recoveryChecked)
        m_checkBoxForceRecoverFirmware->SetValue(v.recoveryChecked);
    if (first || v.mailUrl != a.mailUrl)
        m_hyperlinkMailTo->SetURL(Utf8(v.mailUrl));
    enable(m_hyperlinkMailTo, v.mailEnabled, a.mailEnabled);
    if (first || v.mailVisible != a.mailVisible) {
        m_hyperlinkMailTo->Show(v.mailVisible);
        fgSizerAppUpdateGlob->Layout();
    }

    m_Applied = v;
    m_AppliedOnce = true;
}

void ZOR_ConfigMainFrame::ArmTimer(int ms)
{
    m_timer.StartOnce(m_TimerScale == 1.0 ? ms : std::max(1, static_cast<int>(ms * m_TimerScale + 0.5)));
}

void ZOR_ConfigMainFrame::StopTimer()
{
    m_timer.Stop();
}

ViewFacts ZOR_ConfigMainFrame::Facts()
{
    ViewFacts f;
    f.updatePageShown = m_notebook->GetSelection() == kUpdatePage;
    f.mailLinkVisited = m_hyperlinkMailTo->GetVisited();
    return f;
}

EEConfig ZOR_ConfigMainFrame::ShowRecord(const EEConfig& record)
{
    Config = record;
    CopyValuesToWidgets();
    CheckCompat();
    return Config;
}

EEConfig ZOR_ConfigMainFrame::ShowLoadedRecord(const EEConfig& record)
{
    // A file's record may use the whole range, whatever controller was
    // connected before.
    m_spinCtrlCurLimit->SetRange(1, 655);
    Config = record;
    CopyValuesToWidgets();
    return Config;
}

void ZOR_ConfigMainFrame::ApplyModel(std::uint32_t type, std::uint32_t variant, ModelPart part)
{
    ApplyModelSettings(LookupFirmwareType(type, variant, m_HW_Fileheader), part);
}

void ZOR_ConfigMainFrame::ForgetModel()
{
    m_RekupPossible = 0;
    m_CurLimitFakt = 1;
}

bool ZOR_ConfigMainFrame::PortDialog(bool modeless)
{
    // One COM-port dialog at a time.
    if (m_PortDialog) {
        m_PortDialog->Raise();
        return false;
    }
    if (modeless) {
        ConfigDialogComm* dlg = new ConfigDialogComm(nullptr);
        dlg->GetComPorts();
        m_PortDialog = dlg;
        dlg->Show();
        return false;
    }
    ConfigDialogComm dlg(nullptr);
    dlg.GetComPorts();
    m_PortDialog = &dlg;
    const int code = PromptModal("ConfigDialogComm", &dlg);
    m_PortDialog = nullptr;
    return code == wxID_OK;
}

void ZOR_ConfigMainFrame::EndProgram()
{
    Close(true);
}
