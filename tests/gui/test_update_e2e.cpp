// The firmware update in the real main window against the controller
// simulator, from the picked file to the record read back: the restore of
// the backup (Yes and No), the new firmware's version and record length, a
// read-back that is not consistent, and the adapter unplugged halfway.
// Also the record's way to the controller and back through the pages.
#include "FilesTestSupport.h"

#include <algorithm>
#include <cstddef>
#include <memory>

using namespace filestest;

namespace {

const char* const kInconsistent = "die aktuellen Parameter sind nicht konsistent!\nVerbindungsproblem!!\n";

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class UpdateE2E : public FilesTest {
protected:
    // Connected with "Einstellungen behalten" ticked: the connect wrote the
    // backup of the controller's record.
    void ConnectKeepingSettings()
    {
        BuildFiles();
        f->m_checkBoxPreserveConfig->SetValue(true);
        ASSERT_TRUE(ConnectAndHold());
        ASSERT_TRUE(std::filesystem::exists(BackupPath()));
        controllers = f->Config;
        ASSERT_TRUE(SameBytes(controllers, sim.ConfigArea()));
    }

    // Picks an update file with header `h` through the load button.
    void PickImage(const FW_Header_t& h)
    {
        image = Image(h.FW_Size);
        picked = home.file("Firmware für 4711.zfw");  // the run opens it by its UTF-8 name
        WriteUpdateFile(picked, h, image);
        PickUpdateFile(picked);
        f->m_timer->Stop();
        ASSERT_TRUE(WaitHandled());
        ASSERT_TRUE(f->m_buttonUpdate->IsEnabled());
    }

    // Records each percentage the gauge is given, and the window's record
    // at the moment the first read-back record arrives.
    void WatchWorkerEvents()
    {
        f->Bind(
            wxEventTypeTag<wxCommandEvent>(MyWorkerThreadEvent),
            [this](wxCommandEvent& e) {
                gauge.push_back(e.GetInt());
                e.Skip();
            },
            GAUGE_PROCESS_UPD_EVT);
        f->Bind(
            wxEventTypeTag<wxCommandEvent>(MyWorkerThreadEvent),
            [this](wxCommandEvent& e) {
                if (!configAtReadBack)
                    configAtReadBack = f->Config;
                e.Skip();
            },
            CONFIG2WIDGETS_EVT);
    }

    // "Update durchführen", then its end handled.
    void UpdateAndWait()
    {
        Click(f->m_buttonUpdate);
        ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
        f->m_timer->Stop();
    }

    std::vector<uint8_t> FlashImage() const
    {
        const std::vector<uint8_t> flash = sim.Flash();
        const std::size_t start = DownloadStartAddress(zorsim::DefaultHwHeader());
        return std::vector<uint8_t>(flash.begin() + start, flash.begin() + start + image.size());
    }

    std::string Log() const { return Text(f->m_textCtrlInfo_U); }

    EEConfig controllers{};
    std::vector<uint8_t> image;
    std::string picked;
    std::vector<int> gauge;
    std::optional<EEConfig> configAtReadBack;
};

TEST_F(UpdateE2E, RestoreYesFlashesTheImageAndWritesTheBackupBack)
{
    ConnectKeepingSettings();
    // The backup on the disk is not the controller's present record.
    EEConfig backup = controllers;
    backup.PGain ^= 0x55;
    backup.PpmPeriod = 17000;
    zortest::WriteFileBytes(BackupPath(), RecordBytes(backup));
    const FW_Header_t h = FileHeader(103700, 0x8000);
    sim.SetFirmwareAfterDownload(h, zorsim::FactoryArea(sizeof(EEConfig)));
    PickImage(h);
    WatchWorkerEvents();

    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Yes);
    Click(f->m_buttonUpdate);
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Restoring parameters"});
    EXPECT_TRUE(f->IsDownloadActive());
    EXPECT_EQ(Label(f->m_buttonConnect), "Abort");
    EXPECT_FALSE(f->m_buttonUpdate->IsEnabled());
    EXPECT_TRUE(SameBytes(f->Config, RecordVector(controllers))) << "Config keeps the controller's record";
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
    f->m_timer->Stop();

    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    EXPECT_EQ(FlashImage(), image) << "the image from the start address";
    EXPECT_EQ(sim.ConfigArea(), RecordVector(backup)) << "the configuration area is the backup";
    ASSERT_TRUE(configAtReadBack.has_value());
    EXPECT_EQ(RecordBytes(*configAtReadBack), RecordBytes(controllers)) << "unchanged until the read-back";
    EXPECT_EQ(RecordBytes(f->Config), RecordBytes(backup)) << "the record read back";
    EXPECT_EQ(f->m_spinCtrlPpmPeriod->GetValue(), 17000) << "and shown";

    // The gauge went from 0 through intermediate values to 100 during the
    // download (the write-back then counts again from 0) and ends at 100.
    ASSERT_FALSE(gauge.empty());
    EXPECT_EQ(gauge.front(), 0);
    EXPECT_EQ(gauge.back(), 100);
    const auto downloaded = std::find(gauge.begin(), gauge.end(), 100);
    ASSERT_NE(downloaded, gauge.end());
    EXPECT_TRUE(std::is_sorted(gauge.begin(), downloaded)) << ::testing::PrintToString(gauge);
    EXPECT_GE(std::count_if(gauge.begin(), downloaded, [](int v) { return v > 0 && v < 100; }), 10);
    EXPECT_EQ(f->m_gaugeProcessing->GetValue(), 100);

    const std::string log = Log();
    EXPECT_TRUE(Contains(log, "Schreibe Parameter...\nOK!\n"));
    EXPECT_TRUE(Contains(log, "Parameter vom Gerät zurückgelesen"));
    EXPECT_TRUE(Contains(log, "\nUpdatevorgang abgeschlossen!\n"));
    EXPECT_FALSE(Contains(log, "Achtung: die zurückgelesenen")) << "the read-back agrees";
    EXPECT_EQ(Text(f->m_textCtrlVersionU), "1.03700");
    EXPECT_EQ(f->m_FW_FileheaderTarget.FW_Version, 103700u);
    EXPECT_EQ(Label(f->m_buttonConnect), "neu verbinden");
    EXPECT_TRUE(std::filesystem::exists(picked)) << "a picked file stays";
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());

    // A read-back that differs from what was written is noted once.
    EEConfig differs = backup;
    differs.PGain ^= 1;
    differs.PpmPeriod ^= 1;
    for (int i = 0; i < 2; ++i) {
        PostWorkerEvent(f, Config2WidgetsEvent, f->LatestRun()->id, 0, std::make_shared<const EEConfig>(differs));
        PumpFor(20);
    }
    EXPECT_EQ(Occurrences(Log(), "Achtung: die zurückgelesenen Parameter weichen in 2 Bytes"), 1u);
}

TEST_F(UpdateE2E, RestoreNoWritesNothingBack)
{
    ConnectKeepingSettings();
    const FW_Header_t h = FileHeader(103700, 0x8000);
    sim.SetFirmwareAfterDownload(h, zorsim::FactoryArea(sizeof(EEConfig)));
    PickImage(h);
    WatchWorkerEvents();
    const std::size_t writes = CountCommand(COM_CMD_WRITE_EE);

    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::No);
    Click(f->m_buttonUpdate);
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Restoring parameters"});
    EXPECT_TRUE(SameBytes(f->Config, RecordVector(controllers)));
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
    f->m_timer->Stop();

    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    EXPECT_EQ(FlashImage(), image);
    EXPECT_EQ(CountCommand(COM_CMD_WRITE_EE), writes) << "nothing written back";
    EXPECT_FALSE(Contains(Log(), "Schreibe Parameter"));
    EXPECT_EQ(sim.ConfigArea(), zorsim::FactoryArea(sizeof(EEConfig)));
    ASSERT_TRUE(configAtReadBack.has_value());
    EXPECT_EQ(RecordBytes(*configAtReadBack), RecordBytes(controllers)) << "unchanged until the read-back";
    EXPECT_TRUE(SameBytes(f->Config, zorsim::FactoryArea(sizeof(EEConfig)))) << "the factory record read back";
}

TEST_F(UpdateE2E, TheNewVersionAndRecordLengthAreTakenOver)
{
    ConnectKeepingSettings();
    const FW_Header_t h = FileHeader(103700, 0x8000, 380);
    sim.SetFirmwareAfterDownload(h, zorsim::FactoryArea(380));
    PickImage(h);

    prompts.Clear();
    UpdateAndWait();
    // The new firmware would refuse a record of the old length: no restore
    // is offered, and the log says why.
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_TRUE(Contains(Log(), "380 Parameter-Bytes statt 386"));
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    EXPECT_EQ(f->m_FW_FileheaderTarget.FW_Version, 103700u);
    EXPECT_EQ(f->m_FW_FileheaderTarget.FW_EESize, 380);
    EXPECT_EQ(Text(f->m_textCtrlVersionU), "1.03700");
    EXPECT_EQ(Text(f->m_textCtrlFWVersion), "1.03700");
    const std::vector<uint8_t> area = zorsim::FactoryArea(380);
    EXPECT_EQ(std::memcmp(&f->Config, area.data(), area.size()), 0);

    // "lese Werte" asks for the new length: the controller sends no more,
    // so a read of the old length would run into its time-out.
    ASSERT_TRUE(WaitHandled());
    Click(f->m_buttonRead);
    ASSERT_TRUE(WaitHandledRun(READ_EEPROM));
    f->m_timer->Stop();
    EXPECT_EQ(f->m_CommandResult, READ_EEPROM_DONE);
    EXPECT_EQ(std::memcmp(&f->Config, area.data(), area.size()), 0);
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");

    // And "schreibe Werte" sends that length.
    ASSERT_TRUE(WaitHandled());
    Click(f->m_buttonWrite);
    ASSERT_TRUE(WaitHandledRun(WRITE_EEPROM));
    f->m_timer->Stop();
    EXPECT_EQ(f->m_CommandResult, WRITE_EEPROM_DONE);
    EXPECT_EQ(sim.LastWrite().size(), 380u);
}

TEST_F(UpdateE2E, AnInconsistentReadBackIsShownAsSuchAndWritingStaysOff)
{
    BuildFiles();
    ASSERT_TRUE(ConnectAndHold());
    EEConfig broken = zorsim::FactoryRecord();
    broken.StickRange = 0;
    const FW_Header_t h = FileHeader(103700, 0x8000);
    sim.SetFirmwareAfterDownload(h, RecordVector(broken));
    PickImage(h);
    ASSERT_TRUE(f->m_buttonWrite->IsEnabled());

    prompts.Clear();
    UpdateAndWait();
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    const wxColour yellow(255, 255, 0);
    EXPECT_EQ(f->m_textCtrlStatus->GetBackgroundColour(), yellow);
    EXPECT_EQ(f->m_textCtrlStatusSmall->GetBackgroundColour(), yellow);
    EXPECT_EQ(f->m_textCtrlInfo_U->GetBackgroundColour(), yellow);
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "Fehler");
    EXPECT_EQ(Text(f->m_textCtrlStatus).rfind(kInconsistent, 0), 0u);
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled()) << "also after the download's end";
    EXPECT_FALSE(f->m_ConfigGotten);
    EXPECT_TRUE(f->m_buttonRead->IsEnabled());
}

TEST_F(UpdateE2E, UnpluggedHalfwayTheLinkIsLostAndNoFileChanges)
{
    ConnectKeepingSettings();
    // A second generation of the backup too.
    ZorSendEvent(f, f->m_checkBoxPreserveConfig, wxEVT_COMMAND_CHECKBOX_CLICKED, 1);
    ASSERT_TRUE(std::filesystem::exists(BackupPath(true)));
    const std::string current = zortest::ReadFileBytes(BackupPath());
    const std::string earlier = zortest::ReadFileBytes(BackupPath(true));
    PickImage(FileHeader(103700, 0x8000));
    const std::string pickedBytes = zortest::ReadFileBytes(picked);
    zorsim::Faults faults;
    faults.hangup_at_frame = 3;
    sim.SetFaults(faults);

    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Yes);  // restore
    prompts.answers.push_back(PromptAnswer::Ok);   // the lost link
    UpdateAndWait();
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_ERROR);
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{"Restoring parameters", "Fehler!!!"}));
    const std::string shown = Log() + Text(f->m_textCtrlStatus);
    EXPECT_FALSE(Contains(shown, "erfolgreich"));
    EXPECT_FALSE(Contains(shown, "Updatevorgang abgeschlossen"));
    EXPECT_TRUE(Contains(Log(), "Verbindung zum\nGerät unterbrochen!"));
    EXPECT_EQ(f->m_Com, nullptr);
    EXPECT_FALSE(f->m_connect_status);
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_FALSE(f->IsDownloadActive());
    EXPECT_FALSE(*f->destroyed);
    EXPECT_EQ(zortest::ReadFileBytes(picked), pickedBytes);
    EXPECT_EQ(zortest::ReadFileBytes(BackupPath()), current);
    EXPECT_EQ(zortest::ReadFileBytes(BackupPath(true)), earlier);
    EXPECT_EQ(CountCommand(COM_CMD_WRITE_EE), 0u) << "nothing written back";
}

TEST_F(UpdateE2E, AForcedUpdateBacksUpAndFlashesTheDownloadedFile)
{
    BuildFiles();
    ASSERT_TRUE(ConnectAndHold());
    controllers = f->Config;
    const FW_Header_t h = FileHeader(103700, 0x8000);
    image = Image(h.FW_Size);
    const std::string downloaded = get_update_dir();
    WriteUpdateFile(downloaded, h, image);
    f->m_textCtrlFile->SetValue(wxString::FromUTF8(home.file("chosen-before.zfw")));
    f->m_force_firmware_update = true;

    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Yes);  // "Parameter sichern?"
    prompts.answers.push_back(PromptAnswer::Yes);  // the restore
    WorkerEvent announce(THREAD_GEN_EVT);
    ff->OnThreadEvent(announce);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Firmware on device has a bug!"});
    EXPECT_TRUE(f->m_checkBoxPreserveConfig->GetValue());
    EXPECT_EQ(zortest::ReadFileBytes(BackupPath()), RecordBytes(controllers)) << "backed up at once";
    EXPECT_EQ(Text(f->m_textCtrlFile), downloaded) << "chosen before the click is posted";
    EXPECT_FALSE(f->m_force_firmware_update);
    EXPECT_TRUE(Contains(Log(), "Fehlerhafte Software im Gerät Update wird erzwungen!\n"));

    // The posted click starts the update.
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
    f->m_timer->Stop();
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{"Firmware on device has a bug!", "Restoring parameters"}));
    EXPECT_EQ(f->m_CommandResult, WRITE_FILE_DONE);
    EXPECT_EQ(FlashImage(), image);
    EXPECT_EQ(sim.ConfigArea(), RecordVector(controllers));
    EXPECT_FALSE(std::filesystem::exists(downloaded)) << "the downloaded file is gone after the update";
}

// ---------------------------------------------------------------------------
// The record through the pages, to the controller and to a file
// ---------------------------------------------------------------------------

class RecordRoad : public FilesTest {};

TEST_F(RecordRoad, AnUneditedWriteLeavesTheRecordAndOneEditOnlyItsOwnBytes)
{
    BuildFiles();
    ASSERT_TRUE(ConnectAndHold());
    Click(f->m_buttonRead);
    ASSERT_TRUE(WaitHandledRun(READ_EEPROM));
    f->m_timer->Stop();
    ASSERT_TRUE(WaitHandled());
    const std::vector<uint8_t> before = sim.ConfigArea();

    Click(f->m_buttonWrite);
    ASSERT_TRUE(WaitHandledRun(WRITE_EEPROM));
    f->m_timer->Stop();
    ASSERT_TRUE(WaitHandled());
    EXPECT_EQ(f->m_CommandResult, WRITE_EEPROM_DONE);
    EXPECT_EQ(sim.LastWrite(), before) << "sent byte for byte";
    EXPECT_EQ(sim.ConfigArea(), before);

    const int period = f->m_spinCtrlPpmPeriod->GetValue();
    f->m_spinCtrlPpmPeriod->SetValue(period == 17400 ? 17500 : 17400);
    Click(f->m_buttonWrite);
    ASSERT_TRUE(WaitHandledRun(WRITE_EEPROM));
    f->m_timer->Stop();
    ASSERT_TRUE(WaitHandled());
    EXPECT_EQ(f->m_CommandResult, WRITE_EEPROM_DONE);
    const std::vector<uint8_t> after = sim.ConfigArea();
    ASSERT_EQ(after.size(), before.size());
    const std::size_t lo = offsetof(EEConfig, PpmPeriod), hi = lo + sizeof(EEConfig{}.PpmPeriod);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_TRUE(i >= lo && i < hi) << "byte " << i << " changed";
        }
    }
    EXPECT_GT(changed, 0u);
}

TEST_F(RecordRoad, TheControllersRecordSavedLoadedAndSavedAgainIsTheSame)
{
    BuildFiles();
    ASSERT_TRUE(ConnectAndHold());
    wxCommandEvent e;
    const std::string first = home.file("first.zcf"), second = home.file("second.zcf");
    prompts.files.push_back(first);
    f->FileSave(e);
    EXPECT_TRUE(SameBytes(f->Config, sim.ConfigArea()));
    EXPECT_EQ(zortest::ReadFileBytes(first), RecordBytes(f->Config));
    prompts.files.push_back(first);
    f->FileOpen(e);
    ASSERT_TRUE(f->m_file_loaded);
    prompts.files.push_back(second);
    f->FileSave(e);
    EXPECT_EQ(zortest::ReadFileBytes(second), zortest::ReadFileBytes(first));
    EXPECT_TRUE(prompts.Messages().empty());
}

}  // namespace
