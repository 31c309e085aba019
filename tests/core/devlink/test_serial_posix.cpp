// The serial port layer on a pseudo-terminal: opening and its failures,
// the line settings, the rate table, the low-latency request, the receive
// time-outs, the drain, the discard, a stalled send, the stop hook, the
// per-thread state, and a line that goes away. The time limits run at a smaller scale here;
// test_devlink_realtime shows the program's values in use.

#include "DevLinkTestSupport.h"
#include "ser_posix.h"
#include "serial.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using devlinktest::kSlackMs;
using devlinktest::Stopwatch;
using devlinktest::TempFile;

namespace {

// A pseudo-terminal pair: the test plays the device on the master side.
class PtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        serial_drain_timeout = 25;
        serial_drain_limit = 300;
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        char name[128];
        ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
        path = name;
        fd.ifd = -1;
    }
    void TearDown() override
    {
        serdev->close(&fd);
        if (master >= 0)
            close(master);
        serial_recv_timeout = kSerRecvTimeoutMs;
        serial_drain_timeout = kSerDrainTimeoutMs;
        serial_drain_limit = kSerDrainLimitMs;
        serial_send_stall = kSerSendStallMs;
        serial_stop_source = nullptr;
    }
    void OpenPort(long baud = 9600) { ASSERT_EQ(serdev->open(path.c_str(), baud, &fd), 1); }
    void DeviceSends(const void* data, std::size_t n) { ASSERT_EQ(write(master, data, n), static_cast<ssize_t>(n)); }
    // The device's bytes have reached the PC side's input (the kernel hands
    // them on in a worker of its own, which a busy machine may keep waiting).
    bool Arrived(std::size_t n)
    {
        const Stopwatch sw;
        int waiting = 0;
        while (ioctl(fd.ifd, FIONREAD, &waiting) == 0 && static_cast<std::size_t>(waiting) < n && sw.Ms() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return static_cast<std::size_t>(waiting) >= n;
    }
    speed_t DeviceSeesSpeed()
    {
        struct termios t;
        EXPECT_EQ(tcgetattr(master, &t), 0);
        return cfgetospeed(&t);
    }

    int master = -1;
    std::string path;
    union filedescriptor fd;
};

void IgnoreSignal(int) {}

} // namespace

TEST(SerialOpen, FailuresKeepTheSystemsReason)
{
    TempFile plain(std::vector<uint8_t>{1, 2, 3});
    const struct {
        const char* name;
        SerialErrorKind kind;
    } cases[] = {
        {"/dev/zor-no-such-adapter", SerialErrorKind::NoSuchDevice},
        {"", SerialErrorKind::NoSuchDevice},
        {"no valid COM-Port", SerialErrorKind::NoSuchDevice},
        {"/dev/null", SerialErrorKind::NotASerialPort},
        {plain.Name(), SerialErrorKind::NotASerialPort},
    };
    for (const auto& k : cases) {
        union filedescriptor fd;
        fd.ifd = 1234;
        EXPECT_EQ(serdev->open(k.name, 9600, &fd), -1) << k.name;
        EXPECT_EQ(fd.ifd, -1) << k.name;
        EXPECT_EQ(ser_error_kind(ser_last_error()), k.kind) << k.name << ": " << ser_error_text(ser_last_error());
    }
    // The kinds that tell the user what to do.
    EXPECT_EQ(ser_error_kind(EACCES), SerialErrorKind::PermissionDenied);
    EXPECT_EQ(ser_error_kind(EBUSY), SerialErrorKind::Busy);
    EXPECT_EQ(ser_error_kind(EIO), SerialErrorKind::Other);
    EXPECT_FALSE(ser_error_text(EACCES).empty());
}

TEST_F(PtyTest, SecondOpenIsRefusedAsBusyUntilTheFirstCloses)
{
    OpenPort();
    union filedescriptor other;
    EXPECT_EQ(serdev->open(path.c_str(), 9600, &other), -1);
    EXPECT_EQ(other.ifd, -1);
    EXPECT_EQ(ser_error_kind(ser_last_error()), SerialErrorKind::Busy);
    serdev->close(&fd);
    EXPECT_EQ(fd.ifd, -1);
    ASSERT_EQ(serdev->open(path.c_str(), 9600, &other), 1);
    serdev->close(&other);
}

TEST_F(PtyTest, LineIsRaw8N1WithoutFlowControl)
{
    OpenPort(9600);
    struct termios t;
    ASSERT_EQ(tcgetattr(fd.ifd, &t), 0);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));

    // Bytes pass unchanged in both directions, 0x0D, 0x11 and 0xFF included.
    const uint8_t out[] = {0x0D, 0x0A, 0x11, 0x13, 0x00, 0xFF, 0x7F, 0x03};
    ASSERT_EQ(serdev->send(&fd, out, sizeof out), 0);
    uint8_t seen[sizeof out] = {};
    std::size_t got = 0;
    while (got < sizeof out) {
        const ssize_t n = read(master, seen + got, sizeof out - got);
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(0, std::memcmp(seen, out, sizeof out));
    DeviceSends(out, sizeof out);
    uint8_t in[sizeof out] = {};
    std::size_t received = 0;
    serial_recv_timeout = 200;
    EXPECT_EQ(serdev->recv(&fd, in, sizeof in, &received), 0);
    EXPECT_EQ(received, sizeof in);
    EXPECT_EQ(0, std::memcmp(in, out, sizeof out));
}

TEST_F(PtyTest, RatesOfTheTableAreSetOthersRefused)
{
    OpenPort(9600);
    const struct {
        long baud;
        speed_t speed;
    } table[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                 {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};
    for (const auto& k : table) {
        EXPECT_EQ(serdev->setspeed(&fd, k.baud), 0) << k.baud;
        EXPECT_EQ(DeviceSeesSpeed(), k.speed) << k.baud;
        EXPECT_TRUE(serial_baud_supported(k.baud));
    }
    ASSERT_EQ(serdev->setspeed(&fd, 57600), 0);
    for (long odd : {250000L, 14400L, 0L, -9600L, 230400L}) {
        EXPECT_EQ(serdev->setspeed(&fd, odd), -1) << odd;
        EXPECT_EQ(DeviceSeesSpeed(), static_cast<speed_t>(B57600)) << "the port keeps its rate after " << odd;
        EXPECT_FALSE(serial_baud_supported(odd));
    }
    union filedescriptor other;
    EXPECT_EQ(serdev->open(path.c_str(), 250000, &other), -1) << "already open";
    serdev->close(&fd);
    EXPECT_EQ(serdev->open(path.c_str(), 250000, &fd), -1) << "an odd rate refuses the open";
    EXPECT_EQ(fd.ifd, -1);
    EXPECT_EQ(serdev->setspeed(&fd, 9600), -1) << "no port";
}

TEST_F(PtyTest, ReceiveTimeOuts)
{
    OpenPort();
    // One byte, nothing arrives: about 2 * T.
    serial_recv_timeout = 100;
    uint8_t one = 0x5A;
    std::size_t got = 99;
    Stopwatch sw1;
    EXPECT_EQ(serdev->recv(&fd, &one, 1, &got), kSerTimeout);
    long long ms = sw1.Ms();
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(one, 0x5A);
    EXPECT_GE(ms, 199);
    EXPECT_LT(ms, 200 + kSlackMs);

    // 48 bytes wanted, 10 arrive and then silence: success with 10, the rest
    // of the buffer as it was, after T of silence (not 49 * T).
    uint8_t buf[48];
    std::memset(buf, 0xEE, sizeof buf);
    uint8_t ten[10];
    for (int i = 0; i < 10; ++i)
        ten[i] = static_cast<uint8_t>(i + 1);
    DeviceSends(ten, sizeof ten);
    Stopwatch sw2;
    EXPECT_EQ(serdev->recv(&fd, buf, sizeof buf, &got), 0);
    ms = sw2.Ms();
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(0, std::memcmp(buf, ten, 10));
    for (int i = 10; i < 48; ++i)
        EXPECT_EQ(buf[i], 0xEE) << i;
    EXPECT_GE(ms, 99);
    EXPECT_LT(ms, 100 + kSlackMs);

    // The total limit T * n + T ends a receive whose first byte came late,
    // before the gap after it does: n = 2, first byte at 2.5 T, so the total
    // ends it at 3 T, the gap would at 3.5 T. Half a T on either side is
    // room for a busy machine that makes the byte or the end of the receive
    // late.
    const long t = 2 * zortest::kBusyMachineStallMs;
    serial_recv_timeout = t;
    std::thread late([this, t] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * t / 2));
        const uint8_t b = 0x42;
        (void)!write(master, &b, 1);
    });
    uint8_t two[2] = {0, 0};
    Stopwatch sw3;
    const int r = serdev->recv(&fd, two, 2, &got);
    ms = sw3.Ms();
    late.join();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(two[0], 0x42);
    EXPECT_GE(ms, 3 * t - 1);
    EXPECT_LT(ms, 7 * t / 2) << "the gap after the byte would end it only at 3.5 T";
}

TEST_F(PtyTest, ReceiveKeepsItsTimeOutThroughSignals)
{
    OpenPort();
    struct sigaction sa = {};
    sa.sa_handler = IgnoreSignal; // no SA_RESTART: poll returns EINTR
    struct sigaction old = {};
    ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);
    const pthread_t self = pthread_self();
    std::atomic<bool> done{false};
    std::thread pester([&] {
        while (!done) {
            pthread_kill(self, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    serial_recv_timeout = 150;
    uint8_t b = 0;
    Stopwatch sw;
    const int r = serdev->recv(&fd, &b, 1, nullptr);
    const long long ms = sw.Ms();
    serial_drain_timeout = 100;
    const int drained = serdev->drain(&fd);
    done = true;
    pester.join();
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(r, kSerTimeout);
    EXPECT_GE(ms, 299);
    EXPECT_LT(ms, 300 + kSlackMs);
    EXPECT_EQ(drained, 0);
}

TEST_F(PtyTest, SendOfNothingTouchesNothing)
{
    EXPECT_EQ(serdev->send(&fd, nullptr, 0), 0) << "even without a port";
    OpenPort();
    EXPECT_EQ(serdev->send(&fd, nullptr, 0), 0);
    uint8_t b;
    const int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    EXPECT_EQ(read(master, &b, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
}

TEST_F(PtyTest, DrainDiscardsAndEndsAfterTwiceItsTimeOutOfSilence)
{
    OpenPort();
    Stopwatch sw1;
    EXPECT_EQ(serdev->drain(&fd), 0);
    long long ms = sw1.Ms();
    EXPECT_GE(ms, 2 * serial_drain_timeout - 1);
    EXPECT_LT(ms, 2 * serial_drain_timeout + kSlackMs);

    uint8_t junk[300];
    std::memset(junk, '#', sizeof junk);
    DeviceSends(junk, sizeof junk);
    ASSERT_TRUE(Arrived(sizeof junk));
    EXPECT_EQ(serdev->drain(&fd), 0);
    serial_recv_timeout = 100;
    uint8_t b;
    EXPECT_EQ(serdev->recv(&fd, &b, 1, nullptr), kSerTimeout) << "everything was discarded";
}

TEST_F(PtyTest, DrainGivesUpOnABabblingLine)
{
    OpenPort();
    // A byte every 20 ms is babble, also when a busy machine keeps the
    // device's thread waiting for a while.
    serial_drain_timeout = zortest::kBusyMachineStallMs / 2;
    std::atomic<bool> done{false};
    std::thread babble([&] {
        while (!done) {
            const uint8_t b = 'x';
            (void)!write(master, &b, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    Stopwatch sw;
    const int r = serdev->drain(&fd);
    const long long ms = sw.Ms();
    done = true;
    babble.join();
    EXPECT_EQ(r, kSerBabble);
    EXPECT_GE(ms, serial_drain_limit - 1);
    EXPECT_LT(ms, serial_drain_limit + kSlackMs);
}

TEST_F(PtyTest, DiscardDropsWhatIsThereWithoutWaiting)
{
    OpenPort();
    const uint8_t junk[] = {'n', 'd', 'f', 'l'};
    DeviceSends(junk, sizeof junk);
    ASSERT_TRUE(Arrived(sizeof junk));
    // A drain would wait for a silence of twice its time-out.
    serial_drain_timeout = zortest::kBusyMachineStallMs;
    Stopwatch sw;
    EXPECT_EQ(serdev->discard(&fd), 0);
    EXPECT_LT(sw.Ms(), zortest::kBusyMachineStallMs) << "nothing is waited for";
    serial_recv_timeout = 50;
    uint8_t b = 0;
    EXPECT_EQ(serdev->recv(&fd, &b, 1, nullptr), kSerTimeout) << "everything was dropped";
    // What comes after the discard is received.
    const uint8_t answer = 'n';
    DeviceSends(&answer, 1);
    serial_recv_timeout = zortest::kBusyMachineStallMs;
    EXPECT_EQ(serdev->recv(&fd, &b, 1, nullptr), 0);
    EXPECT_EQ(b, 'n');
    serdev->close(&fd);
    EXPECT_EQ(serdev->discard(&fd), kSerFailed);
    EXPECT_EQ(ser_last_error(), EBADF);
}

// Nobody reads the other end: the send gives up once it could not hand a
// byte to the port for serial_send_stall ms.
TEST_F(PtyTest, ASendThatStallsFails)
{
    OpenPort();
    serial_send_stall = 200;
    devlinktest::FillUntilStalled(fd.ifd);
    const uint8_t more[16] = {};
    Stopwatch sw;
    EXPECT_EQ(serdev->send(&fd, more, sizeof more), kSerFailed);
    const long long ms = sw.Ms();
    EXPECT_EQ(ser_last_error(), ETIMEDOUT);
    EXPECT_GE(ms, 199);
    EXPECT_LT(ms, 200 + kSlackMs);
}

// With a stop hook set, a receive, a drain that keeps getting input and a
// send that finds no room end with kSerStopped soon after the stop request,
// however long their own limits are; a stop is no failure of the port, and
// the bytes a receive already got are counted.
TEST_F(PtyTest, AStopHookEndsEveryWait)
{
    OpenPort();
    serial_recv_timeout = 3000;
    serial_drain_timeout = 3000;
    serial_drain_limit = 6000;
    serial_send_stall = 6000;
    const struct {
        const char* what;
        bool babble;  // the device sends a byte every 5 ms meanwhile
        std::function<void()> arrange;
        std::function<int(std::size_t*)> op;
        std::size_t received;
    } cases[] = {
        {"receive on a quiet line",
         false,
         {},
         [&](std::size_t* got) {
             uint8_t b = 0;
             return serdev->recv(&fd, &b, 1, got);
         },
         0},
        {"receive of 48 bytes that got 10", false, [&] { DeviceSends("0123456789", 10); },
         [&](std::size_t* got) {
             uint8_t buf[48];
             return serdev->recv(&fd, buf, sizeof buf, got);
         },
         10},
        {"drain of a babbling line", true, {}, [&](std::size_t*) { return serdev->drain(&fd); }, 0},
        {"send that finds no room", false, [&] { devlinktest::FillUntilStalled(fd.ifd); },
         [&](std::size_t*) {
             const uint8_t more[16] = {};
             return serdev->send(&fd, more, sizeof more);
         },
         0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        devlinktest::StopFlag stop;
        serial_stop_source = &stop;
        ser_set_last_error(0);
        if (k.arrange)
            k.arrange();
        std::atomic<bool> babbling{k.babble};
        std::thread babble([&] {
            while (babbling) {
                const uint8_t b = 'x';
                (void)!write(master, &b, 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        devlinktest::DelayedAction stopper(200, [&] { stop.stop = true; });
        std::size_t got = 0;
        Stopwatch sw;
        const int r = k.op(&got);
        const long long ms = sw.Ms();
        stopper.Cancel();
        babbling = false;
        babble.join();
        EXPECT_EQ(r, kSerStopped);
        EXPECT_GE(ms, 190);
        EXPECT_LT(ms, 200 + kSlackMs);
        EXPECT_EQ(ser_last_error(), 0);
        EXPECT_EQ(got, k.received);
        // The stop request stays: the next wait ends before it begins.
        Stopwatch again;
        EXPECT_EQ(serdev->drain(&fd), kSerStopped);
        EXPECT_LT(again.Ms(), kSerStopPollMs);
        serial_stop_source = nullptr;
        tcflush(master, TCIOFLUSH);
        tcflush(fd.ifd, TCIOFLUSH);
    }
}

// A pseudo-terminal has no low-latency setting: the request is made and
// refused, and the port is open all the same.
TEST_F(PtyTest, ARefusedLowLatencyRequestIsNoError)
{
    EXPECT_EQ(ser_low_latency(&fd), SerialLowLatency::NotOpen);
    OpenPort();
    EXPECT_EQ(ser_low_latency(&fd), SerialLowLatency::Refused);
    const uint8_t b = 0x42;
    EXPECT_EQ(serdev->send(&fd, &b, 1), 0);
    union filedescriptor copy = fd;
    serdev->close(&fd);
    EXPECT_EQ(ser_low_latency(&copy), SerialLowLatency::NotOpen) << "nothing is left behind for the handle";
}

// The layer's time limits and its last error belong to the thread that uses
// the port: a worker's settings and failures do not reach another thread.
TEST_F(PtyTest, TimeLimitsAndTheLastErrorArePerThread)
{
    OpenPort();
    serial_recv_timeout = 321;
    ser_set_last_error(0);
    long worker_saw = 0;
    int worker_error = 0;
    std::thread worker([&] {
        worker_saw = serial_recv_timeout;
        serial_recv_timeout = 20;
        serial_drain_limit = 77;
        union filedescriptor none;
        none.ifd = -1;
        uint8_t b = 0;
        serdev->recv(&none, &b, 1, nullptr);
        worker_error = ser_last_error();
    });
    worker.join();
    EXPECT_EQ(worker_saw, kSerRecvTimeoutMs) << "a new thread starts at the program's value";
    EXPECT_EQ(worker_error, EBADF);
    EXPECT_EQ(serial_recv_timeout, 321);
    EXPECT_EQ(serial_drain_limit, 300);
    EXPECT_EQ(ser_last_error(), 0);
}

TEST_F(PtyTest, ALineThatGoesAwayFailsEveryOperationQuickly)
{
    OpenPort();
    close(master);
    master = -1;
    serial_recv_timeout = 1000;
    serial_drain_timeout = kSerDrainTimeoutMs;
    uint8_t b = 0;
    Stopwatch sw;
    EXPECT_EQ(serdev->recv(&fd, &b, 1, nullptr), kSerFailed);
    EXPECT_LT(sw.Ms(), kSlackMs) << "no time-out wait on a dead line";
    EXPECT_NE(ser_last_error(), 0);
    EXPECT_EQ(serdev->drain(&fd), kSerFailed);
    EXPECT_EQ(serdev->send(&fd, &b, 1), kSerFailed);
    EXPECT_NE(ser_last_error(), 0);
    serdev->close(&fd);
    EXPECT_EQ(fd.ifd, -1);
}

TEST(SerialNoPort, OperationsWithoutAPortFailWithoutHarm)
{
    union filedescriptor fd;
    fd.ifd = -1;
    uint8_t b = 0;
    EXPECT_EQ(serdev->send(&fd, &b, 1), kSerFailed);
    EXPECT_EQ(ser_last_error(), EBADF);
    EXPECT_EQ(serdev->recv(&fd, &b, 1, nullptr), kSerFailed);
    EXPECT_EQ(serdev->drain(&fd), kSerFailed);
    EXPECT_EQ(serdev->flush(&fd), kSerFailed);
    serdev->close(&fd);
    EXPECT_EQ(fd.ifd, -1);
    EXPECT_EQ(serdev->flags, 1);
}
