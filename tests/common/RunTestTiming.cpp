#include "RunTestTiming.h"

#include <algorithm>

namespace zortest {

ComTiming ScaledLinkTiming(double scale)
{
    ComTiming t = ComTiming{}.Scaled(scale);
    // A late answer would be a failure, not a slower pass.
    for (long ComTiming::*ms : {&ComTiming::recv_timeout_ms, &ComTiming::link_check_timeout_ms,
                                &ComTiming::init_ee_timeout_ms, &ComTiming::unlock_timeout_ms})
        t.*ms = std::max(t.*ms, kBusyMachineStallMs / 2);
    t.send_stall_ms = std::max(t.send_stall_ms, kBusyMachineStallMs);
    return t;
}

RunTiming RunTestTiming()
{
    RunTiming t;
    t.link = ScaledLinkTiming(0.08);
    // Every exchange drains the line before and after it, and a drain always
    // waits in full for a silence of twice this time. The simulator has
    // answered in full before a drain begins; the silence still outlasts
    // twice the simulator's own pace (it looks at the PC side's rate every
    // 10 ms), so that a byte sent after a rate change meets that rate. A
    // babbling line still ends a drain after drain_limit_ms.
    t.link.drain_timeout_ms = 10;
    t.pauseAfterDownloadMs = 20;
    return t;
}

}  // namespace zortest
