// The session's state for tests that set up what no run of the simulator
// reaches (headers of another model, flags, a key of a given length). The
// program itself has no way to write it: the session's decisions do.
#pragma once

#include "Session.h"

struct SessionTestAccess {
    static SessionState& State(Session& s) { return s.m_State; }
};

inline SessionState& TestState(Session& s)
{
    return SessionTestAccess::State(s);
}
