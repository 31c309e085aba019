// The main window controller: construction, destruction, and the operations
// that mark the record and the connection state.
#include "ZOR_ConfigMainFrame.h"
#include "wxHelperFuncs.h"

#include "PortalLinks.h"
#include "Resources.h"
#include "RunBody.h"
#include "UpdateFile.h"
#include "Tr.h"
#include "UserPrompts.h"
#include "WxUserPrompts.h"

#include <wx/cursor.h>
#include <wx/hyperlink.h>
#include <wx/log.h>

namespace {

const wxColour kGreen(0, 255, 0);
const wxColour kRed(255, 0, 0);
const wxColour kWhite(255, 255, 255);

} // namespace

ZOR_ConfigMainFrame::StartHooks& ZOR_ConfigMainFrame::TestStartHooks()
{
    static StartHooks hooks;
    return hooks;
}

void ZOR_ConfigMainFrame::ShowText(wxTextCtrl* ctrl, const wxString& text)
{
    ctrl->Clear();
    ctrl->SetValue(text);
}

ZOR_ConfigMainFrame::ZOR_ConfigMainFrame(wxWindow* parent)
    // 1. The layout, built completely.
    : MainFrame(parent, wxID_ANY, Tr("Velorin"), wxDefaultPosition, wxSize(1074, 780),
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL)
// 2. RThread: no thread yet; the strings start empty.
{
    const StartHooks hooks = TestStartHooks();
    m_RunTiming = hooks.runTiming;

    // 3. The logo. One that cannot be decoded leaves the logo empty, without
    // a message.
    wxBitmap logo;
    {
        wxLogNull noLog;
        logo = _wxGetBitmapFromMemory(logo_jpg_c, static_cast<int>(logo_jpg_c_len));
    }
    // 4.
    m_checkBoxF3CAuro->Enable(false);
    m_OnlineUpdateActive = true;
    // 5. The user view.
    m_checkBoxUserView->SetValue(true);
    bSizerUserView->ShowItems(false);
    bSizerUserView->Layout();
    m_spinCtrlPpmPeriod->Enable(false);
    DisplayAllSettings(false);
    // 6.
    m_Baud = 9600;
    // 7.
    m_bitmapLogo = new wxStaticBitmap(m_panelLogo, wxID_ANY, logo, wxDefaultPosition, wxDefaultSize, 0,
                                      wxT("staticBitmap"));
    m_bitmapLogo->Enable(false);
    // 8.
    m_buttonConnect->Enable(true);
    m_gaugeValue = 0;
    // 9.
    m_buttonConnect->SetToolTip(wxString::FromUTF8("Hier Klicken und Regler/Gerät anklemmen"));
    m_buttonRead->SetToolTip(wxString::FromUTF8("Lese Konfigurationseinstellungen vom Gerät"));
    m_buttonWrite->SetToolTip(wxString::FromUTF8("Scheibe alle Einstellungen ins Gerät zurück"));
    SetUpdateMailAddress(wxString::FromUTF8(m_Portal.Settings().update_mail_address));
    // 10.
    m_textCtrlStatusSmall->SetEditable(false);
    m_textCtrlStatus->SetEditable(false);
    // 11. Worker events and the timer (not started).
    ConnectEvents();
    // Closing the window is refused while a firmware download runs.
    Bind(wxEVT_CLOSE_WINDOW, &ZOR_ConfigMainFrame::OnCloseWindow, this);
    m_hyperlinkMailTo->Bind(wxEVT_HYPERLINK, &ZOR_ConfigMainFrame::onHyperlinkMailToClicked, this);
    // 12.
    m_FixedBattCapEna = false;
    // 13.
    m_textCtrlStatusSmall->SetEditable(false);
    m_textCtrlStatus->SetEditable(false);
    m_textCtrlFWVersion->SetEditable(false);
    m_textCtrlVersionU->SetEditable(false);
    m_textCtrlHW_AmpCalib->SetEditable(false);
    m_textCtrlStatusSmall->SetCursor(wxNullCursor);
    m_textCtrlRxFails->SetEditable(false);
    m_textCtrlOverCurrents->SetEditable(false);
    m_textCtrlOvertemp->SetEditable(false);
    // 14.
    m_StringSW_Version.clear();
    m_FW_ValidForHW = false;
    // 15. The parameter pages are locked.
    DisableMultiChannelFunc();
    EnableAllPanels(false);
    // 16.
    m_force_firmware_update = false;
    // 17. The preset tables.
    FillPresetTables();
    // 18.
    m_reservedTeleType = -1;
    m_PowerBoxSysIntern = false;
    // 19.
    m_PortalURL = wxString::FromUTF8(PortalURL(m_Portal.Settings()));
    // 20.
    m_AccessKey.clear();
    // 21.
    m_buttonUpdate->Enable(false);
    m_buttonConnect->Enable(true);
    m_gaugeValue = 0;
    // 22.
    m_textCtrlStatus->SetEditable(false);
    m_textCtrlVersionU->SetEditable(false);
    m_textCtrlSerialU->SetEditable(false);
    m_textCtrlType->SetEditable(false);
    // 23.
    m_checkBoxPreserveConfig->SetValue(false);
    // 24.
    m_FirstConnect = true;
    m_TypeStr.clear();
    m_ActualFirmwareFilename.clear();
    // 25.
    m_buttonLoadFileManual->Enable(false);
    // 26.
    m_DoOnlineSearchCyclic = true;
    m_LinkStatusToTarget = LINK_DOWN;
    m_Com = nullptr;
    m_file_loaded = false;
    // 27. Online or offline.
    if (hooks.quiet) {
        m_OnlineUpdateActive = false;
        m_OnlineConnectActive = false;
        m_NoInternet = true;
    } else {
        ProbeNews(hooks.newsAnswer);
    }
    // 28.
    m_ConfigGotten = false;
    m_hyperlinkMailTo->Hide();
    // 29.
    InvalidateConfig();
    // 30. The first run opens the port named in comm.cfg.
    m_Command = DONE;
    if (!hooks.quiet)
        RestartHelperThread();
    // 31.
    m_buttonRegisterUpdateOnline->Enable(false);
    // 32.
    m_latest_mainstream_sw_version.clear();
    // 33.
    m_CurLimitFakt = 1;
    m_RekupPossible = 0;
    // 34.
    m_StringSerial = wxString::Format(wxT("%u"), 0u);
}

ZOR_ConfigMainFrame::~ZOR_ConfigMainFrame()
{
    // A worker that still runs is asked to stop, and the window waits for
    // it: nothing it uses may go away under it.
    StopLiveWorker();
    if (m_timer) {
        m_timer->Stop();
        delete m_timer;
        m_timer = nullptr;
    }
    CloseSession();
}

void ZOR_ConfigMainFrame::InvalidateConfig()
{
    MarkConfigInvalid(Config);
}

bool ZOR_ConfigMainFrame::CheckDataConsistency()
{
    return ::CheckDataConsistency(Config);
}

void ZOR_ConfigMainFrame::InvalidateConnectStatus()
{
    // 1.
    m_StringSW_Version = wxString::Format(wxT("%u.%5.5u"), 0u, 0u);
    // 2.
    m_FirstConnect = true;
    m_file_path_selected = false;
    m_ActualFirmwareFilename.clear();
    m_DownloadSuccess = false;
    m_DoOnlineSearchCyclic = true;
    // 3.
    m_textCtrlSerialU->Clear();
    // 4.
    SetTextBackground(m_textCtrlVersionU, kWhite);
    ShowText(m_textCtrlVersionU, wxT("unbekannt"));
    // 5.
    SetTextBackground(m_textCtrlVersionAvail, kRed);
    ShowText(m_textCtrlVersionAvail, wxT("Not loaded"));
    // 6.
    ShowText(m_textCtrlVersionActual, wxT("unbekannt"));
    // 7. What was learnt from the controller's headers.
    Boot_Header_t& hw = m_HW_Fileheader;
    hw.HW_ID = hw.HW_SerialNumber = hw.HW_TypeCompat = hw.HW_Version = 0;
    hw.HW_Type = hw.HW_Variant = hw.HW_Offset = hw.HW_Size = 0;
    hw.HW_PSize = hw.HW_EE_ZustatzEtc = 0;
    for (FW_Header_t* fw : {&m_FW_FileheaderTarget, &m_FW_FileheaderFile}) {
        fw->FW_ID = fw->FW_SerialNumber = fw->FW_Version = fw->FW_Type = 0;
        fw->FW_Variant = fw->FW_Offset = fw->FW_Size = 0;
        fw->FW_PSize = 0;
    }
    // 8.
    m_ConfigGotten = false;
    // 9.
    m_RekupPossible = 0;
    m_CurLimitFakt = 1;
}

void ZOR_ConfigMainFrame::DisplayConnectSuccess()
{
    // 1.
    SetTextBackground(m_textCtrlStatus, kGreen);
    SetTextBackground(m_textCtrlInfo_U, kGreen);
    // 2.
    m_buttonConnect->SetLabel(wxT("Neu verbinden"));
    m_connect_status = true;
    m_panelLogo->Enable(true);
    // 3.
    const bool recovery = m_checkBoxForceRecoverFirmware->IsChecked();
    bool warned = false;
    if (!recovery && !CheckDataConsistency()) {
        SetTextBackground(m_textCtrlStatus, kRed);
        m_textCtrlStatus->Clear();
        ReportText(
            wxString::FromUTF8("Die Parameter des Gerätes sind nicht plausibel!\nVermutlich ein Verbindungsproblem!\n"),
            true);
        warned = true;
    }
    // 4.
    ShowText(m_textCtrlSerialU, wxString::Format(wxT("%u"), static_cast<unsigned>(m_HW_Fileheader.HW_SerialNumber)));
    m_textCtrlSerialU->Enable(true);
    // 5.
    const wxString connected = wxT("Verbindung hergestellt\n");
    const Boot_Header_t& hw = m_HW_Fileheader;
    const FW_Header_t& fw = m_FW_FileheaderTarget;
    if (recovery) {
        m_textCtrlFwType->Clear();
        ReportText(connected, warned);
    } else if (fw.FW_ID == hw.HW_ID && fw.FW_SerialNumber == hw.HW_SerialNumber) {
        ShowText(m_textCtrlType, GetTypeString(fw.FW_Type, fw.FW_Variant & 0x8000FFFFu));
        m_FW_ValidForHW = true;
        m_checkBoxPreserveConfig->Enable(true);
        SetTextBackground(m_textCtrlVersionU, kWhite);
        ShowText(m_textCtrlVersionU, wxString::FromUTF8(FirmwareVersionText(fw.FW_Version)));
        ReportText(connected, warned);
    } else {
        ShowText(m_textCtrlFwType, GetTypeStringHw(hw.HW_Type, hw.HW_Variant, hw.HW_Version));
        m_FW_ValidForHW = false;
        m_checkBoxPreserveConfig->SetValue(false);
        m_checkBoxPreserveConfig->Enable(false);
        ShowText(m_textCtrlVersionU, wxT("  Not Valid!"));
    }
    // 6.
    m_buttonLoadFileManual->Enable(true);
    // Only a chosen file that suits this controller may be flashed.
    if (m_file_path_selected
        && CheckUpdateFile(ToUtf8(m_ActualFirmwareFilename), m_HW_Fileheader).suits)
        m_buttonUpdate->Enable(true);
}

void ZOR_ConfigMainFrame::DisplayConnectLost()
{
    const wxString lost = wxString::FromUTF8("Verbindung zum\nGerät unterbrochen!");
    // 1.
    SetTextBackground(m_textCtrlStatus, kRed);
    ShowText(m_textCtrlStatus, lost);
    // 2.
    SetTextBackground(m_textCtrlInfo_U, kRed);
    ShowText(m_textCtrlInfo_U, lost);
    // 3.
    SetTextBackground(m_textCtrlStatusSmall, kRed);
    ShowText(m_textCtrlStatusSmall, wxT("Fehler"));
    // 4.
    m_buttonConnect->SetLabel(wxT("Verbinden"));
    m_connect_status = false;
    // 5.
    m_panelLogo->Enable(false);
    m_panelGeneral->Enable(false);
    m_textCtrlSerialU->Clear();
}
