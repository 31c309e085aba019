// The one way the program asks or tells the user something and the one way
// it ends the process: message boxes, file pickers, modal dialogs, exit.
//
// The program installs the toolkit's implementation at start; tests install
// a scripted one that records every request and answers it, so a flow such
// as "connect -> unsuitable record -> warning -> exit" runs without a modal
// loop and a test process is never ended. Texts are UTF-8.
#pragma once

#include <exception>
#include <optional>
#include <string>

enum class PromptButtons {
    Ok,        // one OK button
    YesNo,     // Yes and No
    OkCancel,  // OK and Cancel
};

enum class PromptIcon {
    None,
    Information,
    Warning,
    Error,
    Question,
};

enum class PromptAnswer {
    Ok,
    Yes,
    No,
    // "Abbrechen" of an OK/Cancel box, or a box closed without an answer
    // (Escape, its close button). A Yes/No box so closed was answered
    // neither "Ja" nor "Nein".
    Cancel,
};

// One message box as the program asks for it. `parent` is the toolkit
// window the box belongs to (a wxWindow*), or null for none.
struct PromptMessage {
    std::string text;
    std::string caption;
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
    void* parent = nullptr;
};

// A file picker: open an existing file or name one to save.
struct PromptFile {
    std::string message;     // the picker's title
    std::string defaultDir;  // empty: the toolkit's choice
    std::string defaultFile;
    std::string wildcard;    // "Text (*.zcf)|*.zcf|All files (*)|*"
    bool save = false;       // a save picker asks before overwriting
    void* parent = nullptr;
};

// A modal dialog of the program's own (COM port, RC system, calculator).
// The toolkit side wraps its dialog in this; a scripted prompter answers
// by name and may reach the wrapped dialog through `window` to set its
// controls before it answers.
class PromptDialog {
public:
    virtual ~PromptDialog() = default;
    virtual const char* Name() const = 0;  // e.g. "DialogRCSystem"
    virtual int ShowModal() = 0;           // the toolkit's return code
    virtual void* Window() = 0;            // the wxDialog*
};

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    virtual PromptAnswer Message(const PromptMessage& message) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> File(const PromptFile& request) = 0;
    // Runs the dialog modally; returns its return code.
    virtual int Modal(PromptDialog& dialog) = 0;
    // Ends the process with the exit code. The toolkit's implementation does
    // not return; a scripted one records the code and returns, so a caller
    // returns right after this call.
    virtual void EndProcess(int exitCode) = 0;
};

// The installed prompter. Until one is installed, a fallback writes each
// message to standard error and answers No, Cancel or OK (whichever the box
// offers first among them), picks no file, runs dialogs as they are, and
// ends the process with std::exit.
UserPrompts& Prompts();

// Installs `prompts` (not owned; null reinstates the fallback) and returns
// the one installed before.
UserPrompts* SetPrompts(UserPrompts* prompts);

// The message box with these texts, buttons and icon.
PromptMessage MakePromptMessage(std::string text, std::string caption, PromptButtons buttons, PromptIcon icon,
                                void* parent = nullptr);

// Shows that box through the installed prompter and returns its answer.
PromptAnswer PromptBox(const std::string& text, const std::string& caption,
                       PromptButtons buttons, PromptIcon icon, void* parent = nullptr);

// What an exception says, for a box: its what(), or "unbekannt" for one
// that is no std::exception (or none).
std::string ExceptionReason(std::exception_ptr error) noexcept;
// Tells the user of an error that nothing else handled (what an event
// handler let escape): the program goes on. `error` may be null.
void ShowUnexpectedError(std::exception_ptr error, void* parent = nullptr) noexcept;
