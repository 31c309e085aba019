// One worker run: what it reads, what it writes, and what it needs from the
// session while it works.
//
// The session copies everything a run reads into one RunState when it starts
// the run (FillRunInputs). The run works on that copy only and marks each
// value it writes (Out<T>::Set); when the session handles the run's end, it
// copies the marked values back into its state, exactly once
// (TakeOverRunOutputs). So the two threads never share a member: the worker
// sees its own copy, the session its own state, and a value the run did not
// write never overwrites what the session changed meanwhile.
//
// The run talks to the session through RunHost: status texts, progress, the
// early notice of a login and the wait for the session's reaction, the stop
// request, and the portal requests a run makes.
#pragma once

#include "BlueConfig.h"
#include "Boot_Header.h"
#include "ComCommand.h"
#include "ComThread.h"
#include "FW_Header.h"
#include "SessionState.h"

#include <cstdint>
#include <memory>
#include <string>

// A value the run may write: the run's copy, and whether the run wrote it.
template <class T>
struct Out {
    T value{};
    bool written = false;

    void Set(const T& v)
    {
        value = v;
        written = true;
    }
    // Marks the value written after the run changed it in place.
    void Touch() { written = true; }
    const T& operator()() const { return value; }
};

// The display step of a portal login made on the worker: the session shows
// it when it handles the run's end (the mail link's target and
// visibility, the register button).
struct PendingLoginDisplay {
    std::string statusWord;       // first field of the login answer
    bool lockPortalButton = false; // the received key was not 20 characters long
    std::string linkTarget;        // "mailto:..." of the update request link
};

// The waits of a run: the device link's for the session it creates, and its
// own. The program always uses the defaults; tests may shorten them.
struct RunTiming {
    ComTiming link;                  // given to a session the run creates
    int pauseAfterDownloadMs = 1000; // after WriteMemory, before the read-back
};

struct RunState {
    // ---- Inputs, copied when the run starts -------------------------------
    ComCommand_t command = DONE;
    std::string configPath;   // comm.cfg in the home folder
    std::string updatePath;   // onlineupdate.zfw in the home folder
    std::string firmwareFile; // the update file WRITE_FILE flashes (m_ActualFirmwareFilename)
    bool forceRecoverFirmware = false; // the recovery box
    bool transferParameters = false;   // write `restoreRecord` back after a firmware write
    EEConfig restoreRecord{};          // the backup the user chose to restore
    bool onlineUpdateActive = false;
    bool onlineConnectActive = false;
    bool noInternet = false;
    bool filePathSelected = false;
    FW_Header_t fwFile{};     // the header of the chosen update file
    RunTiming timing;

    // ---- Inputs the run may also write ------------------------------------
    Out<std::uint32_t> baud;
    Out<EEConfig> config;
    Out<Boot_Header_t> hwHeader;
    Out<FW_Header_t> fwTarget;
    Out<std::string> accessKey;
    Out<std::string> latestSwVersion;
    Out<bool> configGotten;
    Out<bool> doOnlineSearchCyclic;
    Out<bool> firstConnect;
    Out<bool> downloadSuccess;
    Out<bool> fwValidForHW;
    Out<bool> forceFirmwareUpdate;
    Out<LinkStatus_t> linkStatus;
    Out<std::string> stringSerial;    // "%u", or "Fw!=Hw: %u"
    Out<std::string> stringSWVersion; // "%u.%5.5u"
    Out<std::string> comDeviceName;   // the device name read from comm.cfg
    Out<PendingLoginDisplay> pendingLogin;

    // ---- The session object ------------------------------------------------
    // Handed to the run when it starts (null when none exists); the run
    // creates one when it finds none. It comes back with the run's outputs.
    std::unique_ptr<ComThread> session;

    // ---- What became of the run ---------------------------------------------
    int result = NO_RESULT;
    bool stopped = false;        // a stop request ended it
    bool firmwareIncomplete = false; // WRITE_FILE: the download began and did not end done
    bool restoreFailed = false;  // WRITE_FILE: the download is done, the backup's write-back failed
    bool openedPort = false;  // this run created the session and opened its port
    int openError = 0;        // errno of a failed open (ENOENT for an empty name)
    bool portFailed = false;  // the port failed during the run (adapter gone)
    int portError = 0;        // the system's reason for that failure
};

// Copies what a run reads from the session's state (the session object is
// handed over separately).
void FillRunInputs(RunState& run, const SessionState& s);
// Copies what the run wrote back into the session's state.
void TakeOverRunOutputs(const RunState& run, SessionState& s);

// What a run needs from its session. Every call is made on the worker thread.
class RunHost {
public:
    virtual ~RunHost() = default;

    // The session asked the run to stop.
    virtual bool StopRequested() = 0;

    // The pending status text: replaced (SetMessage) or extended
    // (AppendMessage) under the message lock, then shown once
    // PostMessageEvent has been called. Texts are UTF-8.
    virtual void SetMessage(const std::string& text) = 0;
    virtual void AppendMessage(const std::string& text) = 0;
    virtual void PostMessageEvent() = 0;
    // Progress, 0..100.
    virtual void PostProgress(int percent) = 0;
    // The firmware download has ended, done or not: the user's abort of the
    // download cuts nothing that follows it (the restore, the read-back).
    virtual void DownloadEnded() = 0;
    // The port could not be opened; `error` is the system's reason (errno).
    virtual void PostSerialError(int error) = 0;
    // The record read back after a firmware write, for the controls.
    virtual void PostConfig2Widgets(const EEConfig& record) = 0;
    // The early notice of a login (REACTION_FROM_TARGET): the controller
    // answered.
    virtual void PostNotice() = 0;
    // Waits until the session has finished its reaction to the notice
    // (true), or until the run is asked to stop (false).
    virtual bool WaitNoticeReaction(RunState& state) = 0;

    // A new session object for the device (its port not yet opened).
    virtual std::unique_ptr<ComThread> CreateSession(std::uint32_t baud, const std::string& device) = 0;

    // Portal requests made inside a run. They read the run's copy and write
    // only into it.
    virtual void ProductLogin(RunState& state) = 0;
    virtual std::string PostDeviceInfoToPortal(RunState& state) = 0;
    virtual bool TryOnlineUpdate(const std::string& form, RunState& state) = 0;
    virtual bool PostEE_Data(const std::string& form, RunState& state) = 0;
};
