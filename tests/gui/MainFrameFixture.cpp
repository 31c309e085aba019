#include "MainFrameFixture.h"

#include "GuiTestSupport.h"

#include <wx/utils.h>

namespace zortest {

void WaitForWorkerEnd(ZOR_ConfigMainFrame* frame)
{
    for (int i = 0; i < 5000; ++i) {
        ZorPumpEvents();
        if (!frame->GetSession().RunActive())
            return;
        wxMilliSleep(1);
    }
}

MainFrameFixture::MainFrameFixture(const char* homePrefix, std::optional<PromptAnswer> defaultAnswer)
    : m_home(homePrefix)
{
    m_env.SetHome(m_home.path());
    m_prompts.defaultAnswer = defaultAnswer;
    m_scope = std::make_unique<ScopedPrompts>(m_prompts);
}

MainFrameFixture::~MainFrameFixture()
{
    // Each frame's last run ends and its end is handled before the frame
    // goes: deleting a frame's pending events instead leaves it in the
    // application's list of handlers with pending events, which wx asserts
    // on without end.
    for (ZOR_ConfigMainFrame* f : m_frames)
        WaitForWorkerEnd(f);
    ZorPumpEvents();
    for (ZOR_ConfigMainFrame* f : m_frames)
        f->Destroy();
    ZorPumpEvents();
    m_scope.reset();
}

void MainFrameFixture::Settle(ZOR_ConfigMainFrame* frame)
{
    m_frames.push_back(frame);
    // The first run's end is handled here (without comm.cfg it opens the
    // port dialog, which the script cancels); it is not the test's to see.
    WaitForWorkerEnd(frame);
    ZorPumpEvents();
    m_prompts.Clear();
}

}  // namespace zortest
