// A temporary home for a benchmark or a developer tool that builds the real
// main window: HOME points at a fresh temporary folder (see
// EnvGuard::SetHome), removed at the end, and a scripted prompter answers
// every box (OK, or Yes), every modal dialog (Cancel, without showing it)
// and every process end (only recorded). So nothing of the user's own home
// is read or written, and nothing waits for a click.
#pragma once

#include "ScriptedPrompts.h"
#include "TestFiles.h"

namespace zortest {

class ToolHome {
public:
    explicit ToolHome(const char* prefix = "zor_tool_home") : m_dir(prefix), m_scope(m_prompts)
    {
        m_env.SetHome(m_dir.path());
    }

    const TempDir& dir() const { return m_dir; }
    ScriptedPrompts& prompts() { return m_prompts; }

private:
    TempDir m_dir;
    EnvGuard m_env;
    ScriptedPrompts m_prompts;
    ScopedPrompts m_scope;
};

}  // namespace zortest
