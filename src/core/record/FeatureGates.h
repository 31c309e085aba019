// Which firmware versions of the connected controller open which feature of
// the record's editing. Firmware versions are decimal numbers: 103229 is
// version 1.03229. Every comparison with a version lives in this one table.
#pragma once

#include <cstdint>

enum class Gate {
    RecordEditable,      // this tool may edit and write the record
    LiPoHvButton,        // high-voltage LiPo radio button
    KeepMahBox,          // keep-mAh box
    PresetPwmNew,        // presets' newer PWM frequencies
    TelemetryAlarms,     // voltage/current alarms for HoTT and MSBv2, MSBv2 address group, Multiplex preset
    BecTemperature,      // BEC temperature fields
    F3CAuro,             // "F3C-Auro" box with governor items 1 and 2
    JrTelemetryNative,   // J/R telemetry without note N3
    PosAfterBrake,       // position-after-brake box
    FanControl,          // fan group (only for some firmware types, see FanControlOpen)
    BeepLoudness,        // beep loudness spin
    PowerBoxQuestion,    // the PowerBox receiver-telemetry question
};

struct GateRow {
    Gate gate;
    std::uint32_t firstVersion;  // the gate is open from this version on
    const char* what;
};

inline constexpr GateRow kVersionGates[] = {
    {Gate::RecordEditable, 103229, "record may be edited"},
    {Gate::LiPoHvButton, 103244, "high-voltage LiPo button enabled"},
    {Gate::KeepMahBox, 103287, "keep-mAh box enabled"},
    {Gate::PresetPwmNew, 103270, "presets' PWM frequencies of the newer firmware"},
    {Gate::TelemetryAlarms, 103293, "voltage and current alarms, MSBv2 address group"},
    {Gate::BecTemperature, 103295, "BEC temperature fields shown"},
    {Gate::F3CAuro, 103456, "F3C-Auro box enabled"},
    {Gate::JrTelemetryNative, 103469, "J/R telemetry without note N3"},
    {Gate::PosAfterBrake, 103512, "position-after-brake box enabled"},
    {Gate::FanControl, 103595, "fan group enabled for its firmware types"},
    {Gate::BeepLoudness, 103598, "beep loudness enabled"},
    {Gate::PowerBoxQuestion, 103605, "PowerBox receiver-telemetry question"},
};

// The first version from which `gate` is open.
constexpr std::uint32_t GateFirstVersion(Gate gate)
{
    for (const GateRow& row : kVersionGates)
        if (row.gate == gate)
            return row.firstVersion;
    return 0xFFFFFFFFu;  // unknown gate: never open
}

// Whether `gate` is open on firmware `fwVersion`.
constexpr bool GateOpen(Gate gate, std::uint32_t fwVersion)
{
    return fwVersion >= GateFirstVersion(gate);
}

// The fan group also needs a firmware type whose low 16 bits are 0x1853 or
// 0x2653.
constexpr bool FanControlOpen(std::uint32_t fwVersion, std::uint32_t fwType)
{
    const std::uint32_t low = fwType & 0xFFFFu;
    return GateOpen(Gate::FanControl, fwVersion) && (low == 0x1853u || low == 0x2653u);
}
