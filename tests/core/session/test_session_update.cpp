// The firmware update in the session against the controller simulator, from
// the picked file to the record read back: the restore of the backup (Yes
// and No), the new firmware's version and record length, a read-back that is
// not consistent, and the adapter unplugged halfway.
#include "FilesSessionSupport.h"

#include <algorithm>
#include <filesystem>

using namespace filessession;

namespace {

const char* const kInconsistent = "die aktuellen Parameter sind nicht konsistent!\nVerbindungsproblem!!\n";
const char* const kReadBack = "Parameter vom Gerät zurückgelesen";

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class UpdateE2E : public FilesSessionTest {
protected:
    // Connected with "Einstellungen behalten" ticked: the connect wrote the
    // backup of the controller's record.
    void ConnectKeepingSettings()
    {
        StartWithSim();
        session->Command(UserCommand::PreserveTicked);
        ASSERT_TRUE(ConnectAndSettle());
        ASSERT_TRUE(win.view.preserveChecked);
        ASSERT_TRUE(std::filesystem::exists(BackupPath()));
        controllers = session->State().Config;
        ASSERT_EQ(zortest::RecordVector(controllers), sim.ConfigArea());
    }

    // Picks an update file with header `h` through the load button.
    void PickImage(const FW_Header_t& h)
    {
        image = Image(h.FW_Size);
        picked = home.file("Firmware für 4711.zfw");  // the run opens it by its UTF-8 name
        zortest::WriteUpdateFile(picked, h, image);
        Pick(picked);
        ASSERT_TRUE(win.view.updateEnabled);
    }

    // Watches the update: the gauge's values, whether the session's record
    // changed before the first record read back was shown, and the records
    // shown.
    void Watch()
    {
        watched.onApply = [this](const SessionView& v) {
            if (!v.downloadRunning && !started)
                return;
            started = true;
            if (gauge.empty() || gauge.back() != v.gauge)
                gauge.push_back(v.gauge);
            if (readBacksShown == 0
                && zortest::RecordBytes(session->State().Config) != zortest::RecordBytes(controllers))
                configChangedEarly = true;
        };
        watched.onShowRecord = [this] { readBacksShown += started; };
    }

    // "Update durchführen", then its end handled.
    void UpdateAndWait()
    {
        UpdateNow();
        ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));
    }

    // A command whose run of `command` has then ended.
    bool CommandAndWait(UserCommand c, ComCommand_t command)
    {
        const std::uint64_t runs = session->RunsStarted();
        session->Command(c, win.pages); // a write sends what the pages show
        return PumpUntil([&] {
            return session->RunsStarted() > runs && !session->RunActive() && session->LatestCommand() == command;
        });
    }

    std::string Log() const { return win.view.info.text; }

    EEConfig controllers{};
    std::vector<uint8_t> image;
    std::string picked;
    bool started = false;
    std::vector<int> gauge;
    int readBacksShown = 0;
    bool configChangedEarly = false;
};

TEST_F(UpdateE2E, RestoreYesFlashesTheImageAndWritesTheBackupBack)
{
    ConnectKeepingSettings();
    // The backup on the disk is not the controller's present record.
    EEConfig backup = controllers;
    backup.PGain ^= 0x55;
    backup.PpmPeriod = 17000;
    zortest::WriteFileBytes(BackupPath(), zortest::RecordBytes(backup));
    const FW_Header_t h = FileHeader(103700, 0x8000);
    sim.SetFirmwareAfterDownload(h, zorsim::FactoryArea(sizeof(EEConfig)));
    PickImage(h);
    Watch();

    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Yes);
    UpdateNow();
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Restoring parameters"});
    Expect writing;
    writing.Download(true).Label("Abort").Update(false).Read(false).Write(false).LoadFile(false);
    Check(writing);
    EXPECT_EQ(zortest::RecordBytes(session->State().Config), zortest::RecordBytes(controllers))
        << "the session's record stays the controller's";
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));

    EXPECT_EQ(FlashImage(image), image) << "the image from the start address";
    EXPECT_EQ(sim.ConfigArea(), zortest::RecordVector(backup)) << "the configuration area is the backup";
    EXPECT_FALSE(configChangedEarly) << "the record stays the controller's until the read-back";
    EXPECT_GE(readBacksShown, 1) << "the record read back goes onto the pages";
    EXPECT_EQ(zortest::RecordBytes(session->State().Config), zortest::RecordBytes(backup)) << "the record read back";

    // The gauge (from what it showed before) went to 0, through intermediate
    // values to 100 during the download (the write-back then counts again
    // from 0) and ends at 100.
    ASSERT_FALSE(gauge.empty());
    EXPECT_EQ(gauge.back(), 100);
    const auto zero = std::find(gauge.begin(), gauge.end(), 0);
    ASSERT_NE(zero, gauge.end()) << ::testing::PrintToString(gauge);
    EXPECT_LE(zero - gauge.begin(), 1) << "the download starts at 0";
    const auto downloaded = std::find(zero, gauge.end(), 100);
    ASSERT_NE(downloaded, gauge.end());
    EXPECT_TRUE(std::is_sorted(zero, downloaded)) << ::testing::PrintToString(gauge);
    EXPECT_GE(std::count_if(zero, downloaded, [](int v) { return v > 0 && v < 100; }), 10);

    const std::string log = Log();
    EXPECT_NE(log.find("Schreibe Parameter...\nOK!\n"), std::string::npos) << log;
    EXPECT_NE(log.find(kReadBack), std::string::npos);
    EXPECT_NE(log.find("\nUpdatevorgang abgeschlossen!\n"), std::string::npos);
    EXPECT_EQ(log.find("Achtung: die zurückgelesenen"), std::string::npos) << "the read-back agrees";
    EXPECT_EQ(win.view.versionU, (TextView{"1.03700", kColourGreen}));
    EXPECT_EQ(win.view.fwVersion, "1.03700");
    EXPECT_EQ(+session->State().m_FW_FileheaderTarget.FW_Version, 103700u);
    Check(Expect().Connect(true, "neu verbinden").Download(false).Write(true).Read(true));
    EXPECT_TRUE(std::filesystem::exists(picked)) << "a picked file stays";
    EXPECT_EQ(session->State().m_connect_status, true);
}

TEST_F(UpdateE2E, RestoreNoWritesNothingBack)
{
    ConnectKeepingSettings();
    const FW_Header_t h = FileHeader(103700, 0x8000);
    sim.SetFirmwareAfterDownload(h, zorsim::FactoryArea(sizeof(EEConfig)));
    PickImage(h);
    Watch();
    const std::size_t writes = CountCommand(kComCmdWriteEe);

    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::No);
    UpdateNow();
    ASSERT_EQ(prompts.Captions(), std::vector<std::string>{"Restoring parameters"});
    ASSERT_TRUE(PumpUntil(Ended(WRITE_FILE), 30000));

    EXPECT_TRUE(InfoHas("Updatevorgang abgeschlossen"));
    EXPECT_EQ(FlashImage(image), image);
    EXPECT_EQ(CountCommand(kComCmdWriteEe), writes) << "nothing written back";
    EXPECT_FALSE(InfoHas("Schreibe Parameter"));
    EXPECT_EQ(sim.ConfigArea(), zorsim::FactoryArea(sizeof(EEConfig)));
    EXPECT_FALSE(configChangedEarly) << "the record stays the controller's until the read-back";
    EXPECT_EQ(zortest::RecordVector(session->State().Config), zorsim::FactoryArea(sizeof(EEConfig)))
        << "the factory record read back";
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
    EXPECT_TRUE(InfoHas("380 Parameter-Bytes statt 386"));
    EXPECT_TRUE(InfoHas("Updatevorgang abgeschlossen"));
    EXPECT_EQ(+session->State().m_FW_FileheaderTarget.FW_Version, 103700u);
    EXPECT_EQ(+session->State().m_FW_FileheaderTarget.FW_EESize, 380);
    EXPECT_EQ(win.view.versionU.text, "1.03700");
    EXPECT_EQ(win.view.fwVersion, "1.03700");
    const std::vector<uint8_t> area = zorsim::FactoryArea(380);
    EXPECT_EQ(std::memcmp(&session->State().Config, area.data(), area.size()), 0);

    // "lese Werte" asks for the new length: the controller sends no more,
    // so a read of the old length would run into its time-out.
    ASSERT_TRUE(CommandAndWait(UserCommand::Read, READ_EEPROM));
    EXPECT_EQ(win.view.statusSmall.text, "OK");
    EXPECT_TRUE(StatusHas("Parameter vom Regler gelesen"));
    EXPECT_EQ(std::memcmp(&session->State().Config, area.data(), area.size()), 0);

    // And "schreibe Werte" sends that length.
    ASSERT_TRUE(CommandAndWait(UserCommand::Write, WRITE_EEPROM));
    EXPECT_TRUE(StatusHas("Neue Parameter zum Regler zurückgeschrieben"));
    EXPECT_EQ(sim.LastWrite().size(), 380u);
}

TEST_F(UpdateE2E, AnInconsistentReadBackShowsOnlyTheInconsistencyAndWritingStaysOff)
{
    StartWithSim();
    ASSERT_TRUE(ConnectAndSettle());
    EEConfig broken = zorsim::FactoryRecord();
    broken.StickRange = 0;
    const FW_Header_t h = FileHeader(103700, 0x8000);
    sim.SetFirmwareAfterDownload(h, zortest::RecordVector(broken));
    PickImage(h);
    ASSERT_TRUE(win.view.writeEnabled);

    prompts.Clear();
    UpdateAndWait();
    EXPECT_TRUE(InfoHas("Updatevorgang abgeschlossen"));
    EXPECT_EQ(win.view.status.background, kColourYellow);
    EXPECT_EQ(win.view.statusSmall, (TextView{"Fehler", kColourYellow}));
    EXPECT_EQ(win.view.info.background, kColourYellow);
    EXPECT_EQ(win.view.status.text.rfind(kInconsistent, 0), 0u) << win.view.status.text;
    // Only the inconsistency is said: the read-back is not announced as done.
    EXPECT_FALSE(StatusHas(kReadBack)) << win.view.status.text;
    EXPECT_FALSE(InfoHas(kReadBack)) << win.view.info.text;
    EXPECT_FALSE(session->State().m_ConfigGotten);
    // "schreibe Werte" stays off after the download's end, also while the
    // keep-alive goes on.
    Check(Expect().Write(false).Read(true).Download(false));
    const std::uint64_t runs = session->RunsStarted();
    ASSERT_TRUE(PumpUntil([&] { return session->RunsStarted() >= runs + 2 && !session->RunActive(); }));
    Check(Expect().Write(false).Read(true));
    session->Command(UserCommand::Write, win.pages);
    EXPECT_NE(session->ActiveCommand(), WRITE_EEPROM) << "a write is refused";
}

// The new firmware is in, but the backup does not go back: the box says so
// (not that the link was lost) and names the backup file to load, and the
// next connect leaves that file as it is.
TEST_F(UpdateE2E, AFailedRestoreSaysTheFirmwareIsNewAndWhichBackupToLoad)
{
    zorsim::Faults echo;
    echo.wrong_echo_at = 10;
    zorsim::Faults length;
    length.write_count = 380;
    struct Row {
        const char* what;
        zorsim::Faults faults;  // they act on the record write only
    };
    const Row rows[] = {{"a wrong echo", echo}, {"an area of another length", length}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (session)
            EndSession();
        sim.SetFaults({});
        sim.SetFwHeader(zorsim::DefaultFwHeader());
        sim.SetRecord(zorsim::DefaultRecord());
        ConnectKeepingSettings();
        const std::string backup = zortest::ReadFileBytes(BackupPath());
        const FW_Header_t h = FileHeader(103700, 0x8000);
        sim.SetFirmwareAfterDownload(h, zorsim::FactoryArea(sizeof(EEConfig)));
        PickImage(h);
        sim.SetFaults(r.faults);

        prompts.Clear();
        prompts.answers.push_back(PromptAnswer::Yes);  // restore
        prompts.answers.push_back(PromptAnswer::Ok);   // what happened
        UpdateAndWait();
        EXPECT_EQ(FlashImage(image), image) << "the new firmware is in";
        ASSERT_EQ(prompts.Captions(),
                  (std::vector<std::string>{"Restoring parameters", "Parameter nicht wiederhergestellt"}));
        const std::string text = prompts.Messages()[1].text;
        EXPECT_NE(text.find("neue Firmware wurde aufgespielt"), std::string::npos) << text;
        EXPECT_NE(text.find("nicht zum Regler zurückgeschrieben"), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + BackupPath() + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Parameter aus Datei Laden"), std::string::npos) << text;
        EXPECT_EQ(text.find("Verbindung zum Gerät verloren"), std::string::npos) << text;
        const std::string shown = Log() + win.view.status.text;
        EXPECT_NE(shown.find("Neue Firmware aufgespielt"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Fehler beim Flashen"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("unvollständig"), std::string::npos) << shown;
        EXPECT_FALSE(win.view.preserveChecked) << "the next connect must not overwrite the backup";
        Check(Expect().Connected(false).Connect(true, "Verbinden").Download(false).Update(false));

        // The user connects anew: the backup is still what the box names.
        sim.SetFaults({});
        prompts.Clear();
        ASSERT_TRUE(ConnectAndSettle());
        EXPECT_EQ(zortest::ReadFileBytes(BackupPath()), backup);
        EXPECT_EQ(zortest::ReadFileBytes(BackupPath()), zortest::RecordBytes(controllers));
    }
}

TEST_F(UpdateE2E, UnpluggedHalfwayTheLinkIsLostAndNoFileChanges)
{
    ConnectKeepingSettings();
    // A second generation of the backup too.
    session->Command(UserCommand::PreserveTicked);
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
    EXPECT_EQ(prompts.Captions(), (std::vector<std::string>{"Restoring parameters", "Fehler!!!"}));
    const std::string shown = Log() + win.view.status.text;
    EXPECT_EQ(shown.find("erfolgreich"), std::string::npos);
    EXPECT_EQ(shown.find("Updatevorgang abgeschlossen"), std::string::npos);
    EXPECT_TRUE(InfoHas("Verbindung zum\nGerät unterbrochen!"));
    EXPECT_FALSE(session->HasSessionObject()) << "the failed port is closed";
    Check(Expect().Connected(false).Connect(true, "Verbinden").Download(false).Update(false));
    EXPECT_EQ(zortest::ReadFileBytes(picked), pickedBytes);
    EXPECT_EQ(zortest::ReadFileBytes(BackupPath()), current);
    EXPECT_EQ(zortest::ReadFileBytes(BackupPath(true)), earlier);
    EXPECT_EQ(CountCommand(kComCmdWriteEe), 0u) << "nothing written back";
}

// The record read back after a restore is compared with what was written; a
// difference is noted once, though the run hands the record over twice.
TEST(RestoreReadBack, ADifferenceIsNotedOnceAndAnAgreementNotAtAll)
{
    SessionState s;
    s.m_connect_status = true;
    s.m_HW_Fileheader = zorsim::DefaultHwHeader();
    s.m_FW_FileheaderTarget = zorsim::DefaultFwHeader();
    s.m_FW_FileheaderFile = zorsim::DefaultFwHeader();
    s.m_TransferParameters = true;
    s.m_RestoreRecord = zorsim::DefaultRecord();
    EEConfig differs = s.m_RestoreRecord;
    differs.PGain ^= 1;
    differs.PpmPeriod ^= 1;
    struct Row {
        const char* what;
        EEConfig readBack;
        std::size_t notes;
    };
    const Row rows[] = {{"differs in 2 bytes", differs, 1}, {"agrees", s.m_RestoreRecord, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SessionState st = s;
        SessionView v;
        for (int i = 0; i < 2; ++i) {
            const Decision d = flow::RecordReadBack(st, v, r.readBack);
            EXPECT_TRUE(d.Has<step::ShowRecord>());
            ASSERT_EQ(d.StepsOf<step::Report>().size(), 1u);
            EXPECT_EQ(d.StepsOf<step::Report>()[0].text, std::string("\n") + kReadBack);
            EXPECT_EQ(zortest::RecordBytes(d.state.Config), zortest::RecordBytes(r.readBack));
            st = d.state;
            v = d.view;
        }
        EXPECT_EQ(Occurrences(v.info.text, "Achtung: die zurückgelesenen Parameter weichen in 2 Bytes"), r.notes)
            << v.info.text;
    }
}

}  // namespace
