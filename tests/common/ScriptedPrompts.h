// A scripted prompter for tests: records every message box, file picker,
// modal dialog and process end, and answers them from a script. Install it
// for the length of a scope with ScopedPrompts. Nothing it does opens a
// window or ends the process.
#pragma once

#include "UserPrompts.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zortest {

class ScriptedPrompts : public UserPrompts {
public:
    struct Record {
        enum Kind { MessageBox, FilePicker, ModalDialog, ProcessEnd } kind;
        PromptMessage message;  // MessageBox
        PromptFile file;        // FilePicker
        std::string dialog;     // ModalDialog: its name
        int exitCode = 0;       // ProcessEnd
    };

    // Answers for the message boxes, in order. When none is left, a box is
    // answered with `defaultAnswer` (or with the box's first button when
    // that is not one of its buttons) and counted in `unscripted`.
    std::deque<PromptAnswer> answers;
    std::optional<PromptAnswer> defaultAnswer;
    // Or a function that sees each box and answers it (used before `answers`).
    std::function<PromptAnswer(const PromptMessage&)> onMessage;

    // Paths for the file pickers, in order; nothing left: cancelled.
    std::deque<std::optional<std::string>> files;
    // Or a function that sees each picker and answers it (used before `files`).
    std::function<std::optional<std::string>(const PromptFile&)> onFile;

    // A function per modal dialog; it may set the dialog's controls through
    // `Window()` and returns the dialog's return code. Without one, the
    // dialog returns `defaultModalCode` unshown.
    std::function<int(PromptDialog&)> onModal;
    int defaultModalCode = 5101;  // wxID_CANCEL

    std::vector<Record> records;
    int unscripted = 0;
    // Each unscripted box as "caption: text", for a test's failure message.
    std::vector<std::string> unscriptedBoxes;
    std::string UnscriptedBoxes() const;

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    PromptAnswer Message(const PromptMessage& m) override;

    // Whether a box with `buttons` has the button of `answer`.
    static bool Offers(PromptButtons buttons, PromptAnswer answer);

    std::optional<std::string> File(const PromptFile& r) override;
    int Modal(PromptDialog& dialog) override;
    void EndProcess(int exitCode) override;
    std::vector<int> exitCodes;

    // The message boxes shown so far, in order.
    std::vector<PromptMessage> Messages() const;
    std::vector<std::string> Captions() const;
    std::vector<std::string> Dialogs() const;
    void Clear();
};

// Installs a prompter for the scope; the previous one comes back after it.
class ScopedPrompts {
public:
    explicit ScopedPrompts(UserPrompts& p) : m_prev(SetPrompts(&p)) {}
    ~ScopedPrompts() { SetPrompts(m_prev); }
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;

private:
    UserPrompts* m_prev;
};

}  // namespace zortest
