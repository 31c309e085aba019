// What the connected device is, and what its model means for the parameter
// pages. The controller names itself through the type and variant of its
// hardware header and of its firmware header (an update file carries a
// firmware header too). These lookups turn the ids into
//   - whether the device is a speed controller with a configuration record,
//   - a model name for display (or a fallback text that shows the raw id),
//   - the settings the model gives the pages: current-limit range, BEC and
//     fan controls, reversing box, mode radio box, current factor,
//     regenerative braking.
// They are pure functions: they touch no control and no window member, so
// the worker thread may call them too. The window applies their answers.
#pragma once

#include "Boot_Header.h"

#include <cstdint>
#include <string>

// The layout's current-limit range (1..655) and BEC slider range (48..84),
// and the slider maximum of the models with a high-voltage BEC (12.3 V).
inline constexpr int kCurLimitMin = 1;
inline constexpr int kLayoutCurLimitMax = 655;
inline constexpr int kLayoutBecSliderMax = 84;
inline constexpr int kHighVoltBecSliderMax = 123;

// A control's enabled state as a setting: left as it is, enabled, disabled.
enum class EnableSetting : std::uint8_t { Keep, On, Off };

// The settings a board family or a model row names. A field at its default
// is not named.
struct TypeSettings {
    std::uint16_t curLimitMax = 0;   // current-limit range 1..curLimitMax; 0: not named
    bool becSlider123 = false;       // BEC slider maximum 123
    EnableSetting bec = EnableSetting::Keep;       // the BEC group (EnableBecSettings)
    bool fan = false;                // fan slider and fan text enabled
    EnableSetting enaRev = EnableSetting::Keep;    // reversing box
    EnableSetting modeRadio = EnableSetting::Keep; // mode radio box
    std::uint8_t curLimitFakt = 0;   // current factor 2; 0: not named (the lookup starts at 1)
    bool rekupPossible = false;      // the model measures negative current (only ever set)
    bool untickPreserve = false;     // untick "Einstellungen behalten"
};

// Where the name of a firmware lookup comes from.
enum class FwName : std::uint8_t {
    Model,      // a row's model name
    Hardware,   // the telemetry module's name from the hardware lookup
    Unknown,    // family 0 without a matching row: "Unknown"
    BoardText,  // the family's board text, after the notification
    HexText,    // the connected controller's HW_Type as "%X"
};

// The answer of the firmware lookup (GetTypeString).
struct FwTypeAnswer {
    TypeSettings family;        // the family's common settings
    TypeSettings row;           // the matching row's settings, or the fallback's
    bool matched = false;       // a row of the family matched
    bool notification = false;  // the "unknown model" box (ShowUpdateNotification)
    FwName nameKind = FwName::Unknown;
    std::string text;           // the model name or the fallback text

    // The family's and the row's settings as one value (the row's win).
    TypeSettings Settings() const;
    // The current-limit maximum and the BEC slider maximum for the connected
    // controller: the row's or the family's, else the layout's. Every lookup
    // for a connected controller sets both, so nothing of the previous
    // controller's ranges carries over.
    int CurLimitMax() const;
    int BecSliderMax() const;
    // The factor the current values are scaled by (1 or 2).
    int CurLimitFakt() const;
};

// The firmware lookup: `type` and `fw_variant` of a firmware header (bit 31
// of the variant is not part of the board family). `connected` is the
// connected controller's hardware header: the "%X" fallback shows its
// HW_Type, and the telemetry module is named from it.
FwTypeAnswer LookupFirmwareType(std::uint32_t type, std::uint32_t fw_variant, const Boot_Header_t& connected);

// Where the name of a hardware lookup comes from.
enum class HwName : std::uint8_t {
    Model,      // a listed type's name (or the programming adapter's)
    BoardText,  // the variant's board text
    KoText,     // "ko%X" of the connected HW_Type
    NkText,     // "nk:%X" of the connected HW_Type (unknown variant)
};

// The answer of the hardware lookup (GetTypeStringHw).
struct HwTypeAnswer {
    HwName nameKind = HwName::NkText;
    std::string text;
    bool untickPreserve = false;  // untick "Einstellungen behalten"
};

// The hardware lookup: switches on the whole `variant` (bit 31 included).
// `headerHwType` is HW_Type of the connected controller's hardware header,
// which the "ko%X" and "nk:%X" texts show. The module's version is
// `hw_version` / 65536.
HwTypeAnswer LookupHardwareType(std::uint32_t type, std::uint32_t variant, std::uint32_t hw_version,
                                std::uint32_t headerHwType);

// The answer of the speed-controller test (IsSpeedcontroller).
struct SpeedcontrollerAnswer {
    bool speedcontroller = true;  // the device has a configuration record
    bool untickPreserve = false;  // untick "Einstellungen behalten"
};

// Programming devices and the telemetry module (variant 0 with their
// types) are no speed controllers; every other device is.
SpeedcontrollerAnswer LookupSpeedcontroller(std::uint32_t type, std::uint32_t variant, std::uint32_t hw_version);

// ---- Shorthands for callers that need one answer only. -------------------

// Whether the device of this hardware header has a configuration record
// (the worker's connect decides from it whether to read one).
bool IsSpeedcontrollerDevice(const Boot_Header_t& hw);

// The name of the device of this hardware header (the worker keeps its own
// copy, e.g. for the device login's mail text).
std::string HardwareTypeName(const Boot_Header_t& hw);

// The type name of a firmware header that is not the connected controller's
// (an update file), and whether the table asks for the "unknown model" box.
// Nothing of the connected controller's settings depends on it.
struct FwTypeName {
    std::string text;
    bool notification = false;
};
FwTypeName FirmwareTypeName(std::uint32_t type, std::uint32_t fw_variant, const Boot_Header_t& connected);
