#include "serial.h"
#include "ser_posix.h"

#include <atomic>
#include <cerrno>
#include <cstring>

struct serial_device* serdev = &serial_serdev;

long serial_recv_timeout = 1000;

namespace {
std::atomic<int> g_last_error{0};
}

bool serial_baud_supported(long baud)
{
    for (long rate : serial_baud_rates) {
        if (rate == baud)
            return true;
    }
    return false;
}

int ser_last_error()
{
    return g_last_error.load();
}

void ser_set_last_error(int err)
{
    g_last_error.store(err);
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
