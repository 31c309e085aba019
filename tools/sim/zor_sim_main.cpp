// zor-sim: a simulated speed controller on a pseudo-terminal, so that the
// program can be tried without hardware. Prints the device path, can link it
// to a fixed path, can write an update file that fits the controller, and
// serves until SIGINT or SIGTERM.

#include "ControllerSim.h"
#include "ProgramVersion.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Usage(FILE* to = stderr)
{
    // The text goes to the stream the caller picks: a bad command line uses the default, stderr,
    // while --help passes stdout so that the text can be piped.
    std::fprintf(to,
                 "usage: zor-sim [--link PATH] [--paced] [--bootloader N] [--max-baud N]\n"
                 "               [--announce MS] [--beacon MS] [--ignore CMDS]\n"
                 "               [--freeze-on CMD [--freeze-ms MS]]\n"
                 "               [--record FILE] [--save-record FILE] [--save-flash FILE] [--quiet]\n"
                 "       zor-sim --help | --version\n"
                 "  --link PATH         also make PATH a symbolic link to the device\n"
                 "  --paced             every byte takes its time on the line\n"
                 "  --bootloader N      bootloader version (13 and above need the unlock)\n"
                 "  --max-baud N        highest rate offered (default 115200)\n"
                 "  --announce MS       at start, announce '@' without pause for MS ms, deaf\n"
                 "                      to the PC, then wait for the login (as a controller\n"
                 "                      that was just switched on)\n"
                 "  --beacon MS         while waiting for the login, announce '@' every MS ms\n"
                 "                      (default 1000 with --announce, else none)\n"
                 "  --ignore CMDS       take these commands and never answer them: a comma-\n"
                 "                      separated list of characters or numbers (H,F,R or 0xEA)\n"
                 "  --freeze-on CMD     after taking this command the first time, stand still\n"
                 "                      (read and send nothing) for --freeze-ms MS (default\n"
                 "                      10000), then answer it and go on\n"
                 "  --record FILE       start with this 386-byte record (raw bytes)\n"
                 "  --save-record FILE  write the configuration area there on exit\n"
                 "  --save-flash FILE   write the 64 KiB flash image there on exit\n"
                 "  --quiet             do not log the commands\n"
                 "  --help              show this and end\n"
                 "  --version           show the version and end\n");
    std::fprintf(to,
                 "New firmware after a completed download (any of these turns it on):\n"
                 "  --new-version N     the firmware version it then reports (103700: 1.03700)\n"
                 "  --new-eesize N      its configuration area length (1..2047), factory record\n"
                 "  --write-update FILE write an update file that fits this controller and\n"
                 "                      carries that firmware (the version and length above, or\n"
                 "                      the present ones); the program's picker shows it as\n"
                 "                      \"<serial>#<ID>.zfw\" (4711#0000135001.zfw)\n");
}

// A command byte given as one character (H) or as a number (0xEA, 72).
bool ParseCommand(const std::string& text, uint8_t* out)
{
    // A single character always stands for itself, even a digit: "7" gives 0x37, not 7. To pass
    // the number seven, write 0x7 or 07.
    if (text.size() == 1) {
        *out = static_cast<uint8_t>(text[0]);
        return true;
    }
    char* end = nullptr;
    // Base 0 lets strtol read the prefix, so 0xEA is hexadecimal, 72 is decimal and 010 is octal,
    // giving 8.
    const long n = std::strtol(text.c_str(), &end, 0);
    // The empty text needs its own test because strtol then stops on the terminating zero and
    // would look like a valid 0. Trailing characters and values outside one byte are refused too.
    if (text.empty() || *end != '\0' || n < 0 || n > 255)
        return false;
    *out = static_cast<uint8_t>(n);
    return true;
}

// Splits at commas and appends each command to out. "H,F,0xEA" gives 0x48, 0x46 and 0xEA. On
// failure, the items before the bad one have already been appended. A comma as a command has to be
// written as a number, 0x2C.
bool ParseCommands(const std::string& text, std::vector<uint8_t>* out)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        uint8_t b = 0;
        // An empty item, as in "H,,F" or after a trailing comma, becomes an empty string here and
        // fails in ParseCommand. With a trailing comma, from equals the length of the text, which
        // substr still accepts.
        if (!ParseCommand(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from), &b))
            return false;
        out->push_back(b);
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

bool ReadFile(const char* name, std::vector<uint8_t>* out)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    // Stream buffer iterators take the bytes as they are, whitespace included. True only means
    // that the file could be opened; the caller has to check the size.
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& name, const std::vector<uint8_t>& data)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffered bytes, so the state is tested only afterwards. That way a write
    // that fails late, for example on a full disk, is reported as well as a failed open.
    out.close();
    return static_cast<bool>(out);
}

} // namespace

// Returns 2 for a bad command line, 1 when something fails while setting up or saving, and 0
// otherwise. Some options change sim at once while the loop runs; the others are collected and
// applied after it, so their order does not matter.
int main(int argc, char** argv)
{
    std::string link;
    std::string save_record;
    std::string save_flash;
    std::string write_update;
    bool quiet = false;
    int announce_ms = 0;
    // Negative means not given, which keeps an explicit --beacon 0 (no beacon) distinct from the
    // default chosen further down.
    int beacon_ms = -1;
    zorsim::ControllerSim sim;
    // -1 marks both numbers as not given, since 0 is an accepted version.
    long new_version = -1;
    long new_eesize = -1;
    zorsim::Faults faults;
    bool set_faults = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so it must be called
        // exactly once per option. It ends the program with 2 when nothing follows.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--new-version" || arg == "--new-eesize") {
            const char* text = value();
            char* end = nullptr;
            const long n = std::strtol(text, &end, 0);
            const bool eesize = arg == "--new-eesize";
            // The limits make the later casts lossless: a length up to 2047 fits uint16_t and a
            // version up to 0x7FFFFFFF fits uint32_t.
            if (*text == '\0' || *end != '\0' || n < (eesize ? 1 : 0) || n > (eesize ? 2047 : 0x7FFFFFFFL)) {
                std::fprintf(stderr, "zor-sim: %s %s is out of range\n", arg.c_str(), text);
                return 2;
            }
            (eesize ? new_eesize : new_version) = n;
            // These two options are handled outside the chain below, whose last branch would
            // reject them as unknown.
            continue;
        }
        if (arg == "--link") {
            link = value();
        } else if (arg == "--paced") {
            sim.SetPaced(true);
        } else if (arg == "--bootloader") {
            Boot_Header_t hw = sim.HwHeader();
            // Only the low 16 bits are replaced; the upper half of HW_Version stays as the
            // simulator had it. With 14, the low half becomes 0x000E.
            hw.HW_Version = (hw.HW_Version & 0xFFFF0000u) | (std::strtoul(value(), nullptr, 0) & 0xFFFF);
            sim.SetHwHeader(hw);
        } else if (arg == "--max-baud") {
            sim.SetMaxBaud(static_cast<uint32_t>(std::strtoul(value(), nullptr, 0)));
        } else if (arg == "--announce") {
            announce_ms = std::atoi(value());
        } else if (arg == "--beacon") {
            beacon_ms = std::atoi(value());
        } else if (arg == "--ignore" || arg == "--freeze-on") {
            const char* text = value();
            uint8_t b = 0;
            // Ignored commands go straight into faults, so repeating --ignore adds to the list.
            // The single byte for --freeze-on goes through b.
            const bool ok = arg == "--ignore" ? ParseCommands(text, &faults.ignored_commands) : ParseCommand(text, &b);
            if (!ok) {
                std::fprintf(stderr, "zor-sim: %s %s names no command byte\n", arg.c_str(), text);
                return 2;
            }
            if (arg == "--freeze-on") {
                faults.freeze_on_command = b;
                // Fills in the default only if no duration is set yet, so --freeze-ms works before
                // or after --freeze-on.
                if (faults.freeze_ms == 0)
                    faults.freeze_ms = 10000;
            }
            set_faults = true;
        } else if (arg == "--freeze-ms") {
            faults.freeze_ms = std::atoi(value());
            if (faults.freeze_ms <= 0) {
                std::fprintf(stderr, "zor-sim: --freeze-ms needs a positive number\n");
                return 2;
            }
        } else if (arg == "--record") {
            const char* name = value();
            std::vector<uint8_t> bytes;
            // The length must match EEConfig exactly, so a shorter or longer file is refused
            // before it reaches the simulator.
            if (!ReadFile(name, &bytes) || bytes.size() != sizeof(EEConfig)) {
                std::fprintf(stderr, "zor-sim: %s is not a %zu-byte record\n", name, sizeof(EEConfig));
                return 2;
            }
            sim.SetConfigArea(bytes);
        } else if (arg == "--save-record") {
            save_record = value();
        } else if (arg == "--save-flash") {
            save_flash = value();
        } else if (arg == "--write-update") {
            write_update = value();
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--help") {
            Usage(stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("zor-sim %s\n", kProgramVersion);
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    if (new_version >= 0 || new_eesize >= 0 || !write_update.empty()) {
        // Starts from the present header, so whichever of version and length was not given keeps
        // its current value.
        FW_Header_t fw = sim.FwHeader();
        if (new_version >= 0)
            fw.FW_Version = static_cast<uint32_t>(new_version);
        if (new_eesize >= 0)
            fw.FW_EESize = static_cast<uint16_t>(new_eesize);
        // Without an update file, the simulator is told directly what to report after a download,
        // with a factory area of the new length. With one, the new header goes only into the file.
        if (write_update.empty()) {
            sim.SetFirmwareAfterDownload(fw, zorsim::FactoryArea(fw.FW_EESize));
        } else {
            // The file carries the firmware the controller reports once it
            // has been flashed.
            if (!WriteFile(write_update, zorsim::PrepareUpdate(sim, fw))) {
                std::fprintf(stderr, "zor-sim: cannot write %s\n", write_update.c_str());
                return 1;
            }
            // The version is a decimal number with five digits after the point: 103700 / 100000 is
            // 1 and the remainder 3700 is padded to 03700, giving 1.03700.
            std::fprintf(stderr, "zor-sim: update to firmware %u.%05u written to %s\n", fw.FW_Version / 100000,
                         fw.FW_Version % 100000, write_update.c_str());
        }
    }
    if (set_faults)
        sim.SetFaults(faults);
    // The log goes to stderr, which leaves stdout to the device path for scripts that read it.
    if (!quiet)
        sim.SetLogger([](const std::string& line) { std::fprintf(stderr, "zor-sim: %s\n", line.c_str()); });

    // Block the stop signals before the serving thread starts, so that only
    // sigwait below receives them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // A new thread inherits this mask. A stop signal that arrives during the setup below stays
    // pending until sigwait takes it, so the cleanup at the end still runs.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    std::string error;
    if (!sim.Start(&error)) {
        std::fprintf(stderr, "zor-sim: cannot create a pseudo-terminal: %s\n", error.c_str());
        return 1;
    }
    // A beacon period of 1000 ms applies only with --announce and when --beacon was not given.
    if (beacon_ms < 0 && announce_ms > 0)
        beacon_ms = 1000;
    if (beacon_ms > 0)
        sim.SetBeaconPeriod(beacon_ms);
    if (announce_ms > 0)
        sim.PowerOn(announce_ms);
    if (!link.empty()) {
        struct stat st;
        // lstat looks at the link itself, not its target, so a dangling link left by an earlier
        // run is found and replaced. symlink would fail if the name still existed. Anything other
        // than a link is left alone.
        if (lstat(link.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                std::fprintf(stderr, "zor-sim: %s exists and is not a symbolic link\n", link.c_str());
                return 1;
            }
            unlink(link.c_str());
        }
        if (symlink(sim.Path().c_str(), link.c_str()) != 0) {
            std::fprintf(stderr, "zor-sim: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
            return 1;
        }
    }
    // Printed only after the link exists, so a script waiting for this line can use either path at
    // once.
    std::printf("%s\n", sim.Path().c_str());
    // When stdout is a pipe or a file it is buffered in full, and the path would otherwise stay
    // unseen while the program waits below.
    std::fflush(stdout);
    if (!link.empty())
        std::fprintf(stderr, "zor-sim: linked as %s\n", link.c_str());

    int sig = 0;
    // The main thread sleeps here until SIGINT or SIGTERM; either leads to the same orderly end.
    sigwait(&stop_signals, &sig);

    // Serving is stopped first; the link is removed and the areas are read for saving after that.
    sim.Stop();
    if (!link.empty())
        unlink(link.c_str());
    // A failed save sets the exit code but does not return, so the other file is still written.
    int rc = 0;
    if (!save_record.empty() && !WriteFile(save_record, sim.ConfigArea())) {
        std::fprintf(stderr, "zor-sim: cannot write %s\n", save_record.c_str());
        rc = 1;
    }
    if (!save_flash.empty() && !WriteFile(save_flash, sim.Flash())) {
        std::fprintf(stderr, "zor-sim: cannot write %s\n", save_flash.c_str());
        rc = 1;
    }
    return rc;
}
