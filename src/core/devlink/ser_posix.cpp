#include "ser_posix.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

#include <linux/serial.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

struct serial_device serial_serdev = {
    ser_open, ser_setspeed, ser_close, ser_send, ser_recv, ser_flush_rx, ser_flush, 1, ser_discard_rx,
};

namespace {

struct BaudPair {
    long baud;
    speed_t speed;
};

// The rates the port can be set to: requested rate -> termios speed, ended
// by {0, 0}. The one list of rates of the layer.
constexpr BaudPair baud_lookup_table[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {0, 0},
};

using Clock = std::chrono::steady_clock;

std::int64_t ElapsedMs(Clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

bool LookupSpeed(long baud, speed_t* speed)
{
    for (const BaudPair* p = baud_lookup_table; p->baud != 0; ++p) {
        if (p->baud == baud) {
            *speed = p->speed;
            return true;
        }
    }
    return false;
}

int Handle(const union filedescriptor* fd)
{
    return fd ? fd->ifd : -1;
}

int Fail(int err)
{
    ser_set_last_error(err);
    return kSerFailed;
}

constexpr int kPollStopped = -2;

bool StopAsked()
{
    return serial_stop_source != nullptr && serial_stop_source->TestDestroy();
}

// Waits up to timeout_ms (negative: without limit) for the events; returns
// the revents, 0 on time-out, -1 on failure (errno kept), kPollStopped when
// the thread's stop hook asked to stop. EINTR restarts the wait with the
// time left. With a stop hook the wait runs in slices of kSerStopPollMs,
// and the hook is asked before each one.
int PollFor(int h, short events, std::int64_t timeout_ms)
{
    const auto start = Clock::now();
    for (;;) {
        const bool sliced = serial_stop_source != nullptr;
        if (sliced && StopAsked())
            return kPollStopped;
        std::int64_t wait = -1;
        if (timeout_ms >= 0) {
            wait = timeout_ms - ElapsedMs(start);
            if (wait < 0)
                wait = 0;
        }
        if (sliced && (wait < 0 || wait > kSerStopPollMs))
            wait = kSerStopPollMs;
        struct pollfd p = {h, events, 0};
        int r = poll(&p, 1, static_cast<int>(wait > INT32_MAX ? INT32_MAX : wait));
        if (r > 0)
            return p.revents;
        if (r == 0) {
            if (timeout_ms >= 0 && ElapsedMs(start) >= timeout_ms)
                return 0;
            continue;
        }
        if (errno == EINTR)
            continue;
        return -1;
    }
}

// Reads what is there into buf (at most len bytes) after poll reported
// events. Returns the count (> 0), 0 when nothing could be read yet, or
// kSerFailed when the port failed or hung up.
long ReadAvailable(int h, int revents, unsigned char* buf, std::size_t len)
{
    if (revents & POLLNVAL)
        return Fail(EBADF);
    if (revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t n = read(h, buf, len);
        if (n > 0)
            return n;
        if (n == 0)
            return Fail(EIO); // end of file on a tty: the device hung up
        if (errno == EAGAIN || errno == EINTR)
            return (revents & (POLLHUP | POLLERR)) ? Fail(EIO) : 0;
        return Fail(errno);
    }
    return 0;
}

// The low-latency state of each open port whose driver was asked. Only a
// port whose setting was off is SwitchedOn, so closing it clears the flag.
std::mutex g_latency_mu;
std::map<int, SerialLowLatency> g_latency;

void RequestLowLatency(int h)
{
    SerialLowLatency state = SerialLowLatency::Refused;
    struct serial_struct ss = {};
    if (ioctl(h, TIOCGSERIAL, &ss) == 0) {
        // The kernel's flag word is a signed int; its flag bits are unsigned.
        constexpr int kLowLatency = static_cast<int>(ASYNC_LOW_LATENCY);
        if (ss.flags & kLowLatency) {
            state = SerialLowLatency::AlreadyOn;
        } else {
            ss.flags |= kLowLatency;
            if (ioctl(h, TIOCSSERIAL, &ss) == 0)
                state = SerialLowLatency::SwitchedOn;
        }
    }
    std::lock_guard<std::mutex> lock(g_latency_mu);
    g_latency[h] = state;
}

void RestoreLatency(int h)
{
    SerialLowLatency state = SerialLowLatency::NotOpen;
    {
        std::lock_guard<std::mutex> lock(g_latency_mu);
        const auto it = g_latency.find(h);
        if (it == g_latency.end())
            return;
        state = it->second;
        g_latency.erase(it);
    }
    if (state != SerialLowLatency::SwitchedOn)
        return;
    struct serial_struct ss = {};
    if (ioctl(h, TIOCGSERIAL, &ss) == 0) {
        ss.flags &= ~static_cast<int>(ASYNC_LOW_LATENCY);
        (void)ioctl(h, TIOCSSERIAL, &ss);
    }
}

void ClearModemLines(int h)
{
    // Not every device has modem lines (pseudo-terminals have none); a
    // refusal here is not an error.
    int bits = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(h, TIOCMBIC, &bits);
}

// Drops what waits in the port's `queue` (TCIFLUSH: received, TCOFLUSH:
// not yet sent).
int FlushQueue(union filedescriptor* fd, int queue)
{
    const int h = Handle(fd);
    if (h < 0)
        return Fail(EBADF);
    if (tcflush(h, queue) != 0)
        return Fail(errno);
    return 0;
}

} // namespace

bool serial_baud_supported(long baud)
{
    speed_t speed;
    return LookupSpeed(baud, &speed);
}

int ser_setspeed(union filedescriptor* fd, long baud)
{
    const int h = Handle(fd);
    if (h < 0) {
        ser_set_last_error(EBADF);
        return -1;
    }
    speed_t speed;
    if (!LookupSpeed(baud, &speed)) {
        ser_set_last_error(EINVAL);
        return -1;
    }
    struct termios tio;
    if (tcgetattr(h, &tio) != 0) {
        ser_set_last_error(errno);
        return -1;
    }
    cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    tio.c_iflag |= IGNBRK;
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) {
        ser_set_last_error(EINVAL);
        return -1;
    }
    if (tcsetattr(h, TCSANOW, &tio) != 0) {
        ser_set_last_error(errno);
        return -1;
    }
    // tcsetattr succeeds when any part of the request was taken; make sure
    // the port really runs at the new rate and in 8N1.
    struct termios check;
    if (tcgetattr(h, &check) != 0) {
        ser_set_last_error(errno);
        return -1;
    }
    if (cfgetospeed(&check) != speed || cfgetispeed(&check) != speed
        || (check.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS)) != CS8) {
        ser_set_last_error(EINVAL);
        return -1;
    }
    ClearModemLines(h);
    return 0;
}

int ser_open(const char* port, long baud, union filedescriptor* fdp)
{
    fdp->pfd = nullptr;
    fdp->ifd = -1;
    if (port == nullptr || *port == '\0') {
        ser_set_last_error(ENOENT);
        return -1;
    }
    const int h = open(port, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (h < 0) {
        ser_set_last_error(errno);
        return -1;
    }
    if (!isatty(h)) {
        close(h);
        ser_set_last_error(ENOTTY);
        return -1;
    }
    // Exclusive use: an advisory lock for programs that honour it, and the
    // tty's own exclusive mode, which refuses further opens (except root's).
    if (flock(h, LOCK_EX | LOCK_NB) != 0) {
        const int err = (errno == EWOULDBLOCK) ? EBUSY : errno;
        close(h);
        ser_set_last_error(err);
        return -1;
    }
    (void)ioctl(h, TIOCEXCL);
    fdp->ifd = h;
    if (ser_setspeed(fdp, baud) != 0) {
        const int err = ser_last_error();
        ser_close(fdp);
        ser_set_last_error(err);
        return -1;
    }
    RequestLowLatency(h);
    return 1;
}

void ser_close(union filedescriptor* fd)
{
    const int h = Handle(fd);
    if (h < 0)
        return;
    RestoreLatency(h);
    // Leave the tty open for the next program (exclusive mode stays with the
    // tty, not with our descriptor).
    (void)ioctl(h, TIOCNXCL);
    close(h);
    fd->ifd = -1;
}

int ser_send(union filedescriptor* fd, const unsigned char* buf, std::size_t buflen)
{
    if (buflen == 0)
        return 0;
    const int h = Handle(fd);
    if (h < 0)
        return Fail(EBADF);
    std::size_t done = 0;
    while (done < buflen) {
        ssize_t n = write(h, buf + done, buflen - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return Fail(errno);
        const int ev = PollFor(h, POLLOUT, serial_send_stall);
        if (ev == kPollStopped)
            return kSerStopped;
        if (ev < 0)
            return Fail(errno);
        if (ev == 0)
            return Fail(ETIMEDOUT);
        if (ev & (POLLERR | POLLHUP | POLLNVAL))
            return Fail(EIO);
    }
    return 0;
}

int ser_recv(union filedescriptor* fd, unsigned char* buf, std::size_t buflen, std::size_t* received)
{
    if (received)
        *received = 0;
    const int h = Handle(fd);
    if (h < 0)
        return Fail(EBADF);
    if (buflen == 0)
        return kSerTimeout;

    const std::int64_t t = serial_recv_timeout;
    const auto start = Clock::now();
    const std::int64_t total = t * static_cast<std::int64_t>(buflen) + t;
    std::size_t got = 0;
    auto last_byte = start;

    while (got < buflen) {
        std::int64_t wait = -1; // t <= 0: wait until all bytes are in
        if (t > 0) {
            wait = total - ElapsedMs(start);
            if (got > 0) {
                const std::int64_t gap = t - std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 Clock::now() - last_byte)
                                                 .count();
                if (gap < wait)
                    wait = gap;
            }
            if (wait <= 0)
                break;
        }
        const int ev = PollFor(h, POLLIN, wait);
        if (ev < 0) {
            if (received)
                *received = got;
            if (ev == kPollStopped)
                return kSerStopped;
            Fail(errno);
            return kSerFailed;
        }
        if (ev == 0)
            continue; // the limits are checked at the top
        const long n = ReadAvailable(h, ev, buf + got, buflen - got);
        if (n == kSerFailed) {
            if (received)
                *received = got;
            return kSerFailed;
        }
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            last_byte = Clock::now();
        }
    }
    if (received)
        *received = got;
    return got > 0 ? 0 : kSerTimeout;
}

int ser_flush_rx(union filedescriptor* fd)
{
    const int h = Handle(fd);
    if (h < 0)
        return Fail(EBADF);
    const auto start = Clock::now();
    unsigned char sink[256];
    for (;;) {
        const int ev = PollFor(h, POLLIN, 2 * serial_drain_timeout);
        if (ev == kPollStopped)
            return kSerStopped;
        if (ev < 0)
            return Fail(errno);
        if (ev == 0)
            return 0;
        const long n = ReadAvailable(h, ev, sink, sizeof sink);
        if (n == kSerFailed)
            return kSerFailed;
        if (n > 0 && ElapsedMs(start) >= serial_drain_limit)
            return kSerBabble;
    }
}

int ser_flush(union filedescriptor* fd)
{
    return FlushQueue(fd, TCOFLUSH);
}

int ser_discard_rx(union filedescriptor* fd)
{
    return FlushQueue(fd, TCIFLUSH);
}

SerialLowLatency ser_low_latency(const union filedescriptor* fd)
{
    const int h = Handle(fd);
    if (h < 0)
        return SerialLowLatency::NotOpen;
    std::lock_guard<std::mutex> lock(g_latency_mu);
    const auto it = g_latency.find(h);
    return it == g_latency.end() ? SerialLowLatency::NotOpen : it->second;
}
