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

    // A function per modal dialog; it may set the dialog's controls through
    // `Window()` and returns the dialog's return code. Without one, the
    // dialog returns `defaultModalCode` unshown.
    std::function<int(PromptDialog&)> onModal;
    int defaultModalCode = 5101;  // wxID_CANCEL

    std::vector<Record> records;
    int unscripted = 0;

    PromptAnswer Message(const PromptMessage& m) override
    {
        records.push_back({Record::MessageBox, m, {}, {}, 0});
        if (onMessage)
            return onMessage(m);
        if (!answers.empty()) {
            PromptAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        ++unscripted;
        if (defaultAnswer && Offers(m.buttons, *defaultAnswer))
            return *defaultAnswer;
        switch (m.buttons) {
        case PromptButtons::YesNo: return PromptAnswer::Yes;
        case PromptButtons::OkCancel:
        case PromptButtons::Ok: break;
        }
        return PromptAnswer::Ok;
    }

    // Whether a box with `buttons` has the button of `answer`.
    static bool Offers(PromptButtons buttons, PromptAnswer answer)
    {
        switch (buttons) {
        case PromptButtons::Ok: return answer == PromptAnswer::Ok;
        case PromptButtons::YesNo: return answer == PromptAnswer::Yes || answer == PromptAnswer::No;
        case PromptButtons::OkCancel: return answer == PromptAnswer::Ok || answer == PromptAnswer::Cancel;
        }
        return false;
    }

    std::optional<std::string> File(const PromptFile& r) override
    {
        records.push_back({Record::FilePicker, {}, r, {}, 0});
        if (files.empty())
            return std::nullopt;
        std::optional<std::string> f = files.front();
        files.pop_front();
        return f;
    }

    int Modal(PromptDialog& dialog) override
    {
        records.push_back({Record::ModalDialog, {}, {}, dialog.Name(), 0});
        return onModal ? onModal(dialog) : defaultModalCode;
    }

    void EndProcess(int exitCode) override
    {
        records.push_back({Record::ProcessEnd, {}, {}, {}, exitCode});
        exitCodes.push_back(exitCode);
    }
    std::vector<int> exitCodes;

    // The message boxes shown so far, in order.
    std::vector<PromptMessage> Messages() const
    {
        std::vector<PromptMessage> out;
        for (const Record& r : records)
            if (r.kind == Record::MessageBox)
                out.push_back(r.message);
        return out;
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> out;
        for (const Record& r : records)
            if (r.kind == Record::MessageBox)
                out.push_back(r.message.caption);
        return out;
    }
    std::vector<std::string> Dialogs() const
    {
        std::vector<std::string> out;
        for (const Record& r : records)
            if (r.kind == Record::ModalDialog)
                out.push_back(r.dialog);
        return out;
    }
    void Clear()
    {
        records.clear();
        exitCodes.clear();
        unscripted = 0;
    }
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
