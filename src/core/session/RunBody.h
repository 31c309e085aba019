// The body of every worker run: reads the device name from comm.cfg, makes
// sure a session with the controller exists, executes the run's one command
// and returns its result. The session calls it on the worker thread
// (DoStateMachine) and ends the run.
#pragma once

#include "PortalRequests.h"
#include "RunState.h"

#include <cstdint>
#include <string>

// Runs the prologue and the command in state.command; returns the result
// (a ComResult_t value, or kWriteFileNotOpened).
int RunCommand(RunState& state, RunHost& host);

// The values the portal's update forms send, copied from the run's inputs
// (UpdateForm and PostDeviceInfoToPortal build the forms from them).
PortalDeviceValues PortalDeviceValuesOf(const RunState& state);
