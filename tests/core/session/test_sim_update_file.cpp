// The update to try without hardware (zor-sim --write-update): the file the
// simulator writes is accepted by the program's update-file test for the
// controller it plays, a firmware update with it through the session ends
// with the controller reporting the new version, and the command writes the
// same file.
#include "FilesSessionSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace filessession;

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    const std::string s = zortest::ReadFileBytes(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> ImageOf(const std::vector<uint8_t>& file)
{
    return std::vector<uint8_t>(file.begin() + kUpdateImageOffset, file.end());
}

TEST(SimUpdateFile, FitsTheControllerItIsWrittenFor)
{
    struct Case {
        const char* what;
        Boot_Header_t hw;
        FW_Header_t fw;
        std::uint32_t size;  // the image's size in the file
    };
    const Boot_Header_t plain = zorsim::DefaultHwHeader();
    FW_Header_t newer = zorsim::DefaultFwHeader();
    newer.FW_Version = 103700;
    FW_Header_t shorter = newer;
    shorter.FW_EESize = 300;
    Boot_Header_t other = plain;
    other.HW_ID = 0x00142002;
    other.HW_SerialNumber = 0x80000001u;  // shown as a negative number in the name
    Boot_Header_t small = plain;
    small.HW_Size = 0x2000;
    Boot_Header_t high = plain;
    high.HW_Offset = 0x4000;
    high.HW_Size = 0;  // the default area of 32768 bytes
    Boot_Header_t beyond = high;
    beyond.HW_Size = 0xF000;  // more than the flash holds above 0x4000
    FW_Header_t big = newer;
    big.FW_Size = 0xF000;
    FW_Header_t stranger = newer;
    stranger.FW_ID = 0x12345678;
    stranger.FW_SerialNumber = 1;
    stranger.FW_Offset = 48;
    const Case cases[] = {
        {"the present firmware", plain, zorsim::DefaultFwHeader(), 0x6000},
        {"a newer version", plain, newer, 0x6000},
        {"another record length", plain, shorter, 0x6000},
        {"another controller", other, newer, 0x6000},
        {"a small application area", small, newer, 0x2000},
        {"the default area at 0x4000", high, big, 0x8000},
        {"an area at 0x4000 reaching past the flash end", beyond, big, 0xC000},
        {"a header of another device", plain, stranger, 0x6000},
    };
    zortest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(zorsim::UpdateFileName(c.hw).c_str());
        const std::vector<uint8_t> bytes = zorsim::UpdateFileFor(c.hw, c.fw);
        zortest::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));

        const UpdateFileCheck check = CheckUpdateFile(path, c.hw);
        EXPECT_TRUE(check.suits) << check.reason;
        EXPECT_EQ(+check.header.FW_ID, +c.hw.HW_ID);
        EXPECT_EQ(+check.header.FW_SerialNumber, +c.hw.HW_SerialNumber);
        EXPECT_EQ(+check.header.FW_Version, +c.fw.FW_Version);
        EXPECT_EQ(+check.header.FW_EESize, +c.fw.FW_EESize);
        EXPECT_EQ(+check.header.FW_Type, +c.fw.FW_Type);
        EXPECT_EQ(+check.header.FW_Size, c.size);
        EXPECT_TRUE(SameHeader(check.header, zorsim::UpdateHeaderFor(c.hw, c.fw)));
        EXPECT_EQ(bytes.size(), kUpdateImageOffset + c.size);

        // The picker of that controller shows the file by its name.
        const std::string pattern = UpdateFilePattern(c.hw);
        EXPECT_EQ("*" + zorsim::UpdateFileName(c.hw), pattern);

        // Another controller refuses it.
        Boot_Header_t neighbour = c.hw;
        neighbour.HW_ID ^= 1;
        EXPECT_EQ(CheckUpdateFile(path, neighbour).problem, UpdateFileProblem::WrongHardware);
    }
    EXPECT_EQ(zorsim::UpdateFileName(plain), "4711#0000135001.zfw");
    EXPECT_EQ(zorsim::UpdateFileName(other), "-2147483647#0000142002.zfw");
}

class SimUpdateFlash : public FilesSessionTest {};

TEST_F(SimUpdateFlash, FlashingItLeavesTheNewVersion)
{
    StartWithSim();
    ASSERT_TRUE(ConnectAndSettle());
    EXPECT_EQ(win.view.versionU.text, "1.03600");

    FW_Header_t fw = sim.FwHeader();
    fw.FW_Version = 103700;
    const std::vector<uint8_t> file = zorsim::PrepareUpdate(sim, fw);
    const std::string path = home.file(zorsim::UpdateFileName(sim.HwHeader()).c_str());
    zortest::WriteFileBytes(path, std::string(file.begin(), file.end()));

    Pick(path);
    ASSERT_TRUE(win.view.updateEnabled) << "the file is taken for this controller";
    prompts.Clear();
    UpdateNow();
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    ASSERT_TRUE(Idle());

    EXPECT_TRUE(InfoHas("Updatevorgang abgeschlossen")) << win.view.info.text;
    EXPECT_EQ(sim.CompletedDownloads(), 1);
    EXPECT_EQ(FlashImage(ImageOf(file)), ImageOf(file)) << "the image from the start address";
    EXPECT_EQ(+sim.FwHeader().FW_Version, 103700u);
    EXPECT_EQ(+session->State().m_FW_FileheaderTarget.FW_Version, 103700u);
    EXPECT_EQ(win.view.versionU.text, "1.03700");
    EXPECT_EQ(win.view.fwVersion, "1.03700");
    EXPECT_EQ(sim.ConfigArea(), zorsim::FactoryArea(sizeof(EEConfig))) << "new firmware starts with factory values";
}

// Runs zor-sim with `args` until it has printed its device path (the file
// is written before that), then ends it by its pid. Its exit status, or -1.
int RunSim(const std::vector<std::string>& args, std::string* first_line)
{
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ZOR_SIM_PROGRAM));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(ZOR_SIM_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    first_line->clear();
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        *first_line += c;
    ::close(out[0]);
    ::kill(pid, SIGTERM);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimUpdateCommand, WritesTheFileItsControllerTakes)
{
    zortest::TempDir dir;
    const std::string path = dir.file("4711#0000135001.zfw");
    std::string line;
    ASSERT_EQ(RunSim({"--quiet", "--new-version", "103700", "--write-update", path}, &line), 0);
    EXPECT_EQ(line.rfind("/dev/pts/", 0), 0u) << line;

    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_Version = 103700;
    EXPECT_EQ(ReadBytes(path), zorsim::UpdateFileFor(zorsim::DefaultHwHeader(), fw));
    const UpdateFileCheck check = CheckUpdateFile(path, zorsim::DefaultHwHeader());
    EXPECT_TRUE(check.suits) << check.reason;
    EXPECT_EQ(+check.header.FW_Version, 103700u);

    // Without --new-version the file carries the present firmware.
    ASSERT_EQ(RunSim({"--quiet", "--write-update", path}, &line), 0);
    EXPECT_EQ(ReadBytes(path), zorsim::UpdateFileFor(zorsim::DefaultHwHeader(), zorsim::DefaultFwHeader()));

    // A file that cannot be written ends it with an error before it serves.
    ASSERT_EQ(RunSim({"--quiet", "--write-update", dir.file("no-such-folder/x.zfw")}, &line), 1);
    EXPECT_EQ(line, "");
}

}  // namespace
