// The body of every worker run: reads the device name from comm.cfg, makes
// sure a session with the controller exists, executes the run's one command
// and returns its result. The window's DoStateMachine calls it on the worker
// thread; the window ends the run (m_Command := DONE, the end event).
#pragma once

#include "PortalRequests.h"
#include "RunState.h"

#include <cstdint>
#include <string>

// Runs the prologue and the command in state.command; returns the result
// (a ComResult_t value, or WRITE_FILE_NOT_OPENED).
int RunCommand(RunState& state, RunHost& host);

// The tests of a record read from a live controller: Id 0xFA, StickRange
// 150..3000 and CurrentGain not 0.
bool CheckDataConsistency(const EEConfig& config);

// Firmware versions that must be replaced: 103530..103564, except 103532.
bool IsForcedUpdateVersion(std::uint32_t version);

// The values the portal's update forms send, copied from the run's inputs
// (UpdateForm and PostDeviceInfoToPortal build the forms from them).
PortalDeviceValues PortalDeviceValuesOf(const RunState& state);
