// The serial port layer: a table of port operations reached through the
// global pointer serdev. ComThread talks to the port only through it.
//
// Results of the operations:
//   open      1 open, -1 failed (the handle stays -1; ser_last_error() tells why)
//   setspeed  0 set and confirmed by the port, -1 refused or failed
//   send      0 all bytes written, kSerFailed when the port failed
//   recv      0 at least one byte arrived, kSerTimeout nothing arrived within
//             the time-out, kSerFailed when the port failed (adapter gone);
//             *received (when given) gets the number of bytes that arrived
//   drain     0 the line fell silent, kSerBabble when input kept arriving for
//             serial_drain_limit ms, kSerFailed when the port failed
//   flush     0, kSerFailed when the port failed
//   discard   0 input already received was dropped (without waiting for
//             more), kSerFailed when the port failed
// recv, drain and a send that has to wait for room also end with
// kSerStopped when the calling thread's stop hook (serial_stop_source) asks
// them to stop. No operation ever ends the process; a failing port is reported as
// kSerFailed and the system's reason (an errno value) is kept for
// ser_last_error().
#pragma once

#include "StopRequest.h"

#include <cstddef>
#include <string>

// The port handle. Only ifd is used on this platform; -1 means no port.
union filedescriptor {
    int ifd;
    void* pfd;
    struct {
        void* handle;
        int ep;
    } usb;
};

constexpr int kSerTimeout = -1;
constexpr int kSerFailed = -2;
constexpr int kSerBabble = -3;
constexpr int kSerStopped = -4;

struct serial_device {
    int (*open)(const char* port, long baud, union filedescriptor* fdp);
    int (*setspeed)(union filedescriptor* fd, long baud);
    void (*close)(union filedescriptor* fd);
    int (*send)(union filedescriptor* fd, const unsigned char* buf, std::size_t buflen);
    int (*recv)(union filedescriptor* fd, unsigned char* buf, std::size_t buflen, std::size_t* received);
    int (*drain)(union filedescriptor* fd);
    int (*flush)(union filedescriptor* fd);
    int flags;
    int (*discard)(union filedescriptor* fd);
};

// The table in use; points at serial_serdev (ser_posix).
extern struct serial_device* serdev;

// The layer's time limits. Each thread has its own copy, starting at the
// values below: a session on the worker sets them for its own exchanges
// (ComThread does so for every operation, from its ComTiming) without
// touching what another thread sees, and nothing it sets outlives the call.
//
// serial_recv_timeout: the read time-out T in milliseconds that recv
// applies: a receive of n bytes returns after at most T * n + T ms in all,
// and earlier once more than T ms pass between two bytes after the first
// one. Operations save, set and restore it around single exchanges.
constexpr long kSerRecvTimeoutMs = 1000;
extern thread_local constinit long serial_recv_timeout;
// The drain: each wait for a byte lasts up to two times serial_drain_timeout;
// input that keeps arriving for serial_drain_limit ms ends the drain with
// kSerBabble.
constexpr long kSerDrainTimeoutMs = 250;
constexpr long kSerDrainLimitMs = 2000;
extern thread_local constinit long serial_drain_timeout;
extern thread_local constinit long serial_drain_limit;
// A send that cannot hand a byte to the port for this long fails.
constexpr long kSerSendStallMs = 5000;
extern thread_local constinit long serial_send_stall;

// The stop hook of the calling thread; null (the start value): none. While
// one is set, every wait of recv, drain and of a send that finds no room is
// cut into slices of at most kSerStopPollMs ms and the hook is asked before
// each slice, the first included; once its TestDestroy() is true the call
// ends with kSerStopped (nothing more is read or written, and no error is
// kept for ser_last_error). Without a stop every time-out is the same as
// without a hook. ComThread sets it to its stop request for the length of
// each operation.
constexpr long kSerStopPollMs = 50;
extern thread_local constinit StopRequestSource* serial_stop_source;

// True for the line rates the port can be set to (1200 to 115200, the rates
// of the layer's baud_lookup_table); any other rate is refused.
bool serial_baud_supported(long baud);

// The errno value of the calling thread's last failure in the layer (0 when
// none since the thread started). Kept per thread: a failure on the worker
// never changes what another thread reads.
int ser_last_error();
void ser_set_last_error(int err);

// What the user can do about a failed open, told apart from the errno value.
enum class SerialErrorKind {
    None,             // no failure
    NoSuchDevice,     // the name names no device (adapter not plugged in?)
    PermissionDenied, // no access: the user must be in the group "dialout"
    Busy,             // another program holds the port
    NotASerialPort,   // the name names something that is not a serial line
    Other,            // anything else; ser_error_text gives the system's words
};
SerialErrorKind ser_error_kind(int err);
// The system's text for an errno value (strerror), in English.
std::string ser_error_text(int err);
