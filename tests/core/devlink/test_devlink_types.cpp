// The record and header layouts in bytes (field offsets and little-endian
// order; their sizes and offsets are also checked when compiling), the
// record's validity markers, the CRC of the download records, the record
// frame, and the file reader.

#include "BlueConfig.h"
#include "BootProtocol.h"
#include "Boot_Header.h"
#include "ComThread.h"
#include "Crc16.h"
#include "DevLinkTestSupport.h"
#include "FW_Header.h"
#include "PlausibleRecord.h"
#include "TFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using devlinktest::TempFile;

namespace {

// Copies the object as it lies in memory, padding included, so an index into the result is a
// field's offset. Comparing two results compares whole objects. T has to be trivially copyable for
// memcpy.
template <typename T>
std::vector<uint8_t> Bytes(const T& v)
{
    std::vector<uint8_t> out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

// Puts the value together from single bytes, low byte first, so the result does not depend on the
// host's byte order: 34 12 gives 0x1234. Nothing checks the range, so at + 1 must lie inside the
// vector.
uint16_t Le16(const std::vector<uint8_t>& b, std::size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at)
{
    // Each byte is widened before its shift. As a plain int, a top byte of 0x80 or more shifted by
    // 24 would not fit.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8
        | static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The textbook bit-by-bit reflected CRC with polynomial 0x8408.
uint16_t BitwiseCrc(const uint8_t* data, std::size_t n, uint16_t crc)
{
    // The caller's start value is carried through, so n = 0 returns it unchanged.
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

} // namespace

TEST(RecordLayout, FieldsLandAtTheirOffsetsLittleEndian)
{
    EEConfig c{};
    c.Id = 0xFA;
    c.StickRange = 0x1234;
    c.CurrentGain = 0xBEEF;
    c.CurrentGainDelta = -2;
    // The low half is stored first and the halves are adjacent, so 0x5678 and 0x1234 read back at
    // 164 as one 32-bit 0x12345678.
    c.WorkHours_L = 0x5678;
    c.WorkHours_H = 0x1234;
    c.LambdaMotor_L = 0x0000; // 1.5 in 8.24 is 0x01800000
    c.LambdaMotor_H = 0x0180;
    c.PeakValues.PowerAmpMaxDigits = static_cast<int16_t>(0x8001);
    c.PeakValues.TempCapMaxDigits8 = 0x77;
    c.ProgrammedMode = 0x7F;
    c.Signature = 0xFAB1;
    c.Crc = 0xC0C0;
    const std::vector<uint8_t> b = Bytes(c);
    EXPECT_EQ(b[0], 0xFA);
    EXPECT_EQ(Le16(b, 4), 0x1234);
    EXPECT_EQ(Le16(b, 46), 0xBEEF);
    // -2 in 16-bit two's complement is 0xFFFE.
    EXPECT_EQ(Le16(b, 66), 0xFFFE);
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 164, b.begin() + 168)), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(Le32(b, 164), 0x12345678u);
    EXPECT_EQ(Le32(b, 222), 0x01800000u);
    EXPECT_EQ(Le16(b, 128 + 22), 0x8001);
    EXPECT_EQ(b[163], 0x77);
    EXPECT_EQ(b[251], 0x7F);
    EXPECT_EQ(Le16(b, 382), 0xFAB1);
    // The last two bytes are 384 and 385, which gives the 386 bytes the firmware header states as
    // FW_EESize.
    EXPECT_EQ(Le16(b, 384), 0xC0C0);
}

TEST(RecordLayout, HeadersLandAtTheirOffsetsLittleEndian)
{
    FW_Header_t f{};
    // The bytes within this value all differ, so a swapped order or a shifted offset shows up in
    // the comparison.
    f.FW_ID = 0x11223344;
    f.FW_Version = 103229;
    f.FW_Size = 0xA0B0C0D0;
    f.FW_EESize = 386;
    f.FW_Crc = 0xCAFE;
    f.reserve2 = 0x01020304;
    std::vector<uint8_t> b = Bytes(f);
    EXPECT_EQ(Le32(b, 0), 0x11223344u);
    EXPECT_EQ(Le32(b, 12), 103229u);
    EXPECT_EQ(Le32(b, 28), 0xA0B0C0D0u);
    EXPECT_EQ(Le16(b, 34), 386);
    EXPECT_EQ(Le16(b, 38), 0xCAFE);
    EXPECT_EQ(Le32(b, 44), 0x01020304u);

    Boot_Header_t h{};
    h.HW_SerialNumber = 4711;
    h.HW_Version = 0x0001000D;
    h.HW_Offset = 0x4000;
    h.HW_AmpOffs = -3;
    h.HW_AmpGain = 0x1234;
    b = Bytes(h);
    EXPECT_EQ(Le32(b, 4), 4711u);
    EXPECT_EQ(Le32(b, 12), 0x0001000Du);
    EXPECT_EQ(Le32(b, 24), 0x4000u);
    EXPECT_EQ(Le16(b, 40), 0xFFFD);
    EXPECT_EQ(Le16(b, 42), 0x1234);
}

TEST(RecordValidity, MarkersOfValidAndDiscardedRecords)
{
    const EEConfig c = zortest::PlausibleRecord();
    EXPECT_TRUE(IsValidStoredConfig(c));

    // Each row spoils one of the three markers and keeps the other two valid, so a check that
    // ignored one of them would accept its row.
    const struct {
        uint8_t id;
        uint16_t signature;
        uint16_t crc;
    } broken[] = {{0xFB, 0xFAB1, 0xC0C0}, {0xFA, 0xFAB0, 0xC0C0}, {0xFA, 0xFAB1, 0xC0C1}};
    for (const auto& k : broken) {
        EEConfig d = c;
        d.Id = k.id;
        d.Signature = k.signature;
        d.Crc = k.crc;
        // The id is printed through int because a uint8_t would go to the stream as a character.
        EXPECT_FALSE(IsValidStoredConfig(d)) << int(k.id) << " " << k.signature << " " << k.crc;
    }

    EEConfig d = c;
    MarkConfigInvalid(d);
    EXPECT_EQ(d.Id, 0x11);
    EXPECT_EQ(d.Signature, 0xAFFE);
    EXPECT_EQ(d.Crc, 0xAAAA);
    EXPECT_FALSE(IsValidStoredConfig(d));
    // Nothing else changes.
    d.Id = c.Id;
    d.Signature = c.Signature;
    d.Crc = c.Crc;
    // With the three markers put back, the comparison covers the rest of the record.
    EXPECT_EQ(Bytes(d), Bytes(c));
}

TEST(Crc16, CheckValues)
{
    // 0x2189 is the well-known check value of this reflected CRC for the digits 1 to 9 with start
    // value 0.
    const struct {
        const char* text;
        uint16_t crc;
    } cases[] = {{"123456789", 0x2189}, {"abc", 0x58E9}, {"", 0x0000}};
    for (const auto& k : cases) {
        EXPECT_EQ(CalcCrc16f(reinterpret_cast<const unsigned char*>(k.text), static_cast<int>(std::strlen(k.text)), 0),
                  k.crc)
            << k.text;
    }
}

TEST(Crc16, AgreesWithTheBitwiseCrcOnRandomData)
{
    // The fixed seed repeats the same data on each run. Lengths run from 0 to 3070, and the random
    // start value shows that CalcCrc16f takes it into account.
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> data(rng() % 3071);
        for (auto& b : data)
            b = static_cast<uint8_t>(rng());
        const uint16_t init = static_cast<uint16_t>(rng());
        ASSERT_EQ(CalcCrc16f(data.data(), static_cast<int>(data.size()), init), BitwiseCrc(data.data(), data.size(), init))
            << "length " << data.size() << " init " << init;
    }
}

TEST(RecordFrame, WireFormOfADownloadRecord)
{
    Record_t rec{};
    rec.DestAddr = 0x2000;
    rec.LenType = MakeLenType(904, kRecordTypeLast);
    for (int i = 0; i < 904; ++i)
        rec.DataStream[i] = static_cast<uint8_t>(i * 7);
    // 904 is 0x388 and fills the low bits, while the type for the last record adds 0xF000. A
    // length of 2048 is 0x800 and still stays clear of the type bits.
    EXPECT_EQ(rec.LenType, 0xF388);
    std::vector<uint8_t> frame(kRecordDataSize + kRecordFrameOverhead);
    const std::size_t n = EncodeRecordFrame(rec, frame.data());
    // 2 bytes of address, 2 of LenType, 904 of data and 2 of CRC make 910. The buffer has room for
    // a full record, so the returned length tells how much of it is the frame.
    ASSERT_EQ(n, 910u);
    EXPECT_EQ(Le16(frame, 0), 0x2000);
    EXPECT_EQ(Le16(frame, 2), 0xF388);
    EXPECT_EQ(0, std::memcmp(frame.data() + 4, rec.DataStream, 904));
    // The CRC follows the data at 4 + 904 and covers the data alone, not the address or LenType.
    EXPECT_EQ(Le16(frame, 908), CalcCrc16f(rec.DataStream, 904, 0));
    EXPECT_EQ(MakeLenType(2048, kRecordTypeData), 0x0800);
    EXPECT_EQ(MakeLenType(2048, kRecordTypeLast), 0xF800);
}

TEST(TFileReader, OpenReadSeekLengthClose)
{
    // Each byte holds its own position modulo 256, so a byte read tells where the reader stood.
    std::vector<uint8_t> content(5000);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>(i);
    TempFile tmp(content);

    TFile f("default.txt");
    // The name given to the constructor opens nothing; the stream stays null until Open succeeds.
    EXPECT_EQ(f.file, nullptr);
    uint8_t buf[16];
    EXPECT_EQ(f.Read(buf, 16), 0) << "a closed reader reads nothing";
    EXPECT_EQ(f.Length(), -1);
    // Open returns 0 for failure and 1 for success, whereas Seek and Close return 0 for success.
    EXPECT_EQ(f.Open("/nonexistent/zor/file"), 0);

    ASSERT_EQ(f.Open(tmp.Name()), 1);
    EXPECT_EQ(f.Read(buf, 10), 10);
    EXPECT_EQ(buf[9], 9);
    EXPECT_EQ(f.Length(), 5000);
    EXPECT_EQ(f.Read(buf, 1), 1) << "Length keeps the read position";
    EXPECT_EQ(buf[0], 10);
    // Three bytes before the end is position 4997, stored as 133. The read of 16 returns the 3
    // bytes left, and the next one returns 0.
    EXPECT_EQ(f.Seek(-3, SEEK_END), 0);
    EXPECT_EQ(f.Read(buf, 16), 3);
    EXPECT_EQ(buf[0], static_cast<uint8_t>(4997));
    EXPECT_EQ(f.Read(buf, 16), 0);
    // Seeking works again after the end was reached: 100 and then 50 back leads to position 50.
    EXPECT_EQ(f.Seek(100, SEEK_SET), 0);
    EXPECT_EQ(f.Seek(-50, SEEK_CUR), 0);
    EXPECT_EQ(f.Read(buf, 1), 1);
    EXPECT_EQ(buf[0], 50);
    // Opening again replaces the stream.
    ASSERT_EQ(f.Open(tmp.Name()), 1);
    // The earlier stream stood at position 51, so reading a 0 here shows that the new one starts
    // at the beginning.
    EXPECT_EQ(f.Read(buf, 1), 1);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(f.file, nullptr);
    // Closing a reader that is already closed also reports success.
    EXPECT_EQ(f.Close(), 0);
}
