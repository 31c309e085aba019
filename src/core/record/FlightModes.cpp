/*
 * Presets a configuration record for one of seven operating modes and supplies the texts and
 * conditions for the dialogs around a mode switch. WriteModePreset is layered: a common helicopter
 * or aircraft base is written first, then the mode's own values overwrite parts of it, so the
 * order of the assignments matters. Fields that no layer touches keep what the record held.
 * ProgrammedMode is not written here; the caller stores ModeCode itself and must pass ReminderDue
 * the code from before that.
 */
#include "FlightModes.h"

#include "FeatureGates.h"

namespace {

void ApplySpinUpRow(EEConfig& cfg, const PresetTables& tables, SpinUpEnum_t row)
{
    const SpinUpTripple_t& r = tables.SpinUpChoicesCompare[row];
    cfg.SoftAccel = r.SpinUpStart;
    cfg.SoftPower = r.SpinUpRun;
    cfg.SoftBlendingFactor = r.SpinUpExpo;
}

// The terminating zero ends the list, so a code of 0 never matches.
bool OneOf(std::uint8_t v, const char* codes)
{
    for (const char* p = codes; *p; ++p)
        if (v == static_cast<std::uint8_t>(*p))
            return true;
    return false;
}

const char* const kResetCaption = "Rücksetzen aller Einstellungen auf neuen Modus?";

// Indexed directly by the mode number, so the rows must stay in mode order. Row 3 is the one whose
// reminder waits until the preset is written, and row 6 has no question.
constexpr ModeSwitchRow kModeSwitch[7] = {
    {{kResetCaption, "Rücksetzen aller Einstellungen auf Modus1 Ext. Gov.?"}, ModeReminder::A, false},
    {{kResetCaption, "Rücksetzen aller Einstellungen auf Modus2: ZOR Gov. ?"}, ModeReminder::A, false},
    {{"Rücksetzen/Neulernen des Gov. Store Modes",
      "Wollen Sie wirklich beim nächsten Flug Gov. Store Mode3 einlernen?"},
     ModeReminder::A, false},
    {{kResetCaption, "Rücksetzen der Werte auf E-Segler Grundeinstellung?"}, ModeReminder::B, true},
    {{kResetCaption, "Rücksetzen der Werte auf Modus5 Flächenmodell Motor?"}, ModeReminder::None, false},
    {{kResetCaption, "Rücksetzen der Werte auf Modus6 Flächenmodell Motor F3A?"}, ModeReminder::C, false},
    {{nullptr, nullptr}, ModeReminder::D, false},
};

}  // namespace

// Base layer for the helicopter modes. SoftAccel and SoftBlendingFactor are only starting values:
// WriteModePreset later replaces them from a spin-up row, while SetupSetDefaultMode called alone
// keeps the blending factor of 80.
void SetCommonHeliSettings(EEConfig& cfg, const PresetContext& ctx, const PresetTables& tables)
{
    cfg.FeatureFlags = 0;
    cfg.MaxPwmTicksPerRev = 30;
    cfg.BrakePwm = 0;
    cfg.BattType = 1;
    cfg.SoftAccel = 2;

    // The frequencies depend on firmware first, then on the board. Version 103269 gets 24 with
    // start 32; from 103270 on, variants 0x135 and 0x8110 get 32 and other boards 40, both with
    // start 18. The whole variant is compared, bit 31 included.
    if (!GateOpen(Gate::PresetPwmNew, ctx.fwVersion)) {
        cfg.PwmFreq = 24;
        cfg.StartPwmFreq = 32;
    } else if (ctx.hwVariant == 0x135 || ctx.hwVariant == 0x8110) {
        cfg.StartPwmFreq = 18;
        cfg.PwmFreq = 32;
    } else {
        cfg.StartPwmFreq = 18;
        cfg.PwmFreq = 40;
    }

    cfg.CutOffVoltageNr = 2;
    cfg.MinStartPwm = 0;
    cfg.MaxStartPwm = 10;
    cfg.Timing = 2;
    cfg.Autotiming = 1;

    const GovernorSet_t& p = tables.GovernorSetP[tables.TargetSpecificUserPGain - 1];
    cfg.PGain = p.PGain;
    cfg.PGainFilt = p.Pt1Gain;
    cfg.PGainFilter = p.Pt1Filter;
    cfg.IGain = tables.GovernorSetI[tables.TargetSpecificUserIGain - 1];
    cfg.DGain = 0;

    cfg.LockSetup = 0xFF;
    cfg.DilaPattern = 0;
    cfg.PowerCutOffType = 0;
    cfg.LiCellCount = 0xFF;
    cfg.SoftBlendingFactor = 80;
}

// Base layer for the aircraft modes. It leaves BrakePwm and BrakeLimit alone, so each mode has to
// set the brake values it needs.
void SetCommonPlaneSettings(EEConfig& cfg, const PresetContext& ctx, const PresetTables& tables)
{
    cfg.FeatureFlags = 0;
    cfg.Timing = 2;
    cfg.Autotiming = 1;
    cfg.BattType = 1;
    cfg.PowerCutOffType = 0;
    cfg.CutOffVoltageNr = 2;
    cfg.LiCellCount = 0xFF;
    cfg.StartupBehave = 0;
    cfg.MaxPwmTicksPerRev = 30;
    cfg.FreeRunDemand = 1;
    cfg.DisableGovMode = 1;

    ApplySpinUpRow(cfg, tables, PLANE_MIDDLE_IDX);

    // Only firmware before 103270 gets fixed frequencies here; on newer firmware both fields keep
    // the record's values.
    if (!GateOpen(Gate::PresetPwmNew, ctx.fwVersion)) {
        cfg.PwmFreq = 32;
        cfg.StartPwmFreq = 18;
    }

    cfg.MinStartPwm = 1;
    cfg.MaxStartPwm = 32;
    cfg.DilaPattern = 0;
    cfg.LockSetup = 0xFF;
}

void SetupSetDefaultMode(EEConfig& cfg, const PresetContext& ctx, const PresetTables& tables)
{
    SetCommonHeliSettings(cfg, ctx, tables);
    cfg.DisableGovMode = 1;
    cfg.SoftPower = 35;
    cfg.SoftAccel = 1;
}

void WriteModePreset(EEConfig& cfg, int sel, const PresetContext& ctx, const PresetTables& tables)
{
    switch (sel) {
    case MODE_V_GOV:
        SetupSetDefaultMode(cfg, ctx, tables);
        // Overrides the start frequency of 32 that the base chose for older firmware; on newer
        // firmware it is already 18.
        cfg.StartPwmFreq = 18;
        ApplySpinUpRow(cfg, tables, HELI_EXT_GOV_IDX);
        cfg.FreeRunDemand = 3;
        break;
    case MODE_GOV:
    case MODE_GOV_STORE: {
        const bool store = sel == MODE_GOV_STORE;
        SetCommonHeliSettings(cfg, ctx, tables);
        cfg.DisableGovMode = 0;
        cfg.KMotor = store ? 1 : 0;
        // Must follow the common settings, which have just set DilaPattern to 0.
        if (store)
            cfg.DilaPattern = 1;
        cfg.KMotorExt = store ? 1 : 0;
        cfg.FreeRunDemand = 3;
        ApplySpinUpRow(cfg, tables, HELI_MIDDLE_IDX);
        break;
    }
    case MODE_GLIDER:
        SetCommonPlaneSettings(cfg, ctx, tables);
        cfg.BrakeLimit = 0xFF;
        cfg.BrakePwm = 80;
        cfg.PowerCutOffType = 1;
        break;
    case MODE_MOTOR:
        SetCommonPlaneSettings(cfg, ctx, tables);
        cfg.BrakePwm = 0;
        break;
    case MODE_F3A:
        SetCommonPlaneSettings(cfg, ctx, tables);
        cfg.BrakeLimit = 200;
        cfg.BrakePwm = 80;
        break;
    default:  // MODE_FREE writes nothing but its code
        break;
    }
}

std::uint8_t ModeCode(int sel)
{
    // Modes 0..5 give 'q'..'v', for example 3 gives 't', the code ReminderDue tests for reminder
    // B. Mode 6 breaks the sequence with 0x7F.
    return sel == MODE_FREE ? 0x7F : static_cast<std::uint8_t>('q' + sel);
}

const ModeSwitchRow& ModeSwitchOf(int sel)
{
    // The index is not checked, so callers must keep sel in 0..6, unlike WriteModePreset, which
    // ignores other values.
    return kModeSwitch[sel];
}

// B and C share one message under different captions. None yields two null pointers, so test the
// caption before showing a box. The texts are static and stay valid after the call.
ModeBoxText ReminderText(ModeReminder reminder)
{
    static const char* const kStickSetup =
        "Bitte führen Sie vor Änderungen mit diesem Tool zuerst eine Modus Programmierung über den Sender "
        "durch um dem Regler Knüppel und andere Werte mitzuteilen";
    static const char* const kBrakeSetup =
        "Bitte führen sie immer zuerst eine Modusprogrammierung(über Sender) durch um ihre Bremsstellung "
        "Gaswerte etc. dem Regler mitzuteilen";
    switch (reminder) {
    case ModeReminder::A: return {"Knüppelwege", kStickSetup};
    case ModeReminder::B: return {"Bremsweg und Bremspunkt Knüppel", kBrakeSetup};
    case ModeReminder::C: return {"Knüppelwege", kBrakeSetup};
    case ModeReminder::D:
        return {"Free parameter setting",
                "Achtung!! Diese Einstellung kann sehr gefährlich sein, wenn Sie sich nicht ganz sicher sind was "
                "sie tun, sollten sie diese Einstellungmöglicheiten meiden!"};
    case ModeReminder::None: break;
    }
    return {nullptr, nullptr};
}

// A reminder is skipped when the old code shows that a related mode was already set. Switching to
// mode 0 from 'r' shows nothing, but from 't' or a never-set 0xFF it shows reminder A. Mode 6
// always warns and mode 4 never does.
bool ReminderDue(int sel, std::uint8_t oldProgrammedMode)
{
    switch (ModeSwitchOf(sel).reminder) {
    case ModeReminder::A: return !OneOf(oldProgrammedMode, "qrsu");
    case ModeReminder::B: return oldProgrammedMode != 't';
    case ModeReminder::C: return oldProgrammedMode != 'v';
    case ModeReminder::D: return true;
    case ModeReminder::None: break;
    }
    return false;
}
