// Worker thread, runs and command execution.
// Placeholder bodies until the area is built.
#include "ZOR_ConfigMainFrame.h"

void ZOR_ConfigMainFrame::StartThreadJob(ComCommand_t /*command*/)
{
}

void ZOR_ConfigMainFrame::RestartHelperThread()
{
}

void ZOR_ConfigMainFrame::ConnectEvents()
{
}

int ZOR_ConfigMainFrame::DoStateMachine()
{
    return NO_RESULT;
}

void ZOR_ConfigMainFrame::SetGaugeProcessValue(int /*percent*/)
{
}

wxThread::ExitCode ZOR_ConfigMainFrame::Entry()
{
    return nullptr;
}
