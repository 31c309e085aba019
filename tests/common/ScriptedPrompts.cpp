/*
 * Answers prompts from callbacks or queues while logging each one. Every prompt is recorded before
 * it is answered, so a callback already finds its own prompt as the last record. For message boxes
 * and file pickers a callback wins over the queue, and boxes that neither one answers are tallied
 * for the test to report.
 */
#include "ScriptedPrompts.h"

namespace zortest {

ScriptedPrompts::ScriptedPrompts() = default;
ScriptedPrompts::~ScriptedPrompts() = default;

PromptAnswer ScriptedPrompts::Message(const PromptMessage& m)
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
    unscriptedBoxes.push_back(m.caption + ": " + m.text);
    // A default the box has no button for is passed over: Cancel on a YesNo box gives Yes.
    if (defaultAnswer && Offers(m.buttons, *defaultAnswer))
        return *defaultAnswer;
    switch (m.buttons) {
    case PromptButtons::YesNo: return PromptAnswer::Yes;
    case PromptButtons::OkCancel:
    case PromptButtons::Ok: break;
    }
    return PromptAnswer::Ok;
}

bool ScriptedPrompts::Offers(PromptButtons buttons, PromptAnswer answer)
{
    switch (buttons) {
    case PromptButtons::Ok: return answer == PromptAnswer::Ok;
    case PromptButtons::YesNo: return answer == PromptAnswer::Yes || answer == PromptAnswer::No;
    case PromptButtons::OkCancel: return answer == PromptAnswer::Ok || answer == PromptAnswer::Cancel;
    }
    return false;
}

std::optional<std::string> ScriptedPrompts::File(const PromptFile& r)
{
    records.push_back({Record::FilePicker, {}, r, {}, 0});
    if (onFile)
        return onFile(r);
    // An exhausted queue and a queued nullopt look the same to the caller: cancelled.
    if (files.empty())
        return std::nullopt;
    std::optional<std::string> f = files.front();
    files.pop_front();
    return f;
}

int ScriptedPrompts::Modal(PromptDialog& dialog)
{
    records.push_back({Record::ModalDialog, {}, {}, dialog.Name(), 0});
    return onModal ? onModal(dialog) : defaultModalCode;
}

void ScriptedPrompts::EndProcess(int exitCode)
{
    // Control returns to the caller, so code after the call still runs in a test.
    records.push_back({Record::ProcessEnd, {}, {}, {}, exitCode});
    exitCodes.push_back(exitCode);
}

std::vector<PromptMessage> ScriptedPrompts::Messages() const
{
    std::vector<PromptMessage> out;
    for (const Record& r : records)
        if (r.kind == Record::MessageBox)
            out.push_back(r.message);
    return out;
}

std::vector<std::string> ScriptedPrompts::Captions() const
{
    std::vector<std::string> out;
    for (const Record& r : records)
        if (r.kind == Record::MessageBox)
            out.push_back(r.message.caption);
    return out;
}

std::vector<std::string> ScriptedPrompts::Dialogs() const
{
    std::vector<std::string> out;
    for (const Record& r : records)
        if (r.kind == Record::ModalDialog)
            out.push_back(r.dialog);
    return out;
}

void ScriptedPrompts::Clear()
{
    // Drops only what was recorded; queued answers, files, callbacks and defaults stay in force.
    records.clear();
    exitCodes.clear();
    unscripted = 0;
    unscriptedBoxes.clear();
}

std::string ScriptedPrompts::UnscriptedBoxes() const
{
    // Each box starts on a new line; with none, the result is empty.
    std::string all;
    for (const std::string& box : unscriptedBoxes)
        all += "\n  " + box;
    return all;
}

}  // namespace zortest
