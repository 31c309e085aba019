// The controller simulator as new firmware: after a completed download it
// reports the new firmware header and its factory configuration area; a
// download that fails leaves the old firmware in place.
#include "../devlink/DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace devlinktest;

namespace {

// Each test calls Open(), hands the simulator a header and area with SetFirmwareAfterDownload, and
// then runs Download. The new pair shows only once that download completes, so it must be set
// first.
class NewFirmware : public SimFixture {
protected:
    // Starts from the default header and changes three fields. The record length of 300 against
    // the present 386 makes a swapped configuration area visible by its size alone.
    FW_Header_t NewHeader() const
    {
        FW_Header_t fw = zorsim::DefaultFwHeader();
        fw.FW_Version = 103700;
        fw.FW_EESize = 300;
        fw.FW_Size = 5000;
        return fw;
    }

    // Sends a file of 4096 bytes plus `image` bytes. The result is returned and not asserted,
    // because one test expects WRITE_FILE_DONE and the other WRITE_FILE_ERROR.
    int Download(std::size_t image)
    {
        file = std::make_unique<TempFile>(std::vector<uint8_t>(4096 + image, 0x3C));
        com->SetBootloaderVersion(4);
        EXPECT_EQ(com->File.Open(file->Name()), 1);
        const int r = com->WriteMemory(0x1000, 0x8000, 4096, 2048);
        com->File.Close();
        return r;
    }

    std::unique_ptr<TempFile> file;
};

TEST_F(NewFirmware, CompletedDownloadReportsTheNewHeaderAndArea)
{
    Open();
    sim.SetFirmwareAfterDownload(NewHeader(), zorsim::FactoryArea(300));

    EXPECT_EQ(sim.FwHeader().FW_Version, zorsim::DefaultFwHeader().FW_Version) << "not before the download";
    EXPECT_EQ(sim.ConfigArea().size(), 386u);

    ASSERT_EQ(Download(5000), WRITE_FILE_DONE);
    EXPECT_EQ(sim.CompletedDownloads(), 1);

    FW_Header_t after{};
    ASSERT_EQ(com->ReadFwInfo(&after), READ_TARGET_FW_INFO_DONE);
    const FW_Header_t expected = NewHeader();
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0);

    // The record now has the new firmware's length and factory values.
    EEConfig rec{};
    ASSERT_EQ(com->ReadEeprom(&rec, after.FW_EESize), READ_EEPROM_DONE);
    const EEConfig factory = zorsim::FactoryRecord();
    // Compares the 300 bytes that were requested; the factory record is longer, and a larger count
    // would reach bytes this read did not ask for.
    EXPECT_EQ(std::memcmp(&rec, &factory, 300), 0);
    EXPECT_EQ(sim.ConfigArea().size(), 300u);

    // It applies once: the next download keeps what is there.
    sim.SetConfigArea(std::vector<uint8_t>(300, 0x42));
    // A second switch to the factory area would replace the 0x42 fill, which is how the last check
    // notices it.
    ASSERT_EQ(Download(100), WRITE_FILE_DONE);
    EXPECT_EQ(sim.CompletedDownloads(), 2);
    EXPECT_EQ(sim.FwHeader().FW_Version, 103700u);
    EXPECT_EQ(sim.ConfigArea(), std::vector<uint8_t>(300, 0x42));
}

TEST_F(NewFirmware, FailedDownloadKeepsTheOldFirmware)
{
    Open();
    sim.SetFirmwareAfterDownload(NewHeader(), zorsim::FactoryArea(300));
    zorsim::Faults f;
    f.error_at_frame = 1;
    // The fault must be in place before Download starts, or the transfer would complete and
    // install the new header.
    sim.SetFaults(f);
    ASSERT_EQ(Download(5000), WRITE_FILE_ERROR);
    EXPECT_EQ(sim.CompletedDownloads(), 0);

    EXPECT_EQ(sim.FwHeader().FW_Version, zorsim::DefaultFwHeader().FW_Version);
    EXPECT_EQ(sim.ConfigArea().size(), 386u);
}

TEST(FactoryArea, IsTheFactoryRecordCutOrFilled)
{
    const EEConfig factory = zorsim::FactoryRecord();
    EXPECT_TRUE(IsValidStoredConfig(factory));
    const std::vector<uint8_t> small = zorsim::FactoryArea(10);
    ASSERT_EQ(small.size(), 10u);
    EXPECT_EQ(std::memcmp(small.data(), &factory, 10), 0);
    const std::vector<uint8_t> big = zorsim::FactoryArea(400);
    ASSERT_EQ(big.size(), 400u);
    // The record supplies bytes 0 to 385; the remaining 14 of the 400 are filler, checked at the
    // first and the last one.
    EXPECT_EQ(std::memcmp(big.data(), &factory, 386), 0);
    EXPECT_EQ(big[386], 0xFF);
    EXPECT_EQ(big[399], 0xFF);
}

} // namespace
