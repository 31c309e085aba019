#include "Crc16.h"

uint16_t CalcCrc16f(const unsigned char* data, int length, unsigned short crc)
{
    // t * 0x1081 is the reflected CRC of the four-bit value t.
    for (int i = 0; i < length; ++i) {
        const unsigned b = data[i];
        unsigned t = (crc ^ b) & 0xFu;
        crc = static_cast<unsigned short>((crc >> 4) ^ (t * 0x1081u));
        t = (crc ^ (b >> 4)) & 0xFu;
        crc = static_cast<unsigned short>((crc >> 4) ^ (t * 0x1081u));
    }
    return crc;
}
