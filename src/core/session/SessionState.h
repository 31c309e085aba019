// What a connected controller is to the program: the session's state, one
// struct with the members the window used to keep. Only the GUI thread reads
// and writes it; a worker run works on its own copy (RunState) and hands
// back what it learnt when it ends.
#pragma once

#include "BlueConfig.h"
#include "Boot_Header.h"
#include "ComCommand.h"
#include "ComResult.h"
#include "FW_Header.h"
#include "UpdateFile.h"

#include <cstdint>
#include <string>

// The session's view of the link to the controller.
typedef enum {
    LINK_DOWN = 0,
    LINK_ESTABLISHED = 1,
    LINK_LOST = 2,
} LinkStatus_t;

// The result of a WRITE_FILE run whose update file could not be opened:
// nothing was sent. Outside ComResult_t's range on purpose, so that only the
// result dispatch's own row reacts to it.
inline constexpr int kWriteFileNotOpened = 34;

// The rate a new session starts with, and the rate of the bootloader login.
inline constexpr std::uint32_t kBaudLogin = 9600;

// What the session waits for after it asked the portal to log the device
// in; the login's answer goes on from there.
enum class AfterLogin {
    Nothing,
    ReadFirmwareHeader,      // the hardware header was read: the firmware header next
    ConnectEndDisplay,       // the connect end: show the connection, then its next step
    ConnectEndUpdatePoll,    // the connect end on the "Update" page: the first poll
    ConnectEndOnlineConnect, // the connect end online: the update request
    TimedRun,                // the keep-alive timer's run
};

struct SessionState {
    // Defined in SessionState.cpp, not in every file that copies the state;
    // moves stay moves.
    SessionState();
    SessionState(const SessionState&);
    SessionState(SessionState&&) noexcept;
    SessionState& operator=(const SessionState&);
    SessionState& operator=(SessionState&&) noexcept;
    ~SessionState();

    // ---- Link and command --------------------------------------------------
    // The command of the running or next run; DONE while no run is active.
    ComCommand_t m_Command = DONE;
    // The rate given to a new session object; after a login the agreed one.
    std::uint32_t m_Baud = kBaudLogin;
    // The device name the last run read from comm.cfg.
    std::string m_com_device_name;
    LinkStatus_t m_LinkStatusToTarget = LINK_DOWN;
    // A controller is connected and shown.
    bool m_connect_status = false;
    // Config holds a record read from the connected controller.
    bool m_ConfigGotten = false;
    // The controller's firmware header belongs to its hardware header.
    bool m_FW_ValidForHW = false;
    // The installed firmware must be replaced.
    bool m_force_firmware_update = false;
    // The next update poll is the first of this connection.
    bool m_FirstConnect = true;

    // ---- Record, headers and their texts -----------------------------------
    EEConfig Config{};
    Boot_Header_t m_HW_Fileheader{};
    FW_Header_t m_FW_FileheaderTarget{};
    // The header of the chosen firmware update file.
    FW_Header_t m_FW_FileheaderFile{};
    std::string m_StringSW_Version;
    std::string m_StringSerial = "0";

    // ---- The update file and the firmware write ----------------------------
    // The update file a WRITE_FILE run flashes.
    std::string m_ActualFirmwareFilename;
    // The recovery box as the latest run was started with it.
    bool m_ForceRecoverFirmware = false;
    // Write m_RestoreRecord back after the firmware write.
    bool m_TransferParameters = false;
    EEConfig m_RestoreRecord{};
    // The backup file m_RestoreRecord was read from.
    std::string m_RestoreFile;
    // An update file has been chosen.
    bool m_file_path_selected = false;
    // A firmware update has been written in this connection.
    bool m_DownloadSuccess = false;
    // Unsuitable downloaded update files in a row.
    UnsuitableDownloadCounter m_UnsuitableDownloads;

    // ---- Portal ------------------------------------------------------------
    std::string m_AccessKey;
    std::string m_latest_mainstream_sw_version;
    // Online update polling is allowed.
    bool m_OnlineUpdateActive = true;
    // Online mode: portal requests are allowed.
    bool m_OnlineConnectActive = false;
    // The news request at start found no portal.
    bool m_NoInternet = false;
    // The keep-alive runs poll the portal for an update.
    bool m_DoOnlineSearchCyclic = true;

    // ---- Parameter files ---------------------------------------------------
    bool m_file_loaded = false;

    // ---- What the session keeps between two events -------------------------
    // A connect (login and the header and record reads after it) is under
    // way: the connect button aborts it.
    bool connectSequence = false;
    // The user aborted it; its last run's end is shown as a failed connect.
    bool connectAborted = false;
    // A record read or write failed: the next connect closes the session
    // first.
    bool transferFailed = false;
    // The status asks the user to connect anew: the connect button stays
    // usable through the keep-alive ticks until a connect starts.
    bool reconnectAsked = false;
    // The user asked to stop the firmware download under way.
    bool downloadAbortAsked = false;
    // A device login is in flight, its number, and what follows its answer.
    // A new connect forgets it: the answer of a login whose number is not
    // the one in flight changes nothing.
    bool loginInFlight = false;
    std::uint64_t loginNumber = 0;
    std::uint64_t loginsSent = 0;
    AfterLogin afterLogin = AfterLogin::Nothing;
    // The file menus and the load button keep m_OnlineUpdateActive here
    // while their picker is open.
    bool savedOnlineUpdateActive = false;
    // The chosen update file passed its test when it was chosen.
    bool chosenFileSuits = false;
    // The restore of the latest firmware write has been compared with the
    // record read back.
    bool readBackNoted = false;
};

// Marks Config as holding no record: Id 0x11, Signature 0xAFFE, Crc 0xAAAA.
void InvalidateConfig(SessionState& s);

// Whether `config` looks like a record read from a live controller: Id 0xFA,
// StickRange 150..3000 and CurrentGain not 0.
bool CheckDataConsistency(const EEConfig& config);

// Firmware versions that must be replaced: 103530..103564, except 103532.
bool IsForcedUpdateVersion(std::uint32_t version);

// The firmware header belongs to the hardware header: same id and serial
// number.
bool FirmwareMatchesHardware(const FW_Header_t& fw, const Boot_Header_t& hw);
