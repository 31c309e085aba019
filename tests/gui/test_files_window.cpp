// Parameter files and the update file in the real main window: a refused
// parameter file changes nothing, a loaded one comes back byte for byte, the
// "Update" page's look of a downloaded and of a picked update file, the box
// at the fifth unsuitable download, and the update start that checks the
// very file it would flash again.
#include "FilesTestSupport.h"

using namespace filestest;

namespace {

const char* const kRefusedStart
    = "Die bereitliegende Firmware passt nicht zu diesem Gerät!\nDas Update wird nicht durchgeführt\n"
      "Bitte überprüfen Sie ihr Update!";

// ---------------------------------------------------------------------------
// Parameter files
// ---------------------------------------------------------------------------

class ParameterFiles : public FilesTest {
protected:
    // The menu's load with `path` picked (nothing: cancelled).
    void Load(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        wxCommandEvent e;
        ff->FileOpen(e);
    }
    void Save(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        wxCommandEvent e;
        ff->FileSave(e);
    }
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

TEST_F(ParameterFiles, ALoadShowsTheRecordAndASaveWithoutEditsWritesTheSameBytes)
{
    BuildFiles(false);
    Load(Good());
    EXPECT_TRUE(prompts.Messages().empty());
    ASSERT_TRUE(ff->m_file_loaded);
    EXPECT_EQ(RecordBytes(ff->Config), RecordBytes(GoodRecord()));
    EXPECT_EQ(Text(ff->m_textCtrlStatus), "Parameter aus Konfigurations-Datei(.zcf) geladen!");
    EXPECT_EQ(Text(ff->m_textCtrlType), "zcf-File");
    EXPECT_EQ(Text(ff->m_textCtrlFWVersion), "zcf-File");
    EXPECT_EQ(Text(ff->m_textCtrlSerialNr), "File(no ESC connect)");
    EXPECT_TRUE(ff->m_buttonWrite->IsEnabled());
    EXPECT_EQ(ff->m_spinCtrlCurLimit->GetMin(), 1);
    EXPECT_EQ(ff->m_spinCtrlCurLimit->GetMax(), 655);
    EXPECT_EQ(ff->m_spinCtrlPpmPeriod->GetValue(), 18000);

    const std::string saved = home.file("saved.zcf");
    Save(saved);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(zortest::ReadFileBytes(saved), RecordBytes(GoodRecord())) << "386 bytes, byte for byte";

    // The pickers as the user sees them.
    ASSERT_EQ(prompts.records.size(), 2u);
    const PromptFile& open = prompts.records[0].file;
    EXPECT_EQ(open.message, "Open ZOR Config-File");
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.wildcard, "ZCF files (*.zcf)|*.zcf| Hex files (*.hex)|*.hex| All files(*.*)|*");
    const PromptFile& save = prompts.records[1].file;
    EXPECT_EQ(save.message, "Testing save file dialog");
    EXPECT_EQ(save.defaultFile, "unnamed.zcf");
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.parent, static_cast<void*>(static_cast<wxWindow*>(ff)));
}

TEST_F(ParameterFiles, ARefusedLoadChangesNothing)
{
    BuildFiles(false);
    Load(Good());
    std::string bad = RecordBytes(GoodRecord());
    struct Row {
        const char* name;
        std::string bytes;  // written to the file (unless `folder` or `missing`)
        const char* caption;
        bool folder = false;
        bool missing = false;
    };
    std::string badId = bad, badSignature = bad, badCrc = bad, invalid = bad;
    badId[0] = '\x11';
    badSignature[383] = '\xFB';
    badCrc[384] = '\xC1';
    EEConfig marked = GoodRecord();
    marked.Id = 0x11;
    marked.Signature = 0xAFFE;
    marked.Crc = 0xAAAA;
    invalid = RecordBytes(marked);
    const Row rows[] = {
        {"empty", "", "Selected file"},
        {"100 bytes", bad.substr(0, 100), "Selected file"},
        {"385 bytes", bad.substr(0, 385), "Selected file"},
        {"387 bytes", bad + "x", "Selected file"},
        {"Id", badId, "ESC-Config corrupt"},
        {"Signature", badSignature, "ESC-Config corrupt"},
        {"Crc", badCrc, "ESC-Config corrupt"},
        {"marked invalid", invalid, "ESC-Config corrupt"},
        {"a folder", "", "Selected file", true},
        {"missing", "", "Selected file", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = home.file("refused.zcf");
        std::filesystem::remove_all(path);
        if (r.folder)
            std::filesystem::create_directory(path);
        else if (!r.missing)
            zortest::WriteFileBytes(path, r.bytes);
        ff->m_file_loaded = true;
        const WindowState before = StateOf(ff);
        prompts.Clear();
        prompts.answers.push_back(PromptAnswer::Ok);
        Load(path);
        EXPECT_EQ(prompts.Captions(), std::vector<std::string>{r.caption});
        EXPECT_TRUE(StateOf(ff) == before) << "record, controls and texts as they were";
        EXPECT_FALSE(ff->m_file_loaded);
    }
    // A cancelled picker: no box, nothing changes.
    const WindowState before = StateOf(ff);
    prompts.Clear();
    Load(std::nullopt);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_TRUE(StateOf(ff) == before);
}

TEST_F(ParameterFiles, ASaveStopsAtATextItsFieldCannotTakeAndAFailedWriteSaysWhy)
{
    BuildFiles(false);
    Load(Good());
    const std::string saved = home.file("saved.zcf");
    BecText()->ChangeValue(wxT("abc"));
    prompts.answers.push_back(PromptAnswer::Ok);
    Save(saved);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{kRefusalCaption});
    EXPECT_EQ(prompts.files.size(), 1u) << "no picker was shown";
    prompts.files.clear();
    EXPECT_FALSE(std::filesystem::exists(saved));

    BecText()->ChangeValue(wxT("6.0"));
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Ok);
    const std::string nowhere = home.file("missing/saved.zcf");
    Save(nowhere);
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Selected file"});
    EXPECT_EQ(prompts.Messages()[0].text.rfind("Can't open " + nowhere + "\n", 0), 0u);
    EXPECT_EQ(home.Entries().size(), 1u) << "good.zcf only: no temporary file is left";
}

// ---------------------------------------------------------------------------
// A downloaded update file
// ---------------------------------------------------------------------------

class DownloadedFile : public FilesTest {
protected:
    // The controller as the connect left it, without a session.
    void AsConnected(std::uint32_t installed)
    {
        ff->m_HW_Fileheader = zorsim::DefaultHwHeader();
        ff->m_FW_FileheaderTarget = zorsim::DefaultFwHeader();
        ff->m_FW_FileheaderTarget.FW_Version = installed;
        ff->m_connect_status = true;
        ff->m_force_firmware_update = false;
    }
    void Downloaded(const FW_Header_t& header, std::size_t imageSize = 3000)
    {
        WriteUpdateFile(get_update_dir(), header, Image(imageSize));
    }
    // The worker's announcement of a downloaded file.
    void Announce()
    {
        WorkerEvent e(THREAD_GEN_EVT);
        ff->OnThreadEvent(e);
        PumpFor(5);
    }
};

TEST_F(DownloadedFile, TheColoursOfANewerTheSameAndAnOlderFile)
{
    BuildFiles(false);
    const wxColour green(0, 255, 0), yellow(255, 255, 0), red(255, 0, 0), grey(1, 2, 3);
    struct Row {
        std::uint32_t installed;
        bool installedGreen;  // m_textCtrlVersionU and the button green
        wxColour offered;     // m_textCtrlVersionAvail
        bool mailLink;
    };
    const Row rows[] = {
        {103532, true, grey, false},
        {103564, false, yellow, false},
        {103604, false, red, true},
    };
    Downloaded(FileHeader(103564, 3000));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.installed);
        AsConnected(r.installed);
        for (wxWindow* w :
             std::initializer_list<wxWindow*>{ff->m_textCtrlVersionU, ff->m_buttonUpdate, ff->m_textCtrlVersionAvail})
            w->SetBackgroundColour(grey);
        ff->m_hyperlinkMailTo->Enable(!r.mailLink);
        ff->m_buttonUpdate->Enable(false);
        // Naming a file leaves the connected controller's settings alone.
        ff->m_CurLimitFakt = 7;
        ff->m_RekupPossible = 5;
        ff->m_spinCtrlCurLimit->SetRange(3, 333);
        ff->m_textCtrlInfo_U->Clear();

        Announce();
        EXPECT_EQ(Text(ff->m_textCtrlVersionAvail), "1.03564");
        EXPECT_EQ(ff->m_textCtrlVersionU->GetBackgroundColour(), r.installedGreen ? green : grey);
        EXPECT_EQ(ff->m_buttonUpdate->GetBackgroundColour(), r.installedGreen ? green : grey);
        EXPECT_EQ(ff->m_textCtrlVersionAvail->GetBackgroundColour(), r.offered);
        EXPECT_EQ(ff->m_hyperlinkMailTo->IsEnabled(), r.mailLink);
        EXPECT_TRUE(ff->m_buttonUpdate->IsEnabled());
        EXPECT_EQ(ff->m_FW_FileheaderFile.FW_Version, 103564u);
        EXPECT_FALSE(Text(ff->m_textCtrlFwType).empty());
        EXPECT_EQ(ff->m_CurLimitFakt, 7);
        EXPECT_EQ(ff->m_RekupPossible, 5);
        EXPECT_EQ(ff->m_spinCtrlCurLimit->GetMin(), 3);
        EXPECT_EQ(ff->m_spinCtrlCurLimit->GetMax(), 333);
        EXPECT_EQ(Text(ff->m_textCtrlInfo_U), "Online-Update liegt bereit\n");
    }
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(DownloadedFile, TheFifthUnsuitableDownloadInARowRaisesItsBox)
{
    BuildFiles(false);
    AsConnected(103600);
    FW_Header_t other = FileHeader(103700, 3000);
    other.FW_ID = 0x00135002;
    auto announceUnsuitable = [&](bool boxExpected) {
        Downloaded(other);
        prompts.Clear();
        if (boxExpected)
            prompts.answers.push_back(PromptAnswer::Ok);
        ff->m_buttonUpdate->Enable(true);
        ff->m_textCtrlInfo_U->Clear();
        Announce();
        EXPECT_EQ(Text(ff->m_textCtrlVersionAvail), "Not Valid!");
        EXPECT_FALSE(ff->m_buttonUpdate->IsEnabled());
        EXPECT_NE(Text(ff->m_textCtrlInfo_U).find("Kein Online-Update verfügbar oder Übertragungsfehler\n"),
                  std::string::npos);
        EXPECT_NE(Text(ff->m_textCtrlInfo_U).find("andere Hardware"), std::string::npos) << "the reason";
        if (boxExpected) {
            ASSERT_EQ(prompts.Messages().size(), 1u);
            EXPECT_EQ(prompts.Messages()[0].caption, "Error!");
            EXPECT_EQ(prompts.Messages()[0].text,
                      "Firmware Update does not suit to the connected Hardware!\nPlease contact ZOR!");
            EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Information);
        } else {
            EXPECT_TRUE(prompts.Messages().empty());
        }
    };
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        announceUnsuitable(i >= 5);
    }
    // A suitable one starts the count again; a file that is not there is
    // not counted.
    Downloaded(FileHeader(103700, 3000));
    prompts.Clear();
    Announce();
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_TRUE(ff->m_buttonUpdate->IsEnabled());
    std::filesystem::remove(get_update_dir());
    Announce();
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(100 + i);
        announceUnsuitable(i == 5);
    }
}

// ---------------------------------------------------------------------------
// A picked update file
// ---------------------------------------------------------------------------

class PickedFile : public DownloadedFile {};
class ReadBack : public FilesTest {};

TEST_F(PickedFile, OnlyAFileThatSuitsEnablesTheButtonAndEveryPickRestartsTheTimer)
{
    BuildFiles(false);
    AsConnected(103600);
    const std::string good = home.file("gültig 1.03700.zfw");  // a path outside ASCII, used whole
    const std::string bad = home.file("bad.zfw");
    WriteUpdateFile(good, FileHeader(103700, 3000), Image(3000));
    WriteUpdateFile(bad, FileHeader(103700, 3000), Image(3001));  // one byte too many
    ff->m_DoOnlineSearchCyclic = true;

    PickUpdateFile(bad);
    ASSERT_EQ(prompts.records.size(), 1u);
    const PromptFile& picker = prompts.records[0].file;
    EXPECT_EQ(picker.message, "Open ZOR-Firmware-Update-File");
    EXPECT_EQ(picker.defaultDir, ".");
    EXPECT_EQ(picker.wildcard, "Specific file (Serial#Id.zfw)|*4711#0000135001.zfw");
    EXPECT_EQ(Text(ff->m_textCtrlFile), bad);
    EXPECT_EQ(Text(ff->m_textCtrlVersionAvail), "Not Valid!");
    EXPECT_FALSE(ff->m_buttonUpdate->IsEnabled());
    EXPECT_NE(Text(ff->m_textCtrlInfo_U).find("Dateilänge 7097 Bytes"), std::string::npos) << "the reason";
    EXPECT_TRUE(ff->m_file_path_selected);
    EXPECT_FALSE(ff->m_DoOnlineSearchCyclic);
    EXPECT_TRUE(ff->m_timer->IsRunning());
    EXPECT_EQ(ff->m_timer->GetInterval(), 2000);
    ff->m_timer->Stop();

    PickUpdateFile(good);
    EXPECT_EQ(Text(ff->m_textCtrlFile), good);
    EXPECT_EQ(Text(ff->m_textCtrlVersionAvail), "1.03700");
    EXPECT_EQ(ff->m_textCtrlVersionAvail->GetBackgroundColour(), wxColour(0, 255, 0));
    EXPECT_EQ(Text(ff->m_textCtrlVersionU), "1.03600");
    EXPECT_TRUE(ff->m_buttonUpdate->IsEnabled());
    EXPECT_EQ(ff->m_buttonUpdate->GetBackgroundColour(), wxColour(0, 255, 0));
    EXPECT_EQ(ff->m_FW_FileheaderFile.FW_Version, 103700u);
    EXPECT_FALSE(ff->m_textCtrlFile->IsEditable());
    ff->m_timer->Stop();

    // A cancel changes nothing but still restarts the timer.
    PickUpdateFile(std::nullopt);
    EXPECT_EQ(Text(ff->m_textCtrlFile), good);
    EXPECT_TRUE(ff->m_buttonUpdate->IsEnabled());
    EXPECT_TRUE(ff->m_timer->IsRunning());
    EXPECT_EQ(ff->m_timer->GetInterval(), 2000);
    ff->m_timer->Stop();

    // One that cannot be read: its box; it is not chosen.
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Ok);
    PickUpdateFile(home.path().string());
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Selected file"});
    EXPECT_EQ(prompts.Messages()[0].text.rfind("Can't open " + home.path().string() + "\nPath: ", 0), 0u);
    EXPECT_EQ(Text(ff->m_textCtrlFile), good);
    EXPECT_FALSE(ff->m_buttonUpdate->IsEnabled());
    ff->m_timer->Stop();

    // A connect shown again enables the button only for a chosen file that
    // (still) suits.
    PickUpdateFile(good);
    ff->m_timer->Stop();
    ff->m_buttonUpdate->Enable(false);
    ff->DisplayConnectSuccess();
    EXPECT_TRUE(ff->m_buttonUpdate->IsEnabled());
    PickUpdateFile(bad);
    ff->m_timer->Stop();
    ff->DisplayConnectSuccess();
    EXPECT_FALSE(ff->m_buttonUpdate->IsEnabled());
    PumpFor(5);

    // Without a controller even a good file leaves the button disabled.
    ff->m_connect_status = false;
    ff->m_textCtrlStatus->SetValue(wxT("x"));
    PickUpdateFile(good);
    EXPECT_FALSE(ff->m_buttonUpdate->IsEnabled());
    EXPECT_EQ(Text(ff->m_textCtrlStatus), "");
    ff->m_timer->Stop();
}

TEST_F(ReadBack, IsNotShownInRecoveryMode)
{
    BuildFiles(false);
    ff->m_checkBoxForceRecoverFirmware->SetValue(true);
    ff->Config = zorsim::DefaultRecord();
    const WindowState before = StateOf(ff);
    const std::string log = Text(ff->m_textCtrlInfo_U);
    WorkerEvent e(CONFIG2WIDGETS_EVT);
    ff->OnConfig2WidgetsEvent(e);
    PumpFor(5);
    EXPECT_TRUE(StateOf(ff) == before);
    EXPECT_EQ(Text(ff->m_textCtrlInfo_U), log);
}

// ---------------------------------------------------------------------------
// The update start against the simulator
// ---------------------------------------------------------------------------

class UpdateStart : public FilesTest {};

TEST_F(UpdateStart, AFileThatTurnsBadAfterItWasChosenIsRefusedWithNothingSent)
{
    BuildFiles();
    ASSERT_TRUE(ConnectAndHold());
    const std::string path = home.file("fw.zfw");
    const FW_Header_t header = FileHeader(103700, 3000);
    struct Row {
        const char* name;
        std::function<void()> spoil;
        const char* reason;
    };
    FW_Header_t other = header;
    other.FW_ID ^= 1;
    FW_Header_t noRecord = header;
    noRecord.FW_EESize = 0;
    const Row rows[] = {
        {"a byte appended", [&] { zortest::WriteFileBytes(path, UpdateFileBytes(header, Image(3001))); }, "Dateilänge"},
        {"another hardware", [&] { WriteUpdateFile(path, other, Image(3000)); }, "andere Hardware"},
        {"no record length", [&] { WriteUpdateFile(path, noRecord, Image(3000)); }, "FW_EESize 0"},
        {"removed", [&] { std::filesystem::remove(path); }, "nicht lesbar"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WriteUpdateFile(path, header, Image(3000));
        PickUpdateFile(path);
        f->m_timer->Stop();
        ASSERT_TRUE(WaitHandled());
        ASSERT_TRUE(f->m_buttonUpdate->IsEnabled());
        r.spoil();
        sim.ClearLog();
        const ComCommand_t last = f->LatestRun()->state.command;
        prompts.Clear();
        prompts.answers.push_back(PromptAnswer::Ok);
        Click(f->m_buttonUpdate);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        const PromptMessage m = prompts.Messages()[0];
        EXPECT_EQ(m.caption, "Attention!");
        EXPECT_EQ(m.icon, PromptIcon::Warning);
        EXPECT_EQ(m.text.rfind(kRefusedStart, 0), 0u);
        EXPECT_NE(m.text.find(r.reason), std::string::npos);
        EXPECT_NE(Text(f->m_textCtrlInfo_U).find(r.reason), std::string::npos);
        EXPECT_FALSE(f->m_buttonUpdate->IsEnabled());
        EXPECT_EQ(f->LatestRun()->state.command, last) << "no run started";
        EXPECT_FALSE(f->IsDownloadActive());
        PumpFor(30);
        EXPECT_EQ(CountCommand(COM_CMD_START), 0u) << "the simulator saw no 'S'";
        EXPECT_TRUE(sim.Frames().empty());
        EXPECT_NE(Label(f->m_buttonConnect), "Abort");
    }
}

TEST_F(UpdateStart, TheSameVersionAsksAndNoLeavesEverything)
{
    BuildFiles();
    ASSERT_TRUE(ConnectAndHold());
    const std::string path = home.file("same.zfw");
    WriteUpdateFile(path, FileHeader(zorsim::DefaultFwHeader().FW_Version, 3000), Image(3000));
    PickUpdateFile(path);
    f->m_timer->Stop();
    ASSERT_TRUE(WaitHandled());
    sim.ClearLog();
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::No);
    Click(f->m_buttonUpdate);
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Same software!"});
    EXPECT_EQ(prompts.Messages()[0].buttons, PromptButtons::YesNo);
    EXPECT_FALSE(f->IsDownloadActive());
    EXPECT_TRUE(f->m_buttonUpdate->IsEnabled());
    PumpFor(30);
    EXPECT_EQ(CountCommand(COM_CMD_START), 0u);
}

}  // namespace
