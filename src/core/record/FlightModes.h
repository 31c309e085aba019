// The operating modes: their preset tables, the common helicopter and
// aircraft presets, the preset of each mode and the questions and reminders
// of a mode switch. Everything here works on a record; the window asks the
// questions, writes the preset into its record and shows it again.
#pragma once

#include "BlueConfig.h"

#include <cstdint>

// The preset tables the window holds (filled once by its constructor).
struct PresetTables {
    SpinUpTripple_t SpinUpChoicesCompare[9];  // indexed by SpinUpEnum_t
    GovernorSet_t GovernorSetP[10];           // user value 1..10 minus 1
    std::uint8_t GovernorSetI[10];            // user value 1..10 minus 1
    std::uint8_t TargetSpecificUserPGain;     // user value of the helicopter preset
    std::uint8_t TargetSpecificUserIGain;
};

inline constexpr PresetTables kPresetTables = {
    {
        {1, 7, 52},    // HELI_SLOW_IDX
        {2, 20, 22},   // HELI_MIDDLE_IDX
        {4, 35, 4},    // HELI_FAST_IDX
        {1, 50, 17},   // HELI_EXT_GOV_IDX
        {8, 17, 14},   // PLANE_SLOW_IDX
        {17, 35, 14},  // PLANE_MIDDLE_IDX
        {50, 100, 14}, // PLANE_FAST_IDX
        {0, 8, 52},    // CUSTOM_IDX
        {0, 7, 26},    // HELI_SCALE_IDX
    },
    {
        {40, 4, 78},
        {60, 8, 78},
        {80, 18, 78},
        {100, 28, 78},
        {130, 38, 78},
        {140, 50, 78},
        {150, 60, 78},
        {160, 80, 78},
        {180, 100, 78},
        {220, 150, 78},
    },
    {2, 3, 4, 5, 6, 10, 16, 24, 32, 64},
    4,
    3,
};

// The controller a preset is written for.
struct PresetContext {
    std::uint32_t fwVersion = 0;  // FW_Version of the connected controller
    std::uint32_t hwVariant = 0;  // HW_Variant of its hardware header
};

void SetCommonHeliSettings(EEConfig& cfg, const PresetContext& ctx, const PresetTables& tables);
void SetCommonPlaneSettings(EEConfig& cfg, const PresetContext& ctx, const PresetTables& tables);
void SetupSetDefaultMode(EEConfig& cfg, const PresetContext& ctx, const PresetTables& tables);

// Writes the preset of mode `sel` (0..6, a ModeType_t), without
// ProgrammedMode. Does nothing for another value.
void WriteModePreset(EEConfig& cfg, int sel, const PresetContext& ctx, const PresetTables& tables);

// The ProgrammedMode code of mode `sel`: 'q' + sel for 0..5, 0x7F for 6.
std::uint8_t ModeCode(int sel);

// A box of a mode switch (texts UTF-8).
struct ModeBoxText {
    const char* caption;
    const char* message;
};

enum class ModeReminder { None, A, B, C, D };

struct ModeSwitchRow {
    ModeBoxText question;     // caption nullptr: the mode asks nothing
    ModeReminder reminder;
    bool reminderAfterPreset; // the reminder comes after the preset is written
};

// The row of mode `sel` (0..6).
const ModeSwitchRow& ModeSwitchOf(int sel);

ModeBoxText ReminderText(ModeReminder reminder);

// Whether switching to mode `sel` shows its reminder, for the record's
// ProgrammedMode before the switch.
bool ReminderDue(int sel, std::uint8_t oldProgrammedMode);
