// CRC-16 of the firmware download records.
#pragma once

#include <cstdint>

// CRC-16 with the reflected polynomial 0x8408, four bits at a time, starting
// from crc, without a final XOR. With crc = 0 this is CRC-16/KERMIT
// ("123456789" gives 0x2189).
uint16_t CalcCrc16f(const unsigned char* data, int length, unsigned short crc);
