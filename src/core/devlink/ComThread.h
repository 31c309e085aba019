// ComThread: one connection to the controller's bootloader over one serial
// port. It logs in, switches the line to the controller's highest rate,
// reads the hardware and firmware headers, checks and transfers the
// configuration record byte by byte and downloads firmware images. Every
// operation blocks the calling thread (the window's worker) and reports a
// ComResult_t (the baud negotiation: the agreed rate).
//
// A failing port (adapter unplugged, I/O error) never ends the process: the
// operation returns its own error result, and LastSystemError() keeps the
// system's reason. Every time-out and wait of the session comes from its
// ComTiming (Timing()), which the session applies to the serial layer for
// the length of each operation only.
//
// The stop request (the StopRequestSource given at construction) ends every
// operation within about kSerStopPollMs (50 ms), in whichever receive,
// drain, stalled send or pause it comes: the operation returns at that point
// with its own error result (the login LOGIN_TARGET_ABORT, the download
// UNKNOW_RESULT), sends nothing more, and LastOperationStopped() is true. A
// stop request already set when an operation begins ends it before it sends
// anything. Without a stop request every time-out and wait is the same.
#pragma once

#include "Boot_Header.h"
#include "BootProtocol.h"
#include "ComResult.h"
#include "FW_Header.h"
#include "TFile.h"
#include "serial.h"
#include "StopRequest.h"
#include "types.h"

#include <string>

// WriteMemory's result for an image that does not fit (larger than the
// area, empty, past the 16-bit address space, or a file shorter than its
// header). Nothing has been sent when it is returned.
constexpr int kWriteFileDoesNotFit = -20;

// Size of the record receive buffer: ReadEeprom takes at most 2047 bytes.
constexpr std::size_t kEeReceiveBufferSize = 2048;
// Size of the file header buffer of the download.
constexpr int kFileHeaderBufferSize = 4096;

// The time-outs and waits of one session, in milliseconds. The defaults are
// the values the controller's bootloader is built for, and the program
// always uses them. Tests of the protocol's logic run a session at a smaller
// scale (ComTiming{}.Scaled(0.1)) so that they do not wait for nothing.
struct ComTiming {
    // T: the receive time-out of every exchange without one of its own
    // (login, headers, rate answer, record read and write, download answers);
    // a one-byte receive waits up to 2 * T.
    long recv_timeout_ms = kSerRecvTimeoutMs;
    // The link check's receive time-out (CheckLink waits up to twice this).
    long link_check_timeout_ms = 300;
    // The configuration-area check's receive time-out.
    long init_ee_timeout_ms = 3000;
    // The receive time-out while waiting for the unlock answer.
    long unlock_timeout_ms = 300;
    // The receives that the waits for the unlock answer and for 'f' share
    // (a count: Scaled keeps it).
    int start_wait_receives = 10;
    // Pause between 'b' and setting the PC side to the controller's new rate.
    long baud_switch_wait_ms = 90;
    // The drain: a silence of twice drain_timeout_ms ends it; input that
    // keeps arriving for drain_limit_ms ends it as babble.
    long drain_timeout_ms = kSerDrainTimeoutMs;
    long drain_limit_ms = kSerDrainLimitMs;
    // A send that cannot hand a byte to the port for this long fails.
    long send_stall_ms = kSerSendStallMs;

    // Every time multiplied by factor (rounded, at least 1 ms); counts stay.
    ComTiming Scaled(double factor) const;
    bool operator==(const ComTiming&) const = default;
};

// The callback base of ComThread (not a thread).
class TThread {
public:
    virtual void ComPostMessage(int WindowHandle, int stat, int nr, const char* str) = 0;
    virtual ~TThread() = default;
};

class ComThread : public TThread {
public:
    // Nothing is opened. The device name is copied (null: none); thread may
    // be null (nothing ever stops).
    ComThread(unsigned int baud, const char* devicename, StopRequestSource* thread);
    ComThread(const ComThread&) = delete;
    ComThread& operator=(const ComThread&) = delete;

    // Status hook; does nothing here.
    void ComPostMessage(int WindowHandle, int stat, int nr, const char* str) override;
    // Closes the port if the owner has not done so.
    ~ComThread() override;
    // Progress hook (0..100), called on the calling thread by ReadEeprom,
    // WriteEeprom and WriteMemory when the percentage changes; does nothing
    // here.
    virtual void InformProgress_cb(int percent);

    // 0 when Baud is 0 (nothing opened), 1 open, -1 failed (see LastSystemError).
    int ComOpen();
    // Releases the port; 0.
    int ComClose();
    // Waits without time limit for the bootloader: LOGIN_TARGET_DONE,
    // LOGIN_TARGET_ABORT on a stop request (also one seen in a drain or a
    // receive), LOGIN_TARGET_ERROR when the port fails. Input that keeps coming (a controller announcing itself for
    // long) does not end it.
    int Login();
    // Sets the PC side's rate and drains; 0, or -1 when the rate was refused
    // or the port failed.
    int SetBaudHostOnly(int baud);
    // LINK_CHECK_DONE when the controller answers 0xEA with '#' within 600 ms.
    int CheckLink();
    // CHECK_FIRMWARE_INIT_EE_DONE / CHECK_FIRMWARE_INIT_EE_ERROR.
    int CheckFirmwareInitEE();
    // Header reads; the caller's header is written only on success, which
    // needs all 48 (44) bytes.
    int ReadFwInfo(FW_Header_t* header);
    int ReadHwInfo(Boot_Header_t* header);
    // The rate now set on both sides, or -1.
    int ChangeBaudTarget();
    // Reads max_bytes (1..2047) record bytes; at most the record's
    // kEeRecordSize (386) are stored. READ_EEPROM_DONE, or READ_EEPROM_ERROR with the record untouched.
    int ReadEeprom(void* record, unsigned short max_bytes);
    // Writes the first max_bytes (1..kEeRecordSize) record bytes with per-byte echo.
    // WRITE_EEPROM_DONE / WRITE_EEPROM_ERROR, or UNKNOW_RESULT (-1) without
    // sending a record byte when max_bytes is out of range or differs from
    // the controller's area length.
    int WriteEeprom(const void* record, unsigned short max_bytes);
    void SetBootloaderVersion(unsigned int ver);
    // Downloads the image in File (after headersize header bytes) to the
    // flash at start. WRITE_FILE_DONE, WRITE_FILE_ERROR, UNKNOW_RESULT (stop
    // request, negative remaining) or kWriteFileDoesNotFit. Once the
    // controller has taken the last record, a stop request no longer counts:
    // the download is done.
    int WriteMemory(uint32_t start, int32_t remaining, int32_t headersize, int blocksize);

    // True when the stop request ended the last operation (from Login to
    // WriteMemory; ComOpen counts too), false when it ended by itself. Reset
    // when an operation begins.
    bool LastOperationStopped() const;

    // errno value of this session's last failure in the serial layer (why an
    // open failed or the link was lost); 0 when none. Kept in the session, so
    // the window reads it after the worker's run has ended.
    int LastSystemError() const;

    // The session's time-outs and waits; default-constructed (the bootloader's
    // values) unless a test sets others.
    void SetTiming(const ComTiming& timing);
    const ComTiming& Timing() const;

    TFile File;
    StopRequestSource* m_worker_thread;
    int WindowHandle;
    union filedescriptor UniFd;
    std::string DeviceName; // the session's own copy
    DWORD ReceiveCount;
    DWORD TransmitCount;
    unsigned int Baud;
    bool noHeader;
    unsigned int BootloaderVersion;

private:
    ComTiming m_timing;
    int m_last_error = 0;
    int m_progress = -1; // the percentage last reported in this operation
    bool m_stopped = false;  // the stop request ended the current (last) operation

    // True once the stop request is set; remembers it for the operation.
    bool StopRequested();
    // Starts an operation: forgets the last one's stop; false when the stop
    // request is already set.
    bool Begin();
    // Waits ms, looking at the stop request every kSerStopPollMs; false
    // when it ended the wait.
    bool Pause(long ms);
    int LoginExchange();
    int Download(uint32_t start, int32_t remaining, int32_t headersize, int blocksize);
    // The serial layer's calls; a failing port leaves its reason in
    // m_last_error, kSerStopped marks the operation as stopped. Once it is,
    // they return kSerStopped (false) at once without touching the port.
    int Failed(int result);
    int Line(int result);
    bool Drain();
    // The login's drain: input that keeps coming ends it without an error.
    bool LoginDrain();
    // Drops input already received, without waiting.
    int Discard();
    // InformProgress_cb, only when the percentage changes.
    void Progress(int percent);
    int SendByte(uint8_t b);
    int SendBytes(const uint8_t* data, std::size_t n);
    int RecvByte(uint8_t* b);
    int Recv(uint8_t* buf, std::size_t n, std::size_t* got);
    int SetSpeed(long baud);
    bool ReadHeader(uint8_t command, void* header, std::size_t size);
    // The start of a record read or write: drains, sends `command` and
    // receives one byte. True when that is `expected`; otherwise it fails
    // as RecordExchangeFailed does, with a drain after a wrong or missing
    // answer (not after a failed or stopped line).
    bool StartRecordExchange(uint8_t command, uint8_t expected);
    // A failed record exchange: the progress falls back to 0, and the line
    // is drained when `drain`. Returns false.
    bool RecordExchangeFailed(bool drain);
};
