// Parameter files in the real main window: the menu's load puts the file's
// record onto the pages, a save without edits writes the same bytes back,
// and a save stops at a text its field cannot take. What the session decides
// about files (refusals, the update file, the update start) is tested without
// a window in tests/core/session.
#include "FilesTestSupport.h"

#include <filesystem>

using namespace filestest;

namespace {

class ParameterFiles : public FilesTest {
protected:
    std::string Good() const
    {
        const std::string path = home.file("good.zcf");
        zortest::WriteFileBytes(path, RecordBytes(GoodRecord()));
        return path;
    }
    wxTextCtrl* BecText() { return dynamic_cast<wxTextCtrl*>(ff->Window("m_textCtrlBecVoltage")); }
    static EEConfig GoodRecord()
    {
        EEConfig c = zorsim::DefaultRecord();
        c.PGain = 9;
        c.PpmPeriod = 18000;
        return c;
    }
};

TEST_F(ParameterFiles, ALoadShowsTheRecordOnThePagesAndASaveWithoutEditsWritesTheSameBytes)
{
    BuildFiles();
    Load(Good());
    EXPECT_TRUE(prompts.Messages().empty());
    ASSERT_TRUE(ff->GetSession().State().m_file_loaded);
    EXPECT_EQ(RecordBytes(ff->Config), RecordBytes(GoodRecord()));
    EXPECT_EQ(Text(ff->m_textCtrlStatus), "Parameter aus Konfigurations-Datei(.zcf) geladen!");
    EXPECT_EQ(Text(ff->m_textCtrlType), "zcf-File");
    EXPECT_EQ(Text(ff->m_textCtrlFWVersion), "zcf-File");
    EXPECT_EQ(Text(ff->m_textCtrlSerialNr), "File(no ESC connect)");
    EXPECT_TRUE(ff->m_buttonWrite->IsEnabled());
    // The pages are unlocked one per frame.
    EXPECT_TRUE(PumpUntil([&] { return ff->PagesSettled(); }));
    EXPECT_TRUE(ff->m_panelGeneral->IsEnabled());
    EXPECT_EQ(ff->m_spinCtrlCurLimit->GetMin(), 1);
    EXPECT_EQ(ff->m_spinCtrlCurLimit->GetMax(), 655);
    EXPECT_EQ(ff->m_spinCtrlPpmPeriod->GetValue(), 18000);

    // The pages go back into the record before the save: unedited, the
    // same 386 bytes.
    const std::string saved = home.file("saved.zcf");
    Save(saved);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(zortest::ReadFileBytes(saved), RecordBytes(GoodRecord())) << "386 bytes, byte for byte";

    // The pickers belong to the window.
    ASSERT_EQ(prompts.records.size(), 2u);
    for (const auto& r : prompts.records)
        EXPECT_EQ(r.file.parent, static_cast<void*>(static_cast<wxWindow*>(ff)));
    EXPECT_FALSE(prompts.records[0].file.save);
    EXPECT_TRUE(prompts.records[1].file.save);
}

TEST_F(ParameterFiles, ASaveStopsAtATextItsFieldCannotTake)
{
    BuildFiles();
    Load(Good());
    const std::string saved = home.file("saved.zcf");
    BecText()->ChangeValue(wxT("abc"));
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Ok);
    Save(saved);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{kRefusalCaption});
    EXPECT_EQ(prompts.files.size(), 1u) << "no picker was shown";
    prompts.files.clear();
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_EQ(RecordBytes(ff->Config), RecordBytes(GoodRecord())) << "the record as it was";

    // A text it takes saves.
    BecText()->ChangeValue(wxT("6.0"));
    prompts.Clear();
    Save(saved);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_TRUE(std::filesystem::exists(saved));
}

}  // namespace
