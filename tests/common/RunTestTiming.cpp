#include "RunTestTiming.h"

#include <algorithm>

namespace zortest {

RunTiming RunTestTiming()
{
    RunTiming t;
    t.link = ComTiming{}.Scaled(0.08);
    // Every exchange drains the line before and after it, and a drain always
    // waits in full for a silence of twice this time. The simulator has
    // answered in full before a drain begins; the silence still outlasts
    // twice the simulator's own pace (it looks at the PC side's rate every
    // 10 ms), so that a byte sent after a rate change meets that rate. A
    // babbling line still ends a drain after drain_limit_ms.
    t.link.drain_timeout_ms = 10;
    // A link check is answered at once, but the simulator's thread may wait
    // long for the processor when many tests run side by side: at least
    // 100 ms for its answer (waited in full only where it stays away).
    t.link.link_check_timeout_ms = std::max(t.link.link_check_timeout_ms, 100L);
    t.pauseAfterDownloadMs = 20;
    return t;
}

}  // namespace zortest
