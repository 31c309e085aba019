// The gates of the panels at the last closed and the first open version:
// the compatibility verdict and the telemetry alarms. The version table
// itself is tested in test_feature_gates.cpp.
#include "BlueConfig.h"
#include "PanelGates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct GateEdge {
    std::string what;
    std::uint32_t n;  // last version with the first answer
    std::function<std::string(std::uint32_t fw)> answer;
    std::string atN;
    std::string atN1;
};

std::string Verdict(CompatVerdict v)
{
    switch (v) {
    case CompatVerdict::Editable: return "editable";
    case CompatVerdict::ToolTooOld: return "tool too old";
    case CompatVerdict::ControllerTooOld: return "controller too old";
    }
    return "?";
}

std::string Alarms(TelemetryAlarmFields f)
{
    return std::string(f.capacityAlarm ? "Ah" : "-") + (f.voltageAndCurrentAlarms ? " U+I" : " -") +
           (f.addressGroup ? " addr" : " -");
}

auto Compat(unsigned dataSet)
{
    return [dataSet](std::uint32_t fw) { return Verdict(CheckCompatVerdict(dataSet, fw)); };
}
auto Tele(int item)
{
    return [item](std::uint32_t fw) { return Alarms(TelemetryAlarmsFor(item, fw)); };
}

TEST(PanelGates, EachGateAtItsLastClosedAndFirstOpenVersion)
{
    const GateEdge edges[] = {
        // compatibility: data-set version against firmware 103228/103229
        {"data set 4", 103228, Compat(4), "controller too old", "controller too old"},
        {"data set 5", 103228, Compat(5), "controller too old", "editable"},
        {"data set 9", 103228, Compat(9), "controller too old", "editable"},
        {"data set 10", 103228, Compat(10), "tool too old", "tool too old"},
        {"data set 0", 103228, Compat(0), "controller too old", "controller too old"},
        {"data set 255", 103228, Compat(255), "tool too old", "tool too old"},
        // telemetry items at 103292/103293
        {"HoTT", 103292, Tele(TELE_TYPE_HOTT), "Ah - -", "Ah U+I -"},
        {"Jeti EX Bus", 103292, Tele(TELE_TYPE_EXBUS), "Ah - -", "Ah - -"},
        {"MSBv2", 103292, Tele(TELE_TYPE_MSBV2), "Ah - -", "Ah U+I addr"},
        {"Mikado", 103292, Tele(TELE_TYPE_MIK), "- - -", "- - -"},
        {"J/R", 103292, Tele(TELE_TYPE_JR), "- - -", "- - -"},
        {"no selection", 103292, Tele(-1), "- - -", "- - -"},
    };
    for (const GateEdge& e : edges) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(e.answer(e.n), e.atN);
        EXPECT_EQ(e.answer(e.n + 1), e.atN1);
    }
}

TEST(PanelGates, NegativeCurrentGroupForTwoFirmwareTypesOnly)
{
    EXPECT_TRUE(ShowsNegativeCurrentGroup(0x10002550));
    EXPECT_TRUE(ShowsNegativeCurrentGroup(0x10002551));
    // 0x10004050 brakes regeneratively too, but its group stays hidden.
    for (std::uint32_t t : {0x10004050u, 0x2550u, 0x2551u, 0x90002550u, 0u})
        EXPECT_FALSE(ShowsNegativeCurrentGroup(t)) << std::hex << t;
}

}  // namespace
