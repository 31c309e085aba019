#include "ComThread.h"
#include "Crc16.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Applies a session's timing and stop request to the serial layer of the
// calling thread for one operation, and puts back what the thread had on
// every way out.
class LineTimingScope {
public:
    LineTimingScope(const ComTiming& timing, StopRequestSource* stop)
        : m_recv(serial_recv_timeout)
        , m_drain(serial_drain_timeout)
        , m_limit(serial_drain_limit)
        , m_stall(serial_send_stall)
        , m_stop(serial_stop_source)
    {
        serial_recv_timeout = timing.recv_timeout_ms;
        serial_drain_timeout = timing.drain_timeout_ms;
        serial_drain_limit = timing.drain_limit_ms;
        serial_send_stall = timing.send_stall_ms;
        serial_stop_source = stop;
    }
    ~LineTimingScope()
    {
        serial_recv_timeout = m_recv;
        serial_drain_timeout = m_drain;
        serial_drain_limit = m_limit;
        serial_send_stall = m_stall;
        serial_stop_source = m_stop;
    }
    LineTimingScope(const LineTimingScope&) = delete;
    LineTimingScope& operator=(const LineTimingScope&) = delete;

private:
    long m_recv;
    long m_drain;
    long m_limit;
    long m_stall;
    StopRequestSource* m_stop;
};

// Sets serial_recv_timeout for one exchange and restores it on every way out.
class RecvTimeoutGuard {
public:
    explicit RecvTimeoutGuard(long timeout_ms) : m_saved(serial_recv_timeout)
    {
        serial_recv_timeout = timeout_ms;
    }
    ~RecvTimeoutGuard() { serial_recv_timeout = m_saved; }
    RecvTimeoutGuard(const RecvTimeoutGuard&) = delete;
    RecvTimeoutGuard& operator=(const RecvTimeoutGuard&) = delete;

private:
    long m_saved;
};

constexpr uint32_t kLowestSwitchRate = 9600;
constexpr uint32_t kHighestSwitchRate = 115200;
constexpr int kRepeatLimit = 20; // 'l' answers a download may get
constexpr uint32_t kAddressSpace = 0x10000;

long ScaleMs(long ms, double factor)
{
    const double scaled = static_cast<double>(ms) * factor + 0.5;
    return scaled < 1.0 ? 1 : static_cast<long>(scaled);
}

} // namespace

ComTiming ComTiming::Scaled(double factor) const
{
    ComTiming t = *this;
    for (long ComTiming::*ms :
         {&ComTiming::recv_timeout_ms, &ComTiming::link_check_timeout_ms, &ComTiming::init_ee_timeout_ms,
          &ComTiming::unlock_timeout_ms, &ComTiming::baud_switch_wait_ms, &ComTiming::drain_timeout_ms,
          &ComTiming::drain_limit_ms, &ComTiming::send_stall_ms})
        t.*ms = ScaleMs(this->*ms, factor);
    return t;
}

ComThread::ComThread(unsigned int baud, const char* devicename, StopRequestSource* thread)
    : File("default.txt"),
      m_worker_thread(thread),
      WindowHandle(0),
      DeviceName(devicename ? devicename : ""),
      ReceiveCount(0),
      TransmitCount(0),
      Baud(baud),
      noHeader(false),
      BootloaderVersion(0)
{
    UniFd.pfd = nullptr;
    UniFd.ifd = -1;
}

ComThread::~ComThread()
{
    // An open port also holds the exclusive lock; leaving it open would lock
    // the next session of this process out of the port.
    if (UniFd.ifd != -1)
        serdev->close(&UniFd);
}

void ComThread::ComPostMessage(int, int, int, const char*) {}

void ComThread::InformProgress_cb(int) {}

int ComThread::LastSystemError() const
{
    return m_last_error;
}

void ComThread::SetTiming(const ComTiming& timing)
{
    m_timing = timing;
}

const ComTiming& ComThread::Timing() const
{
    return m_timing;
}

bool ComThread::LastOperationStopped() const
{
    return m_stopped;
}

bool ComThread::StopRequested()
{
    if (m_worker_thread != nullptr && m_worker_thread->TestDestroy())
        m_stopped = true;
    return m_stopped;
}

bool ComThread::Begin()
{
    m_stopped = false;
    return !StopRequested();
}

int ComThread::Failed(int result)
{
    m_last_error = ser_last_error();
    return result;
}

int ComThread::Line(int result)
{
    if (result == kSerFailed)
        Failed(result);
    else if (result == kSerStopped)
        m_stopped = true;
    return result;
}

bool ComThread::Drain()
{
    return !m_stopped && Line(serdev->drain(&UniFd)) == 0;
}

bool ComThread::LoginDrain()
{
    // A controller may announce itself without pause for seconds after
    // power-on. Input that keeps coming is then the announcement the login
    // waits for, not a line that hangs: the login goes on (the stop request
    // ends it), where every other drain gives up.
    if (m_stopped)
        return false;
    const int r = Line(serdev->drain(&UniFd));
    return r == 0 || r == kSerBabble;
}

int ComThread::Discard()
{
    return m_stopped ? kSerStopped : Line(serdev->discard(&UniFd));
}

bool ComThread::Pause(long ms)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (StopRequested())
            return false;
        const auto now = Clock::now();
        if (now >= end)
            return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(kSerStopPollMs)));
    }
}

void ComThread::Progress(int percent)
{
    if (percent == m_progress)
        return;
    m_progress = percent;
    InformProgress_cb(percent);
}

int ComThread::SendByte(uint8_t b)
{
    return SendBytes(&b, 1);
}

int ComThread::SendBytes(const uint8_t* data, std::size_t n)
{
    return m_stopped ? kSerStopped : Line(serdev->send(&UniFd, data, n));
}

int ComThread::RecvByte(uint8_t* b)
{
    return Recv(b, 1, nullptr);
}

int ComThread::Recv(uint8_t* buf, std::size_t n, std::size_t* got)
{
    if (m_stopped) {
        if (got)
            *got = 0;
        return kSerStopped;
    }
    return Line(serdev->recv(&UniFd, buf, n, got));
}

int ComThread::SetSpeed(long baud)
{
    const int r = serdev->setspeed(&UniFd, baud);
    return r != 0 ? Failed(r) : r;
}

int ComThread::ComOpen()
{
    m_stopped = false;
    if (Baud == 0)
        return 0;
    if (UniFd.ifd != -1)
        serdev->close(&UniFd); // a second open would be refused by our own lock
    const int r = serdev->open(DeviceName.c_str(), static_cast<long>(Baud), &UniFd);
    return r != 1 ? Failed(r) : r;
}

int ComThread::ComClose()
{
    serdev->close(&UniFd);
    return 0;
}

int ComThread::Login()
{
    LineTimingScope line(m_timing, m_worker_thread);
    if (!Begin())
        return LOGIN_TARGET_ABORT;
    const int r = LoginExchange();
    return m_stopped ? LOGIN_TARGET_ABORT : r;
}

int ComThread::LoginExchange()
{
    ComPostMessage(WindowHandle, 0x53, 0, "Warte auf LOGIN ...");
    if (!LoginDrain() || StopRequested() || SendByte(kComLogin) != 0)
        return LOGIN_TARGET_ERROR;

    for (;;) {
        uint8_t answer = 0;
        int r = RecvByte(&answer);
        if (StopRequested() || r == kSerFailed)
            return LOGIN_TARGET_ERROR;
        if (r != 0 || (answer != kComLoginReady && answer != kComLoginAck))
            continue; // nothing is sent while waiting

        // Announcements that are still pending would be taken for the
        // answer to this 0xEA, and the drain after it would swallow the '#'.
        if (Discard() != 0 || SendByte(kComLogin) != 0)
            return LOGIN_TARGET_ERROR;
        r = RecvByte(&answer); // keeps the earlier byte when nothing arrives
        if (r == kSerFailed || r == kSerStopped || !LoginDrain())
            return LOGIN_TARGET_ERROR;
        if (r == 0 && answer == kComLoginAck) {
            ComPostMessage(WindowHandle, 0x53, 0, "Verbindungsaufbau...");
            return LOGIN_TARGET_DONE;
        }
        if (StopRequested())
            return LOGIN_TARGET_ERROR;
        char text[96];
        std::snprintf(text, sizeof text, "Falsche Antwort: 0x%02X, ret: %d -> Login wird wiederholt\n",
                      static_cast<unsigned>(answer), r);
        ComPostMessage(WindowHandle, 0x53, 0, text);
    }
}

int ComThread::SetBaudHostOnly(int baud)
{
    LineTimingScope line(m_timing, m_worker_thread);
    if (!Begin())
        return -1;
    const int set = SetSpeed(baud);
    const bool drained = Drain();
    return (set == 0 && drained) ? 0 : -1;
}

int ComThread::CheckLink()
{
    LineTimingScope line(m_timing, m_worker_thread);
    RecvTimeoutGuard timeout(m_timing.link_check_timeout_ms);
    if (!Begin() || !Drain() || SendByte(kComLogin) != 0)
        return LINK_CHECK_ERROR;
    uint8_t answer = 0;
    if (RecvByte(&answer) == 0 && answer == kComLoginAck)
        return LINK_CHECK_DONE;
    return LINK_CHECK_ERROR;
}

int ComThread::CheckFirmwareInitEE()
{
    LineTimingScope line(m_timing, m_worker_thread);
    if (!Begin() || !Drain())
        return CHECK_FIRMWARE_INIT_EE_ERROR;
    RecvTimeoutGuard timeout(m_timing.init_ee_timeout_ms);
    if (SendByte(kComCmdInitEe) != 0)
        return CHECK_FIRMWARE_INIT_EE_ERROR;
    uint8_t answer = 0;
    const int r = RecvByte(&answer);
    if (r == kSerStopped)
        return CHECK_FIRMWARE_INIT_EE_ERROR;
    const bool drained = Drain();
    // 'i' is the answer of an initialised area; any other byte but '-'
    // counts the same.
    if (r != 0 || answer == kComAnsInitEeFail || !drained)
        return CHECK_FIRMWARE_INIT_EE_ERROR;
    return CHECK_FIRMWARE_INIT_EE_DONE;
}

bool ComThread::ReadHeader(uint8_t command, void* header, std::size_t size)
{
    LineTimingScope line(m_timing, m_worker_thread);
    if (!Begin() || header == nullptr || !Drain() || SendByte(command) != 0)
        return false;
    std::array<uint8_t, 64> buf{};
    std::size_t got = 0;
    const int r = Recv(buf.data(), size, &got);
    if (r == kSerFailed || r == kSerStopped)
        return false;
    const bool drained = Drain();
    if (r != 0 || got != size || !drained)
        return false; // a short header is no header: the caller's stays as it was
    std::memcpy(header, buf.data(), size);
    return true;
}

int ComThread::ReadFwInfo(FW_Header_t* header)
{
    static_assert(sizeof(FW_Header_t) <= 64);
    return ReadHeader(kComCmdFwInfo, header, sizeof(FW_Header_t)) ? READ_TARGET_FW_INFO_DONE
                                                                     : READ_TARGET_FW_INFO_ERROR;
}

int ComThread::ReadHwInfo(Boot_Header_t* header)
{
    static_assert(sizeof(Boot_Header_t) <= 64);
    return ReadHeader(kComCmdHwInfo, header, sizeof(Boot_Header_t)) ? READ_TARGET_HW_INFO_DONE
                                                                       : READ_TARGET_HW_INFO_ERROR;
}

int ComThread::ChangeBaudTarget()
{
    LineTimingScope line(m_timing, m_worker_thread);
    if (!Begin() || SendByte(kComCmdBaudQuery) != 0)
        return -1;
    uint8_t raw[4] = {};
    std::size_t got = 0;
    if (Recv(raw, sizeof raw, &got) != 0 || got != sizeof raw)
        return -1; // the line stays as it is
    uint32_t rate = static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8
        | static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24;

    if (rate >= kLowestSwitchRate && rate <= kHighestSwitchRate) {
        // A rate the port cannot be set to is not taken: the controller
        // would switch to a rate we cannot follow.
        if (!serial_baud_supported(static_cast<long>(rate)))
            return -1;
        if (SendByte(kComCmdBaudSwitch) != 0)
            return -1;
    } else {
        rate = kLowestSwitchRate; // not offered to the controller: it stays
    }
    // A stop in this pause leaves the PC side at its rate, also when the
    // controller has switched: the next connect's link check at the high
    // rate finds it there.
    if (!Pause(m_timing.baud_switch_wait_ms))
        return -1;
    if (SetSpeed(static_cast<long>(rate)) != 0)
        return -1;
    if (!Drain())
        return -1;
    return static_cast<int>(rate);
}

bool ComThread::RecordExchangeFailed(bool drain)
{
    Progress(0);
    if (drain)
        Drain();
    return false;
}

bool ComThread::StartRecordExchange(uint8_t command, uint8_t expected)
{
    if (!Drain() || SendByte(command) != 0)
        return RecordExchangeFailed(false);
    uint8_t answer = 0;
    const int r = RecvByte(&answer);
    if (r == kSerFailed || r == kSerStopped)
        return RecordExchangeFailed(false);
    if (r != 0 || answer != expected)
        return RecordExchangeFailed(true);
    return true;
}

int ComThread::ReadEeprom(void* record, unsigned short max_bytes)
{
    LineTimingScope line(m_timing, m_worker_thread);
    m_progress = -1;
    auto fail = [this](bool drain) {
        RecordExchangeFailed(drain);
        return READ_EEPROM_ERROR;
    };
    if (!Begin())
        return fail(false);
    if (record == nullptr || max_bytes == 0 || max_bytes >= kEeReceiveBufferSize)
        return fail(false); // nothing sent
    if (!StartRecordExchange(kComCmdReadEe, kComAnsReadEe))
        return READ_EEPROM_ERROR;

    std::array<uint8_t, kEeReceiveBufferSize> buf{};
    std::size_t pos = 0;
    while (pos < static_cast<std::size_t>(max_bytes) + 1) {
        const int r = RecvByte(&buf[pos]);
        if (r == kSerFailed || r == kSerStopped)
            return fail(false);
        if (r != 0)
            break;
        Progress(static_cast<int>(pos * 100 / max_bytes));
        ++pos;
    }
    if (!Drain())
        return fail(false);
    if (pos < max_bytes)
        return fail(false); // a short record: the caller's copy stays as it was
    std::memcpy(record, buf.data(), std::min<std::size_t>(max_bytes, kEeRecordSize));
    Progress(100);
    return READ_EEPROM_DONE;
}

int ComThread::WriteEeprom(const void* record, unsigned short max_bytes)
{
    LineTimingScope line(m_timing, m_worker_thread);
    m_progress = -1;
    if (!Begin())
        return WRITE_EEPROM_ERROR;
    // Only bytes of the record are ever sent.
    if (record == nullptr || max_bytes == 0 || max_bytes > kEeRecordSize)
        return UNKNOW_RESULT;
    auto fail = [this](bool drain) {
        RecordExchangeFailed(drain);
        return WRITE_EEPROM_ERROR;
    };
    if (!StartRecordExchange(kComCmdWriteEe, kComAnsWriteEe))
        return WRITE_EEPROM_ERROR;
    uint8_t lo = 0;
    uint8_t hi = 0;
    int r = RecvByte(&lo);
    if (r == 0)
        r = RecvByte(&hi);
    if (r == kSerFailed || r == kSerStopped)
        return fail(false);
    if (r != 0)
        return fail(true);
    const unsigned count = static_cast<unsigned>(lo | (hi << 8));
    if (count != max_bytes)
        return UNKNOW_RESULT; // the controller's area is another length: send nothing

    std::array<uint8_t, kEeRecordSize> tx{};
    std::memcpy(tx.data(), record, max_bytes);
    unsigned i = 0;
    for (; i < count; ++i) {
        if (SendByte(tx[i]) != 0)
            break;
        uint8_t echo = 0;
        if (RecvByte(&echo) != 0 || echo != tx[i])
            break;
        Progress(static_cast<int>(((i + 1) * 100 + count / 2) / count));
    }
    const bool drained = Drain();
    return (i == count && drained) ? WRITE_EEPROM_DONE : WRITE_EEPROM_ERROR;
}

void ComThread::SetBootloaderVersion(unsigned int ver)
{
    BootloaderVersion = ver;
}

int ComThread::WriteMemory(uint32_t start, int32_t remaining, int32_t headersize, int blocksize)
{
    LineTimingScope line(m_timing, m_worker_thread);
    m_progress = -1;
    if (!Begin())
        return UNKNOW_RESULT;
    const int r = Download(start, remaining, headersize, blocksize);
    return m_stopped ? UNKNOW_RESULT : r;
}

int ComThread::Download(uint32_t start, int32_t remaining, int32_t headersize, int blocksize)
{
    if (remaining < 0)
        return UNKNOW_RESULT;
    if (noHeader)
        headersize = 0;
    if (File.file == nullptr || headersize < 0 || headersize > kFileHeaderBufferSize || blocksize < 1
        || blocksize > kRecordMaxBlock)
        return WRITE_FILE_ERROR;
    const long length = File.Length();
    if (length < 0)
        return WRITE_FILE_ERROR;
    // Nothing is sent for a file that holds no image, an image larger than
    // the area, or one that would run past the 16-bit address space.
    if (length <= headersize)
        return kWriteFileDoesNotFit;
    const int64_t image = static_cast<int64_t>(length) - headersize;
    if (image > remaining || static_cast<int64_t>(start) + image > static_cast<int64_t>(kAddressSpace))
        return kWriteFileDoesNotFit;

    if (!Drain())
        return WRITE_FILE_ERROR;
    int tryes = 0;
    int errors = 0;
    uint8_t answer = 0;

    if (BootloaderVersion >= kBootUnlockFromVersion) {
        {
            RecvTimeoutGuard timeout(m_timing.unlock_timeout_ms);
            if (SendBytes(kBootUnlockSequence, sizeof kBootUnlockSequence) != 0)
                return WRITE_FILE_ERROR;
            for (;;) {
                const int r = RecvByte(&answer);
                if (StopRequested() || r == kSerFailed)
                    return WRITE_FILE_ERROR;
                ++tryes;
                // A missing answer leaves tryes above the budget: 'S' is
                // still sent below, and its wait ends after one receive with
                // WRITE_FILE_ERROR, whatever that receive gets.
                if (tryes > m_timing.start_wait_receives || (r == 0 && answer == kBootUnlockAnswer))
                    break;
            }
        }
        if (!Drain())
            return WRITE_FILE_ERROR;
    }

    // An honest controller has nothing pending now or before a record: a
    // stray byte (an answer sent twice) would otherwise be read as the
    // answer to what comes next, and every later answer for the wrong
    // record.
    if (Discard() != 0 || SendByte(kComCmdStart) != 0)
        return WRITE_FILE_ERROR;
    for (;;) {
        const int r = RecvByte(&answer);
        if (StopRequested() || r == kSerFailed)
            return WRITE_FILE_ERROR;
        ++tryes;
        if (tryes > m_timing.start_wait_receives)
            return WRITE_FILE_ERROR;
        if (r == 0 && answer == kComAnsStart)
            break;
    }

    // The header is read past, not sent; the image follows it.
    std::array<uint8_t, kFileHeaderBufferSize> header{};
    if (File.Seek(0, SEEK_SET) != 0 || File.Read(header.data(), headersize) != headersize)
        return WRITE_FILE_ERROR;

    const int64_t size = image;
    int64_t left = image;
    int64_t pos = 0;
    Record_t rec{};
    std::array<uint8_t, kRecordDataSize + kRecordFrameOverhead> frame{};

    while (left > 0) {
        const int want = static_cast<int>(std::min<int64_t>(blocksize, left));
        const int n = File.Read(rec.DataStream, want);
        if (n <= 0)
            return WRITE_FILE_ERROR; // the file ended before the image did
        const bool last = left - n <= 0;
        rec.DestAddr = static_cast<uint16_t>((start + pos) & 0xFFFF);
        rec.LenType = MakeLenType(static_cast<uint16_t>(n), last ? kRecordTypeLast : kRecordTypeData);
        const std::size_t frame_len = EncodeRecordFrame(rec, frame.data());

        for (;;) {
            if (Discard() != 0 || SendBytes(frame.data(), frame_len) != 0)
                return WRITE_FILE_ERROR;
            const int r = RecvByte(&answer);
            // The controller has taken the last record: a stop that comes
            // now has nothing left to cut, and the download is done.
            const bool lastTaken = last && r == 0 && answer == kComRecDone;
            if ((!lastTaken && StopRequested()) || r == kSerFailed)
                return WRITE_FILE_ERROR;
            if (r != 0) // silence after the last 16-byte record counts as done
                answer = (last && blocksize == 16) ? kComRecDone : kComRecError;

            if (answer == kComRecNext || (answer == kComRecDone && last)) {
                pos += n;
                left -= n;
                Progress(static_cast<int>((size - left) * 100 / size));
                if (left > 0 && StopRequested())
                    return WRITE_FILE_ERROR;
                break;
            }
            if (answer == kComRecRepeat) {
                if (++errors > kRepeatLimit)
                    return WRITE_FILE_ERROR;
                continue; // the same record again, same address and data
            }
            // 'e', a 'd' before the last record, or an unknown answer.
            return WRITE_FILE_ERROR;
        }
    }
    return WRITE_FILE_DONE;
}
