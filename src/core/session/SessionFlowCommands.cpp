// The session's decisions about the keep-alive timer, the user's commands and
// the answers they get, the update file and parameter files, and the
// portal's answers.
#include "SessionFlowSteps.h"

#include "ParameterFile.h"

namespace {

const char* const kConsentText =
    "Datenschutz Einverständniserklärung:\n\nIch erkläre mich einverstanden, dass Daten des Produktes wie z.B. "
    "Einstellungen und Log-Daten zum Zweck der ständigen Produktverbesserung und für Ihre eigene Übersicht ggf. "
    "zur weiteren Auswertung gespeichert werden dürfen, hierbei werden ausschließlich Daten des Produktes "
    "verarbeitet.\n\nDies ist Voraussetzung für die Nutzung dieses Programms";

// The consent question at each place: its icon, whether the main window is
// its parent, and the exit code of a refusal.
struct ConsentRow {
    ConsentPlace place;
    PromptIcon icon;
    bool windowIsParent;
    int exitCode;
};
constexpr ConsentRow kConsentPlaces[] = {
    {ConsentPlace::ComPortResult, PromptIcon::Question, false, 1},
    {ConsentPlace::ConnectButton, PromptIcon::Information, true, 1},
    {ConsentPlace::MenuConnection, PromptIcon::Question, false, 0},
    {ConsentPlace::DataProtectionButton, PromptIcon::Question, false, 1},
};

const ConsentRow& ConsentRowOf(ConsentPlace place)
{
    for (const ConsentRow& row : kConsentPlaces)
        if (row.place == place)
            return row;
    return kConsentPlaces[0];
}

} // namespace

PromptMessage ConsentQuestion(ConsentPlace place, void* window)
{
    const ConsentRow& row = ConsentRowOf(place);
    return MakePromptMessage(kConsentText, "Achtung: Datenschutz", PromptButtons::YesNo, row.icon,
                             row.windowIsParent ? window : nullptr);
}

PromptMessage ConsentRefusedBox(bool settingRemoved, void* parent)
{
    std::string text = "Ohne Ihr Einverständnis zum Datenschutz kann dieses Programm nicht genutzt werden.\n"
                       "Es wird jetzt beendet.";
    if (settingRemoved)
        text += "\n\nDie gespeicherte Einstellung der USB-Verbindung (comm.cfg) wurde gelöscht.";
    return MakePromptMessage(text, "Programm wird beendet", PromptButtons::Ok, PromptIcon::Information, parent);
}

ConnectMeaning ConnectButtonMeaning(const SessionState& s, const SessionView& v)
{
    if (v.downloadRunning)
        return ConnectMeaning::AbortDownload;
    return s.connectSequence ? ConnectMeaning::AbortConnect : ConnectMeaning::Connect;
}

std::string ConnectButtonLook(const SessionState& s, const SessionView& v)
{
    const char* meaning = "connect";
    switch (ConnectButtonMeaning(s, v)) {
    case ConnectMeaning::Connect: break;
    case ConnectMeaning::AbortConnect: meaning = "abort"; break;
    case ConnectMeaning::AbortDownload: meaning = "abort download"; break;
    }
    return v.connect.label + '\n' + meaning;
}

namespace flow {

namespace {

int ConsentExitCode(ConsentPlace place)
{
    return ConsentRowOf(place).exitCode;
}

// The port settings ended without a connect (the dialog cancelled, the
// consent not answered): "Verbinden" stays ready for another try.
void NothingStarts(Flow& f, const CommandContext& c)
{
    if (!f.s.m_connect_status && f.s.m_Command == DONE && !c.runActive) {
        f.v.connect = {true, "Verbinden"};
        f.v.statusSmall.text.clear();
    }
}

// The connect button while no firmware write runs.
void ConnectClicked(Flow& f, const CommandContext& c)
{
    if (f.s.connectSequence) {
        // "Abbruch": the connect gives up at its next look at the stop
        // request; its end shows the failed connect, and no new connect starts.
        f.v.connect.enabled = false;
        f.Do(step::StopRun{});
        f.ResetLinkSettings();
        f.v.connect = {true, "Verbinden"};
        f.v.readEnabled = false;
        f.v.writeEnabled = false;
        if (c.runActive) {
            f.s.connectAborted = true;
        } else {
            // Waiting for the portal between two of its runs: over now.
            f.v.mailVisible = false;
            f.FailedConnect("Missglückter Verbindungsaufbau!!\nBitte prüfen Sie alle Verbindungen!\nGgf. "
                            "Recovery-Mode probieren",
                            false);
        }
        return;
    }

    // The port settings first; the connect follows the dialog's OK.
    if (!c.commConfigProblem.empty()) {
        f.Box(c.commConfigProblem, "Fehler: USB-COM Schnittstelle", PromptIcon::Error);
        return;
    }
    if (!c.commConfigExists) {
        f.Do(step::Ask{Question::Consent, ConsentPlace::ConnectButton});
        return;
    }
    if (!c.portNamedExists) {
        f.Do(step::PortDialog{});
        return;
    }
    f.v.status.text.clear();
    if (f.s.m_Command == DONE && !c.runActive) {
        f.StartConnect();
    } else if (f.v.connect.enabled) {
        // A click on the enabled button is never lost: the connect starts
        // now (a keep-alive tick due is stopped) or once the run under way
        // has ended (a keep-alive run gives way to it).
        f.StartConnect();
    } else if (!c.runActive) {
        f.ResetLinkSettings(); // a timed run is due: nothing starts or stops
    }
    f.v.mailVisible = false;
}

// "lese Werte" and "schreibe Werte": the button that started it waits for
// the run's end. A write sends `record`.
void StartRecordTransfer(Flow& f, bool& button, const char* word, ComCommand_t command,
                         const EEConfig* record = nullptr)
{
    if (!button)
        return;
    f.Do(step::StopTimer{});
    button = false;
    f.v.statusSmall.text = word;
    std::optional<EEConfig> carried;
    if (record)
        carried = *record;
    f.Do(step::StartRun{command, carried});
}

// A write, a save or a load of a parameter file is newer than a read of the
// user's under way or waiting: the read is dropped (its end shows nothing and
// takes nothing over), so that the record on the pages stays the one the
// user works on. Its button is free again.
void SupersedeRecordRead(Flow& f, const CommandContext& c)
{
    if (!c.recordReadPending)
        return;
    f.Do(step::SupersedeRecordRead{});
    f.v.readEnabled = true;
    if (f.v.statusSmall.text == "read...")
        f.v.statusSmall.text.clear();
}

// The file menus and the load button: the picker's time is no time for an
// update poll.
void SaveOnlineFlag(Flow& f)
{
    f.s.savedOnlineUpdateActive = f.s.m_OnlineUpdateActive;
    f.s.m_OnlineUpdateActive = false;
    f.Do(step::StopTimer{});
}

} // namespace

// ---------------------------------------------------------------------------
// The keep-alive timer
// ---------------------------------------------------------------------------

Decision TimerExpired(const SessionState& state, const SessionView& view, const ViewFacts& facts, bool runActive)
{
    Flow f(state, view);
    f.facts = facts;
    f.runActive = runActive;
    // The "Update" page polls for updates while a controller is connected.
    if (facts.updatePageShown) {
        if (f.s.m_connect_status) {
            f.s.m_DoOnlineSearchCyclic = true;
            f.s.m_OnlineUpdateActive = true;
        }
    } else {
        f.s.m_DoOnlineSearchCyclic = false;
        f.s.m_OnlineUpdateActive = false;
    }
    // A new run only once the last one has ended; otherwise that run's end
    // goes on with the cycle. A connect under way starts the cycle at its
    // end.
    if (!runActive && !f.s.connectSequence) {
        if (f.s.m_AccessKey.size() < kKeyMissingBelow)
            f.Login(AfterLogin::TimedRun);
        else
            f.StartTimedRun();
    }
    if (facts.mailLinkVisited)
        f.v.mailEnabled = false;
    return f.Done();
}

// ---------------------------------------------------------------------------
// User commands
// ---------------------------------------------------------------------------

Decision Command(const SessionState& state, const SessionView& view, UserCommand command, const CommandContext& c,
                 const EEConfig* record)
{
    Flow f(state, view);
    const bool download = f.v.downloadRunning;
    switch (command) {
    case UserCommand::Connect:
        if (ConnectButtonMeaning(f.s, f.v) == ConnectMeaning::AbortDownload)
            f.Do(step::Ask{Question::AbortDownload}); // labelled "Abort"
        else
            ConnectClicked(f, c);
        break;
    case UserCommand::Read:
        if (!download)
            StartRecordTransfer(f, f.v.readEnabled, "read...", READ_EEPROM);
        break;
    case UserCommand::Write:
        // The record the user edited is what is written.
        if (download || !record || !f.v.writeEnabled)
            break;
        f.s.Config = *record;
        SupersedeRecordRead(f, c);
        StartRecordTransfer(f, f.v.writeEnabled, "write...", WRITE_EEPROM, record);
        break;
    case UserCommand::Update:
        if (download || !f.v.updateEnabled)
            break;
        f.Do(step::PlanUpdate{});
        break;
    case UserCommand::LoadUpdateFile:
        if (download || !f.v.loadFileEnabled)
            break;
        SaveOnlineFlag(f);
        f.Do(step::PickUpdateFile{});
        break;
    case UserCommand::LoadParameters:
        if (download || !f.v.fileMenusEnabled)
            break;
        SupersedeRecordRead(f, c);
        SaveOnlineFlag(f);
        f.s.m_file_loaded = false;
        f.Do(step::LoadParameterFile{});
        break;
    case UserCommand::SaveParameters:
        // The record the user edited is what is saved.
        if (download || !f.v.fileMenusEnabled || !record)
            break;
        f.s.Config = *record;
        SupersedeRecordRead(f, c);
        SaveOnlineFlag(f);
        f.Do(step::SaveParameterFile{*record});
        break;
    case UserCommand::Exit:
        if (download || !f.v.fileMenusEnabled)
            break;
        f.Do(step::Ask{Question::Exit});
        break;
    case UserCommand::PortSettings:
        // Nothing is written before the consent was given.
        if (!c.commConfigProblem.empty())
            f.Box(c.commConfigProblem, "Fehler: USB-COM Schnittstelle", PromptIcon::Error);
        else if (!c.commConfigExists)
            f.Do(step::Ask{Question::Consent, ConsentPlace::MenuConnection});
        else
            f.Do(step::PortDialog{true});
        break;
    case UserCommand::DataProtection:
        if (download || !f.v.dataProtectEnabled)
            break;
        f.Do(step::Ask{Question::Consent, ConsentPlace::DataProtectionButton});
        break;
    case UserCommand::RegisterUpdate:
        // The next link-check run asks the portal for an update again.
        f.s.m_DoOnlineSearchCyclic = true;
        break;
    case UserCommand::PreserveTicked:
        f.v.preserveChecked = true;
        // Config is the record as the last finished run left it: a run works
        // on its own copy, so the backup never reads a record being written.
        if (f.s.m_connect_status && RecordLooksValid(f.s.Config))
            f.Do(step::SaveBackup{"Backup der Paramater in Datei...\nErledigt\n",
                                  "Fehler beim Abspeichern/Backup der Parameter!\n"});
        break;
    case UserCommand::PreserveUnticked:
        f.v.preserveChecked = false;
        break;
    case UserCommand::RecoveryTicked:
        // A running update keeps the m_TransferParameters it was started with.
        f.v.recoveryChecked = true;
        f.v.preserveChecked = false;
        f.v.preserveEnabled = false;
        f.s.m_TransferParameters = false;
        break;
    case UserCommand::RecoveryUnticked:
        f.v.recoveryChecked = false;
        f.v.preserveEnabled = true;
        break;
    case UserCommand::UserViewShown:
    case UserCommand::ExpertViewShown:
        f.v.mailVisible = false;
        f.v.registerEnabled = command == UserCommand::ExpertViewShown && f.s.m_OnlineUpdateActive;
        break;
    case UserCommand::CloseWindow:
        if (download) {
            f.Box("Das Firmware-Update läuft noch.\nBitte warten Sie, bis es abgeschlossen ist.", "Update läuft",
                  PromptIcon::Warning);
            f.refused = true;
        }
        break;
    }
    return f.Done();
}

Decision Answer(const SessionState& state, const SessionView& view, Question question, ConsentPlace place,
                PromptAnswer answer, const CommandContext& c)
{
    Flow f(state, view);
    // A box closed without an answer (Escape, its close button) is no "Ja".
    const bool yes = answer == PromptAnswer::Yes;
    switch (question) {
    case Question::Consent:
        if (answer == PromptAnswer::No) {
            f.Do(step::RefuseConsent{ConsentExitCode(place), ConsentRowOf(place).windowIsParent});
            break;
        }
        if (!yes) {
            // Closed without an answer: neither given nor refused. Nothing
            // goes on as if it had been given; where it is missing, the next
            // action that needs it asks again.
            if (place == ConsentPlace::ComPortResult)
                NothingStarts(f, c);
            break;
        }
        switch (place) {
        case ConsentPlace::ComPortResult:
            f.Do(step::CreateConsentRecord{});
            f.Do(step::PortDialog{});
            break;
        case ConsentPlace::ConnectButton:
            f.Do(step::PortDialog{});
            break;
        case ConsentPlace::MenuConnection:
            f.Do(step::PortDialog{true});
            break;
        case ConsentPlace::DataProtectionButton:
            break;
        }
        break;
    case Question::AbortDownload:
        // The download gives up after the record under way, and its end says
        // so; once every record has been taken, the abort cuts nothing and
        // the update ends done.
        if (yes && f.v.downloadRunning) {
            f.s.downloadAbortAsked = true;
            f.Do(step::StopDownload{});
        }
        break;
    case Question::Exit:
        if (yes)
            f.Do(step::EndProgram{});
        break;
    case Question::ForcedUpdate:
        if (yes) {
            f.v.preserveChecked = true;
            if (f.s.m_connect_status && RecordLooksValid(f.s.Config))
                f.Do(step::SaveBackup{"Backup der Paramater in Datei...\nErledigt\n",
                                      "Fehler beim Abspeichern/Backup der Parameter!\n"});
        }
        // The downloaded file is the one the update flashes.
        f.v.file = f.s.m_ActualFirmwareFilename;
        f.s.m_file_path_selected = true;
        f.s.chosenFileSuits = true;
        f.Do(step::PressUpdate{});
        f.s.m_force_firmware_update = false;
        break;
    }
    return f.Done();
}

Decision PortDialogClosed(const SessionState& state, const SessionView& view, bool confirmed, const CommandContext& c)
{
    Flow f(state, view);
    if (!confirmed) {
        NothingStarts(f, c);
        return f.Done();
    }
    f.v.status.text.clear();
    if (f.s.m_Command == DONE && !c.runActive)
        f.StartConnect();
    f.v.mailVisible = false;
    return f.Done();
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

Decision UpdateFilePicked(const SessionState& state, const SessionView& view, const std::string& path,
                          const UpdateFileCheck& check)
{
    Flow f(state, view);
    if (!path.empty()) {
        if (!check.opened) {
            f.Do(step::Box{CantOpenFileBox(path, check.system_error, nullptr), true});
        } else if (!check.suits) {
            // A refused file changes nothing but the log line that says why:
            // an earlier good choice stays.
            f.v.info.text += LookOfChosenFile(check, f.s.m_FW_FileheaderTarget.FW_Version).log;
        } else {
            f.ApplyChosenFile(path, check);
            if (f.s.m_connect_status) {
                f.v.updateColour = kColourGreen;
                f.v.updateEnabled = true;
                f.s.m_DoOnlineSearchCyclic = false;
                f.v.fileFieldEnabled = true;
            } else {
                f.v.updateEnabled = false;
                f.v.status.text.clear();
            }
        }
    }
    // Also after a cancel: the keep-alive cycle goes on.
    f.s.m_OnlineUpdateActive = f.s.savedOnlineUpdateActive;
    f.ArmTimer(kLinkCheckIntervalMs);
    return f.Done();
}

Decision UpdatePlanned(const SessionState& state, const SessionView& view, const std::string& path,
                       const UpdateFileCheck& check, const UpdateStartDecision& decision)
{
    Flow f(state, view);
    f.v.info.text += decision.log;
    if (!decision.start) {
        if (!check.suits)
            f.v.updateEnabled = false;
        return f.Done();
    }
    f.s.m_TransferParameters = decision.transfer_parameters;
    f.s.m_RestoreRecord = decision.restore_record;
    f.s.m_RestoreFile = decision.restore_file;
    // The answers were given for this file: it is the one flashed, with the
    // header just read (the record length of the read-back and the version
    // taken over at the end come from it).
    f.s.m_FW_FileheaderFile = check.header;
    f.v.file = path;
    f.s.m_ActualFirmwareFilename = path;
    f.v.versionAvail.text = FirmwareVersionText(check.header.FW_Version);
    f.Do(step::StopTimer{});
    f.v.status.text.clear();
    f.StartRun(WRITE_FILE);
    return f.Done();
}

Decision ParameterFileEnded(const SessionState& state, const SessionView& view, const EEConfig* loaded)
{
    Flow f(state, view);
    if (loaded) {
        f.s.Config = *loaded;
        f.s.m_file_loaded = true;
        f.EnableAllPanels(true);
        f.Do(step::ShowLoadedRecord{f.s.Config});
        f.v.status.text = "Parameter aus Konfigurations-Datei(.zcf) geladen!";
        f.v.type = "zcf-File";
        f.v.fwVersion = "zcf-File";
        f.v.serialNr = "File(no ESC connect)";
        f.v.writeEnabled = true;
    }
    if (f.s.m_connect_status) {
        f.s.m_OnlineUpdateActive = f.s.savedOnlineUpdateActive;
        f.ArmTimer(kLinkCheckIntervalMs);
    }
    return f.Done();
}

// ---------------------------------------------------------------------------
// Portal
// ---------------------------------------------------------------------------

Decision NewsAnswered(const SessionState& state, const SessionView& view, const NewsDecision& news)
{
    Flow f(state, view);
    f.s.m_OnlineUpdateActive = news.online_update_active;
    f.s.m_OnlineConnectActive = news.online_connect_active;
    f.s.m_NoInternet = news.no_internet;
    if (news.show_notice)
        f.Box(news.text, news.caption);
    return f.Done();
}

Decision LoginAnswered(const SessionState& state, const SessionView& view, const LoginAnswer& answer,
                       const ViewFacts& facts, bool runActive)
{
    Flow f(state, view);
    // The answer of a login that a new connect has left behind: its key and
    // display may belong to another controller, and its steps to the
    // connect before.
    if (!f.s.loginInFlight || answer.number != f.s.loginNumber)
        return f.Done();
    f.s.loginInFlight = false;
    if (answer.sent) {
        f.s.m_AccessKey = answer.accessKey;
        f.s.m_latest_mainstream_sw_version = answer.latestVersion;
        f.ShowLoginDisplay(answer.statusWord, answer.lockPortalButton, answer.mailTarget);
    }
    const AfterLogin after = f.s.afterLogin;
    f.s.afterLogin = AfterLogin::Nothing;
    f.facts = facts;
    f.runActive = runActive;
    f.ContinueAfterLogin(after);
    return f.Done();
}

} // namespace flow
