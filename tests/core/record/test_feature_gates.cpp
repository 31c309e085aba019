// The table of version gates: every gate is listed once, is closed below its
// first version and open from it on, a gate the table does not list stays
// closed, and the fan group also needs its firmware types. The versions are
// the table's own; what each gate opens is tested, at the versions around
// its threshold, with the code that asks the gate.
#include "FeatureGates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

TEST(FeatureGates, EachGateOfTheTableOpensAtItsFirstVersion)
{
    std::set<Gate> listed;
    for (const GateRow& row : kVersionGates) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(listed.insert(row.gate).second) << "listed twice";
        EXPECT_EQ(GateFirstVersion(row.gate), row.firstVersion);
        ASSERT_GT(row.firstVersion, 0u);
        for (std::uint32_t fw : {0u, row.firstVersion - 1})
            EXPECT_FALSE(GateOpen(row.gate, fw)) << fw;
        for (std::uint32_t fw : {row.firstVersion, row.firstVersion + 1, 999999u})
            EXPECT_TRUE(GateOpen(row.gate, fw)) << fw;
    }

    // The first value of the enumeration that no row lists.
    int unlisted = 0;
    while (listed.count(static_cast<Gate>(unlisted)))
        ++unlisted;
    EXPECT_FALSE(GateOpen(static_cast<Gate>(unlisted), 999999u));
}

TEST(FeatureGates, FanGroupNeedsItsGateAndItsFirmwareTypes)
{
    const std::uint32_t first = GateFirstVersion(Gate::FanControl);
    struct TypeCase {
        std::uint32_t type;
        bool fanType;  // the low 16 bits are 0x1853 or 0x2653
    };
    const TypeCase types[] = {{0x1853, true},  {0x2653, true},  {0x10001853, true},  {0x80002653, true},
                              {0x1854, false}, {0x2551, false}, {0x18530000, false}, {0, false}};
    for (const TypeCase& t : types)
        for (std::uint32_t fw : {0u, first - 1, first, first + 1})
            EXPECT_EQ(FanControlOpen(fw, t.type), t.fanType && fw >= first)
                << std::hex << t.type << std::dec << " on " << fw;
}

}  // namespace
