/*
 * Answers come from comparing the arguments with constants and small tables, with the firmware
 * thresholds left to GateOpen; no state is kept between calls. A telemetry item or firmware type
 * that no table names gets the restrictive answer: no alarm fields, no negative-current group.
 */
#include "PanelGates.h"

#include "BlueConfig.h"
#include "FeatureGates.h"

namespace {

struct TelemetryRule {
    int item;
    TelemetryAlarmFields always;      // from any firmware
    TelemetryAlarmFields gated;       // from the TelemetryAlarms gate on
};

// The gated set replaces the always set instead of adding to it, so each gated entry has to repeat
// capacityAlarm.
constexpr TelemetryRule kTelemetryRules[] = {
    {TELE_TYPE_HOTT, {.capacityAlarm = true}, {.capacityAlarm = true, .voltageAndCurrentAlarms = true}},
    {TELE_TYPE_EXBUS, {.capacityAlarm = true}, {.capacityAlarm = true}},
    {TELE_TYPE_MSBV2, {.capacityAlarm = true},
     {.capacityAlarm = true, .voltageAndCurrentAlarms = true, .addressGroup = true}},
};

constexpr std::uint32_t kNegativeCurrentTypes[] = {0x10002550u, 0x10002551u};

}  // namespace

CompatVerdict CheckCompatVerdict(unsigned dataSetVersion, std::uint32_t fwVersion)
{
    // Tested first because the next condition would also catch a data set of 10 on old firmware.
    if (dataSetVersion > kLastDataSetVersion)
        return CompatVerdict::ToolTooOld;
    if (dataSetVersion < kFirstDataSetVersion || !GateOpen(Gate::RecordEditable, fwVersion))
        return CompatVerdict::ControllerTooOld;
    return CompatVerdict::Editable;
}

TelemetryAlarmFields TelemetryAlarmsFor(int teleItem, std::uint32_t fwVersion)
{
    for (const TelemetryRule& r : kTelemetryRules)
        if (r.item == teleItem)
            return GateOpen(Gate::TelemetryAlarms, fwVersion) ? r.gated : r.always;
    return {};
}

bool ShowsNegativeCurrentGroup(std::uint32_t fwType)
{
    for (std::uint32_t t : kNegativeCurrentTypes)
        if (t == fwType)
            return true;
    return false;
}
