// The main road through the real serial layer against the simulated
// controller on a line that takes its wire time: login at 9600, switch to
// 115200, both headers and the record, a record written and read back, a
// reconnect to a controller that is still logged in, and a firmware image.

#include "DevLinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace devlinktest;

namespace {

class EndToEnd : public SimFixture {};

void ExpectProgressRun(const std::vector<int>& progress)
{
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
}

} // namespace

TEST_F(EndToEnd, ConnectReadWriteAndReconnect)
{
    sim.SetPaced(true);
    Boot_Header_t hw = zorsim::DefaultHwHeader();
    hw.HW_SerialNumber = 918273;
    hw.HW_AmpOffs = -77;
    sim.SetHwHeader(hw);
    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_SerialNumber = 918273;
    fw.FW_Version = 103229;
    fw.reserve1 = 0xDEADBEEF;
    sim.SetFwHeader(fw);
    EEConfig rec = zorsim::DefaultRecord();
    rec.StickRange = 850;
    for (std::size_t i = 0; i < std::size(rec.Reserve); ++i)
        rec.Reserve[i] = static_cast<uint16_t>(0x3C00 + 3 * i);
    sim.SetRecord(rec);

    Open(9600, false); // the controller waits for a login at 9600

    // The connect: a controller still logged in would answer at 115200.
    EXPECT_EQ(com->SetBaudHostOnly(115200), 0);
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_ERROR);
    EXPECT_GT(sim.GarbledCount(), 0u) << "the check at 115200 must not reach a controller at 9600";
    EXPECT_EQ(com->SetBaudHostOnly(9600), 0);
    EXPECT_EQ(com->Login(), LOGIN_TARGET_DONE);
    EXPECT_EQ(com->Messages(), (std::vector<std::string>{"Warte auf LOGIN ...", "Verbindungsaufbau..."}));
    EXPECT_EQ(com->ChangeBaudTarget(), 115200);
    EXPECT_EQ(sim.Baud(), 115200u);

    Boot_Header_t got_hw;
    std::memset(&got_hw, 0xCD, sizeof got_hw);
    EXPECT_EQ(com->ReadHwInfo(&got_hw), READ_TARGET_HW_INFO_DONE);
    EXPECT_EQ(0, std::memcmp(&got_hw, &hw, sizeof hw));
    FW_Header_t got_fw;
    std::memset(&got_fw, 0xCD, sizeof got_fw);
    EXPECT_EQ(com->ReadFwInfo(&got_fw), READ_TARGET_FW_INFO_DONE);
    EXPECT_EQ(0, std::memcmp(&got_fw, &fw, sizeof fw));
    EXPECT_EQ(got_fw.FW_EESize, 386);
    EXPECT_EQ(com->CheckFirmwareInitEE(), CHECK_FIRMWARE_INIT_EE_DONE);

    EEConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    EXPECT_EQ(com->ReadEeprom(&cfg, got_fw.FW_EESize), READ_EEPROM_DONE);
    EXPECT_EQ(RecordVector(cfg), RecordVector(rec));
    ExpectProgressRun(com->progress);
    EXPECT_TRUE(LayerAtDefaults());

    // A changed record goes back byte for byte.
    cfg.StickRange = 1000;
    cfg.PGain = 33;
    cfg.Reserve2[5] = 0x1234;
    com->progress.clear();
    EXPECT_EQ(com->WriteEeprom(&cfg, got_fw.FW_EESize), WRITE_EEPROM_DONE);
    EXPECT_EQ(sim.ConfigArea(), RecordVector(cfg));
    EXPECT_EQ(sim.LastWrite(), RecordVector(cfg));
    ExpectProgressRun(com->progress);

    EEConfig again;
    std::memset(&again, 0, sizeof again);
    EXPECT_EQ(com->ReadEeprom(&again, got_fw.FW_EESize), READ_EEPROM_DONE);
    EXPECT_EQ(RecordVector(again), RecordVector(cfg));
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_DONE);
    EXPECT_EQ(com->ComClose(), 0);
    EXPECT_EQ(com->UniFd.ifd, -1);

    // A new session finds the controller still logged in at 115200.
    com = std::make_unique<RecordingCom>(9600, path.c_str(), &stop);
    com->SetTiming(timing);
    ASSERT_EQ(com->ComOpen(), 1);
    EXPECT_EQ(com->SetBaudHostOnly(115200), 0);
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_DONE);
}

TEST_F(EndToEnd, FirmwareImageLandsInFlashAtItsAddresses)
{
    sim.SetPaced(true);
    // A record of 2048 bytes spends 178 ms on the line before its answer can
    // come; the answer wait of 2 * T must leave room for that.
    timing.recv_timeout_ms = 500;
    Open(115200, true);
    std::vector<uint8_t> file(4096 + 9000);
    std::mt19937 rng(7);
    for (auto& b : file)
        b = static_cast<uint8_t>(rng());
    TempFile tmp(file);

    com->SetBootloaderVersion(4);
    ASSERT_EQ(com->File.Open(tmp.Name()), 1);
    EXPECT_EQ(com->WriteMemory(0x1000, 0x8000, 4096, 2048), WRITE_FILE_DONE);
    com->File.Close();
    ExpectProgressRun(com->progress);

    const std::vector<uint8_t> flash = sim.Flash();
    ASSERT_EQ(flash.size(), zorsim::kFlashSize);
    EXPECT_TRUE(std::equal(file.begin() + 4096, file.end(), flash.begin() + 0x1000));
    EXPECT_TRUE(std::all_of(flash.begin(), flash.begin() + 0x1000, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(flash.begin() + 0x1000 + 9000, flash.end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(sim.Frames().size(), 5u);
    EXPECT_EQ(com->CheckLink(), LINK_CHECK_DONE) << "the controller takes commands after the download";
}
