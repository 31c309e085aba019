/*
 * Translates the numeric types and variants of devices into names, control settings and a yes or
 * no to being a speed controller, by searching constant tables. Each lookup first picks a group by
 * variant, then a row by type; when the group is known but the type is not, the group's fallback
 * supplies the text, and an unknown group gets a hexadecimal one. The firmware lookup leaves
 * settings in two layers, family and row, which Settings merges when asked. It can also call the
 * hardware lookup for a name. No state is changed, so the calls need no order.
 */
#include "ControllerTypes.h"

#include "NumberText.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>

namespace {

// A short list of ids (board families or hardware variants) that share one
// table entry.
struct IdSet {
    // Five is the capacity, and the Sarvik hardware group uses all of it. A sixth id would write
    // past the array, which the compiler rejects while evaluating the constexpr tables.
    std::uint32_t ids[5]{};
    std::size_t count = 0;
    constexpr IdSet(std::initializer_list<std::uint32_t> list)
    {
        for (std::uint32_t id : list)
            ids[count++] = id;
    }
    constexpr bool Has(std::uint32_t id) const
    {
        // Only the first `count` entries are compared. The unused ones are 0, and 0 is itself a
        // family id, so scanning all five would make nearly every set match it.
        for (std::size_t i = 0; i < count; ++i)
            if (ids[i] == id)
                return true;
        return false;
    }
};

// ---------------------------------------------------------------------------
// Firmware lookup: board family (fw_variant without bit 31), then the row of
// the firmware type.
// ---------------------------------------------------------------------------

constexpr std::uint32_t kVariantBit31 = 0x80000000u;

// One firmware type within a family. Types are compared whole, so 0x350 and 0x10000350 are two
// separate rows.
struct FwRow {
    std::uint32_t type;
    TypeSettings settings;
    const char* name;
    bool hardwareNameWithBit31 = false;  // named by the hardware lookup when bit 31 of the variant is set
};

// Chooses the answer for a known family with an unlisted type. Only BoardText also raises the
// notification; Unknown and HexText stay silent.
enum class FwFallback : std::uint8_t { Unknown, BoardText, HexText };

struct FwFamily {
    IdSet families;
    // Applies to every type of the family, including one without a row, so an unlisted type still
    // gets these settings.
    TypeSettings common;
    std::span<const FwRow> rows;
    std::span<const FwRow> moreRows;  // tested after `rows` (a family that shares another's rows)
    FwFallback fallback;
    // Null for families with another fallback, so it may be read only when the fallback is
    // BoardText.
    const char* boardText;            // BoardText: names the family, ends in '?'
};

constexpr EnableSetting On = EnableSetting::On;
constexpr EnableSetting Off = EnableSetting::Off;

// Programming devices and the telemetry module.
constexpr FwRow kFw0[] = {
    {0xC0000000u, {.untickPreserve = true}, "Velorin Link C"},
    {0xD0000000u, {.untickPreserve = true}, "Velorin Link D"},
    {0x50000000u, {.untickPreserve = true}, "Kivo", true},
};

constexpr FwRow kFw19[] = {
    {0x350u, {.curLimitMax = 60, .bec = On, .enaRev = Off}, "Lumo 35"},
    {0x10000350u, {.curLimitMax = 60, .bec = On, .enaRev = On, .modeRadio = Off}, "Lumo 35 R"},
};

constexpr FwRow kFw43[] = {
    {0x650u, {}, "Tarvo 65"},
    {0x750u, {}, "Tarvo 75"},
    {0x950u, {}, "Tarvo 95"},
};

// The family's values in kFwFamilies fill in what a row leaves out: type 0x850 has no settings
// here and still gets a limit of 110 and bec On.
constexpr FwRow kFw44[] = {
    {0x650u, {.curLimitMax = 110}, "Tarvo 65 B"},
    {0x850u, {}, "Tarvo 85 B"},
    {0x65Au, {}, "Tarvo 65 B-LV"},
    {0x65Bu, {}, "Tarvo 65 B-HV"},
};

constexpr FwRow kFw45[] = {
    {0x950u, {.curLimitMax = 160}, "Haldo 95"},
    {0x1350u, {.curLimitMax = 200}, "Haldo 135"},
    {0x95Bu, {.curLimitMax = 150}, "Haldo 95 HV"},
    {0x135Bu, {.curLimitMax = 170}, "Haldo 135 HV"},
};

constexpr FwRow kFw47[] = {
    {0x640u, {.curLimitMax = 90}, "Mivo 64"},
    {0x10000640u, {.curLimitMax = 90}, "Mivo 64 R"},
};

constexpr FwRow kFw53[] = {
    {0x600u, {}, "Orsen 60"},
    {0x900u, {.curLimitMax = 140}, "Orsen 90"},
    {0x1200u, {.curLimitMax = 180}, "Orsen 120"},
    {0x60Au, {}, "Orsen 60 LV"},
    {0x90Au, {.curLimitMax = 120}, "Orsen 90 LV"},
    {0x120Au, {.curLimitMax = 150}, "Orsen 120 LV"},
    {0x120Cu, {.curLimitMax = 230}, "Orsen 120 C"},
    {0x60Bu, {}, "Orsen 60 HV"},
    {0x90Bu, {.curLimitMax = 120}, "Orsen 90 HV"},
    {0x120Bu, {.curLimitMax = 150}, "Orsen 120 HV"},
    {0x120Fu, {.curLimitMax = 300}, "Orsen 120 F"},
    {0x1340u, {.curLimitMax = 190}, "Orsen 134"},
    {0x134Au, {.curLimitMax = 160}, "Orsen 134 LV"},
    {0x10001340u, {.curLimitMax = 190}, "Orsen 134 R"},
};

constexpr FwRow kFw56[] = {
    {0x13A1u, {.curLimitMax = 210}, "Sarvik 130"},
};

constexpr FwRow kFw57[] = {
    {0x13A1u, {.curLimitMax = 230}, "Sarvik 130 B"},
    {0x13A3u, {.curLimitMax = 230, .becSlider123 = true}, "Sarvik 130 B-HV"},
    {0x1051u, {.curLimitMax = 180}, "Sarvik 100 B"},
    {0x1053u, {.curLimitMax = 180, .becSlider123 = true}, "Sarvik 100 B-HV"},
    {0x1551u, {.curLimitMax = 260}, "Sarvik 150 B"},
    {0x1553u, {.curLimitMax = 260, .becSlider123 = true}, "Sarvik 150 B-HV"},
    {0x1251u, {.curLimitMax = 200}, "Sarvik 120 B"},
    {0x1253u, {.curLimitMax = 200, .becSlider123 = true}, "Sarvik 120 B-HV"},
};

constexpr FwRow kFw100[] = {
    {0x1853u, {.curLimitMax = 250, .becSlider123 = true, .bec = On, .fan = true}, "Fenra 185"},
};

// Type 0x2050 is also in kFw135 under another name. Family 0x134 tests this table first and so
// answers "Quenta 200 A", while 0x2051 is found only in the shared rows.
constexpr FwRow kFw134[] = {
    {0x2050u, {.curLimitMax = 280, .bec = Off}, "Quenta 200 A"},
};

constexpr FwRow kFw135[] = {
    {0x2051u, {.curLimitMax = 280, .bec = On}, "Quenta 200 B"},
    {0x2551u, {.curLimitMax = 400, .bec = On}, "Quenta 250 B"},
    {0x2050u, {.curLimitMax = 280, .bec = Off}, "Quenta 200"},
    {0x1650u, {.curLimitMax = 240, .bec = Off}, "Quenta 160"},
    {0x1651u, {.curLimitMax = 240, .bec = On}, "Quenta 160 B"},
    {0x165Fu, {.curLimitMax = 180, .bec = Off}, "Quenta 160 F"},
    {0x3250u, {.curLimitMax = 500, .bec = Off}, "Quenta 320"},
    {0x3251u, {.curLimitMax = 500, .bec = Off}, "Quenta 320 S"},
    {0x165Au, {.curLimitMax = 200, .bec = Off}, "Quenta 160 LV"},
    {0x165Bu, {.curLimitMax = 200, .bec = Off}, "Quenta 160 HV"},
    {0x1000F0C0u, {.curLimitMax = 300, .bec = Off}, "Quenta Pro"},
};

// curLimitFakt is given only for the two rows with 2; for the others CurLimitFakt answers 1.
constexpr FwRow kFw137[] = {
    {0x2551u, {.curLimitMax = 420, .bec = On}, "Vardo 250 B"},
    {0x2550u, {.curLimitMax = 420, .bec = Off}, "Vardo 250"},
    {0x4050u, {.curLimitMax = 640, .bec = Off, .curLimitFakt = 2}, "Vardo 400"},
    {0x10002550u, {.curLimitMax = 400, .bec = Off, .rekupPossible = true}, "Vardo 250 R"},
    {0x10004050u, {.curLimitMax = 650, .bec = Off, .curLimitFakt = 2, .rekupPossible = true}, "Vardo 400 R"},
    {0x10002551u, {.curLimitMax = 400, .bec = Off}, "Vardo 250 RB"},
};

constexpr FwRow kFw141[] = {
    {0x2653u, {.curLimitMax = 420, .becSlider123 = true, .bec = On, .fan = true}, "Ilvar 265"},
};

constexpr FwRow kFw8110[] = {
    {0x2000u, {.curLimitMax = 260}, "Ostra 200"},
    {0x1600u, {.curLimitMax = 200}, "Ostra 160"},
    {0x160Fu, {.curLimitMax = 165}, "Ostra 160 F"},
    {0x3200u, {.curLimitMax = 400}, "Ostra 320"},
    {0x160Au, {.curLimitMax = 200}, "Ostra 160 LV"},
    {0x160Bu, {.curLimitMax = 200}, "Ostra 160 HV"},
};

constexpr const char* kQuentaBoard = "Quenta-Serie?";

// The first family holding the id wins, and no id appears twice. Ids are written without bit 31,
// because LookupFirmwareType clears it before comparing.
constexpr FwFamily kFwFamilies[] = {
    {{0x0}, {}, kFw0, {}, FwFallback::Unknown, nullptr},
    {{0x19}, {}, kFw19, {}, FwFallback::BoardText, "Lumo-Serie?"},
    {{0x43}, {.curLimitMax = 110}, kFw43, {}, FwFallback::BoardText, "Tarvo-Serie?"},
    {{0x44}, {.curLimitMax = 110, .bec = On}, kFw44, {}, FwFallback::BoardText, "Tarvo-B-Serie?"},
    {{0x45}, {.bec = On}, kFw45, {}, FwFallback::BoardText, "Haldo-Serie?"},
    {{0x47}, {.curLimitMax = 90, .bec = Off}, kFw47, {}, FwFallback::BoardText, "Mivo-Serie?"},
    {{0x53, 0x54}, {.bec = Off}, kFw53, {}, FwFallback::BoardText, "Orsen-Serie?"},
    {{0x56}, {.bec = On}, kFw56, {}, FwFallback::HexText, nullptr},
    {{0x57, 0x58}, {.bec = On}, kFw57, {}, FwFallback::HexText, nullptr},
    {{0x100}, {}, kFw100, {}, FwFallback::HexText, nullptr},
    {{0x134}, {}, kFw134, kFw135, FwFallback::BoardText, kQuentaBoard},
    {{0x135, 0x136}, {}, kFw135, {}, FwFallback::BoardText, kQuentaBoard},
    {{0x137}, {}, kFw137, {}, FwFallback::HexText, nullptr},
    {{0x141}, {}, kFw141, {}, FwFallback::HexText, nullptr},
    {{0x8110}, {.bec = Off}, kFw8110, {}, FwFallback::BoardText, "Ostra-Serie?"},
};

// Any other family: the notification, reversing box enabled, mode radio
// box disabled, the hexadecimal text.
constexpr TypeSettings kOtherFamilySettings{.enaRev = EnableSetting::On, .modeRadio = EnableSetting::Off};

// Returns a pointer into a constant table, or null if the type is not listed or the span is empty.
// The empty case lets families without moreRows go through the same second search.
const FwRow* FindRow(std::span<const FwRow> rows, std::uint32_t type)
{
    for (const FwRow& row : rows)
        if (row.type == type)
            return &row;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Hardware lookup: the whole variant, then the hardware type.
// ---------------------------------------------------------------------------

struct HwRow {
    std::uint32_t type;
    const char* name;
    bool untickPreserve = false;
    // Null for rows whose name does not depend on the version; LookupHardwareType tests it before
    // comparing versions.
    const char* nameUnknownVersion = nullptr;  // the module: name when hw_version / 65536 is not 1
};

// Answer for a known variant with no matching row. AnyType counts as a recognised model, the other
// two do not.
enum class HwFallback : std::uint8_t { BoardText, KoText, AnyType };

struct HwVariantGroup {
    IdSet variants;
    std::span<const HwRow> rows;
    HwFallback fallback;
    // Null for KoText groups, whose text is built from the header's hardware type instead.
    const char* text;  // BoardText: names the family; AnyType: the adapter's name
};

constexpr HwRow kHw0[] = {
    {0xC0000000u, "Velorin Link C", true},
    {0xD0000000u, "Velorin Link D"},
    {0x50000000u, "Kivo V1", true, "Kivo (Version unbekannt)"},
};
constexpr HwRow kHw19[] = {
    {0x80000030u, "Lumo 35"},
    {0x35u, "Lumo 35"},
};
constexpr HwRow kHw43[] = {
    {0x80000060u, "Tarvo 60"},
    {0x80000090u, "Tarvo 90"},
};
constexpr HwRow kHw44[] = {
    {0x65u, "Tarvo 65 B"},
    {0x80000065u, "Tarvo 65 B"},
};
constexpr HwRow kHw45[] = {
    {0x95u, "Haldo 95"},
    {0x80000135u, "Haldo 135"},
};
constexpr HwRow kHw47[] = {
    {0x64u, "Mivo 64"},
};
constexpr HwRow kHw53[] = {
    {0x80000060u, "Orsen 60"},
    {0x90u, "Orsen 90"},
    {0x120u, "Orsen 120"},
    {0x122u, "Orsen 122"},
};
constexpr HwRow kHw57[] = {
    {0x85u, "Sarvik 85"},
    {0x105u, "Sarvik 105"},
    {0x155u, "Sarvik 155"},
    {0x125u, "Sarvik 125"},
    {0x20085u, "Sarvik 85 HV"},
    {0x20105u, "Sarvik 105 HV"},
    {0x20155u, "Sarvik 155 HV"},
    {0x20125u, "Sarvik 125 HV"},
};
constexpr HwRow kHw100[] = {
    {0x185u, "Fenra 185"},
};
// Type 0x205 occurs under variants 0x134, 0x135 and 0x136 with a different name each time, so a
// type means nothing without its variant.
constexpr HwRow kHw134[] = {
    {0x205u, "Quenta 200 A"},
};
constexpr HwRow kHw135[] = {
    {0x205u, "Quenta 200"},
    {0x165u, "Quenta 160"},
};
constexpr HwRow kHw136[] = {
    {0x205u, "Quenta 200 C"},
};
constexpr HwRow kHw137[] = {
    {0x255u, "Vardo 250"},
    {0x405u, "Vardo 400"},
};
constexpr HwRow kHw141[] = {
    {0x265u, "Ilvar 265"},
};
constexpr HwRow kHw8000[] = {
    {0x80000060u, "Nerva 60"},
};
// Several types differ only in their high bits, such as 0x160, 0x80000160 and 0x40000160. No bit
// is masked from the type, so each needs its own row.
constexpr HwRow kHw8110[] = {
    {0x80000160u, "Ostra 160"},
    {0x160u, "Ostra 160 S"},
    {0x40000160u, "Ostra 160 T"},
    {0x80000320u, "Ostra 320"},
    {0x320u, "Ostra 320 S"},
    {0x81000160u, "Ostra 160 X"},
    {0x80000001u, "Ostra Basis"},
    {0x121u, "Ostra 120"},
};
constexpr HwRow kHw10054[] = {
    {0x134u, "Orsen 134"},
};

// Variants are matched whole, unlike the firmware families: 0x54 and 0x10054 belong to different
// groups, and a variant with bit 31 set would match none of these.
constexpr HwVariantGroup kHwVariants[] = {
    {{0x0}, kHw0, HwFallback::KoText, nullptr},
    {{0x18, 0x19}, kHw19, HwFallback::BoardText, "Lumo-Serie"},
    {{0x43}, kHw43, HwFallback::BoardText, "Tarvo-Serie"},
    {{0x44}, kHw44, HwFallback::BoardText, "Tarvo-B-Serie"},
    {{0x45}, kHw45, HwFallback::BoardText, "Haldo-Serie"},
    {{0x47}, kHw47, HwFallback::BoardText, "Mivo-Serie"},
    {{0x53, 0x54}, kHw53, HwFallback::BoardText, "Orsen-Serie"},
    {{0x56, 0x57, 0x58, 0x10057, 0x10058}, kHw57, HwFallback::BoardText, "Sarvik-Serie"},
    {{0x100}, kHw100, HwFallback::KoText, nullptr},
    {{0x134}, kHw134, HwFallback::BoardText, "Quenta-Serie A"},
    {{0x135}, kHw135, HwFallback::BoardText, "Quenta-Serie"},
    {{0x136}, kHw136, HwFallback::BoardText, "Quenta-Serie C"},
    {{0x137, 0x139, 0x140}, kHw137, HwFallback::KoText, nullptr},
    {{0x141}, kHw141, HwFallback::KoText, nullptr},
    {{0x8000}, kHw8000, HwFallback::KoText, nullptr},
    {{0x8110}, kHw8110, HwFallback::BoardText, "Ostra-Serie"},
    {{0x10054}, kHw10054, HwFallback::BoardText, "Orsen-X-Serie"},
    // Programming adapters: one name per variant, whatever the type.
    {{0x40AC0B1}, {}, HwFallback::AnyType, "Velorin USB-Adapter"},
    {{0x90AC0B1}, {}, HwFallback::AnyType, "Velorin USB-Adapter II"},
    {{0xF1}, {}, HwFallback::AnyType, "Velorin Prog-Box 1"},
    {{0xF3}, {}, HwFallback::AnyType, "Velorin Prog-Box 3"},
    {{0xF4}, {}, HwFallback::AnyType, "Velorin Prog-Box 4"},
    {{0xF7}, {}, HwFallback::AnyType, "Velorin Prog-Box 7"},
};

// Dividing by 65536 keeps the upper 16 bits. Version 65538 gives 1 and the name "Kivo V1"; 131072
// gives 2 and the name for an unknown version.
constexpr std::uint32_t kModuleVersion1 = 1;  // hw_version / 65536 of the module's first version

// ---------------------------------------------------------------------------
// Speed-controller test: the devices without a configuration record.
// ---------------------------------------------------------------------------

struct NonSpeedcontroller {
    std::uint32_t type;
    bool untickPreserve;
};

// These types count only together with variant 0. Their untickPreserve values equal those of the
// same types in kHw0.
constexpr NonSpeedcontroller kNonSpeedcontrollers[] = {
    {0xC0000000u, true},   // programming device
    {0xD0000000u, false},  // another programming device
    {0x50000000u, true},   // the telemetry module Kivo
};

}  // namespace

// Lays the row over the family. For numbers, 0 means not given; for EnableSetting, Keep does, so a
// row can turn a family's On into Off. The plain flags are joined with "or", so a row can add one
// but cannot take it back.
TypeSettings FwTypeAnswer::Settings() const
{
    TypeSettings s = family;
    if (row.curLimitMax)
        s.curLimitMax = row.curLimitMax;
    s.becSlider123 = s.becSlider123 || row.becSlider123;
    if (row.bec != EnableSetting::Keep)
        s.bec = row.bec;
    s.fan = s.fan || row.fan;
    if (row.enaRev != EnableSetting::Keep)
        s.enaRev = row.enaRev;
    if (row.modeRadio != EnableSetting::Keep)
        s.modeRadio = row.modeRadio;
    if (row.curLimitFakt)
        s.curLimitFakt = row.curLimitFakt;
    s.rekupPossible = s.rekupPossible || row.rekupPossible;
    s.untickPreserve = s.untickPreserve || row.untickPreserve;
    return s;
}

// Falls back to the layout's maximum when neither layer gives a limit. Family 0x43 with type 0x650
// answers 110 from the family, while type 0x650 in family 0x44 takes 110 from its own row.
int FwTypeAnswer::CurLimitMax() const
{
    const TypeSettings s = Settings();
    return s.curLimitMax ? s.curLimitMax : kLayoutCurLimitMax;
}

int FwTypeAnswer::BecSliderMax() const
{
    return Settings().becSlider123 ? kHighVoltBecSliderMax : kLayoutBecSliderMax;
}

// A missing factor becomes 1, so callers can multiply or divide by it without a test.
int FwTypeAnswer::CurLimitFakt() const
{
    const TypeSettings s = Settings();
    return s.curLimitFakt ? s.curLimitFakt : 1;
}

// `type` and `fw_variant` describe the firmware, `connected` the device it is looked up for. The
// latter affects only texts, never the settings.
FwTypeAnswer LookupFirmwareType(std::uint32_t type, std::uint32_t fw_variant, const Boot_Header_t& connected)
{
    FwTypeAnswer a;
    // Bit 31 does not take part in choosing the family: 0x80000053 is looked up as 0x53. The full
    // value is still needed below for the hardware-name case.
    const std::uint32_t family = fw_variant & ~kVariantBit31;
    for (const FwFamily& f : kFwFamilies) {
        if (!f.families.Has(family))
            continue;
        // Set before the type is searched, so the family's settings survive even when the fallback
        // branch is taken.
        a.family = f.common;
        const FwRow* row = FindRow(f.rows, type);
        if (!row)
            row = FindRow(f.moreRows, type);
        if (row) {
            a.matched = true;
            a.row = row->settings;
            // For the telemetry module with bit 31 set, the name comes from the connected
            // hardware, which can tell its version; the settings still come from the firmware row.
            if (row->hardwareNameWithBit31 && (fw_variant & kVariantBit31)) {
                a.nameKind = FwName::Hardware;
                a.text = HardwareTypeName(connected);
            } else {
                a.nameKind = FwName::Model;
                a.text = row->name;
            }
            return a;
        }
        switch (f.fallback) {
        case FwFallback::Unknown:
            a.nameKind = FwName::Unknown;
            a.text = "Unknown";
            break;
        case FwFallback::BoardText:
            a.notification = true;
            a.nameKind = FwName::BoardText;
            a.text = f.boardText;
            break;
        case FwFallback::HexText:
            a.nameKind = FwName::HexText;
            // Shows the connected device's hardware type, not the firmware type searched for:
            // 0x185 gives "185".
            a.text = FormatC("%X", static_cast<unsigned>(connected.HW_Type));
            break;
        }
        return a;
    }
    // Reached when no family holds the id. The defaults go into `row`, so they take precedence in
    // Settings, and `matched` is not set.
    a.notification = true;
    a.row = kOtherFamilySettings;
    a.nameKind = FwName::HexText;
    a.text = FormatC("%X", static_cast<unsigned>(connected.HW_Type));
    return a;
}

// `type` selects the row, while `headerHwType` is used only for the "ko" and "nk:" texts.
// HardwareTypeName passes the same number for both.
HwTypeAnswer LookupHardwareType(std::uint32_t type, std::uint32_t variant, std::uint32_t hw_version,
                                std::uint32_t headerHwType)
{
    HwTypeAnswer a;
    for (const HwVariantGroup& g : kHwVariants) {
        if (!g.variants.Has(variant))
            continue;
        // Adapter groups have no rows, so the loop ends at once and the AnyType branch names them.
        for (const HwRow& row : g.rows) {
            if (row.type != type)
                continue;
            a.nameKind = HwName::Model;
            a.untickPreserve = row.untickPreserve;
            // The version matters only for a row that has a second name; all other rows give their
            // one name for any version.
            a.text = (row.nameUnknownVersion && hw_version / 65536u != kModuleVersion1) ? row.nameUnknownVersion
                                                                                         : row.name;
            return a;
        }
        switch (g.fallback) {
        case HwFallback::AnyType:
            a.nameKind = HwName::Model;
            a.text = g.text;
            break;
        case HwFallback::BoardText:
            a.nameKind = HwName::BoardText;
            a.text = g.text;
            break;
        case HwFallback::KoText:
            a.nameKind = HwName::KoText;
            // "ko" marks a known variant with an unlisted type, such as "ko185"; the "nk:" text
            // after the loop marks a variant that is in no group.
            a.text = FormatC("ko%X", static_cast<unsigned>(headerHwType));
            break;
        }
        return a;
    }
    a.nameKind = HwName::NkText;
    a.text = FormatC("nk:%X", static_cast<unsigned>(headerHwType));
    return a;
}

// The answer changes only for the listed devices. Everything else, including types nobody has
// listed, keeps the defaults of SpeedcontrollerAnswer.
SpeedcontrollerAnswer LookupSpeedcontroller(std::uint32_t type, std::uint32_t variant, std::uint32_t /*hw_version*/)
{
    SpeedcontrollerAnswer a;
    // With any other variant the answer is returned untouched, even if the type number is in the
    // table.
    if (variant != 0)
        return a;
    for (const NonSpeedcontroller& d : kNonSpeedcontrollers) {
        if (d.type == type) {
            a.speedcontroller = false;
            a.untickPreserve = d.untickPreserve;
            break;
        }
    }
    return a;
}

bool IsSpeedcontrollerDevice(const Boot_Header_t& hw)
{
    return LookupSpeedcontroller(hw.HW_Type, hw.HW_Variant, hw.HW_Version).speedcontroller;
}

// Works for every device, since the lookup fills in a text on each path. LookupFirmwareType uses
// it too, and as the hardware lookup never calls back, there is no recursion.
std::string HardwareTypeName(const Boot_Header_t& hw)
{
    return LookupHardwareType(hw.HW_Type, hw.HW_Variant, hw.HW_Version, hw.HW_Type).text;
}

// Reduces the full answer to the name and the notification flag, for callers that do not need the
// settings. The text is moved out of the local answer, which is not used again apart from its
// flag.
FwTypeName FirmwareTypeName(std::uint32_t type, std::uint32_t fw_variant, const Boot_Header_t& connected)
{
    FwTypeAnswer a = LookupFirmwareType(type, fw_variant, connected);
    return {std::move(a.text), a.notification};
}
