// The hardware (bootloader) header: 44 bytes, little-endian, no padding. The
// controller sends it for 'H'.
#pragma once

#include "types.h"

#pragma pack(push, 1)
typedef struct Boot_Header_tag {
    uint32_t HW_ID;            // matched against an update file's FW_ID
    uint32_t HW_SerialNumber;
    uint32_t HW_TypeCompat;    // carried
    uint32_t HW_Version;       // low 16 bits: bootloader protocol version
    uint32_t HW_Type;
    uint32_t HW_Variant;
    uint32_t HW_Offset;        // start of the application area in flash
    uint32_t HW_Size;          // size of the application area
    uint16_t HW_PSize;         // carried
    uint16_t HW_EE_ZustatzEtc; // carried
    uint16_t HW_CryptMethod;   // carried
    uint16_t HW_Crc;           // carried
    int16_t HW_AmpOffs;        // carried
    uint16_t HW_AmpGain;       // carried
} Boot_Header_t;
#pragma pack(pop)

static_assert(sizeof(Boot_Header_t) == 44);
static_assert(offsetof(Boot_Header_t, HW_ID) == 0);
static_assert(offsetof(Boot_Header_t, HW_SerialNumber) == 4);
static_assert(offsetof(Boot_Header_t, HW_TypeCompat) == 8);
static_assert(offsetof(Boot_Header_t, HW_Version) == 12);
static_assert(offsetof(Boot_Header_t, HW_Type) == 16);
static_assert(offsetof(Boot_Header_t, HW_Variant) == 20);
static_assert(offsetof(Boot_Header_t, HW_Offset) == 24);
static_assert(offsetof(Boot_Header_t, HW_Size) == 28);
static_assert(offsetof(Boot_Header_t, HW_PSize) == 32);
static_assert(offsetof(Boot_Header_t, HW_EE_ZustatzEtc) == 34);
static_assert(offsetof(Boot_Header_t, HW_CryptMethod) == 36);
static_assert(offsetof(Boot_Header_t, HW_Crc) == 38);
static_assert(offsetof(Boot_Header_t, HW_AmpOffs) == 40);
static_assert(offsetof(Boot_Header_t, HW_AmpGain) == 42);
