// The stop request a long operation looks at. The device link polls it while
// it waits for the controller; the portal client while it waits for the
// portal.
#pragma once

// Where a long operation asks whether it should stop. The window's worker
// thread implements it; TestDestroy is true once the worker is asked to stop.
class StopRequestSource {
public:
    virtual ~StopRequestSource() = default;
    virtual bool TestDestroy() = 0;
};
