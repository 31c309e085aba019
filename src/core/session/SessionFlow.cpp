// The session's decisions about runs: what a run's start, its notice, its
// messages and its end mean for the session and what the window shows, and
// the reactions the other events share.
#include "SessionFlowSteps.h"

#include "ControllerTypes.h"
#include "NumberText.h"
#include "PortalLogin.h"
#include "serial.h"

#include <algorithm>
#include <array>

namespace flow {

namespace {

const char* const kProgramTooOld =
    "Dieses Programm ist zur Verwendung mit dieser Reglersoftware zu alt, bitte nutzen sie das neueste Tool!! "
    "Program wird jetzt beendet!";
const char* const kInconsistent = "die aktuellen Parameter sind nicht konsistent!\nVerbindungsproblem!!\n";
const char* const kFailedConnect =
    "Missglückter Verbindungsaufbau!!\nBitte prüfen Sie alle Verbindungen!\nGgf. Recovery-Mode probieren";
const char* const kNoFirmware = "Keine Firmware vorhanden oder ungültig, setze Recovery-Modus bitte neu verbinden!\n";
const char* const kDownloadCut =
    "\nDas Firmware-Update wurde nicht vollständig übertragen: Die Firmware des Reglers ist jetzt "
    "unvollständig.\nBitte den Regler mit angehaktem \"Recovery-Modus (vor Verbinden wählen!)\" neu verbinden "
    "und das Update wiederholen.\n";
const char* const kDownloadCancelled =
    "Das Firmware-Update wurde abgebrochen: Die Firmware des Reglers ist jetzt unvollständig.\nBitte den "
    "Regler mit angehaktem \"Recovery-Modus (vor Verbinden wählen!)\" neu verbinden und das Update "
    "wiederholen.\n";
const char* const kLostCaption = "Fehler!!!";
const char* const kLostText =
    "Verbindung zum Gerät verloren!!\nBitte trennen sie den Akku vom Regler falls nicht schon geschehen, für "
    "einen neuen Verbindungsaufbau!";
// The firmware download the user aborted.
const char* const kCancelledCaption = "Update abgebrochen";
const char* const kCancelledText =
    "Das Firmware-Update wurde abgebrochen.\nDie Firmware des Reglers ist jetzt unvollständig.\n\nBitte den "
    "Akku vom Regler trennen und wieder anschließen, dann den Regler mit angehaktem \"Recovery-Modus (vor "
    "Verbinden wählen!)\" neu verbinden und das Update wiederholen.";
// The abort came when every record had been taken.
const char* const kTooLateCaption = "Update abgeschlossen";
const char* const kTooLateText =
    "Der Abbruch kam zu spät: Die neue Firmware war bereits vollständig übertragen.\nDas Firmware-Update ist "
    "abgeschlossen.";
// The abort came before the firmware write began.
const char* const kNotStartedText =
    "Das Firmware-Update wurde abgebrochen, bevor es begann.\nDie Firmware des Reglers ist unverändert.";
// The new firmware is in, the backup did not go back.
const char* const kRestoreFailedCaption = "Parameter nicht wiederhergestellt";
const char* const kRestoreFailedStatus =
    "Neue Firmware aufgespielt!\nDie gesicherten Parameter wurden NICHT zurückgeschrieben!\n";

// The box of a restore that failed after a good firmware write: what is on
// the controller now, and the file that holds the user's parameters.
std::string RestoreFailedText(const std::string& backup)
{
    std::string text = "Die neue Firmware wurde aufgespielt, aber die gesicherten Parameter konnten nicht zum "
                       "Regler zurückgeschrieben werden: Der Regler hat jetzt NICHT Ihre Einstellungen!\n\n";
    if (backup.empty()) {
        text += "Bitte den Regler neu verbinden und die Parameter prüfen.";
    } else {
        text += "Ihre Einstellungen sind in der Sicherung\n" + backup
            + "\n\nBitte den Regler neu verbinden, diese Datei mit \"Datei\" > \"Parameter aus Datei Laden\" "
              "laden und mit \"schreibe Werte\" zum Regler schreiben.\nDer Haken bei \"Einstellungen behalten\" "
              "wurde entfernt, damit die Sicherung beim Verbinden nicht überschrieben wird.";
    }
    return text;
}

// The data set versions this program reads and writes.
constexpr unsigned kDataSetVersionMin = 5;
constexpr unsigned kDataSetVersionMax = 9;
// The oldest firmware whose record this program understands.
constexpr std::uint32_t kOldestSupportedFirmware = 103229;

// The results after which a run counts as failed (the gauge goes back to 0).
bool IsFailure(int result)
{
    switch (result) {
    case UNKNOW_RESULT:
    case LOGIN_TARGET_ERROR:
    case LOGIN_TARGET_ERROR_INIT_EE:
    case CHANGE_BAUD_ERROR:
    case CHECK_FIRMWARE_INIT_EE_ERROR:
    case READ_TARGET_FW_INFO_ERROR:
    case READ_TARGET_HW_INFO_ERROR:
    case WRITE_FILE_ERROR:
    case ERASE_MEMORY_ERROR:
    case READ_CHIP_ID_AND_SIZE_ERROR:
    case READ_EEPROM_ERROR:
    case READ_EEPROM_INITIAL_ERROR:
    case WRITE_EEPROM_ERROR:
    case LINK_CHECK_ERROR:
    case kWriteFileNotOpened:
        return true;
    default:
        return false;
    }
}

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
// The builder and the shared reactions
// ---------------------------------------------------------------------------

Decision Flow::Done()
{
    Decision d{std::move(s), std::move(v), std::move(steps)};
    d.refused = refused;
    return d;
}

void Flow::Box(const std::string& text, const std::string& caption, PromptIcon icon, bool windowIsParent)
{
    Do(step::Box{MakePromptMessage(text, caption, PromptButtons::Ok, icon), windowIsParent});
}

void Flow::ErrorDisplay()
{
    v.status.background = kColourRedOrange;
    v.statusSmall.background = kColourRedOrange;
    v.statusSmall.text = "error!";
    v.status.text.clear();
}

void Flow::EnableAllPanels(bool enable)
{
    v.pagesEnabled = enable;
    v.generalPageEnabled = enable;
}

void Flow::InvalidateConnectStatus()
{
    s.m_StringSW_Version = FirmwareVersionText(0);
    s.m_FirstConnect = true;
    s.m_file_path_selected = false;
    s.chosenFileSuits = false;
    s.m_ActualFirmwareFilename.clear();
    s.m_DownloadSuccess = false;
    s.m_DoOnlineSearchCyclic = true;
    v.serialU.clear();
    v.versionU = {"unbekannt", kColourWhite};
    v.versionAvail = {"Not loaded", kColourRed};
    v.versionActual = "unbekannt";
    // What was learnt from the controller's headers.
    Boot_Header_t& hw = s.m_HW_Fileheader;
    hw.HW_ID = hw.HW_SerialNumber = hw.HW_TypeCompat = hw.HW_Version = 0;
    hw.HW_Type = hw.HW_Variant = hw.HW_Offset = hw.HW_Size = 0;
    hw.HW_PSize = hw.HW_EE_ZustatzEtc = 0;
    for (FW_Header_t* fw : {&s.m_FW_FileheaderTarget, &s.m_FW_FileheaderFile}) {
        fw->FW_ID = fw->FW_SerialNumber = fw->FW_Version = fw->FW_Type = 0;
        fw->FW_Variant = fw->FW_Offset = fw->FW_Size = 0;
        fw->FW_PSize = 0;
    }
    s.m_ConfigGotten = false;
    Do(step::ForgetModel{});
}

std::string Flow::TypeStringHw(std::uint32_t type, std::uint32_t variant, std::uint32_t hwVersion)
{
    const HwTypeAnswer a = LookupHardwareType(type, variant, hwVersion, s.m_HW_Fileheader.HW_Type);
    if (a.untickPreserve)
        v.preserveChecked = false;
    return a.text;
}

std::string Flow::TypeString(std::uint32_t type, std::uint32_t variant)
{
    const FwTypeAnswer a = LookupFirmwareType(type, variant, s.m_HW_Fileheader);
    // The family's settings, the box of a model this tool does not know,
    // then the row's (the fallback's) settings.
    Do(step::ApplyModel{type, variant, ModelPart::Family});
    if (a.family.untickPreserve || a.row.untickPreserve)
        v.preserveChecked = false;
    if (a.notification)
        Box("Dieses Tool konnte den angeschlossenen Regler nicht zuordnen!\n Prüfen Sie die Aktualität des Tools\n "
            "und  aktualisieren sie ggf.",
            "Fehler Erkennung des Regler-Typs");
    Do(step::ApplyModel{type, variant, ModelPart::Row});
    if (a.nameKind == FwName::Hardware) {
        const Boot_Header_t& hw = s.m_HW_Fileheader;
        return TypeStringHw(hw.HW_Type, hw.HW_Variant, hw.HW_Version);
    }
    return a.text;
}

bool Flow::IsSpeedcontroller()
{
    const Boot_Header_t& hw = s.m_HW_Fileheader;
    const SpeedcontrollerAnswer a = LookupSpeedcontroller(hw.HW_Type, hw.HW_Variant, hw.HW_Version);
    if (a.untickPreserve)
        v.preserveChecked = false;
    return a.speedcontroller;
}

void Flow::DisplayConnectSuccess(bool showReport)
{
    v.status.background = kColourGreen;
    v.info.background = kColourGreen;
    v.connect.label = "Neu verbinden";
    s.m_connect_status = true;
    v.logoPanelEnabled = true;

    const bool recovery = v.recoveryChecked;
    bool warned = false;
    if (!recovery && !CheckDataConsistency(s.Config)) {
        v.status.background = kColourRed;
        v.status.text.clear();
        Do(step::Report{"Die Parameter des Gerätes sind nicht plausibel!\nVermutlich ein Verbindungsproblem!\n", true,
                        showReport});
        warned = true;
    }
    v.serialU = FormatC("%u", static_cast<unsigned>(s.m_HW_Fileheader.HW_SerialNumber));
    v.serialUEnabled = true;

    const std::string connected = "Verbindung hergestellt\n";
    const Boot_Header_t& hw = s.m_HW_Fileheader;
    const FW_Header_t& fw = s.m_FW_FileheaderTarget;
    if (recovery) {
        v.fwType.clear();
        Do(step::Report{connected, warned, showReport});
    } else if (FirmwareMatchesHardware(fw, hw)) {
        v.type = TypeString(fw.FW_Type, fw.FW_Variant & 0x8000FFFFu);
        s.m_FW_ValidForHW = true;
        v.preserveEnabled = true;
        v.versionU = {FirmwareVersionText(fw.FW_Version), kColourWhite};
        Do(step::Report{connected, warned, showReport});
    } else {
        v.fwType = TypeStringHw(hw.HW_Type, hw.HW_Variant, hw.HW_Version);
        s.m_FW_ValidForHW = false;
        v.preserveChecked = false;
        v.preserveEnabled = false;
        v.versionU.text = "  Not Valid!";
    }
    v.loadFileEnabled = true;
    // Only a chosen file that suits this controller may be flashed.
    if (s.m_file_path_selected && s.chosenFileSuits)
        v.updateEnabled = true;
}

void Flow::DisplayConnectLost()
{
    const std::string lost = "Verbindung zum\nGerät unterbrochen!";
    v.status = {lost, kColourRed};
    v.info = {lost, kColourRed};
    v.statusSmall = {"Fehler", kColourRed};
    v.connect.label = "Verbinden";
    s.m_connect_status = false;
    v.logoPanelEnabled = false;
    v.generalPageEnabled = false;
    v.serialU.clear();
}

void Flow::FailedConnect(const std::string& text, bool initEE)
{
    ErrorDisplay();
    v.status.text = text;
    // The update log says the same: the yellow waiting display of the
    // login's notice does not stay.
    v.info = {text, kColourRedOrange};
    Do(step::CloseSession{});
    s.m_connect_status = false;
    v.connect = {true, "neu verbinden"};
    if (initEE) {
        v.preserveEnabled = false;
        v.recoveryChecked = true;
    }
    EnableAllPanels(false);
    s.connectSequence = false;
    s.connectAborted = false;
    s.afterLogin = AfterLogin::Nothing;
    s.reconnectAsked = true;
}

void Flow::ConnectionLost(const RunEnd* end)
{
    Do(step::CloseSession{});
    if (s.m_OnlineConnectActive)
        Do(step::Logout{s.m_AccessKey, s.m_HW_Fileheader.HW_SerialNumber});
    // A firmware write may end here for other reasons than a lost link: the
    // user's abort cut the download, or the new firmware is in and only the
    // backup's write-back failed. Each says what happened.
    const bool firmwareWrite = end && end->command == WRITE_FILE;
    const bool cancelled = firmwareWrite && end->stopped && end->firmwareIncomplete;
    const bool restoreFailed = firmwareWrite && end->restoreFailed;
    const std::string restoreFile = s.m_RestoreFile;
    DisplayConnectLost();
    InvalidateConnectStatus();
    // Without a link there is nothing to read, write or flash.
    v.readEnabled = false;
    v.writeEnabled = false;
    v.updateEnabled = false;
    v.updateColour.reset();
    s.connectSequence = false;
    s.connectAborted = false;
    s.afterLogin = AfterLogin::Nothing;
    s.downloadAbortAsked = false;
    if (cancelled) {
        // The user's own abort, not a lost link; the firmware is incomplete.
        v.status.text = kDownloadCancelled;
        v.info.text = kDownloadCancelled;
    } else if (restoreFailed) {
        v.status.text = kRestoreFailedStatus;
        v.info.text = kRestoreFailedStatus;
        // The next connect must not overwrite the backup with the record the
        // new firmware brought.
        v.preserveChecked = false;
    } else if (firmwareWrite && end->firmwareIncomplete) {
        // The controller's firmware is incomplete now: say how to repair it.
        v.status.text += kDownloadCut;
        v.info.text += kDownloadCut;
    }
    s.reconnectAsked = true;
    if (cancelled)
        Box(kCancelledText, kCancelledCaption);
    else if (restoreFailed)
        Box(RestoreFailedText(restoreFile), kRestoreFailedCaption, PromptIcon::Warning);
    else
        Box(kLostText, kLostCaption);
    v.connect.enabled = true;
}

void Flow::ShowInconsistentRecord()
{
    v.info.background = kColourYellow;
    v.status.background = kColourYellow;
    // Not "OK": the record read is not usable.
    v.statusSmall = {"Fehler", kColourYellow};
    v.status.text = kInconsistent;
    v.writeEnabled = false;
    s.m_ConfigGotten = false;
}

void Flow::RecordTransferFailed(const std::string& text)
{
    EnableAllPanels(false);
    ErrorDisplay();
    v.readEnabled = false;
    v.writeEnabled = false;
    // The controller may still be there: "neu verbinden" reconnects.
    v.connect = {true, "neu verbinden"};
    v.status.text = text;
    s.transferFailed = true;
    s.connectSequence = false;
    s.reconnectAsked = true;
}

void Flow::FirmwareWriteSentNothing(bool updateAgain)
{
    v.downloadRunning = false;
    v.connect = {true, s.m_connect_status ? "Neu verbinden" : "Verbinden"};
    if (updateAgain)
        v.updateEnabled = UpdateButtonEnabled(s.m_connect_status, s.chosenFileSuits);
}

void Flow::ProgramEndWarning(const std::string& text)
{
    Box(text, "Warnung!!!");
    Do(step::EndProgram{});
}

void Flow::ResetLinkSettings()
{
    s.m_Baud = kBaudLogin;
    Do(step::ReplaceDownloadClient{});
}

void Flow::StartConnect()
{
    if (s.transferFailed) {
        // The failed read or write may have left the port in a bad state.
        Do(step::CloseSession{});
        s.transferFailed = false;
    }
    v.statusSmall.text = "connect";
    v.connect.label = "Abbruch";
    v.gauge = 0;
    v.status.text.clear();
    // The record and the controller it belongs to are read anew: nothing
    // may read or write a record between the connect's own runs. Its end
    // enables them again.
    v.readEnabled = false;
    v.writeEnabled = false;
    ResetLinkSettings();
    Do(step::StopTimer{});
    s.connectSequence = true;
    s.connectAborted = false;
    // A login of an earlier connect may still be under way: its answer
    // belongs to that connect and drives nothing of this one.
    s.loginInFlight = false;
    s.loginNumber = 0;
    s.afterLogin = AfterLogin::Nothing;
    s.reconnectAsked = false;
    StartRun(LOGIN_TARGET);
}

void Flow::Login(AfterLogin after)
{
    if (!s.m_OnlineConnectActive) {
        ContinueAfterLogin(after);
        return;
    }
    s.afterLogin = after;
    if (s.loginInFlight)
        return;
    s.loginInFlight = true;
    s.loginNumber = ++s.loginsSent;
    // The login names the device by the hardware lookup, which may untick
    // "Einstellungen behalten".
    const Boot_Header_t& hw = s.m_HW_Fileheader;
    TypeStringHw(hw.HW_Type, hw.HW_Variant, hw.HW_Version);
    Do(step::Login{s.loginNumber});
}

void Flow::ContinueAfterLogin(AfterLogin after)
{
    switch (after) {
    case AfterLogin::Nothing:
        break;
    case AfterLogin::ReadFirmwareHeader:
        if (!v.recoveryChecked) {
            SetPending("Lese Firmware-Info...\n", true);
            StartRun(READ_TARGET_FW_INFO);
        } else {
            SetPending("Recovery-Modus!\nEinstellungen werden zurückgesetzt!\n", true);
            s.connectSequence = false;
            DisplayConnectSuccess();
            StartRun(LINK_CHECK);
        }
        PostMessage();
        break;
    case AfterLogin::ConnectEndDisplay:
        ConnectEndDisplay();
        break;
    case AfterLogin::ConnectEndUpdatePoll:
        PostMessage();
        s.m_DoOnlineSearchCyclic = true;
        StartRun(TRY_ONLINE_UPDATE);
        break;
    case AfterLogin::ConnectEndOnlineConnect:
        s.m_DoOnlineSearchCyclic = false;
        StartRun(TRY_ONLINE_CONNECT);
        break;
    case AfterLogin::TimedRun:
        // The login showed the mail link again: a visited one stays disabled.
        if (facts.mailLinkVisited)
            v.mailEnabled = false;
        // A command of the user may have started a run meanwhile: its end
        // goes on with the cycle.
        if (!runActive)
            StartTimedRun();
        break;
    }
}

void Flow::ShowLoginDisplay(const std::string& statusWord, bool lockPortalButton, const std::string& mailTarget)
{
    v.mailUrl = mailTarget;
    v.mailVisible = true;
    v.mailEnabled = true;
    switch (RegisterButtonFor(statusWord, lockPortalButton, s.m_AccessKey)) {
    case RegisterButtonAction::Disable:
        v.registerEnabled = false;
        break;
    case RegisterButtonAction::Enable:
        v.registerEnabled = true;
        break;
    case RegisterButtonAction::Keep:
        break;
    }
}

void Flow::NextStepAfterConnect()
{
    if (facts.updatePageShown && s.m_OnlineUpdateActive) {
        if (s.m_AccessKey.size() < kKeyMissingBelow) {
            Login(AfterLogin::ConnectEndUpdatePoll);
            return;
        }
        PostMessage();
        s.m_DoOnlineSearchCyclic = true;
        StartRun(TRY_ONLINE_UPDATE);
    } else if (!s.m_OnlineConnectActive) {
        s.m_DoOnlineSearchCyclic = true;
        StartRun(LINK_CHECK);
    } else if (!s.m_NoInternet) {
        if (s.m_AccessKey.size() < kKeyMissingBelow) {
            Login(AfterLogin::ConnectEndOnlineConnect);
            return;
        }
        s.m_DoOnlineSearchCyclic = false;
        StartRun(TRY_ONLINE_CONNECT);
    }
}

void Flow::ConnectEndDisplay()
{
    DisplayConnectSuccess();
    NextStepAfterConnect();
}

void Flow::StartTimedRun()
{
    // The polling cycle of a connected controller keeps the connect button
    // disabled, unless the status asks for a new connect. Without a
    // connection, or with that request, the button is the way on.
    if (s.m_connect_status && !s.reconnectAsked)
        v.connect.enabled = false;
    StartRun(s.m_OnlineUpdateActive ? TRY_ONLINE_UPDATE : LINK_CHECK);
}

bool Flow::PickedWhileThePollRan(const std::string& downloaded) const
{
    // A poll runs only while no file is chosen: one chosen now was picked
    // since it began (the forced update chooses the downloaded file itself).
    return s.m_file_path_selected && s.m_ActualFirmwareFilename != downloaded;
}

void Flow::ApplyChosenFile(const std::string& path, const UpdateFileCheck& check)
{
    v.file = path;
    s.m_ActualFirmwareFilename = path;
    const ChosenFileLook look = LookOfChosenFile(check, s.m_FW_FileheaderTarget.FW_Version);
    if (look.take_header)
        s.m_FW_FileheaderFile = check.header;
    if (look.offered_colour)
        v.versionAvail.background = *look.offered_colour;
    v.versionAvail.text = look.offered_text;
    if (look.installed_text)
        v.versionU.text = *look.installed_text;
    if (!look.suits) {
        v.updateEnabled = false;
        v.info.text += look.log;
    }
    s.chosenFileSuits = look.suits;
    // Chosen even when it does not suit: the keep-alive runs stop polling.
    s.m_file_path_selected = true;
}

// ---------------------------------------------------------------------------
// Runs
// ---------------------------------------------------------------------------

Decision RunStarted(const SessionState& state, const SessionView& view, ComCommand_t command)
{
    Flow f(state, view);
    f.s.m_Command = command;
    f.s.m_ActualFirmwareFilename = FirstLineOf(f.v.file);
    f.s.m_ForceRecoverFirmware = f.v.recoveryChecked;
    if (command == WRITE_FILE) {
        // Nothing may cut the firmware write off halfway; only "Abort" stops
        // it, and asks first.
        f.v.downloadRunning = true;
        f.v.connect = {true, "Abort"};
        f.v.updateEnabled = false;
        f.s.downloadAbortAsked = false;
        f.s.readBackNoted = false;
    }
    return f.Done();
}

Decision RunSuperseded(const SessionState& state, const SessionView& view, const RunEnd& end, bool commandWaits)
{
    Flow f(state, view);
    // A port that failed under it is not kept, as after any run.
    if (end.portFailed)
        f.Do(step::CloseSession{});
    // Nothing waits for it: the keep-alive cycle goes on from here (a tick
    // during the run started nothing).
    if (!commandWaits && f.s.m_connect_status && !f.s.connectSequence) {
        f.s.m_Command = LINK_CHECK;
        f.ArmTimer(kLinkCheckIntervalMs);
    }
    return f.Done();
}

Decision RunNotStarted(const SessionState& state, const SessionView& view, ComCommand_t command,
                       const std::string& reason)
{
    Flow f(state, view);
    f.s.m_Command = DONE;
    f.v.gauge = 0;
    const std::string text = "Der Auftrag konnte nicht gestartet werden: Das System hat keinen weiteren "
                             "Arbeits-Thread zugelassen.\nGrund: " + reason + "\nBitte versuchen Sie es erneut.";
    f.Box(text, "Fehler", PromptIcon::Error);
    const std::string status = "Der Auftrag konnte nicht gestartet werden!\n";
    if (IsConnectSequenceCommand(command)) {
        f.FailedConnect(status, false);
        return f.Done();
    }
    switch (command) {
    case READ_EEPROM:
    case WRITE_EEPROM:
        // Its button may be clicked again; the keep-alive goes on as after
        // the run.
        (command == READ_EEPROM ? f.v.readEnabled : f.v.writeEnabled) = true;
        f.v.statusSmall.text = "error!";
        f.v.status.text = status;
        if (f.s.m_connect_status)
            f.ArmTimer(kLinkCheckIntervalMs);
        break;
    case WRITE_FILE:
        // Nothing was sent: the controller keeps its firmware, the update
        // may be started again, and the keep-alive goes on.
        f.FirmwareWriteSentNothing(true);
        f.v.status.text = status;
        if (f.s.m_connect_status)
            f.ArmTimer(kLinkCheckIntervalMs);
        break;
    default:
        // The first run or a keep-alive run: the connect button leads on.
        // The cycle is not armed again: a system out of threads would show
        // this box every two seconds.
        f.v.connect.enabled = true;
        break;
    }
    return f.Done();
}

Decision NoticeFromTarget(const SessionState& state, const SessionView& view)
{
    Flow f(state, view);
    f.InvalidateConnectStatus();
    f.v.info = {std::string(), kColourYellow};
    f.v.status = {std::string(), kColourYellow};
    f.v.statusSmall = {std::string(), kColourYellow};
    f.Report("Verbindungsaufbau: Bitte warten\n");
    if (f.v.recoveryChecked)
        f.v.status.text += "Recovery Modus!!!\nKeine vollwertige Verbinung\nnur für Firmware-Recover Hardware ohne "
                           "parametrierung\nParameter gesperrt";
    return f.Done();
}

Decision DownloadDropped(const SessionState& state, const SessionView& view)
{
    // Nothing was sent: the controller keeps its firmware, and the run under
    // way goes on with the keep-alive cycle when it ends.
    Flow f(state, view);
    f.s.downloadAbortAsked = false;
    f.FirmwareWriteSentNothing(true);
    f.Box(kNotStartedText, kCancelledCaption);
    return f.Done();
}

Decision ShowMessage(const SessionState& state, const SessionView& view, const std::string& text)
{
    Flow f(state, view);
    f.v.info.text += text;
    f.v.status.text += text;
    return f.Done();
}

Decision Progress(const SessionState& state, const SessionView& view, int percent)
{
    Flow f(state, view);
    f.v.gauge = std::clamp(percent, 0, 100);
    return f.Done();
}

Decision SerialError(const SessionState& state, const SessionView& view, int error)
{
    Flow f(state, view);
    std::string text = "USB-COM-Schnittstelle könnte nicht geöffnet werden\nBitte überprüfen Sie Ihre COM-Port "
                       "Einstellungen\nIst der USB-Adapter angesteckt?";
    const std::string reason = SerialErrorReason(error);
    if (!reason.empty())
        text += "\n" + reason;
    f.Box(text, "Fehler: USB-COM Schnittstelle");
    return f.Done();
}

Decision RecordReadBack(const SessionState& state, const SessionView& view, const EEConfig& record)
{
    Flow f(state, view);
    f.s.Config = record;
    if (f.v.recoveryChecked)
        return f.Done();
    f.Do(step::ShowRecord{f.s.Config});
    if (!CheckDataConsistency(f.s.Config)) {
        f.ShowInconsistentRecord();
        return f.Done();
    }
    if (f.s.m_TransferParameters && !f.s.readBackNoted) {
        // Written with the installed firmware's record length, read back with
        // the new one's; the restore is offered only when both agree.
        // (Copied out first: the headers' fields are packed.)
        const std::uint16_t installed = f.s.m_FW_FileheaderTarget.FW_EESize;
        const std::uint16_t flashed = f.s.m_FW_FileheaderFile.FW_EESize;
        const std::uint16_t eesize = std::min(installed, flashed);
        const std::string note = RestoreReadBackNote(f.s.m_RestoreRecord, f.s.Config, eesize);
        if (!note.empty()) {
            f.v.info.text += note;
            f.s.readBackNoted = true;
        }
    }
    f.Report("\nParameter vom Gerät zurückgelesen");
    return f.Done();
}

Decision UpdateDownloaded(const SessionState& state, const SessionView& view, const std::string& path,
                          const UpdateFileCheck& check)
{
    Flow f(state, view);
    if (f.PickedWhileThePollRan(path)) {
        // The user's choice stays, and so does the page that shows it.
        f.v.info.text += "Online-Update empfangen, die gewählte Update-Datei bleibt ausgewählt\n";
        return f.Done();
    }
    const DownloadedFileLook look =
        LookOfDownloadedFile(check, f.s.m_FW_FileheaderTarget.FW_Version, f.s.m_UnsuitableDownloads, nullptr);
    if (look.page_changes) {
        f.v.info.text += look.log;
        f.s.m_FW_FileheaderFile = check.header;
        if (look.installed_colour)
            f.v.versionU.background = *look.installed_colour;
        if (look.update_colour)
            f.v.updateColour = *look.update_colour;
        if (look.offered_colour)
            f.v.versionAvail.background = *look.offered_colour;
        if (look.mail_link_enabled)
            f.v.mailEnabled = *look.mail_link_enabled;
        f.v.updateEnabled = UpdateButtonEnabled(f.s.m_connect_status, look.update_enabled);
        f.v.versionAvail.text = look.offered_text;
        if (look.show_type) {
            const FwTypeName name = FirmwareTypeName(look.type, look.variant, f.s.m_HW_Fileheader);
            if (name.notification)
                f.Box("Dieses Tool konnte den angeschlossenen Regler nicht zuordnen!\n Prüfen Sie die Aktualität des "
                      "Tools\n und  aktualisieren sie ggf.",
                      "Fehler Erkennung des Regler-Typs");
            f.v.fwType = name.text;
        }
        if (look.box)
            f.Do(step::Box{*look.box, true});
    }
    if (!look.suits) {
        f.Report(kNoOnlineUpdateText);
        return f.Done();
    }
    if (!f.s.m_force_firmware_update) {
        f.Report(kOnlineUpdateReadyText);
        return f.Done();
    }
    // The installed firmware must be replaced: the update starts at once,
    // after the question whether to keep the parameters.
    f.v.info.text += kForcedUpdateLogText;
    f.Report(kOnlineUpdateReadyText);
    f.s.m_ActualFirmwareFilename = path;
    f.Do(step::Ask{Question::ForcedUpdate});
    return f.Done();
}

// ---------------------------------------------------------------------------
// The end of a run: one reaction per result
// ---------------------------------------------------------------------------

namespace {

using Reaction = void (*)(Flow&, const RunEnd&, const CommandContext&);

void UpdateFileNotOpened(Flow& f, const RunEnd&, const CommandContext&)
{
    // Nothing was sent: the controller keeps its firmware and the session
    // goes on.
    f.ErrorDisplay();
    f.v.status.text = "Update konnte nicht aus temp-Puffer geladen werden: File-I/O-Error!";
    f.s.chosenFileSuits = false;
    f.FirmwareWriteSentNothing(true);
    f.s.m_Command = LINK_CHECK;
    f.ArmTimer(kLinkCheckIntervalMs);
}

void UnknownResult(Flow& f, const RunEnd& end, const CommandContext&)
{
    if (end.command != WRITE_EEPROM)
        return;
    // The record and the controller's area differ in length: nothing was
    // written. Shown as a failed write; the keep-alive goes on.
    f.RecordTransferFailed("Fehler beim Rückschreiben! Bitte neue Verbindung aufbauen!\n");
    f.s.m_Command = LINK_CHECK;
    f.ArmTimer(kLinkCheckIntervalMs);
}

void LoginAbort(Flow& f, const RunEnd&, const CommandContext&)
{
    f.v.connect.enabled = true;
}

void LoginDone(Flow& f, const RunEnd&, const CommandContext&)
{
    f.v.status.background = kColourGreen;
    f.Report("Lese Hardware-Informationen\n");
    f.StartRun(READ_TARGET_HW_INFO);
}

void LoginError(Flow& f, const RunEnd&, const CommandContext&)
{
    f.FailedConnect(kFailedConnect, false);
}

void LoginErrorInitEE(Flow& f, const RunEnd&, const CommandContext&)
{
    f.FailedConnect(kNoFirmware, true);
}

void ReadFailed(Flow& f, const RunEnd&, const CommandContext&);
void WriteFailed(Flow& f, const RunEnd&, const CommandContext&);

void PortConfiguration(Flow& f, const RunEnd& end, const CommandContext& c)
{
    // No port is configured: the consent first where it is missing, then the
    // port dialog; its OK connects. A read or write of the record did not
    // take place: it failed, and says so.
    if (end.command == READ_EEPROM)
        ReadFailed(f, end, c);
    else if (end.command == WRITE_EEPROM)
        WriteFailed(f, end, c);
    else if (end.command == WRITE_FILE)
        f.FirmwareWriteSentNothing(false);
    f.s.connectSequence = false;
    if (!c.commConfigProblem.empty()) {
        // Something else than a file stands in its place: neither the consent
        // nor the dialog can change that.
        f.Box(c.commConfigProblem, "Fehler: USB-COM Schnittstelle", PromptIcon::Error);
        f.v.connect = {true, "Verbinden"};
        f.v.statusSmall.text.clear();
    } else if (!c.commConfigExists) {
        f.Do(step::Ask{Question::Consent, ConsentPlace::ComPortResult});
    } else {
        f.Do(step::PortDialog{});
    }
}

void LinkLost(Flow& f, const RunEnd& end, const CommandContext&)
{
    f.ConnectionLost(&end);
}

void FirmwareHeaderRead(Flow& f, const RunEnd&, const CommandContext&)
{
    f.Report("Read EE-Prom firsttime\n");
    f.StartRun(READ_EEPROM_INITIAL);
}

void HardwareHeaderRead(Flow& f, const RunEnd&, const CommandContext&)
{
    f.SetPending("HW-Info->OK\n");
    f.Login(AfterLogin::ReadFirmwareHeader);
}

void UpdateDone(Flow& f, const RunEnd&, const CommandContext&)
{
    // The user asked to abort when every record had been taken: nothing was
    // cut, and the update is done like any other.
    const bool abortCameTooLate = f.s.downloadAbortAsked;
    f.s.m_DownloadSuccess = true;
    f.s.m_file_path_selected = false;
    f.s.downloadAbortAsked = false;
    f.v.connect = {true, "neu verbinden"};
    const std::string version = FirstLineOf(f.v.versionAvail.text);
    f.v.versionU = {version, kColourGreen};
    f.v.fwVersion = version;
    f.v.versionAvail = {std::string(), kColourWhite};
    // The controller now runs the firmware of the file, with its record
    // length: the next write of the record must use the new one.
    f.s.m_FW_FileheaderTarget.FW_Version = f.s.m_FW_FileheaderFile.FW_Version;
    f.s.m_FW_FileheaderTarget.FW_Variant = f.s.m_FW_FileheaderFile.FW_Variant;
    f.s.m_FW_FileheaderTarget.FW_EESize = f.s.m_FW_FileheaderFile.FW_EESize;
    f.Report("\nUpdatevorgang abgeschlossen!\n");
    // Sent in every case; the answer is not used.
    f.Do(step::ReportUpdateDone{});
    f.s.m_Command = LINK_CHECK;
    f.ArmTimer(kLinkCheckIntervalMs);
    f.v.recoveryChecked = false;
    if (abortCameTooLate)
        f.Box(kTooLateText, kTooLateCaption);
}

void ReadDone(Flow& f, const RunEnd&, const CommandContext&)
{
    f.Do(step::ShowRecord{f.s.Config});
    if (!CheckDataConsistency(f.s.Config)) {
        f.ShowInconsistentRecord();
    } else if (f.s.Config.DataSetVersion > kDataSetVersionMax) {
        f.ProgramEndWarning(kProgramTooOld);
        return;
    } else if (f.s.Config.DataSetVersion < kDataSetVersionMin) {
        f.ProgramEndWarning("Der Regler-Datensatz passt nicht zu dieser Programmversion, benutzen Sie ein älteres "
                            "Programm oder aktualisieren Sie Ihren Regler wenn möglich! Program wird jetzt beendet!");
        return;
    } else {
        f.v.statusSmall.text = "OK";
        f.v.status.text = "Parameter vom Regler gelesen\n";
        f.v.writeEnabled = true;
        f.s.m_ConfigGotten = true;
    }
    f.s.m_Command = LINK_CHECK;
    f.ArmTimer(kLinkCheckIntervalMs);
    f.v.readEnabled = true;
}

void ReadFailed(Flow& f, const RunEnd&, const CommandContext&)
{
    f.RecordTransferFailed("Lesen der Parameter fehlgeschlagen! Bitte neue Verbindung aufbauen!\n");
}

// The connect end, the part that shows the controller's record: false when
// the program ends.
bool ShowConnectedRecord(Flow& f)
{
    f.v.status.text += "Verbinung OK!\nLese Parameter...\n";
    f.EnableAllPanels(true);
    f.Do(step::ShowRecord{f.s.Config});
    if (!CheckDataConsistency(f.s.Config)) {
        f.v.status = {kInconsistent, kColourYellow};
        f.v.statusSmall = {"Fehler", kColourYellow};
        f.v.writeEnabled = false;
    } else if (f.s.Config.DataSetVersion > kDataSetVersionMax) {
        f.ProgramEndWarning(kProgramTooOld);
        return false;
    } else if (f.s.m_FW_FileheaderTarget.FW_Version < kOldestSupportedFirmware
               || f.s.Config.Signature != kEeSignatureValid) {
        f.ProgramEndWarning("Bitte updaten sie Ihre Geräte-Firmware um diese Programm-Version zu nutzen! Jetzige "
                            "Firmware bzw. Datensatz scheint zu alt zu sein\n");
        return false;
    } else {
        f.v.statusSmall.text = "OK";
        f.v.status.text = "Parameter vom Regler gelesen\n";
        f.v.writeEnabled = true;
        // A login that follows comes back to show the connection again: its
        // text is shown once, then.
        f.DisplayConnectSuccess(!(f.s.m_AccessKey.empty() && f.s.m_OnlineConnectActive));
        if (f.v.preserveChecked)
            f.Do(step::SaveBackup{"Abspeichern der Parameter als Backup...\nErledigt\n",
                                  "Fehler beim Parameter speichern in Backup-Datei!\n"});
    }
    return true;
}

void ConnectEnd(Flow& f, const RunEnd&, const CommandContext&)
{
    f.s.connectSequence = false;
    f.Do(step::Print{FormatC("EE-Prom-Groesse lt.Firmware: %lu\n",
                             static_cast<unsigned long>(f.s.m_FW_FileheaderTarget.FW_EESize))});
    f.v.status.background = kColourGreen;
    f.v.statusSmall = {"OK", kColourGreen};
    f.v.status.text.clear();
    f.v.readEnabled = true;
    f.v.connect.label = "neu verbinden";
    const FW_Header_t& fw = f.s.m_FW_FileheaderTarget;
    const std::string type = f.TypeString(fw.FW_Type, fw.FW_Variant & 0xFFF0FFFFu);
    f.v.type = type;
    f.v.fwType = type;
    f.v.fwVersion = f.s.m_StringSW_Version;
    f.v.versionU.text = f.s.m_StringSW_Version;
    f.v.serialNr = f.s.m_StringSerial;
    f.v.serialU = f.s.m_StringSerial;
    const std::string& latest = f.s.m_latest_mainstream_sw_version;
    if (latest.size() > 3)
        f.v.versionActual = latest.substr(0, 1) + "." + latest.substr(1, 5);
    f.s.m_connect_status = true;
    f.v.logoEnabled = true;
    if (!f.IsSpeedcontroller()) {
        f.EnableAllPanels(false);
        f.v.readEnabled = false;
        f.v.writeEnabled = false;
        f.v.recoveryChecked = true;
        f.v.status.text += "Kein Speedcontroller angeschlossen,\nParameter werden gesperrt!";
    } else if (!ShowConnectedRecord(f)) {
        return;
    }
    if (f.s.m_AccessKey.empty())
        f.Login(AfterLogin::ConnectEndDisplay);
    else
        f.ConnectEndDisplay();
}

void WriteDone(Flow& f, const RunEnd&, const CommandContext&)
{
    f.v.statusSmall.text = "OK";
    f.v.status.text = "Neue Parameter zum Regler zurückgeschrieben\n";
    f.s.m_Command = LINK_CHECK;
    f.ArmTimer(kLinkCheckIntervalMs);
    f.v.writeEnabled = true;
}

void WriteFailed(Flow& f, const RunEnd&, const CommandContext&)
{
    f.RecordTransferFailed("Fehler beim Rückschreiben! Bitte neue Verbindung aufbauen!\n");
}

void LinkCheckDone(Flow& f, const RunEnd&, const CommandContext&)
{
    f.ArmTimer(kLinkCheckIntervalMs);
}

void OnlineConnectDone(Flow& f, const RunEnd&, const CommandContext&)
{
    f.s.m_DoOnlineSearchCyclic = true;
    f.StartRun(LINK_CHECK);
}

void DownloadedUpdate(Flow& f, const RunEnd& end, const CommandContext&)
{
    if (!f.PickedWhileThePollRan(end.downloadedPath)) {
        f.ApplyChosenFile(end.downloadedPath, end.downloadedCheck);
        f.Report("Update liegt bereit\nzum Aufspielen\nOnline Anfragen beendet\n");
    }
    f.s.m_DoOnlineSearchCyclic = false;
    f.v.connect.enabled = true;
    f.ArmTimer(kOnlinePollIntervalMs);
}

void FailedPoll(Flow& f, const RunEnd&, const CommandContext&)
{
    f.PostMessage();
    f.Do(step::ReplaceDownloadClient{});
    f.ArmTimer(kOnlinePollIntervalMs);
    if (!f.s.m_OnlineUpdateActive)
        return;
    if (!f.facts.updatePageShown)
        f.s.m_DoOnlineSearchCyclic = false;
    else if (f.s.m_connect_status)
        f.s.m_DoOnlineSearchCyclic = true;
}

struct DispatchRow {
    int result;
    Reaction reaction;
};
// Every other result (NO_RESULT, 3, 7, 9, 17, 19, anything outside the
// results) has no reaction.
constexpr DispatchRow kDispatch[] = {
    {kWriteFileNotOpened, UpdateFileNotOpened},
    {UNKNOW_RESULT, UnknownResult},
    {LOGIN_TARGET_ABORT, LoginAbort},
    {LOGIN_TARGET_DONE, LoginDone},
    {LOGIN_TARGET_ERROR, LoginError},
    {LOGIN_TARGET_ERROR_INIT_EE, LoginErrorInitEE},
    {LOGIN_TARGET_ERROR_COMPORT, PortConfiguration},
    {CHANGE_BAUD_ERROR, LinkLost},
    {CHECK_FIRMWARE_INIT_EE_ERROR, LinkLost},
    {READ_TARGET_FW_INFO_DONE, FirmwareHeaderRead},
    {READ_TARGET_FW_INFO_ERROR, LinkLost},
    {READ_TARGET_HW_INFO_DONE, HardwareHeaderRead},
    {READ_TARGET_HW_INFO_ERROR, LinkLost}, // not left hanging on "Abbruch" with nothing said
    {WRITE_FILE_DONE, UpdateDone},
    {WRITE_FILE_ERROR, LinkLost},
    {ERASE_MEMORY_ERROR, LinkLost},
    {READ_CHIP_ID_AND_SIZE_ERROR, LinkLost},
    {READ_EEPROM_DONE, ReadDone},
    {READ_EEPROM_ERROR, ReadFailed},
    {READ_EEPROM_INITIAL_DONE, ConnectEnd},
    {READ_EEPROM_INITIAL_ERROR, ReadFailed},
    {WRITE_EEPROM_DONE, WriteDone},
    {WRITE_EEPROM_ERROR, WriteFailed},
    {LINK_CHECK_DONE, LinkCheckDone},
    {LINK_CHECK_ERROR, LinkLost},
    {TRY_ONLINE_CONNECT_DONE, OnlineConnectDone},
    {TRY_ONLINE_CONNECT_ERROR, OnlineConnectDone},
    {TRY_ONLINE_UPDATE_DONE, DownloadedUpdate},
    {TRY_ONLINE_UPDATE_ERROR, FailedPoll},
};

// The results the runs of a connect, of "lese Werte", "schreibe Werte" and
// of a firmware write end with, besides the two of any run's start (no port
// configured, the port not opened). Any other result gets the reaction of
// the command's own failure, so that no such command ends without a way on.
struct CommandResults {
    ComCommand_t command;
    std::array<int, 4> results; // unused places repeat one
    Reaction failure;
};
constexpr CommandResults kCommandResults[] = {
    {LOGIN_TARGET,
     {LOGIN_TARGET_DONE, LOGIN_TARGET_ERROR_INIT_EE, READ_TARGET_FW_INFO_DONE, READ_TARGET_FW_INFO_ERROR},
     LoginError},
    {READ_TARGET_HW_INFO,
     {READ_TARGET_HW_INFO_DONE, READ_TARGET_HW_INFO_ERROR, READ_TARGET_HW_INFO_DONE, READ_TARGET_HW_INFO_DONE},
     LoginError},
    {READ_TARGET_FW_INFO,
     {READ_TARGET_FW_INFO_DONE, READ_TARGET_FW_INFO_ERROR, READ_TARGET_FW_INFO_DONE, READ_TARGET_FW_INFO_DONE},
     LoginError},
    {READ_EEPROM_INITIAL,
     {READ_EEPROM_INITIAL_DONE, READ_EEPROM_INITIAL_ERROR, READ_EEPROM_INITIAL_DONE, READ_EEPROM_INITIAL_DONE},
     LoginError},
    {READ_EEPROM, {READ_EEPROM_DONE, READ_EEPROM_ERROR, READ_EEPROM_DONE, READ_EEPROM_DONE}, ReadFailed},
    {WRITE_EEPROM, {WRITE_EEPROM_DONE, WRITE_EEPROM_ERROR, UNKNOW_RESULT, UNKNOW_RESULT}, WriteFailed},
    {WRITE_FILE, {WRITE_FILE_DONE, WRITE_FILE_ERROR, kWriteFileNotOpened, kWriteFileNotOpened}, LinkLost},
};

// The reaction to a result the run's command does not give; null when the
// result is one of its own (or the command is not one of the table's).
Reaction UnexpectedResultReaction(const RunEnd& end)
{
    if (end.result == LOGIN_TARGET_ERROR || end.result == LOGIN_TARGET_ERROR_COMPORT)
        return nullptr;
    for (const CommandResults& row : kCommandResults) {
        if (row.command != end.command)
            continue;
        const bool own = std::find(row.results.begin(), row.results.end(), end.result) != row.results.end();
        return own ? nullptr : row.failure;
    }
    return nullptr;
}

} // namespace

Decision RunEnded(const SessionState& state, const SessionView& view, const RunEnd& end, const ViewFacts& facts,
                  const CommandContext& c)
{
    Flow f(state, view);
    f.facts = facts;
    if (end.command == WRITE_FILE)
        f.v.downloadRunning = false;
    if (end.loggedIn)
        f.ShowLoginDisplay(end.loginStatusWord, end.loginLockPortalButton, end.loginMailTarget);
    if (IsFailure(end.result))
        f.v.gauge = 0;

    // A connect the user aborted ends as a failed one, whatever its last run
    // found; nothing follows it.
    if (f.s.connectAborted && IsConnectSequenceCommand(end.command)) {
        f.FailedConnect(kFailedConnect, false);
        return f.Done();
    }
    // A port that failed (adapter unplugged) is not kept: the next command
    // opens a new session. The result's own reaction still shows its texts.
    if (end.portFailed)
        f.Do(step::CloseSession{});

    if (const Reaction failure = UnexpectedResultReaction(end)) {
        f.v.gauge = 0;
        failure(f, end, c);
        return f.Done();
    }
    for (const DispatchRow& row : kDispatch) {
        if (row.result == end.result) {
            row.reaction(f, end, c);
            break;
        }
    }
    // A connect clicked while this run was under way follows it: until its
    // end, no record is read or written.
    if (f.s.connectSequence && !IsConnectSequenceCommand(end.command)) {
        f.v.readEnabled = false;
        f.v.writeEnabled = false;
    }
    return f.Done();
}

} // namespace flow
