// The controller type tables: every row of the firmware lookup with its
// settings and its name or fallback, the hardware lookup, the
// speed-controller test. The cases are typed from the type tables.
#include "ControllerTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

// One-letter shorthands for the table below, so that each row fits on one line. N is On and F is
// Off: a row reading "N, true, K, K" expects BEC and fan switched on and the other two settings
// kept.
constexpr EnableSetting K = EnableSetting::Keep;
constexpr EnableSetting N = EnableSetting::On;
constexpr EnableSetting F = EnableSetting::Off;

// Builds a boot header from the three fields that the lookups of these tests take. Variant and
// version default to 0, so Hw(0x7) is enough where only the type matters.
Boot_Header_t Hw(std::uint32_t type, std::uint32_t variant = 0, std::uint32_t version = 0)
{
    // The braces zero every other field of the header, so no test depends on leftover stack
    // content.
    Boot_Header_t h{};
    h.HW_Type = type;
    h.HW_Variant = variant;
    h.HW_Version = version;
    return h;
}

// The connected controller of the firmware cases: its HW_Type is what the
// "%X" fallbacks show.
const Boot_Header_t kConnected = Hw(0x1A2B, 0x137, 0x10000);

// One row holds the two lookup arguments and then the complete expected answer. The rows are
// initialized by position, so a field added or moved here has to be added or moved in every row of
// kFwCases.
struct FwCase {
    std::uint32_t type;
    std::uint32_t variant;
    // Some families expect their limit for every type and others only per model: the fallback of
    // 0x43 still expects 110 and that of 0x47 still 90, while the fallback of 0x45 expects 655.
    int limit;    // current-limit maximum for the connected controller
    int slider;   // BEC slider maximum
    EnableSetting bec;
    bool fan;
    EnableSetting rev;
    EnableSetting mode;
    // This is 2 only for types 0x4050 and 0x10004050 of family 0x137, and 1 in the other rows.
    int fakt;
    bool rekup;
    bool untick;
    // Not the same as "no model found": a board text comes with the box, but a hexadecimal text
    // does so only for a family outside the table. Type 0x1234 expects no box in family 0x56 and
    // one in 0x999.
    bool note;    // the "unknown model" box
    FwName kind;
    // A board text is nullptr here too, and "Kivo" is a model name that is given. What counts for
    // the check is only whether a text is present: with one the answer must equal it, without one
    // the answer must just not be empty.
    const char* text;  // the fallback's text; nullptr: a model name
};

// clang-format off
constexpr FwCase kFwCases[] = {
    // family 0: programming devices, the telemetry module, "Unknown"
    {0xC0000000, 0x0, 655, 84, K, false, K, K, 1, false, true, false, FwName::Model, nullptr},
    {0xD0000000, 0x0, 655, 84, K, false, K, K, 1, false, true, false, FwName::Model, nullptr},
    {0x50000000, 0x0, 655, 84, K, false, K, K, 1, false, true, false, FwName::Model, "Kivo"},
    {0x1234,     0x0, 655, 84, K, false, K, K, 1, false, false, false, FwName::Unknown, "Unknown"},
    // 0x19
    {0x350,      0x19, 60, 84, N, false, F, K, 1, false, false, false, FwName::Model, nullptr},
    {0x10000350, 0x19, 60, 84, N, false, N, F, 1, false, false, false, FwName::Model, nullptr},
    {0x1234,     0x19, 655, 84, K, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // 0x43: limit 110, BEC left as it was
    {0x650,  0x43, 110, 84, K, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x750,  0x43, 110, 84, K, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x950,  0x43, 110, 84, K, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x43, 110, 84, K, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // 0x44: BEC on, limit 110
    {0x650,  0x44, 110, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x850,  0x44, 110, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x65A,  0x44, 110, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x65B,  0x44, 110, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x44, 110, 84, N, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // 0x45: BEC on
    {0x950,  0x45, 160, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1350, 0x45, 200, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x95B,  0x45, 150, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x135B, 0x45, 170, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x45, 655, 84, N, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // 0x47: BEC off, limit 90
    {0x640,      0x47, 90, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x10000640, 0x47, 90, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234,     0x47, 90, 84, F, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // 0x53 and 0x54: BEC off
    {0x600,      0x53, 655, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x900,      0x53, 140, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1200,     0x53, 180, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x60A,      0x53, 655, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x90A,      0x53, 120, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x120A,     0x53, 150, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x120C,     0x53, 230, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x60B,      0x54, 655, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x90B,      0x54, 120, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x120B,     0x54, 150, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x120F,     0x54, 300, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1340,     0x54, 190, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x134A,     0x53, 160, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x10001340, 0x53, 190, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234,     0x54, 655, 84, F, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // 0x56: BEC on; hexadecimal fallback without a box
    {0x13A1, 0x56, 210, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x56, 655, 84, N, false, K, K, 1, false, false, false, FwName::HexText, "1A2B"},
    // 0x57 and 0x58: BEC on
    {0x13A1, 0x57, 230, 84,  N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x13A3, 0x57, 230, 123, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1051, 0x58, 180, 84,  N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1053, 0x58, 180, 123, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1551, 0x57, 260, 84,  N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1553, 0x57, 260, 123, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1251, 0x58, 200, 84,  N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1253, 0x58, 200, 123, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x58, 655, 84,  N, false, K, K, 1, false, false, false, FwName::HexText, "1A2B"},
    // 0x100
    {0x1853, 0x100, 250, 123, N, true, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x100, 655, 84,  K, false, K, K, 1, false, false, false, FwName::HexText, "1A2B"},
    // 0x134: its own row, then the rows of 0x135, and 0x135's fallback
    {0x2050, 0x134, 280, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x2051, 0x134, 280, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1000F0C0, 0x134, 300, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x134, 655, 84, K, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // 0x135 and 0x136
    {0x2051,     0x135, 280, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x2551,     0x135, 400, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x2050,     0x135, 280, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1650,     0x136, 240, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1651,     0x136, 240, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x165F,     0x135, 180, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x3250,     0x135, 500, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x3251,     0x136, 500, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x165A,     0x135, 200, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x165B,     0x136, 200, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1000F0C0, 0x135, 300, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234,     0x136, 655, 84, K, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // 0x137: factor 2 and regenerative braking
    {0x2551,     0x137, 420, 84, N, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x2550,     0x137, 420, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x4050,     0x137, 640, 84, F, false, K, K, 2, false, false, false, FwName::Model, nullptr},
    {0x10002550, 0x137, 400, 84, F, false, K, K, 1, true, false, false, FwName::Model, nullptr},
    {0x10004050, 0x137, 650, 84, F, false, K, K, 2, true, false, false, FwName::Model, nullptr},
    {0x10002551, 0x137, 400, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234,     0x137, 655, 84, K, false, K, K, 1, false, false, false, FwName::HexText, "1A2B"},
    // 0x141
    {0x2653, 0x141, 420, 123, N, true, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x141, 655, 84,  K, false, K, K, 1, false, false, false, FwName::HexText, "1A2B"},
    // 0x8110: BEC off
    {0x2000, 0x8110, 260, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1600, 0x8110, 200, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x160F, 0x8110, 165, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x3200, 0x8110, 400, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x160A, 0x8110, 200, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x160B, 0x8110, 200, 84, F, false, K, K, 1, false, false, false, FwName::Model, nullptr},
    {0x1234, 0x8110, 655, 84, F, false, K, K, 1, false, false, true, FwName::BoardText, nullptr},
    // any other family: the box, reversing box on, mode radio off, hex text
    {0x1234, 0x999, 655, 84, K, false, N, F, 1, false, false, true, FwName::HexText, "1A2B"},
    {0x1853, 0x101, 655, 84, K, false, N, F, 1, false, false, true, FwName::HexText, "1A2B"},
};
// clang-format on

std::string Describe(std::uint32_t type, std::uint32_t variant)
{
    // The longest result is 34 characters, with eight hexadecimal digits for each number, plus the
    // terminating zero. snprintf would cut a longer text off rather than write past the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "type 0x%X variant 0x%X", type, variant);
    return buf;
}

// Compares one answer with its row, for the plain lookup and for the one with bit 31 set. The
// EXPECT checks carry on after a mismatch, so one run shows every wrong column of a row. The
// function must return void because it uses ASSERT_FALSE, and that assertion leaves only this
// function: the caller goes on with the next row.
void ExpectFwCase(const FwCase& c, const FwTypeAnswer& a)
{
    const TypeSettings s = a.Settings();
    EXPECT_EQ(a.CurLimitMax(), c.limit);
    EXPECT_EQ(a.BecSliderMax(), c.slider);
    EXPECT_EQ(s.bec, c.bec);
    EXPECT_EQ(s.fan, c.fan);
    EXPECT_EQ(s.enaRev, c.rev);
    EXPECT_EQ(s.modeRadio, c.mode);
    EXPECT_EQ(a.CurLimitFakt(), c.fakt);
    EXPECT_EQ(s.rekupPossible, c.rekup);
    EXPECT_EQ(s.untickPreserve, c.untick);
    EXPECT_EQ(a.notification, c.note);
    EXPECT_EQ(a.nameKind, c.kind);
    // Derived from the kind instead of having a column of its own: a model name or a name taken
    // from the hardware counts as a match, while the "Unknown", board and hexadecimal texts do
    // not. No row of the table has the kind Hardware; the telemetry module test covers that one.
    EXPECT_EQ(a.matched, c.kind == FwName::Model || c.kind == FwName::Hardware);
    // Most names are not spelled out in the table, so a wrong but non-empty model name passes
    // here. The test of one name per row catches names that were swapped into a duplicate.
    if (c.text)
        EXPECT_EQ(a.text, c.text);
    else
        EXPECT_FALSE(a.text.empty());
    if (c.kind == FwName::BoardText) {
        // back() on an empty string is undefined, and the EXPECT_FALSE above does not stop the
        // function, so this has to be an ASSERT.
        ASSERT_FALSE(a.text.empty());
        EXPECT_EQ(a.text.back(), '?') << "a board text of the firmware lookup ends in a question mark";
    }
}

// Sends every row through the lookup with the same connected controller. Its HW_Type 0x1A2B
// differs from every type in the table, so an expected "1A2B" can only have come from the header
// and not from the looked-up type.
TEST(ControllerTypes, FirmwareLookupEveryRowWithItsSettingsAndNameOrFallback)
{
    for (const FwCase& c : kFwCases) {
        // Adds type and variant to each failure message inside the loop, since the checks
        // themselves sit in a helper and would otherwise not tell which row failed.
        SCOPED_TRACE(Describe(c.type, c.variant));
        ExpectFwCase(c, LookupFirmwareType(c.type, c.variant, kConnected));
    }
}

// Repeats the rows of every family but 0 with bit 31 set in the variant, so that 0x8110 is looked
// up as 0x80008110, and expects the same answer. The hardware lookup behaves differently: there
// 0x80000019 is no longer 0x19.
TEST(ControllerTypes, FirmwareLookupIgnoresBit31OfTheVariant)
{
    for (const FwCase& c : kFwCases) {
        if (c.variant == 0)
            continue;  // family 0 names the telemetry module from bit 31, below
        SCOPED_TRACE(Describe(c.type, c.variant | 0x80000000u));
        // The plain answer is fetched as well because the row alone cannot tell whether the names
        // agree; ExpectFwCase only asks most of them to be non-empty.
        const FwTypeAnswer plain = LookupFirmwareType(c.type, c.variant, kConnected);
        const FwTypeAnswer high = LookupFirmwareType(c.type, c.variant | 0x80000000u, kConnected);
        ExpectFwCase(c, high);
        EXPECT_EQ(high.text, plain.text);
    }
    // An example: the fan model of family 0x100 behind bit 31.
    const FwTypeAnswer a = LookupFirmwareType(0x1853, 0x80000100, kConnected);
    // These three values tell the model row from the fallback of family 0x100, which expects no
    // fan, a slider of 84 and a limit of 655. A lookup that missed the family because of bit 31
    // would fail all of them.
    EXPECT_TRUE(a.Settings().fan);
    EXPECT_EQ(a.BecSliderMax(), 123);
    EXPECT_EQ(a.CurLimitMax(), 250);
}

// In family 0, bit 31 of the variant decides where the name of type 0x50000000 comes from: set, it
// is the hardware name of the connected header; clear, it is the fixed "Kivo".
TEST(ControllerTypes, TelemetryModuleIsNamedFromTheHardwareWhenBit31IsSet)
{
    // The version holds 1 in its upper 16 bits, which is where the hardware lookup reads the
    // module's version.
    const Boot_Header_t module = Hw(0x50000000, 0, 0x10000);
    const FwTypeAnswer a = LookupFirmwareType(0x50000000, 0x80000000, module);
    EXPECT_EQ(a.nameKind, FwName::Hardware);
    EXPECT_EQ(a.text, HardwareTypeName(module));
    // Makes sure that the two sources can be told apart. If the hardware name were plain "Kivo"
    // too, the comparison with HardwareTypeName would hold whichever way the lookup went.
    EXPECT_NE(a.text, "Kivo");
    EXPECT_TRUE(a.Settings().untickPreserve);
    // Without bit 31 it is "Kivo" whatever the hardware header says.
    EXPECT_EQ(LookupFirmwareType(0x50000000, 0, module).text, "Kivo");
}

// Checks the names without spelling them out: they must be unique inside a family, equal where two
// variants share their rows, and different where a family has a row of its own.
TEST(ControllerTypes, FirmwareModelNamesAreOnePerRow)
{
    // Two rows of the same family never share a name ...
    std::map<std::uint32_t, std::set<std::string>> byFamily;
    for (const FwCase& c : kFwCases) {
        // Fallbacks are left out, since their texts are not tied to one type.
        if (c.kind != FwName::Model)
            continue;
        const std::string name = LookupFirmwareType(c.type, c.variant, kConnected).text;
        // Variants that share their rows are folded into one family, so 0x60B under 0x54 is also
        // compared with 0x600 under 0x53. A shared row may therefore stand in kFwCases under only
        // one of the two variants; listed under both, it would be reported as a duplicate. Family
        // 0x134 is not folded into 0x135, because the table lists 0x2051 and 0x1000F0C0 under
        // both.
        std::uint32_t fam = c.variant;
        if (fam == 0x54) fam = 0x53;
        if (fam == 0x58) fam = 0x57;
        if (fam == 0x136) fam = 0x135;
        // insert() reports false in second when the name is already in the set. The family in the
        // message is printed in decimal, so 0x53 appears as 83.
        EXPECT_TRUE(byFamily[fam].insert(name).second) << "name " << name << " used twice in family " << fam;
    }
    // ... the same row of a shared family has one name ...
    EXPECT_EQ(LookupFirmwareType(0x600, 0x53, kConnected).text, LookupFirmwareType(0x600, 0x54, kConnected).text);
    // The table lists 0x1651 only under 0x136, so this is where its lookup under 0x135 is tested.
    EXPECT_EQ(LookupFirmwareType(0x1651, 0x135, kConnected).text, LookupFirmwareType(0x1651, 0x136, kConnected).text);
    // ... family 0x134 falls through to the rows of 0x135 ...
    EXPECT_EQ(LookupFirmwareType(0x2551, 0x134, kConnected).text, LookupFirmwareType(0x2551, 0x135, kConnected).text);
    // ... but 0x2050 has a row of its own there: same settings, another name.
    const FwTypeAnswer a134 = LookupFirmwareType(0x2050, 0x134, kConnected);
    const FwTypeAnswer a135 = LookupFirmwareType(0x2050, 0x135, kConnected);
    // The names have to differ for the row of 0x134 to show at all: the limit of 280 and BEC off
    // are the same in both families, so a fall-through to 0x135 would only be noticed by its name.
    EXPECT_NE(a134.text, a135.text);
    EXPECT_EQ(a134.CurLimitMax(), a135.CurLimitMax());
    EXPECT_EQ(a134.Settings().bec, a135.Settings().bec);
}

// Pins the exact format of the hexadecimal texts: capital letters, no leading zeros, all 32 bits.
// The firmware lookup shows the bare number, the hardware lookup puts "nk:" or "ko" in front.
TEST(ControllerTypes, HexFallbacksShowTheConnectedHardwareType)
{
    // The text is the header's HW_Type, not the looked-up type.
    EXPECT_EQ(LookupFirmwareType(0x1234, 0x137, Hw(0x1A2B)).text, "1A2B");
    // One digit stays one digit; there is no padding to four or eight places.
    EXPECT_EQ(LookupFirmwareType(0x1234, 0x137, Hw(0x7)).text, "7");
    EXPECT_EQ(LookupFirmwareType(0x1234, 0x999, Hw(0xABCDEF01)).text, "ABCDEF01");
    EXPECT_EQ(LookupHardwareType(0x35, 0x999, 0, 0x35).text, "nk:35");
    // Same type and variant as the line before, but another fourth argument. Only the text
    // changes, which shows that the number comes from that argument and not from the type being
    // looked up.
    EXPECT_EQ(LookupHardwareType(0x35, 0x999, 0, 0x1A2B).text, "nk:1A2B");
    // A known variant with an unlisted type gives "ko" without a colon, an unknown variant gives
    // "nk:" with one.
    EXPECT_EQ(LookupHardwareType(0x999, 0x100, 0, 0x1A2B).text, "ko1A2B");
    EXPECT_EQ(LookupHardwareType(0x999, 0x0, 0, 0xC).text, "koC");
}

// A row of the hardware lookup: two arguments and the three parts of the answer that the test
// compares. As in FwCase, the rows are filled by position.
struct HwCase {
    std::uint32_t type;
    std::uint32_t variant;
    HwName kind;
    // In this table it is true only for 0xC0000000. The firmware lookup also expects it for
    // 0xD0000000, so the two tables must not be aligned with each other here.
    bool untick;
    const char* text;  // expected text; nullptr: a name or board text
};

// clang-format off
constexpr HwCase kHwCases[] = {
    {0xC0000000, 0x0, HwName::Model, true, nullptr},
    {0xD0000000, 0x0, HwName::Model, false, nullptr},
    {0x12345678, 0x0, HwName::KoText, false, "ko1A2B"},
    {0x80000030, 0x18, HwName::Model, false, nullptr},
    {0x35, 0x19, HwName::Model, false, nullptr},
    {0x36, 0x19, HwName::BoardText, false, nullptr},
    {0x80000060, 0x43, HwName::Model, false, nullptr},
    {0x80000090, 0x43, HwName::Model, false, nullptr},
    {0x60, 0x43, HwName::BoardText, false, nullptr},
    {0x65, 0x44, HwName::Model, false, nullptr},
    {0x80000065, 0x44, HwName::Model, false, nullptr},
    {0x66, 0x44, HwName::BoardText, false, nullptr},
    {0x95, 0x45, HwName::Model, false, nullptr},
    {0x80000135, 0x45, HwName::Model, false, nullptr},
    {0x135, 0x45, HwName::BoardText, false, nullptr},
    {0x64, 0x47, HwName::Model, false, nullptr},
    {0x65, 0x47, HwName::BoardText, false, nullptr},
    {0x80000060, 0x53, HwName::Model, false, nullptr},
    {0x90, 0x54, HwName::Model, false, nullptr},
    {0x120, 0x53, HwName::Model, false, nullptr},
    {0x122, 0x54, HwName::Model, false, nullptr},
    {0x60, 0x53, HwName::BoardText, false, nullptr},
    {0x85, 0x56, HwName::Model, false, nullptr},
    {0x105, 0x57, HwName::Model, false, nullptr},
    {0x155, 0x58, HwName::Model, false, nullptr},
    {0x125, 0x10057, HwName::Model, false, nullptr},
    {0x20085, 0x10058, HwName::Model, false, nullptr},
    {0x20105, 0x56, HwName::Model, false, nullptr},
    {0x20155, 0x57, HwName::Model, false, nullptr},
    {0x20125, 0x58, HwName::Model, false, nullptr},
    {0x86, 0x10058, HwName::BoardText, false, nullptr},
    {0x185, 0x100, HwName::Model, false, nullptr},
    {0x186, 0x100, HwName::KoText, false, "ko1A2B"},
    {0x205, 0x134, HwName::Model, false, nullptr},
    {0x165, 0x134, HwName::BoardText, false, nullptr},
    {0x205, 0x135, HwName::Model, false, nullptr},
    {0x165, 0x135, HwName::Model, false, nullptr},
    {0x206, 0x135, HwName::BoardText, false, nullptr},
    {0x205, 0x136, HwName::Model, false, nullptr},
    {0x165, 0x136, HwName::BoardText, false, nullptr},
    {0x255, 0x137, HwName::Model, false, nullptr},
    {0x405, 0x139, HwName::Model, false, nullptr},
    {0x255, 0x140, HwName::Model, false, nullptr},
    {0x256, 0x140, HwName::KoText, false, "ko1A2B"},
    {0x265, 0x141, HwName::Model, false, nullptr},
    {0x266, 0x141, HwName::KoText, false, "ko1A2B"},
    {0x80000060, 0x8000, HwName::Model, false, nullptr},
    {0x60, 0x8000, HwName::KoText, false, "ko1A2B"},
    {0x80000160, 0x8110, HwName::Model, false, nullptr},
    {0x160, 0x8110, HwName::Model, false, nullptr},
    {0x40000160, 0x8110, HwName::Model, false, nullptr},
    {0x80000320, 0x8110, HwName::Model, false, nullptr},
    {0x320, 0x8110, HwName::Model, false, nullptr},
    {0x81000160, 0x8110, HwName::Model, false, nullptr},
    {0x80000001, 0x8110, HwName::Model, false, nullptr},
    {0x121, 0x8110, HwName::Model, false, nullptr},
    {0x1, 0x8110, HwName::BoardText, false, nullptr},
    {0x134, 0x10054, HwName::Model, false, nullptr},
    {0x135, 0x10054, HwName::BoardText, false, nullptr},
    {0x35, 0x999, HwName::NkText, false, "nk:1A2B"},
    // the whole variant counts: bit 31 makes another variant
    {0x35, 0x80000019, HwName::NkText, false, "nk:1A2B"},
    {0x185, 0x80000100, HwName::NkText, false, "nk:1A2B"},
};
// clang-format on

TEST(ControllerTypes, HardwareLookupEveryListedTypeAndFallback)
{
    // Collects the model names per variant while the loop runs. The counts at the end then show
    // that no two types of a checked variant share a name.
    std::map<std::uint32_t, std::set<std::string>> namesByVariant;
    for (const HwCase& c : kHwCases) {
        SCOPED_TRACE(Describe(c.type, c.variant));
        // Version and connected type are the same for all rows. 0x1A2B again differs from every
        // listed type, so the "ko1A2B" and "nk:1A2B" texts prove their source.
        const HwTypeAnswer a = LookupHardwareType(c.type, c.variant, 0x10000, 0x1A2B);
        EXPECT_EQ(a.nameKind, c.kind);
        EXPECT_EQ(a.untickPreserve, c.untick);
        if (c.text) {
            EXPECT_EQ(a.text, c.text);
        } else {
            // Guards back() in the next line. Unlike in ExpectFwCase, this assertion stands in the
            // test body itself, so a failure ends the whole test and not just the row.
            ASSERT_FALSE(a.text.empty());
            EXPECT_NE(a.text.back(), '?') << "board texts of the hardware lookup have no question mark";
        }
        // Board texts and the "ko" and "nk:" texts stay out of the sets; otherwise the fallback
        // row 0x1 of variant 0x8110 would raise its count from 8 to 9.
        if (a.nameKind == HwName::Model)
            namesByVariant[c.variant].insert(a.text);
    }
    // Shared names where the table gives one name for two types.
    EXPECT_EQ(LookupHardwareType(0x80000030, 0x19, 0, 0).text, LookupHardwareType(0x35, 0x19, 0, 0).text);
    // 0x35 has no row under 0x18 in kHwCases, so its name there is only checked here.
    EXPECT_EQ(LookupHardwareType(0x80000030, 0x18, 0, 0).text, LookupHardwareType(0x35, 0x18, 0, 0).text);
    EXPECT_EQ(LookupHardwareType(0x65, 0x44, 0, 0).text, LookupHardwareType(0x80000065, 0x44, 0, 0).text);
    // Elsewhere every listed type of a variant has its own name.
    EXPECT_EQ(namesByVariant[0x8110].size(), 8u);
    // Two names come from the rows under 0x53 and two from those under 0x54; each variant keeps
    // its own set, and the sizes are added.
    EXPECT_EQ(namesByVariant[0x53].size() + namesByVariant[0x54].size(), 4u);
    EXPECT_EQ(namesByVariant[0x135].size(), 2u);
}

// The module's version is the upper half of the version number. Version 1 has a name of its own; 2
// and 0 stand for all others and share one.
TEST(ControllerTypes, TelemetryModuleVersions)
{
    const HwTypeAnswer v1 = LookupHardwareType(0x50000000, 0, 1u << 16, 0x50000000);
    // 0x1FFFF has all the low bits set and still 1 in the upper half, so it must give the same
    // name as 0x10000.
    const HwTypeAnswer v1b = LookupHardwareType(0x50000000, 0, (1u << 16) | 0xFFFF, 0x50000000);
    const HwTypeAnswer v2 = LookupHardwareType(0x50000000, 0, 2u << 16, 0x50000000);
    const HwTypeAnswer v0 = LookupHardwareType(0x50000000, 0, 0, 0x50000000);
    for (const HwTypeAnswer* a : {&v1, &v1b, &v2, &v0}) {
        EXPECT_EQ(a->nameKind, HwName::Model);
        EXPECT_TRUE(a->untickPreserve);
        // The full names are left open; they only have to contain "Kivo", and the comparisons
        // below say which of them are equal.
        EXPECT_NE(a->text.find("Kivo"), std::string::npos);
    }
    EXPECT_EQ(v1.text, v1b.text) << "the low 16 bits are not the module's version";
    EXPECT_NE(v1.text, v2.text);
    EXPECT_EQ(v2.text, v0.text) << "one name for every unknown version";
}

// For these variants the name depends on the variant alone, whatever type is passed.
TEST(ControllerTypes, ProgrammingAdaptersHaveANameForAnyType)
{
    const std::uint32_t variants[] = {0x40AC0B1, 0x90AC0B1, 0xF1, 0xF3, 0xF4, 0xF7};
    std::set<std::string> names;
    for (std::uint32_t v : variants) {
        SCOPED_TRACE(Describe(0, v));
        const std::string name = LookupHardwareType(0, v, 0, 0x1A2B).text;
        // Two of these types, 0x50000000 and 0xC0000000, have their own names and set
        // untickPreserve under variant 0. Here they must do neither, so the variant has to be
        // decided before the type.
        for (std::uint32_t type : {0x35u, 0x50000000u, 0xFFFFFFFFu, 0xC0000000u}) {
            const HwTypeAnswer a = LookupHardwareType(type, v, 0, 0x1A2B);
            EXPECT_EQ(a.nameKind, HwName::Model);
            EXPECT_EQ(a.text, name);
            EXPECT_FALSE(a.untickPreserve);
        }
        names.insert(name);
    }
    // A set drops duplicates, so six entries for six variants mean that no two adapters share a
    // name.
    EXPECT_EQ(names.size(), std::size(variants)) << "one name per adapter variant";
}

// Runs the test in both its forms, with separate numbers and with a header, and expects them to
// agree for every case and version.
TEST(ControllerTypes, SpeedcontrollerTest)
{
    struct Case {
        std::uint32_t type, variant;
        bool speedcontroller, untick;
    };
    // Only the pair of a listed type and variant exactly 0 is not a speed controller. The same
    // types with variant 1, 0x19 or bit 31 set are, and so is type 0. The two flags are
    // independent: 0xD0000000 is no speed controller, yet leaves untickPreserve false.
    const Case cases[] = {
        {0xC0000000, 0, false, true},  {0xD0000000, 0, false, false}, {0x50000000, 0, false, true},
        {0x12345678, 0, true, false},  {0x0, 0, true, false},         {0x50000000, 1, true, false},
        {0xC0000000, 0x19, true, false}, {0xD0000000, 0x80000000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.type, c.variant));
        // The version is passed through but must not change the answer, from 0 up to all bits set.
        for (std::uint32_t version : {0u, 0x10000u, 0xFFFFFFFFu}) {
            const SpeedcontrollerAnswer a = LookupSpeedcontroller(c.type, c.variant, version);
            EXPECT_EQ(a.speedcontroller, c.speedcontroller);
            EXPECT_EQ(a.untickPreserve, c.untick);
            EXPECT_EQ(IsSpeedcontrollerDevice(Hw(c.type, c.variant, version)), c.speedcontroller);
        }
    }
}

TEST(ControllerTypes, NameOnlyLookups)
{
    // The hardware name of a header, as the worker takes it.
    const Boot_Header_t vardo = Hw(0x255, 0x137);
    // The header supplies all four arguments of the full lookup: its type serves both as the type
    // to look up and as the number for the fallback texts.
    EXPECT_EQ(HardwareTypeName(vardo), LookupHardwareType(0x255, 0x137, 0, 0x255).text);
    EXPECT_EQ(HardwareTypeName(Hw(0x35, 0x999)), "nk:35");

    // An update file's name: the same text as the full lookup, and whether
    // the table asks for the box.
    const Boot_Header_t connected = Hw(0x405, 0x137);
    // The first two arguments describe the file and the header describes the connected controller.
    // The two differ on purpose here, 0x2551 against 0x405.
    const FwTypeName file = FirmwareTypeName(0x2551, 0x137, connected);
    EXPECT_EQ(file.text, LookupFirmwareType(0x2551, 0x137, connected).text);
    EXPECT_FALSE(file.notification);
    const FwTypeName unknownBoard = FirmwareTypeName(0x1234, 0x45, connected);
    EXPECT_TRUE(unknownBoard.notification);
    EXPECT_EQ(unknownBoard.text, LookupFirmwareType(0x1234, 0x45, connected).text);
    // The fallback shows the controller's 0x405, not the file's 0x1234.
    EXPECT_EQ(FirmwareTypeName(0x1234, 0x137, connected).text, "405");
}

}  // namespace
