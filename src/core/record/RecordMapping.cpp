#include "RecordMapping.h"

#include "ControlRules.h"
#include "FeatureGates.h"
#include "LogPageRules.h"
#include "NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

constexpr double kTwoToThe24 = 16777216.0;

// Builds the ordered list of what the window does to its controls.
class Script {
public:
    explicit Script(std::vector<ShowAction>& actions) : m_actions(actions) {}

    void Value(Ctl c, int n)
    {
        ShowAction a;
        a.op = ShowAction::Op::Value;
        a.ctl = c;
        a.value.num = n;
        m_actions.push_back(std::move(a));
    }
    void Check(Ctl c, bool on) { Value(c, on ? 1 : 0); }
    void Text(Ctl c, std::string text)
    {
        ShowAction a;
        a.op = ShowAction::Op::Value;
        a.ctl = c;
        a.value.text = std::move(text);
        m_actions.push_back(std::move(a));
    }
    void Enable(Ctl c, bool on) { Flag(ShowAction::Op::Enable, c, on); }
    void Show(Ctl c, bool on) { Flag(ShowAction::Op::Show, c, on); }
    void Label(Ctl c, std::string text)
    {
        ShowAction a;
        a.op = ShowAction::Op::Label;
        a.ctl = c;
        a.text = std::move(text);
        m_actions.push_back(std::move(a));
    }
    void Items(Ctl c, const char* const* items, int count)
    {
        ShowAction a;
        a.op = ShowAction::Op::Items;
        a.ctl = c;
        a.items.assign(items, items + count);
        m_actions.push_back(std::move(a));
    }
    void Call(ShowHook hook, bool flag = false)
    {
        ShowAction a;
        a.op = ShowAction::Op::Call;
        a.hook = hook;
        a.flag = flag;
        m_actions.push_back(std::move(a));
    }
    void Box(MappingBox box)
    {
        ShowAction a;
        a.op = ShowAction::Op::Box;
        a.box = box;
        m_actions.push_back(std::move(a));
    }

private:
    void Flag(ShowAction::Op op, Ctl c, bool on)
    {
        ShowAction a;
        a.op = op;
        a.ctl = c;
        a.flag = on;
        m_actions.push_back(std::move(a));
    }

    std::vector<ShowAction>& m_actions;
};

// An item index taken from the record, or -1 (nothing selected) when the
// control has no such item.
int Item(int index, int count)
{
    return index >= 0 && index < count ? index : -1;
}

std::uint32_t Word32(std::uint16_t low, std::uint16_t high)
{
    return static_cast<std::uint32_t>(high) << 16 | low;
}

void SetWord32(std::uint16_t& low, std::uint16_t& high, std::uint32_t value)
{
    low = static_cast<std::uint16_t>(value & 0xFFFFu);
    high = static_cast<std::uint16_t>(value >> 16);
}

std::string Int(long v)
{
    return FormatC("%ld", v);
}

// A quotient shown with two decimals, or nothing when it is not finite.
std::string Finite2(double v)
{
    return std::isfinite(v) ? TwoDecimals(v) : std::string();
}

const char* const kStartupSensor[9] = {"Sensorless(SL)", "Hall6", "Learn->SL", "Learn->Hall6", "n.u.",
                                       "HybrideMode", "n.u.", "Learn->Hybride", "Learn->FOC"};
const char* const kStartupPlain[6] = {"Normal", "Smooth", "Reserved", "Smooth Slow", "Reserved", "High Torque"};

struct ErrorText {
    std::uint8_t code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {0, "Keine Fehler, keine Warnungen"},
    {1, "GOV STORE noch nicht eingelernt!"},
    {3, "BATT LOW, Niedrige Akkuspannung!"},
    {7, "OVER TEMP, zu hohe Reglertemperatur"},
    {15, "OVER CURRENT, maximaler Strom wurde erreicht!"},
    {31, "PPM LOST OR NOISE, Störungen oder Singalverlust erkannt"},
    {63, "STARTUP FAILED, Probleme/Störungen beim Motorstart"},
    {127, "BEC OVERLOAD, sehr kritisch! Prüfen Sie Verkabelung & Servos!"},
};

// The telemetry sensor address choices: the record byte, its nibble and the
// bit of EnableTeleValMask.
struct AddrRow {
    Ctl ctl;
    std::uint8_t EEConfig::*byte;
    bool highNibble;
    int maskBit;
};

constexpr AddrRow kAddrRows[] = {
    {Ctl::choiceADDR_UBAT, &EEConfig::SensAddr01, true, 0},
    {Ctl::choiceADDR_IBAT, &EEConfig::SensAddr01, false, 1},
    {Ctl::choiceADDR_RPM, &EEConfig::SensAddr23, true, 2},
    {Ctl::choiceADDR_T_FET, &EEConfig::SensAddr23, false, 3},
    {Ctl::choiceADDR_mAh, &EEConfig::SensAddr45, true, 4},
    {Ctl::choiceADDR_PWM, &EEConfig::SensAddr45, false, 5},
    {Ctl::choiceADDR_Setp, &EEConfig::SensAddr67, true, 6},
};

// The 8.24 motor parameters shown with six decimals.
struct Fixed824Row {
    Ctl ctl;
    std::uint16_t EEConfig::*low;
    std::uint16_t EEConfig::*high;
    const char* name;
};

constexpr Fixed824Row kFixed824Rows[] = {
    {Ctl::textCtrlLi, &EEConfig::LiMotor_L, &EEConfig::LiMotor_H, "LiMotor"},
    {Ctl::textCtrlRi, &EEConfig::RiMotor_L, &EEConfig::RiMotor_H, "RiMotor"},
    {Ctl::textCtrlObsGain, &EEConfig::ObserverGain_L, &EEConfig::ObserverGain_H, "ObserverGain"},
};

// Spins read back as their field's own value.
struct PlainSpinRow {
    Ctl ctl;
    std::uint8_t EEConfig::*byte;     // one of the two is set
    std::uint16_t EEConfig::*word;
};

constexpr PlainSpinRow kPlainSpins[] = {
    {Ctl::spinCtrlPpmPeriod, nullptr, &EEConfig::PpmPeriod},
    {Ctl::spinCtrlStZero, nullptr, &EEConfig::StickZero},
    {Ctl::spinCtrlStRange, nullptr, &EEConfig::StickRange},
    {Ctl::spinCtrlThrRespStart, &EEConfig::SoftAccel, nullptr},
    {Ctl::spinCtrlThrRespRun, &EEConfig::SoftPower, nullptr},
    {Ctl::spinCtrlPwmMax, &EEConfig::MaxStartPwm, nullptr},
    {Ctl::spinCtrlPwmFreq, &EEConfig::PwmFreq, nullptr},
    {Ctl::spinCtrlStartPwmFreq, &EEConfig::StartPwmFreq, nullptr},
    {Ctl::spinCtrlPropPosPower, nullptr, &EEConfig::PropPositionPower},
    {Ctl::spinCtrlPosSpeed, &EEConfig::PropPositionSpeed, nullptr},
    {Ctl::spinCtrlPosHold, &EEConfig::PropPositionHold, nullptr},
    {Ctl::spinCtrlEscAddr, &EEConfig::EscAddr, nullptr},
    {Ctl::spinCtrlID1, &EEConfig::ThrChan, nullptr},
    {Ctl::spinCtrlID2, &EEConfig::ID2, nullptr},
    {Ctl::spinCtrlMaxPeriod, &EEConfig::MaxPeriod_ms, nullptr},
    {Ctl::spinCtrlMinPeriod, &EEConfig::MinPeriod_ms, nullptr},
};

constexpr std::uint8_t EEConfig::*kHallFields[6] = {
    &EEConfig::HallSensor1, &EEConfig::HallSensor2, &EEConfig::HallSensor3,
    &EEConfig::HallSensor4, &EEConfig::HallSensor5, &EEConfig::HallSensor6,
};
constexpr Ctl kHallSpins[6] = {
    Ctl::spinCtrlAngle1, Ctl::spinCtrlAngle2, Ctl::spinCtrlAngle3,
    Ctl::spinCtrlAngle4, Ctl::spinCtrlAngle5, Ctl::spinCtrlAngle6,
};

// The record's throttle response recognised as a preset of the choice.
int SpinUpItem(const EEConfig& c)
{
    if (!(c.LockSetup & 0x80))
        return 3;
    const int start = c.SoftAccel;
    const int run = c.SoftPower;
    const int blend = c.SoftBlendingFactor;
    if (c.ProgrammedMode == 'q') {
        if (run <= 25 && start <= 3)
            return 0;
        if (run <= 50 && start <= 3)
            return 1;
        return 2;
    }
    if (c.ProgrammedMode == 'r' || c.ProgrammedMode == 's') {
        if (start <= 1 && blend > 22)
            return 0;
        if (start <= 3 && blend > 4)
            return 1;
        if (start <= 6 && blend <= 4)
            return 2;
        return 3;
    }
    if (start <= 16 && blend > 13)
        return 0;
    if (start <= 49 && blend > 13)
        return 1;
    if (start <= 109 && blend > 13)
        return 2;
    return 3;
}

// The leading decimal integer of a text ("%d"): blanks, a sign and digits.
// Saturates far outside every field's range on overflow.
std::optional<long long> ParseLeadingInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == digits)
        return std::nullopt;
    long long value = 0;
    const auto res = std::from_chars(text.data() + digits, text.data() + i, value);
    if (res.ec != std::errc())
        value = LLONG_MAX;
    return negative ? -value : value;
}

// The leading number of a text read in single precision ("%f").
std::optional<double> ParseLeadingFloat(const std::string& text)
{
    const std::optional<double> d = ParseLeadingNumber(text);
    if (!d)
        return std::nullopt;
    return static_cast<double>(static_cast<float>(*d));
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

MappingBoxText BoxText(MappingBox box)
{
    switch (box) {
    case MappingBox::HighBecVoltage:
        return {"Warnung!", "hohe BEC-Spannung konfiguriert!\nNur mit 12V-Kompatiblen Komponenten zulässig!"};
    case MappingBox::CorruptRecord:
        break;
    }
    return {"Warnung!",
            "Konfigurationsdaten des Reglers sind fehlerhaft!\nFalsche Signatur!\nod. zu hohe BEC-Spannung\n"
            "bitte machen Sie vorsicht"};
}

int StartupItemCount(std::uint32_t fwType)
{
    return (fwType & 0x10000000u) ? 9 : 6;
}

int CtlLow(Ctl ctl, const MappingContext& ctx)
{
    if (ctl == Ctl::spinCtrlCurLimit)
        return ctx.curLimitMin;
    return InfoOf(ctl).lo;
}

int CtlHigh(Ctl ctl, const MappingContext& ctx)
{
    if (ctl == Ctl::spinCtrlCurLimit)
        return ctx.curLimitMax;
    if (ctl == Ctl::choiceStartupBehave)
        return StartupItemCount(ctx.fwType) - 1;
    return InfoOf(ctl).hi;
}

CtlValue ShownValue(Ctl ctl, const CtlValue& value, const MappingContext& ctx)
{
    CtlValue out = value;
    const int lo = CtlLow(ctl, ctx);
    const int hi = CtlHigh(ctl, ctx);
    switch (InfoOf(ctl).kind) {
    case CtlKind::Spin:
    case CtlKind::Slider:
        out.num = value.num < lo ? lo : value.num > hi ? hi : value.num;
        break;
    case CtlKind::Choice:
        out.num = Item(value.num, hi + 1);
        break;
    case CtlKind::Check:
    case CtlKind::RadioButton:
        out.num = value.num ? 1 : 0;
        break;
    case CtlKind::RadioBox:
    case CtlKind::Text:
    case CtlKind::State:
        break;
    }
    return out;
}

CtlSet ChangedControls(const ControlValues& shown, const ControlValues& current, const CtlSet& ruleSet)
{
    CtlSet changed = ruleSet;
    for (std::size_t i = 0; i < kCtlCount; ++i)
        if (!(shown.v[i] == current.v[i]))
            changed.set(i);
    return changed;
}

int TranslateSetupGovPGainToUserVal(std::uint8_t PGainFilt)
{
    static constexpr std::uint8_t kThresholds[] = {125, 90, 70, 55, 42, 33, 23, 12, 5};
    int u = 1;
    for (std::uint8_t t : kThresholds)
        if (PGainFilt > t)
            ++u;
    return u;
}

int TranslateSetupGovIGainToUserVal(std::uint8_t IGain)
{
    static constexpr std::uint8_t kThresholds[] = {48, 28, 20, 13, 6, 5, 4, 3, 2};
    int u = 1;
    for (std::uint8_t t : kThresholds)
        if (IGain > t)
            ++u;
    return u;
}

ShowResult RecordToControls(const EEConfig& record, const MappingContext& ctx)
{
    ShowResult r;
    r.record = record;
    EEConfig& c = r.record;
    Script s(r.actions);
    const std::uint32_t fw = ctx.fwVersion;

    // The calibration button starts enabled.
    s.Enable(Ctl::buttonCalibrateToMinimum, true);

    // Mode. A code whose low bits give no mode (0x70, 0x78) counts as free.
    int mode = (c.ProgrammedMode & 7) - 1;
    if (mode < 0)
        mode = MODE_FREE;
    r.origModeSelection = mode;
    s.Value(Ctl::radioBoxModeSetting, (c.ProgrammedMode & 0x80) ? MODE_FREE : mode);

    // Current calibration.
    s.Label(Ctl::staticTextHW_AmpCalib, "AmpCal. Gain");
    s.Text(Ctl::textCtrlHW_AmpCalib, Int(static_cast<long>(c.CurrentGain) * 10));

    // Timing: the fixed timing is shown in both cases (disabled under
    // automatic timing), so the choice never keeps the previous record's item.
    s.Value(Ctl::choiceTiming, Item(5 - c.Timing, 6));
    if (c.Autotiming != 0) {
        s.Check(Ctl::checkBoxAutotiming, true);
        s.Value(Ctl::choiceAutotimingStrength, Item(c.Autotiming - 1, 4));
        s.Enable(Ctl::choiceAutotimingStrength, true);
        s.Enable(Ctl::choiceTiming, false);
    } else {
        s.Check(Ctl::checkBoxAutotiming, false);
        s.Enable(Ctl::choiceAutotimingStrength, false);
        s.Enable(Ctl::choiceTiming, true);
    }

    // Cells.
    s.Value(Ctl::choiceCellCount,
            (c.LiCellCount == 0xFF || c.LiCellCount == 0) ? 0 : Item(c.LiCellCount - 1, 15));

    // Battery type: the radio button of each BattType, and the cut-off
    // items of the batteries that have their own.
    static constexpr struct {
        Ctl radio;
        BatteryChoice battery;
    } kBattTypes[5] = {{Ctl::radioBtnAccuNixx, BatteryChoice::Nixx},
                       {Ctl::radioBtnAccuLiPo, BatteryChoice::LiPo},
                       {Ctl::radioBtnAccuCustom, BatteryChoice::Custom},
                       {Ctl::radioBtnAccuLiFe, BatteryChoice::LiFe},
                       {Ctl::radioBtnAccuLiPoHV, BatteryChoice::LiPoHV}};
    for (const auto& t : kBattTypes)
        s.Check(t.radio, false);
    bool fixedBattCapEna = ctx.fixedBattCapEna;
    if (c.BattType <= 4) {
        s.Check(kBattTypes[c.BattType].radio, true);
        fixedBattCapEna = c.BattType == 2;
        r.fixedBattCapEna = fixedBattCapEna;
        if (const auto labels = CutOffLabels(kBattTypes[c.BattType].battery)) {
            for (int i = 0; i < 6; ++i) {
                ShowAction a;
                a.op = ShowAction::Op::ItemText;
                a.ctl = Ctl::choiceCutOffVolt;
                a.value.num = i;
                a.text = (*labels)[static_cast<std::size_t>(i)];
                r.actions.push_back(std::move(a));
            }
        }
    } else {
        s.Enable(Ctl::radioBtnAccuNixx, false);
        s.Enable(Ctl::radioBtnAccuLiFe, false);
        s.Enable(Ctl::radioBtnAccuLiPo, false);
        s.Enable(Ctl::textCtrlFixedVoltage, false);
    }

    // Firmware gates of the battery page.
    if (!GateOpen(Gate::LiPoHvButton, fw))
        s.Enable(Ctl::radioBtnAccuLiPoHV, false);
    if (!GateOpen(Gate::KeepMahBox, fw)) {
        s.Check(Ctl::checkBoxmAhKeep, false);
        s.Enable(Ctl::checkBoxmAhKeep, false);
    }

    // The fixed voltage only for a fixed-voltage battery.
    if (!fixedBattCapEna) {
        s.Enable(Ctl::checkBoxFixedVoltage, false);
        s.Enable(Ctl::textCtrlFixedVoltage, false);
    }

    // Cut-off voltage.
    s.Value(Ctl::choiceCutOffVolt, Item(c.CutOffVoltageNr, 6));

    // Brake.
    s.Value(Ctl::spinCtrlBrakeLimit, (c.BrakeLimit * 100 + 128) / 256);
    s.Value(Ctl::spinCtrlBrakeStrength, (c.BrakePwm * 100 + 128) / 256);
    if (c.BrakePwm == 0) {
        s.Value(Ctl::radioBoxBrakeType, 0);
        s.Enable(Ctl::spinCtrlBrakeLimit, false);
        s.Enable(Ctl::spinCtrlBrakeStrength, false);
    } else if (c.BrakeLimit == 0xFF) {
        s.Value(Ctl::radioBoxBrakeType, 1);
        s.Enable(Ctl::spinCtrlBrakeLimit, false);
        s.Enable(Ctl::spinCtrlBrakeStrength, true);
    } else {
        s.Value(Ctl::radioBoxBrakeType, 2);
        s.Enable(Ctl::spinCtrlBrakeLimit, true);
        s.Enable(Ctl::spinCtrlBrakeStrength, true);
    }

    // Firmware family.
    if (ctx.fwType & 0x10000000u) {
        s.Enable(Ctl::checkBoxEnaRev, true);
        s.Enable(Ctl::radioBoxModeSetting, false);
        s.Enable(Ctl::radioBoxRpm, false);
        if (ctx.fwType == 0x10002551u) {
            s.Enable(Ctl::choiceExtPin, true);
            s.Enable(Ctl::staticTextExtPin, true);
        }
        s.Items(Ctl::choiceStartupBehave, kStartupSensor, 9);
    } else {
        s.Enable(Ctl::checkBoxEnaRev, false);
        s.Enable(Ctl::radioBoxModeSetting, true);
        s.Enable(Ctl::radioBoxRpm, true);
        s.Enable(Ctl::choiceExtPin, false);
        s.Enable(Ctl::staticTextExtPin, false);
        s.Items(Ctl::choiceStartupBehave, kStartupPlain, 6);
    }

    // Reversing.
    s.Check(Ctl::checkBoxEnaRev, c.MControlFlags & 0x01);

    // Freewheel.
    switch (c.FreeRunDemand) {
    case 0:
        s.Check(Ctl::checkBoxFreeWheel, false);
        s.Check(Ctl::checkBoxFreeWheelAlwaysOn, false);
        s.Enable(Ctl::checkBoxFreeWheelAlwaysOn, false);
        break;
    case 1:
        s.Check(Ctl::checkBoxFreeWheel, true);
        s.Check(Ctl::checkBoxFreeWheelAlwaysOn, false);
        s.Enable(Ctl::checkBoxFreeWheelAlwaysOn, true);
        break;
    case 3:
        s.Check(Ctl::checkBoxFreeWheel, true);
        s.Check(Ctl::checkBoxFreeWheelAlwaysOn, true);
        s.Enable(Ctl::checkBoxFreeWheelAlwaysOn, true);
        break;
    default:
        s.Check(Ctl::checkBoxFreeWheel, false);
        break;
    }

    // Receiver (first correction of the record).
    if (c.PpmPeriod == 769)
        c.PpmPeriod = 18000;
    s.Value(Ctl::spinCtrlPpmPeriod, c.PpmPeriod);
    s.Value(Ctl::spinCtrlStZero, c.StickZero);
    s.Value(Ctl::spinCtrlStRange, c.StickRange);

    // Throttle response.
    s.Value(Ctl::spinCtrlThrRespStart, c.SoftAccel);
    s.Value(Ctl::spinCtrlThrRespRun, c.SoftPower);
    s.Value(Ctl::spinCtrlThrRespFade, 252 - c.SoftBlendingFactor);

    // Throttle response preset.
    s.Value(Ctl::choiceSpinnUp, SpinUpItem(c));
    s.Call(ShowHook::EvalSpinUp);

    // Start power.
    s.Value(Ctl::spinCtrlPwmMin, (c.MinStartPwm > 250 ? 260 : c.MinStartPwm) / 10);
    s.Value(Ctl::spinCtrlPwmMax, c.MaxStartPwm);
    s.Value(Ctl::spinCtrlPwmFreq, c.PwmFreq);
    s.Value(Ctl::spinCtrlStartPwmFreq, c.StartPwmFreq);

    // Governor mode; another DisableGovMode leaves the radio box.
    if (c.DisableGovMode == 0)
        s.Value(Ctl::radioBoxRpm, c.KMotor != 0 ? 2 : 1);
    else if (c.DisableGovMode == 1)
        s.Value(Ctl::radioBoxRpm, 0);
    s.Call(ShowHook::OnRadioBoxRpmClicked);

    // Motor constant.
    s.Check(Ctl::checkBoxGovStoreTeachedIn, c.KMotor > 1);
    s.Text(Ctl::textCtrlMotConst, Int(c.KMotorExt));

    // Governor.
    s.Value(Ctl::spinCtrlGovPGain, c.PGain);
    s.Value(Ctl::spinCtrlGovIGain, c.IGain);
    s.Value(Ctl::spinCtrlGovPt1Gain, c.PGainFilt);
    s.Text(Ctl::textCtrlGovSpeed, TwoDecimals(1.4777725490196079));
    s.Value(Ctl::spinCtrlGovIValue, TranslateSetupGovIGainToUserVal(c.IGain));
    s.Value(Ctl::spinCtrlGovPValue, TranslateSetupGovPGainToUserVal(c.PGainFilt));

    // Flags.
    s.Check(Ctl::checkBoxF3CAuro, c.MControlFlags & 0x80);
    s.Check(Ctl::checkBoxInvertSpinDir, c.MControlFlags & 0x02);
    s.Check(Ctl::checkBoxLockRCSetup, c.LockSetup == 0xFE);
    s.Call(ShowHook::OnCheckBoxAutotimingClicked);

    // Power cut and fixed voltage.
    s.Value(Ctl::radioBoxPowerCut, c.PowerCutOffType == 1 ? 2 : 1);
    if (c.BattType == 2) {
        if (c.BattLimit <= 60)
            s.Value(Ctl::radioBoxPowerCut, 0);
        s.Enable(Ctl::choiceCellCount, false);
        s.Enable(Ctl::choiceCutOffVolt, false);
        s.Enable(Ctl::radioBtnAccuNixx, false);
        s.Enable(Ctl::radioBtnAccuLiFe, false);
        s.Enable(Ctl::radioBtnAccuLiPo, false);
        s.Enable(Ctl::checkBoxFixedVoltage, true);
        s.Check(Ctl::checkBoxFixedVoltage, true);
        s.Enable(Ctl::textCtrlFixedVoltage, true);
        s.Text(Ctl::textCtrlFixedVoltage, TwoDecimals(c.BattLimit / 10.0));
    } else {
        s.Check(Ctl::checkBoxFixedVoltage, false);
        s.Enable(Ctl::checkBoxFixedVoltage, false);
        s.Enable(Ctl::choiceCellCount, true);
        s.Enable(Ctl::choiceCutOffVolt, true);
        s.Enable(Ctl::textCtrlFixedVoltage, false);
    }

    // Governor filter.
    s.Value(Ctl::spinCtrlPt1, c.PGainFilter);

    // Start-up: the item is the low nibble in both cases (bits 5..7 are
    // the controller's and stay in the record).
    s.Value(Ctl::choiceStartupBehave, Item(c.StartupBehave & 0x0F, StartupItemCount(ctx.fwType)));
    s.Check(Ctl::checkBoxUseFOC, c.StartupBehave & 0x10);

    // Feature flags, only when bit 7 is clear.
    if (!(c.FeatureFlags & 0x80)) {
        s.Check(Ctl::checkBoxmAhKeep, c.FeatureFlags & 0x40);
        s.Enable(Ctl::checkBoxPosAfterBrake, GateOpen(Gate::PosAfterBrake, fw));
        s.Check(Ctl::checkBoxPosAfterBrake, c.FeatureFlags & 0x20);
    }

    // Bus address and channels.
    s.Value(Ctl::spinCtrlEscAddr, c.EscAddr);
    s.Value(Ctl::spinCtrlID1, c.ThrChan);
    s.Value(Ctl::spinCtrlID2, c.ID2);

    // Signal input.
    s.Call(c.SigInType != 0 ? ShowHook::EnableMultiChannelFunc : ShowHook::DisableMultiChannelFunc);
    s.Value(Ctl::SigInType, Item(c.SigInType, 9));

    // BEC voltage check (second correction of the record).
    if (ctx.becEnabled && c.BecVoltage > 49) {
        s.Text(Ctl::textCtrlBecVoltage, TwoDecimals(c.BecVoltage / 10.0));
        if (c.BecVoltage >= 86 && c.BecVoltage <= 131) {
            s.Box(MappingBox::HighBecVoltage);
            c.FeatureFlags |= 0x10;
        } else if (c.BecVoltage > 132) {
            s.Box(MappingBox::CorruptRecord);
        } else if (c.BecVoltage <= 85) {
            c.FeatureFlags &= static_cast<std::uint8_t>(~0x10);
        }
        s.Call(ShowHook::EnableBecSettings);
    } else {
        s.Text(Ctl::textCtrlBecVoltage, std::string());
    }

    // Fan.
    const bool fanOn = FanControlOpen(fw, ctx.fwType);
    s.Call(ShowHook::EnableFanGroup, fanOn);
    s.Value(Ctl::sliderFANVoltage, c.FanVoltage);
    if (fanOn && c.FanVoltage > 29)
        s.Text(Ctl::textCtrlFanVoltage, TwoDecimals(c.FanVoltage / 10.0) + "V(fix)");
    else
        s.Text(Ctl::textCtrlFanVoltage, "Temp(var)");

    // Event counters.
    for (const CounterRow& row : kEventCounters)
        s.Text(row.ctl, Int(c.*row.field));

    // Peak values: a pair is written only when it holds data.
    const peak_values_t& p = c.PeakValues;
    auto pair = [&](Ctl lo, Ctl hi, bool data, std::string loText, std::string hiText) {
        s.Text(lo, data ? std::move(loText) : std::string());
        s.Text(hi, data ? std::move(hiText) : std::string());
    };
    // BEC voltages.
    pair(Ctl::textCtrlBECSpgMin, Ctl::textCtrlBECSpgMax, p.VoltageBECMinDigits <= p.VoltageBECMaxDigits,
         TwoDecimals(p.VoltageBECMinDigits / 1000.0), TwoDecimals(p.VoltageBECMaxDigits / 1000.0));
    // BEC temperatures, by firmware or for a loaded file.
    const bool becTemp = (GateOpen(Gate::BecTemperature, fw) && ctx.becEnabled) || ctx.fileLoaded;
    if (becTemp) {
        s.Enable(Ctl::staticTextBECTemp, true);
        s.Show(Ctl::staticTextBECTemp, true);
        s.Enable(Ctl::textCtrlTempBecMin, true);
        s.Show(Ctl::textCtrlTempBecMin, true);
        s.Enable(Ctl::textCtrlTempBecMax, true);
        s.Show(Ctl::textCtrlTempBecMax, true);
        s.Show(Ctl::textCtrlBECSpgMin, true);
        s.Show(Ctl::textCtrlBECSpgMax, true);
    } else {
        s.Enable(Ctl::staticTextBECTemp, false);
        s.Enable(Ctl::staticTextBECVoltage, false);
        s.Enable(Ctl::textCtrlTempBecMin, false);
        s.Enable(Ctl::textCtrlTempBecMax, false);
    }
    pair(Ctl::textCtrlTempBecMin, Ctl::textCtrlTempBecMax,
         becTemp && p.TempBecMinDigits8 <= p.TempBecMaxDigits8, Int(p.TempBecMinDigits8 - 40),
         Int(p.TempBecMaxDigits8 - 40));
    // Battery voltages.
    pair(Ctl::textCtrlBatSpgMin, Ctl::textCtrlBatSpgMax, p.VoltageBattMinDigits <= p.VoltageBattMaxDigits,
         TwoDecimals(p.VoltageBattMinDigits / 100.0), TwoDecimals(p.VoltageBattMaxDigits / 100.0));
    // Speed in the unit of the choice, as the unit choice shows it.
    {
        SpeedTexts speed = SpeedUnitTexts(ctx.freqUnitItem, c);
        s.Text(Ctl::textCtrlFreqMin, std::move(speed.min));
        s.Text(Ctl::textCtrlFreqMax, std::move(speed.max));
    }
    // Set point.
    pair(Ctl::textCtrlSetpointMin, Ctl::textCtrlSetpointMax, p.SetpointMinDigits <= p.SetpointMaxDigits,
         TwoDecimals(p.SetpointMinDigits), TwoDecimals(p.SetpointMaxDigits));
    // Power-stage output.
    pair(Ctl::textCtrlPwmMin, Ctl::textCtrlPwmMax,
         p.PowerAmpMinDigits <= p.PowerAmpMaxDigits && p.PowerAmpMaxDigits > 0,
         TwoDecimals(static_cast<float>(p.PowerAmpMinDigits) * 100.0f / 16384.0f),
         TwoDecimals(static_cast<float>(p.PowerAmpMaxDigits) * 100.0f / 16384.0f));
    // Temperatures of the power stage and of the capacitors.
    const auto tempAmpMin = static_cast<std::int16_t>(p.TempAmpMinDigits);
    const auto tempAmpMax = static_cast<std::int16_t>(p.TempAmpMaxDigits);
    pair(Ctl::textCtrlTempAmpMin, Ctl::textCtrlTempAmpMax, tempAmpMin <= tempAmpMax, Int(tempAmpMin - 40),
         Int(tempAmpMax - 40));
    pair(Ctl::textCtrlTempCapMin, Ctl::textCtrlTempCapMax,
         p.TempCapMinDigits8 <= p.TempCapMaxDigits8 && p.TempCapMinDigits8 != 0 && p.TempCapMaxDigits8 != 0,
         Int(p.TempCapMinDigits8 - 40), Int(p.TempCapMaxDigits8 - 40));
    // Battery current, consumed capacity, internal resistance.
    pair(Ctl::textCtrlCurPrimMin, Ctl::textCtrlCurPrimMax, p.PrimCurrentMinDigits <= p.PrimCurrentMaxDigits,
         TwoDecimals(p.PrimCurrentMinDigits / 100.0), TwoDecimals(p.PrimCurrentMaxDigits / 100.0));
    s.Text(Ctl::textCtrlmAhPrim, Int(static_cast<long>(p.mAhPrim) * 10));
    {
        const int currentSpan = static_cast<int>(p.PrimCurrentMaxDigits) - static_cast<int>(p.PrimCurrentMinDigits);
        const int voltSpan = static_cast<int>(p.VoltageBattMaxDigits) - static_cast<int>(p.VoltageBattMinDigits);
        s.Text(Ctl::textCtrlAccuRi, currentSpan == 0 ? std::string() : Finite2(voltSpan * 1000.0 / currentSpan));
    }

    // Last error.
    {
        std::string text;
        for (const ErrorText& e : kErrorTexts)
            if (e.code == c.DilaPattern)
                text = e.text;
        s.Text(Ctl::textCtrlLastErrorCode, text);
    }

    // Current limit.
    const int d = ctx.curLimitFakt == 2 ? 50 : 100;
    s.Value(Ctl::spinCtrlCurLimit, c.CurrentLimit == 0 ? 600 : c.CurrentLimit / d);

    // Drive.
    s.Value(Ctl::spinCtrlPoles, 2 * c.MotPolePairs);
    s.Value(Ctl::spinCtrlMotPinTooths, c.PinionTooths);
    s.Value(Ctl::spinCtrlMainPinTooths, c.HZR);
    if (c.KMotor > 1 && c.KMotorExt > 1)
        s.Enable(Ctl::buttonCalcRpm, true);

    // Fine calibration.
    const int offset = 10 * c.CurrentOffsDelta;
    s.Value(Ctl::spinCtrlFineCalibrationIOffsetFract, offset);
    if (c.CurrentGain != 0) {
        const int gain = c.CurrentGain;
        const int delta = c.CurrentGainDelta;
        const int rounded = delta >= 0 ? (100 * delta + gain / 100) / gain : (100 * delta - gain / 100) / gain;
        s.Value(Ctl::spinCtrlFineCalibrationIGain, rounded);
    }
    if (ShownValue(Ctl::spinCtrlFineCalibrationIOffsetFract, CtlValue{offset, {}}, ctx).num != 0)
        s.Enable(Ctl::buttonCalibrateToMinimum, false);

    // Current control.
    if (c.CurGovOn == 1) {
        s.Check(Ctl::checkBoxTorqueControl, true);
        s.Enable(Ctl::spinCtrlCurMinTorque, true);
        if (ctx.rekupPossible != 0)
            s.Enable(Ctl::spinCtrlCurTorqueNeg0, true);
    } else {
        s.Check(Ctl::checkBoxTorqueControl, false);
        s.Enable(Ctl::spinCtrlCurMinTorque, false);
        s.Enable(Ctl::spinCtrlCurTorqueNeg0, false);
    }
    s.Value(Ctl::spinCtrlCurMinTorque, c.MinCurGov / d);
    s.Value(Ctl::spinCtrlCurTorqueNeg0, c.MinCurGovNeg / d);

    // Telemetry sensor addresses.
    for (const AddrRow& row : kAddrRows) {
        const std::uint8_t byte = c.*row.byte;
        const int nibble = row.highNibble ? byte >> 4 : byte & 0x0F;
        s.Value(row.ctl, (c.EnableTeleValMask >> row.maskBit) & 1 ? nibble : 0);
    }

    // Telemetry type.
    const std::uint8_t tele = c.TeleType;
    if (tele <= 6) {
        s.Value(Ctl::choiceTeleType, tele);
    } else if (tele <= 9) {
        s.Value(Ctl::choiceTeleType, 1);
        r.reservedTeleType = tele;
    } else if (tele == 10) {
        s.Value(Ctl::choiceTeleType, 10);
        r.powerBoxSysIntern = true;
    } else if (tele >= 0x87 && tele <= 0x89) {
        s.Value(Ctl::choiceTeleType, tele - 0x80);
    } else if (tele == 0x8A) {
        s.Value(Ctl::choiceTeleType, 10);
        r.powerBoxSysIntern = false;
    } else {
        s.Value(Ctl::choiceTeleType, 11);
        r.reservedTeleType = tele;
    }

    // Capacity alarm, second channel's function, propeller positioning.
    s.Value(Ctl::spinCtrlTelemAhAlarm, 10 * c.mAhLimit);
    s.Value(Ctl::choiceFuncID2, Item(c.FuncModeID2, 3));
    s.Value(Ctl::spinCtrlPropPosPower, c.PropPositionPower);
    s.Value(Ctl::spinCtrlPosSpeed, c.PropPositionSpeed);
    s.Value(Ctl::spinCtrlPosHold, c.PropPositionHold);

    // Gear ratio from what the two spins show.
    {
        const int mainTeeth = ShownValue(Ctl::spinCtrlMainPinTooths, CtlValue{c.HZR, {}}, ctx).num;
        const int pinion = ShownValue(Ctl::spinCtrlMotPinTooths, CtlValue{c.PinionTooths, {}}, ctx).num;
        s.Text(Ctl::textCtrlGearRatio, Finite2(static_cast<double>(mainTeeth) / pinion));
    }
    s.Value(Ctl::spinCtrlMaxPeriod, c.MaxPeriod_ms);
    s.Value(Ctl::spinCtrlMinPeriod, c.MinPeriod_ms);

    // Telemetry alarms.
    s.Text(Ctl::textCtrlUBatAlarmMin, TwoDecimals(c.VoltLimitLow / 100.0));
    s.Text(Ctl::textCtrlCurrentAlarmHigh, TwoDecimals(c.AmpLimitHigh / 100.0));

    // Motor parameters; no Kv for a lambda or a pole count of 0.
    for (const Fixed824Row& row : kFixed824Rows)
        s.Text(row.ctl, FormatC("%3.6f", Word32(c.*row.low, c.*row.high) / kTwoToThe24));
    const double lambda = Word32(c.LambdaMotor_L, c.LambdaMotor_H) / kTwoToThe24;
    s.Text(Ctl::textCtrlMotoLambda, FormatC("%2.6f", lambda));
    if (lambda == 0.0 || c.MotPolePairs == 0) {
        s.Text(Ctl::textCtrlMotoKv, std::string());
    } else {
        const double kv = 30.0 / (lambda * 3.141592653589793 * 1.732050808 * c.MotPolePairs);
        s.Text(Ctl::textCtrlMotoKv, std::isfinite(kv) ? FormatC("%6.2f", kv) : std::string());
    }

    // Operating time (third correction of the record).
    {
        const std::uint32_t seconds = Word32(c.WorkHours_L, c.WorkHours_H);
        const std::string text = FormatC("%7.2f", seconds / 3600.0);
        if (text == "37283.27") {
            s.Text(Ctl::textCtrlUsageTime, "-----");
            c.WorkHours_L = 0;
            c.WorkHours_H = 0;
        } else {
            s.Text(Ctl::textCtrlUsageTime, text);
        }
    }

    // Beeper.
    s.Value(Ctl::spinCtrlBeepLoud, c.BeepLoud <= 100 ? c.BeepLoud : 50);
    s.Enable(Ctl::spinCtrlBeepLoud, GateOpen(Gate::BeepLoudness, fw));

    // Hall angles.
    for (int i = 0; i < 6; ++i)
        s.Value(kHallSpins[i], c.*kHallFields[i] * 3 / 2);

    for (const ShowAction& a : r.actions) {
        if (a.op != ShowAction::Op::Value)
            continue;
        r.values[a.ctl] = a.value;
        Add(r.valueSet, a.ctl);
    }
    return r;
}

WriteBackResult ControlsToRecord(const EEConfig& record, const ControlValues& shown, const ControlValues& v,
                                 const CtlSet& ruleSet, const MappingContext& ctx, const PresetTables& tables)
{
    WriteBackResult r;
    r.record = record;
    EEConfig& c = r.record;
    Script s(r.actions);
    const CtlSet changed = ChangedControls(shown, v, ruleSet);
    auto ch = [&](Ctl x) { return Has(changed, x); };
    auto refuse = [&](Ctl x, const char* field, const char* range) { r.refused.push_back({x, field, range}); };
    const int f = ctx.curLimitFakt == 2 ? 50 : 100;

    // Automatic timing.
    const bool autoOn = v.On(Ctl::checkBoxAutotiming);
    s.Enable(Ctl::choiceAutotimingStrength, autoOn);
    if (ch(Ctl::checkBoxAutotiming) || ch(Ctl::choiceAutotimingStrength)) {
        if (!autoOn)
            c.Autotiming = 0;
        else if (v.Num(Ctl::choiceAutotimingStrength) >= 0)
            c.Autotiming = static_cast<std::uint8_t>(v.Num(Ctl::choiceAutotimingStrength) + 1);
    }

    // Fixed timing.
    if (ch(Ctl::choiceTiming) && v.Num(Ctl::choiceTiming) >= 0)
        c.Timing = static_cast<std::uint8_t>(5 - v.Num(Ctl::choiceTiming));

    // Battery type from the radio buttons, the later ones winning.
    static constexpr struct {
        Ctl radio;
        std::uint8_t type;
    } kBattOrder[] = {{Ctl::radioBtnAccuLiFe, 3}, {Ctl::radioBtnAccuLiPo, 1}, {Ctl::radioBtnAccuLiPoHV, 4},
                      {Ctl::radioBtnAccuNixx, 0}, {Ctl::radioBtnAccuCustom, 2}};
    bool battChanged = false;
    for (const auto& b : kBattOrder)
        battChanged = battChanged || ch(b.radio);
    if (battChanged)
        for (const auto& b : kBattOrder)
            if (v.On(b.radio))
                c.BattType = b.type;

    // Power cut.
    if (ch(Ctl::radioBoxPowerCut)) {
        switch (v.Num(Ctl::radioBoxPowerCut)) {
        case 0:
            c.BattLimit = 0;
            c.BattType = 2;
            break;
        case 1: c.PowerCutOffType = 0; break;
        case 2: c.PowerCutOffType = 1; break;
        default: break;
        }
    }

    // Fixed voltage.
    if (v.On(Ctl::checkBoxFixedVoltage)) {
        s.Enable(Ctl::choiceCellCount, false);
        s.Enable(Ctl::choiceCutOffVolt, false);
        s.Enable(Ctl::textCtrlFixedVoltage, true);
        if (ch(Ctl::checkBoxFixedVoltage))
            c.BattType = 2;
        if (ch(Ctl::checkBoxFixedVoltage) || ch(Ctl::textCtrlFixedVoltage)) {
            const double volts = ParseLeadingNumber(FirstLine(v.Text(Ctl::textCtrlFixedVoltage))).value_or(0.0);
            const double tenths = volts * 10 + 0.5;
            if (std::isfinite(tenths) && tenths >= 0 && tenths < 65536)
                c.BattLimit = static_cast<std::uint16_t>(tenths);
            else
                refuse(Ctl::textCtrlFixedVoltage, "BattLimit", "0.0 .. 6553.5");
        }
    } else {
        s.Enable(Ctl::choiceCellCount, true);
        s.Enable(Ctl::choiceCutOffVolt, true);
        s.Enable(Ctl::textCtrlFixedVoltage, false);
    }

    // Cells and cut-off voltage.
    if (ch(Ctl::choiceCellCount) && v.Num(Ctl::choiceCellCount) >= 0)
        c.LiCellCount = v.Num(Ctl::choiceCellCount) == 0 ? 0xFF : static_cast<std::uint8_t>(v.Num(Ctl::choiceCellCount) + 1);
    if (ch(Ctl::choiceCutOffVolt) && v.Num(Ctl::choiceCutOffVolt) >= 0)
        c.CutOffVoltageNr = static_cast<std::uint8_t>(v.Num(Ctl::choiceCutOffVolt));

    // The spins that hold their field's own value.
    for (const PlainSpinRow& row : kPlainSpins) {
        if (!ch(row.ctl))
            continue;
        if (row.byte)
            c.*row.byte = static_cast<std::uint8_t>(v.Num(row.ctl));
        else
            c.*row.word = static_cast<std::uint16_t>(v.Num(row.ctl));
    }

    // Minimum start power: the spin's value when it changed, the record's
    // own otherwise; the start-up choice and the maximum clamp it.
    if (ch(Ctl::spinCtrlPwmMin) || ch(Ctl::choiceStartupBehave) || ch(Ctl::spinCtrlPwmMax)) {
        int m = ch(Ctl::spinCtrlPwmMin) ? 10 * v.Num(Ctl::spinCtrlPwmMin) : c.MinStartPwm;
        const int limit = v.Num(Ctl::choiceStartupBehave) == 0 ? 255 : 50;
        if (m > limit)
            m = limit;
        if (v.Num(Ctl::spinCtrlPwmMin) > c.MaxStartPwm)
            m = 10 * c.MaxStartPwm;
        c.MinStartPwm = static_cast<std::uint8_t>(m);
    }

    // Transition.
    if (ch(Ctl::spinCtrlThrRespFade)) {
        int fade = v.Num(Ctl::spinCtrlThrRespFade);
        if (fade > 250 || fade < 0) {
            fade = fade > 250 ? 250 : 0;
            s.Value(Ctl::spinCtrlThrRespFade, fade);
        }
        c.SoftBlendingFactor = static_cast<std::uint8_t>(252 - fade);
    }

    // Brake. A field takes its spin's value when that spin changed; a
    // changed brake type alone keeps a field's exact value unless the type
    // turns it on from "off" (strength) or from "Normal" (limit).
    const int brakeType = v.Num(Ctl::radioBoxBrakeType);
    const auto percentToByte = [](int percent) { return static_cast<std::uint8_t>(percent * 255 / 100); };
    if (ch(Ctl::radioBoxBrakeType) || ch(Ctl::spinCtrlBrakeStrength)) {
        if (brakeType == 0)
            c.BrakePwm = 0;
        else if (ch(Ctl::spinCtrlBrakeStrength) || c.BrakePwm == 0)
            c.BrakePwm = percentToByte(v.Num(Ctl::spinCtrlBrakeStrength));
    }
    if (ch(Ctl::radioBoxBrakeType) || ch(Ctl::spinCtrlBrakeLimit)) {
        if (brakeType == 1)
            c.BrakeLimit = 0xFF;
        else if (brakeType == 2 && (ch(Ctl::spinCtrlBrakeLimit) || c.BrakeLimit == 0xFF))
            c.BrakeLimit = percentToByte(v.Num(Ctl::spinCtrlBrakeLimit));
    }

    // Freewheel.
    if (ch(Ctl::checkBoxFreeWheel) || ch(Ctl::checkBoxFreeWheelAlwaysOn))
        c.FreeRunDemand = !v.On(Ctl::checkBoxFreeWheel) ? 0 : v.On(Ctl::checkBoxFreeWheelAlwaysOn) ? 3 : 1;

    // Governor mode.
    if (ch(Ctl::radioBoxRpm)) {
        const int rpm = v.Num(Ctl::radioBoxRpm);
        c.DisableGovMode = (rpm == 1 || rpm == 2) ? 0 : 1;
    }

    // Motor constant.
    if (v.On(Ctl::checkBoxGovStoreTeachedIn)) {
        if (ch(Ctl::checkBoxGovStoreTeachedIn) || ch(Ctl::textCtrlMotConst)) {
            const std::optional<long long> k = ParseLeadingInt(v.Text(Ctl::textCtrlMotConst));
            if (k && *k >= 0 && *k <= 0xFFFF) {
                c.KMotorExt = static_cast<std::uint16_t>(*k);
                c.KMotor = static_cast<std::uint8_t>(*k & 0xFF);
            } else {
                refuse(Ctl::textCtrlMotConst, "KMotorExt", "0 .. 65535");
            }
        }
    } else if (ch(Ctl::checkBoxGovStoreTeachedIn) || ch(Ctl::radioBoxRpm)) {
        c.DilaPattern = (c.KMotor == 1 && c.DisableGovMode == 0) ? 1 : 0;
    }

    // Governor gains; the user values override them when they changed.
    if (ch(Ctl::spinCtrlGovPGain))
        c.PGain = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlGovPGain));
    if (ch(Ctl::spinCtrlGovIGain))
        c.IGain = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlGovIGain));
    if (ch(Ctl::spinCtrlGovPt1Gain)) {
        c.PGainFilt = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlGovPt1Gain));
        c.DGain = c.PGainFilt;
    }
    if (ch(Ctl::spinCtrlPt1))
        c.PGainFilter = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlPt1));
    if (ch(Ctl::spinCtrlGovPValue)) {
        const int p = v.Num(Ctl::spinCtrlGovPValue) - 1;
        if (p >= 0 && p <= 9) {
            const GovernorSet_t& row = tables.GovernorSetP[p];
            c.PGain = row.PGain;
            c.PGainFilt = row.Pt1Gain;
            c.PGainFilter = row.Pt1Filter;
            c.DGain = row.Pt1Gain;
        }
    }
    if (ch(Ctl::spinCtrlGovIValue)) {
        const int i = v.Num(Ctl::spinCtrlGovIValue) - 1;
        if (i >= 0 && i <= 9)
            c.IGain = tables.GovernorSetI[i];
    }

    // Control flags.
    const auto setBit = [](std::uint8_t& byte, std::uint8_t mask, bool on) {
        byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
    };
    if (ch(Ctl::checkBoxF3CAuro))
        setBit(c.MControlFlags, 0x80, v.On(Ctl::checkBoxF3CAuro));
    if (ch(Ctl::checkBoxInvertSpinDir))
        setBit(c.MControlFlags, 0x02, v.On(Ctl::checkBoxInvertSpinDir));

    // Receiver lock.
    if (ch(Ctl::checkBoxLockRCSetup)) {
        if (v.On(Ctl::checkBoxLockRCSetup))
            setBit(c.LockSetup, 0x01, false);
        else if (c.LockSetup == 0)
            c.LockSetup = 0xFF;
        else
            setBit(c.LockSetup, 0x01, true);
    }

    // Start-up: the item into the low nibble, the box into bit 4.
    if (ch(Ctl::choiceStartupBehave) && v.Num(Ctl::choiceStartupBehave) >= 0)
        c.StartupBehave = static_cast<std::uint8_t>((c.StartupBehave & 0xF0) | (v.Num(Ctl::choiceStartupBehave) & 0x0F));
    if (ch(Ctl::checkBoxUseFOC))
        setBit(c.StartupBehave, 0x10, v.On(Ctl::checkBoxUseFOC));

    // Feature flags: setting bit 5 or 6 clears bit 7.
    if (ch(Ctl::checkBoxmAhKeep)) {
        setBit(c.FeatureFlags, 0x40, v.On(Ctl::checkBoxmAhKeep));
        if (v.On(Ctl::checkBoxmAhKeep))
            setBit(c.FeatureFlags, 0x80, false);
    }
    if (ch(Ctl::checkBoxPosAfterBrake)) {
        setBit(c.FeatureFlags, 0x20, v.On(Ctl::checkBoxPosAfterBrake));
        if (v.On(Ctl::checkBoxPosAfterBrake))
            setBit(c.FeatureFlags, 0x80, false);
    }

    // The two choices of the multi-channel input.
    if (ch(Ctl::choiceFuncID2) && v.Num(Ctl::choiceFuncID2) >= 0)
        c.FuncModeID2 = static_cast<std::uint8_t>(v.Num(Ctl::choiceFuncID2));
    if (ch(Ctl::SigInType) && v.Num(Ctl::SigInType) >= 0)
        c.SigInType = static_cast<std::uint8_t>(v.Num(Ctl::SigInType));

    // BEC voltage.
    if (ch(Ctl::textCtrlBecVoltage)) {
        const std::optional<double> volts = ParseLeadingFloat(v.Text(Ctl::textCtrlBecVoltage));
        const double tenths = volts ? (*volts + 0.01) * 10 : -1;
        if (volts && std::isfinite(tenths) && tenths >= 0 && tenths < 256) {
            if (*volts > 9.0 && ctx.becSliderMax > 90) {
                s.Text(Ctl::textCtrlBecVoltage, TwoDecimals(*volts));
                setBit(c.FeatureFlags, 0x10, true);
                setBit(c.FeatureFlags, 0x80, false);
            } else {
                setBit(c.FeatureFlags, 0x10, false);
            }
            const int bec = static_cast<int>(tenths);
            c.BecVoltage = static_cast<std::uint8_t>(bec <= 14 ? 0 : bec);
        } else {
            refuse(Ctl::textCtrlBecVoltage, "BecVoltage", "0.0 .. 25.5");
        }
    }

    // The counters the user may edit.
    for (const CounterRow& row : kEventCounters) {
        if (!row.readBack || !ch(row.ctl))
            continue;
        const std::optional<double> n = ParseLeadingFloat(v.Text(row.ctl));
        if (n && std::isfinite(*n) && *n >= 0 && *n < 256)
            c.*row.field = static_cast<std::uint8_t>(*n);
        else
            refuse(row.ctl, row.name, "0 .. 255");
    }

    // Current limit.
    if (ch(Ctl::spinCtrlCurLimit))
        c.CurrentLimit = static_cast<std::uint16_t>(v.Num(Ctl::spinCtrlCurLimit) * f);

    // Fine calibration.
    if (ch(Ctl::spinCtrlFineCalibrationIOffsetFract))
        c.CurrentOffsDelta = static_cast<std::int16_t>(v.Num(Ctl::spinCtrlFineCalibrationIOffsetFract) / 10);
    if (c.CurrentGain != 0) {
        if (ch(Ctl::spinCtrlFineCalibrationIGain))
            c.CurrentGainDelta = static_cast<std::int16_t>(v.Num(Ctl::spinCtrlFineCalibrationIGain) * c.CurrentGain / 100);
        if (v.Num(Ctl::spinCtrlFineCalibrationIOffsetFract) != 0)
            s.Enable(Ctl::buttonCalibrateToMinimum, false);
    }

    // Current control: a field takes its spin's value when that spin
    // changed and keeps its exact value otherwise; the upper and lower
    // currents never exceed the current limit.
    const bool torque = v.On(Ctl::checkBoxTorqueControl);
    if (ch(Ctl::checkBoxTorqueControl))
        c.CurGovOn = torque ? 1 : 0;
    if (ch(Ctl::checkBoxTorqueControl) || ch(Ctl::spinCtrlCurLimit)) {
        int maxCur = ch(Ctl::spinCtrlCurLimit) ? v.Num(Ctl::spinCtrlCurLimit) * f : c.MaxCurGov;
        if (torque && maxCur > c.CurrentLimit)
            maxCur = c.CurrentLimit;
        c.MaxCurGov = static_cast<std::uint16_t>(maxCur);
    }
    if (torque) {
        if (ch(Ctl::checkBoxTorqueControl) || ch(Ctl::spinCtrlCurMinTorque) || ch(Ctl::spinCtrlCurLimit)) {
            int minCur = ch(Ctl::spinCtrlCurMinTorque) ? v.Num(Ctl::spinCtrlCurMinTorque) * f : c.MinCurGov;
            if (minCur > c.CurrentLimit)
                minCur = c.CurrentLimit;
            c.MinCurGov = static_cast<std::uint16_t>(minCur);
        }
        if (ch(Ctl::checkBoxTorqueControl) || ch(Ctl::spinCtrlCurTorqueNeg0)) {
            const int neg = ch(Ctl::spinCtrlCurTorqueNeg0) ? v.Num(Ctl::spinCtrlCurTorqueNeg0) * f : c.MinCurGovNeg;
            c.MinCurGovNeg = static_cast<std::uint16_t>(neg);
            c.MaxCurGovNeg = c.MinCurGovNeg;
        }
        s.Enable(Ctl::spinCtrlCurMinTorque, true);
        if (ctx.rekupPossible != 0)
            s.Enable(Ctl::spinCtrlCurTorqueNeg0, true);
    } else {
        s.Enable(Ctl::spinCtrlCurMinTorque, false);
        s.Enable(Ctl::spinCtrlCurTorqueNeg0, false);
    }

    // Drive.
    if (ch(Ctl::spinCtrlPoles)) {
        const int poles = v.Num(Ctl::spinCtrlPoles) < 2 ? 2 : v.Num(Ctl::spinCtrlPoles);
        c.MotPolePairs = static_cast<std::uint8_t>(poles / 2);
        if (2 * c.MotPolePairs != v.Num(Ctl::spinCtrlPoles))
            s.Value(Ctl::spinCtrlPoles, 2 * c.MotPolePairs);
    }
    if (ch(Ctl::spinCtrlMainPinTooths) || ch(Ctl::spinCtrlMotPinTooths)) {
        if (v.Num(Ctl::spinCtrlMainPinTooths) == 0) {
            s.Value(Ctl::spinCtrlMotPinTooths, 1);
            s.Value(Ctl::spinCtrlMainPinTooths, 1);
            c.HZR = 1;
        } else {
            if (ch(Ctl::spinCtrlMotPinTooths))
                c.PinionTooths = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlMotPinTooths));
            if (ch(Ctl::spinCtrlMainPinTooths))
                c.HZR = static_cast<std::uint16_t>(v.Num(Ctl::spinCtrlMainPinTooths));
        }
    }

    // Telemetry type.
    if (ch(Ctl::choiceTeleType)) {
        const int item = v.Num(Ctl::choiceTeleType);
        if (item >= 0 && item <= 6)
            c.TeleType = static_cast<std::uint8_t>(item);
        else if (item >= 7 && item <= 9)
            c.TeleType = static_cast<std::uint8_t>(0x80 + item);
        else if (item == 10)
            c.TeleType = ctx.powerBoxSysIntern ? 10 : 0x8A;
        else if (item == 11)
            c.TeleType = 0x7F;
    }

    // Telemetry sensors: the whole address block is rebuilt.
    bool addrChanged = false;
    for (const AddrRow& row : kAddrRows)
        addrChanged = addrChanged || ch(row.ctl);
    if (addrChanged) {
        c.EnableTeleValMask = 0;
        c.SensAddr01 = c.SensAddr23 = c.SensAddr45 = c.SensAddr67 = c.SensAddr89 = 0;
        for (const AddrRow& row : kAddrRows) {
            const int item = v.Num(row.ctl);
            if (item <= 0)
                continue;
            c.EnableTeleValMask = static_cast<std::uint16_t>(c.EnableTeleValMask | (1u << row.maskBit));
            c.*row.byte = static_cast<std::uint8_t>(c.*row.byte | (row.highNibble ? item * 16 : item & 0x0F));
        }
    }

    // Capacity alarm (the periods are plain spins).
    if (ch(Ctl::spinCtrlTelemAhAlarm))
        c.mAhLimit = static_cast<std::uint16_t>(v.Num(Ctl::spinCtrlTelemAhAlarm) / 10);

    // Telemetry alarms, rounded to the hundredth the field shows.
    static constexpr struct {
        Ctl ctl;
        std::uint16_t EEConfig::*field;
        const char* name;
    } kAlarms[] = {{Ctl::textCtrlUBatAlarmMin, &EEConfig::VoltLimitLow, "VoltLimitLow"},
                   {Ctl::textCtrlCurrentAlarmHigh, &EEConfig::AmpLimitHigh, "AmpLimitHigh"}};
    for (const auto& alarm : kAlarms) {
        if (!ch(alarm.ctl))
            continue;
        const double hundredths = std::round(ParseNumber(v.Text(alarm.ctl)).value_or(0.0) * 100);
        if (std::isfinite(hundredths) && hundredths >= 0 && hundredths <= 65535) {
            c.*alarm.field = static_cast<std::uint16_t>(hundredths);
            if (alarm.field == &EEConfig::VoltLimitLow)
                r.diagnostics.push_back(FormatC("VoltLimitLow: %hd\n", static_cast<short>(c.VoltLimitLow)));
        } else {
            refuse(alarm.ctl, alarm.name, "0.00 .. 655.35");
        }
    }

    // Motor parameters in 8.24.
    for (const Fixed824Row& row : kFixed824Rows) {
        if (!ch(row.ctl))
            continue;
        const double value = ParseNumber(v.Text(row.ctl)).value_or(0.0);
        if (std::isfinite(value) && value >= 0 && value < 256)
            SetWord32(c.*row.low, c.*row.high, static_cast<std::uint32_t>(value * kTwoToThe24));
        else
            refuse(row.ctl, row.name, "0.000000 .. 255.999999");
    }

    // Lambda from Kv, as the Kv field's own rule does: a Kv that gives
    // no lambda the field can hold leaves lambda and its text as they are.
    if (ch(Ctl::textCtrlMotoKv) || ch(Ctl::spinCtrlPoles)) {
        const MotorData m = MotorFromPolesAndKv(2 * c.MotPolePairs, v.Text(Ctl::textCtrlMotoKv));
        if (m.lambda) {
            SetWord32(c.LambdaMotor_L, c.LambdaMotor_H, m.lambdaFixed);
            s.Text(Ctl::textCtrlMotoLambda, m.lambdaText);
        }
    }

    // Marker check.
    r.markerWarning = c.Crc != EE_CRC_MARKER_VALID || c.Signature != EE_SIGNATURE_VALID;

    // Reversing.
    if (ch(Ctl::checkBoxEnaRev))
        setBit(c.MControlFlags, 0x01, v.On(Ctl::checkBoxEnaRev));

    // Fan.
    if (ch(Ctl::sliderFANVoltage))
        c.FanVoltage = static_cast<std::uint8_t>(v.Num(Ctl::sliderFANVoltage));

    // Beeper.
    if (ch(Ctl::spinCtrlBeepLoud) && v.Num(Ctl::spinCtrlBeepLoud) <= 100)
        c.BeepLoud = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlBeepLoud));

    // Hall angles.
    for (int i = 0; i < 6; ++i)
        if (ch(kHallSpins[i]))
            c.*kHallFields[i] = static_cast<std::uint8_t>(2.0 * v.Num(kHallSpins[i]) / 3.0);

    return r;
}

std::string RefusalMessage(const std::vector<Refusal>& refused)
{
    std::string text = "Diese Eingaben passen nicht in ihr Feld und wurden nicht übernommen:\n";
    for (const Refusal& r : refused)
        text += r.field + " (" + InfoOf(r.ctl).name + "): erlaubt " + r.range + "\n";
    text += "Es wurde nichts geschrieben und nichts gespeichert.";
    return text;
}
