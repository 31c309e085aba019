// Inside the session's decisions: the builder a decision is written with,
// and the reactions several events share. Only SessionFlow*.cpp include it.
#pragma once

#include "SessionFlow.h"

#include <string>
#include <utility>

namespace flow {

// One decision under construction: the state and the view change in place,
// each step records the view as it stands when the step is added.
struct Flow {
    Flow(const SessionState& state, const SessionView& view) : s(state), v(view) {}

    SessionState s;
    SessionView v;
    std::vector<PlannedStep> steps;
    bool refused = false;
    // What the event knows of the window, for the steps that follow a login.
    ViewFacts facts;
    bool runActive = false;

    template <class T> void Do(T step) { steps.push_back(PlannedStep{v, Step{std::move(step)}}); }
    Decision Done();

    // "report T": the pending status text := T (or += T), then shown.
    void Report(const std::string& text, bool append = false) { Do(step::Report{text, append, true}); }
    // The pending text changed but not yet shown.
    void SetPending(const std::string& text, bool append = false) { Do(step::Report{text, append, false}); }
    // Shows whatever text is pending.
    void PostMessage() { Do(step::Report{std::string(), true, true}); }
    void Box(const std::string& text, const std::string& caption, PromptIcon icon = PromptIcon::Information,
             bool windowIsParent = true);

    // The shared reactions.
    void ErrorDisplay();
    void EnableAllPanels(bool enable);
    void InvalidateConnectStatus();
    // `showReport` false: its texts wait in the pending text for a later
    // report of the same connect end.
    void DisplayConnectSuccess(bool showReport = true);
    void DisplayConnectLost();
    void FailedConnect(const std::string& text, bool initEE);
    void ConnectionLost(const RunEnd* end);
    void RecordTransferFailed(const std::string& text);
    // A firmware write that sent nothing: the connect button no longer stops
    // it; with `updateAgain` the update may be started again.
    void FirmwareWriteSentNothing(bool updateAgain);
    // A record read from the controller that does not look like one: yellow,
    // "Fehler", the inconsistency text, no write.
    void ShowInconsistentRecord();
    void ProgramEndWarning(const std::string& text);
    void ResetLinkSettings();
    void StartConnect();
    void StartRun(ComCommand_t command) { Do(step::StartRun{command, std::nullopt}); }
    void ArmTimer(int ms) { Do(step::ArmTimer{ms}); }
    // The device login; `after` follows its answer. One login at a time: a
    // login asked for while one is in flight only changes what follows it.
    // Offline nothing is sent and `after` follows at once.
    void Login(AfterLogin after);
    // What follows a login's answer.
    void ContinueAfterLogin(AfterLogin after);
    // The login's display step: the mail link and the register button.
    void ShowLoginDisplay(const std::string& statusWord, bool lockPortalButton, const std::string& mailTarget);
    // The type name of a firmware header of the connected controller; the
    // model's settings go onto the pages.
    std::string TypeString(std::uint32_t type, std::uint32_t variant);
    std::string TypeStringHw(std::uint32_t type, std::uint32_t variant, std::uint32_t hwVersion);
    bool IsSpeedcontroller();
    // Makes `path` the chosen update file, shown as `check` found it.
    void ApplyChosenFile(const std::string& path, const UpdateFileCheck& check);
    // The user picked another update file while the poll that saved
    // `downloaded` ran: the user's file stays chosen.
    bool PickedWhileThePollRan(const std::string& downloaded) const;
    // The next step after a connect, by the page shown and the online flags.
    void NextStepAfterConnect();
    // The part of the connect end from the connection display on.
    void ConnectEndDisplay();
    // The timed run of the keep-alive cycle.
    void StartTimedRun();
};

inline constexpr std::size_t kKeyMissingBelow = 10;

inline bool IsConnectSequenceCommand(ComCommand_t c)
{
    return c == LOGIN_TARGET || c == READ_TARGET_HW_INFO || c == READ_TARGET_FW_INFO || c == READ_EEPROM_INITIAL;
}

inline bool RecordLooksValid(const EEConfig& c)
{
    return c.Id == kEeIdValid && c.Signature == kEeSignatureValid;
}

} // namespace flow
