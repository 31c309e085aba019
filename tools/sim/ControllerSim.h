// ControllerSim: the controller's side of the bootloader protocol on a
// pseudo-terminal, for tests, the benchmark and trying the program without
// hardware.
//
// Use:
//   zorsim::ControllerSim sim;              // default headers, record, erased flash
//   sim.SetRecord(myRecord);                // or SetConfigArea / SetHwHeader / SetFwHeader
//   if (!sim.Start(&error)) ...             // creates the pty pair and the serving thread
//   ComThread com(9600, sim.Path().c_str(), nullptr);  // the PC side opens sim.Path()
//   ... com.Login(), com.ReadEeprom(...), com.WriteMemory(...) ...
//   sim.ConfigArea(), sim.LastWrite(), sim.Flash(), sim.Frames()   // what arrived
//   sim.Stop();                             // also done by the destructor
//
// The controller: it starts powered and waiting for a login at 9600 baud
// (LoginState::Waiting). Waiting, it answers 0xEA with '@' and is then
// Announced; Announced, it answers 0xEA with '#' and is LoggedIn; logged in,
// it answers 0xEA with '#' and takes the commands 'B' (answers its highest
// rate, SetMaxBaud), 'b' (switches its own line to that rate), 'H' and 'F'
// (the headers), 'I' ('i', SetInitEEAnswer), 'R' ('r' and the configuration
// area), 'W' ('w', the area length, then echoes each byte and stores the
// record once all bytes are in; a write that gets no byte for a second is
// abandoned), the unlock sequence (BootProtocol.h;
// required before 'S' when the bootloader version in the hardware header is
// 13 or more), 'S' ('f', then download records: 'n' taken, 'l' bad CRC,
// 'e' wrong address or length, 'd' the last record). With PowerOn() and a
// beacon period it also announces itself unasked, as a controller does when
// its battery is connected while the PC already waits; PowerOn(ms) first
// announces without pause for that long, deaf to what the PC sends, as some
// controllers do for seconds after power-on.
//
// The line: the simulator reads the PC side's rate from the pty. Bytes sent
// while the two rates differ are garbled: the controller drops what the PC
// sent, and the PC receives 0x00 for each byte the controller sent. With
// SetPaced(true) every byte takes its wire time (10 bits at the current rate)
// in both directions, so timings match a real line.
//
// Faults (Faults, SetFaults) make the controller misbehave on purpose:
// silence from a command or a download record on, wrong or repeated login
// answers, a babbling line, short headers or record, another 'W' count, a
// wrong echo, odd baud answers, an ignored 'b', a missing unlock answer,
// extra bytes before the unlock and start answers, 'l' answers, 'e' / 'd' /
// an unknown byte at a given record, a stray byte after the answer to given
// records or after 'f' (an answer sent twice, such as "nd" or "fn"), and the
// line going away (the simulator closes its side of the pty). Record indexes
// count every record received, repeats included, from 0.
//
// A controller that stops answering: Faults::ignored_commands lists command
// bytes it takes and leaves unanswered every time (0xEA included, also
// while it waits for a login), while it goes on answering the others.
// Freeze() makes the whole controller stand still, as a process stopped with
// SIGSTOP: it reads nothing from the line (the PC's bytes wait in the pty),
// sends nothing (its pending answers wait), and neither announces nor
// abandons anything; Thaw() (or the end of FreezeFor's time) lets it go on
// where it stood, and the bytes that waited are then taken in order.
// Faults::freeze_on_command freezes it for Faults::freeze_ms right after it
// has taken that command, so that its answer comes that much later.
//
// New firmware (SetFirmwareAfterDownload): once a download has completed
// (the controller took the last record and answered 'd'), 'F' reports the new
// firmware header and 'R' / 'W' work on the new configuration area, as a
// controller does after it has started the firmware it was given.
//
// All methods are thread-safe. The logger, when set, is called on the
// simulator's thread for each command and must not call back into it.
#pragma once

#include "BlueConfig.h"
#include "Boot_Header.h"
#include "FW_Header.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorsim {

enum class LoginState {
    Off,       // no power: silent, ignores everything
    Waiting,   // bootloader waits for a login
    Announced, // has sent '@'; the next 0xEA completes the login
    LoggedIn,  // takes commands
};

struct Faults {
    int silent_from_command = -1;  // on this command byte: no answer and silence for good
    int silent_from_frame = -1;    // on this download record: no answer and silence for good
    uint8_t login_first_answer = 0x40; // answer to 0xEA while waiting ('@')
    int login_first_answer_repeats = 0; // times the answer to the first 0xEA is sent again at once
    int login_wrong_answers = 0;   // times the completing 0xEA gets login_wrong_byte instead of '#'
    uint8_t login_wrong_byte = 'a';
    bool babble = false;           // sends babble_byte without pause
    uint8_t babble_byte = 'x';
    int hw_header_bytes = -1;      // bytes of the hardware header sent for 'H' (-1: all 44)
    int fw_header_bytes = -1;      // bytes of the firmware header sent for 'F' (-1: all 48)
    int record_bytes = -1;         // record bytes sent after 'r' (-1: the whole area)
    int write_count = -1;          // length announced for 'W' (-1: the area's)
    int wrong_echo_at = -1;        // 'W' byte index whose echo is wrong
    int64_t baud_answer = -1;      // rate announced for 'B' (-1: SetMaxBaud's)
    int baud_answer_bytes = 4;     // bytes of the 'B' answer sent
    bool ignore_baud_switch = false; // 'b' does not switch
    bool no_unlock_answer = false; // unlocks, but does not answer
    int unlock_answer_garbage = 0; // bytes sent before the unlock answer
    int start_answer_garbage = 0;  // bytes sent before 'f'
    int repeat_answers = 0;        // 'l' answers given to good records
    bool repeat_spread = false;    // false: all on one record; true: one per record
    int repeat_at_frame = -1;      // 'l' to this record
    std::vector<int> stray_after_frames; // these records' answers are followed by stray_byte
    uint8_t stray_byte = 'd';
    int stray_after_start = -1;    // a byte sent right after 'f' (-1: none)
    int error_at_frame = -1;       // 'e' to this record
    int early_done_at_frame = -1;  // 'd' to this record (also when it is not the last)
    int unknown_answer_at_frame = -1; // unknown_answer to this record
    uint8_t unknown_answer = 'x';
    int hangup_at_frame = -1;      // closes its side when this record arrives
    int hangup_on_command = -1;    // closes its side when this command arrives
    int freeze_on_command = -1;    // freezes for freeze_ms after taking this command
    int freeze_ms = 0;
    // silent_from_command, hangup_on_command and freeze_on_command act on
    // this occurrence of their command byte (1: the first), counted from
    // SetFaults on; earlier ones are served as usual.
    int command_fault_occurrence = 1;
    // Command bytes taken and never answered (each occurrence); the others
    // are served as usual. 'b' listed here does not switch the line.
    std::vector<uint8_t> ignored_commands;
};

// One download record as received.
struct Frame {
    uint16_t DestAddr = 0;
    uint16_t LenType = 0;
    std::vector<uint8_t> data;
    bool crc_ok = false;
    uint8_t answer = 0; // 0: none was sent
};

// A plausible controller: hardware and firmware of the same device, a
// firmware recent enough for the program, a valid record.
Boot_Header_t DefaultHwHeader();
FW_Header_t DefaultFwHeader();
EEConfig DefaultRecord();
// The record a freshly flashed firmware starts with: the default record with
// factory values where a user would have changed something.
EEConfig FactoryRecord();
// A configuration area of eesize bytes holding the factory record (cut, or
// filled with 0xFF past the record's 386 bytes).
std::vector<uint8_t> FactoryArea(uint16_t eesize);

constexpr std::size_t kFlashSize = 0x10000;

// A record write that gets no byte for this long is abandoned; the
// controller then takes the next bytes as commands again. A PC that waits
// for the processor for a moment has not stopped, so the bound outlasts
// what a busy machine makes a thread wait.
constexpr int kWriteDataIdleMs = 1000;

// The firmware header of an update for the controller with hardware header
// `hw`, made from `fw` (its version, type, variant, record length): FW_ID
// and FW_SerialNumber are the controller's, FW_Offset is 4096, and FW_Size
// is cut where needed to what the controller's application area and flash
// take.
FW_Header_t UpdateHeaderFor(const Boot_Header_t& hw, FW_Header_t fw);
// An update file with that header: the header (little-endian) at the start
// of a 4096-byte header area, the rest of it zero, then FW_Size bytes of
// image (a fixed pattern). The program accepts it for that controller.
std::vector<uint8_t> UpdateFileFor(const Boot_Header_t& hw, const FW_Header_t& fw);
// The name the program's update picker shows for that controller:
// "<serial>#<ID>.zfw", e.g. "4711#0000135001.zfw".
std::string UpdateFileName(const Boot_Header_t& hw);

class ControllerSim;
// An update to try (zor-sim --write-update): the update file for the
// simulated controller carrying firmware `fw` (UpdateFileFor), and the
// controller set to report that firmware, with its factory record, once a
// download has completed, as a controller does that was flashed with it.
std::vector<uint8_t> PrepareUpdate(ControllerSim& sim, const FW_Header_t& fw);

class ControllerSim {
public:
    ControllerSim();
    ~ControllerSim();
    ControllerSim(const ControllerSim&) = delete;
    ControllerSim& operator=(const ControllerSim&) = delete;

    // Creates the pseudo-terminal and starts serving; false with a reason
    // when the system refuses.
    bool Start(std::string* error = nullptr);
    void Stop();
    // The PC side's device path (/dev/pts/N); empty before Start.
    std::string Path() const;

    // Contents.
    void SetHwHeader(const Boot_Header_t& header);
    Boot_Header_t HwHeader() const;
    void SetFwHeader(const FW_Header_t& header);
    FW_Header_t FwHeader() const;
    // The configuration area: what 'R' sends and 'W' overwrites.
    void SetConfigArea(std::vector<uint8_t> area);
    std::vector<uint8_t> ConfigArea() const;
    // Area := the record's first eesize bytes, and FW_EESize := eesize.
    void SetRecord(const EEConfig& record, uint16_t eesize = sizeof(EEConfig));
    // The flash, kFlashSize bytes (erased: 0xFF).
    void SetFlash(std::vector<uint8_t> flash);
    std::vector<uint8_t> Flash() const;

    // Line and state.
    void SetPaced(bool paced);
    void SetMaxBaud(uint32_t baud);
    uint32_t Baud() const;          // the controller's current line rate
    void SetBaud(uint32_t baud);    // e.g. to start logged in at 115200
    void SetLoginState(LoginState state);
    LoginState GetLoginState() const;
    // From Off or Waiting: sends '@' at once (Announced), and again every
    // beacon period until the login completes. With announce_ms > 0 it first
    // sends '@' without pause for that long and takes nothing it receives.
    void PowerOn(int announce_ms = 0);
    // True while the announcements of PowerOn(announce_ms) go on.
    bool Announcing() const;
    void SetBeaconPeriod(int ms);   // 0: no beacons (default)
    void SetInitEEAnswer(int answer); // answer to 'I'; -1: none
    // Closes the simulator's side of the pty now: the line goes away.
    void Unplug();
    // Sets the faults, ends a silence, and returns the controller to taking
    // commands (a half-done record write or download is dropped). A freeze
    // goes on (Thaw ends it).
    void SetFaults(const Faults& faults);
    // The controller stands still until Thaw (see above).
    void Freeze();
    // The controller stands still for ms milliseconds, then goes on.
    void FreezeFor(int ms);
    // Ends a freeze now; its idle limits (an abandoned record write or
    // download) count from here.
    void Thaw();
    bool Frozen() const;
    // True while a download is under way: from 'f' until 'd', 'e' or a
    // download abandoned after a second without input.
    bool Downloading() const;
    Faults GetFaults() const;
    void SetLogger(std::function<void(const std::string&)> logger);

    // New firmware: after the next completed download the firmware header
    // becomes `header` and the configuration area `area` (for instance
    // FactoryArea(header.FW_EESize)). It applies once.
    void SetFirmwareAfterDownload(const FW_Header_t& header, std::vector<uint8_t> area);
    // Downloads completed since Start (the last record taken, 'd').
    int CompletedDownloads() const;

    // What happened.
    std::vector<Frame> Frames() const;
    std::vector<uint8_t> LastWrite() const;  // bytes of the last complete 'W'
    std::vector<uint8_t> Received() const;   // every byte taken at the right rate
    std::size_t ReceivedCount() const;
    std::size_t GarbledCount() const;        // bytes dropped for a rate mismatch
    std::vector<uint8_t> Commands() const;   // command bytes taken while logged in
    bool Unlocked() const;
    bool HungUp() const;
    void ClearLog();
    // Polls cond every few milliseconds until it holds; false on time-out.
    static bool WaitUntil(const std::function<bool()>& cond, int timeout_ms);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zorsim
