// The version gates at the last closed and the first open version.
#include "FeatureGates.h"

#include <gtest/gtest.h>

namespace {

struct GateCase {
    Gate gate;
    std::uint32_t lastClosed;  // typed from the design's table
};

constexpr GateCase kCases[] = {
    {Gate::RecordEditable, 103228},   {Gate::LiPoHvButton, 103243}, {Gate::KeepMahBox, 103286},
    {Gate::PresetPwmNew, 103269},     {Gate::TelemetryAlarms, 103292}, {Gate::BecTemperature, 103294},
    {Gate::F3CAuro, 103455},          {Gate::JrTelemetryNative, 103468}, {Gate::PosAfterBrake, 103511},
    {Gate::FanControl, 103594},       {Gate::BeepLoudness, 103597}, {Gate::PowerBoxQuestion, 103604},
};

TEST(FeatureGates, EachGateOpensAtTheVersionAfterItsLastClosedOne)
{
    for (const GateCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.gate));
        EXPECT_FALSE(GateOpen(c.gate, c.lastClosed));
        EXPECT_TRUE(GateOpen(c.gate, c.lastClosed + 1));
        EXPECT_FALSE(GateOpen(c.gate, 0));
    }
    EXPECT_EQ(std::size(kVersionGates), std::size(kCases)) << "every gate of the table is tested";
}

TEST(FeatureGates, FanNeedsItsFirmwareTypes)
{
    EXPECT_FALSE(FanControlOpen(103594, 0x1853));
    EXPECT_TRUE(FanControlOpen(103595, 0x1853));
    EXPECT_TRUE(FanControlOpen(103595, 0x10002653));
    EXPECT_FALSE(FanControlOpen(103595, 0x1854));
    EXPECT_FALSE(FanControlOpen(200000, 0x18530000));
}

}  // namespace
