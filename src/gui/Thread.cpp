/*
 * Keeps the stop flag of a joinable worker, set, polled and cleared through atomic operations.
 */
#include "Thread.h"

RThread::RThread() : wxThreadHelper(wxTHREAD_JOINABLE) {}

RThread::~RThread() = default;

bool RThread::TestDestroy()
{
    return m_StopRequest.load();
}

void RThread::RequestStop()
{
    m_StopRequest.store(true);
}

void RThread::ClearStopRequest()
{
    m_StopRequest.store(false);
}
