// Shared by the tests of the record mappings: the fields of the record by
// offset, random and boundary records, contexts on both sides of every gate,
// the oracle of the three corrections of showing, and a model of what the
// controls show for the values the mapping gives them.
#pragma once

#include "BlueConfig.h"
#include "ControlValues.h"
#include "RecordMapping.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace maptest {

struct FieldRow {
    const char* name;
    std::size_t offset;
    std::size_t size;
};

#define ZOR_F(name) {#name, offsetof(EEConfig, name), sizeof(EEConfig::name)}
#define ZOR_P(name) {#name, offsetof(EEConfig, PeakValues) + offsetof(peak_values_t, name), sizeof(peak_values_t::name)}
inline const std::vector<FieldRow>& Fields()
{
    static const std::vector<FieldRow> rows = {
        ZOR_F(Id), ZOR_F(SetupStatus), ZOR_F(PpmPeriod), ZOR_F(StickRange), ZOR_F(StickZero), ZOR_F(BrakePwm),
        ZOR_F(BattType), ZOR_F(SoftAccel), ZOR_F(MinStartPwm), ZOR_F(MaxStartPwm), ZOR_F(Timing),
        ZOR_F(Autotiming), ZOR_F(FeatureFlags), ZOR_F(PGainFilt), ZOR_F(PGainFilter), ZOR_F(PwmFreq),
        ZOR_F(FreeRunDemand), ZOR_F(BattLimit), ZOR_F(OverVoltages), ZOR_F(SyncLostPrev), ZOR_F(KMotor),
        ZOR_F(DisableGovMode), ZOR_F(PGain), ZOR_F(IGain), ZOR_F(DGain), ZOR_F(BrownOutResets),
        ZOR_F(TempHighs), ZOR_F(TxDropouts), ZOR_F(OverCurrents), ZOR_F(BattLows), ZOR_F(OvrSpeeds),
        ZOR_F(EscAddr), ZOR_F(MaxPeriod_ms), ZOR_F(ID2), ZOR_F(DataSetVersion), ZOR_F(LockSetup),
        ZOR_F(MaxPwmTicksPerRev), ZOR_F(FanVoltage), ZOR_F(SoftPower), ZOR_F(MControlFlags),
        ZOR_F(LiCellCount), ZOR_F(BrakeLimit), ZOR_F(CurrentGain), ZOR_F(DilaPattern), ZOR_F(CutOffVoltageNr),
        ZOR_F(PowerCutOffType), ZOR_F(MotPolePairs), ZOR_F(SoftBlendingFactor), ZOR_F(SigInType),
        ZOR_F(StickRangeID2), ZOR_F(StickZeroID2), ZOR_F(ThrChan), ZOR_F(FuncModeID2), ZOR_F(KMotorExt),
        ZOR_F(CurrentLimit), ZOR_F(BecVoltage), ZOR_F(MinPeriod_ms), ZOR_F(CurrentGainDelta),
        ZOR_F(CurrentOffsDelta), ZOR_F(StartupBehave), ZOR_F(CurGovOn), ZOR_F(MaxCurGov), ZOR_F(MinCurGov),
        ZOR_F(MaxCurGovNeg), ZOR_F(MinCurGovNeg), ZOR_F(res_array), ZOR_F(VoltLimitLow), ZOR_F(AmpLimitHigh),
        ZOR_F(mAhLimit), ZOR_F(TeleType), ZOR_F(PinionTooths), ZOR_F(HZR),
        ZOR_P(VoltageBattMinDigits), ZOR_P(VoltageBattMaxDigits), ZOR_P(PrimCurrentMinDigits),
        ZOR_P(PrimCurrentMaxDigits), ZOR_P(TempAmpMinDigits), ZOR_P(TempAmpMaxDigits), ZOR_P(FreqMinDigits),
        ZOR_P(FreqMaxDigits), ZOR_P(SetpointMinDigits), ZOR_P(SetpointMaxDigits), ZOR_P(PowerAmpMinDigits),
        ZOR_P(PowerAmpMaxDigits), ZOR_P(VoltageBECMinDigits), ZOR_P(VoltageBECMaxDigits), ZOR_P(mAhPrim),
        ZOR_P(LastMotorStopBattVoltage), ZOR_P(TempBecMinDigits8), ZOR_P(TempBecMaxDigits8),
        ZOR_P(TempCapMinDigits8), ZOR_P(TempCapMaxDigits8),
        ZOR_F(WorkHours_L), ZOR_F(WorkHours_H), ZOR_F(PeakRippleCurrent), ZOR_F(Reserve), ZOR_F(HallSensor1),
        ZOR_F(HallSensor2), ZOR_F(HallSensor3), ZOR_F(HallSensor4), ZOR_F(HallSensor5), ZOR_F(HallSensor6),
        ZOR_F(ObserverGain_L), ZOR_F(ObserverGain_H), ZOR_F(LambdaMotor_L), ZOR_F(LambdaMotor_H),
        ZOR_F(RiMotor_L), ZOR_F(RiMotor_H), ZOR_F(LiMotor_L), ZOR_F(LiMotor_H), ZOR_F(EnableTeleValMask),
        ZOR_F(SensAddr01), ZOR_F(SensAddr23), ZOR_F(SensAddr45), ZOR_F(SensAddr67), ZOR_F(SensAddr89),
        ZOR_F(SensAddrAB), ZOR_F(SensAddrCD), ZOR_F(SensAddrEF), ZOR_F(PropPositionSpeed),
        ZOR_F(PropPositionHold), ZOR_F(PropPositionReserve), ZOR_F(PropPositionPower), ZOR_F(BeepLoud),
        ZOR_F(ProgrammedMode), ZOR_F(StartPwmFreq), ZOR_F(BlendPwmOvrRpm), ZOR_F(Reserve2), ZOR_F(Signature),
        ZOR_F(Crc),
    };
    return rows;
}
#undef ZOR_F
#undef ZOR_P

inline const char* FieldAt(std::size_t offset)
{
    for (const FieldRow& f : Fields())
        if (offset >= f.offset && offset < f.offset + f.size)
            return f.name;
    return "?";
}

inline const std::uint8_t* Bytes(const EEConfig& c)
{
    return reinterpret_cast<const std::uint8_t*>(&c);
}

// The fields in which two records differ, with the bytes of each ("" when
// the records are the same).
inline std::string Diff(const EEConfig& expected, const EEConfig& actual)
{
    std::ostringstream out;
    const std::uint8_t* a = Bytes(expected);
    const std::uint8_t* b = Bytes(actual);
    for (const FieldRow& f : Fields()) {
        if (std::memcmp(a + f.offset, b + f.offset, f.size) == 0)
            continue;
        out << f.name << ": expected";
        for (std::size_t i = 0; i < f.size && i < 8; ++i)
            out << ' ' << std::hex << int(a[f.offset + i]);
        out << " got";
        for (std::size_t i = 0; i < f.size && i < 8; ++i)
            out << ' ' << std::hex << int(b[f.offset + i]);
        out << std::dec << "; ";
    }
    return out.str();
}

// The controls whose values differ ("" when none).
inline std::string DiffControls(const ControlValues& a, const ControlValues& b)
{
    std::string out;
    for (const CtlInfo& info : kCtlInfo)
        if (!(a[info.ctl] == b[info.ctl]))
            out += std::string(info.name) + ": " + std::to_string(a[info.ctl].num) + " '" + a[info.ctl].text +
                   "' vs " + std::to_string(b[info.ctl].num) + " '" + b[info.ctl].text + "'; ";
    return out;
}

// A record whose other bytes are random and whose checked fields are valid:
// Id 0xFA, Signature 0xFAB1, Crc 0xC0C0, StickRange 150..3000, CurrentGain
// not 0, DataSetVersion 5..9. Now and then the values of the corrections.
inline EEConfig RandomValidRecord(std::mt19937& rng)
{
    EEConfig c;
    auto* p = reinterpret_cast<std::uint8_t*>(&c);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t i = 0; i < sizeof c; ++i)
        p[i] = static_cast<std::uint8_t>(byte(rng));
    c.Id = 0xFA;
    c.Signature = 0xFAB1;
    c.Crc = 0xC0C0;
    c.StickRange = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(150, 3000)(rng));
    c.CurrentGain = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(1, 0xFFFF)(rng));
    c.DataSetVersion = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(5, 9)(rng));
    std::uniform_int_distribution<int> pick(0, 15);
    if (pick(rng) == 0)
        c.PpmPeriod = 769;
    if (pick(rng) == 0) {
        const std::uint32_t s = std::uniform_int_distribution<std::uint32_t>(134219750, 134219795)(rng);
        c.WorkHours_L = static_cast<std::uint16_t>(s & 0xFFFF);
        c.WorkHours_H = static_cast<std::uint16_t>(s >> 16);
    }
    if (pick(rng) < 4)  // the values the mapping tells apart
        c.TeleType = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 11)(rng) | (pick(rng) < 4 ? 0x80 : 0));
    if (pick(rng) < 4)
        c.ProgrammedMode = static_cast<std::uint8_t>('q' + std::uniform_int_distribution<int>(0, 5)(rng));
    if (pick(rng) < 4)
        c.BattType = static_cast<std::uint8_t>(pick(rng) % 6);
    return c;
}

// The boundary records: StickRange 150 and 3000, CurrentGain 1 and 0xFFFF,
// versions 5 and 9, every other byte 0x00 or 0xFF.
inline std::vector<EEConfig> BoundaryRecords()
{
    std::vector<EEConfig> out;
    for (std::uint8_t fill : {std::uint8_t(0x00), std::uint8_t(0xFF)})
        for (std::uint16_t range : {std::uint16_t(150), std::uint16_t(3000)})
            for (std::uint16_t gain : {std::uint16_t(1), std::uint16_t(0xFFFF)})
                for (std::uint8_t version : {std::uint8_t(5), std::uint8_t(9)}) {
                    EEConfig c;
                    std::memset(&c, fill, sizeof c);
                    c.Id = 0xFA;
                    c.Signature = 0xFAB1;
                    c.Crc = 0xC0C0;
                    c.StickRange = range;
                    c.CurrentGain = gain;
                    c.DataSetVersion = version;
                    out.push_back(c);
                }
    return out;
}

// The firmware versions at both sides of every gate the mappings read.
inline const std::vector<std::uint32_t>& GateVersions()
{
    static const std::vector<std::uint32_t> v = {103243, 103244, 103269, 103270, 103286, 103287, 103294, 103295,
                                                 103511, 103512, 103594, 103595, 103597, 103598, 103229, 104000};
    return v;
}

// A context from the window's possible states: both sides of every gate,
// FW_Type bit 28 set and clear, factor 1 and 2, BEC on and off, slider
// maximum 84 and 123, the fan types and others.
inline MappingContext RandomContext(std::mt19937& rng)
{
    auto one = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    MappingContext ctx;
    ctx.fwVersion = GateVersions()[static_cast<std::size_t>(one(static_cast<int>(GateVersions().size())))];
    static const std::uint32_t kTypes[] = {0x1853, 0x2653, 0x10002551, 0x10002550, 0x10004050, 0x2551, 0x950};
    ctx.fwType = kTypes[one(7)] | (one(4) == 0 ? 0x80000000u : 0);
    ctx.curLimitFakt = one(2) + 1;
    ctx.rekupPossible = one(2);
    ctx.becEnabled = one(2) == 1;
    ctx.becSliderMax = one(2) ? 123 : 84;
    static const int kLimits[] = {60, 110, 250, 400, 650, 655};
    ctx.curLimitMin = 1;
    ctx.curLimitMax = kLimits[one(6)];
    ctx.fileLoaded = one(4) == 0;
    ctx.powerBoxSysIntern = one(2) == 1;
    ctx.fixedBattCapEna = one(2) == 1;
    ctx.freqUnitItem = one(4);
    return ctx;
}

// The record as showing must leave it: the three corrections, computed
// from their definitions.
inline EEConfig Oracle(EEConfig c, const MappingContext& ctx)
{
    if (c.PpmPeriod == 769)
        c.PpmPeriod = 18000;
    if (ctx.becEnabled && c.BecVoltage >= 86 && c.BecVoltage <= 131)
        c.FeatureFlags |= 0x10;
    if (ctx.becEnabled && c.BecVoltage >= 50 && c.BecVoltage <= 85)
        c.FeatureFlags &= static_cast<std::uint8_t>(~0x10);
    const std::uint32_t seconds = static_cast<std::uint32_t>(c.WorkHours_H) << 16 | c.WorkHours_L;
    if (seconds >= 134219755u && seconds <= 134219789u) {
        c.WorkHours_L = 0;
        c.WorkHours_H = 0;
    }
    return c;
}

// What the controls show after a show's values were given to them, starting
// from `before`: spins and sliders keep to their range, a choice shows
// nothing for an item it lacks, a radio button is switched off only by
// another one of its group.
inline ControlValues Simulate(const ShowResult& shown, ControlValues before, const MappingContext& ctx)
{
    static constexpr Ctl kGroup[] = {Ctl::radioBtnAccuNixx, Ctl::radioBtnAccuLiFe, Ctl::radioBtnAccuLiPo,
                                     Ctl::radioBtnAccuLiPoHV, Ctl::radioBtnAccuCustom};
    for (const ShowAction& a : shown.actions) {
        if (a.op != ShowAction::Op::Value)
            continue;
        if (InfoOf(a.ctl).kind == CtlKind::RadioButton) {
            if (a.value.num != 0)
                for (Ctl g : kGroup)
                    before[g].num = g == a.ctl ? 1 : 0;
            continue;
        }
        before[a.ctl] = ShownValue(a.ctl, a.value, ctx);
    }
    return before;
}

// Every control at the lowest value it can show (a state before any record).
inline ControlValues InitialControls()
{
    ControlValues v;
    for (const CtlInfo& info : kCtlInfo)
        v[info.ctl].num = info.kind == CtlKind::Spin || info.kind == CtlKind::Slider ? info.lo : 0;
    v[Ctl::radioBtnAccuLiPo].num = 1;
    return v;
}

}  // namespace maptest
