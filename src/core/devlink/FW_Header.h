// The firmware header: 48 bytes, little-endian, no padding. The controller
// sends it for 'F'; every firmware update file carries one at offset 0.
#pragma once

#include "types.h"

#pragma pack(push, 1)
typedef struct FW_Header_tag {
    uint32_t FW_ID;           // hardware the firmware is built for (matches HW_ID)
    uint32_t FW_SerialNumber;
    uint32_t FW_Compat;       // carried
    uint32_t FW_Version;      // 103229 reads 1.03229
    uint32_t FW_Type;
    uint32_t FW_Variant;
    uint32_t FW_Offset;       // update file: offset of the image in the file
    uint32_t FW_Size;         // size of the image in bytes
    uint16_t FW_PSize;        // carried
    uint16_t FW_EESize;       // length of the configuration record on the wire
    uint16_t FW_CryptMethod;  // carried
    uint16_t FW_Crc;          // carried, never computed nor checked
    uint32_t reserve1;
    uint32_t reserve2;
} FW_Header_t;
#pragma pack(pop)

static_assert(sizeof(FW_Header_t) == 48);
static_assert(offsetof(FW_Header_t, FW_ID) == 0);
static_assert(offsetof(FW_Header_t, FW_SerialNumber) == 4);
static_assert(offsetof(FW_Header_t, FW_Compat) == 8);
static_assert(offsetof(FW_Header_t, FW_Version) == 12);
static_assert(offsetof(FW_Header_t, FW_Type) == 16);
static_assert(offsetof(FW_Header_t, FW_Variant) == 20);
static_assert(offsetof(FW_Header_t, FW_Offset) == 24);
static_assert(offsetof(FW_Header_t, FW_Size) == 28);
static_assert(offsetof(FW_Header_t, FW_PSize) == 32);
static_assert(offsetof(FW_Header_t, FW_EESize) == 34);
static_assert(offsetof(FW_Header_t, FW_CryptMethod) == 36);
static_assert(offsetof(FW_Header_t, FW_Crc) == 38);
static_assert(offsetof(FW_Header_t, reserve1) == 40);
static_assert(offsetof(FW_Header_t, reserve2) == 44);
