#include "MainFrameFixture.h"

#include "GuiTestSupport.h"

#include <wx/utils.h>

namespace zortest {

void WaitForWorkerEnd(ZOR_ConfigMainFrame* frame)
{
    for (int i = 0; i < 5000; ++i) {
        wxThread* t = frame->GetThread();
        if (!t || !t->IsAlive())
            return;
        wxMilliSleep(1);
    }
}

MainFrameFixture::MainFrameFixture(const char* homePrefix, std::optional<PromptAnswer> defaultAnswer)
    : m_home(homePrefix)
{
    m_env.Set("HOME", m_home.path().c_str());
    m_env.Set("HOMEDRIVE", nullptr);
    m_env.Set("HOMEPATH", nullptr);
    m_prompts.defaultAnswer = defaultAnswer;
    m_scope = std::make_unique<ScopedPrompts>(m_prompts);
}

MainFrameFixture::~MainFrameFixture()
{
    for (ZOR_ConfigMainFrame* f : m_frames) {
        WaitForWorkerEnd(f);
        f->DeletePendingEvents();
        f->Destroy();
    }
    ZorPumpEvents();
    m_scope.reset();
}

void MainFrameFixture::Settle(ZOR_ConfigMainFrame* frame)
{
    m_frames.push_back(frame);
    WaitForWorkerEnd(frame);
    frame->DeletePendingEvents();
    ZorPumpEvents();
    m_prompts.Clear();
}

}  // namespace zortest
