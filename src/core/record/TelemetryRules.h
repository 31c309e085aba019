// What choosing a telemetry protocol or a receiver signal input does to the
// other controls: which telemetry alarms apply, whether the sensor address
// group shows, which note the user gets, which firmware a protocol needs,
// and whether the controls of a second channel apply.
#pragma once

#include <cstdint>
#include <optional>

// How a PowerBox receiver reads the controller's telemetry is settled.
enum class PowerBoxStep {
    None,       // not a PowerBox choice
    Ask,        // ask the user: Yes = directly (intern), No = through the Kivo bridge
    SetExtern,  // firmware too old for the direct way: through the Kivo bridge, no question
};

// The notes shown for some telemetry protocols (caption "Please note!!").
enum class TeleNote {
    None,
    N1,  // open access for other flight controllers
    N2,  // external devices
    N3,  // not implemented in this firmware
    N4,  // needs the extra Kivo cable
    N5,  // reserved for special applications
};

// The rule of one telemetry choice. The handler first disables the three
// alarm fields and hides the address group, then applies this.
struct TelemetryChoiceRule {
    bool enableCapacityAlarm = false;
    bool enableVoltageCurrentAlarms = false;
    bool showAddressGroup = false;  // also shows the telemetry box and lays the page out
    std::optional<int> ppmPeriod;   // frame period control, microseconds
    TeleNote note = TeleNote::None;
    PowerBoxStep powerBox = PowerBoxStep::None;
};

// Telemetry item `item` (a TeleType_t value 0..11) chosen on firmware
// `fwVersion`. Any other item gives the empty rule.
TelemetryChoiceRule TelemetryChoiceRuleFor(int item, std::uint32_t fwVersion);

// The rule of one signal-input choice (items 0 "PPM(Std.)" .. 8 "CAN").
struct SignalInputRule {
    bool multiChannel = false;      // enable (true) or disable the second-channel controls
    std::optional<int> ppmPeriod;   // frame period control, microseconds
    bool masterCableNote = false;   // the note on the master cable
    std::optional<int> teleItem;    // telemetry item then selected
};

SignalInputRule SignalInputRuleFor(int item);

// Texts of the boxes (UTF-8).
inline constexpr const char* kTeleNoteCaption = "Please note!!";
const char* TeleNoteText(TeleNote note);  // empty for TeleNote::None

inline constexpr const char* kPowerBoxCaption = "Empfehlung";
inline constexpr const char* kPowerBoxQuestion =
    "Verwendet Ihr Empfänger PowerBoxSystems-Telemetrie direkt (Intern), oder das Kivo-Bridge-Modul "
    "(Extern)?\n\nJa = Intern, Nein = Extern (Kivo)";

inline constexpr const char* kMasterCableCaption = "Note!";
inline constexpr const char* kMasterCableNote =
    "Achtung: Das Master-Kabel des ESC wertet bei dieser Einstellung kein Signal mehr aus\nDie "
    "Knüppel-Signale werden dann vom Telemetrie-Master(Digitale Knüppelwerte) bezogen!";
