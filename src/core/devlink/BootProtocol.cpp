/*
 * Lays out a download record byte by byte, low byte first, whatever the host's own byte order.
 */
#include "BootProtocol.h"
#include "Crc16.h"

#include <cstring>

std::size_t EncodeRecordFrame(const Record_t& rec, uint8_t* out)
{
    const uint16_t len = RecordDataLen(rec.LenType);
    out[0] = static_cast<uint8_t>(rec.DestAddr & 0xFF);
    out[1] = static_cast<uint8_t>(rec.DestAddr >> 8);
    out[2] = static_cast<uint8_t>(rec.LenType & 0xFF);
    out[3] = static_cast<uint8_t>(rec.LenType >> 8);
    std::memcpy(out + 4, rec.DataStream, len);
    // The CRC leaves out address and length. With 16 data bytes it lands in out[20] and out[21],
    // and 22 is returned.
    const uint16_t crc = CalcCrc16f(rec.DataStream, len, 0);
    out[4 + len] = static_cast<uint8_t>(crc & 0xFF);
    out[5 + len] = static_cast<uint8_t>(crc >> 8);
    return len + kRecordFrameOverhead;
}
