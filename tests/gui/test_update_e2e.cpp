// The firmware update and the record's way in the real main window against
// the controller simulator: the update page as the window shows a picked file
// and the update's end, the record read back onto the pages; and the record
// through the pages to the controller, to a file and back. What the session
// decides about the update (the restore, the record length, a read-back that
// is not consistent, a lost link) is tested without a window in
// tests/core/session.
#include "FilesTestSupport.h"

#include <cstddef>
#include <filesystem>

using namespace filestest;

namespace {

const wxColour kGreen(0, 255, 0);

class UpdateInTheWindow : public FilesTest {};

TEST_F(UpdateInTheWindow, TheButtonsStartItAndThePagesShowTheRecordReadBack)
{
    BuildFiles();
    // "Einstellungen behalten" ticked: the connect writes the backup.
    f->m_checkBoxPreserveConfig->SetValue(true);
    ZorSendEvent(f, f->m_checkBoxPreserveConfig, wxEVT_COMMAND_CHECKBOX_CLICKED, 1);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(std::filesystem::exists(BackupPath()));
    // The backup on the disk is not the controller's present record.
    EEConfig backup = f->Config;
    backup.PGain ^= 0x55;
    backup.PpmPeriod = 17000;
    zortest::WriteFileBytes(BackupPath(), RecordBytes(backup));
    ASSERT_NE(f->m_spinCtrlPpmPeriod->GetValue(), 17000);

    const FW_Header_t h = FileHeader(103700, 0x8000);
    sim.SetFirmwareAfterDownload(h, zorsim::FactoryArea(sizeof(EEConfig)));
    const std::string picked = home.file("Firmware für 4711.zfw");
    zortest::WriteUpdateFile(picked, h, Image(h.FW_Size));
    PickUpdateFile(picked);
    EXPECT_EQ(Text(f->m_textCtrlFile), picked);
    EXPECT_EQ(Text(f->m_textCtrlVersionAvail), "1.03700");
    EXPECT_EQ(f->m_textCtrlVersionAvail->GetBackgroundColour(), kGreen);
    EXPECT_TRUE(f->m_buttonUpdate->IsEnabled());
    EXPECT_EQ(f->m_buttonUpdate->GetBackgroundColour(), kGreen);

    // "Update durchführen", the restore: Yes. The download blocks what would
    // cut it off.
    ASSERT_TRUE(NoRun());
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Yes);
    Click(f->m_buttonUpdate);
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Restoring parameters"});
    EXPECT_EQ(Label(f->m_buttonConnect), "Abort");
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    for (wxWindow* w : std::initializer_list<wxWindow*>{f->m_buttonUpdate, f->m_buttonRead, f->m_buttonWrite,
                                                        f->m_buttonLoadFileManual, f->m_buttonDataProtect})
        EXPECT_FALSE(w->IsEnabled()) << U8(w->GetName());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(f->m_menuFile->FindItemByPosition(i)->IsEnabled()) << i;
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));

    // The record read back is on the pages; the page shows the new version.
    EXPECT_EQ(RecordBytes(f->Config), RecordBytes(backup));
    EXPECT_EQ(f->m_spinCtrlPpmPeriod->GetValue(), 17000);
    EXPECT_EQ(Text(f->m_textCtrlVersionU), "1.03700");
    EXPECT_EQ(f->m_textCtrlVersionU->GetBackgroundColour(), kGreen);
    EXPECT_EQ(Text(f->m_textCtrlFWVersion), "1.03700");
    EXPECT_EQ(f->m_gaugeProcessing->GetValue(), 100);
    EXPECT_NE(Text(f->m_textCtrlInfo_U).find("Parameter vom Gerät zurückgelesen"), std::string::npos);
    EXPECT_NE(Text(f->m_textCtrlInfo_U).find("\nUpdatevorgang abgeschlossen!\n"), std::string::npos);
    EXPECT_EQ(Label(f->m_buttonConnect), "neu verbinden");
    EXPECT_TRUE(f->m_buttonRead->IsEnabled());
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());
    EXPECT_TRUE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_TRUE(f->m_menuFile->FindItemByPosition(0)->IsEnabled());
}

// ---------------------------------------------------------------------------
// The record through the pages, to the controller and to a file
// ---------------------------------------------------------------------------

class RecordRoad : public FilesTest {
protected:
    // A button's run, then its end handled.
    bool ClickAndWait(wxWindow* button, ComCommand_t command)
    {
        if (!NoRun())
            return false;
        Click(button);
        return WaitHandledRun(command);
    }
};

TEST_F(RecordRoad, AnUneditedWriteLeavesTheRecordAndOneEditOnlyItsOwnBytes)
{
    BuildFiles();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(ClickAndWait(f->m_buttonRead, READ_EEPROM));
    const std::vector<uint8_t> before = sim.ConfigArea();

    ASSERT_TRUE(ClickAndWait(f->m_buttonWrite, WRITE_EEPROM));
    EXPECT_NE(Text(f->m_textCtrlStatus).find("Neue Parameter zum Regler zurückgeschrieben"), std::string::npos);
    EXPECT_EQ(sim.LastWrite(), before) << "sent byte for byte";
    EXPECT_EQ(sim.ConfigArea(), before);

    const int period = f->m_spinCtrlPpmPeriod->GetValue();
    f->m_spinCtrlPpmPeriod->SetValue(period == 17400 ? 17500 : 17400);
    ASSERT_TRUE(ClickAndWait(f->m_buttonWrite, WRITE_EEPROM));
    EXPECT_NE(Text(f->m_textCtrlStatus).find("Neue Parameter zum Regler zurückgeschrieben"), std::string::npos);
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
    ASSERT_TRUE(Connect());
    const std::string first = home.file("first.zcf"), second = home.file("second.zcf");
    Save(first);
    EXPECT_TRUE(SameBytes(f->Config, sim.ConfigArea()));
    EXPECT_EQ(zortest::ReadFileBytes(first), RecordBytes(f->Config));
    Load(first);
    ASSERT_TRUE(f->GetSession().State().m_file_loaded);
    Save(second);
    EXPECT_EQ(zortest::ReadFileBytes(second), zortest::ReadFileBytes(first));
    EXPECT_TRUE(prompts.Messages().empty());
}

}  // namespace
