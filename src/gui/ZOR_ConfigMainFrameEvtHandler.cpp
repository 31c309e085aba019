// Keep-alive timer, worker event handlers, user commands and the
// data-protection consent.
#include "ZOR_ConfigMainFrame.h"

#include "CommConfigFile.h"
#include "ConfigDialogComm.h"
#include "HomeDir.h"
#include "UserPrompts.h"
#include "WxUserPrompts.h"
#include "serial.h"

#include <wx/hyperlink.h>
#include <wx/menu.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace {

const char* const kConsentCaption = "Achtung: Datenschutz";
const char* const kConsentText =
    "Datenschutz Einverständniserklärung:\n\nIch erkläre mich einverstanden, dass Daten des Produktes wie z.B. "
    "Einstellungen und Log-Daten zum Zweck der ständigen Produktverbesserung und für Ihre eigene Übersicht ggf. "
    "zur weiteren Auswertung gespeichert werden dürfen, hierbei werden ausschließlich Daten des Produktes "
    "verarbeitet.\n\nDies ist Voraussetzung für die Nutzung dieses Programms";

// The consent question at each place: its icon, whether the main window is
// its parent, and the exit code of a refusal.
struct ConsentRow {
    ZOR_ConfigMainFrame::ConsentPlace place;
    PromptIcon icon;
    bool windowIsParent;
    int exitCode;
};
constexpr ConsentRow kConsentPlaces[] = {
    {ZOR_ConfigMainFrame::ConsentPlace::ComPortResult, PromptIcon::Question, false, 1},
    {ZOR_ConfigMainFrame::ConsentPlace::ConnectButton, PromptIcon::Information, true, 1},
    {ZOR_ConfigMainFrame::ConsentPlace::MenuConnection, PromptIcon::Question, false, 0},
    {ZOR_ConfigMainFrame::ConsentPlace::DataProtectionButton, PromptIcon::Question, false, 1},
};

// The line added to the port error box: why the port could not be opened.
std::string SerialErrorReason(int err)
{
    switch (ser_error_kind(err)) {
    case SerialErrorKind::None:
        return std::string();
    case SerialErrorKind::NoSuchDevice:
        return "Grund: Die Schnittstelle existiert nicht (" + ser_error_text(err) + ").";
    case SerialErrorKind::PermissionDenied:
        return "Grund: Keine Berechtigung für die Schnittstelle. Ihr Benutzer muss Mitglied der Gruppe "
               "\"dialout\" sein (danach neu anmelden).";
    case SerialErrorKind::Busy:
        return "Grund: Die Schnittstelle wird bereits von einem anderen Programm benutzt.";
    case SerialErrorKind::NotASerialPort:
        return "Grund: Das Gerät ist keine serielle Schnittstelle (" + ser_error_text(err) + ").";
    case SerialErrorKind::Other:
        break;
    }
    return "Grund: " + ser_error_text(err);
}

} // namespace

// ---------------------------------------------------------------------------
// Keep-alive timer and worker events
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::OnTimerEvent(wxTimerEvent& /*event*/)
{
    // 1. The "Update" page polls for updates while a controller is connected.
    if (m_notebook->GetSelection() == UPDATE_PAGE) {
        if (m_connect_status) {
            m_DoOnlineSearchCyclic = true;
            m_OnlineUpdateActive = true;
        }
    } else {
        m_DoOnlineSearchCyclic = false;
        m_OnlineUpdateActive = false;
    }
    // 2. A new run only once the last one has ended; otherwise that run's
    // end goes on with the cycle.
    if (!IsRunActive() && !IsWorkerAlive()) {
        LogInIfKeyMissing();
        m_buttonConnect->Enable(false);
        StartThreadJob(m_OnlineUpdateActive ? TRY_ONLINE_UPDATE : LINK_CHECK);
    }
    // 3.
    if (m_hyperlinkMailTo->GetVisited())
        m_hyperlinkMailTo->Enable(false);
}

void ZOR_ConfigMainFrame::OnThreadMsgEvent(wxCommandEvent& /*event*/)
{
    wxString text;
    {
        std::lock_guard<std::mutex> g(m_MessageLock);
        text.swap(ThreadUpdateMessage);
    }
    if (text.empty())
        return;
    m_textCtrlInfo_U->AppendText(text);
    m_textCtrlStatus->AppendText(text);
}

void ZOR_ConfigMainFrame::OnProcessGaugeEvent(wxCommandEvent& event)
{
    const int v = event.GetInt();
    m_gaugeProcessing->SetValue(v > 100 ? 100 : (v < 0 ? 0 : v));
}

void ZOR_ConfigMainFrame::OnShowErrorSerialEvent(wxCommandEvent& event)
{
    std::string text = "USB-COM-Schnittstelle könnte nicht geöffnet werden\nBitte überprüfen Sie Ihre COM-Port "
                       "Einstellungen\nIst der USB-Adapter angesteckt?";
    const std::string reason = SerialErrorReason(event.GetInt());
    if (!reason.empty())
        text += "\n" + reason;
    PromptBox(text, "Fehler: USB-COM Schnittstelle", PromptButtons::Ok, PromptIcon::Information, this);
}

// ---------------------------------------------------------------------------
// User commands
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ResetLinkSettings()
{
    m_Baud = 9600;
    ReplaceDownloadClient();
}

void ZOR_ConfigMainFrame::OnButtonConnectClicked(wxCommandEvent& /*event*/)
{
    if (IsDownloadActive()) {
        // Labelled "Abort" while the firmware is written.
        AbortDownload();
        return;
    }

    // 1.-2. The port settings; the handler does not wait for the dialog.
    const std::string name = ReadCommConfig(get_config_dir()).value_or(std::string());
    if (!CommConfigExists(get_config_dir())) {
        if (!AskDataProtectionConsent(ConsentPlace::ConnectButton))
            return;
        ConfigDialogComm* dlg = new ConfigDialogComm(NULL);
        dlg->GetComPorts();
        dlg->Show();
    } else if (!IsComPortAvailable(name)) {
        ConfigDialogComm* dlg = new ConfigDialogComm(NULL);
        dlg->GetComPorts();
        dlg->Show();
    }
    // 3.
    m_textCtrlStatus->Clear();
    // 4.
    const ComCommand_t command = m_Command;
    if (command == DONE) {
        ShowText(m_textCtrlStatusSmall, wxT("connect"));
        m_buttonConnect->SetLabel(wxT("Abbruch"));
        m_gaugeProcessing->SetValue(0);
        m_textCtrlStatus->Clear();
        StopLiveWorker();
        ResetLinkSettings();
        StartThreadJob(LOGIN_TARGET);
    } else if (command == LOGIN_TARGET) {
        // The login gives up at its next look at the stop request; its end
        // (LOGIN_TARGET_ERROR) shows the failed connect.
        m_buttonConnect->Enable(false);
        StopLiveWorker();
        ResetLinkSettings();
        m_buttonConnect->SetLabel(wxT("Verbinden"));
        m_buttonRead->Enable(false);
        m_buttonWrite->Enable(false);
        m_buttonConnect->Enable(true);
    } else if (!IsWorkerAlive()) {
        // A timed run is under way or due: nothing starts or stops.
        ResetLinkSettings();
    }
    // 5.
    m_hyperlinkMailTo->Hide();
}

bool ZOR_ConfigMainFrame::IsComPortAvailable(const std::string& name)
{
    // Looked at, never opened: opening would raise the modem lines and take
    // the port's lock.
    struct stat st;
    if (::stat(name.c_str(), &st) == 0)
        return true;
    return errno == EACCES; // it exists, but is not ours to look into
}

void ZOR_ConfigMainFrame::OnButtonReadClicked(wxCommandEvent& /*event*/)
{
    if (IsDownloadActive())
        return;
    StopLiveWorker();
    m_buttonRead->Enable(false);
    ShowText(m_textCtrlStatusSmall, wxT("read..."));
    StartThreadJob(READ_EEPROM);
}

void ZOR_ConfigMainFrame::OnButtonWriteClicked(wxCommandEvent& /*event*/)
{
    if (IsDownloadActive())
        return;
    if (!CheckCompat())
        return; // it has told the user why
    StopLiveWorker();
    m_buttonWrite->Enable(false);
    ShowText(m_textCtrlStatusSmall, wxT("write..."));
    if (!CopyWidgetValuesToConfig()) {
        // A control holds a value its field cannot take (the user has been
        // told): nothing is written.
        m_textCtrlStatusSmall->Clear();
        m_buttonWrite->Enable(true);
        return;
    }
    StartThreadJob(WRITE_EEPROM);
}

void ZOR_ConfigMainFrame::OnMenuExitClicked(wxCommandEvent& /*event*/)
{
    if (IsDownloadActive())
        return;
    if (PromptBox("Wollen Sie das Programm wirklich beenden?", "Beenden", PromptButtons::YesNo,
                  PromptIcon::Question)
        != PromptAnswer::Yes)
        return;
    Close(true);
    StopLiveWorker();
    if (m_Com)
        m_Com->ComClose();
}

void ZOR_ConfigMainFrame::OnMenuLoadClicked(wxCommandEvent& event)
{
    if (IsDownloadActive())
        return;
    const bool onlineUpdate = m_OnlineUpdateActive;
    m_OnlineUpdateActive = false;
    StopLiveWorker();
    FileOpen(event);
    if (m_connect_status) {
        m_OnlineUpdateActive = onlineUpdate;
        ArmTimer(LINK_CHECK_INTERVAL_MS);
    }
}

void ZOR_ConfigMainFrame::OnMenuSaveClicked(wxCommandEvent& event)
{
    if (IsDownloadActive())
        return;
    const bool onlineUpdate = m_OnlineUpdateActive;
    m_OnlineUpdateActive = false;
    StopLiveWorker();
    FileSave(event);
    if (m_connect_status) {
        m_OnlineUpdateActive = onlineUpdate;
        ArmTimer(LINK_CHECK_INTERVAL_MS);
    }
}

void ZOR_ConfigMainFrame::OnMenuConnection(wxCommandEvent& /*event*/)
{
    if (m_OnlineConnectActive && !CommConfigExists(get_config_dir())) {
        if (!AskDataProtectionConsent(ConsentPlace::MenuConnection))
            return;
    }
    ConfigDialogComm* dlg = new ConfigDialogComm(NULL);
    dlg->Show();
}

void ZOR_ConfigMainFrame::onButtonDataProtectionClicked(wxCommandEvent& /*event*/)
{
    if (IsDownloadActive())
        return;
    AskDataProtectionConsent(ConsentPlace::DataProtectionButton);
}

void ZOR_ConfigMainFrame::onNotebookPageChanged(wxNotebookEvent& event)
{
    event.Skip(); // the notebook switches the page
}

void ZOR_ConfigMainFrame::onCheckBoxPreserveConfigClicked(wxCommandEvent& /*event*/)
{
    // Config is the record as the last finished run left it: a run works on
    // its own copy, so the backup never reads a record being written.
    if (!m_checkBoxPreserveConfig->IsChecked() || !m_connect_status)
        return;
    if (Config.Id != EE_ID_VALID || Config.Signature != EE_SIGNATURE_VALID)
        return;
    if (SaveEEConfig(&Config) > 0)
        m_textCtrlInfo_U->AppendText(wxT("Backup der Paramater in Datei...\nErledigt\n"));
    else
        m_textCtrlInfo_U->AppendText(wxT("Fehler beim Abspeichern/Backup der Parameter!\n"));
}

void ZOR_ConfigMainFrame::onCheckboxRecoveryClicked(wxCommandEvent& /*event*/)
{
    // A running update keeps the m_TransferParameters it was started with.
    if (m_checkBoxForceRecoverFirmware->IsChecked()) {
        m_checkBoxPreserveConfig->SetValue(false);
        m_checkBoxPreserveConfig->Enable(false);
        m_TransferParameters = false;
    } else {
        m_checkBoxPreserveConfig->Enable(true);
    }
}

void ZOR_ConfigMainFrame::OnMenuAbout(wxCommandEvent& /*event*/)
{
    PromptBox("Version V1.0015  © ZOR Antriebstechnik GmbH\nWerkstraße 7\n12345 Beispielstadt\nDeutschland",
              "Über ZOR-Config", PromptButtons::Ok, PromptIcon::Information, this);
}

// ---------------------------------------------------------------------------
// The data-protection consent
// ---------------------------------------------------------------------------

bool ZOR_ConfigMainFrame::AskDataProtectionConsent(ConsentPlace place)
{
    const ConsentRow* row = &kConsentPlaces[0];
    for (const ConsentRow& r : kConsentPlaces) {
        if (r.place == place)
            row = &r;
    }
    PromptMessage m;
    m.text = kConsentText;
    m.caption = kConsentCaption;
    m.buttons = PromptButtons::YesNo;
    m.icon = row->icon;
    m.parent = row->windowIsParent ? static_cast<wxWindow*>(this) : nullptr;
    if (Prompts().Message(m) == PromptAnswer::Yes)
        return true;

    // Refused: the consent record goes, and so does the program.
    std::error_code ec;
    std::filesystem::remove(get_config_dir(), ec);
    EndProcessAfterConsentRefusal(row->exitCode);
    return false;
}

void ZOR_ConfigMainFrame::EndProcessAfterConsentRefusal(int exitCode)
{
    // Nothing a live worker uses may go away under it: it is asked to stop
    // and given a bounded time; the port is closed only once it has ended.
    // A firmware download is not stopped but waited for: cut off, it would
    // leave the controller without working firmware.
    if (m_timer)
        m_timer->Stop();
    if (StopLiveWorkerWithin(CONSENT_STOP_WAIT_MS, !IsDownloadActive()))
        CloseSession();
    Prompts().EndProcess(exitCode);
}

// ---------------------------------------------------------------------------
// A firmware download is never cut off halfway
// ---------------------------------------------------------------------------

bool ZOR_ConfigMainFrame::IsDownloadActive() const
{
    return m_run && m_run->state.command == WRITE_FILE && !m_run->dispatched;
}

std::vector<wxWindow*> ZOR_ConfigMainFrame::BlockedButtons() const
{
    return {m_buttonLoadFileManual, m_buttonRead, m_buttonWrite, m_buttonDataProtect};
}

void ZOR_ConfigMainFrame::SetControlEnabled(wxWindow* w, bool enable)
{
    if (m_DownloadBlocked) {
        const std::vector<wxWindow*> buttons = BlockedButtons();
        for (std::size_t i = 0; i < buttons.size() && i < m_BlockedStates.size(); ++i) {
            if (buttons[i] == w) {
                m_BlockedStates[i] = enable;
                return;
            }
        }
    }
    w->Enable(enable);
}

void ZOR_ConfigMainFrame::BlockControlsForDownload(bool block)
{
    if (block == m_DownloadBlocked)
        return;
    m_DownloadBlocked = block;

    const std::vector<wxWindow*> buttons = BlockedButtons();
    wxMenuItem* const items[] = {m_menuFile->FindItemByPosition(0), m_menuFile->FindItemByPosition(1),
                                 m_menuFile->FindItemByPosition(2)};
    if (block) {
        m_BlockedStates.clear();
        for (wxWindow* w : buttons) {
            m_BlockedStates.push_back(w->IsEnabled());
            w->Enable(false);
        }
        for (wxMenuItem* item : items) {
            m_BlockedStates.push_back(item->IsEnabled());
            item->Enable(false);
        }
        return;
    }
    std::size_t i = 0;
    for (wxWindow* w : buttons)
        w->Enable(i < m_BlockedStates.size() ? m_BlockedStates[i++] : true);
    for (wxMenuItem* item : items)
        item->Enable(i < m_BlockedStates.size() ? m_BlockedStates[i++] : true);
}

void ZOR_ConfigMainFrame::AbortDownload()
{
    const PromptAnswer a = PromptBox(
        "Soll das Firmware-Update wirklich abgebrochen werden?\n\nDie Firmware des Reglers ist dann unvollständig: "
        "Der Regler muss neu verbunden und das Update wiederholt werden.",
        "Update abbrechen", PromptButtons::YesNo, PromptIcon::Question, this);
    if (a != PromptAnswer::Yes || !IsDownloadActive())
        return;
    // The download gives up after the record under way; its end
    // (WRITE_FILE_ERROR) is handled like a lost link.
    RequestStop();
}

void ZOR_ConfigMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    if (IsDownloadActive() && event.CanVeto()) {
        PromptBox("Das Firmware-Update läuft noch.\nBitte warten Sie, bis es abgeschlossen ist.", "Update läuft",
                  PromptButtons::Ok, PromptIcon::Warning, this);
        event.Veto();
        return;
    }
    event.Skip(); // the window is destroyed; its destructor stops the worker
}
