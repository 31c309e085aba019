// The reaction to each run's result: what the user sees and which step of
// the session follows.
#include "ZOR_ConfigMainFrame.h"
#include "wxHelperFuncs.h"

#include "CommConfigFile.h"
#include "ConfigDialogComm.h"
#include "HomeDir.h"
#include "PortalRequests.h"
#include "RunBody.h"
#include "UserPrompts.h"
#include "WxUserPrompts.h"

#include <wx/hyperlink.h>

#include <cstdio>

namespace {

// Green marks a step that succeeded, yellow a connection being set up or an inconsistent record,
// red-orange an error. White puts the offered-version field back to neutral after an update.
const wxColour kGreen(0, 255, 0);
const wxColour kYellow(255, 255, 0);
const wxColour kRedOrange(255, 63, 0);
const wxColour kWhite(255, 255, 255);

// Delay before the next step after an online update run has ended: DownloadedUpdate and FailedPoll
// both arm the timer with these 5 seconds instead of the link check interval.
constexpr int ONLINE_POLL_INTERVAL_MS = 5000;
// An access key shorter than this counts as missing: 9 characters trigger a new login, 10 do not.
constexpr std::size_t KEY_MISSING_BELOW = 10;

// Shared by ReadDone and ConnectEnd, so both refuse a too new record in the same words. The text
// is UTF-8 and goes through wxString::FromUTF8 before it is shown.
const char* const kProgramTooOld =
    "Dieses Programm ist zur Verwendung mit dieser Reglersoftware zu alt, bitte nutzen sie das neueste Tool!! "
    "Program wird jetzt beendet!";

} // namespace

// ---------------------------------------------------------------------------
// Operations the reactions share
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ArmTimer(int ms)
{
    // StartOnce fires a single time, so the keep-alive lasts only as long as the reactions arm the
    // timer again. Without a timer object nothing is scheduled.
    if (m_timer)
        m_timer->StartOnce(ms);
}

// Puts the text into the pending message first and posts the event second, so that the text is
// already there when the event is handled. With append the text is added to what is still pending;
// otherwise it replaces it.
void ZOR_ConfigMainFrame::ReportText(const wxString& text, bool append)
{
    if (append)
        AppendPendingMessage(text);
    else
        SetPendingMessage(text);
    PostThreadMsgEvent();
}

// Closes the port and frees the session object, which this window owns. The pointer is set to
// null, so a second call does no harm: a failed port is closed in OnThreadEndEvent and again in
// ConnectionLost.
void ZOR_ConfigMainFrame::CloseSession()
{
    if (m_Com) {
        m_Com->ComClose();
        delete m_Com;
        m_Com = nullptr;
    }
    // Reset even when no session was open, so a rate from an earlier session does not remain in
    // m_Baud.
    m_Baud = 9600;
}

// Turns both status fields to the error look and empties the large one. A caller with an
// explanation must set it after this call, or it is wiped; FailedConnect, RecordTransferFailed and
// UpdateFileNotOpened keep that order.
void ZOR_ConfigMainFrame::ErrorDisplay()
{
    SetTextBackground(m_textCtrlStatus, kRedOrange);
    SetTextBackground(m_textCtrlStatusSmall, kRedOrange);
    ShowText(m_textCtrlStatusSmall, wxT("error!"));
    m_textCtrlStatus->Clear();
}

// Asks for a login only when the key is too short to be usable. ConnectEnd calls it before it
// starts an online run.
void ZOR_ConfigMainFrame::LogInIfKeyMissing()
{
    if (m_AccessKey.length() < KEY_MISSING_BELOW) {
        ++m_KeyLoginRequests;
        ProductLogin();
    }
}

// Shows the modal box first and then forces the close; with true the close event cannot be vetoed.
// Close returns to its caller, so the calling reaction must return at once, or it would go on to
// arm the timer or start a run.
void ZOR_ConfigMainFrame::ProgramEndWarning(const wxString& text)
{
    PromptBox(ToUtf8(text), "Warnung!!!", PromptButtons::Ok, PromptIcon::Information, this);
    // Ends the program; nothing after it in the same reaction runs.
    Close(true);
}

// ---------------------------------------------------------------------------
// The handler
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::OnThreadEndEvent(wxCommandEvent& event)
{
    // The event carries the id of the run that sent it and the result code. Comparing the id with
    // that of m_run keeps a late event of an older run from changing the window.
    const std::uint64_t id = RunIdOf(event);
    const int result = event.GetInt();
    // Only the latest run's events count: an overtaken run's are dropped.
    if (!m_run || id != m_run->id)
        return;
    WorkerRun& run = *m_run;

    if (result == REACTION_FROM_TARGET) {
        // The early notice of a login; the run waits for this reaction. A
        // notice of a run that has ended meanwhile (it was stopped) is dropped.
        if (run.finished)
            return;
        // With another command already set the display is left alone, but the notice is still
        // released below, because the worker is waiting for it.
        if (m_Command == DONE)
            ReactionFromTarget();
        // Must follow the reaction: it lets the waiting worker continue, and by then the fields
        // have been cleared and recoloured for the login.
        ReleaseNotice(run);
        return;
    }

    // The run's end. Its outputs are taken over exactly once: here, unless
    // the window already did so while it waited for the stopping worker.
    // (When a new run started before this event, the id above did not match.)
    TakeOverRun();
    // A second end event for the same run stops here, so no reaction runs twice.
    if (run.dispatched)
        return;
    // Set before the reaction, because some reactions open modal boxes whose event loop can
    // deliver further events. It also comes before the gate below, so a result dropped as stale is
    // used up and not reacted to later.
    run.dispatched = true;
    // After a download everything is usable again; the reaction below then
    // sets what its result asks for.
    BlockControlsForDownload(false);

    // The gate: a command set meanwhile means this result is stale.
    if (m_Command != DONE)
        return;

    if (run.state.pendingLogin.written)
        ShowPendingLoginDisplay(run.state.pendingLogin());

    // A port that failed (adapter unplugged) is not kept: the next command
    // opens a new session. The result's own reaction still shows its texts.
    if (run.state.portFailed)
        CloseSession();

    // Last step on purpose: the reaction may start the next run, so nothing here reads the ended
    // run afterwards.
    DispatchResult(result, run);
}

// Picks the reaction for a result. Two cases are handled before the table: the update file that
// could not be opened, and a code that has a meaning only together with the command that ran.
void ZOR_ConfigMainFrame::DispatchResult(int result, const WorkerRun& run)
{
    if (result == WRITE_FILE_NOT_OPENED) {
        UpdateFileNotOpened();
        return;
    }
    // The command decides here: the same result from any other command goes on to the table, finds
    // no row and has no effect.
    if (result == UNKNOW_RESULT && run.state.command == WRITE_EEPROM) {
        // The record and the controller's area differ in length: nothing
        // was written. Shown like a failed write; the keep-alive goes on.
        WriteFailed();
        // This is what separates the case from WRITE_EEPROM_ERROR, which shows the same text
        // through its row but does not arm the timer.
        m_Command = LINK_CHECK;
        ArmTimer(LINK_CHECK_INTERVAL_MS);
        return;
    }

    using Reaction = void (ZOR_ConfigMainFrame::*)();
    // Pairs a result code with a member function that takes no arguments. A reaction that needs a
    // parameter gets a small wrapper, as ReactLoginError does for FailedConnect.
    struct Row {
        int result;
        Reaction reaction;
    };
    // The rows form the connection sequence. LOGIN_TARGET_DONE starts the hardware read,
    // HardwareHeaderRead starts the firmware read, ReactFwInfoDone starts the first record read,
    // and READ_EEPROM_INITIAL_DONE ends in ConnectEnd, which chooses what follows. The later
    // READ_EEPROM_DONE goes to ReadDone instead.
    static constexpr Row kRows[] = {
        {LOGIN_TARGET_ABORT, &ZOR_ConfigMainFrame::ReactLoginAbort},
        {LOGIN_TARGET_DONE, &ZOR_ConfigMainFrame::ReactLoginDone},
        {LOGIN_TARGET_ERROR, &ZOR_ConfigMainFrame::ReactLoginError},
        {LOGIN_TARGET_ERROR_INIT_EE, &ZOR_ConfigMainFrame::ReactLoginErrorInitEE},
        {LOGIN_TARGET_ERROR_COMPORT, &ZOR_ConfigMainFrame::PortConfiguration},
        {CHANGE_BAUD_ERROR, &ZOR_ConfigMainFrame::ConnectionLost},
        {CHECK_FIRMWARE_INIT_EE_ERROR, &ZOR_ConfigMainFrame::ConnectionLost},
        {READ_TARGET_FW_INFO_DONE, &ZOR_ConfigMainFrame::ReactFwInfoDone},
        {READ_TARGET_FW_INFO_ERROR, &ZOR_ConfigMainFrame::ConnectionLost},
        {READ_TARGET_HW_INFO_DONE, &ZOR_ConfigMainFrame::HardwareHeaderRead},
        // Not left hanging on "Abbruch" with nothing said: as 12.
        {READ_TARGET_HW_INFO_ERROR, &ZOR_ConfigMainFrame::ConnectionLost},
        {WRITE_FILE_DONE, &ZOR_ConfigMainFrame::UpdateDone},
        {WRITE_FILE_ERROR, &ZOR_ConfigMainFrame::ConnectionLost},
        {ERASE_MEMORY_ERROR, &ZOR_ConfigMainFrame::ConnectionLost},
        {READ_CHIP_ID_AND_SIZE_ERROR, &ZOR_ConfigMainFrame::ConnectionLost},
        {READ_EEPROM_DONE, &ZOR_ConfigMainFrame::ReadDone},
        {READ_EEPROM_ERROR, &ZOR_ConfigMainFrame::ReadFailed},
        {READ_EEPROM_INITIAL_DONE, &ZOR_ConfigMainFrame::ConnectEnd},
        {READ_EEPROM_INITIAL_ERROR, &ZOR_ConfigMainFrame::ReadFailed},
        {WRITE_EEPROM_DONE, &ZOR_ConfigMainFrame::ReactWriteDone},
        {WRITE_EEPROM_ERROR, &ZOR_ConfigMainFrame::WriteFailed},
        {LINK_CHECK_DONE, &ZOR_ConfigMainFrame::ReactLinkCheckDone},
        {LINK_CHECK_ERROR, &ZOR_ConfigMainFrame::ConnectionLost},
        {TRY_ONLINE_CONNECT_DONE, &ZOR_ConfigMainFrame::ReactOnlineConnectDone},
        {TRY_ONLINE_CONNECT_ERROR, &ZOR_ConfigMainFrame::ReactOnlineConnectDone},
        {TRY_ONLINE_UPDATE_DONE, &ZOR_ConfigMainFrame::DownloadedUpdate},
        {TRY_ONLINE_UPDATE_ERROR, &ZOR_ConfigMainFrame::FailedPoll},
    };
    // Every other value (-1, 0, 3, 7, 9, 17, 19, and anything outside
    // 0..33) has no reaction.
    for (const Row& row : kRows) {
        // The first matching row wins and ends the search, so a second row for the same result
        // would have no effect.
        if (row.result == result) {
            (this->*row.reaction)();
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// The rows
// ---------------------------------------------------------------------------

void ZOR_ConfigMainFrame::ReactLoginAbort()
{
    m_buttonConnect->Enable(true);
}

// First link of the sequence after a successful login: the hardware header is read next, and its
// result leads to HardwareHeaderRead.
void ZOR_ConfigMainFrame::ReactLoginDone()
{
    SetTextBackground(m_textCtrlStatus, kGreen);
    ReportText(wxT("Lese Hardware-Informationen\n"));
    StartThreadJob(READ_TARGET_HW_INFO);
}

void ZOR_ConfigMainFrame::ReactLoginError()
{
    FailedConnect(wxString::FromUTF8("Missglückter Verbindungsaufbau!!\nBitte prüfen Sie alle Verbindungen!\n"
                                     "Ggf. Recovery-Mode probieren"),
                  false);
}

// Differs from ReactLoginError only in its text and in the flag, which prepares the tick boxes for
// recovery mode.
void ZOR_ConfigMainFrame::ReactLoginErrorInitEE()
{
    FailedConnect(wxString::FromUTF8("Keine Firmware vorhanden oder ungültig, setze Recovery-Modus bitte neu "
                                     "verbinden!\n"),
                  true);
}

// Starts the initial read and not the ordinary one, so that its result reaches ConnectEnd, which
// completes the connection, and not ReadDone.
void ZOR_ConfigMainFrame::ReactFwInfoDone()
{
    ReportText(wxT("Read EE-Prom firsttime\n"));
    StartThreadJob(READ_EEPROM_INITIAL);
}

void ZOR_ConfigMainFrame::ReactWriteDone()
{
    ShowText(m_textCtrlStatusSmall, wxT("OK"));
    ShowText(m_textCtrlStatus, wxString::FromUTF8("Neue Parameter zum Regler zurückgeschrieben\n"));
    // Hands over to the keep-alive: the command is set and the timer armed together. Until
    // m_Command is DONE again, OnThreadEndEvent drops results as stale.
    m_Command = LINK_CHECK;
    ArmTimer(LINK_CHECK_INTERVAL_MS);
    m_buttonWrite->Enable(true);
}

// The interval counts from the end of a good check, so a slow check delays the next one and checks
// do not pile up.
void ZOR_ConfigMainFrame::ReactLinkCheckDone()
{
    ArmTimer(LINK_CHECK_INTERVAL_MS);
}

// Serves both outcomes of the online connect. A failure does not end the session with the
// controller: the link check starts either way, with the cyclic search switched on.
void ZOR_ConfigMainFrame::ReactOnlineConnectDone()
{
    m_DoOnlineSearchCyclic = true;
    StartThreadJob(LINK_CHECK);
}

// Common end of a failed login: error look, reason, closed port, locked panels and a connect
// button ready for another try.
void ZOR_ConfigMainFrame::FailedConnect(const wxString& text, bool initEE)
{
    ErrorDisplay();
    m_textCtrlStatus->SetValue(text);
    CloseSession();
    m_connect_status = false;
    m_buttonConnect->SetLabel(wxT("neu verbinden"));
    m_buttonConnect->Enable(true);
    if (initEE) {
        // Without valid firmware the next login should take the recovery branch of
        // HardwareHeaderRead, which does not ask for firmware information. Ticking the recovery
        // box selects that branch.
        m_checkBoxPreserveConfig->Enable(false);
        m_checkBoxForceRecoverFirmware->SetValue(true);
    }
    EnableAllPanels(false);
}

// Shared by many error rows. The port is closed and the display updated before the modal box
// opens, so while the box waits the window already shows the lost link.
void ZOR_ConfigMainFrame::ConnectionLost()
{
    CloseSession();
    ProductLogout();
    DisplayConnectLost();
    InvalidateConnectStatus();
    // Without a link there is nothing to read or write.
    m_buttonRead->Enable(false);
    m_buttonWrite->Enable(false);
    PromptBox("Verbindung zum Gerät verloren!!\nBitte trennen sie den Akku vom Regler falls nicht schon "
              "geschehen, für einen neuen Verbindungsaufbau!",
              "Fehler!!!", PromptButtons::Ok, PromptIcon::Information, this);
    // Enabled only after the box is dismissed, so the user has been told to disconnect the battery
    // before a new attempt.
    m_buttonConnect->Enable(true);
}

// Locks the panels and the read and write buttons and asks for a new connection. The text must be
// UTF-8, as it is converted here, and is set after ErrorDisplay, which clears the field.
void ZOR_ConfigMainFrame::RecordTransferFailed(const char* text)
{
    EnableAllPanels(false);
    ErrorDisplay();
    m_buttonRead->Enable(false);
    m_buttonWrite->Enable(false);
    m_buttonConnect->SetLabel(wxT("neu verbinden"));
    m_textCtrlStatus->SetValue(wxString::FromUTF8(text));
}

void ZOR_ConfigMainFrame::ReadFailed()
{
    RecordTransferFailed("Lesen der Parameter fehlgeschlagen! Bitte neue Verbindung aufbauen!\n");
}

void ZOR_ConfigMainFrame::WriteFailed()
{
    RecordTransferFailed("Fehler beim Rückschreiben! Bitte neue Verbindung aufbauen!\n");
}

void ZOR_ConfigMainFrame::PortConfiguration()
{
    // 1.-2. The consent (online only); Yes leaves an empty comm.cfg.
    if (m_OnlineConnectActive && !CommConfigExists(get_config_dir())) {
        // Declining the consent ends the reaction: no file is written, no dialog opens and no
        // login starts.
        if (!AskDataProtectionConsent(ConsentPlace::ComPortResult))
            return;
        WriteCommConfig(get_config_dir(), std::string());
    }
    // 3. The COM-port dialog, modal; destroyed once its loop has returned.
    ConfigDialogComm* dlg = new ConfigDialogComm(NULL);
    PromptModal("ConfigDialogComm", dlg);
    dlg->Destroy();
    // A dialog cancelled without any port settings starts nothing: another
    // login would only come back here.
    if (!CommConfigExists(get_config_dir())) {
        m_buttonConnect->SetLabel(wxT("Verbinden"));
        m_buttonConnect->Enable(true);
        return;
    }
    // 4.
    if (m_Command == DONE) {
        // The check above is repeated although OnThreadEndEvent has passed its gate, because
        // events run while the modal dialog is open and may have set another command.
        ShowText(m_textCtrlStatusSmall, wxT("connect"));
        m_buttonConnect->SetLabel(wxT("Abbruch"));
        m_gaugeProcessing->SetValue(0);
        m_textCtrlStatus->Clear();
        StartThreadJob(LOGIN_TARGET);
    }
}

void ZOR_ConfigMainFrame::HardwareHeaderRead()
{
    // Replaces the pending text; the branches below append to it, and the single event at the end
    // announces the whole. In the normal case it reads "HW-Info->OK" followed by "Lese
    // Firmware-Info...".
    SetPendingMessage(wxT("HW-Info->OK\n"));
    ProductLogin();
    if (!m_checkBoxForceRecoverFirmware->IsChecked()) {
        AppendPendingMessage(wxT("Lese Firmware-Info...\n"));
        StartThreadJob(READ_TARGET_FW_INFO);
    } else {
        AppendPendingMessage(wxString::FromUTF8("Recovery-Modus!\nEinstellungen werden zurückgesetzt!\n"));
        // In recovery mode neither the firmware information nor the record is read. The connection
        // counts as made here, and the keep-alive starts directly.
        DisplayConnectSuccess();
        StartThreadJob(LINK_CHECK);
    }
    PostThreadMsgEvent();
}

// Runs while the worker waits in its login, so it should stay short and open no box. The fields
// are cleared before the recovery lines are appended, or those lines would be lost.
void ZOR_ConfigMainFrame::ReactionFromTarget()
{
    InvalidateConnectStatus();
    SetTextBackground(m_textCtrlInfo_U, kYellow);
    m_textCtrlInfo_U->Clear();
    SetTextBackground(m_textCtrlStatus, kYellow);
    SetTextBackground(m_textCtrlStatusSmall, kYellow);
    m_textCtrlStatusSmall->Clear();
    m_textCtrlStatus->Clear();
    ReportText(wxT("Verbindungsaufbau: Bitte warten\n"));
    if (m_checkBoxForceRecoverFirmware->IsChecked()) {
        m_textCtrlStatus->AppendText(wxT("Recovery Modus!!!\n"));
        m_textCtrlStatus->AppendText(wxT("Keine vollwertige Verbinung\n"));
        m_textCtrlStatus->AppendText(wxString::FromUTF8("nur für Firmware-Recover Hardware ohne parametrierung\n"));
        m_textCtrlStatus->AppendText(wxT("Parameter gesperrt"));
    }
}

void ZOR_ConfigMainFrame::ReadDone()
{
    // The controls are filled before the checks, so even an inconsistent record is visible; the
    // write button then stays disabled.
    CopyValuesToWidgets();
    CheckCompat();
    // Consistency is tested before the version, since a version number from a damaged record means
    // nothing. After that, versions 5 to 9 are accepted: 4 and 10 both end the program.
    if (!CheckDataConsistency()) {
        SetTextBackground(m_textCtrlInfo_U, kYellow);
        SetTextBackground(m_textCtrlStatus, kYellow);
        SetTextBackground(m_textCtrlStatusSmall, kYellow);
        // Not "OK": the record read is not usable.
        ShowText(m_textCtrlStatusSmall, wxT("Fehler"));
        ShowText(m_textCtrlStatus, wxT("die aktuellen Parameter sind nicht konsistent!\nVerbindungsproblem!!\n"));
        m_buttonWrite->Enable(false);
        m_ConfigGotten = false;
    } else if (Config.DataSetVersion > 9) {
        ProgramEndWarning(wxString::FromUTF8(kProgramTooOld));
        return;
    } else if (Config.DataSetVersion < 5) {
        ProgramEndWarning(wxString::FromUTF8(
            "Der Regler-Datensatz passt nicht zu dieser Programmversion, benutzen Sie ein älteres Programm oder "
            "aktualisieren Sie Ihren Regler wenn möglich! Program wird jetzt beendet!"));
        return;
    } else {
        ShowText(m_textCtrlStatusSmall, wxT("OK"));
        ShowText(m_textCtrlStatus, wxT("Parameter vom Regler gelesen\n"));
        m_buttonWrite->Enable(true);
        m_ConfigGotten = true;
    }
    // Reached by the good and the inconsistent record alike: the link is kept alive and the user
    // can read again. The two branches that end the program have returned before this.
    m_Command = LINK_CHECK;
    ArmTimer(LINK_CHECK_INTERVAL_MS);
    m_buttonRead->Enable(true);
}

// Completes the connection once the first record has been read: shows type and versions, checks
// the record, saves a backup if wanted and picks the next run. The numbered steps depend on their
// order, since the last one starts a worker.
void ZOR_ConfigMainFrame::ConnectEnd()
{
    // 1.
    std::printf("EE-Prom-Groesse lt.Firmware: %lu\n", static_cast<unsigned long>(m_FW_FileheaderTarget.FW_EESize));
    // Redirected output is usually buffered, so the line is flushed to appear at once.
    std::fflush(stdout);
    // 2.
    SetTextBackground(m_textCtrlStatus, kGreen);
    SetTextBackground(m_textCtrlStatusSmall, kGreen);
    ShowText(m_textCtrlStatusSmall, wxT("OK"));
    m_textCtrlStatus->Clear();
    // 3.
    m_buttonRead->Enable(true);
    m_buttonConnect->SetLabel(wxT("neu verbinden"));
    // 4.
    const FW_Header_t& fw = m_FW_FileheaderTarget;
    // The mask clears bits 16 to 19 of the variant, so variants that differ only there get the
    // same type text. For example, 0x00120034 becomes 0x00100034.
    const wxString type = GetTypeString(fw.FW_Type, fw.FW_Variant & 0xFFF0FFFFu);
    ShowText(m_textCtrlType, type);
    ShowText(m_textCtrlFwType, type);
    ShowText(m_textCtrlFWVersion, m_StringSW_Version);
    ShowText(m_textCtrlVersionU, m_StringSW_Version);
    ShowText(m_textCtrlSerialNr, m_StringSerial);
    ShowText(m_textCtrlSerialU, m_StringSerial);
    // 5.
    if (m_latest_mainstream_sw_version.length() > 3) {
        // Puts a point after the first character and keeps at most five more: "103229" is shown as
        // "1.03229". Texts of three characters or fewer are not shown at all.
        const wxString& v = m_latest_mainstream_sw_version;
        ShowText(m_textCtrlVersionActual, v.Left(1) + wxT(".") + v.Mid(1, 5));
    }
    // 6.
    m_connect_status = true;
    m_bitmapLogo->Enable(true);
    // 7.-9.
    const Boot_Header_t& hw = m_HW_Fileheader;
    if (!IsSpeedcontroller(hw.HW_Type, hw.HW_Variant, hw.HW_Version)) {
        // Another kind of device stays connected, but its parameters are locked and recovery is
        // ticked. The record is neither shown nor checked, and the steps from 10 on still run.
        EnableAllPanels(false);
        m_buttonRead->Enable(false);
        m_buttonWrite->Enable(false);
        m_checkBoxForceRecoverFirmware->SetValue(true);
        m_textCtrlStatus->AppendText(wxT("Kein Speedcontroller angeschlossen,\nParameter werden gesperrt!"));
    } else {
        m_textCtrlStatus->AppendText(wxT("Verbinung OK!\nLese Parameter...\n"));
        EnableAllPanels(true);
        CopyValuesToWidgets();
        CheckCompat();
        // As in ReadDone, consistency comes first. The lower limit is different, though: it is the
        // firmware version and the signature, not the record version. Firmware 103228 ends the
        // program, 103229 with a valid signature goes on.
        if (!CheckDataConsistency()) {
            SetTextBackground(m_textCtrlStatus, kYellow);
            SetTextBackground(m_textCtrlStatusSmall, kYellow);
            ShowText(m_textCtrlStatusSmall, wxT("Fehler"));
            ShowText(m_textCtrlStatus, wxT("die aktuellen Parameter sind nicht konsistent!\nVerbindungsproblem!!\n"));
            m_buttonWrite->Enable(false);
        } else if (Config.DataSetVersion >= 10) {
            ProgramEndWarning(wxString::FromUTF8(kProgramTooOld));
            // Skips the remaining steps, so no login is requested and no run is started for a
            // program that is closing.
            return;
        } else if (fw.FW_Version < 103229 || Config.Signature != EE_SIGNATURE_VALID) {
            ProgramEndWarning(wxString::FromUTF8("Bitte updaten sie Ihre Geräte-Firmware um diese Programm-Version zu "
                                                 "nutzen! Jetzige Firmware bzw. Datensatz scheint zu alt zu sein\n"));
            return;
        } else {
            ShowText(m_textCtrlStatusSmall, wxT("OK"));
            ShowText(m_textCtrlStatus, wxT("Parameter vom Regler gelesen\n"));
            m_buttonWrite->Enable(true);
            DisplayConnectSuccess();
            if (m_checkBoxPreserveConfig->IsChecked()) {
                // The backup is taken only from a record that passed all checks above. A return
                // value above zero means it was saved; zero or less gives the failure text.
                if (SaveEEConfig(&Config) > 0)
                    m_textCtrlInfo_U->AppendText(wxT("Abspeichern der Parameter als Backup...\nErledigt\n"));
                else
                    m_textCtrlInfo_U->AppendText(wxT("Fehler beim Parameter speichern in Backup-Datei!\n"));
            }
        }
    }
    // 10.
    if (m_AccessKey.empty())
        ProductLogin();
    // 11.
    DisplayConnectSuccess();
    // 12. The next step.
    if (m_notebook->GetSelection() == UPDATE_PAGE && m_OnlineUpdateActive) {
        // Stricter than step 10, which looks only for an empty key: a key of 4 characters passes
        // there but leads to a login here.
        LogInIfKeyMissing();
        PostThreadMsgEvent();
        m_DoOnlineSearchCyclic = true;
        StartThreadJob(TRY_ONLINE_UPDATE);
    } else if (!m_OnlineConnectActive) {
        m_DoOnlineSearchCyclic = true;
        StartThreadJob(LINK_CHECK);
    } else if (!m_NoInternet) {
        LogInIfKeyMissing();
        // The cyclic search stays off during this run; ReactOnlineConnectDone switches it on when
        // the run ends, whatever its outcome.
        m_DoOnlineSearchCyclic = false;
        StartThreadJob(TRY_ONLINE_CONNECT);
    }
}

void ZOR_ConfigMainFrame::UpdateDone()
{
    // 1.
    m_DownloadSuccess = true;
    // The file has been flashed and no longer counts as chosen.
    m_file_path_selected = false;
    // 2.
    m_buttonConnect->Enable(true);
    m_buttonConnect->SetLabel(wxT("neu verbinden"));
    // 3.
    const wxString version = m_textCtrlVersionAvail->GetLineText(0);
    // The version text was read from the offered-version field above, before that field is cleared
    // below; the other order would show an empty version.
    SetTextBackground(m_textCtrlVersionU, kGreen);
    ShowText(m_textCtrlVersionU, version);
    ShowText(m_textCtrlFWVersion, version);
    SetTextBackground(m_textCtrlVersionAvail, kWhite);
    m_textCtrlVersionAvail->Clear();
    // 4. The controller now runs the firmware of the file, with its record
    // length: the next write of the record must use the new one.
    m_FW_FileheaderTarget.FW_Version = m_FW_FileheaderFile.FW_Version;
    // Copied before the report to the portal further down, which sends the version and variant of
    // the target header. Moved after it, the old firmware would be reported.
    m_FW_FileheaderTarget.FW_Variant = m_FW_FileheaderFile.FW_Variant;
    m_FW_FileheaderTarget.FW_EESize = m_FW_FileheaderFile.FW_EESize;
    // 5.
    ReportText(wxT("\nUpdatevorgang abgeschlossen!\n"));
    // 6. Sent in every case; the answer is not used.
    ::PostUpdateDone(m_Portal, ToUtf8(m_AccessKey), m_HW_Fileheader.HW_SerialNumber, m_FW_FileheaderTarget.FW_Version,
                     m_FW_FileheaderTarget.FW_Variant);
    // 7.
    m_Command = LINK_CHECK;
    ArmTimer(LINK_CHECK_INTERVAL_MS);
    // 8.
    m_checkBoxForceRecoverFirmware->SetValue(false);
}

void ZOR_ConfigMainFrame::UpdateFileNotOpened()
{
    // Nothing was sent: the controller keeps its firmware and the session
    // goes on; the buttons that started the update come back.
    ErrorDisplay();
    m_textCtrlStatus->SetValue(wxT("Update konnte nicht aus temp-Puffer geladen werden: File-I/O-Error!"));
    // The label follows the connection state: with a connection the button offers to connect
    // again, without one to connect.
    m_buttonConnect->SetLabel(m_connect_status ? wxT("Neu verbinden") : wxT("Verbinden"));
    m_buttonConnect->Enable(true);
    m_buttonUpdate->Enable(true);
    m_Command = LINK_CHECK;
    ArmTimer(LINK_CHECK_INTERVAL_MS);
}

// Makes the downloaded file the chosen one. SetFilePath checks it against the hardware header and
// disables the update button if it does not suit.
void ZOR_ConfigMainFrame::DownloadedUpdate()
{
    SetFilePath(wxString::FromUTF8(get_update_dir()), false);
    ReportText(wxT("Update liegt bereit\nzum Aufspielen\nOnline Anfragen beendet\n"));
    // The search stops because a file is there, yet the timer is still armed so that the cycle
    // with the controller continues.
    m_DoOnlineSearchCyclic = false;
    m_buttonConnect->Enable(true);
    ArmTimer(ONLINE_POLL_INTERVAL_MS);
}

void ZOR_ConfigMainFrame::FailedPoll()
{
    PostThreadMsgEvent();
    // Done before the timer is armed, so the next poll finds the new client in place.
    ReplaceDownloadClient();
    ArmTimer(ONLINE_POLL_INTERVAL_MS);
    // On the update page the search goes on only with a connection; on any other page it is
    // switched off. Without a connection on the update page, or with online updates inactive, the
    // flag keeps its value.
    if (m_OnlineUpdateActive) {
        if (m_notebook->GetSelection() == UPDATE_PAGE) {
            if (m_connect_status)
                m_DoOnlineSearchCyclic = true;
        } else {
            m_DoOnlineSearchCyclic = false;
        }
    }
}

// Takes a record sent by the worker into the window. Events of an older run are dropped by their
// id, as in OnThreadEndEvent, so their record cannot overwrite Config.
void ZOR_ConfigMainFrame::OnConfig2WidgetsArrived(wxCommandEvent& event)
{
    if (!m_run || RunIdOf(event) != m_run->id)
        return;
    // The cast gives null for an event of another type. Then, or when the event has no record,
    // Config keeps its content and the handler below works with that.
    const auto* w = dynamic_cast<const WorkerEvent*>(&event);
    if (w && w->record)
        Config = *w->record;
    // Must come after the assignment, because the handler fills the controls from Config and
    // checks it. In recovery mode it returns at once, with Config already replaced.
    OnConfig2WidgetsEvent(event);
}
