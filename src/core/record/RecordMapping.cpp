#include "RecordMapping.h"

#include "ControlRules.h"
#include "FeatureGates.h"
#include "LogPageRules.h"
#include "NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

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
    void ItemText(Ctl c, int index, std::string text)
    {
        ShowAction a;
        a.op = ShowAction::Op::ItemText;
        a.ctl = c;
        a.value.num = index;
        a.text = std::move(text);
        m_actions.push_back(std::move(a));
    }
    template <std::size_t N> void Items(Ctl c, const char* const (&items)[N])
    {
        ShowAction a;
        a.op = ShowAction::Op::Items;
        a.ctl = c;
        a.items.assign(std::begin(items), std::end(items));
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

// Sets or clears the bits of `mask` in `byte`.
void SetBits(std::uint8_t& byte, std::uint8_t mask, bool on)
{
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

// The firmware family with sensor start-up and reversing (FW_Type bit 28).
bool SensorFamily(const MappingContext& ctx)
{
    return (ctx.fwType & 0x10000000u) != 0;
}

// Divisor of the current spins: the record holds 10 mA (factor 2: 20 mA).
int CurrentDivisor(const MappingContext& ctx)
{
    return ctx.curLimitFakt == 2 ? 50 : 100;
}

// clang-format off
const char* const kStartupSensor[] = {"Sensorless(SL)", "Hall6", "Learn->SL", "Learn->Hall6", "n.u.",
                                      "HybrideMode", "n.u.", "Learn->Hybride", "Learn->FOC"};
const char* const kStartupPlain[] = {"Normal", "Smooth", "Reserved", "Smooth Slow", "Reserved", "High Torque"};
// clang-format on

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

// The battery radio buttons by BattType 0..4, with the battery each stands
// for.
struct BattTypeRow {
    Ctl radio;
    BatteryChoice battery;
};

constexpr BattTypeRow kBattTypes[] = {{Ctl::radioBtnAccuNixx, BatteryChoice::Nixx},
                                      {Ctl::radioBtnAccuLiPo, BatteryChoice::LiPo},
                                      {Ctl::radioBtnAccuCustom, BatteryChoice::Custom},
                                      {Ctl::radioBtnAccuLiFe, BatteryChoice::LiFe},
                                      {Ctl::radioBtnAccuLiPoHV, BatteryChoice::LiPoHV}};

// The telemetry sensor address choices: the record byte, its nibble and the
// bit of EnableTeleValMask.
struct AddrRow {
    Ctl ctl;
    std::uint8_t EEConfig::*byte;
    bool highNibble;
    int maskBit;
};

// clang-format off
constexpr AddrRow kAddrRows[] = {
    {Ctl::choiceADDR_UBAT, &EEConfig::SensAddr01, true, 0},
    {Ctl::choiceADDR_IBAT, &EEConfig::SensAddr01, false, 1},
    {Ctl::choiceADDR_RPM, &EEConfig::SensAddr23, true, 2},
    {Ctl::choiceADDR_T_FET, &EEConfig::SensAddr23, false, 3},
    {Ctl::choiceADDR_mAh, &EEConfig::SensAddr45, true, 4},
    {Ctl::choiceADDR_PWM, &EEConfig::SensAddr45, false, 5},
    {Ctl::choiceADDR_Setp, &EEConfig::SensAddr67, true, 6},
};
// clang-format on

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

// The telemetry alarms, shown and read back in hundredths.
struct AlarmRow {
    Ctl ctl;
    std::uint16_t EEConfig::*field;
    const char* name;
};

constexpr AlarmRow kAlarms[] = {{Ctl::textCtrlUBatAlarmMin, &EEConfig::VoltLimitLow, "VoltLimitLow"},
                                {Ctl::textCtrlCurrentAlarmHigh, &EEConfig::AmpLimitHigh, "AmpLimitHigh"}};

constexpr std::uint8_t EEConfig::*kHallFields[6] = {
    &EEConfig::HallSensor1, &EEConfig::HallSensor2, &EEConfig::HallSensor3,
    &EEConfig::HallSensor4, &EEConfig::HallSensor5, &EEConfig::HallSensor6,
};
constexpr Ctl kHallSpins[6] = {
    Ctl::spinCtrlAngle1, Ctl::spinCtrlAngle2, Ctl::spinCtrlAngle3,
    Ctl::spinCtrlAngle4, Ctl::spinCtrlAngle5, Ctl::spinCtrlAngle6,
};

// ---------------------------------------------------------------------------
// Fields that a control holds one to one
// ---------------------------------------------------------------------------

enum class Page : std::uint8_t { General, Special, Advanced, Log };

// How a field lies in the record.
enum class Width : std::uint8_t { U8, U16, S16 };

template <class T> constexpr Width WidthOf()
{
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        return Width::U8;
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return Width::U16;
    } else {
        static_assert(std::is_same_v<T, std::int16_t>, "a plain field is an 8 or 16 bit integer");
        return Width::S16;
    }
}

// A field shown as its own value times `scale` (spins, the fan slider) or as
// the item of that number (choices), and read back as the control's value
// divided by `scale` when the control changed (a choice without a selection
// writes nothing).
struct PlainRow {
    Page page;
    Ctl ctl;
    std::size_t offset;
    Width width;
    int scale;
};

// clang-format off
#define ZOR_PLAIN(page, ctl, field, scale) \
    PlainRow { Page::page, Ctl::ctl, offsetof(EEConfig, field), WidthOf<decltype(EEConfig::field)>(), scale }

// The minimum start power, the throttle response's transition, the brake,
// the BEC and the beeper, the current spins and the hall angles have rules
// of their own, and so does the cut-off choice, whose items are relabelled
// for the battery before it is selected.
constexpr PlainRow kPlainFields[] = {
    ZOR_PLAIN(General, spinCtrlThrRespStart, SoftAccel, 1),
    ZOR_PLAIN(General, spinCtrlThrRespRun, SoftPower, 1),
    ZOR_PLAIN(General, spinCtrlPwmMax, MaxStartPwm, 1),
    ZOR_PLAIN(General, spinCtrlPwmFreq, PwmFreq, 1),
    ZOR_PLAIN(General, spinCtrlStartPwmFreq, StartPwmFreq, 1),
    ZOR_PLAIN(General, sliderFANVoltage, FanVoltage, 1),
    ZOR_PLAIN(Special, spinCtrlPpmPeriod, PpmPeriod, 1),
    ZOR_PLAIN(Special, spinCtrlStZero, StickZero, 1),
    ZOR_PLAIN(Special, spinCtrlStRange, StickRange, 1),
    ZOR_PLAIN(Special, spinCtrlGovPGain, PGain, 1),
    ZOR_PLAIN(Special, spinCtrlGovIGain, IGain, 1),
    ZOR_PLAIN(Special, spinCtrlPt1, PGainFilter, 1),
    ZOR_PLAIN(Advanced, spinCtrlFineCalibrationIOffsetFract, CurrentOffsDelta, 10),
    ZOR_PLAIN(Advanced, spinCtrlEscAddr, EscAddr, 1),
    ZOR_PLAIN(Advanced, spinCtrlID1, ThrChan, 1),
    ZOR_PLAIN(Advanced, spinCtrlID2, ID2, 1),
    ZOR_PLAIN(Advanced, choiceFuncID2, FuncModeID2, 1),
    ZOR_PLAIN(Advanced, SigInType, SigInType, 1),
    ZOR_PLAIN(Advanced, spinCtrlPropPosPower, PropPositionPower, 1),
    ZOR_PLAIN(Advanced, spinCtrlPosSpeed, PropPositionSpeed, 1),
    ZOR_PLAIN(Advanced, spinCtrlPosHold, PropPositionHold, 1),
    ZOR_PLAIN(Advanced, spinCtrlMaxPeriod, MaxPeriod_ms, 1),
    ZOR_PLAIN(Advanced, spinCtrlMinPeriod, MinPeriod_ms, 1),
    ZOR_PLAIN(Log, spinCtrlTelemAhAlarm, mAhLimit, 10),
};
#undef ZOR_PLAIN
// clang-format on

int FieldValue(const EEConfig& c, const PlainRow& row)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&c) + row.offset;
    switch (row.width) {
    case Width::U8: return *p;
    case Width::U16: {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case Width::S16: {
        std::int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
    return 0;
}

// Stores `value` as a cast to the field's type would.
void SetFieldValue(EEConfig& c, const PlainRow& row, int value)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(&c) + row.offset;
    switch (row.width) {
    case Width::U8: *p = static_cast<std::uint8_t>(value); break;
    case Width::U16: {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case Width::S16: {
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// Parsing of the texts read back
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// Showing a record, page by page
// ---------------------------------------------------------------------------

// What the pages of one show share: the record with its corrections, the
// result and the list of actions.
struct Showing {
    EEConfig& c;
    ShowResult& r;
    const MappingContext& ctx;
    Script s;
};

void ShowPlainFields(Showing& sh, Page page)
{
    for (const PlainRow& row : kPlainFields) {
        if (row.page != page)
            continue;
        const int value = FieldValue(sh.c, row) * row.scale;
        const bool choice = InfoOf(row.ctl).kind == CtlKind::Choice;
        sh.s.Value(row.ctl, choice ? Item(value, CtlHigh(row.ctl, sh.ctx) + 1) : value);
    }
}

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

// Timing: the fixed timing is shown in both cases (disabled under automatic
// timing), so the choice never keeps the previous record's item.
void ShowTiming(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    s.Value(Ctl::choiceTiming, Item(5 - c.Timing, 6));
    const bool automatic = c.Autotiming != 0;
    s.Check(Ctl::checkBoxAutotiming, automatic);
    if (automatic)
        s.Value(Ctl::choiceAutotimingStrength, Item(c.Autotiming - 1, 4));
    s.Enable(Ctl::choiceAutotimingStrength, automatic);
    s.Enable(Ctl::choiceTiming, !automatic);
}

// Cells, battery type, cut-off voltage, power cut and fixed voltage.
void ShowBattery(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    s.Value(Ctl::choiceCellCount, (c.LiCellCount == 0xFF || c.LiCellCount == 0) ? 0 : Item(c.LiCellCount - 1, 15));

    // The radio button of each BattType, and the cut-off items of the
    // batteries that have their own.
    for (const BattTypeRow& t : kBattTypes)
        s.Check(t.radio, false);
    bool fixedBattCapEna = sh.ctx.fixedBattCapEna;
    if (c.BattType < std::size(kBattTypes)) {
        const BattTypeRow& t = kBattTypes[c.BattType];
        s.Check(t.radio, true);
        fixedBattCapEna = c.BattType == 2;
        sh.r.fixedBattCapEna = fixedBattCapEna;
        if (const auto labels = CutOffLabels(t.battery))
            for (std::size_t i = 0; i < labels->size(); ++i)
                s.ItemText(Ctl::choiceCutOffVolt, static_cast<int>(i), (*labels)[i]);
    } else {
        s.Enable(Ctl::radioBtnAccuNixx, false);
        s.Enable(Ctl::radioBtnAccuLiFe, false);
        s.Enable(Ctl::radioBtnAccuLiPo, false);
        s.Enable(Ctl::textCtrlFixedVoltage, false);
    }
    if (!GateOpen(Gate::LiPoHvButton, sh.ctx.fwVersion))
        s.Enable(Ctl::radioBtnAccuLiPoHV, false);
    // The fixed voltage only for a fixed-voltage battery.
    if (!fixedBattCapEna) {
        s.Enable(Ctl::checkBoxFixedVoltage, false);
        s.Enable(Ctl::textCtrlFixedVoltage, false);
    }
    s.Value(Ctl::choiceCutOffVolt, Item(c.CutOffVoltageNr, 6));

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
}

void ShowBrakeAndFreewheel(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    s.Value(Ctl::spinCtrlBrakeLimit, (c.BrakeLimit * 100 + 128) / 256);
    s.Value(Ctl::spinCtrlBrakeStrength, (c.BrakePwm * 100 + 128) / 256);
    const int brakeType = c.BrakePwm == 0 ? 0 : c.BrakeLimit == 0xFF ? 1 : 2;
    s.Value(Ctl::radioBoxBrakeType, brakeType);
    s.Enable(Ctl::spinCtrlBrakeLimit, brakeType == 2);
    s.Enable(Ctl::spinCtrlBrakeStrength, brakeType != 0);

    // Another FreeRunDemand leaves the "always on" box as it is.
    switch (c.FreeRunDemand) {
    case 0:
    case 1:
    case 3:
        s.Check(Ctl::checkBoxFreeWheel, c.FreeRunDemand != 0);
        s.Check(Ctl::checkBoxFreeWheelAlwaysOn, c.FreeRunDemand == 3);
        s.Enable(Ctl::checkBoxFreeWheelAlwaysOn, c.FreeRunDemand != 0);
        break;
    default: s.Check(Ctl::checkBoxFreeWheel, false); break;
    }
}

// Throttle response, start power and the start-up choice. The run-up time is
// evaluated again when the governor mode is shown ("Spezielles"), with this
// record's stick range and frame period.
void ShowStartAndThrottle(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    s.Value(Ctl::spinCtrlThrRespFade, 252 - c.SoftBlendingFactor);
    s.Value(Ctl::choiceSpinnUp, SpinUpItem(c));
    s.Call(ShowHook::EvalSpinUp);
    s.Value(Ctl::spinCtrlPwmMin, (c.MinStartPwm > 250 ? 260 : c.MinStartPwm) / 10);

    // The items of the firmware family, then the item: the low nibble in
    // both families (bits 5..7 are the controller's and stay in the record).
    if (SensorFamily(sh.ctx))
        s.Items(Ctl::choiceStartupBehave, kStartupSensor);
    else
        s.Items(Ctl::choiceStartupBehave, kStartupPlain);
    s.Value(Ctl::choiceStartupBehave, Item(c.StartupBehave & 0x0F, StartupItemCount(sh.ctx.fwType)));
}

// BEC voltage check (a correction of the record) and fan.
void ShowBecAndFan(Showing& sh)
{
    EEConfig& c = sh.c;
    Script& s = sh.s;
    if (sh.ctx.becEnabled && c.BecVoltage > 49) {
        s.Text(Ctl::textCtrlBecVoltage, TwoDecimals(c.BecVoltage / 10.0));
        if (c.BecVoltage >= 86 && c.BecVoltage <= 131) {
            s.Box(MappingBox::HighBecVoltage);
            SetBits(c.FeatureFlags, 0x10, true);
        } else if (c.BecVoltage > 132) {
            s.Box(MappingBox::CorruptRecord);
        } else if (c.BecVoltage <= 85) {
            SetBits(c.FeatureFlags, 0x10, false);
        }
        s.Call(ShowHook::EnableBecSettings);
    } else {
        s.Text(Ctl::textCtrlBecVoltage, std::string());
    }

    const bool fanOn = FanControlOpen(sh.ctx.fwVersion, sh.ctx.fwType);
    s.Call(ShowHook::EnableFanGroup, fanOn);
    if (fanOn && c.FanVoltage > 29)
        s.Text(Ctl::textCtrlFanVoltage, TwoDecimals(c.FanVoltage / 10.0) + "V(fix)");
    else
        s.Text(Ctl::textCtrlFanVoltage, "Temp(var)");
}

// Page "Generelles".
void ShowGeneral(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    ShowPlainFields(sh, Page::General);

    // Mode. A code whose low bits give no mode (0x70, 0x78) counts as free.
    int mode = (c.ProgrammedMode & 7) - 1;
    if (mode < 0)
        mode = MODE_FREE;
    sh.r.origModeSelection = mode;
    s.Value(Ctl::radioBoxModeSetting, (c.ProgrammedMode & 0x80) ? MODE_FREE : mode);
    s.Enable(Ctl::radioBoxModeSetting, !SensorFamily(sh.ctx));

    ShowTiming(sh);
    ShowBattery(sh);
    ShowBrakeAndFreewheel(sh);
    ShowStartAndThrottle(sh);
    s.Check(Ctl::checkBoxInvertSpinDir, c.MControlFlags & 0x02);
    s.Call(ShowHook::OnCheckBoxAutotimingClicked);
    ShowBecAndFan(sh);

    s.Value(Ctl::spinCtrlBeepLoud, c.BeepLoud <= 100 ? c.BeepLoud : 50);
    s.Enable(Ctl::spinCtrlBeepLoud, GateOpen(Gate::BeepLoudness, sh.ctx.fwVersion));
}

// Motor data, gearing and hall angles of "Spezielles"; no Kv for a lambda or
// a pole count of 0.
void ShowMotor(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    s.Value(Ctl::spinCtrlPoles, 2 * c.MotPolePairs);
    s.Value(Ctl::spinCtrlMotPinTooths, c.PinionTooths);
    s.Value(Ctl::spinCtrlMainPinTooths, c.HZR);
    if (c.KMotor > 1 && c.KMotorExt > 1)
        s.Enable(Ctl::buttonCalcRpm, true);
    // The gear ratio from what the two spins show.
    const int mainTeeth = ShownValue(Ctl::spinCtrlMainPinTooths, CtlValue{c.HZR, {}}, sh.ctx).num;
    const int pinion = ShownValue(Ctl::spinCtrlMotPinTooths, CtlValue{c.PinionTooths, {}}, sh.ctx).num;
    s.Text(Ctl::textCtrlGearRatio, Finite2(static_cast<double>(mainTeeth) / pinion));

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

    for (std::size_t i = 0; i < std::size(kHallSpins); ++i)
        s.Value(kHallSpins[i], c.*kHallFields[i] * 3 / 2);
}

// Page "Spezielles". The receiver's spins come first: the governor handler
// evaluates the run-up time with them.
void ShowSpecial(Showing& sh)
{
    EEConfig& c = sh.c;
    Script& s = sh.s;
    // Receiver (a correction of the record).
    if (c.PpmPeriod == 769)
        c.PpmPeriod = 18000;
    ShowPlainFields(sh, Page::Special);

    const bool sensor = SensorFamily(sh.ctx);
    s.Enable(Ctl::checkBoxEnaRev, sensor);
    s.Enable(Ctl::radioBoxRpm, !sensor);
    if (!sensor || sh.ctx.fwType == 0x10002551u) {
        s.Enable(Ctl::choiceExtPin, sensor);
        s.Enable(Ctl::staticTextExtPin, sensor);
    }
    s.Check(Ctl::checkBoxEnaRev, c.MControlFlags & 0x01);

    // Governor mode; another DisableGovMode leaves the radio box. Its
    // handler sets the motor constant's text, which the record's replaces.
    if (c.DisableGovMode == 0)
        s.Value(Ctl::radioBoxRpm, c.KMotor != 0 ? 2 : 1);
    else if (c.DisableGovMode == 1)
        s.Value(Ctl::radioBoxRpm, 0);
    s.Call(ShowHook::OnRadioBoxRpmClicked);
    s.Check(Ctl::checkBoxGovStoreTeachedIn, c.KMotor > 1);
    s.Text(Ctl::textCtrlMotConst, Int(c.KMotorExt));

    // Governor (the gains and the filter are plain fields).
    s.Value(Ctl::spinCtrlGovPt1Gain, c.PGainFilt);
    s.Text(Ctl::textCtrlGovSpeed, TwoDecimals(1.4777725490196079));
    s.Value(Ctl::spinCtrlGovIValue, TranslateSetupGovIGainToUserVal(c.IGain));
    s.Value(Ctl::spinCtrlGovPValue, TranslateSetupGovPGainToUserVal(c.PGainFilt));
    s.Check(Ctl::checkBoxF3CAuro, c.MControlFlags & 0x80);
    s.Check(Ctl::checkBoxUseFOC, c.StartupBehave & 0x10);

    ShowMotor(sh);
}

// Current limit, fine calibration and current control of "Erweitert".
void ShowCurrents(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    s.Label(Ctl::staticTextHW_AmpCalib, "AmpCal. Gain");
    s.Text(Ctl::textCtrlHW_AmpCalib, Int(static_cast<long>(c.CurrentGain) * 10));

    const int d = CurrentDivisor(sh.ctx);
    s.Value(Ctl::spinCtrlCurLimit, c.CurrentLimit == 0 ? 600 : c.CurrentLimit / d);

    // The offset is a plain field.
    if (c.CurrentGain != 0) {
        const int gain = c.CurrentGain;
        const int delta = c.CurrentGainDelta;
        const int rounded = delta >= 0 ? (100 * delta + gain / 100) / gain : (100 * delta - gain / 100) / gain;
        s.Value(Ctl::spinCtrlFineCalibrationIGain, rounded);
    }

    const bool torque = c.CurGovOn == 1;
    s.Check(Ctl::checkBoxTorqueControl, torque);
    s.Enable(Ctl::spinCtrlCurMinTorque, torque);
    if (!torque || sh.ctx.rekupPossible != 0)
        s.Enable(Ctl::spinCtrlCurTorqueNeg0, torque);
    s.Value(Ctl::spinCtrlCurMinTorque, c.MinCurGov / d);
    s.Value(Ctl::spinCtrlCurTorqueNeg0, c.MinCurGovNeg / d);
}

// Telemetry type and sensor addresses of "Erweitert".
void ShowTelemetry(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    for (const AddrRow& row : kAddrRows) {
        const int byte = c.*row.byte;
        const int nibble = row.highNibble ? byte >> 4 : byte & 0x0F;
        s.Value(row.ctl, (c.EnableTeleValMask >> row.maskBit) & 1 ? nibble : 0);
    }

    const std::uint8_t tele = c.TeleType;
    if (tele <= 6) {
        s.Value(Ctl::choiceTeleType, tele);
    } else if (tele <= 9) {
        s.Value(Ctl::choiceTeleType, 1);
    } else if (tele == 10) {
        s.Value(Ctl::choiceTeleType, 10);
        sh.r.powerBoxSysIntern = true;
    } else if (tele >= 0x87 && tele <= 0x89) {
        s.Value(Ctl::choiceTeleType, tele - 0x80);
    } else if (tele == 0x8A) {
        s.Value(Ctl::choiceTeleType, 10);
        sh.r.powerBoxSysIntern = false;
    } else {
        s.Value(Ctl::choiceTeleType, 11);
    }
}

// Page "Erweitert".
void ShowAdvanced(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    ShowPlainFields(sh, Page::Advanced);
    s.Check(Ctl::checkBoxLockRCSetup, c.LockSetup == 0xFE);
    // The feature flags only when bit 7 is clear.
    if (!(c.FeatureFlags & 0x80)) {
        s.Enable(Ctl::checkBoxPosAfterBrake, GateOpen(Gate::PosAfterBrake, sh.ctx.fwVersion));
        s.Check(Ctl::checkBoxPosAfterBrake, c.FeatureFlags & 0x20);
    }
    // The signal input's choice is a plain field.
    s.Call(c.SigInType != 0 ? ShowHook::EnableMultiChannelFunc : ShowHook::DisableMultiChannelFunc);
    ShowCurrents(sh);
    ShowTelemetry(sh);
}

// The peak values of "Log und Alarme": a pair is written only when it holds
// data.
void ShowPeakValues(Showing& sh)
{
    const EEConfig& c = sh.c;
    Script& s = sh.s;
    const peak_values_t& p = c.PeakValues;
    auto pair = [&](Ctl lo, Ctl hi, bool data, std::string loText, std::string hiText) {
        s.Text(lo, data ? std::move(loText) : std::string());
        s.Text(hi, data ? std::move(hiText) : std::string());
    };
    // BEC voltages.
    pair(Ctl::textCtrlBECSpgMin, Ctl::textCtrlBECSpgMax, p.VoltageBECMinDigits <= p.VoltageBECMaxDigits,
         TwoDecimals(p.VoltageBECMinDigits / 1000.0), TwoDecimals(p.VoltageBECMaxDigits / 1000.0));
    // BEC temperatures, by firmware or for a loaded file.
    const bool becTemp = (GateOpen(Gate::BecTemperature, sh.ctx.fwVersion) && sh.ctx.becEnabled) || sh.ctx.fileLoaded;
    s.Enable(Ctl::staticTextBECTemp, becTemp);
    if (becTemp) {
        s.Show(Ctl::staticTextBECTemp, true);
        s.Enable(Ctl::textCtrlTempBecMin, true);
        s.Show(Ctl::textCtrlTempBecMin, true);
        s.Enable(Ctl::textCtrlTempBecMax, true);
        s.Show(Ctl::textCtrlTempBecMax, true);
        s.Show(Ctl::textCtrlBECSpgMin, true);
        s.Show(Ctl::textCtrlBECSpgMax, true);
    } else {
        s.Enable(Ctl::staticTextBECVoltage, false);
        s.Enable(Ctl::textCtrlTempBecMin, false);
        s.Enable(Ctl::textCtrlTempBecMax, false);
    }
    pair(Ctl::textCtrlTempBecMin, Ctl::textCtrlTempBecMax, becTemp && p.TempBecMinDigits8 <= p.TempBecMaxDigits8,
         Int(p.TempBecMinDigits8 - 40), Int(p.TempBecMaxDigits8 - 40));
    // Battery voltages.
    pair(Ctl::textCtrlBatSpgMin, Ctl::textCtrlBatSpgMax, p.VoltageBattMinDigits <= p.VoltageBattMaxDigits,
         TwoDecimals(p.VoltageBattMinDigits / 100.0), TwoDecimals(p.VoltageBattMaxDigits / 100.0));
    // Speed in the unit of the choice, as the unit choice shows it.
    SpeedTexts speed = SpeedUnitTexts(sh.ctx.freqUnitItem, c);
    s.Text(Ctl::textCtrlFreqMin, std::move(speed.min));
    s.Text(Ctl::textCtrlFreqMax, std::move(speed.max));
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
    const int currentSpan = static_cast<int>(p.PrimCurrentMaxDigits) - static_cast<int>(p.PrimCurrentMinDigits);
    const int voltSpan = static_cast<int>(p.VoltageBattMaxDigits) - static_cast<int>(p.VoltageBattMinDigits);
    s.Text(Ctl::textCtrlAccuRi, currentSpan == 0 ? std::string() : Finite2(voltSpan * 1000.0 / currentSpan));
}

// Page "Log und Alarme".
void ShowLog(Showing& sh)
{
    EEConfig& c = sh.c;
    Script& s = sh.s;
    ShowPlainFields(sh, Page::Log);

    // The calibration button is enabled unless the offset spin shows an
    // offset.
    const CtlValue offset{10 * c.CurrentOffsDelta, {}};
    s.Enable(Ctl::buttonCalibrateToMinimum, true);
    if (ShownValue(Ctl::spinCtrlFineCalibrationIOffsetFract, offset, sh.ctx).num != 0)
        s.Enable(Ctl::buttonCalibrateToMinimum, false);

    if (!GateOpen(Gate::KeepMahBox, sh.ctx.fwVersion)) {
        s.Check(Ctl::checkBoxmAhKeep, false);
        s.Enable(Ctl::checkBoxmAhKeep, false);
    }
    if (!(c.FeatureFlags & 0x80))
        s.Check(Ctl::checkBoxmAhKeep, c.FeatureFlags & 0x40);

    for (const CounterRow& row : kEventCounters)
        s.Text(row.ctl, Int(c.*row.field));
    ShowPeakValues(sh);

    std::string error;
    for (const ErrorText& e : kErrorTexts)
        if (e.code == c.DilaPattern)
            error = e.text;
    s.Text(Ctl::textCtrlLastErrorCode, error);

    for (const AlarmRow& alarm : kAlarms)
        s.Text(alarm.ctl, TwoDecimals(c.*alarm.field / 100.0));

    // Operating time (a correction of the record).
    const std::uint32_t seconds = Word32(c.WorkHours_L, c.WorkHours_H);
    const std::string hours = FormatC("%7.2f", seconds / 3600.0);
    if (hours == "37283.27") {
        s.Text(Ctl::textCtrlUsageTime, "-----");
        c.WorkHours_L = 0;
        c.WorkHours_H = 0;
    } else {
        s.Text(Ctl::textCtrlUsageTime, hours);
    }
}

// ---------------------------------------------------------------------------
// Reading the controls back, page by page
// ---------------------------------------------------------------------------

// What the pages of one read-back share.
struct Reading {
    EEConfig& c;
    WriteBackResult& r;
    const ControlValues& v;
    const CtlSet changed;
    const MappingContext& ctx;
    const PresetTables& tables;
    Script s;

    bool ch(Ctl x) const { return Has(changed, x); }
    void Refuse(Ctl x, const char* field, const char* range) { r.refused.push_back({x, field, range}); }
};

void ReadPlainFields(Reading& rd, Page page)
{
    for (const PlainRow& row : kPlainFields) {
        if (row.page != page || !rd.ch(row.ctl))
            continue;
        const int value = rd.v.Num(row.ctl);
        if (InfoOf(row.ctl).kind == CtlKind::Choice && value < 0)
            continue;
        SetFieldValue(rd.c, row, value / row.scale);
    }
}

// Battery type, power cut, fixed voltage, cells and cut-off voltage.
void ReadBattery(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    // From the radio buttons, the later ones winning.
    static constexpr struct {
        Ctl radio;
        std::uint8_t type;
    } kBattOrder[] = {{Ctl::radioBtnAccuLiFe, 3},
                      {Ctl::radioBtnAccuLiPo, 1},
                      {Ctl::radioBtnAccuLiPoHV, 4},
                      {Ctl::radioBtnAccuNixx, 0},
                      {Ctl::radioBtnAccuCustom, 2}};
    bool battChanged = false;
    for (const auto& b : kBattOrder)
        battChanged = battChanged || rd.ch(b.radio);
    if (battChanged)
        for (const auto& b : kBattOrder)
            if (v.On(b.radio))
                c.BattType = b.type;

    if (rd.ch(Ctl::radioBoxPowerCut)) {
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

    const bool fixed = v.On(Ctl::checkBoxFixedVoltage);
    rd.s.Enable(Ctl::choiceCellCount, !fixed);
    rd.s.Enable(Ctl::choiceCutOffVolt, !fixed);
    rd.s.Enable(Ctl::textCtrlFixedVoltage, fixed);
    if (fixed) {
        if (rd.ch(Ctl::checkBoxFixedVoltage))
            c.BattType = 2;
        if (rd.ch(Ctl::checkBoxFixedVoltage) || rd.ch(Ctl::textCtrlFixedVoltage)) {
            const double volts = ParseLeadingNumber(FirstLine(v.Text(Ctl::textCtrlFixedVoltage))).value_or(0.0);
            const double tenths = volts * 10 + 0.5;
            if (std::isfinite(tenths) && tenths >= 0 && tenths < 65536)
                c.BattLimit = static_cast<std::uint16_t>(tenths);
            else
                rd.Refuse(Ctl::textCtrlFixedVoltage, "BattLimit", "0.0 .. 6553.5");
        }
    }

    const int cells = v.Num(Ctl::choiceCellCount);
    if (rd.ch(Ctl::choiceCellCount) && cells >= 0)
        c.LiCellCount = cells == 0 ? 0xFF : static_cast<std::uint8_t>(cells + 1);
    if (rd.ch(Ctl::choiceCutOffVolt) && v.Num(Ctl::choiceCutOffVolt) >= 0)
        c.CutOffVoltageNr = static_cast<std::uint8_t>(v.Num(Ctl::choiceCutOffVolt));
}

// Minimum start power, transition, brake and freewheel.
void ReadStartAndBrake(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    // Minimum start power, rewritten only when one of the two start-power
    // spins changed: the minimum spin's value when it changed, the record's
    // own otherwise, clamped by the start-up item and by the maximum. A new
    // start-up item alone leaves it as it is.
    if (rd.ch(Ctl::spinCtrlPwmMin) || rd.ch(Ctl::spinCtrlPwmMax)) {
        int m = rd.ch(Ctl::spinCtrlPwmMin) ? 10 * v.Num(Ctl::spinCtrlPwmMin) : c.MinStartPwm;
        const int limit = v.Num(Ctl::choiceStartupBehave) == 0 ? 255 : 50;
        if (m > limit)
            m = limit;
        if (v.Num(Ctl::spinCtrlPwmMin) > c.MaxStartPwm)
            m = 10 * c.MaxStartPwm;
        c.MinStartPwm = static_cast<std::uint8_t>(m);
    }

    if (rd.ch(Ctl::spinCtrlThrRespFade)) {
        int fade = v.Num(Ctl::spinCtrlThrRespFade);
        if (fade > 250 || fade < 0) {
            fade = fade > 250 ? 250 : 0;
            rd.s.Value(Ctl::spinCtrlThrRespFade, fade);
        }
        c.SoftBlendingFactor = static_cast<std::uint8_t>(252 - fade);
    }

    // Brake. A field takes its spin's value when that spin changed; a
    // changed brake type alone keeps a field's exact value unless the type
    // turns it on from "off" (strength) or from "Normal" (limit).
    const int brakeType = v.Num(Ctl::radioBoxBrakeType);
    const auto percentToByte = [](int percent) { return static_cast<std::uint8_t>(percent * 255 / 100); };
    if (rd.ch(Ctl::radioBoxBrakeType) || rd.ch(Ctl::spinCtrlBrakeStrength)) {
        if (brakeType == 0)
            c.BrakePwm = 0;
        else if (rd.ch(Ctl::spinCtrlBrakeStrength) || c.BrakePwm == 0)
            c.BrakePwm = percentToByte(v.Num(Ctl::spinCtrlBrakeStrength));
    }
    if (rd.ch(Ctl::radioBoxBrakeType) || rd.ch(Ctl::spinCtrlBrakeLimit)) {
        if (brakeType == 1)
            c.BrakeLimit = 0xFF;
        else if (brakeType == 2 && (rd.ch(Ctl::spinCtrlBrakeLimit) || c.BrakeLimit == 0xFF))
            c.BrakeLimit = percentToByte(v.Num(Ctl::spinCtrlBrakeLimit));
    }

    if (rd.ch(Ctl::checkBoxFreeWheel) || rd.ch(Ctl::checkBoxFreeWheelAlwaysOn))
        c.FreeRunDemand = !v.On(Ctl::checkBoxFreeWheel) ? 0 : v.On(Ctl::checkBoxFreeWheelAlwaysOn) ? 3 : 1;
}

// The BEC voltage text.
void ReadBecVoltage(Reading& rd)
{
    EEConfig& c = rd.c;
    if (!rd.ch(Ctl::textCtrlBecVoltage))
        return;
    const std::optional<double> volts = ParseLeadingFloat(rd.v.Text(Ctl::textCtrlBecVoltage));
    const double tenths = volts ? (*volts + 0.01) * 10 : -1;
    if (!(volts && std::isfinite(tenths) && tenths >= 0 && tenths < 256)) {
        rd.Refuse(Ctl::textCtrlBecVoltage, "BecVoltage", "0.0 .. 25.5");
        return;
    }
    if (*volts > 9.0 && rd.ctx.becSliderMax > 90) {
        rd.s.Text(Ctl::textCtrlBecVoltage, TwoDecimals(*volts));
        SetBits(c.FeatureFlags, 0x10, true);
        SetBits(c.FeatureFlags, 0x80, false);
    } else {
        SetBits(c.FeatureFlags, 0x10, false);
    }
    const int bec = static_cast<int>(tenths);
    c.BecVoltage = static_cast<std::uint8_t>(bec <= 14 ? 0 : bec);
}

// Page "Generelles".
void ReadGeneral(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    ReadPlainFields(rd, Page::General);

    // Timing.
    const bool autoOn = v.On(Ctl::checkBoxAutotiming);
    rd.s.Enable(Ctl::choiceAutotimingStrength, autoOn);
    if (rd.ch(Ctl::checkBoxAutotiming) || rd.ch(Ctl::choiceAutotimingStrength)) {
        if (!autoOn)
            c.Autotiming = 0;
        else if (v.Num(Ctl::choiceAutotimingStrength) >= 0)
            c.Autotiming = static_cast<std::uint8_t>(v.Num(Ctl::choiceAutotimingStrength) + 1);
    }
    if (rd.ch(Ctl::choiceTiming) && v.Num(Ctl::choiceTiming) >= 0)
        c.Timing = static_cast<std::uint8_t>(5 - v.Num(Ctl::choiceTiming));

    ReadBattery(rd);
    ReadStartAndBrake(rd);

    if (rd.ch(Ctl::checkBoxInvertSpinDir))
        SetBits(c.MControlFlags, 0x02, v.On(Ctl::checkBoxInvertSpinDir));
    // Start-up: the item into the low nibble.
    if (rd.ch(Ctl::choiceStartupBehave) && v.Num(Ctl::choiceStartupBehave) >= 0)
        c.StartupBehave
            = static_cast<std::uint8_t>((c.StartupBehave & 0xF0) | (v.Num(Ctl::choiceStartupBehave) & 0x0F));

    ReadBecVoltage(rd);

    if (rd.ch(Ctl::spinCtrlBeepLoud) && v.Num(Ctl::spinCtrlBeepLoud) <= 100)
        c.BeepLoud = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlBeepLoud));
}

// Governor mode, motor constant and governor gains; the user values override
// the gains when they changed.
void ReadGovernor(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    if (rd.ch(Ctl::radioBoxRpm)) {
        const int rpm = v.Num(Ctl::radioBoxRpm);
        c.DisableGovMode = (rpm == 1 || rpm == 2) ? 0 : 1;
    }

    if (v.On(Ctl::checkBoxGovStoreTeachedIn)) {
        if (rd.ch(Ctl::checkBoxGovStoreTeachedIn) || rd.ch(Ctl::textCtrlMotConst)) {
            const std::optional<long long> k = ParseLeadingInt(v.Text(Ctl::textCtrlMotConst));
            if (k && *k >= 0 && *k <= 0xFFFF) {
                c.KMotorExt = static_cast<std::uint16_t>(*k);
                c.KMotor = static_cast<std::uint8_t>(*k & 0xFF);
            } else {
                rd.Refuse(Ctl::textCtrlMotConst, "KMotorExt", "0 .. 65535");
            }
        }
    } else if (rd.ch(Ctl::checkBoxGovStoreTeachedIn) || rd.ch(Ctl::radioBoxRpm)) {
        c.DilaPattern = (c.KMotor == 1 && c.DisableGovMode == 0) ? 1 : 0;
    }

    if (rd.ch(Ctl::spinCtrlGovPt1Gain)) {
        c.PGainFilt = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlGovPt1Gain));
        c.DGain = c.PGainFilt;
    }
    if (rd.ch(Ctl::spinCtrlGovPValue)) {
        const int p = v.Num(Ctl::spinCtrlGovPValue) - 1;
        if (p >= 0 && p <= 9) {
            const GovernorSet_t& row = rd.tables.GovernorSetP[p];
            c.PGain = row.PGain;
            c.PGainFilt = row.Pt1Gain;
            c.PGainFilter = row.Pt1Filter;
            c.DGain = row.Pt1Gain;
        }
    }
    if (rd.ch(Ctl::spinCtrlGovIValue)) {
        const int i = v.Num(Ctl::spinCtrlGovIValue) - 1;
        if (i >= 0 && i <= 9)
            c.IGain = rd.tables.GovernorSetI[i];
    }
}

// Motor data, gearing, 8.24 motor parameters and hall angles.
void ReadMotor(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    if (rd.ch(Ctl::spinCtrlPoles)) {
        const int poles = v.Num(Ctl::spinCtrlPoles) < 2 ? 2 : v.Num(Ctl::spinCtrlPoles);
        c.MotPolePairs = static_cast<std::uint8_t>(poles / 2);
        if (2 * c.MotPolePairs != v.Num(Ctl::spinCtrlPoles))
            rd.s.Value(Ctl::spinCtrlPoles, 2 * c.MotPolePairs);
    }
    if (rd.ch(Ctl::spinCtrlMainPinTooths) || rd.ch(Ctl::spinCtrlMotPinTooths)) {
        if (v.Num(Ctl::spinCtrlMainPinTooths) == 0) {
            rd.s.Value(Ctl::spinCtrlMotPinTooths, 1);
            rd.s.Value(Ctl::spinCtrlMainPinTooths, 1);
            c.HZR = 1;
        } else {
            if (rd.ch(Ctl::spinCtrlMotPinTooths))
                c.PinionTooths = static_cast<std::uint8_t>(v.Num(Ctl::spinCtrlMotPinTooths));
            if (rd.ch(Ctl::spinCtrlMainPinTooths))
                c.HZR = static_cast<std::uint16_t>(v.Num(Ctl::spinCtrlMainPinTooths));
        }
    }

    for (const Fixed824Row& row : kFixed824Rows) {
        if (!rd.ch(row.ctl))
            continue;
        const double value = ParseNumber(v.Text(row.ctl)).value_or(0.0);
        if (std::isfinite(value) && value >= 0 && value < 256)
            SetWord32(c.*row.low, c.*row.high, static_cast<std::uint32_t>(value * kTwoToThe24));
        else
            rd.Refuse(row.ctl, row.name, "0.000000 .. 255.999999");
    }

    // Lambda from Kv, as the Kv field's own rule does: a Kv that gives no
    // lambda the field can hold leaves lambda and its text as they are.
    if (rd.ch(Ctl::textCtrlMotoKv) || rd.ch(Ctl::spinCtrlPoles)) {
        const MotorData m = MotorFromPolesAndKv(2 * c.MotPolePairs, v.Text(Ctl::textCtrlMotoKv));
        if (m.lambda) {
            SetWord32(c.LambdaMotor_L, c.LambdaMotor_H, m.lambdaFixed);
            rd.s.Text(Ctl::textCtrlMotoLambda, m.lambdaText);
        }
    }

    for (std::size_t i = 0; i < std::size(kHallSpins); ++i)
        if (rd.ch(kHallSpins[i]))
            c.*kHallFields[i] = static_cast<std::uint8_t>(2.0 * v.Num(kHallSpins[i]) / 3.0);
}

// Page "Spezielles".
void ReadSpecial(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    ReadPlainFields(rd, Page::Special);
    ReadGovernor(rd);
    if (rd.ch(Ctl::checkBoxF3CAuro))
        SetBits(c.MControlFlags, 0x80, v.On(Ctl::checkBoxF3CAuro));
    if (rd.ch(Ctl::checkBoxEnaRev))
        SetBits(c.MControlFlags, 0x01, v.On(Ctl::checkBoxEnaRev));
    // The "Force" box into bit 4 of the start-up byte.
    if (rd.ch(Ctl::checkBoxUseFOC))
        SetBits(c.StartupBehave, 0x10, v.On(Ctl::checkBoxUseFOC));
    ReadMotor(rd);
}

// Current limit, fine calibration and current control: a field takes its
// spin's value when that spin changed and keeps its exact value otherwise;
// the upper and lower currents never exceed the current limit.
void ReadCurrents(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    const int f = CurrentDivisor(rd.ctx);
    if (rd.ch(Ctl::spinCtrlCurLimit))
        c.CurrentLimit = static_cast<std::uint16_t>(v.Num(Ctl::spinCtrlCurLimit) * f);

    // The offset is a plain field.
    if (c.CurrentGain != 0) {
        if (rd.ch(Ctl::spinCtrlFineCalibrationIGain))
            c.CurrentGainDelta
                = static_cast<std::int16_t>(v.Num(Ctl::spinCtrlFineCalibrationIGain) * c.CurrentGain / 100);
        if (v.Num(Ctl::spinCtrlFineCalibrationIOffsetFract) != 0)
            rd.s.Enable(Ctl::buttonCalibrateToMinimum, false);
    }

    const bool torque = v.On(Ctl::checkBoxTorqueControl);
    if (rd.ch(Ctl::checkBoxTorqueControl))
        c.CurGovOn = torque ? 1 : 0;
    if (rd.ch(Ctl::checkBoxTorqueControl) || rd.ch(Ctl::spinCtrlCurLimit)) {
        int maxCur = rd.ch(Ctl::spinCtrlCurLimit) ? v.Num(Ctl::spinCtrlCurLimit) * f : c.MaxCurGov;
        if (torque && maxCur > c.CurrentLimit)
            maxCur = c.CurrentLimit;
        c.MaxCurGov = static_cast<std::uint16_t>(maxCur);
    }
    if (torque) {
        if (rd.ch(Ctl::checkBoxTorqueControl) || rd.ch(Ctl::spinCtrlCurMinTorque) || rd.ch(Ctl::spinCtrlCurLimit)) {
            int minCur = rd.ch(Ctl::spinCtrlCurMinTorque) ? v.Num(Ctl::spinCtrlCurMinTorque) * f : c.MinCurGov;
            if (minCur > c.CurrentLimit)
                minCur = c.CurrentLimit;
            c.MinCurGov = static_cast<std::uint16_t>(minCur);
        }
        if (rd.ch(Ctl::checkBoxTorqueControl) || rd.ch(Ctl::spinCtrlCurTorqueNeg0)) {
            const int neg = rd.ch(Ctl::spinCtrlCurTorqueNeg0) ? v.Num(Ctl::spinCtrlCurTorqueNeg0) * f : c.MinCurGovNeg;
            c.MinCurGovNeg = static_cast<std::uint16_t>(neg);
            c.MaxCurGovNeg = c.MinCurGovNeg;
        }
    }
    rd.s.Enable(Ctl::spinCtrlCurMinTorque, torque);
    if (!torque || rd.ctx.rekupPossible != 0)
        rd.s.Enable(Ctl::spinCtrlCurTorqueNeg0, torque);
}

// Telemetry type and sensors: the whole address block is rebuilt when one
// address changed.
void ReadTelemetry(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    if (rd.ch(Ctl::choiceTeleType)) {
        const int item = v.Num(Ctl::choiceTeleType);
        if (item >= 0 && item <= 6)
            c.TeleType = static_cast<std::uint8_t>(item);
        else if (item >= 7 && item <= 9)
            c.TeleType = static_cast<std::uint8_t>(0x80 + item);
        else if (item == 10)
            c.TeleType = rd.ctx.powerBoxSysIntern ? 10 : 0x8A;
        else if (item == 11)
            c.TeleType = 0x7F;
    }

    bool addrChanged = false;
    for (const AddrRow& row : kAddrRows)
        addrChanged = addrChanged || rd.ch(row.ctl);
    if (!addrChanged)
        return;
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

// Page "Erweitert".
void ReadAdvanced(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    ReadPlainFields(rd, Page::Advanced);

    // Receiver lock.
    if (rd.ch(Ctl::checkBoxLockRCSetup)) {
        if (v.On(Ctl::checkBoxLockRCSetup))
            SetBits(c.LockSetup, 0x01, false);
        else if (c.LockSetup == 0)
            c.LockSetup = 0xFF;
        else
            SetBits(c.LockSetup, 0x01, true);
    }
    // Setting the feature flags' bit 5 (or 6, "Log und Alarme") clears bit 7.
    if (rd.ch(Ctl::checkBoxPosAfterBrake)) {
        SetBits(c.FeatureFlags, 0x20, v.On(Ctl::checkBoxPosAfterBrake));
        if (v.On(Ctl::checkBoxPosAfterBrake))
            SetBits(c.FeatureFlags, 0x80, false);
    }

    ReadCurrents(rd);
    ReadTelemetry(rd);
}

// Page "Log und Alarme".
void ReadLog(Reading& rd)
{
    EEConfig& c = rd.c;
    const ControlValues& v = rd.v;
    ReadPlainFields(rd, Page::Log);

    if (rd.ch(Ctl::checkBoxmAhKeep)) {
        SetBits(c.FeatureFlags, 0x40, v.On(Ctl::checkBoxmAhKeep));
        if (v.On(Ctl::checkBoxmAhKeep))
            SetBits(c.FeatureFlags, 0x80, false);
    }

    // The counters the user may edit.
    for (const CounterRow& row : kEventCounters) {
        if (!row.readBack || !rd.ch(row.ctl))
            continue;
        const std::optional<double> n = ParseLeadingFloat(v.Text(row.ctl));
        if (n && std::isfinite(*n) && *n >= 0 && *n < 256)
            c.*row.field = static_cast<std::uint8_t>(*n);
        else
            rd.Refuse(row.ctl, row.name, "0 .. 255");
    }

    // Telemetry alarms, rounded to the hundredth the field shows.
    for (const AlarmRow& alarm : kAlarms) {
        if (!rd.ch(alarm.ctl))
            continue;
        const double hundredths = std::round(ParseNumber(v.Text(alarm.ctl)).value_or(0.0) * 100);
        if (std::isfinite(hundredths) && hundredths >= 0 && hundredths <= 65535) {
            c.*alarm.field = static_cast<std::uint16_t>(hundredths);
            if (alarm.field == &EEConfig::VoltLimitLow)
                rd.r.diagnostics.push_back(FormatC("VoltLimitLow: %hd\n", static_cast<short>(c.VoltLimitLow)));
        } else {
            rd.Refuse(alarm.ctl, alarm.name, "0.00 .. 655.35");
        }
    }
}

// The user's step (1..) of a governor gain: one more than the thresholds
// that `value` is above.
template <std::size_t N> int UserStepAbove(std::uint8_t value, const std::uint8_t (&thresholds)[N])
{
    int u = 1;
    for (std::uint8_t t : thresholds)
        if (value > t)
            ++u;
    return u;
}

}  // namespace

MappingBoxText BoxText(MappingBox box)
{
    switch (box) {
    case MappingBox::HighBecVoltage:
        return {"Warnung!", "hohe BEC-Spannung konfiguriert!\nNur mit 12V-Kompatiblen Komponenten zulässig!"};
    case MappingBox::CorruptRecord: break;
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
    case CtlKind::Slider: out.num = value.num < lo ? lo : value.num > hi ? hi : value.num; break;
    case CtlKind::Choice: out.num = Item(value.num, hi + 1); break;
    case CtlKind::Check:
    case CtlKind::RadioButton: out.num = value.num ? 1 : 0; break;
    case CtlKind::RadioBox:
    case CtlKind::Text:
    case CtlKind::State: break;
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
    return UserStepAbove(PGainFilt, kThresholds);
}

int TranslateSetupGovIGainToUserVal(std::uint8_t IGain)
{
    static constexpr std::uint8_t kThresholds[] = {48, 28, 20, 13, 6, 5, 4, 3, 2};
    return UserStepAbove(IGain, kThresholds);
}

ShowResult RecordToControls(const EEConfig& record, const MappingContext& ctx)
{
    ShowResult r;
    r.record = record;
    Showing sh{r.record, r, ctx, Script(r.actions)};
    // Page by page. Where a handler reads another page's controls, the page
    // that sets them comes first: "Generelles" enables the BEC fields whose
    // state "Log und Alarme" then sets, and the governor handler of
    // "Spezielles" evaluates the run-up time with the throttle spins of
    // "Generelles".
    ShowGeneral(sh);
    ShowSpecial(sh);
    ShowAdvanced(sh);
    ShowLog(sh);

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
    Reading rd{r.record, r, v, ChangedControls(shown, v, ruleSet), ctx, tables, Script(r.actions)};
    ReadGeneral(rd);
    ReadSpecial(rd);
    ReadAdvanced(rd);
    ReadLog(rd);
    r.markerWarning = r.record.Crc != kEeCrcMarkerValid || r.record.Signature != kEeSignatureValid;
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
