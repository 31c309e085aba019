// The worker thread holder: the main window derives from it, so the window
// is the thread's owner and its Entry() is the thread body.
#pragma once

#include <wx/thread.h>

class RThread : public wxThreadHelper {
public:
    RThread();
    ~RThread() override;

protected:
    wxThread::ExitCode Entry() override = 0;
};
