/*
 * Turns a chosen telemetry or signal-input item into a plain rule value for the caller to apply;
 * no control is touched and no state is kept here. Both rule functions start from an empty rule
 * and fill in just what the item needs, so an unknown item comes back empty. Notes travel as
 * TeleNote values, which TeleNoteText turns into the text to show. A signal-input rule can name a
 * telemetry item, whose own rule then comes from TelemetryChoiceRuleFor.
 */
#include "TelemetryRules.h"

#include "BlueConfig.h"
#include "FeatureGates.h"
#include "PanelGates.h"

TelemetryChoiceRule TelemetryChoiceRuleFor(int item, std::uint32_t fwVersion)
{
    TelemetryChoiceRule r;
    switch (item) {
    case TELE_TYPE_OPEN_ZOR:
        r.note = TeleNote::N1;
        break;
    case TELE_TYPE_ZOR:
        r.note = TeleNote::N2;
        break;
    case TELE_TYPE_MIK:
        r.ppmPeriod = 17400;
        break;
    case TELE_TYPE_HOTT:
    case TELE_TYPE_EXBUS:
    case TELE_TYPE_MSBV2: {
        // The same alarm fields that the compatibility check enables.
        const TelemetryAlarmFields fields = TelemetryAlarmsFor(item, fwVersion);
        r.enableCapacityAlarm = fields.capacityAlarm;
        r.enableVoltageCurrentAlarms = fields.voltageAndCurrentAlarms;
        r.showAddressGroup = fields.addressGroup;
        break;
    }
    case TELE_TYPE_JR:
        // An open gate leaves the rule empty; the note appears just for firmware that fails the
        // gate.
        if (!GateOpen(Gate::JrTelemetryNative, fwVersion))
            r.note = TeleNote::N3;
        break;
    case TELE_TYPE_SPEKTR_X_BUS:
    case TELE_TYPE_FRSKY:
    case TELE_TYPE_FUTABA:
        r.note = TeleNote::N4;
        break;
    case TELE_TYPE_PB_SYS:
        r.enableCapacityAlarm = true;
        // The capacity alarm applies on both paths. With the gate open the user's answer decides,
        // so no note is set yet; otherwise the external way is fixed and needs the cable note at
        // once.
        if (GateOpen(Gate::PowerBoxQuestion, fwVersion)) {
            r.powerBox = PowerBoxStep::Ask;
        } else {
            r.powerBox = PowerBoxStep::SetExtern;
            r.note = TeleNote::N4;
        }
        break;
    case TELE_TYPE_FW_SPEC:
        r.note = TeleNote::N5;
        break;
    default:
        break;
    }
    return r;
}

SignalInputRule SignalInputRuleFor(int item)
{
    SignalInputRule r;
    // Items that leave multiChannel false, such as 0, 5 and 8, are not neutral: false tells the
    // caller to disable the second-channel controls.
    switch (item) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
        r.multiChannel = true;
        break;
    case 6:  // "ExBUS(Tele)": the sticks come over the telemetry bus
        r.multiChannel = true;
        r.masterCableNote = true;
        r.teleItem = TELE_TYPE_EXBUS;
        break;
    case 5:  // "ANALOG"
        r.ppmPeriod = 25000;
        break;
    default:  // 0, 8 and anything else
        break;
    }
    return r;
}

const char* TeleNoteText(TeleNote note)
{
    // There is no default label, and None or a value outside the enum reaches the empty string
    // below, so callers never get a null pointer.
    switch (note) {
    case TeleNote::N1:
        return "Diese Einstellung bietet offenen Zugriff auf die ZOR-Telemetrie-Daten\nVerwendung z.B. mit "
               "Rotorflight\nFirmware V1.03540 oder höher wird benötigt!";
    case TeleNote::N2:
        return "Diese Einstellung bedient externe Geraete wie:\nZOR Kivo\nQ47\nSpirit\nMSH-Brain\nund andere";
    case TeleNote::N3:
        return "Diese Funktion ist derzeit bzw. in dieser Version noch nicht Implementiert, bitte fragen sie "
               "beim ZOR-Support nach";
    case TeleNote::N4:
        return "Für diese Telemetrie-Art benötigen Sie ein Zusatzkabel:\n--------- Kivo ----------\ndies ist "
               "unser PlugAndPlay Erweiterungskabel für die gewünschte Telemetrie-Auswahl";
    case TeleNote::N5:
        return "Diese Einstellung ist fuer Spezialanwendugen reserviert!";
    case TeleNote::None:
        break;
    }
    return "";
}
