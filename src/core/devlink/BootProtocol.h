// The bytes of the controller's bootloader protocol and the download record.
// Both ends use them: ComThread on the PC side and the controller simulator
// in tools/sim.
#pragma once

#include <cstddef>
#include <cstdint>

// Login: the PC sends kComLogin; a controller waiting for a login answers
// kComLoginReady ('@') or kComLoginAck ('#'), a logged-in one kComLoginAck.
constexpr uint8_t kComLogin = 0xEA;
constexpr uint8_t kComLoginReady = 0x40;
constexpr uint8_t kComLoginAck = '#';

// Commands of a logged-in controller and their fixed answers.
constexpr uint8_t kComCmdBaudQuery = 'B';  // answer: uint32 highest rate
constexpr uint8_t kComCmdBaudSwitch = 'b'; // no answer; the controller switches
constexpr uint8_t kComCmdHwInfo = 'H';     // answer: Boot_Header_t (44 bytes)
constexpr uint8_t kComCmdFwInfo = 'F';     // answer: FW_Header_t (48 bytes)
constexpr uint8_t kComCmdInitEe = 'I';     // answer: 'i' ('-' = not initialised)
constexpr uint8_t kComAnsInitEe = 'i';
constexpr uint8_t kComAnsInitEeFail = '-';
constexpr uint8_t kComCmdReadEe = 'R';     // answer: 'r', then the record
constexpr uint8_t kComAnsReadEe = 'r';
constexpr uint8_t kComCmdWriteEe = 'W';    // answer: 'w', uint16 count, then echoes
constexpr uint8_t kComAnsWriteEe = 'w';
constexpr uint8_t kComCmdStart = 'S';       // answer: 'f', then download records
constexpr uint8_t kComAnsStart = 'f';

// Length of the configuration record on the wire: the most a record read
// stores and a record write sends.
constexpr std::size_t kEeRecordSize = 386;

// Answers to a download record.
constexpr uint8_t kComRecNext = 'n';   // taken, send the next
constexpr uint8_t kComRecRepeat = 'l'; // rejected, send it again
constexpr uint8_t kComRecError = 'e';  // the download has failed
constexpr uint8_t kComRecDone = 'd';   // the last record was taken

// Bootloaders above version 12 keep their flash write locked until they get
// this sequence, and acknowledge it with kBootUnlockAnswer.
constexpr uint8_t kBootUnlockSequence[3] = {0x55, 0xAA, 0xC3};
constexpr uint8_t kBootUnlockAnswer = 0x3C;
constexpr unsigned kBootUnlockFromVersion = 13;

// The download record. On the wire (little-endian): DestAddr, LenType
// (DataLen in bits 0..11, DataType in bits 12..15), DataLen data bytes, the
// CRC-16 of the data (initial value 0), low byte first.
constexpr std::size_t kRecordDataSize = 3072;
constexpr int kRecordMaxBlock = 3070; // data and CRC must fit DataStream
constexpr std::size_t kRecordFrameOverhead = 6;
constexpr uint16_t kRecordTypeData = 0x0;
constexpr uint16_t kRecordTypeLast = 0xF;

#pragma pack(push, 1)
typedef struct record_tag {
    uint16_t DestAddr;
    uint16_t LenType;
    uint8_t DataStream[kRecordDataSize];
    uint16_t chksum; // not used: the CRC travels inside DataStream
} Record_t;
#pragma pack(pop)

static_assert(offsetof(Record_t, DestAddr) == 0);
static_assert(offsetof(Record_t, LenType) == 2);
static_assert(offsetof(Record_t, DataStream) == 4);

constexpr uint16_t RecordDataLen(uint16_t lentype)
{
    return lentype & 0x0FFF;
}
constexpr uint16_t RecordDataType(uint16_t lentype)
{
    return static_cast<uint16_t>(lentype >> 12);
}
constexpr uint16_t MakeLenType(uint16_t datalen, uint16_t datatype)
{
    return static_cast<uint16_t>((datalen & 0x0FFF) | (datatype << 12));
}

// Writes the wire form of rec (its DataLen data bytes followed by their CRC)
// into out, which must hold RecordDataLen(rec.LenType) + 6 bytes; returns
// that length.
std::size_t EncodeRecordFrame(const Record_t& rec, uint8_t* out);
