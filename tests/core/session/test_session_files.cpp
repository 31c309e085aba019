// Parameter files and update files in the session, as the user reaches them
// through the menus and buttons, against the controller simulator: a loaded
// parameter file and a refused one, the "Update" page after a downloaded
// update file, the choice of a picked one (a refused file leaves an earlier
// choice alone), the record read back in recovery mode, and the update start
// that checks the very file it would flash again.
#include "FilesSessionSupport.h"

#include <filesystem>

using namespace filessession;

namespace {

// Two kinds of test share this code. Scenario tests queue the answers for pickers and boxes in
// prompts, send a UserCommand and then read the session state, the window's view and the files on
// disk; an answer has to be queued before the command that asks for it. Decision tests need no
// simulator: they hand flow::UpdateDownloaded or flow::RunEnded a hand-made SessionState and
// SessionView and inspect the returned Decision. Refusals are mostly proven by a snapshot taken
// before the action and compared afterwards, so a snapshot must be taken after all preparation and
// directly before the step under test.
const char* const kRefusedStart
    = "Die bereitliegende Firmware passt nicht zu diesem Gerät!\nDas Update wird nicht durchgeführt\n"
      "Bitte überprüfen Sie ihr Update!";
// Start of the log line for a refused file. Tests look for it with rfind(x, 0) == 0, which is true
// only when the text begins with x; the reason follows it.
const char* const kRefusedLogLine = "Update-Datei passt nicht: ";

// ---------------------------------------------------------------------------
// Parameter files
// ---------------------------------------------------------------------------

class ParameterFiles : public FilesSessionTest {
protected:
    // Queues the picker's answer first, because the command asks for the path while it runs. A
    // std::nullopt stands for a cancelled picker.
    void Load(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        session->Command(UserCommand::LoadParameters);
    }
    void Save(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        session->Command(UserCommand::SaveParameters, win.pages);
    }
    // Starts from the simulator's default record and sets two fields of its own, so that a
    // comparison with this record does not rest on default values alone.
    static EEConfig GoodRecord()
    {
        EEConfig c = zorsim::DefaultRecord();
        c.PGain = 9;
        c.PpmPeriod = 18000;
        return c;
    }
    // Writes the file anew on every call, under the same name, so a test can call it without
    // caring what an earlier step left there.
    std::string Good() const
    {
        const std::string path = home.file("good.zcf");
        zortest::WriteFileBytes(path, zortest::RecordBytes(GoodRecord()));
        return path;
    }

    // What a refused file must leave as it was.
    struct Shown {
        // The defaulted comparison covers all three members, so a single changed text, colour or
        // record byte makes two snapshots differ. The session's m_file_loaded is not among them
        // and has to be checked on its own.
        SessionView view;
        std::string config;
        int loadedShown = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown Now() const
    {
        // The record goes in as its file bytes, which makes the comparison cover the whole record
        // instead of chosen fields.
        return {session->View(), zortest::RecordBytes(session->State().Config), win.loadedRecordsShown};
    }
};

// No connect is made here: the simulator is there, but the record comes from the file alone.
// Saving it again without an edit must give the same bytes, which shows that neither the load nor
// the pages change a field on the way.
TEST_F(ParameterFiles, ALoadedFileIsShownAndSavedAgainByteForByte)
{
    StartWithSim();
    Load(Good());
    EXPECT_TRUE(prompts.Messages().empty());
    ASSERT_TRUE(session->State().m_file_loaded);
    EXPECT_EQ(zortest::RecordBytes(session->State().Config), zortest::RecordBytes(GoodRecord()));
    EXPECT_EQ(win.loadedRecordsShown, 1) << "the record goes onto the pages";
    EXPECT_EQ(win.recordsShown, 0) << "as a file's record, not a controller's";
    const SessionView& v = win.view;
    EXPECT_EQ(v.status.text, "Parameter aus Konfigurations-Datei(.zcf) geladen!");
    EXPECT_EQ(v.type, "zcf-File");
    EXPECT_EQ(v.fwVersion, "zcf-File");
    EXPECT_EQ(v.serialNr, "File(no ESC connect)");
    EXPECT_TRUE(v.writeEnabled);
    EXPECT_TRUE(v.pagesEnabled);
    EXPECT_FALSE(win.timerMs.has_value()) << "no controller: no keep-alive";

    const std::string saved = home.file("saved.zcf");
    Save(saved);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(zortest::ReadFileBytes(saved), zortest::RecordBytes(GoodRecord())) << "386 bytes, byte for byte";

    // The pickers belong to the window.
    ASSERT_EQ(prompts.records.size(), 2u);
    // The records are in the order the prompts came up: index 0 is the picker of the load, index 1
    // that of the save. The size check above is fatal so that neither index can run past the end.
    EXPECT_EQ(prompts.records[0].file.message, "Open ZOR Config-File");
    EXPECT_FALSE(prompts.records[0].file.save);
    EXPECT_EQ(prompts.records[0].file.parent, win.Window());
    EXPECT_EQ(prompts.records[1].file.message, "Testing save file dialog");
    EXPECT_TRUE(prompts.records[1].file.save);
    EXPECT_EQ(prompts.records[1].file.parent, win.Window());
}

// Runs each bad file against a freshly loaded good one. The snapshot must be the same afterwards,
// while m_file_loaded falls to false even though the good record is still shown.
TEST_F(ParameterFiles, ARefusedOrCancelledLoadChangesNothing)
{
    StartWithSim();
    const std::string good = Good();
    const std::string bytes = zortest::RecordBytes(GoodRecord());
    // Each copy gets one changed byte: offset 0 for Id, 383 for Signature, 384 for Crc. The length
    // stays at 386 bytes, so the refusal has to come from the content.
    std::string badId = bytes, badSignature = bytes, badCrc = bytes;
    badId[0] = '\x11';
    badSignature[383] = '\xFB';
    badCrc[384] = '\xC1';
    // Three wrong fields at once must still lead to a single box.
    EEConfig marked = GoodRecord();  // as the session marks a record it does not hold
    marked.Id = 0x11;
    marked.Signature = 0xAFFE;
    marked.Crc = 0xAAAA;
    struct Row {
        const char* name;
        std::string bytes;  // written to the file (unless `folder` or `missing`)
        const char* caption;
        bool folder = false;
        bool missing = false;
    };
    // The caption tells the two kinds of refusal apart: "Selected file" where 386 bytes could not
    // be read as the whole file, "ESC-Config corrupt" where the length is right but the content is
    // not. 385 and 387 bytes lie one to either side of the accepted size.
    const Row rows[] = {
        {"empty", "", "Selected file"},
        {"100 bytes", bytes.substr(0, 100), "Selected file"},
        {"385 bytes", bytes.substr(0, 385), "Selected file"},
        {"387 bytes", bytes + "x", "Selected file"},
        {"Id", badId, "ESC-Config corrupt"},
        {"Signature", badSignature, "ESC-Config corrupt"},
        {"Crc", badCrc, "ESC-Config corrupt"},
        {"marked invalid", zortest::RecordBytes(marked), "ESC-Config corrupt"},
        {"a folder", "", "Selected file", true},
        {"missing", "", "Selected file", false, true},
    };
    const std::string path = home.file("refused.zcf");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // All rows share one path. What the previous row left, a file or a folder, has to go
        // first, or "missing" would find a file and a folder would block the writing of the next
        // one.
        std::filesystem::remove_all(path);
        if (r.folder)
            std::filesystem::create_directory(path);
        else if (!r.missing)
            zortest::WriteFileBytes(path, r.bytes);
        // Loaded again for each row, since the refusal in the row before cleared m_file_loaded and
        // the last check of this loop needs it to start as true.
        Load(good);
        ASSERT_TRUE(session->State().m_file_loaded);
        const Shown before = Now();
        // Drops the prompts of the good load, so that what is counted below belongs to the refused
        // one.
        prompts.Clear();
        prompts.answers.push_back(PromptAnswer::Ok);
        Load(path);
        // Compares the whole list, so a second box would fail the test just as a missing one
        // would.
        EXPECT_EQ(prompts.Captions(), std::vector<std::string>{r.caption});
        EXPECT_EQ(prompts.Messages()[0].parent, win.Window());
        EXPECT_TRUE(Now() == before) << "record, pages and texts as they were";
        EXPECT_FALSE(session->State().m_file_loaded);
    }
    // A cancelled picker: no box, nothing changes.
    const Shown before = Now();
    prompts.Clear();
    Load(std::nullopt);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_TRUE(Now() == before);
}

TEST_F(ParameterFiles, AFailedSaveSaysWhyAndLeavesNoFileBehind)
{
    StartWithSim();
    Load(Good());
    // Taken after Good() has written its file, so that file is part of the expected list and any
    // further entry is one the save left behind.
    const std::vector<std::string> entries = home.Entries();
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Ok);
    // The folder "missing" does not exist, so the file cannot be created there; the save must not
    // create the folder either.
    const std::string nowhere = home.file("missing/saved.zcf");
    Save(nowhere);
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Selected file"});
    // Only the beginning is compared: path and line break are fixed, while the reason after them
    // is left open.
    EXPECT_EQ(prompts.Messages()[0].text.rfind("Can't open " + nowhere + "\n", 0), 0u);
    EXPECT_EQ(home.Entries(), entries) << "no folder and no temporary file is left";
    // A cancelled save picker writes nothing and shows nothing.
    prompts.Clear();
    Save(std::nullopt);
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_EQ(home.Entries(), entries);
}

// ---------------------------------------------------------------------------
// A downloaded update file: the decision about the file the update poll saved
// ---------------------------------------------------------------------------

class DownloadedFile : public FilesSessionTest {
protected:
    // The controller as a connect leaves it.
    static SessionState Connected(std::uint32_t installed)
    {
        // Built by hand instead of by a connect, so that a test can choose the installed version
        // freely. Hardware header, firmware header and record are the simulator's defaults.
        SessionState s;
        s.m_connect_status = true;
        s.m_HW_Fileheader = zorsim::DefaultHwHeader();
        s.m_FW_FileheaderTarget = zorsim::DefaultFwHeader();
        s.m_FW_FileheaderTarget.FW_Version = installed;
        s.Config = zorsim::DefaultRecord();
        return s;
    }
    // Header and image size are separate parameters, so the caller has to keep the header's size
    // equal to imageSize if the file is to suit. A second call overwrites the first file.
    std::string Downloaded(const FW_Header_t& header, std::size_t imageSize = 3000)
    {
        const std::string path = home.file("onlineupdate.zfw");
        zortest::WriteUpdateFile(path, header, Image(imageSize));
        return path;
    }
    // Runs the file check and the decision one after the other. The file is checked against the
    // hardware header in s, so the same file can suit one state and be refused for another.
    static Decision Announce(const SessionState& s, const SessionView& v, const std::string& path)
    {
        return flow::UpdateDownloaded(s, v, path, CheckUpdateFile(path, s.m_HW_Fileheader));
    }
    static std::vector<std::string> Reports(const Decision& d)
    {
        std::vector<std::string> out;
        for (const step::Report& r : d.StepsOf<step::Report>())
            out.push_back(r.text);
        return out;
    }
};

// The file stays at 1.03564 while the installed version changes around it: 103532 is older, so the
// file is an update; 103564 is the same; 103604 is newer, so the file would be a step back.
TEST_F(DownloadedFile, TheColoursOfANewerTheSameAndAnOlderFile)
{
    // A colour that differs from the ones the decision sets. A field that still has it afterwards
    // was left alone.
    const Rgb grey{1, 2, 3};
    struct Row {
        std::uint32_t installed;
        bool installedGreen;  // the installed version and the update button turn green
        Rgb offered;          // the offered version's background
        bool mailLink;
    };
    // Only the update colours the installed version and the button, and it leaves the offered
    // version's background untouched. The other two rows do the reverse, and only the older file
    // offers the mail link.
    const Row rows[] = {
        {103532, true, grey, false},
        {103564, false, kColourYellow, false},
        {103604, false, kColourRed, true},
    };
    const std::string path = Downloaded(FileHeader(103564, 3000));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.installed);
        SessionView v;
        v.versionU.background = grey;
        v.updateColour = grey;
        v.versionAvail.background = grey;
        // Starts as the opposite of what is expected, so the decision has to set it in both
        // directions and cannot pass by leaving it alone.
        v.mailEnabled = !r.mailLink;
        v.updateEnabled = false;
        const Decision d = Announce(Connected(r.installed), v, path);
        // The number is shown with five digits after the point: 103564 becomes 1.03564.
        EXPECT_EQ(d.view.versionAvail.text, "1.03564");
        EXPECT_EQ(d.view.versionU.background, r.installedGreen ? kColourGreen : grey);
        EXPECT_EQ(d.view.updateColour, r.installedGreen ? kColourGreen : grey);
        EXPECT_EQ(d.view.versionAvail.background, r.offered);
        EXPECT_EQ(d.view.mailEnabled, r.mailLink);
        EXPECT_TRUE(d.view.updateEnabled);
        // The unary plus yields a temporary value, because EXPECT_EQ takes its arguments by
        // reference and would otherwise bind to the header's own field.
        EXPECT_EQ(+d.state.m_FW_FileheaderFile.FW_Version, 103564u);
        EXPECT_FALSE(d.view.fwType.empty());
        // Naming a file leaves the connected controller's settings alone.
        EXPECT_FALSE(d.Has<step::ApplyModel>());
        EXPECT_FALSE(d.Has<step::ForgetModel>());
        EXPECT_EQ(Reports(d), std::vector<std::string>{"Online-Update liegt bereit\n"});
        EXPECT_FALSE(d.Has<step::Box>());
        EXPECT_FALSE(d.Has<step::Ask>()) << "no forced update";
    }
}

// Feeds each decision's state and view into the next announcement, as the session would, because
// the count of refusals has to survive from one download to the next.
TEST_F(DownloadedFile, TheFifthUnsuitableDownloadInARowRaisesItsBox)
{
    SessionState s = Connected(103600);
    SessionView v;
    FW_Header_t other = FileHeader(103700, 3000);
    other.FW_ID = 0x00135002;
    // One refused download with all its checks. The ASSERT in it leaves only this lambda, not the
    // test; s and v then keep their old values.
    auto announceUnsuitable = [&](bool boxExpected) {
        const std::string path = Downloaded(other);
        // Button and log are put back before each round, so the disabled button and the log line
        // found below come from this announcement and not from the one before.
        v.updateEnabled = true;
        v.info.text.clear();
        const Decision d = Announce(s, v, path);
        EXPECT_EQ(d.view.versionAvail.text, "Not Valid!");
        EXPECT_FALSE(d.view.updateEnabled);
        EXPECT_EQ(Reports(d), std::vector<std::string>{"Kein Online-Update verfügbar oder Übertragungsfehler\n"});
        EXPECT_EQ(d.view.info.text.rfind(kRefusedLogLine, 0), 0u) << d.view.info.text;
        EXPECT_NE(d.view.info.text.find("andere Hardware"), std::string::npos) << "the reason";
        const std::vector<step::Box> boxes = d.StepsOf<step::Box>();
        if (boxExpected) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].message.caption, "Error!");
            EXPECT_EQ(boxes[0].message.text,
                      "Firmware Update does not suit to the connected Hardware!\nPlease contact ZOR!");
            EXPECT_EQ(boxes[0].message.icon, PromptIcon::Information);
            EXPECT_TRUE(boxes[0].windowIsParent);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // Hands the result on to the next round. Without this each round would start from the same
        // count and the box would never come.
        s = d.state;
        v = d.view;
    };
    // Runs one round past the limit: rounds 1 to 4 stay without a box, 5 and 6 both raise it, so
    // showing the box does not start the count again.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        announceUnsuitable(i >= 5);
    }
    // A suitable one starts the count again.
    Decision d = Announce(s, v, Downloaded(FileHeader(103700, 3000)));
    EXPECT_FALSE(d.Has<step::Box>());
    EXPECT_TRUE(d.view.updateEnabled);
    s = d.state;
    v = d.view;
    // A file that is not there changes nothing on the page and is not
    // counted.
    std::filesystem::remove(home.file("onlineupdate.zfw"));
    // The file was removed, so the check cannot open it. That gives the same report as an
    // unsuitable file, but the version text and the button stay as the suitable file left them.
    d = Announce(s, v, home.file("onlineupdate.zfw"));
    EXPECT_EQ(d.view.versionAvail, v.versionAvail);
    EXPECT_EQ(d.view.updateEnabled, v.updateEnabled);
    EXPECT_EQ(Reports(d), std::vector<std::string>{"Kein Online-Update verfügbar oder Übertragungsfehler\n"});
    EXPECT_FALSE(d.Has<step::Box>());
    s = d.state;
    v = d.view;
    // Proves both statements at once. After the suitable file the count is 0; had the missing file
    // been counted, it would be 1 and the box would come in round 4 instead of round 5.
    for (int i = 1; i <= 5; ++i) {
        // The offset of 100 keeps these rounds apart from those of the first loop in a failure
        // message.
        SCOPED_TRACE(100 + i);
        announceUnsuitable(i == 5);
    }
}

// ---------------------------------------------------------------------------
// A picked update file
// ---------------------------------------------------------------------------

class PickedFile : public FilesSessionTest {};

// Goes through one session from a refused file to a good one, a cancel, further refused files and
// at last the flashing. The order matters: the good choice made in the middle is what the later
// picks must not disturb and what the update must write.
TEST_F(PickedFile, OnlyAFileThatSuitsIsChosenAndEveryPickRestartsTheTimer)
{
    StartWithSim();
    ASSERT_TRUE(ConnectAndSettle());
    const std::string good = home.file("gültig 1.03700.zfw");  // a path outside ASCII, used whole
    const std::string bad = home.file("bad.zfw");
    const std::vector<uint8_t> image = Image(3000);
    zortest::WriteUpdateFile(good, FileHeader(103700, 3000), image);
    // The header promises 3000 bytes of image and the file holds 3001. With the image starting at
    // 4096 that makes 7097 bytes instead of 7096, the numbers the log line below names.
    zortest::WriteUpdateFile(bad, FileHeader(103700, 3000), Image(3001));  // one byte too many

    // A file that does not suit, with nothing chosen before: only the log
    // line that says why.
    ChosenFile before = ChoiceOf(*session);
    std::string log = win.view.info.text;
    Pick(bad);
    ASSERT_EQ(prompts.records.size(), 1u);
    const PromptFile& picker = prompts.records[0].file;
    EXPECT_EQ(picker.message, "Open ZOR-Firmware-Update-File");
    EXPECT_EQ(picker.defaultDir, ".");
    EXPECT_EQ(picker.wildcard, "Specific file (Serial#Id.zfw)|*4711#0000135001.zfw");
    EXPECT_EQ(picker.parent, win.Window());
    EXPECT_TRUE(ChoiceOf(*session) == before);
    // Compares the whole log text, old part included, so nothing but this one line may have been
    // added.
    EXPECT_EQ(win.view.info.text,
              log + kRefusedLogLine + "Dateilänge 7097 Bytes statt FW_Offset + FW_Size = 7096 Bytes\n");
    EXPECT_EQ(win.timerMs, 2000) << "the keep-alive goes on";

    // One that suits is chosen.
    Pick(good);
    EXPECT_EQ(win.view.file, good);
    EXPECT_EQ(session->State().m_ActualFirmwareFilename, good);
    // Green because 103700 is above the installed 103600, the same rule as for a downloaded file.
    EXPECT_EQ(win.view.versionAvail, (TextView{"1.03700", kColourGreen}));
    EXPECT_EQ(win.view.versionU.text, "1.03600");
    EXPECT_TRUE(win.view.updateEnabled);
    EXPECT_EQ(win.view.updateColour, kColourGreen);
    EXPECT_TRUE(win.view.fileFieldEnabled);
    EXPECT_EQ(+session->State().m_FW_FileheaderFile.FW_Version, 103700u);
    EXPECT_TRUE(session->State().m_file_path_selected);
    EXPECT_FALSE(session->State().m_DoOnlineSearchCyclic) << "a chosen file ends the update search";
    EXPECT_EQ(win.timerMs, 2000);

    // A cancel changes nothing but still restarts the timer.
    before = ChoiceOf(*session);
    // Cleared by hand, so a value of 2000 afterwards can only have been set by this pick and is
    // not left over from an earlier one.
    win.timerMs.reset();
    Pick(std::nullopt);
    EXPECT_TRUE(ChoiceOf(*session) == before);
    EXPECT_EQ(win.timerMs, 2000);

    // A refused file after the good one changes nothing but the log line that
    // says why, or its box: the earlier choice, its header, its colours and
    // the update button stay.
    FW_Header_t foreign = FileHeader(103700, 3000);
    // Flipping one bit gives an id that is sure to differ from the right one, whatever that is.
    foreign.FW_ID ^= 1;
    struct Row {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;  // null: cannot be opened, a box instead
    };
    // Each file fails for a reason of its own. The truncated one has 5000 of 7096 bytes. The
    // oversized one has a header that agrees with its 0x8001 bytes of image, so the size and not a
    // wrong length is what gets it refused. The folder cannot be opened as a file and leads to a
    // box instead of a log line.
    const Row rows[] = {
        {"short", [](const std::string& p) { zortest::WriteFileBytes(p, std::string(40, '\x01')); },
         "zu kurz, 40 Bytes"},
        {"truncated",
         [&](const std::string& p) {
             zortest::WriteFileBytes(p, zortest::UpdateFileBytes(FileHeader(103700, 3000), image).substr(0, 5000));
         },
         "Dateilänge 5000 Bytes"},
        {"oversized",
         [](const std::string& p) { zortest::WriteUpdateFile(p, FileHeader(103700, 0x8001), Image(0x8001)); },
         "Firmware zu groß"},
        {"foreign", [&](const std::string& p) { zortest::WriteUpdateFile(p, foreign, image); }, "andere Hardware"},
        {"unopenable", [](const std::string& p) { std::filesystem::create_directory(p); }, nullptr},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(Idle());
        // A new name for each row, so no file or folder of an earlier row is in the way.
        const std::string path = home.file(("refused" + std::to_string(n++) + ".zfw").c_str());
        r.make(path);
        before = ChoiceOf(*session);
        log = win.view.info.text;
        prompts.Clear();
        // Only the file that cannot be opened raises a box, so only that row needs an answer.
        if (!r.reason)
            prompts.answers.push_back(PromptAnswer::Ok);
        win.timerMs.reset();
        Pick(path);
        EXPECT_TRUE(ChoiceOf(*session) == before);
        // The refused file's own check result must not replace the one kept for the chosen file,
        // since the update button depends on it when a connect is shown again.
        EXPECT_TRUE(session->State().chosenFileSuits);
        if (r.reason) {
            EXPECT_TRUE(prompts.Messages().empty());
            // substr throws when the start lies beyond the end. The minimum keeps it in range if
            // the log has become shorter than before, and the comparison below then reports the
            // failure.
            const std::string added = win.view.info.text.substr(std::min(log.size(), win.view.info.text.size()));
            EXPECT_EQ(win.view.info.text.compare(0, log.size(), log), 0);
            EXPECT_EQ(added.rfind(kRefusedLogLine, 0), 0u) << added;
            EXPECT_NE(added.find(r.reason), std::string::npos) << added;
            // The first line break is also the last character, so exactly one line was added.
            EXPECT_EQ(added.find('\n'), added.size() - 1) << "one line: " << added;
        } else {
            ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Selected file"});
            EXPECT_EQ(prompts.Messages()[0].text.rfind("Can't open " + path + "\nPath: ", 0), 0u);
            EXPECT_EQ(prompts.Messages()[0].parent, win.Window());
            EXPECT_EQ(win.view.info.text, log);
        }
        EXPECT_EQ(win.timerMs, 2000);
    }

    // "Update durchführen" flashes the file chosen first.
    UpdateNow();
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_TRUE(InfoHas("Updatevorgang abgeschlossen"));
    // The flash holds the image of the first good file, although several other files were picked
    // after it.
    EXPECT_EQ(FlashImage(image), image);
}

// The kept hardware header still allows the file to be checked, so it is chosen and its version
// shown. The button needs a connected controller as well and stays disabled.
TEST_F(PickedFile, WithoutAControllerAGoodFileLeavesTheButtonDisabled)
{
    StartWithSim();
    ASSERT_TRUE(ConnectAndSettle());
    // "Neu verbinden" while the controller is off, then "Abbruch": the connect
    // fails before the controller answered, its headers are kept.
    sim.SetLoginState(zorsim::LoginState::Off);
    // Waits for a gap between two runs, so that the press below starts a connect and does not fall
    // into a keep-alive run.
    ASSERT_TRUE(PumpUntil([&] { return !session->RunActive() && session->State().m_Command == DONE; }));
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil([&] { return StatusHas("Warte auf Reaktion"); }));
    // The same command has two meanings: the first press started the connect, this one, while it
    // still waits for an answer, breaks it off.
    session->Command(UserCommand::Connect);
    ASSERT_TRUE(PumpUntil([&] { return !session->RunActive(); }));
    ASSERT_FALSE(session->State().m_connect_status);
    ASSERT_TRUE(StatusHas("Missglückter Verbindungsaufbau"));
    // Checks the precondition of the pick below: without the kept header there would be nothing to
    // compare the file's hardware with.
    ASSERT_EQ(+session->State().m_HW_Fileheader.HW_ID, +zorsim::DefaultHwHeader().HW_ID);

    const std::string good = home.file("good.zfw");
    zortest::WriteUpdateFile(good, FileHeader(103700, 3000), Image(3000));
    Pick(good);
    EXPECT_EQ(win.view.file, good) << "chosen";
    EXPECT_EQ(win.view.versionAvail.text, "1.03700");
    EXPECT_FALSE(win.view.updateEnabled) << "nothing to flash it to";
    EXPECT_EQ(win.view.status.text, "");
    EXPECT_TRUE(prompts.Messages().empty());
}

// Works on single decisions, because a chosen file that no longer suits is easier to state in two
// flags than to bring about through the menus.
TEST_F(PickedFile, AConnectShownAgainEnablesTheButtonOnlyForAChosenFileThatSuits)
{
    struct Row {
        bool selected, suits, enabled;
    };
    const Row rows[] = {{true, true, true}, {true, false, false}, {false, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.selected << r.suits);
        SessionState s;
        s.m_HW_Fileheader = zorsim::DefaultHwHeader();
        s.m_FW_FileheaderTarget = zorsim::DefaultFwHeader();
        s.Config = zorsim::DefaultRecord();
        s.m_file_path_selected = r.selected;
        s.chosenFileSuits = r.suits;
        SessionView v;
        // Starts disabled, so the enabled button in the first row has to come from the decision.
        v.updateEnabled = false;
        RunEnd end;
        // The successful first read of the record is the run whose end shows the connection;
        // m_connect_status below confirms that this path was taken.
        end.command = READ_EEPROM_INITIAL;
        end.result = READ_EEPROM_INITIAL_DONE;
        const Decision d = flow::RunEnded(s, v, end, ViewFacts{}, flow::CommandContext{});
        ASSERT_TRUE(d.state.m_connect_status);
        EXPECT_EQ(d.view.updateEnabled, r.enabled);
    }
}

// ---------------------------------------------------------------------------
// The record read back in recovery mode
// ---------------------------------------------------------------------------

class ReadBack : public FilesSessionTest {};

// Recovery mode is ticked before the connect, so both the connect and the update run in it. The
// image must still reach the flash completely; only the display of the record afterwards is left
// out.
TEST_F(ReadBack, IsNotShownInRecoveryMode)
{
    StartWithSim();
    session->Command(UserCommand::RecoveryTicked);
    ASSERT_TRUE(ConnectAndSettle());
    ASSERT_TRUE(win.view.recoveryChecked);
    ASSERT_TRUE(StatusHas("Verbindung hergestellt"));
    const std::string path = home.file("recover.zfw");
    const std::vector<uint8_t> image = Image(3000);
    zortest::WriteUpdateFile(path, FileHeader(103700, 3000), image);
    Pick(path);
    ASSERT_TRUE(win.view.updateEnabled);

    // Remembers the count instead of expecting 0, so the test depends only on what the update
    // adds.
    const int shown = win.recordsShown;
    UpdateNow();
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    EXPECT_TRUE(InfoHas("Updatevorgang abgeschlossen"));
    EXPECT_EQ(FlashImage(image), image);
    EXPECT_EQ(win.recordsShown, shown) << "the pages keep what they showed";
    EXPECT_FALSE(InfoHas("Parameter vom Gerät zurückgelesen"));
    EXPECT_FALSE(win.view.recoveryChecked) << "the update repaired the firmware";
}

// ---------------------------------------------------------------------------
// The update start
// ---------------------------------------------------------------------------

class UpdateStart : public FilesSessionTest {};

// Picks a good file, changes it on disk under the same name and then starts the update. The result
// of the pick is out of date by then, so only a new check at the start can refuse it.
TEST_F(UpdateStart, AFileThatTurnsBadAfterItWasChosenIsRefusedWithNothingSent)
{
    StartWithSim();
    ASSERT_TRUE(ConnectAndSettle());
    int downloadViews = 0;
    // Counts over all rows how many applied views show a running download; the bool adds 0 or 1.
    // This also catches a download that was shown briefly and taken back before the checks.
    watched.onApply = [&](const SessionView& v) { downloadViews += v.downloadRunning; };
    const std::string path = home.file("fw.zfw");
    const FW_Header_t header = FileHeader(103700, 3000);
    FW_Header_t other = header;
    other.FW_ID ^= 1;
    FW_Header_t noRecord = header;
    noRecord.FW_EESize = 0;
    struct Row {
        const char* name;
        std::function<void()> spoil;
        const char* reason;
    };
    // The first three files can be read but break one rule each: 3001 bytes under a header for
    // 3000, a foreign FW_ID, a record length of 0. The last one is gone altogether and must lead
    // to the same box with its own reason.
    const Row rows[] = {
        {"a byte appended", [&] { zortest::WriteFileBytes(path, zortest::UpdateFileBytes(header, Image(3001))); },
         "Dateilänge"},
        {"another hardware", [&] { zortest::WriteUpdateFile(path, other, Image(3000)); }, "andere Hardware"},
        {"no record length", [&] { zortest::WriteUpdateFile(path, noRecord, Image(3000)); }, "FW_EESize 0"},
        {"removed", [&] { std::filesystem::remove(path); }, "nicht lesbar"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Written and picked again for each row, since the refusal before it disabled the button
        // and left a spoilt file or none.
        zortest::WriteUpdateFile(path, header, Image(3000));
        Pick(path);
        ASSERT_TRUE(win.view.updateEnabled);
        r.spoil();
        // Cleared after the pick and right before the start, so the counts below cover only what
        // this start sent.
        sim.ClearLog();
        prompts.Clear();
        prompts.answers.push_back(PromptAnswer::Ok);
        UpdateNow();
        ASSERT_EQ(prompts.Messages().size(), 1u);
        const PromptMessage m = prompts.Messages()[0];
        EXPECT_EQ(m.caption, "Attention!");
        EXPECT_EQ(m.icon, PromptIcon::Warning);
        EXPECT_EQ(m.text.rfind(kRefusedStart, 0), 0u);
        EXPECT_NE(m.text.find(r.reason), std::string::npos);
        EXPECT_TRUE(InfoHas(r.reason));
        EXPECT_FALSE(win.view.updateEnabled);
        EXPECT_NE(win.view.connect.label, "Abort");
        // Gives a write that was started by mistake the time to show itself; checking at once
        // could miss it.
        PumpFor(300);  // keep-alive ticks go on
        EXPECT_EQ(downloadViews, 0) << "no firmware write started";
        EXPECT_NE(session->LatestCommand(), WRITE_FILE);
        EXPECT_EQ(CountCommand(kComCmdStart), 0u) << "the simulator saw no 'S'";
        EXPECT_TRUE(sim.Frames().empty());
    }
}

// The file carries the version the simulator reports, so it is suitable but no update: yellow,
// with the button enabled, and a question before anything is sent.
TEST_F(UpdateStart, TheSameVersionAsksAndNoLeavesEverything)
{
    StartWithSim();
    ASSERT_TRUE(ConnectAndSettle());
    const std::string path = home.file("same.zfw");
    zortest::WriteUpdateFile(path, FileHeader(zorsim::DefaultFwHeader().FW_Version, 3000), Image(3000));
    Pick(path);
    ASSERT_TRUE(win.view.updateEnabled);
    EXPECT_EQ(win.view.versionAvail, (TextView{"1.03600", kColourYellow}));
    // Taken after the pick and before the question, so it holds the choice that a "No" has to
    // leave in place.
    const ChosenFile before = ChoiceOf(*session);
    sim.ClearLog();
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::No);
    UpdateNow();
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Same software!"});
    EXPECT_EQ(prompts.Messages()[0].buttons, PromptButtons::YesNo);
    EXPECT_FALSE(win.view.downloadRunning);
    EXPECT_TRUE(ChoiceOf(*session) == before) << "the button stays enabled";
    PumpFor(300);
    EXPECT_NE(session->LatestCommand(), WRITE_FILE);
    EXPECT_EQ(CountCommand(kComCmdStart), 0u);
}

}  // namespace
