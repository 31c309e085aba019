// The device link's waits in the tests: the protocol tests' sessions, the
// run body alone and runs of the real main window. The link runs at a
// fraction of the program's time-outs and waits, except that no wait for the
// controller's answer is shorter than a thread of a test may have to wait
// for the processor on a busy machine. The program always uses its own.
#pragma once

#include "ComThread.h"
#include "RunState.h"

#include <algorithm>

namespace zortest {

// How long a test's thread (the simulator's or the session's) may have to
// wait for the processor when the test command runs beside other work: its
// whole suite side by side, four busy loops per core, other builds. Seen
// there: up to 260 ms between a pseudo-terminal's byte and the reading
// thread's turn, several times a minute.
constexpr long kBusyMachineStallMs = 500;

// The program's times at `scale`, where no wait for the controller's answer
// ends before kBusyMachineStallMs: the receive time-out and the time-outs of
// the link check, the configuration-area check and the unlock are at least
// half of it (a one-byte answer is waited for twice the time-out), a send
// that cannot hand on its byte waits at least all of it. Drains, their bound
// on babble and the pauses stay at the scale: the simulator has answered in
// full before a drain begins, so a late turn of its thread only makes a
// drain longer.
ComTiming ScaledLinkTiming(double scale);

// The waits of worker runs: the link at 0.08 of the program's times,
// drains that end after a shorter silence, and a short pause after a
// firmware download.
RunTiming RunTestTiming();

}  // namespace zortest
