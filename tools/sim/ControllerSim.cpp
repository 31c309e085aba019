/*
 * Plays the controller's end of a serial line on a pseudo-terminal: login, rate change, header and
 * record transfer and firmware download, with faults that a caller can inject. Start opens the pty
 * and a worker thread that waits on it; bytes read are queued with an arrival time and the PC's
 * rate, handled one by one when due, and the answers go through a second timed queue back to the
 * pty. The shared state sits in one Impl behind one mutex, which the public methods take to
 * configure the controller or to copy out its logs. Path has a value only once Start has opened
 * the pty. The free functions before the class build matching default headers, records and update
 * files.
 */
#include "ControllerSim.h"

#include "BootProtocol.h"
#include "Crc16.h"
#include "UpdateFile.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace zorsim {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// A download that stalls this long is abandoned, like a record write
// (kWriteDataIdleMs); both bounds outlast what a busy machine makes a
// thread wait (the tests' PC side runs on such machines).
constexpr auto kWriteDataIdle = milliseconds(kWriteDataIdleMs);
constexpr auto kDownloadIdle = milliseconds(1000);
constexpr auto kMaxSleep = milliseconds(10); // the PC side's rate is sampled this often

// Links a termios speed constant with the plain number. The constants are codes, not bit rates, so
// they can't be compared with the rates the protocol carries.
struct SpeedPair {
    speed_t speed;
    uint32_t baud;
};
constexpr SpeedPair kSpeeds[] = {
    {B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},     {B19200, 19200},
    {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
};

// Gives 0 for a speed outside the table. No table rate is 0, so a PC at such a speed counts as
// being at another rate than the controller.
uint32_t BaudOf(speed_t s)
{
    for (const auto& p : kSpeeds)
        if (p.speed == s)
            return p.baud;
    return 0;
}

// Leaves *s untouched when the rate is not in the table, so callers must check the result first.
bool SpeedOf(uint32_t baud, speed_t* s)
{
    for (const auto& p : kSpeeds)
        if (p.baud == baud) {
            *s = p.speed;
            return true;
        }
    return false;
}

// Time one byte takes on the line, counted as ten bits: start, eight data bits and stop. At 9600
// baud that is 10'000'000'000 / 9600 = 1'041'666 ns, about 1.04 ms. Rate 0 gives no delay instead
// of a division by zero.
Clock::duration ByteTime(uint32_t baud)
{
    if (baud == 0)
        return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / baud));
}

// Copies the memory image of a value, so layout, padding and byte order are those of the host. T
// must be trivially copyable.
template <typename T>
std::vector<uint8_t> BytesOf(const T& value)
{
    std::vector<uint8_t> v(sizeof(T));
    std::memcpy(v.data(), &value, sizeof(T));
    return v;
}

} // namespace

Boot_Header_t DefaultHwHeader()
{
    Boot_Header_t h{};
    h.HW_ID = 0x00135001;
    h.HW_SerialNumber = 4711;
    h.HW_TypeCompat = 1;
    // RequiresUnlock looks at the low 16 bits only, here 4; changing them can change whether a
    // download needs the unlock sequence first.
    h.HW_Version = 0x00010004; // bootloader protocol 4: records of 2048 bytes
    h.HW_Type = 0x2051;
    h.HW_Variant = 0x135;
    h.HW_Offset = 0x1000;
    h.HW_Size = 0x8000;
    h.HW_PSize = 128;
    h.HW_AmpOffs = -12;
    h.HW_AmpGain = 1000;
    return h;
}

FW_Header_t DefaultFwHeader()
{
    FW_Header_t f{};
    f.FW_ID = 0x00135001;
    f.FW_SerialNumber = 4711;
    f.FW_Compat = 1;
    f.FW_Version = 103600;
    f.FW_Type = 0x2051;
    f.FW_Variant = 0x135;
    f.FW_Offset = 4096;
    f.FW_Size = 0x6000;
    f.FW_PSize = 128;
    // Matches the area that the Impl constructor builds from DefaultRecord; the PC side sees both,
    // so they have to agree.
    f.FW_EESize = sizeof(EEConfig);
    return f;
}

EEConfig DefaultRecord()
{
    EEConfig c{};
    c.Id = kEeIdValid;
    c.PpmPeriod = 20000;
    c.StickRange = 700;
    c.StickZero = 1100;
    c.BrakePwm = 0;
    c.BattType = 1;
    c.SoftAccel = 20;
    c.MinStartPwm = 30;
    c.MaxStartPwm = 25;
    c.Timing = 2;
    c.FeatureFlags = 0x80;
    c.PGain = 12;
    c.IGain = 6;
    c.EscAddr = 1;
    c.DataSetVersion = 7;
    c.LockSetup = 0xFF;
    c.LiCellCount = 0xFF;
    c.BrakeLimit = 0xFF;
    c.CurrentGain = 1000;
    c.MotPolePairs = 5;
    c.SoftBlendingFactor = 200;
    c.CurrentLimit = 15000;
    c.BecVoltage = 60;
    c.BeepLoud = 50;
    c.ProgrammedMode = 'r';
    // Each entry gets its own value (0x5A00, 0x5A01, ...), so a shifted word shows up as well as a
    // lost one.
    for (std::size_t i = 0; i < std::size(c.Reserve2); ++i)
        c.Reserve2[i] = static_cast<uint16_t>(0x5A00 + i); // carried bytes must survive
    c.Signature = kEeSignatureValid;
    c.Crc = kEeCrcMarkerValid;
    return c;
}

// Starts from DefaultRecord, so the markers and the Reserve2 pattern stay valid, and changes
// enough settings that the area after a download can be told from the one before it.
EEConfig FactoryRecord()
{
    EEConfig c = DefaultRecord();
    c.PpmPeriod = 18000;
    c.StickRange = 800;
    c.BrakePwm = 26;
    c.SoftAccel = 35;
    c.PGain = 10;
    c.IGain = 5;
    c.BecVoltage = 50;
    c.ProgrammedMode = 0x7F;
    c.PeakValues = peak_values_t{};
    c.WorkHours_L = 0;
    c.WorkHours_H = 0;
    return c;
}

// Fits the factory record to the area size a firmware header declares: a larger size is padded
// with 0xFF, a smaller one cuts the end of the record.
std::vector<uint8_t> FactoryArea(uint16_t eesize)
{
    std::vector<uint8_t> area = BytesOf(FactoryRecord());
    area.resize(eesize, 0xFF);
    return area;
}

// Turns any firmware header into one that suits this hardware: ID and serial number are taken over
// from it and the image size is cut to the room there is. Applying it again with the same hardware
// changes nothing, which lets PrepareUpdate and UpdateFileFor both call it.
FW_Header_t UpdateHeaderFor(const Boot_Header_t& hw, FW_Header_t fw)
{
    fw.FW_ID = hw.HW_ID;
    fw.FW_SerialNumber = hw.HW_SerialNumber;
    fw.FW_Offset = kUpdateImageOffset;
    const std::int32_t limit = DownloadSizeLimit(hw);
    // The room is the smaller of the hardware's download limit and the distance from the start
    // address to the end of the flash addresses. A limit of zero or less counts as no room and
    // gives an image of size 0.
    const std::uint64_t room = std::min<std::uint64_t>(limit > 0 ? static_cast<std::uint64_t>(limit) : 0,
                                                       kFlashAddressEnd - DownloadStartAddress(hw));
    fw.FW_Size = static_cast<uint32_t>(std::min<std::uint64_t>(fw.FW_Size, room));
    return fw;
}

std::vector<uint8_t> UpdateFileFor(const Boot_Header_t& hw, const FW_Header_t& fw_in)
{
    const FW_Header_t fw = UpdateHeaderFor(hw, fw_in);
    // The header occupies the first 48 bytes (eight 4-byte fields, four 2-byte fields, two 4-byte
    // reserves) and the rest up to the image stays zero. put does not check bounds, so
    // kUpdateImageOffset must be at least 48.
    std::vector<uint8_t> file(kUpdateImageOffset, 0);
    std::size_t at = 0;
    // Appends the low bytes of value, lowest first, whatever the host's byte order: 0x00135001
    // becomes 01 50 13 00. The order of the calls below is the file layout.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(fw.FW_ID, 4);
    put(fw.FW_SerialNumber, 4);
    put(fw.FW_Compat, 4);
    put(fw.FW_Version, 4);
    put(fw.FW_Type, 4);
    put(fw.FW_Variant, 4);
    put(fw.FW_Offset, 4);
    put(fw.FW_Size, 4);
    put(fw.FW_PSize, 2);
    put(fw.FW_EESize, 2);
    put(fw.FW_CryptMethod, 2);
    put(fw.FW_Crc, 2);
    put(fw.reserve1, 4);
    put(fw.reserve2, 4);
    file.reserve(kUpdateImageOffset + fw.FW_Size);
    // A repeatable test image that depends on position and version. With version 103600 (low byte
    // 0xB0) byte 0 is 0xB0, byte 1 is 0x47 and byte 256 is 0xB7; the (i >> 8) term keeps
    // neighbouring 256-byte blocks from being equal, so a misplaced block is noticed.
    for (uint32_t i = 0; i < fw.FW_Size; ++i)
        file.push_back(static_cast<uint8_t>((i * 151u + (i >> 8) * 7u + fw.FW_Version) & 0xFFu));
    return file;
}

std::string UpdateFileName(const Boot_Header_t& hw)
{
    return UpdateFilePattern(hw).substr(1);  // the picker's "*<serial>#<ID>.zfw" without its '*'
}

// Prepares both sides of an update from one header: the simulator is told what to become after the
// download, and the returned file holds the image to send. The simulator takes the header given
// here, it does not parse it out of the flash.
std::vector<uint8_t> PrepareUpdate(ControllerSim& sim, const FW_Header_t& fw)
{
    const Boot_Header_t hw = sim.HwHeader();
    const FW_Header_t header = UpdateHeaderFor(hw, fw);
    // The area is sized by the same header that gets installed, so the new FW_EESize and the bytes
    // read afterwards agree.
    sim.SetFirmwareAfterDownload(header, FactoryArea(header.FW_EESize));
    return UpdateFileFor(hw, header);
}

// Everything the worker thread and the public methods share. Apart from Run and Wake, the methods
// that touch this state expect the caller to hold mu; the mutex is not recursive, so they must not
// lock it themselves.
struct ControllerSim::Impl {
    // Decides what the next received byte means: a login or command byte, a byte of a record being
    // written, or a byte of a download frame.
    enum class Mode { Command, WriteData, Download };
    // A byte on its way to the PC; it is written to the pty no earlier than `when`.
    struct Pending {
        uint8_t byte;
        Clock::time_point when;
    };
    // A byte from the PC, with the PC side's rate read with it and the rate
    // read before; whether it was sent at our rate is decided when its turn
    // comes, after the bytes before it (a 'b' among them switches our rate).
    struct Input {
        uint8_t byte;
        Clock::time_point when;
        uint32_t pc;
        uint32_t pc_before;
        bool after_rate_answer; // the first byte read after the answer to 'B'
    };

    mutable std::mutex mu;
    std::thread thread;
    // Atomic because the loop tests it without holding mu.
    std::atomic<bool> stop{false};
    int master = -1;
    int slave_hold = -1; // keeps the pty alive while the PC side has it closed
    // Pipe that ends the worker's wait early: Wake writes to [1], Run polls and drains [0].
    int wake[2] = {-1, -1};
    std::string path;

    // Contents.
    Boot_Header_t hw = DefaultHwHeader();
    FW_Header_t fw = DefaultFwHeader();
    // The configuration area as raw bytes. Its size sets how much a read sends and, without a
    // fault, how much a write asks for; fw.FW_EESize is a separate value that SetConfigArea does
    // not adjust.
    std::vector<uint8_t> area;
    // Starts erased. HandleFrame indexes it with addresses up to 0xFFFF, so kFlashSize must cover
    // at least 0x10000 bytes.
    std::vector<uint8_t> flash = std::vector<uint8_t>(kFlashSize, 0xFF);

    // Line and state.
    bool paced = false;
    uint32_t max_baud = 115200;
    // The controller's own rate. The PC's rate is read from the pty, and bytes pass intact only
    // where the two agree.
    uint32_t baud = 9600;
    uint32_t pc_prev = 0;
    // Set by the answer to 'B' until the next byte is read: the rate the PC
    // had then, and the rate offered.
    bool rate_answered = false;
    uint32_t rate_answered_pc = 0;
    uint32_t rate_offered = 0;
    // Goes from Waiting through Announced to LoggedIn. Commands are taken only when logged in; Off
    // answers nothing.
    LoginState login = LoginState::Waiting;
    int beacon_ms = 0;
    Clock::time_point next_beacon{};
    Clock::time_point announce_until{}; // deaf and sending '@' until then
    Clock::time_point next_announce{};
    // Answer to the init command; a negative value sends none.
    int init_answer = kComAnsInitEe;
    Faults faults;
    // This counter and repeats_left are used up as the faults happen. ResetFaultCounters loads
    // them again from faults.
    int login_wrong_left = 0;
    int repeats_left = 0;
    bool last_was_repeat = false;
    bool silent = false;
    bool hung_up = false;
    int hangup_command_seen = 0; // occurrences of faults.hangup_on_command
    int silent_command_seen = 0; // occurrences of faults.silent_from_command
    int freeze_command_seen = 0;       // occurrences of faults.freeze_on_command
    Clock::time_point frozen_until{};  // stands still until then
    bool was_frozen = false;           // a freeze has begun and not yet been left
    std::function<void(const std::string&)> logger;
    bool new_firmware_pending = false;
    FW_Header_t new_fw{};
    std::vector<uint8_t> new_area;
    int completed_downloads = 0;

    Mode mode = Mode::Command;
    // How many leading bytes of the unlock sequence have arrived in a row.
    int unlock_matched = 0;
    // Once set it stays set for the life of the object, also across SetFaults and ClearLog.
    bool unlocked = false;
    unsigned write_count = 0;
    std::vector<uint8_t> write_buf;
    std::vector<uint8_t> frame_buf;
    uint32_t expect_addr = 0;
    // Counts frames since the last ClearLog, not since the start of a download. The frame numbers
    // in faults refer to this count, so a second download goes on where the first ended.
    int frames_seen = 0;
    Clock::time_point last_input{};

    std::deque<Input> in;
    // When the line is free for the next incoming byte in paced mode; out_free does the same for
    // the other direction.
    Clock::time_point in_free{};
    std::deque<Pending> out;
    Clock::time_point out_free{};

    // Log.
    std::vector<Frame> frames;
    std::vector<uint8_t> last_write;
    std::vector<uint8_t> received;
    std::size_t garbled = 0;
    // Bytes taken as commands after login, including those a fault then ignores. Login bytes
    // before that and bytes of the unlock sequence are not in it.
    std::vector<uint8_t> commands;

    Impl()
    {
        const EEConfig rec = DefaultRecord();
        area = BytesOf(rec);
    }

    // Text beyond 255 characters is cut. The logger is called with mu held, on the worker thread
    // or on that of a public caller, so it must not call the simulator's public methods: that
    // would deadlock.
    void Log(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!logger)
            return;
        char text[256];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(text, sizeof text, fmt, ap);
        va_end(ap);
        logger(text);
    }

    // The pipe does not block. If it is full the write fails, which does no harm because enough
    // wake bytes are already waiting there.
    void Wake()
    {
        if (wake[1] >= 0) {
            const char c = 1;
            (void)!write(wake[1], &c, 1);
        }
    }

    // On Linux a pty master reports the settings of the slave side, so this is the rate the PC
    // program has set on its port. It gives 0 when there is no master, the query fails or the
    // speed is not in the table.
    uint32_t PcBaud() const
    {
        struct termios t;
        if (master < 0 || tcgetattr(master, &t) != 0)
            return 0;
        return BaudOf(cfgetospeed(&t));
    }

    bool RequiresUnlock() const { return (hw.HW_Version & 0xFFFF) >= kBootUnlockFromVersion; }

    uint32_t StartAddress() const
    {
        // Accepts only the two known offsets; another value in the header falls back to 0x1000.
        return (hw.HW_Offset == 0x1000 || hw.HW_Offset == 0x4000) ? hw.HW_Offset : 0x1000;
    }

    // Queues one answer byte. In paced mode it is due one byte time after the later of now and the
    // previous byte: three bytes emitted together at 9600 baud come due after about 1.04, 2.08 and
    // 3.13 ms. Unpaced bytes are due at once.
    void Emit(uint8_t b, Clock::time_point now)
    {
        if (silent || hung_up)
            return;
        Clock::time_point when = now;
        if (paced) {
            when = std::max(now, out_free) + ByteTime(baud);
            out_free = when;
        }
        out.push_back({b, when});
    }

    // A negative limit sends everything. Otherwise at most that many bytes go out, which is how
    // the faults cut an answer short; 0 sends nothing.
    void EmitBytes(const std::vector<uint8_t>& bytes, int limit, Clock::time_point now)
    {
        std::size_t n = bytes.size();
        if (limit >= 0)
            n = std::min<std::size_t>(n, static_cast<std::size_t>(limit));
        for (std::size_t i = 0; i < n; ++i)
            Emit(bytes[i], now);
    }

    // Closes both ends the simulator holds, so the PC side sees the line hang up. The descriptors
    // become -1 so that Stop does not close them again. The input queue is emptied here, so a
    // caller working through it has to stop afterwards.
    void Hangup()
    {
        Log("line closed");
        hung_up = true;
        in.clear();
        out.clear();
        if (master >= 0)
            close(master);
        if (slave_hold >= 0)
            close(slave_hold);
        master = -1;
        slave_hold = -1;
    }

    // Loads the counters anew from faults. frames_seen is not among them; ClearLog restarts that
    // one.
    void ResetFaultCounters()
    {
        hangup_command_seen = 0;
        silent_command_seen = 0;
        freeze_command_seen = 0;
        login_wrong_left = faults.login_wrong_answers;
        repeats_left = faults.repeat_answers;
        last_was_repeat = false;
    }

    void HandleByte(uint8_t b, Clock::time_point now)
    {
        // Recorded before the test for silence: a silent controller still logs what it hears, it
        // only stops reacting.
        last_input = now;
        received.push_back(b);
        if (silent)
            return;
        switch (mode) {
        case Mode::WriteData:
            HandleWriteData(b, now);
            return;
        case Mode::Download:
            frame_buf.push_back(b);
            // A frame is address, length/type, data and CRC, each 16-bit value low byte first. The
            // length is known once four bytes are in, and the frame is complete at 4 + len + 2
            // bytes, so 2048 bytes of data make a frame of 2054.
            if (frame_buf.size() >= 4) {
                const uint16_t lentype = static_cast<uint16_t>(frame_buf[2] | (frame_buf[3] << 8));
                if (frame_buf.size() == 4u + RecordDataLen(lentype) + 2u)
                    HandleFrame(now);
            }
            return;
        case Mode::Command:
            HandleCommand(b, now);
            return;
        }
    }

    // Echoes each byte so that the PC can verify it. The wrong_echo_at fault inverts only the echo
    // (0x12 comes back as 0xED); the byte stored is the one received.
    void HandleWriteData(uint8_t b, Clock::time_point now)
    {
        const int index = static_cast<int>(write_buf.size());
        write_buf.push_back(b);
        Emit(index == faults.wrong_echo_at ? static_cast<uint8_t>(b ^ 0xFF) : b, now);
        // The area changes only when the full count has arrived, so an abandoned write leaves the
        // old record whole. If a fault asks for another count than the area's size, extra bytes
        // are dropped and missing ones leave the old end in place.
        if (write_buf.size() == write_count) {
            for (std::size_t i = 0; i < write_buf.size() && i < area.size(); ++i)
                area[i] = write_buf[i];
            last_write = write_buf;
            mode = Mode::Command;
            Log("record written: %zu bytes", write_buf.size());
        }
    }

    bool Announcing(Clock::time_point now) const { return now < announce_until; }

    bool Frozen(Clock::time_point now) const { return now < frozen_until; }

    // was_frozen outlives the deadline on purpose: LeaveFreeze needs it to notice that a freeze
    // has ended.
    void FreezeUntil(Clock::time_point until)
    {
        frozen_until = until;
        was_frozen = true;
    }

    // Goes on after a freeze: the idle limits count from now.
    void LeaveFreeze(Clock::time_point now)
    {
        if (!was_frozen || Frozen(now))
            return;
        was_frozen = false;
        // Without this a freeze of 3 s in the middle of a download would count as idle time beyond
        // kDownloadIdle, and Step would abandon the download.
        last_input = now;
        Log("answers again");
    }

    bool Ignores(uint8_t b) const
    {
        return std::find(faults.ignored_commands.begin(), faults.ignored_commands.end(), b)
            != faults.ignored_commands.end();
    }

    // Filters in a fixed order: deaf while announcing, then login, then the unlock sequence, then
    // the injected faults, and only then the command itself. From Waiting it takes two login
    // bytes, the first leading to Announced and the second to LoggedIn; after a beacon or PowerOn
    // one is enough.
    void HandleCommand(uint8_t b, Clock::time_point now)
    {
        if (Announcing(now))
            return; // deaf while announcing
        switch (login) {
        case LoginState::Off:
            return;
        case LoginState::Waiting:
            if (b == kComLogin && Ignores(b)) {
                Log("ignores 0x%02X", b);
                return;
            }
            if (b == kComLogin) {
                // Sends the first answer once plus the configured repeats. The state moves on only
                // if that answer is one of the two valid ones, so after a wrong answer the next
                // login byte is treated as a first one again.
                for (int i = 0; i <= faults.login_first_answer_repeats; ++i)
                    Emit(faults.login_first_answer, now);
                if (faults.login_first_answer == kComLoginReady || faults.login_first_answer == kComLoginAck)
                    login = LoginState::Announced;
            }
            return;
        case LoginState::Announced:
            if (b == kComLogin && Ignores(b)) {
                Log("ignores 0x%02X", b);
                return;
            }
            if (b == kComLogin) {
                // Each wrong answer uses up one of the count and leaves the state at Announced, so
                // the PC has to send the login byte again.
                if (login_wrong_left > 0) {
                    --login_wrong_left;
                    Emit(faults.login_wrong_byte, now);
                } else {
                    Emit(kComLoginAck, now);
                    login = LoginState::LoggedIn;
                    Log("logged in at %u baud", baud);
                }
            }
            return;
        case LoginState::LoggedIn:
            break;
        }

        // The unlock sequence.
        if (b == kBootUnlockSequence[unlock_matched]) {
            // Bytes of the sequence are swallowed here and are neither logged nor run as commands.
            // The flash is unlocked even when a fault holds back the answer.
            if (++unlock_matched == static_cast<int>(sizeof kBootUnlockSequence)) {
                unlock_matched = 0;
                unlocked = true;
                Log("flash unlocked");
                if (!faults.no_unlock_answer) {
                    for (int i = 0; i < faults.unlock_answer_garbage; ++i)
                        Emit('?', now);
                    Emit(kBootUnlockAnswer, now);
                }
            }
            return;
        }
        // A byte that breaks the sequence may itself begin a new one: for a sequence A B C, the
        // input A A B C still unlocks. It follows that a byte equal to the first of the sequence
        // does not reach the switch below, so no command can share its value.
        unlock_matched = (b == kBootUnlockSequence[0]) ? 1 : 0;
        if (unlock_matched)
            return;

        // Logged before the faults are applied, so the command that triggers one is in the list
        // too.
        commands.push_back(b);
        // With an occurrence of 2 the first such command works normally and the second closes the
        // line.
        if (b == faults.hangup_on_command && ++hangup_command_seen >= faults.command_fault_occurrence) {
            Hangup();
            return;
        }
        if (b == faults.silent_from_command && ++silent_command_seen >= faults.command_fault_occurrence) {
            Log("falls silent at command 0x%02X", b);
            silent = true;
            return;
        }
        // Tests for equality, unlike the two faults above, because the controller goes on after a
        // freeze and must not freeze again at each later occurrence. The command is still carried
        // out; its answer stays queued until the freeze ends.
        if (b == faults.freeze_on_command && ++freeze_command_seen == faults.command_fault_occurrence) {
            Log("stands still for %d ms at command 0x%02X", faults.freeze_ms, b);
            FreezeUntil(now + milliseconds(std::max(0, faults.freeze_ms)));
        }
        if (Ignores(b)) {
            Log("ignores command 0x%02X", b);
            return;
        }
        switch (b) {
        case kComLogin:
            Emit(kComLoginAck, now);
            break;
        case kComCmdBaudQuery: {
            const uint32_t rate = faults.baud_answer >= 0 ? static_cast<uint32_t>(faults.baud_answer) : max_baud;
            // The rate goes out low byte first: 115200 is 0x0001C200 and is sent as 00 C2 01 00.
            std::vector<uint8_t> bytes = {static_cast<uint8_t>(rate), static_cast<uint8_t>(rate >> 8),
                                          static_cast<uint8_t>(rate >> 16), static_cast<uint8_t>(rate >> 24)};
            EmitBytes(bytes, faults.baud_answer_bytes, now);
            rate_answered = true;
            // Remembers the PC's rate at the time of the answer; SentAtOurRate needs it to judge
            // the next byte read.
            rate_answered_pc = PcBaud();
            rate_offered = rate;
            break;
        }
        case kComCmdBaudSwitch: {
            const uint32_t rate = faults.baud_answer >= 0 ? static_cast<uint32_t>(faults.baud_answer) : max_baud;
            speed_t s;
            // No answer is sent. The new rate holds for the very next byte handled; a rate outside
            // the table leaves the old one in force.
            if (!faults.ignore_baud_switch && SpeedOf(rate, &s)) {
                baud = rate;
                Log("line switched to %u baud", baud);
            }
            break;
        }
        case kComCmdHwInfo:
            EmitBytes(BytesOf(hw), faults.hw_header_bytes, now);
            break;
        case kComCmdFwInfo:
            EmitBytes(BytesOf(fw), faults.fw_header_bytes, now);
            break;
        case kComCmdInitEe:
            if (init_answer >= 0)
                Emit(static_cast<uint8_t>(init_answer), now);
            break;
        case kComCmdReadEe:
            // The marker is followed by the bare area. No length is sent, so the PC has to know
            // the size beforehand.
            Emit(kComAnsReadEe, now);
            EmitBytes(area, faults.record_bytes, now);
            Log("record read: %zu bytes", area.size());
            break;
        case kComCmdWriteEe: {
            // The count follows the marker low byte first, so 300 (0x012C) goes out as 2C 01.
            write_count = faults.write_count >= 0 ? static_cast<unsigned>(faults.write_count)
                                                  : static_cast<unsigned>(area.size());
            Emit(kComAnsWriteEe, now);
            Emit(static_cast<uint8_t>(write_count & 0xFF), now);
            Emit(static_cast<uint8_t>(write_count >> 8), now);
            write_buf.clear();
            // A count of 0 must stay in command mode: HandleWriteData compares after storing a
            // byte, so it would not see 0 and the write would hang until the idle limit.
            if (write_count > 0)
                mode = Mode::WriteData;
            break;
        }
        case kComCmdStart:
            // The refusal is only logged; the PC gets no answer and has to notice by its own
            // timeout.
            if (RequiresUnlock() && !unlocked) {
                Log("start refused: flash locked");
                break;
            }
            for (int i = 0; i < faults.start_answer_garbage; ++i)
                Emit('?', now);
            Emit(kComAnsStart, now);
            if (faults.stray_after_start >= 0)
                Emit(static_cast<uint8_t>(faults.stray_after_start), now);
            mode = Mode::Download;
            frame_buf.clear();
            // The first frame must carry this address; each frame taken moves it on by its data
            // length.
            expect_addr = StartAddress();
            Log("download started at 0x%04X", expect_addr);
            break;
        default:
            break;
        }
    }

    // Judges one complete frame and answers it. Fault branches come before the real checks and the
    // first match wins, so a forced answer applies to a good frame as well as a bad one.
    void HandleFrame(Clock::time_point now)
    {
        Frame f;
        f.DestAddr = static_cast<uint16_t>(frame_buf[0] | (frame_buf[1] << 8));
        f.LenType = static_cast<uint16_t>(frame_buf[2] | (frame_buf[3] << 8));
        const uint16_t len = RecordDataLen(f.LenType);
        f.data.assign(frame_buf.begin() + 4, frame_buf.begin() + 4 + len);
        const uint16_t crc = static_cast<uint16_t>(frame_buf[4 + len] | (frame_buf[5 + len] << 8));
        f.crc_ok = CalcCrc16f(f.data.data(), len, 0) == crc;
        frame_buf.clear();
        const int k = frames_seen++;

        if (k == faults.hangup_at_frame) {
            frames.push_back(std::move(f));
            Hangup();
            return;
        }
        if (k == faults.silent_from_frame) {
            Log("falls silent at record %d", k);
            silent = true;
            frames.push_back(std::move(f));
            return;
        }
        uint8_t answer;
        bool take = false;
        if (k == faults.error_at_frame) {
            answer = kComRecError;
        } else if (k == faults.unknown_answer_at_frame) {
            answer = faults.unknown_answer;
        } else if (k == faults.early_done_at_frame) {
            answer = kComRecDone;
            take = true;
        } else if (k == faults.repeat_at_frame) {
            answer = kComRecRepeat;
        } else if (repeats_left > 0 && !(faults.repeat_spread && last_was_repeat)) {
            --repeats_left;
            answer = kComRecRepeat;
        } else if (!f.crc_ok) {
            // A bad CRC asks for the same frame again and keeps expect_addr. A wrong length or
            // address is an error and ends the download. The frame holds only 16 address bits, so
            // the low half of expect_addr is compared.
            answer = kComRecRepeat;
        } else if (len == 0 || len > kRecordMaxBlock || f.DestAddr != (expect_addr & 0xFFFF)) {
            answer = kComRecError;
        } else {
            take = true;
            answer = RecordDataType(f.LenType) == kRecordTypeLast ? kComRecDone : kComRecNext;
        }
        // Only a frame that is taken reaches the flash and moves the expected address, for example
        // from 0x1000 to 0x1800 after 2048 bytes. A frame answered with a repeat must therefore
        // come again with the same address.
        if (take) {
            for (uint16_t i = 0; i < len; ++i)
                flash[(f.DestAddr + i) & 0xFFFF] = f.data[i];
            expect_addr += len;
        }
        last_was_repeat = answer == kComRecRepeat;
        // A forced early "done" on a frame that is not the last ends the download without
        // installing anything.
        const bool completed = take && answer == kComRecDone && RecordDataType(f.LenType) == kRecordTypeLast;
        f.answer = answer;
        frames.push_back(std::move(f));
        Emit(answer, now);
        if (std::find(faults.stray_after_frames.begin(), faults.stray_after_frames.end(), k)
            != faults.stray_after_frames.end())
            Emit(faults.stray_byte, now);
        // The other answers keep the download mode, so the next byte starts a new frame.
        if (answer == kComRecError || answer == kComRecDone) {
            mode = Mode::Command;
            Log("download ended with '%c' after %d records", answer, frames_seen);
        }
        if (completed)
            InstallNewFirmware();
    }

    // Counts each completed download, but swaps header and area only if SetFirmwareAfterDownload
    // has set some. They are used once; a further download keeps what is installed unless new ones
    // are set.
    void InstallNewFirmware()
    {
        ++completed_downloads;
        if (!new_firmware_pending)
            return;
        new_firmware_pending = false;
        fw = new_fw;
        area = new_area;
        Log("new firmware %u with a %zu-byte configuration area", fw.FW_Version, area.size());
    }

    // One pass of the serving loop under the lock; returns the time to sleep.
    Clock::duration Step(Clock::time_point now, bool* want_write)
    {
        // The order below matters: beacons first, then due input, then the idle limits, then
        // output. Answers to input handled in this pass can so leave in the same pass. The PC's
        // rate is read once, so all bytes written in the pass are judged by the same value.
        const uint32_t pc = PcBaud();
        *want_write = false;

        if (Announcing(now)) {
            // One '@' after the other, as fast as the line takes them.
            if (out.empty() && !silent && now >= next_announce) {
                out.push_back({kComLoginReady, now});
                // At least 1 ms apart: at 115200 baud a byte takes only about 0.09 ms, which would
                // keep the loop spinning.
                next_announce = now + std::max<Clock::duration>(ByteTime(baud), milliseconds(1));
            }
            // Pushed along during the announcement, so that the first beacon comes one full period
            // after its end.
            next_beacon = announce_until + milliseconds(beacon_ms);
        } else if ((login == LoginState::Waiting || login == LoginState::Announced) && beacon_ms > 0
                   && now >= next_beacon) {
            Emit(kComLoginReady, now);
            login = LoginState::Announced;
            next_beacon = now + milliseconds(beacon_ms);
        }
        // Adds one byte only when the queue is empty, so babble fills the gaps between answers and
        // cannot pile up in front of them.
        if (faults.babble && !silent && out.empty()) {
            Clock::time_point when = now + std::max<Clock::duration>(ByteTime(baud), milliseconds(1));
            out.push_back({faults.babble_byte, when});
        }
        // The freeze is tested again for each byte because the command just handled may have
        // started one; the bytes behind it stay queued until it ends.
        while (!in.empty() && in.front().when <= now && !Frozen(now)) {
            const Input input = in.front();
            in.pop_front();
            // A garbled byte is counted and dropped here, so it does not reach the received log
            // and does not restart the idle limit.
            if (!SentAtOurRate(input)) {
                ++garbled;
                continue;
            }
            HandleByte(input.byte, now);
            if (hung_up)
                return kMaxSleep;
        }
        // The bytes collected so far are not copied into the area. The buffer is emptied when the
        // next write begins.
        if (mode == Mode::WriteData && now - last_input > kWriteDataIdle) {
            Log("record write abandoned after %zu bytes", write_buf.size());
            mode = Mode::Command;
        }
        if (mode == Mode::Download && now - last_input > kDownloadIdle) {
            Log("download abandoned");
            mode = Mode::Command;
            frame_buf.clear();
        }
        if (Frozen(now))  // a command froze it: its answer waits
            return std::min<Clock::duration>(frozen_until - now, kMaxSleep);

        // Output that is due.
        uint8_t buf[4096];
        std::size_t n = 0;
        while (!out.empty() && out.front().when <= now && n < sizeof buf) {
            buf[n++] = (pc == baud) ? out.front().byte : 0x00; // a byte at another rate is garbage
            out.pop_front();
        }
        bool blocked = false;
        if (n > 0 && master >= 0) {
            const ssize_t w = write(master, buf, n);
            // A failed write, such as one to a full pty, counts as nothing taken. The rest is put
            // back from the last byte to the first, which keeps the order.
            const std::size_t written = w > 0 ? static_cast<std::size_t>(w) : 0;
            // What the pty did not take goes back to the front, due now; the
            // loop then waits until the PC side reads.
            for (std::size_t i = n; i > written; --i)
                out.push_front({buf[i - 1], now});
            blocked = written < n;
        }
        pc_prev = pc;

        // Sleeps at most kMaxSleep and less if an input or output byte or an announcement is due
        // sooner.
        Clock::time_point next = now + kMaxSleep;
        if (!in.empty())
            next = std::min(next, in.front().when);
        if (Announcing(now) && out.empty())
            next = std::min(next, std::max(now, next_announce));
        // With the pty full the front byte is already due, so using its time would give a sleep of
        // 0 and a busy loop. Waiting for the pty to become writable avoids that.
        if (blocked)
            *want_write = true;
        else if (!out.empty())
            next = std::min(next, out.front().when);
        return std::max<Clock::duration>(next - now, Clock::duration::zero());
    }

    // Queues what one read delivered. In paced mode the bytes are spread out by byte time, since a
    // pty hands over a whole block at once; every byte carries the rate sampled now and the one
    // sampled before.
    void TakeInput(const uint8_t* data, std::size_t n, Clock::time_point now)
    {
        const uint32_t pc = PcBaud();
        for (std::size_t i = 0; i < n; ++i) {
            Clock::time_point when = now;
            if (paced) {
                when = std::max(now, in_free) + ByteTime(baud);
                in_free = when;
            }
            in.push_back({data[i], when, pc, pc_prev, rate_answered && i == 0});
        }
        if (n > 0)
            rate_answered = false;
        pc_prev = pc;
    }

    // A byte sent at another rate than ours is lost. The rate read with it
    // may already be newer than the one it was sent at (the PC switches
    // 90 ms after 'b'): a byte read right after a change gets the rate seen
    // before it. The first byte after the rate answer ('b') went out before
    // the PC switched to the offered rate, since the PC switches only after
    // it, however late this thread came to read it.
    bool SentAtOurRate(const Input& input) const
    {
        if (input.pc == baud || input.pc_before == baud)
            return true;
        // Example: at 9600 the controller offers 115200, the PC sends 'b' and switches. If this
        // thread reads late, both samples say 115200 while baud is still 9600. The PC was at 9600
        // when the offer went out and is now at the offered rate, so the byte is accepted.
        return input.after_rate_answer && input.pc == rate_offered && rate_answered_pc == baud;
    }

    void Run()
    {
        while (!stop.load()) {
            bool want_write = false;
            Clock::duration sleep;
            int fd;
            {
                // Held only while working out the next step, not during the wait, so that public
                // methods do not have to wait for the sleep to end.
                std::lock_guard<std::mutex> lock(mu);
                const auto now = Clock::now();
                fd = master;
                if (hung_up) {
                    // The thread lives on after a hangup and merely idles until Stop; fd is -1
                    // then, so only the wake pipe is polled.
                    sleep = milliseconds(100);
                } else if (Frozen(now)) {
                    // Standing still: the line is not even read.
                    sleep = std::min<Clock::duration>(frozen_until - now, kMaxSleep);
                    fd = -1;
                } else {
                    LeaveFreeze(now);
                    sleep = Step(now, &want_write);
                }
            }
            struct pollfd p[2] = {{wake[0], POLLIN, 0}, {fd, static_cast<short>(POLLIN | (want_write ? POLLOUT : 0)), 0}};
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sleep).count();
            // ppoll takes nanoseconds. The milliseconds of poll would be too coarse for byte times
            // such as 87 µs at 115200 baud.
            struct timespec ts = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
            const int r = ppoll(p, fd >= 0 ? 2 : 1, &ts, nullptr);
            if (r <= 0)
                continue;
            if (p[0].revents & POLLIN) {
                char sink[64];
                (void)!read(wake[0], sink, sizeof sink);
            }
            if (fd >= 0 && (p[1].revents & POLLIN)) {
                uint8_t data[4096];
                // The line may have been closed while the thread waited without the lock, so
                // master is looked at again instead of using the copy in fd.
                std::lock_guard<std::mutex> lock(mu);
                // A freeze that began during the wait leaves the bytes on
                // the line.
                if (master < 0 || Frozen(Clock::now()))
                    continue;
                const ssize_t n = read(master, data, sizeof data);
                if (n > 0)
                    TakeInput(data, static_cast<std::size_t>(n), Clock::now());
            }
        }
    }
};

ControllerSim::ControllerSim() : d(std::make_unique<Impl>()) {}

// The thread works on the Impl through this object, so it must have ended before the members are
// destroyed.
ControllerSim::~ControllerSim()
{
    Stop();
}

// Opens the pty and the wake pipe and starts the worker; returns true without doing anything if it
// already runs. Login state, contents and logs are not reset, so settings made before Start hold.
bool ControllerSim::Start(std::string* error)
{
    auto fail = [&](const char* what) {
        // The message is built before the descriptors are closed, because close may change errno.
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        for (int* fd : {&d->master, &d->slave_hold, &d->wake[0], &d->wake[1]}) {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
        return false;
    };
    std::lock_guard<std::mutex> lock(d->mu);
    if (d->thread.joinable())
        return true;
    // Must not block: Step writes while holding mu, and a full pty would otherwise stop every
    // public method too.
    d->master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (d->master < 0)
        return fail("posix_openpt");
    char name[128];
    if (grantpt(d->master) != 0 || unlockpt(d->master) != 0 || ptsname_r(d->master, name, sizeof name) != 0)
        return fail("pty setup");
    d->path = name;
    // As long as this end is open, the PC side can close and reopen its port without the master
    // reporting a hangup.
    d->slave_hold = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (d->slave_hold < 0)
        return fail("open pty");
    struct termios t;
    if (tcgetattr(d->slave_hold, &t) == 0) {
        // Raw mode keeps the terminal layer from echoing bytes or translating line ends and
        // control characters in binary data. The 9600 set here equals the initial baud of the
        // controller.
        cfmakeraw(&t);
        cfsetispeed(&t, B9600);
        cfsetospeed(&t, B9600);
        tcsetattr(d->slave_hold, TCSANOW, &t);
    }
    if (pipe2(d->wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return fail("pipe");
    d->pc_prev = d->PcBaud();
    d->last_input = Clock::now();
    // An earlier Stop leaves this true, so it has to be cleared before the thread is created. The
    // new thread then waits at mu until Start returns.
    d->stop = false;
    d->thread = std::thread([this] { d->Run(); });
    return true;
}

// Can be called repeatedly, also without Start. The join happens without mu, since the loop needs
// the mutex to finish its pass; the descriptors are closed only afterwards, when nothing polls
// them any more.
void ControllerSim::Stop()
{
    d->stop = true;
    d->Wake();
    if (d->thread.joinable())
        d->thread.join();
    std::lock_guard<std::mutex> lock(d->mu);
    for (int* fd : {&d->master, &d->slave_hold, &d->wake[0], &d->wake[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

std::string ControllerSim::Path() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->path;
}

void ControllerSim::SetHwHeader(const Boot_Header_t& header)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->hw = header;
}

Boot_Header_t ControllerSim::HwHeader() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->hw;
}

void ControllerSim::SetFwHeader(const FW_Header_t& header)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->fw = header;
}

FW_Header_t ControllerSim::FwHeader() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->fw;
}

// Changes only the bytes. A caller that wants the firmware header to report the new size has to
// set FW_EESize as well; SetRecord does both.
void ControllerSim::SetConfigArea(std::vector<uint8_t> area)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->area = std::move(area);
}

std::vector<uint8_t> ControllerSim::ConfigArea() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->area;
}

void ControllerSim::SetRecord(const EEConfig& record, uint16_t eesize)
{
    std::lock_guard<std::mutex> lock(d->mu);
    std::vector<uint8_t> bytes = BytesOf(record);
    // An eesize below that of the record cuts its end, as for a firmware with a shorter record.
    bytes.resize(std::min<std::size_t>(eesize, bytes.size()));
    d->area = std::move(bytes);
    d->fw.FW_EESize = eesize;
}

void ControllerSim::SetFlash(std::vector<uint8_t> flash)
{
    std::lock_guard<std::mutex> lock(d->mu);
    // Brings the contents to the full flash size: short ones are filled with the erased value,
    // long ones cut.
    flash.resize(kFlashSize, 0xFF);
    d->flash = std::move(flash);
}

std::vector<uint8_t> ControllerSim::Flash() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->flash;
}

void ControllerSim::SetPaced(bool paced)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->paced = paced;
}

void ControllerSim::SetMaxBaud(uint32_t baud)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->max_baud = baud;
}

uint32_t ControllerSim::Baud() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->baud;
}

// Moves only the controller. Until the PC side sets the same rate, its bytes are garbled and it
// reads zeros.
void ControllerSim::SetBaud(uint32_t baud)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->baud = baud;
}

void ControllerSim::SetLoginState(LoginState state)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->login = state;
}

LoginState ControllerSim::GetLoginState() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->login;
}

// Works from Off or Waiting and does nothing in the later login states. One ready byte is sent in
// any case; with a positive time the controller keeps sending it and is deaf to login until that
// time is over.
void ControllerSim::PowerOn(int announce_ms)
{
    {
        std::lock_guard<std::mutex> lock(d->mu);
        if (d->login != LoginState::Off && d->login != LoginState::Waiting)
            return;
        const auto now = Clock::now();
        d->Emit(kComLoginReady, now);
        d->login = LoginState::Announced;
        d->announce_until = now + milliseconds(std::max(0, announce_ms));
        d->next_beacon = d->announce_until + milliseconds(d->beacon_ms);
        if (announce_ms > 0)
            d->Log("announces for %d ms", announce_ms);
    }
    // Called after the lock is released, so the worker does not wake just to wait for the mutex.
    d->Wake();
}

bool ControllerSim::Announcing() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->Announcing(Clock::now());
}

// A period of 0, or a negative one, switches the beacon off; otherwise the first comes one period
// from now.
void ControllerSim::SetBeaconPeriod(int ms)
{
    {
        std::lock_guard<std::mutex> lock(d->mu);
        d->beacon_ms = std::max(0, ms);
        d->next_beacon = Clock::now() + milliseconds(d->beacon_ms);
    }
    d->Wake();
}

void ControllerSim::SetInitEEAnswer(int answer)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->init_answer = answer;
}

void ControllerSim::Unplug()
{
    {
        std::lock_guard<std::mutex> lock(d->mu);
        if (!d->hung_up)
            d->Hangup();
    }
    d->Wake();
}

// Starts the new faults with fresh counters and ends a silence caused by an old one. A closed
// line, a running freeze, the login state and the frame count stay as they are; use ClearLog to
// make frame numbers start at 0 again.
void ControllerSim::SetFaults(const Faults& faults)
{
    {
        std::lock_guard<std::mutex> lock(d->mu);
        d->faults = faults;
        d->ResetFaultCounters();
        d->silent = false;
        // Back to taking commands: a half-done write or download is dropped.
        d->mode = Impl::Mode::Command;
        d->frame_buf.clear();
        d->write_buf.clear();
        d->unlock_matched = 0;
    }
    d->Wake();
}

// Lasts until Thaw. No wake is needed: if bytes arrive during the current wait, Run tests for the
// freeze again before it reads them.
void ControllerSim::Freeze()
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->FreezeUntil(Clock::time_point::max());
    d->Log("stands still");
}

void ControllerSim::FreezeFor(int ms)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->FreezeUntil(Clock::now() + milliseconds(std::max(0, ms)));
    d->Log("stands still for %d ms", ms);
}

void ControllerSim::Thaw()
{
    {
        std::lock_guard<std::mutex> lock(d->mu);
        // was_frozen is left set, so the loop's next pass goes through LeaveFreeze and restarts
        // the idle limits.
        d->frozen_until = Clock::time_point{};
    }
    d->Wake();
}

bool ControllerSim::Frozen() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->Frozen(Clock::now());
}

bool ControllerSim::Downloading() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->mode == Impl::Mode::Download;
}

Faults ControllerSim::GetFaults() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->faults;
}

void ControllerSim::SetLogger(std::function<void(const std::string&)> logger)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->logger = std::move(logger);
}

// Held back until a download completes with its last record; a second call before that replaces
// the first.
void ControllerSim::SetFirmwareAfterDownload(const FW_Header_t& header, std::vector<uint8_t> area)
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->new_firmware_pending = true;
    d->new_fw = header;
    d->new_area = std::move(area);
}

int ControllerSim::CompletedDownloads() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->completed_downloads;
}

// Returns a copy taken under the lock, as the other log getters do, so the caller can go through
// it while the worker goes on.
std::vector<Frame> ControllerSim::Frames() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->frames;
}

std::vector<uint8_t> ControllerSim::LastWrite() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->last_write;
}

std::vector<uint8_t> ControllerSim::Received() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->received;
}

std::size_t ControllerSim::ReceivedCount() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->received.size();
}

std::size_t ControllerSim::GarbledCount() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->garbled;
}

std::vector<uint8_t> ControllerSim::Commands() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->commands;
}

bool ControllerSim::Unlocked() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->unlocked;
}

bool ControllerSim::HungUp() const
{
    std::lock_guard<std::mutex> lock(d->mu);
    return d->hung_up;
}

// Also restarts the frame count that the fault positions refer to. Completed downloads and the
// unlocked state are kept.
void ControllerSim::ClearLog()
{
    std::lock_guard<std::mutex> lock(d->mu);
    d->frames.clear();
    d->frames_seen = 0;
    d->last_write.clear();
    d->received.clear();
    d->garbled = 0;
    d->commands.clear();
}

// Polls every 5 ms without holding the mutex, so the condition may call the public getters. It is
// tested at least once, even with a timeout of 0.
bool ControllerSim::WaitUntil(const std::function<bool()>& cond, int timeout_ms)
{
    const auto end = Clock::now() + milliseconds(timeout_ms);
    while (!cond()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

} // namespace zorsim
