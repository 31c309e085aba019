/*
 * Defines the state behind the port layer: the table in use, plus each thread's own limits, stop
 * hook and last error. The port functions read the calling thread's values and record failures
 * here, from where ser_error_kind and ser_error_text turn the errno value into a category or
 * words.
 */
#include "serial.h"
#include "ser_posix.h"

#include <cerrno>
#include <cstring>

struct serial_device* serdev = &serial_serdev;

constinit thread_local long serial_recv_timeout = kSerRecvTimeoutMs;
constinit thread_local long serial_drain_timeout = kSerDrainTimeoutMs;
constinit thread_local long serial_drain_limit = kSerDrainLimitMs;
constinit thread_local long serial_send_stall = kSerSendStallMs;
constinit thread_local StopRequestSource* serial_stop_source = nullptr;

namespace {
constinit thread_local int t_last_error = 0;
}

int ser_last_error()
{
    return t_last_error;
}

void ser_set_last_error(int err)
{
    t_last_error = err;
}

SerialErrorKind ser_error_kind(int err)
{
    switch (err) {
    case 0:
        return SerialErrorKind::None;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return SerialErrorKind::NoSuchDevice;
    case EACCES:
    case EPERM:
        return SerialErrorKind::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return SerialErrorKind::Busy;
    case ENOTTY:
        return SerialErrorKind::NotASerialPort;
    default:
        return SerialErrorKind::Other;
    }
}

std::string ser_error_text(int err)
{
    char buf[256];
    // GNU strerror_r returns the text, possibly not in buf.
    const char* text = strerror_r(err, buf, sizeof buf);
    return text ? std::string(text) : std::string();
}
