// The record shown on the parameter pages and the pages read back into the
// record, as plain computations on EEConfig and ControlValues.
//
// Showing (RecordToControls) gives, for one record and the window's context,
// the record with its three corrections and an ordered list of what the
// window does to its controls: values, enabled and shown states, item texts,
// the handlers and helpers it runs and the boxes it shows. The window carries
// the list out in order and then keeps what its controls show as the values
// shown.
//
// Reading back (ControlsToRecord) rewrites a field of the record only when
// one of the controls it is written from has changed since the record was
// shown: the user changed its value, or a rule set it (a rule-set control
// counts as changed even when it shows what it showed before). Every other
// byte stays as the record holds it, so an unedited record comes back byte
// for byte.
#pragma once

#include "BlueConfig.h"
#include "ControlValues.h"
#include "FlightModes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the mappings read besides the record: the connected controller's
// headers and the window's state left by the controller type tables and by
// earlier runs.
struct MappingContext {
    std::uint32_t fwVersion = 0;   // FW_Version of the connected controller
    std::uint32_t fwType = 0;      // FW_Type of the connected controller
    int curLimitFakt = 1;          // m_CurLimitFakt
    int rekupPossible = 0;         // m_RekupPossible
    bool becEnabled = false;       // the BEC voltage field is enabled
    int becSliderMax = 84;         // maximum of the BEC slider
    int curLimitMin = 1;           // range of the current-limit spin
    int curLimitMax = 655;
    bool fileLoaded = false;       // m_file_loaded
    bool powerBoxSysIntern = false;  // m_PowerBoxSysIntern (read back by the telemetry type)
    bool fixedBattCapEna = false;  // m_FixedBattCapEna as the last show left it
    int freqUnitItem = 0;          // item of the speed unit choice on the log page
};

// Handlers and helpers of the window that showing a record runs.
enum class ShowHook {
    EvalSpinUp,
    OnRadioBoxRpmClicked,
    OnCheckBoxAutotimingClicked,
    EnableMultiChannelFunc,
    DisableMultiChannelFunc,
    EnableBecSettings,  // with true
    EnableFanGroup,     // EnableAllInSizer(fgSizerFanControl, flag)
};

// Message boxes of showing and reading back (OK, information icon, the main
// window as parent).
enum class MappingBox {
    HighBecVoltage,  // "hohe BEC-Spannung konfiguriert!..."
    CorruptRecord,   // "Konfigurationsdaten des Reglers sind fehlerhaft!..."
};

struct MappingBoxText {
    const char* caption;
    const char* message;
};

MappingBoxText BoxText(MappingBox box);

// One thing the window does to its controls, in order.
struct ShowAction {
    enum class Op {
        Value,   // set the control's value (texts: replaced without a text event)
        Enable,  // enable (flag) or disable
        Show,    // show (flag) or hide
        Label,   // set the label of a static text to `text`
        ItemText,  // set the text of item `value.num` of a choice to `text`
        Items,   // make the choice hold exactly `items`
        Call,    // run `hook` (EnableFanGroup with `flag`)
        Box,     // show `box`
    };
    Op op = Op::Value;
    Ctl ctl = Ctl::buttonCalibrateToMinimum;
    CtlValue value;
    bool flag = false;
    std::string text;
    std::vector<std::string> items;
    ShowHook hook = ShowHook::EvalSpinUp;
    MappingBox box = MappingBox::HighBecVoltage;
};

struct ShowResult {
    EEConfig record{};                  // the record with its corrections
    std::vector<ShowAction> actions;    // in the order they are carried out
    ControlValues values;               // the last value given to each control
    CtlSet valueSet;                    // the controls that were given a value
    int origModeSelection = 0;          // m_orig_Mode_selection, 0..6
    std::optional<bool> fixedBattCapEna;    // m_FixedBattCapEna, when set
    std::optional<bool> powerBoxSysIntern;  // m_PowerBoxSysIntern, when set
};

// Shows `record`: the values and states of the controls, and the record with
// the three corrections (PpmPeriod 769 becomes 18000; FeatureFlags bit 4 set
// for an enabled BEC field with BecVoltage 86..131 and cleared for 50..85;
// the work-hour words zeroed when their time reads "37283.27").
ShowResult RecordToControls(const EEConfig& record, const MappingContext& ctx);

// A changed text that its field cannot take.
struct Refusal {
    Ctl ctl;             // the control holding the text
    std::string field;   // the record field
    std::string range;   // what the field takes, in the control's units
};

struct WriteBackResult {
    EEConfig record{};                 // the record read back
    std::vector<Refusal> refused;      // empty when every changed text fits
    std::vector<ShowAction> actions;   // corrections of values and states of controls
    bool markerWarning = false;        // Signature or Crc is not the valid marker
    std::vector<std::string> diagnostics;  // lines for standard output

    bool ok() const { return refused.empty(); }
};

// Reads the controls back into `record`. `shown` holds what the controls
// showed right after the record was shown, `current` what they show now,
// `ruleSet` the controls a rule has set since. When a changed text does not
// fit its field the result lists it in `refused`; its record must then not be
// used (the caller keeps the record it has).
WriteBackResult ControlsToRecord(const EEConfig& record, const ControlValues& shown,
                                 const ControlValues& current, const CtlSet& ruleSet,
                                 const MappingContext& ctx, const PresetTables& tables);

// The controls that changed: a value differs from the one shown, or a rule
// set the control.
CtlSet ChangedControls(const ControlValues& shown, const ControlValues& current, const CtlSet& ruleSet);

// The box that names the refused texts and the range of their fields
// (OK, warning icon, the main window as parent).
inline constexpr const char* kRefusalCaption = "Ungültige Eingabe";
std::string RefusalMessage(const std::vector<Refusal>& refused);

// What a control shows for a value given to it: spins and sliders keep to
// their range, a choice shows nothing for an item it does not have.
CtlValue ShownValue(Ctl ctl, const CtlValue& value, const MappingContext& ctx);

// Range of the spins and sliders whose limits depend on the controller.
int CtlLow(Ctl ctl, const MappingContext& ctx);
int CtlHigh(Ctl ctl, const MappingContext& ctx);

// Number of items of the start-up choice for firmware type `fwType` (nine
// for the family with bit 28 set, six otherwise).
int StartupItemCount(std::uint32_t fwType);

// The governor gains turned back into the user values 1..10 of the presets.
int TranslateSetupGovPGainToUserVal(std::uint8_t PGainFilt);
int TranslateSetupGovIGainToUserVal(std::uint8_t IGain);
