// The worker thread holder: the main window derives from it, so the window
// is the thread's owner and its Entry() is the thread body.
//
// The stop request is a flag of its own rather than wxThread::Delete(), so
// that the window can ask a worker to stop without blocking, and wait for it
// with or without a time limit. The device link polls it through
// StopRequestSource while it logs in or downloads.
#pragma once

#include "ComThread.h"

#include <wx/thread.h>

#include <atomic>

class RThread : public wxThreadHelper, public StopRequestSource {
public:
    RThread();
    ~RThread() override;

    // True once the current worker has been asked to stop (any thread).
    bool TestDestroy() override;

protected:
    wxThread::ExitCode Entry() override = 0;

    // GUI thread: asks the current worker to stop / clears the request for
    // the next one.
    void RequestStop();
    void ClearStopRequest();

private:
    std::atomic<bool> m_StopRequest{false};
};
