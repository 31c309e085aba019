/*
 * Carries out one command against the controller and gives back a single result. RunCommand reads
 * the device name, reuses the session object handed over or creates and opens one, and lets
 * Execute pick the command's function. Those functions work on RunState, reach the device through
 * ComThread and the window and portal through RunHost. FillRunInputs has to come before the run
 * and TakeOverRunOutputs after it. Just the Out values marked as written go back, so code that
 * changes a `value` in place must also call Touch() if the session is to see the change.
 */
#include "RunBody.h"

#include "CommConfigFile.h"
#include "ControllerTypes.h"
#include "NumberText.h"
#include "UpdateFile.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <tuple>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

// LoginTarget probes at this rate first; a controller that answers here needs no new login.
constexpr std::uint32_t kBaudStillLoggedIn = 115200;
constexpr int kUpdateFileHeader = static_cast<int>(kUpdateImageOffset);
constexpr unsigned kOldestBigBlockBootloader = 4; // 0..3 take records of 16 bytes
constexpr unsigned kNewestKnownBootloader = 14;
constexpr int kSmallBlock = 16;
constexpr int kBigBlock = 2048;

// Waits `ms`, or less when the run is asked to stop.
void PauseUnlessStopped(RunHost& host, int ms)
{
    // A fixed deadline on the steady clock: a changed system time does not disturb it, and naps
    // that overrun do not add up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!host.StopRequested()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return;
        // Short naps bound how late a stop is noticed. With 50 ms left they last 20, 20 and about
        // 10 ms.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now,
                                                                                 std::chrono::milliseconds(20)));
    }
}

// A status message: the pending text replaced, then shown.
void Report(RunHost& host, const std::string& text)
{
    // There is one slot for the pending text, so a later Report can replace this one before the
    // window has shown it.
    host.SetMessage(text);
    host.PostMessageEvent();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int LoginTarget(RunState& s, RunHost& host, ComThread& com)
{
    // Marked before any traffic, so that even a login that fails early hands the invalid record
    // back to the session. The same mark covers the ReadEeprom at the end, which therefore has no
    // Touch() of its own.
    MarkConfigInvalid(s.config.value);
    s.config.Touch();

    com.SetBaudHostOnly(static_cast<int>(kBaudStillLoggedIn));
    int r = com.CheckLink();
    if (r == LINK_CHECK_DONE) {
        r = LOGIN_TARGET_DONE; // still logged in: no new login
    } else {
        com.SetBaudHostOnly(static_cast<int>(kBaudLogin));
        Report(host, "Warte auf Reaktion vom Regler, bitte korrekten Akku polungsrichtig anschließen\n");
        // A stop ends the login without sending anything more.
        r = host.StopRequested() ? LOGIN_TARGET_ABORT : com.Login();
    }
    // An abort leaves as an error too; RunCommand's `stopped` flag tells the two apart.
    if (r != LOGIN_TARGET_DONE)
        return LOGIN_TARGET_ERROR;

    // The headers must be read after this wait, not before: while the worker waits,
    // Session::ReleaseNotice overwrites the values not yet marked with those of the session's
    // state.
    host.PostNotice();
    if (!host.WaitNoticeReaction(s))
        return LOGIN_TARGET_ERROR; // stopped while the window reacted: no further traffic

    s.baud.Set(static_cast<std::uint32_t>(com.ChangeBaudTarget()));

    // The read fills the run's copy in place. The mark follows only on success, so a failed read
    // leaves the session's header as it was.
    if (com.ReadHwInfo(&s.hwHeader.value) != READ_TARGET_HW_INFO_DONE)
        return LOGIN_TARGET_ERROR;
    s.hwHeader.Touch();
    s.stringSerial.Set(FormatC("%u", static_cast<unsigned>(s.hwHeader().HW_SerialNumber)));
    host.ProductLogin(s);

    // Recovery counts as a complete login without looking at the installed firmware: neither its
    // header nor the configuration is read.
    if (s.forceRecoverFirmware) {
        s.linkStatus.Set(LINK_ESTABLISHED);
        return LOGIN_TARGET_DONE;
    }

    if (com.ReadFwInfo(&s.fwTarget.value) != READ_TARGET_FW_INFO_DONE)
        return READ_TARGET_FW_INFO_ERROR;
    s.fwTarget.Touch();
    const Boot_Header_t& hw = s.hwHeader();
    const FW_Header_t& fw = s.fwTarget();
    // Both the ID and the serial number must agree. A mismatch does not end the login; it shows in
    // the serial text, for example "Fw!=Hw: 1234".
    const bool valid = fw.FW_ID == hw.HW_ID && fw.FW_SerialNumber == hw.HW_SerialNumber;
    s.fwValidForHW.Set(valid);
    s.stringSerial.Set(valid ? FormatC("%u", static_cast<unsigned>(hw.HW_SerialNumber))
                             : FormatC("Fw!=Hw: %u", static_cast<unsigned>(hw.HW_SerialNumber)));
    s.stringSWVersion.Set(FirmwareVersionText(fw.FW_Version));
    s.forceFirmwareUpdate.Set(IsForcedUpdateVersion(fw.FW_Version));

    // Such a device ends with a result other than LOGIN_TARGET_DONE, and linkStatus is not marked.
    if (!IsSpeedcontrollerDevice(hw))
        return READ_TARGET_FW_INFO_DONE; // no configuration record on this device

    if (com.CheckFirmwareInitEE() != CHECK_FIRMWARE_INIT_EE_DONE)
        return LOGIN_TARGET_ERROR_INIT_EE;

    // Set before the record is read: if that read fails, the login returns an error although the
    // link is marked as established.
    s.linkStatus.Set(LINK_ESTABLISHED);
    if (com.ReadEeprom(&s.config.value, fw.FW_EESize) == READ_EEPROM_DONE) {
        s.configGotten.Set(true);
        return LOGIN_TARGET_DONE;
    }
    s.configGotten.Set(false);
    return LOGIN_TARGET_ERROR;
}

// The record's length comes from the firmware header, so fwTarget must be known from an earlier
// run. `initial` changes nothing but the result code.
int ReadRecord(RunState& s, RunHost& host, ComThread& com, bool initial)
{
    const int r = com.ReadEeprom(&s.config.value, s.fwTarget().FW_EESize);
    if (r == READ_EEPROM_DONE)
        s.config.Touch();
    host.PostDeviceInfoToPortal(s); // whatever the result; the answer is not used
    if (!initial)
        return r;
    return r == READ_EEPROM_DONE ? READ_EEPROM_INITIAL_DONE : READ_EEPROM_INITIAL_ERROR;
}

// Serves LINK_CHECK and TRY_ONLINE_UPDATE alike. The link is tested first; if an update search
// follows, its result replaces that of the test, so a live link can still come back as
// TRY_ONLINE_UPDATE_ERROR.
int LinkCheck(RunState& s, RunHost& host, ComThread& com)
{
    int result;
    if (com.CheckLink() == LINK_CHECK_ERROR) {
        if (host.StopRequested()) {
            // Stopped, not lost: nothing was learnt about the link.
            s.stopped = true;
            return LINK_CHECK_ERROR;
        }
        Report(host, "Verbindung zum Gerät verloren\nBitte Verbindung prüfen und erneut versuchen\n");
        s.baud.Set(kBaudLogin);
        s.linkStatus.Set(LINK_LOST);
        // This also makes the condition below return, so no update search follows a lost link.
        s.doOnlineSearchCyclic.Set(false);
        result = LINK_CHECK_ERROR;
    } else {
        s.linkStatus.Set(LINK_ESTABLISHED);
        result = LINK_CHECK_DONE;
    }

    if (!s.onlineUpdateActive || s.noInternet || !s.doOnlineSearchCyclic())
        return result;
    if (s.firstConnect())
        Report(host, "Suche nach Update...\n");
    result = TRY_ONLINE_UPDATE_ERROR;
    // With a file already chosen no request goes out, and firstConnect keeps its value.
    if (s.filePathSelected)
        return result;
    s.firstConnect.Set(false);
    const std::optional<std::string> form = UpdateForm(UpdateFormKind::Poll, PortalDeviceValuesOf(s));
    if (form && host.TryOnlineUpdate(*form, s))
        result = TRY_ONLINE_UPDATE_DONE;
    return result;
}

// Exchanges nothing with the device. The error result also covers the cases where nothing was
// sent: a chosen file, no internet, or no form.
int TryOnlineConnect(RunState& s, RunHost& host)
{
    int result = TRY_ONLINE_CONNECT_ERROR;
    if (s.filePathSelected || s.noInternet)
        return result;
    const std::optional<std::string> form = UpdateForm(UpdateFormKind::Connect, PortalDeviceValuesOf(s));
    if (form && host.PostEE_Data(*form, s))
        result = TRY_ONLINE_CONNECT_DONE;
    return result;
}

// Deletes the file only when it lies at the program's own download path; one the user picked
// elsewhere stays.
void RemoveDownloadedFile(const RunState& s)
{
    if (!s.updatePath.empty() && s.firmwareFile == s.updatePath)
        std::remove(s.updatePath.c_str());
}

// Flashes the file, puts the backup back if asked, then reads the record anew. Once the file is
// open, every path runs to the end, where it is closed and then removed if it was downloaded; a
// return added in between would skip both.
int WriteFile(RunState& s, RunHost& host, ComThread& com)
{
    s.downloadSuccess.Set(false);

    if (com.File.Open(s.firmwareFile.c_str()) != 1) {
        Report(host, "Update konnte nicht aus temp-Puffer geladen werden: File-I/O-Error!");
        RemoveDownloadedFile(s);
        return kWriteFileNotOpened; // a result of its own: the window restores its buttons
    }

    Report(host, "Programmiere neue Firmware!\nBitte um etwas Geduld\n");
    host.PostProgress(0);

    const Boot_Header_t& hw = s.hwHeader();
    const std::int32_t limit = DownloadSizeLimit(hw);
    const std::uint32_t start = DownloadStartAddress(hw);
    // The low 16 bits of HW_Version: 0x00020003 gives 3 and thus blocks of 16 bytes, 0x00020004
    // gives 4 and blocks of 2048.
    const unsigned bootloader = hw.HW_Version & 0xFFFFu;
    com.SetBootloaderVersion(bootloader);

    // Stays false when the bootloader is newer than 14 or the limit is below 1: nothing is sent,
    // firmwareIncomplete is not touched, and the failure is reported further down.
    bool ok = false;
    if (bootloader > kNewestKnownBootloader) {
        Report(host, "Dieses PC-Tool ist zu alt für die vorliegende Hardware bitte Updaten!\n");
    } else if (limit >= 1) {
        const int block = bootloader < kOldestBigBlockBootloader ? kSmallBlock : kBigBlock;
        const int written = com.WriteMemory(start, limit, kUpdateFileHeader, block);
        host.DownloadEnded();
        ok = written == WRITE_FILE_DONE;
        // An image refused before it was sent leaves the firmware as it was.
        s.firmwareIncomplete = !ok && written != kWriteFileDoesNotFit;
        // The user's abort cut the download off.
        if (!ok && com.LastOperationStopped())
            s.stopped = true;
        PauseUnlessStopped(host, s.timing.pauseAfterDownloadMs);
    }
    host.PostProgress(100);

    if (ok && s.transferParameters) {
        // The backup goes back, not the record the window holds: that stays
        // the controller's until the read-back below replaces it.
        Report(host, "Schreibe Parameter...\n");
        // WriteEeprom takes a non-const pointer, so it works on a copy and the backup itself stays
        // unchanged.
        EEConfig restore = s.restoreRecord;
        if (com.WriteEeprom(&restore, s.fwTarget().FW_EESize) == WRITE_EEPROM_DONE) {
            Report(host, "OK!\n");
        } else {
            Report(host, "Fail!\n");
            ok = false;
            s.restoreFailed = true;
        }
    }

    int result;
    // Tested before `ok`, which a failed write-back clears as well; the other way round it would
    // be reported as a flashing error.
    if (s.restoreFailed) {
        // The flashing went well: only the parameters are not the backup's.
        Report(host, "Die neue Firmware ist aufgespielt, die gesicherten Parameter wurden aber NICHT "
                     "zurückgeschrieben!\n");
        result = WRITE_FILE_ERROR;
    } else if (!ok) {
        Report(host, "Update fehlgeschlagen!\nFehler beim Flashen!\n");
        // The length is taken from the new file's header, because fwTarget still holds the one
        // read before the download.
        result = WRITE_FILE_ERROR;
    } else if (com.ReadEeprom(&s.config.value, s.fwFile.FW_EESize) == READ_EEPROM_DONE) {
        s.config.Touch();
        Report(host, "\nConfig neu gelsesen\nUpdate erfolgreich durchgeführt!");
        host.PostConfig2Widgets(s.config());
        Report(host, "\nUpdate erfolgreich durchgeführt!\n");
        host.PostConfig2Widgets(s.config());
        result = WRITE_FILE_DONE;
    } else {
        Report(host, "Fehler: Konnte Parameter\nnach Update nicht zurücklesen Gerät evtl. beschädigt!");
        result = WRITE_FILE_ERROR;
    }

    host.PostProgress(100);
    com.File.Close();
    RemoveDownloadedFile(s);
    return result;
}

// `prologueResult` is NO_RESULT when the session object already existed, otherwise what ComOpen
// returned.
int Execute(RunState& s, RunHost& host, ComThread& com, int prologueResult)
{
    switch (s.command) {
    case LOGIN_TARGET:
        return LoginTarget(s, host, com);
    case READ_TARGET_HW_INFO: {
        const int r = com.ReadHwInfo(&s.hwHeader.value);
        if (r == READ_TARGET_HW_INFO_DONE)
            s.hwHeader.Touch();
        if (s.forceRecoverFirmware)
            host.PostDeviceInfoToPortal(s);
        return r;
    }
    case READ_TARGET_FW_INFO: {
        const int r = com.ReadFwInfo(&s.fwTarget.value);
        if (r == READ_TARGET_FW_INFO_DONE)
            s.fwTarget.Touch();
        return r;
    }
    case READ_EEPROM:
        return ReadRecord(s, host, com, false);
    case READ_EEPROM_INITIAL:
        return ReadRecord(s, host, com, true);
    case WRITE_EEPROM: {
        // Session::Launch put the command's record into config.value without marking it, so this
        // write alone does not change the session's record when the run ends.
        const int r = com.WriteEeprom(&s.config.value, s.fwTarget().FW_EESize);
        host.PostDeviceInfoToPortal(s);
        return r;
    }
    case LINK_CHECK:
    case TRY_ONLINE_UPDATE:
        return LinkCheck(s, host, com);
    case TRY_ONLINE_CONNECT:
        return TryOnlineConnect(s, host);
    case WRITE_FILE:
        return WriteFile(s, host, com);
    case DONE:
    default:
        // DONE, and the commands that are never started, do the prologue only.
        return prologueResult;
    }
}

} // namespace

// Every exit stores the result in s.result too, since Session::RunEndedEvent reads it there.
// Without an open port the command is not executed.
int RunCommand(RunState& s, RunHost& host)
{
    s.result = NO_RESULT;

    // The device name: the first line of comm.cfg. A missing or unreadable
    // file means that no port is configured; nothing is opened.
    const std::optional<std::string> name = ReadCommConfig(s.configPath);
    if (!name) {
        s.result = LOGIN_TARGET_ERROR_COMPORT;
        return s.result;
    }
    // Set even when a session object exists. That object keeps its device; a changed comm.cfg
    // counts for the next one created.
    s.comDeviceName.Set(*name);

    int result = NO_RESULT;
    if (!s.session) {
        if (name->empty()) {
            // No device named (an empty comm.cfg): fails like a port that
            // cannot be opened, without opening anything.
            std::printf("%s\n", s.configPath.c_str());
            s.openError = ENOENT;
            host.PostSerialError(ENOENT);
            s.result = LOGIN_TARGET_ERROR;
            return s.result;
        }
        s.session = host.CreateSession(s.baud(), *name);
        s.session->SetTiming(s.timing.link);
        const int opened = s.session->ComOpen();
        if (opened < 0) {
            std::printf("%s\n", s.configPath.c_str());
            s.openError = s.session->LastSystemError();
            host.PostSerialError(s.openError);
            s.result = LOGIN_TARGET_ERROR;
            return s.result; // the session object stays; the window closes it
        }
        // Any other value that is not negative lets the command go on as well.
        s.openedPort = opened == 1;
        result = opened; // LOGIN_TARGET_ABORT (1) when this run opened the port
    }

    // A session keeps the reason of its last port failure; the window
    // closes a session whose port failed, so a reason here is this run's.
    result = Execute(s, host, *s.session, result);
    // Asked once more after the command, so that a stop its function did not record is still
    // noted.
    if (host.StopRequested())
        s.stopped = true;
    // Kept beside the command's result, which is returned unchanged.
    if (const int err = s.session->LastSystemError(); err != 0) {
        s.portFailed = true;
        s.portError = err;
    }
    s.result = result;
    return result;
}

// Taken at the moment of the call, so it includes what this run has already read. The record goes
// along even when config_gotten is false.
PortalDeviceValues PortalDeviceValuesOf(const RunState& s)
{
    PortalDeviceValues v;
    v.hw = s.hwHeader();
    v.fw = s.fwTarget();
    v.access_key = s.accessKey();
    v.config_gotten = s.configGotten();
    v.record = s.config();
    return v;
}

// ---------------------------------------------------------------------------
// The run's copy of the session's state
// ---------------------------------------------------------------------------

namespace {

// One value a run may write: its place in the run's copy and in the state.
template <class T> struct RunValue {
    Out<T> RunState::*run;
    T SessionState::*state;
};
// C++17 does not deduce the template argument of an aggregate by itself; the table below relies on
// this guide.
template <class T> RunValue(Out<T> RunState::*, T SessionState::*) -> RunValue<T>;

// Used in both directions: a value missing here is neither filled in nor copied back. pendingLogin
// is left out, as Session::RunEndedEvent reads it directly.
const auto kRunValues = std::make_tuple(
    RunValue{&RunState::baud, &SessionState::m_Baud},
    RunValue{&RunState::config, &SessionState::Config},
    RunValue{&RunState::hwHeader, &SessionState::m_HW_Fileheader},
    RunValue{&RunState::fwTarget, &SessionState::m_FW_FileheaderTarget},
    RunValue{&RunState::accessKey, &SessionState::m_AccessKey},
    RunValue{&RunState::latestSwVersion, &SessionState::m_latest_mainstream_sw_version},
    RunValue{&RunState::configGotten, &SessionState::m_ConfigGotten},
    RunValue{&RunState::doOnlineSearchCyclic, &SessionState::m_DoOnlineSearchCyclic},
    RunValue{&RunState::firstConnect, &SessionState::m_FirstConnect},
    RunValue{&RunState::downloadSuccess, &SessionState::m_DownloadSuccess},
    RunValue{&RunState::fwValidForHW, &SessionState::m_FW_ValidForHW},
    RunValue{&RunState::forceFirmwareUpdate, &SessionState::m_force_firmware_update},
    RunValue{&RunState::linkStatus, &SessionState::m_LinkStatusToTarget},
    RunValue{&RunState::stringSerial, &SessionState::m_StringSerial},
    RunValue{&RunState::stringSWVersion, &SessionState::m_StringSW_Version},
    RunValue{&RunState::comDeviceName, &SessionState::m_com_device_name});

} // namespace

// Fills each `value` but leaves `written` alone, so it needs a fresh RunState: an old mark would
// send an unchanged value back. Session::Launch adds the paths, the timing and the session object.
void FillRunInputs(RunState& run, const SessionState& s)
{
    run.command = s.m_Command;
    run.firmwareFile = s.m_ActualFirmwareFilename;
    run.forceRecoverFirmware = s.m_ForceRecoverFirmware;
    run.transferParameters = s.m_TransferParameters;
    run.restoreRecord = s.m_RestoreRecord;
    run.onlineUpdateActive = s.m_OnlineUpdateActive;
    run.onlineConnectActive = s.m_OnlineConnectActive;
    run.noInternet = s.m_NoInternet;
    run.filePathSelected = s.m_file_path_selected;
    run.fwFile = s.m_FW_FileheaderFile;
    std::apply([&](const auto&... v) { (((run.*(v.run)).value = s.*(v.state)), ...); }, kRunValues);
}

// A link check that finds the link alive and searches for no update marks comDeviceName and
// linkStatus; a Config changed in the session meanwhile therefore survives.
void TakeOverRunOutputs(const RunState& run, SessionState& s)
{
    std::apply(
        [&](const auto&... v) {
            (((run.*(v.run)).written ? void(s.*(v.state) = (run.*(v.run)).value) : void()), ...);
        },
        kRunValues);
}
