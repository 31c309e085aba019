// The waits of worker runs in the tests, for the run body alone and for
// runs of the real main window: the device link at 0.08 of the program's
// time-outs and waits, drains that end after a shorter silence, and a short
// pause after a firmware download. The program always uses its own.
#pragma once

#include "RunState.h"

#include <algorithm>

namespace zortest {

RunTiming RunTestTiming();

}  // namespace zortest
