// The firmware write (WRITE_FILE) of the run body against the controller
// simulator: start address, size limit, block size, the refusal of newer
// bootloaders, the restore of the backup, the read-back, the stop request,
// and which update file stays.
#include "RunBodyTestSupport.h"
#include "TestUpdateFile.h"

#include "BootProtocol.h"

#include <algorithm>
#include <filesystem>

using namespace runtest;

namespace {

// The image of an update file.
std::vector<uint8_t> Image(std::size_t size)
{
    std::vector<uint8_t> v(size);
    // The bytes run 3, 10, 17 and so on. As 7 is odd, 256 bytes pass before the pattern repeats,
    // so data shifted by anything but a multiple of 256 bytes fails the comparison with the flash.
    for (std::size_t i = 0; i < size; ++i)
        v[i] = static_cast<uint8_t>(i * 7 + 3);
    return v;
}

// FW_Size follows the image handed in, so the header and the written file agree. FW_EESize covers
// the whole EEConfig; a test that needs a shorter record changes it afterwards.
FW_Header_t FileHeader(std::size_t imageSize)
{
    FW_Header_t f = zorsim::DefaultFwHeader();
    f.FW_Version = 103700;
    // 4096 is 0x1000. The table below keeps this value even where it expects the flash to start at
    // 0x4000, so the expected start follows the hardware header's HW_Offset, not this field.
    f.FW_Offset = 4096;
    f.FW_Size = static_cast<std::uint32_t>(imageSize);
    f.FW_EESize = sizeof(EEConfig);
    return f;
}

// Prepares a connected session for one firmware write. The tests then call RunCommand themselves
// and look at three places: the simulator (frames, flash, commands), the host (texts, records,
// events) and the run state w.
class Download : public RunFixture {
protected:
    // A connected session and a WRITE_FILE run of `file` with the
    // controller's hardware header `hw` (the simulator's too).
    RunState Prepare(const Boot_Header_t& hw, const std::string& file, const FW_Header_t& fileHeader)
    {
        // The header goes in before Connected(), so that the connect already meets the controller
        // the test describes.
        sim.SetHwHeader(hw);
        RunState s = Connected();
        RunState w = Next(s, WRITE_FILE);
        // The run gets the path and the file header separately. The file itself is not written
        // here: the caller does that with the same header, or leaves it out on purpose.
        w.firmwareFile = file;
        w.fwFile = fileHeader;
        return w;
    }

    std::vector<uint8_t> FlashAt(std::uint32_t start, std::size_t size)
    {
        // A local copy, so that both iterators below belong to the same vector. start + size must
        // lie within the flash, as nothing here checks it.
        const std::vector<uint8_t> flash = sim.Flash();
        return std::vector<uint8_t>(flash.begin() + start, flash.begin() + start + size);
    }

    std::string UserFile() { return home.file("picked.zfw"); }
};

// One row of the table: what the controller reports, the size of the image, and the outcome.
// frameData also picks the branch of the test: 0 stands for a write refused before its first
// frame, and start then has no meaning.
struct DownloadCase {
    const char* name;
    std::uint32_t hwOffset;
    std::uint32_t hwSize;
    std::uint16_t bootloader;
    std::size_t image;
    int result;
    std::uint32_t start;  // DestAddr of the first frame
    std::size_t frameData; // data bytes of the first frame (0: no frame sent)
};

class DownloadTable : public Download, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadTable, StartLimitAndBlockSize)
{
    const DownloadCase& c = GetParam();
    Boot_Header_t hw = zorsim::DefaultHwHeader();
    hw.HW_Offset = c.hwOffset;
    hw.HW_Size = c.hwSize;
    // The bootloader version sits in the low 16 bits of HW_Version. The upper half keeps the
    // simulator's default, so the row changes nothing but the bootloader.
    hw.HW_Version = (hw.HW_Version & 0xFFFF0000u) | c.bootloader;
    const std::vector<uint8_t> image = Image(c.image);
    zortest::WriteUpdateFile(UserFile(), FileHeader(c.image), image);

    RunState w = Prepare(hw, UserFile(), FileHeader(c.image));
    EXPECT_EQ(RunCommand(w, host), c.result);

    const std::vector<zorsim::Frame> frames = sim.Frames();
    // A refusal comes before anything is sent, so the simulator has seen no frame at all and its
    // flash need not be compared.
    if (c.frameData == 0) {
        EXPECT_TRUE(frames.empty());
        EXPECT_TRUE(host.ShownContains("Update fehlgeschlagen!\nFehler beim Flashen!\n"));
    } else {
        ASSERT_FALSE(frames.empty());
        // Address and size are checked on the first frame alone, since the last one may be
        // shorter: 5000 bytes in blocks of 2048 leave 904 for the third. The comparison of the
        // whole flash area covers the rest.
        EXPECT_EQ(frames[0].DestAddr, c.start);
        EXPECT_EQ(frames[0].data.size(), c.frameData);
        EXPECT_EQ(FlashAt(c.start, image.size()), image);
    }
    EXPECT_TRUE(std::filesystem::exists(UserFile())) << "a picked file stays";
    // The progress ends at 100 for a refused write as well, so a gauge does not stay halfway after
    // an error.
    const std::vector<int> progress = host.ProgressValues();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
}

// The limits lie close together on purpose. 0x1001 is one byte more than an area of 0x1000 and is
// refused; 0x6000 (24576) passes with HW_Size 0. Bootloader 3 gets blocks of 16 bytes, 4 and 14
// get 2048, and 15 is the first one refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadTable,
    ::testing::Values(DownloadCase{"Start0x1000", 0x1000, 0x8000, 4, 5000, WRITE_FILE_DONE, 0x1000, 2048},
                      DownloadCase{"Start0x2000Becomes0x1000", 0x2000, 0x8000, 4, 5000, WRITE_FILE_DONE, 0x1000, 2048},
                      DownloadCase{"Start0x4000", 0x4000, 0x8000, 4, 5000, WRITE_FILE_DONE, 0x4000, 2048},
                      DownloadCase{"SizeZeroAllows32KiB", 0x1000, 0, 4, 0x6000, WRITE_FILE_DONE, 0x1000, 2048},
                      DownloadCase{"ImageLargerThanTheArea", 0x1000, 0x1000, 4, 0x1001, WRITE_FILE_ERROR, 0, 0},
                      DownloadCase{"Bootloader3Blocks16", 0x1000, 0x8000, 3, 100, WRITE_FILE_DONE, 0x1000, 16},
                      DownloadCase{"Bootloader14Blocks2048", 0x1000, 0x8000, 14, 3000, WRITE_FILE_DONE, 0x1000, 2048},
                      DownloadCase{"Bootloader15Refused", 0x1000, 0x8000, 15, 3000, WRITE_FILE_ERROR, 0, 0}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Download, ANewerBootloaderIsRefusedWithItsText)
{
    Boot_Header_t hw = zorsim::DefaultHwHeader();
    // The whole word is replaced here, so the upper half is 0: the refusal depends on the 15 in
    // the low half.
    hw.HW_Version = 15;
    zortest::WriteUpdateFile(UserFile(), FileHeader(100), Image(100));
    RunState w = Prepare(hw, UserFile(), FileHeader(100));
    EXPECT_EQ(RunCommand(w, host), WRITE_FILE_ERROR);
    // The reason is shown first and the general failure text after it, which is why one is
    // searched for and the other must be the last.
    EXPECT_TRUE(host.ShownContains("Dieses PC-Tool ist zu alt für die vorliegende Hardware bitte Updaten!\n"));
    EXPECT_EQ(host.Shown().back(), "Update fehlgeschlagen!\nFehler beim Flashen!\n");
}

TEST_F(Download, ReadsTheNewRecordBackAndHandsItToTheWindowTwice)
{
    FW_Header_t newFw = FileHeader(3000);
    // The new firmware announces a record of 380 bytes, and the read-back has to go by this size
    // rather than by sizeof(EEConfig).
    newFw.FW_EESize = 380;
    sim.SetFirmwareAfterDownload(newFw, zorsim::FactoryArea(380));
    zortest::WriteUpdateFile(UserFile(), newFw, Image(3000));
    RunState w = Prepare(zorsim::DefaultHwHeader(), UserFile(), newFw);
    const EEConfig before = w.config();

    ASSERT_EQ(RunCommand(w, host), WRITE_FILE_DONE);
    // Two different things: written says that the run assigned the field, the call gives the value
    // assigned. The run must assign it and leave it false.
    EXPECT_TRUE(w.downloadSuccess.written);
    EXPECT_FALSE(w.downloadSuccess()) << "the window sets it when it accepts the result";
    const std::vector<uint8_t> area = zorsim::FactoryArea(380);
    const std::vector<uint8_t> got = RecordVector(w.config());
    EXPECT_TRUE(std::equal(area.begin(), area.end(), got.begin())) << "380 bytes of the new firmware's record";
    // The bytes from 380 on do not belong to the new record. They must keep what the run's record
    // held before the write.
    EXPECT_TRUE(std::equal(got.begin() + 380, got.end(), RecordVector(before).begin() + 380));
    const std::vector<EEConfig> records = host.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(SameRecord(records[0], w.config()));
    EXPECT_TRUE(SameRecord(records[1], w.config()));
    EXPECT_TRUE(host.ShownContains("Programmiere neue Firmware!\nBitte um etwas Geduld\n"));
    EXPECT_TRUE(host.ShownContains("\nConfig neu gelsesen\nUpdate erfolgreich durchgeführt!"));
    EXPECT_EQ(host.Shown().back(), "\nUpdate erfolgreich durchgeführt!\n");
    EXPECT_EQ(host.Count("device-info"), 0) << "a firmware write sends no device report";
}

TEST_F(Download, RestoresTheBackupBeforeTheReadBack)
{
    zortest::WriteUpdateFile(UserFile(), FileHeader(3000), Image(3000));
    RunState w = Prepare(zorsim::DefaultHwHeader(), UserFile(), FileHeader(3000));
    EEConfig backup = zorsim::DefaultRecord();
    backup.PGain = 99;
    EEConfig controllers = zorsim::DefaultRecord();
    // 99 and 11 tell the two records apart: whichever one the run writes can be seen in the bytes
    // the simulator received.
    controllers.PGain = 11;
    w.config.value = controllers; // the window's record: the controller's, not the backup
    w.restoreRecord = backup;
    w.transferParameters = true;
    ASSERT_EQ(RunCommand(w, host), WRITE_FILE_DONE);
    EXPECT_EQ(sim.LastWrite(), RecordVector(backup)) << "the backup is written, not the window's record";
    EXPECT_TRUE(host.ShownContains("Schreibe Parameter...\n"));
    EXPECT_TRUE(host.ShownContains("OK!\n"));
    // The window's record started with 11, so 99 here means that the restore came first and the
    // read-back after it.
    EXPECT_EQ(w.config().PGain, 99) << "read back what was restored";
}

TEST_F(Download, WithoutTheRestoreTheBackupInputIsNotWritten)
{
    zortest::WriteUpdateFile(UserFile(), FileHeader(3000), Image(3000));
    RunState w = Prepare(zorsim::DefaultHwHeader(), UserFile(), FileHeader(3000));
    EEConfig backup = zorsim::DefaultRecord();
    backup.PGain = 99;
    w.restoreRecord = backup;
    w.transferParameters = false;
    // Counted after the connect and before the run, so that a write made earlier cannot be taken
    // for a restore. Each comparison adds 1 or 0.
    const std::size_t writes = [&] {
        std::size_t n = 0;
        for (uint8_t c : sim.Commands())
            n += c == kComCmdWriteEe;
        return n;
    }();
    ASSERT_EQ(RunCommand(w, host), WRITE_FILE_DONE);
    std::size_t after = 0;
    for (uint8_t c : sim.Commands())
        after += c == kComCmdWriteEe;
    EXPECT_EQ(after, writes);
    EXPECT_FALSE(host.ShownContains("Schreibe Parameter"));
}

// The firmware is in when only the restore fails: the run says so, not that
// the flashing failed, and tells the session.
TEST_F(Download, AFailedRestoreFailsTheUpdateWithoutReadBack)
{
    zortest::WriteUpdateFile(UserFile(), FileHeader(3000), Image(3000));
    RunState w = Prepare(zorsim::DefaultHwHeader(), UserFile(), FileHeader(3000));
    // The fault is set after Prepare, so the connect is not disturbed by it.
    zorsim::Faults f;
    f.wrong_echo_at = 5;
    sim.SetFaults(f);
    w.restoreRecord = zorsim::DefaultRecord();
    w.transferParameters = true;
    const std::size_t reads = [&] {
        std::size_t n = 0;
        for (uint8_t c : sim.Commands())
            n += c == kComCmdReadEe;
        return n;
    }();
    EXPECT_EQ(RunCommand(w, host), WRITE_FILE_ERROR);
    const std::vector<std::string> shown = host.Shown();
    ASSERT_GE(shown.size(), 2u);
    // The failed record write reports itself first, then the run sums up what that means for the
    // update.
    EXPECT_EQ(shown[shown.size() - 2], "Fail!\n");
    EXPECT_EQ(shown.back(),
              "Die neue Firmware ist aufgespielt, die gesicherten Parameter wurden aber NICHT zurückgeschrieben!\n");
    // The two flags keep the cases apart: the firmware is complete, so firmwareIncomplete stays
    // false although the result is an error.
    EXPECT_TRUE(w.restoreFailed);
    EXPECT_FALSE(w.firmwareIncomplete);
    EXPECT_FALSE(host.ShownContains("Fehler beim Flashen"));
    std::size_t after = 0;
    for (uint8_t c : sim.Commands())
        after += c == kComCmdReadEe;
    EXPECT_EQ(after, reads) << "no read-back";
    EXPECT_TRUE(host.Records().empty());
}

TEST_F(Download, ARecordThatCannotBeReadBackFailsTheUpdate)
{
    zortest::WriteUpdateFile(UserFile(), FileHeader(3000), Image(3000));
    RunState w = Prepare(zorsim::DefaultHwHeader(), UserFile(), FileHeader(3000));
    zorsim::Faults f;
    // The simulator falls silent at the read command. The firmware write before it is still
    // answered, so the read-back is the step that fails.
    f.silent_from_command = kComCmdReadEe;
    sim.SetFaults(f);
    EXPECT_EQ(RunCommand(w, host), WRITE_FILE_ERROR);
    EXPECT_EQ(host.Shown().back(),
              "Fehler: Konnte Parameter\nnach Update nicht zurücklesen Gerät evtl. beschädigt!");
    EXPECT_TRUE(host.Records().empty());
}

TEST_F(Download, AStopEndsTheDownloadAsFailedAndNothingIsRestored)
{
    // Pacing gives the line a real duration. Without it the download could be over before the stop
    // is set.
    sim.SetPaced(true);
    zortest::WriteUpdateFile(UserFile(), FileHeader(0x6000), Image(0x6000));
    RunState w = Prepare(zorsim::DefaultHwHeader(), UserFile(), FileHeader(0x6000));
    // The restore is switched on, so that its absence below is the effect of the stop and not of
    // the setting.
    w.transferParameters = true;
    // A paced record of 2048 bytes is 180 ms on the line: the answer's wait
    // outlasts it, so that only the stop ends the download.
    ComTiming paced = w.timing.link;
    paced.recv_timeout_ms = 500;
    w.session->SetTiming(paced);
    const std::size_t writesBefore = sim.LastWrite().size();
    // A start value that is not the expected result, so a run that never assigned it would be
    // noticed.
    int result = -100;
    std::thread run([&] { result = RunCommand(w, host); });
    // The stop must fall into the download itself, so the test waits until the first frame has
    // arrived.
    ASSERT_TRUE(WaitFor([&] { return sim.Frames().size() >= 1; }, 10000));
    host.stop = true;
    // result and w belong to the run's thread until it is joined; they may be read only after this
    // line.
    run.join();
    EXPECT_EQ(result, WRITE_FILE_ERROR);
    EXPECT_EQ(host.Shown().back(), "Update fehlgeschlagen!\nFehler beim Flashen!\n");
    EXPECT_FALSE(host.ShownContains("Update erfolgreich"));
    EXPECT_FALSE(host.ShownContains("Schreibe Parameter"));
    EXPECT_EQ(sim.LastWrite().size(), writesBefore);
    // 0x6000 bytes make 12 frames of 2048. Fewer than 12 means the image was cut off.
    EXPECT_LT(sim.Frames().size(), 12u);
    // The run tells the session that the stop cut the firmware off.
    EXPECT_TRUE(w.stopped);
    EXPECT_TRUE(w.firmwareIncomplete);
    EXPECT_FALSE(w.restoreFailed);
    const std::vector<std::string> events = host.Events();
    // The end of the download is reported exactly once, for a stopped one too.
    EXPECT_EQ(std::count(events.begin(), events.end(), "download-ended"), 1);
}

TEST_F(Download, TheDownloadedFileIsRemovedAfterEveryAttemptAPickedOneStays)
{
    const std::string downloaded = home.file("onlineupdate.zfw");
    struct Row {
        const char* name;
        bool downloadedFile;
        bool fails;
    };
    const Row rows[] = {{"downloaded, done", true, false},
                        {"downloaded, failed", true, true},
                        {"picked, done", false, false},
                        {"picked, failed", false, true}};
    // One connection serves all four rows: each run starts from the state the previous one left,
    // which is moved back into s at the end of the loop.
    RunState s = Connected();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Nothing but the path differs between the two kinds of row, so onlineupdate.zfw is what
        // marks a file as downloaded.
        const std::string file = r.downloadedFile ? downloaded : UserFile();
        // Written anew in each row, because an earlier run may have removed it.
        zortest::WriteUpdateFile(file, FileHeader(100), Image(100));
        zorsim::Faults f;
        // Frames are counted from 0 over the whole life of the simulator. After 3 frames the next
        // one has index 3, which is the current count; -1 sets no fault.
        f.error_at_frame = r.fails ? static_cast<int>(sim.Frames().size()) : -1; // the next record
        sim.SetFaults(f);
        RunState w = Next(s, WRITE_FILE);
        w.firmwareFile = file;
        w.fwFile = FileHeader(100);
        EXPECT_EQ(RunCommand(w, host), r.fails ? WRITE_FILE_ERROR : WRITE_FILE_DONE);
        EXPECT_EQ(std::filesystem::exists(file), !r.downloadedFile);
        s = std::move(w);
    }
}

TEST_F(Download, AnUpdateFileThatCannotBeOpenedHasAResultOfItsOwnAndSendsNothing)
{
    // Nothing writes missing.zfw, so opening it fails although the header handed over is a good
    // one.
    RunState w = Prepare(zorsim::DefaultHwHeader(), home.file("missing.zfw"), FileHeader(100));
    // Taken after the connect, so an unchanged list means that the run itself sent the controller
    // no command.
    const std::vector<uint8_t> commands = sim.Commands();
    EXPECT_EQ(RunCommand(w, host), kWriteFileNotOpened);
    EXPECT_EQ(host.Shown().back(), "Update konnte nicht aus temp-Puffer geladen werden: File-I/O-Error!");
    EXPECT_EQ(sim.Commands(), commands);
    EXPECT_TRUE(w.session) << "the session stays";
}

} // namespace
