// The session's decisions, as pure functions: from the session's state, what
// it shows and one event, to the state after the event, what it shows then,
// and the steps that follow in order (the next run, the timer, a box, a
// portal request, ...). Nothing here touches a thread, a file, the portal or
// a window; Session carries the steps out and feeds their answers back in.
//
// The events: a run's end (and its early notice and the messages it posts),
// the keep-alive timer's expiry, a user command, the answer to a question,
// the answer of a portal request.
#pragma once

#include "PortalRequests.h"
#include "SessionState.h"
#include "SessionView.h"
#include "UserPrompts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The two parts of a model's settings on the pages, in this order.
enum class ModelPart {
    Family, // the board family's settings, with the factor and ranges of the lookup as a whole
    Row,    // the model row's settings, or the fallback's where no row matched
};

// What the window knows that a decision needs.
struct ViewFacts {
    bool updatePageShown = false; // the notebook shows "Update"
    bool mailLinkVisited = false; // the mail link has been clicked
};

// The four places that ask for the data-protection consent.
enum class ConsentPlace {
    ComPortResult,        // no port configured (the result LOGIN_TARGET_ERROR_COMPORT)
    ConnectButton,        // "Verbinden" without comm.cfg
    MenuConnection,       // "USB-Verbindung"
    DataProtectionButton, // "Datenschutz Info"
};

// The questions a decision may end with; the answer is the next event.
enum class Question {
    Consent,           // with its ConsentPlace
    AbortDownload,     // "Abort" while the firmware is written
    Exit,              // "&Beenden"
    ForcedUpdate,      // "Firmware muss(!) upgedatet werden!"
};

// The user's commands.
enum class UserCommand {
    Connect,          // m_buttonConnect: connect, abort a connect, abort the download
    Read,             // "lese Werte"
    Write,            // "schreibe Werte": carries the record the pages show
    Update,           // "Update durchführen"
    LoadUpdateFile,   // "Lade lokale Update-Datei"
    LoadParameters,   // "Parameter aus Datei Laden"
    SaveParameters,   // "Parameter in Datei Speichern": carries the record the pages show
    Exit,             // "Beenden"
    PortSettings,     // "USB-Verbindung"
    DataProtection,   // "Datenschutz Info"
    RegisterUpdate,   // the register button (the window opens the page)
    PreserveTicked,   // "Einstellungen behalten" clicked: ticked now
    PreserveUnticked, //   ... unticked now
    RecoveryTicked,   // "Recovery-Modus" clicked: ticked now
    RecoveryUnticked, //   ... unticked now
    CloseWindow,      // the frame's close button
    UserViewShown,    // "Benutzer-Ansicht" ticked: the pages show fewer settings
    ExpertViewShown,  //   ... unticked: all settings
};

// How a run ended, as the session hands it to the flow.
struct LoginAnswer;
struct RunEnd {
    ComCommand_t command = DONE;
    int result = NO_RESULT;
    bool portFailed = false;      // the port failed under the run (adapter gone)
    bool stopped = false;         // a stop request ended the run
    bool firmwareIncomplete = false; // WRITE_FILE: the download began and did not end done
    bool restoreFailed = false;      // WRITE_FILE: the download is done, the backup's write-back failed
    // The device login the run made (its display is the window's).
    bool loggedIn = false;
    std::string loginStatusWord;
    bool loginLockPortalButton = true;
    std::string loginMailTarget;
    // Result TRY_ONLINE_UPDATE_DONE: the update file the poll saved.
    std::string downloadedPath;
    UpdateFileCheck downloadedCheck;
};

// Steps of a decision. Session carries them out in order. A question, the
// modal COM-port dialog, a file picker and the update start's questions end
// a decision; their answer is the next event.
namespace step {
struct StartRun {                            // now, or once the run under way has ended;
    ComCommand_t command;                    // a WRITE_EEPROM run writes `record`
    std::optional<EEConfig> record;
};
struct StopRun {};                           // ask the run under way to stop
struct StopDownload {};                      // the user's abort of the firmware download
struct SupersedeRecordRead {};               // the user's read under way or waiting: dropped
struct ArmTimer { int ms; };                 // one-shot; restarts a running timer
struct StopTimer {};
struct CloseSession {};                      // port closed, session object gone, 9600 baud
struct Report {                              // the pending status text := text (or += text),
    std::string text;                        // then, when `show`, shown in the status
    bool append = false;                     // text and the update log
    bool show = true;
};
struct Login { std::uint64_t number = 0; };  // the device login, off the GUI thread; its answer carries `number`
struct Logout {                              // with the key and serial number of the device
    std::string accessKey;                   // as they were when the link was lost
    std::uint32_t serial = 0;
};
struct ReportUpdateDone {};
struct ReplaceDownloadClient {};
struct Box { PromptMessage message; bool windowIsParent = true; };
struct Ask { Question question; ConsentPlace place = ConsentPlace::ComPortResult; };
struct EndProgram {};                        // the main window closes
struct RefuseConsent {                       // comm.cfg goes, a box says why the
    int exitCode;                            // process ends, and it ends
    bool windowIsParent = false;
};
struct CreateConsentRecord {};               // an empty comm.cfg
struct PortDialog { bool modeless = false; };
struct ShowRecord { EEConfig record; };      // onto the pages, then the compatibility check
struct ShowLoadedRecord { EEConfig record; }; // the same for a record from a parameter file
struct ApplyModel { std::uint32_t type; std::uint32_t variant; ModelPart part; }; // the model's settings on the pages
struct ForgetModel {};                       // the pages forget the connected model
struct SaveBackup { std::string okText; std::string failText; };  // the outcome's text goes to the update log
struct LoadParameterFile {};                 // picker and read
struct SaveParameterFile { EEConfig record; }; // picker and write
struct PickUpdateFile {};                    // picker
struct PlanUpdate {};                        // the update start's questions and the backup
struct PressUpdate {};                       // "Update durchführen", once this decision is done
struct Print { std::string line; };          // a diagnostic line on standard output
} // namespace step

using Step = std::variant<step::StartRun, step::StopRun, step::StopDownload, step::SupersedeRecordRead, step::ArmTimer, step::StopTimer, step::CloseSession,
                          step::Report, step::Login, step::Logout, step::ReportUpdateDone,
                          step::ReplaceDownloadClient, step::Box, step::Ask, step::EndProgram, step::RefuseConsent,
                          step::CreateConsentRecord, step::PortDialog, step::ShowRecord, step::ShowLoadedRecord,
                          step::ApplyModel, step::ForgetModel, step::SaveBackup, step::LoadParameterFile,
                          step::SaveParameterFile, step::PickUpdateFile, step::PlanUpdate, step::PressUpdate,
                          step::Print>;

// A step with what the controls showed when it came: the session shows that
// before it carries the step out, so a box appears over the window as it
// stood at that point.
struct PlannedStep {
    SessionView view;
    Step step;
};

struct Decision {
    SessionState state;
    SessionView view;
    std::vector<PlannedStep> steps;
    // The command was refused (closing the window while the firmware is
    // written: the close is vetoed).
    bool refused = false;

    // The steps of one kind (for tests).
    template <class T> std::vector<T> StepsOf() const
    {
        std::vector<T> out;
        for (const PlannedStep& p : steps)
            if (const T* t = std::get_if<T>(&p.step))
                out.push_back(*t);
        return out;
    }
    template <class T> bool Has() const { return !StepsOf<T>().empty(); }
};

// The intervals of the keep-alive timer.
inline constexpr int kLinkCheckIntervalMs = 2000;
inline constexpr int kOnlinePollIntervalMs = 5000;


// The data-protection consent question as `place` asks it (Yes/No; the
// connect button's has the information icon and the window as parent).
PromptMessage ConsentQuestion(ConsentPlace place, void* window);
// The box that says why the program ends after a refused consent, and
// whether the port setting (the consent record) was deleted.
PromptMessage ConsentRefusedBox(bool settingRemoved, void* parent);

// What a click on the connect button means.
enum class ConnectMeaning {
    Connect,       // "Verbinden", "neu verbinden", "Neu verbinden"
    AbortConnect,  // "Abbruch" of a connect under way
    AbortDownload, // "Abort" of a firmware download (asks first)
};
ConnectMeaning ConnectButtonMeaning(const SessionState& s, const SessionView& v);
// The connect button's label and meaning as one text: a change of either is
// a change under the user's pointer.
std::string ConnectButtonLook(const SessionState& s, const SessionView& v);

namespace flow {

// ---- Runs -------------------------------------------------------------------

// A run is about to start with `command`: what the window shows from then on
// (the buttons a firmware download blocks).
Decision RunStarted(const SessionState& s, const SessionView& v, ComCommand_t command);

// What a decision about a user command or a run's end needs to know of the
// world outside: the window, the files and the dialogs.
struct CommandContext {
    ViewFacts facts;
    bool runActive = false;          // a run has been started and its end not yet handled
    bool commConfigExists = false;   // comm.cfg is there (the consent record)
    std::string commConfigProblem;   // comm.cfg is there but cannot be read as a file: why
    bool portNamedExists = true;     // the device comm.cfg names exists
    // A read of the user's ("lese Werte") is under way or waits for its turn.
    bool recordReadPending = false;
};

// A run that a user's command superseded has ended: its end is dropped.
// `commandWaits`: a command waits for its turn and goes on from here.
Decision RunSuperseded(const SessionState& s, const SessionView& v, const RunEnd& end, bool commandWaits);

// No worker thread could be started for `command` (`reason`: the system's
// words): no run took place; the user is told and may try again.
Decision RunNotStarted(const SessionState& s, const SessionView& v, ComCommand_t command, const std::string& reason);

// The end of a run (the result dispatch).
Decision RunEnded(const SessionState& s, const SessionView& v, const RunEnd& end, const ViewFacts& facts,
                  const CommandContext& c);

// A login's early notice: the controller answered.
Decision NoticeFromTarget(const SessionState& s, const SessionView& v);

// The pending status text of a run or the portal client, to be shown.
Decision ShowMessage(const SessionState& s, const SessionView& v, const std::string& text);

// The firmware write the user aborted had not started yet: it never will.
Decision DownloadDropped(const SessionState& s, const SessionView& v);

// Progress of a run, 0..100.
Decision Progress(const SessionState& s, const SessionView& v, int percent);

// The port of a run could not be opened; `error` is the system's reason.
Decision SerialError(const SessionState& s, const SessionView& v, int error);

// The record read back after a firmware write.
Decision RecordReadBack(const SessionState& s, const SessionView& v, const EEConfig& record);

// The update poll saved a downloaded update file at `path`; `check` is its
// test against the connected controller.
Decision UpdateDownloaded(const SessionState& s, const SessionView& v, const std::string& path,
                          const UpdateFileCheck& check);

// ---- The keep-alive timer --------------------------------------------------

// `runActive`: a run has been started and its end not yet handled.
Decision TimerExpired(const SessionState& s, const SessionView& v, const ViewFacts& facts, bool runActive);

// ---- User commands -----------------------------------------------------------

// `record`: what the command carries. Write and SaveParameters carry the
// record the pages show (the user's edits) and do nothing without one.
Decision Command(const SessionState& s, const SessionView& v, UserCommand command, const CommandContext& c,
                 const EEConfig* record = nullptr);

// The answer to a question; Cancel: the box was closed without an answer
// (Escape, its close button).
Decision Answer(const SessionState& s, const SessionView& v, Question question, ConsentPlace place,
                PromptAnswer answer, const CommandContext& c);

// The modal COM-port dialog closed; `confirmed` when the user pressed OK and
// the port was written.
Decision PortDialogClosed(const SessionState& s, const SessionView& v, bool confirmed, const CommandContext& c);

// ---- Files ------------------------------------------------------------------

// The update file picker of the load button closed: `path` is the picked
// file (empty when cancelled), `check` its test against the controller.
Decision UpdateFilePicked(const SessionState& s, const SessionView& v, const std::string& path,
                          const UpdateFileCheck& check);

// The update start's questions were answered (`decision`), for the file
// `path` as `check` found it just before.
Decision UpdatePlanned(const SessionState& s, const SessionView& v, const std::string& path,
                       const UpdateFileCheck& check, const UpdateStartDecision& decision);

// A file menu's picker has closed; `loaded` is the record read from a
// parameter file, null when none was read (saved, cancelled, refused).
Decision ParameterFileEnded(const SessionState& s, const SessionView& v, const EEConfig* loaded);

// ---- Portal -------------------------------------------------------------------

// The news request at start was answered.
Decision NewsAnswered(const SessionState& s, const SessionView& v, const NewsDecision& news);

// The device login was answered (`sent` false: offline, nothing was sent).
struct LoginAnswer {
    std::uint64_t number = 0; // the login's (step::Login)
    bool sent = false;
    std::string accessKey;
    std::string latestVersion;
    std::string statusWord;
    bool lockPortalButton = true;
    std::string mailTarget;
};
Decision LoginAnswered(const SessionState& s, const SessionView& v, const LoginAnswer& answer, const ViewFacts& facts,
                       bool runActive);

} // namespace flow
