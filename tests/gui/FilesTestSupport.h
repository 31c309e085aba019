// Helpers for the tests of parameter files and the firmware update in the
// real main window: a frame that also reaches the current limit's spin,
// update files laid out as the download expects them, the file menu, and the
// offline portal for the window's news request.
#pragma once

#include "OfflinePortal.h"
#include "RecordBytes.h"
#include "SessionTestSupport.h"
#include "SimUpdate.h"

#include "BootProtocol.h"
#include "HomeDir.h"
#include "ParameterFile.h"
#include "UpdateFile.h"

#include <wx/menu.h>
#include <wx/spinctrl.h>

#include <optional>
#include <string>
#include <vector>

namespace filestest {

using namespace sessiontest;

class FilesFrame : public SessionFrame {
public:
    using MainFrame::m_spinCtrlCurLimit;
};

using zortest::RecordBytes;
using zortest::RecordVector;

using zortest::FileHeader;
using zortest::Image;

class FilesTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The news request fails at once, on this machine.
        m_savedPortal = ZOR_ConfigMainFrame::TestPortal();
        ZOR_ConfigMainFrame::TestPortal() = zortest::OfflinePortalClient();
    }
    void TearDown() override
    {
        SessionTest::TearDown();  // the window goes first
        ZOR_ConfigMainFrame::TestPortal() = m_savedPortal;
    }

    // The window; its first run opens the simulator's port.
    FilesFrame* BuildFiles()
    {
        PointAt(sim);
        prompts.answers.push_back(PromptAnswer::Ok);  // "Offline-Modus!" of the news request
        ff = new FilesFrame;
        f = ff;
        EXPECT_TRUE(PumpUntil([this] { return f->GetSession().Idle(); }));
        EXPECT_TRUE(f->GetSession().HasSessionObject());
        prompts.Clear();
        return ff;
    }

    // "Lade lokale Update-Datei" with `path` picked (nothing: cancelled).
    void PickUpdateFile(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        Click(f->m_buttonLoadFileManual);
    }

    // The file menu's entry at `position`: 0 "Laden", 1 "Speichern".
    void Menu(std::size_t position)
    {
        ZorSendEvent(f, nullptr, wxEVT_COMMAND_MENU_SELECTED, f->m_menuFile->FindItemByPosition(position)->GetId());
    }
    void Load(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        Menu(0);
    }
    void Save(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        Menu(1);
    }

    // No run is under way, so that a command starts its run at once.
    bool NoRun()
    {
        return PumpUntil([this] { return !f->GetSession().RunActive(); });
    }

    std::string BackupPath(bool earlier = false) const
    {
        const Boot_Header_t hw = zorsim::DefaultHwHeader();
        return BackupFileName(get_home_dir(), hw.HW_SerialNumber, hw.HW_ID, earlier);
    }

    FilesFrame* ff = nullptr;

private:
    std::optional<PortalClient> m_savedPortal;
};

}  // namespace filestest
