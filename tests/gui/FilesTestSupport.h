// Helpers for the tests of parameter files and the firmware update in the
// real main window: a frame that also reaches the handlers of the worker's
// update events, update files laid out as the download expects them, and
// the window's state that a refused file must leave alone.
#pragma once

#include "RecordBytes.h"
#include "SessionTestSupport.h"
#include "TestUpdateFile.h"

#include "BootProtocol.h"
#include "HomeDir.h"
#include "ParameterFile.h"
#include "UpdateFile.h"

#include <wx/hyperlink.h>
#include <wx/spinctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace filestest {

using namespace sessiontest;

class FilesFrame : public SessionFrame {
public:
    using MainFrame::m_spinCtrlCurLimit;
    using ZOR_ConfigMainFrame::OnConfig2WidgetsEvent;
    using ZOR_ConfigMainFrame::OnThreadEvent;
    using ZOR_ConfigMainFrame::ReadControls;
};

using zortest::RecordBytes;
using zortest::RecordVector;

// An image of `size` bytes that differs from one address to the next.
inline std::vector<uint8_t> Image(std::size_t size)
{
    std::vector<uint8_t> v(size);
    for (std::size_t i = 0; i < size; ++i)
        v[i] = static_cast<uint8_t>(i ^ (i >> 8) ^ 0x5A);
    return v;
}

// The header of an update file for the simulator's controller.
inline FW_Header_t FileHeader(std::uint32_t version, std::size_t imageSize, std::uint16_t eesize = sizeof(EEConfig))
{
    FW_Header_t h = zorsim::DefaultFwHeader();
    h.FW_Version = version;
    h.FW_Offset = kUpdateImageOffset;
    h.FW_Size = static_cast<std::uint32_t>(imageSize);
    h.FW_EESize = eesize;
    return h;
}

using zortest::UpdateFileBytes;
using zortest::WriteUpdateFile;

// What a refused parameter file must leave as it was.
struct WindowState {
    std::string config;
    ControlValues controls;
    std::string status, type, fwVersion, serial;
    bool writeEnabled = false;
    bool operator==(const WindowState&) const = default;
};

inline WindowState StateOf(FilesFrame* f)
{
    WindowState s;
    s.config = RecordBytes(f->Config);
    s.controls = f->ReadControls();
    s.status = Text(f->m_textCtrlStatus);
    s.type = Text(f->m_textCtrlType);
    s.fwVersion = Text(f->m_textCtrlFWVersion);
    s.serial = Text(f->m_textCtrlSerialNr);
    s.writeEnabled = f->m_buttonWrite->IsEnabled();
    return s;
}

class FilesTest : public SessionTest {
protected:
    // The window; with `openSim` its first run opens the simulator's port.
    FilesFrame* BuildFiles(bool openSim = true)
    {
        if (openSim)
            PointAt(sim);
        prompts.answers.push_back(PromptAnswer::Ok);  // "Offline-Modus!" of the news probe
        ff = new FilesFrame;
        f = ff;
        EXPECT_TRUE(WaitHandled());
        prompts.Clear();
        return ff;
    }

    // Connected through the button, the keep-alive cycle held.
    bool ConnectAndHold()
    {
        if (!Connect())
            return false;
        f->m_timer->Stop();
        return WaitHandled();
    }

    // "Lade lokale Update-Datei" with `path` picked (nothing: cancelled).
    void PickUpdateFile(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        Click(f->m_buttonLoadFileManual);
    }

    std::string BackupPath(bool earlier = false) const
    {
        const Boot_Header_t hw = zorsim::DefaultHwHeader();
        return BackupFileName(get_home_dir(), hw.HW_SerialNumber, hw.HW_ID, earlier);
    }

    FilesFrame* ff = nullptr;
};

}  // namespace filestest
