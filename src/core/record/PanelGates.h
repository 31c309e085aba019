// Whether this tool may edit the connected controller's record, which
// telemetry alarms the chosen protocol supports, and which firmware types
// show the negative-current group. The firmware versions come from the one
// table of version gates (FeatureGates.h).
#pragma once

#include <cstdint>

// The record's data-set versions this tool edits.
inline constexpr unsigned kFirstDataSetVersion = 5;
inline constexpr unsigned kLastDataSetVersion = 9;

enum class CompatVerdict : std::uint8_t {
    Editable,          // data-set version 5..9 and firmware above 103228
    ToolTooOld,        // data-set version above 9: "Bitte PC-Tool Aktualisieren!"
    ControllerTooOld,  // data-set version 4 or below, or firmware 103228 or below:
                       // "Bitte aktualisieren Sie den Regler!"
};

// The verdict of CheckCompat from the record's DataSetVersion and the
// controller's FW_Version. A too new data set wins over a too old firmware.
CompatVerdict CheckCompatVerdict(unsigned dataSetVersion, std::uint32_t fwVersion);

// The telemetry alarm fields the chosen protocol (the item of the telemetry
// choice) supports on this firmware.
struct TelemetryAlarmFields {
    bool capacityAlarm = false;  // m_spinCtrlTelemAhAlarm
    bool voltageAndCurrentAlarms = false;  // m_textCtrlUBatAlarmMin, m_textCtrlCurrentAlarmHigh
    bool addressGroup = false;   // bSizerTeleAddrs shown
};
TelemetryAlarmFields TelemetryAlarmsFor(int teleItem, std::uint32_t fwVersion);

// Whether EnableAllPanels shows the negative-current group for this
// firmware type (two types of board family 0x137 only).
bool ShowsNegativeCurrentGroup(std::uint32_t fwType);
