// The real main window in a test: a fresh home folder (HOME set to it,
// HOMEDRIVE and HOMEPATH cleared, so no comm.cfg and no backup of the user's
// own are seen) and a scripted prompter installed for the fixture's life.
//
// A suite that shares one window builds the fixture in SetUpTestSuite and
// resets it in TearDownTestSuite; a test that wants its own windows keeps
// one as a member. Frames made by the fixture are destroyed by it, before
// the prompter and the environment are restored.
#pragma once

#include "ScriptedPrompts.h"
#include "SessionTestAccess.h"
#include "TestFiles.h"
#include "ZOR_ConfigMainFrame.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zortest {

// Pumps the event loop (at most five seconds) until the frame's run, if
// any, has ended and its end was handled. The first run ends by itself.
void WaitForWorkerEnd(ZOR_ConfigMainFrame* frame);

class MainFrameFixture {
public:
    // `homePrefix` names the temporary home folder; boxes that the test does
    // not script are answered with `defaultAnswer`.
    explicit MainFrameFixture(const char* homePrefix = "zor_home",
                              std::optional<PromptAnswer> defaultAnswer = PromptAnswer::Ok);
    ~MainFrameFixture();
    MainFrameFixture(const MainFrameFixture&) = delete;
    MainFrameFixture& operator=(const MainFrameFixture&) = delete;

    // A new main window (of a test's derived class F, built from `args`):
    // its first worker run has ended and that run's result, which is not
    // the test's to answer, is dropped; the boxes recorded so far are
    // cleared.
    template <class F = ZOR_ConfigMainFrame, class... Args> F* Make(Args&&... args)
    {
        F* frame = new F(std::forward<Args>(args)...);
        Settle(frame);
        return frame;
    }

    // Takes a frame the test built itself: the fixture destroys it at the
    // end, after its worker run has ended. Nothing else is done to it.
    void Adopt(ZOR_ConfigMainFrame* frame) { m_frames.push_back(frame); }

    ScriptedPrompts& prompts() { return m_prompts; }
    const TempDir& home() const { return m_home; }

private:
    void Settle(ZOR_ConfigMainFrame* frame);

    TempDir m_home;
    EnvGuard m_env;
    ScriptedPrompts m_prompts;
    std::unique_ptr<ScopedPrompts> m_scope;
    std::vector<ZOR_ConfigMainFrame*> m_frames;
};

}  // namespace zortest
