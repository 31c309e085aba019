// The radio-control system that the user names after choosing a flight mode
// decides the telemetry protocol and the receiver's stick settings (stick
// zero, stick range, frame period) that suit it and the kind of model.
#pragma once

#include "TelemetryRules.h"

#include <cstdint>
#include <optional>

// The RC systems; the value is the position in the RC-system dialog's list.
// Position 10 ("Others") has no enumerator.
enum RC_CHOICE_e {
    GRAUPNER = 0,
    JETI = 1,
    MULTIPLEX = 2,
    FUTABA_Kivo = 3,
    MIKADO = 4,
    POWERBOX_Kivo = 5,
    JR_PROPO = 6,
    ROTORFLIGHT = 7,
    ELRS_HoTT = 8,
    FRSKY_S_PORT_Kivo = 9,
};

// Entries of the RC-system dialog's list (0..9 and "Others").
inline constexpr int kRcSystemCount = 11;

// Stick-setting groups of the flight modes: A helicopters and motor
// aircraft, B gliders, C F3A.
enum class ModeGroup { A = 0, B = 1, C = 2 };

// The group of a ModeType_t value; nothing for the free mode and for values
// that are no mode.
std::optional<ModeGroup> ModeGroupOf(int mode);

struct StickPreset {
    std::uint16_t zero;   // microseconds
    std::uint16_t range;  // microseconds
};

// One row of the preset table.
struct RcSystemRow {
    std::uint8_t teleItem;     // item of the telemetry choice (a TeleType_t value)
    StickPreset groups[3];     // by ModeGroup
    std::uint16_t ppmPeriod;   // microseconds, the same for every group
};

// Indexed by the dialog position 0..10.
extern const RcSystemRow kRcSystemPresets[kRcSystemCount];

// Everything the mode choice does for one RC system, in the order it does it:
// select the telemetry item; the system's extra steps; set the stick
// controls; then, for systems 9 and 10, the mode-setup box.
struct RcSystemPreset {
    int teleItem = 0;
    bool hideAddressGroup = true;            // every system but Multiplex
    bool enableCapacityAlarm = false;        // Multiplex
    bool enableVoltageCurrentAlarms = false; // Multiplex on firmware with the alarms
    bool showAddressGroup = false;           // the same; shown and laid out again
    PowerBoxStep powerBox = PowerBoxStep::None;
    bool modeSetupBox = false;               // systems 9 and 10, after the stick settings
    int stickZero = 0;
    int stickRange = 0;
    int ppmPeriod = 0;
};

// The preset of dialog position `rcSystem` for flight mode `mode` (the mode
// clicked) on firmware `fwVersion`. Nothing for a position outside 0..10 (the
// caller treats it as Cancel) and for a mode without a stick group.
std::optional<RcSystemPreset> RcSystemPresetFor(int rcSystem, int mode, std::uint32_t fwVersion);

// Texts of the boxes (UTF-8).
inline constexpr const char* kRecommendationCaption = "Empfehlung";
inline constexpr const char* kRecommendationText =
    "Wir empfehlen die Verwendung der ZOR-Regelung anstatt einer externen Regelung aus folgenden "
    "Gründen:\nDie Einstellung ist deutlich einfacher.\nDie Drehzahlkonstanz ist bei ZOR-Regelung "
    "meistens besser";
inline constexpr const char* kModeSetupCaption = "Achtung! Es wurde noch nie ein Modus Setup gemacht!";
inline constexpr const char* kModeSetupText =
    "Bitte führen Sie vor Änderungen mit diesem Tool zuerst eine Modus Programmierung über den Sender "
    "durch um dem Regler Knüppel und andere Werte mitzuteilen";
