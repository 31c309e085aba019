#include "Thread.h"

RThread::RThread() : wxThreadHelper(wxTHREAD_JOINABLE) {}

RThread::~RThread() = default;
