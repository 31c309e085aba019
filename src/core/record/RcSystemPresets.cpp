/*
 * A dialog position and a flight mode become one filled RcSystemPreset: the position picks a table
 * row, the mode picks one of its three stick groups, and a switch adds the extra steps that a few
 * systems need. Both inputs are checked before the table is read. Nothing is applied here; the
 * result only describes the steps.
 */
#include "RcSystemPresets.h"

#include "BlueConfig.h"
#include "FeatureGates.h"
#include "PanelGates.h"

// The row's place is its key, since telemetry items repeat (HOTT in rows 0 and 8, ZOR in 9 and
// 10). Moving or inserting a row shifts the presets of the positions after it.
const RcSystemRow kRcSystemPresets[kRcSystemCount] = {
    // telemetry             group A       group B       group C       period
    {TELE_TYPE_HOTT,     {{1130, 750}, {1190, 680}, {1190, 680}}, 20000},   // 0 Graupner
    {TELE_TYPE_EXBUS,    {{1020, 970}, {1090, 905}, {1140, 855}}, 20000},   // 1 Jeti
    {TELE_TYPE_MSBV2,    {{1000, 1000}, {1080, 910}, {1080, 910}}, 17800},  // 2 Multiplex
    {TELE_TYPE_FUTABA,   {{950, 1100}, {1050, 1000}, {1050, 1000}}, 14250}, // 3 Futaba (Kivo)
    {TELE_TYPE_MIK,      {{1110, 790}, {1190, 710}, {1190, 710}}, 17400},   // 4 Mikado VBC
    {TELE_TYPE_PB_SYS,   {{1020, 950}, {1090, 850}, {1100, 820}}, 20000},   // 5 PowerBoxCore
    {TELE_TYPE_JR,       {{1130, 750}, {1190, 680}, {1190, 680}}, 20000},   // 6 JR / Propo
    {TELE_TYPE_OPEN_ZOR, {{1000, 1000}, {1090, 910}, {1100, 920}}, 10000},  // 7 Rotorflight / OpenZOR
    {TELE_TYPE_HOTT,     {{1000, 1000}, {1090, 910}, {1100, 920}}, 10000},  // 8 ELRS / HoTT
    {TELE_TYPE_ZOR,      {{1020, 950}, {1090, 850}, {1100, 820}}, 20000},   // 9 FrSky (Kivo)
    {TELE_TYPE_ZOR,      {{1020, 950}, {1090, 850}, {1100, 820}}, 20000},   // 10 Others
};

std::optional<ModeGroup> ModeGroupOf(int mode)
{
    switch (mode) {
    case MODE_V_GOV:
    case MODE_GOV:
    case MODE_GOV_STORE:
    case MODE_MOTOR:
        return ModeGroup::A;
    case MODE_GLIDER:
        return ModeGroup::B;
    case MODE_F3A:
        return ModeGroup::C;
    default:
        return std::nullopt;
    }
}

std::optional<RcSystemPreset> RcSystemPresetFor(int rcSystem, int mode, std::uint32_t fwVersion)
{
    if (rcSystem < 0 || rcSystem >= kRcSystemCount)
        return std::nullopt;
    const std::optional<ModeGroup> group = ModeGroupOf(mode);
    if (!group)
        return std::nullopt;

    const RcSystemRow& row = kRcSystemPresets[rcSystem];
    // The ModeGroup values double as indexes into groups. Position 2 with MODE_GLIDER takes group
    // B of row 2: zero 1080, range 910, period 17800.
    const StickPreset& stick = row.groups[static_cast<int>(*group)];
    RcSystemPreset p;
    p.teleItem = row.teleItem;
    p.stickZero = stick.zero;
    p.stickRange = stick.range;
    p.ppmPeriod = row.ppmPeriod;

    switch (rcSystem) {
    case MULTIPLEX: {
        // With older firmware the address group keeps its visibility.
        p.hideAddressGroup = false;
        // The alarm fields that MSBv2 telemetry enables.
        const TelemetryAlarmFields fields = TelemetryAlarmsFor(TELE_TYPE_MSBV2, fwVersion);
        p.enableCapacityAlarm = fields.capacityAlarm;
        p.enableVoltageCurrentAlarms = fields.voltageAndCurrentAlarms;
        p.showAddressGroup = fields.addressGroup;
        break;
    }
    case POWERBOX_Kivo:
        p.powerBox = GateOpen(Gate::PowerBoxQuestion, fwVersion) ? PowerBoxStep::Ask : PowerBoxStep::SetExtern;
        break;
    case FRSKY_S_PORT_Kivo:
    // Tied to the table's size, so a row appended after "Others" would take over this case.
    case kRcSystemCount - 1:  // "Others"
        p.modeSetupBox = true;
        break;
    default:
        break;
    }
    return p;
}
