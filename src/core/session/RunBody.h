// The body of every worker run: reads the device name from comm.cfg, makes
// sure a session with the controller exists, executes the run's one command
// and returns its result. The window's DoStateMachine calls it on the worker
// thread; the window ends the run (m_Command := DONE, the end event).
#pragma once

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

// `buf` followed by two upper-case hexadecimal digits per byte at `addr`
// (the record's 772 characters of the portal forms).
std::string GetHexString(const void* addr, std::string buf, int len);

// The device values of the portal's update forms, formatted from the run's
// headers. `firstKey` is "poll_upd" or "get_upd"; `hwVariantFirst` swaps the
// firmware and hardware variant rows (the update request after a connect);
// `withRecord` adds "&ee_data=" with the record's 772 hexadecimal digits.
std::string BuildUpdateForm(const char* firstKey, bool hwVariantFirst, bool withRecord,
                            const RunState& state);

// Characters of a UTF-8 text (the access key must have exactly 20).
std::size_t Utf8Length(const std::string& text);

// The portal tool version and variant sent in the forms.
inline constexpr const char* TOOL_VERSION = "1.0015";
inline constexpr const char* TOOL_VARIANT = "PortalWindows_de";
