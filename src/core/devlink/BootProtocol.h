// The bytes of the controller's bootloader protocol and the download record.
// Both ends use them: ComThread on the PC side and the controller simulator
// in tools/sim.
#pragma once

#include <cstddef>
#include <cstdint>

// Login: the PC sends COM_LOGIN; a controller waiting for a login answers
// COM_LOGIN_READY ('@') or COM_LOGIN_ACK ('#'), a logged-in one COM_LOGIN_ACK.
constexpr uint8_t COM_LOGIN = 0xEA;
constexpr uint8_t COM_LOGIN_READY = 0x40;
constexpr uint8_t COM_LOGIN_ACK = '#';

// Commands of a logged-in controller and their fixed answers.
constexpr uint8_t COM_CMD_BAUD_QUERY = 'B';  // answer: uint32 highest rate
constexpr uint8_t COM_CMD_BAUD_SWITCH = 'b'; // no answer; the controller switches
constexpr uint8_t COM_CMD_HW_INFO = 'H';     // answer: Boot_Header_t (44 bytes)
constexpr uint8_t COM_CMD_FW_INFO = 'F';     // answer: FW_Header_t (48 bytes)
constexpr uint8_t COM_CMD_INIT_EE = 'I';     // answer: 'i' ('-' = not initialised)
constexpr uint8_t COM_ANS_INIT_EE = 'i';
constexpr uint8_t COM_ANS_INIT_EE_FAIL = '-';
constexpr uint8_t COM_CMD_READ_EE = 'R';     // answer: 'r', then the record
constexpr uint8_t COM_ANS_READ_EE = 'r';
constexpr uint8_t COM_CMD_WRITE_EE = 'W';    // answer: 'w', uint16 count, then echoes
constexpr uint8_t COM_ANS_WRITE_EE = 'w';
constexpr uint8_t COM_CMD_START = 'S';       // answer: 'f', then download records
constexpr uint8_t COM_ANS_START = 'f';

// Length of the configuration record on the wire: the most a record read
// stores and a record write sends.
constexpr std::size_t EE_RECORD_SIZE = 386;

// Answers to a download record.
constexpr uint8_t COM_REC_NEXT = 'n';   // taken, send the next
constexpr uint8_t COM_REC_REPEAT = 'l'; // rejected, send it again
constexpr uint8_t COM_REC_ERROR = 'e';  // the download has failed
constexpr uint8_t COM_REC_DONE = 'd';   // the last record was taken

// Bootloaders above version 12 keep their flash write locked until they get
// this sequence, and acknowledge it with BOOT_UNLOCK_ANSWER.
constexpr uint8_t BOOT_UNLOCK_SEQUENCE[3] = {0x55, 0xAA, 0xC3};
constexpr uint8_t BOOT_UNLOCK_ANSWER = 0x3C;
constexpr unsigned BOOT_UNLOCK_FROM_VERSION = 13;

// The download record. On the wire (little-endian): DestAddr, LenType
// (DataLen in bits 0..11, DataType in bits 12..15), DataLen data bytes, the
// CRC-16 of the data (initial value 0), low byte first.
constexpr std::size_t RECORD_DATA_SIZE = 3072;
constexpr int RECORD_MAX_BLOCK = 3070; // data and CRC must fit DataStream
constexpr std::size_t RECORD_FRAME_OVERHEAD = 6;
constexpr uint16_t RECORD_TYPE_DATA = 0x0;
constexpr uint16_t RECORD_TYPE_LAST = 0xF;

#pragma pack(push, 1)
typedef struct record_tag {
    uint16_t DestAddr;
    uint16_t LenType;
    uint8_t DataStream[RECORD_DATA_SIZE];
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
