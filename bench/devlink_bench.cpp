// Device link figures against the simulated controller on a line that takes
// its wire time: a 32 KiB firmware download, a record read and write at
// 115200 baud, and the whole connect from opening the port to a read record.
// For each: the measured time, the wire-time floor (bytes on the wire /
// (baud / 10)), the protocol floor (wire time plus the waits the protocol
// itself requires: drains, answer time-outs, the pause of the rate switch)
// and the ratio of the measured time to each. Prints figures only.

#include "ComThread.h"
#include "ControllerSim.h"
#include "serial.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double WireMs(double bytes, double baud)
{
    return bytes * 10.0 * 1000.0 / baud;
}

// The times the program's sessions use.
const ComTiming kTiming{};
// A drain on a quiet line ends after twice its time-out of silence.
const double kDrainMs = 2.0 * static_cast<double>(kTiming.drain_timeout_ms);

void Report(const char* what, double measured, double wire, double floor)
{
    std::printf("%-34s %9.1f ms   wire %8.1f ms (x%5.2f)   protocol floor %8.1f ms (x%5.3f)\n", what, measured,
                wire, measured / wire, floor, measured / floor);
}

bool Check(bool ok, const char* what)
{
    if (!ok)
        std::fprintf(stderr, "devlink_bench: %s failed\n", what);
    return ok;
}

} // namespace

int main()
{
    constexpr double kBaud = 115200;
    constexpr double kLoginBaud = 9600;
    const double t = static_cast<double>(kTiming.recv_timeout_ms);

    // --- Download, record read and write at 115200 -------------------------
    {
        zorsim::ControllerSim sim;
        std::string error;
        if (!sim.Start(&error)) {
            std::fprintf(stderr, "devlink_bench: %s\n", error.c_str());
            return 1;
        }
        sim.SetPaced(true);
        sim.SetBaud(115200);
        sim.SetLoginState(zorsim::LoginState::LoggedIn);
        const std::string path = sim.Path();
        ComThread com(115200, path.c_str(), nullptr);
        if (!Check(com.ComOpen() == 1, "open"))
            return 1;

        // 32 KiB image in records of 2048 bytes.
        const std::size_t image = 32 * 1024;
        const int block = 2048;
        std::vector<uint8_t> file(4096 + image);
        std::mt19937 rng(1);
        for (auto& b : file)
            b = static_cast<uint8_t>(rng());
        char name[] = "/tmp/zor_bench_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size()))
            return 1;
        close(fd);
        com.SetBootloaderVersion(4);
        com.File.Open(name);
        auto start = Clock::now();
        const int r = com.WriteMemory(0x1000, 0x8000, 4096, block);
        const double download = Ms(start);
        com.File.Close();
        std::remove(name);
        Check(r == WRITE_FILE_DONE, "download");
        const std::size_t records = (image + block - 1) / block;
        // 'S', 'f', every record with its 6 bytes of frame, one answer each.
        const double download_bytes = 2 + image + records * (6 + 1);
        const double download_wire = WireMs(download_bytes, kBaud);
        Report("download 32 KiB (2048-byte records)", download, download_wire, kDrainMs + download_wire);

        EEConfig cfg{};
        start = Clock::now();
        Check(com.ReadEeprom(&cfg, sizeof cfg) == READ_EEPROM_DONE, "record read");
        const double read = Ms(start);
        // 'R', 'r', the record; the receive after the last byte waits 2 T.
        const double read_wire = WireMs(2 + sizeof cfg, kBaud);
        Report("record read (386 bytes)", read, read_wire, 2 * kDrainMs + 2 * t + read_wire);

        start = Clock::now();
        Check(com.WriteEeprom(&cfg, sizeof cfg) == WRITE_EEPROM_DONE, "record write");
        const double written = Ms(start);
        // 'W', 'w', the count, every byte and its echo.
        const double write_wire = WireMs(4 + 2 * sizeof cfg, kBaud);
        Report("record write (386 bytes, echoed)", written, write_wire, 2 * kDrainMs + write_wire);
        com.ComClose();
    }

    // --- The connect: opening the port to a read record --------------------
    {
        zorsim::ControllerSim sim;
        std::string error;
        if (!sim.Start(&error))
            return 1;
        sim.SetPaced(true);
        const std::string path = sim.Path();
        ComThread com(9600, path.c_str(), nullptr);
        FW_Header_t fw{};
        Boot_Header_t hw{};
        EEConfig cfg{};
        const auto start = Clock::now();
        bool ok = Check(com.ComOpen() == 1, "open");
        ok = ok && Check(com.SetBaudHostOnly(115200) == 0, "rate 115200");
        ok = ok && Check(com.CheckLink() == LINK_CHECK_ERROR, "link check at 115200");
        ok = ok && Check(com.SetBaudHostOnly(9600) == 0, "rate 9600");
        ok = ok && Check(com.Login() == LOGIN_TARGET_DONE, "login");
        ok = ok && Check(com.ChangeBaudTarget() == 115200, "rate switch");
        ok = ok && Check(com.ReadHwInfo(&hw) == READ_TARGET_HW_INFO_DONE, "hardware header");
        ok = ok && Check(com.ReadFwInfo(&fw) == READ_TARGET_FW_INFO_DONE, "firmware header");
        ok = ok && Check(com.CheckFirmwareInitEE() == CHECK_FIRMWARE_INIT_EE_DONE, "area check");
        ok = ok && Check(com.ReadEeprom(&cfg, fw.FW_EESize) == READ_EEPROM_DONE, "record read");
        const double connect = Ms(start);
        if (!ok)
            return 1;
        // At 9600: 0xEA at 115200 is lost (1 byte, counted at 9600 for
        // simplicity is negligible), login 4 bytes, 'B' and its 4 bytes, 'b'.
        // At 115200: 'H' + 44, 'F' + 48, 'I' + 'i', 'R' + 'r' + 386.
        const double wire = WireMs(4 + 5 + 1, kLoginBaud) + WireMs(45 + 49 + 2 + 388, kBaud);
        const double waits = kDrainMs                     // rate 115200
            + kDrainMs + 2.0 * kTiming.link_check_timeout_ms // link check without answer
            + kDrainMs                                    // rate 9600
            + 2 * kDrainMs                                // login
            + kTiming.baud_switch_wait_ms + kDrainMs      // rate switch
            + 2 * kDrainMs                                // hardware header
            + 2 * kDrainMs                                // firmware header
            + 2 * kDrainMs                                // area check
            + 2 * kDrainMs + 2 * t;                       // record read
        Report("connect: open to a read record", connect, wire, waits + wire);
        com.ComClose();
    }
    return 0;
}
