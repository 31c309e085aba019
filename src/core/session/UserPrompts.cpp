/*
 * Holds one process-wide pointer to the installed prompter and sends requests through it. While
 * that pointer is null, Prompts() hands out the static fallback object instead, so callers need no
 * null check. PromptBox packs its arguments into a PromptMessage and passes it on;
 * ShowUnexpectedError first turns the exception into text, then takes the same path.
 */
#include "UserPrompts.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

class FallbackPrompts : public UserPrompts {
public:
    PromptAnswer Message(const PromptMessage& m) override
    {
        std::fprintf(stderr, "[%s] %s\n", m.caption.c_str(), m.text.c_str());
        switch (m.buttons) {
        case PromptButtons::YesNo: return PromptAnswer::No;
        case PromptButtons::OkCancel: return PromptAnswer::Cancel;
        case PromptButtons::Ok: break;
        }
        return PromptAnswer::Ok;
    }
    std::optional<std::string> File(const PromptFile&) override { return std::nullopt; }
    int Modal(PromptDialog& dialog) override { return dialog.ShowModal(); }
    void EndProcess(int exitCode) override { std::exit(exitCode); }
};

FallbackPrompts g_fallback;
// Not owned: an installed prompter must outlive its time in this pointer.
std::atomic<UserPrompts*> g_prompts{nullptr};

}  // namespace

UserPrompts& Prompts()
{
    UserPrompts* p = g_prompts.load();
    return p ? *p : g_fallback;
}

UserPrompts* SetPrompts(UserPrompts* prompts)
{
    // Swapping and reading in one atomic step gives each caller exactly the prompter it displaced.
    return g_prompts.exchange(prompts);
}

PromptMessage MakePromptMessage(std::string text, std::string caption, PromptButtons buttons, PromptIcon icon,
                                void* parent)
{
    PromptMessage m;
    m.text = std::move(text);
    m.caption = std::move(caption);
    m.buttons = buttons;
    m.icon = icon;
    m.parent = parent;
    return m;
}

PromptAnswer PromptBox(const std::string& text, const std::string& caption, PromptButtons buttons, PromptIcon icon,
                       void* parent)
{
    return Prompts().Message(MakePromptMessage(text, caption, buttons, icon, parent));
}

std::string ExceptionReason(std::exception_ptr error) noexcept
{
    try {
        // Rethrowing a null exception_ptr is undefined, so null skips to the final return.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unbekannt";
}

void ShowUnexpectedError(std::exception_ptr error, void* parent) noexcept
{
    const std::string reason = ExceptionReason(error);
    // Building the text or showing the box may throw, and an exception leaving this noexcept
    // function would terminate the program.
    try {
        PromptBox("Ein unerwarteter Fehler ist aufgetreten; die letzte Aktion wurde womöglich nicht vollständig "
                  "ausgeführt.\nGrund: "
                      + reason
                      + "\nDas Programm läuft weiter. Bitte wiederholen Sie die Aktion oder verbinden Sie den Regler "
                        "neu.",
                  "Fehler", PromptButtons::Ok, PromptIcon::Error, parent);
    } catch (...) {
        // Not even the box could be shown: nothing more to do.
    }
}
