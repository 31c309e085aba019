// Helpers of the session tests of parameter files, update files and the
// firmware update: update files laid out for the simulated controller, a
// window that also lets a test watch every view it is given and every record
// it shows, and what a refused update file must leave as it was.
#pragma once

#include "SessionTestSupport.h"
#include "SimUpdate.h"

#include "BootProtocol.h"
#include "HomeDir.h"
#include "ParameterFile.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace filessession {

using namespace sessiontest;

using zortest::FileHeader;
using zortest::Image;

inline bool SameHeader(const FW_Header_t& a, const FW_Header_t& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The fake window, watched: every view it is given and every record it
// shows also goes to the test's hooks.
class WatchedWindow : public SessionListener {
public:
    explicit WatchedWindow(FakeWindow& win) : m_win(win) {}

    std::function<void(const SessionView&)> onApply;
    std::function<void()> onShowRecord;

    void Wake() override { m_win.Wake(); }
    void ApplyView(const SessionView& v) override
    {
        m_win.ApplyView(v);
        if (onApply)
            onApply(v);
    }
    void ArmTimer(int ms) override { m_win.ArmTimer(ms); }
    void StopTimer() override { m_win.StopTimer(); }
    ViewFacts Facts() override { return m_win.Facts(); }
    EEConfig ShowRecord(const EEConfig& record) override
    {
        const EEConfig shown = m_win.ShowRecord(record);
        if (onShowRecord)
            onShowRecord();
        return shown;
    }
    EEConfig ShowLoadedRecord(const EEConfig& record) override { return m_win.ShowLoadedRecord(record); }
    void ApplyModel(std::uint32_t type, std::uint32_t variant, ModelPart part) override
    {
        m_win.ApplyModel(type, variant, part);
    }
    void ForgetModel() override { m_win.ForgetModel(); }
    bool PortDialog(bool modeless) override { return m_win.PortDialog(modeless); }
    void EndProgram() override { m_win.EndProgram(); }
    void* Window() override { return m_win.Window(); }

private:
    FakeWindow& m_win;
};

// The chosen update file as the session holds and shows it.
struct ChosenFile {
    std::string file, actualFile;
    TextView versionAvail, versionU;
    std::string fwType;
    bool updateEnabled = false;
    std::optional<Rgb> updateColour;
    bool fileFieldEnabled = false;
    bool selected = false;
    bool doOnlineSearchCyclic = false;
    FW_Header_t header{};

    bool operator==(const ChosenFile& o) const
    {
        return file == o.file && actualFile == o.actualFile && versionAvail == o.versionAvail && versionU == o.versionU
            && fwType == o.fwType && updateEnabled == o.updateEnabled && updateColour == o.updateColour
            && fileFieldEnabled == o.fileFieldEnabled && selected == o.selected
            && doOnlineSearchCyclic == o.doOnlineSearchCyclic && SameHeader(header, o.header);
    }
};

inline ChosenFile ChoiceOf(const Session& s)
{
    const SessionView& v = s.View();
    const SessionState& st = s.State();
    ChosenFile c;
    c.file = v.file;
    c.actualFile = st.m_ActualFirmwareFilename;
    c.versionAvail = v.versionAvail;
    c.versionU = v.versionU;
    c.fwType = v.fwType;
    c.updateEnabled = v.updateEnabled;
    c.updateColour = v.updateColour;
    c.fileFieldEnabled = v.fileFieldEnabled;
    c.selected = st.m_file_path_selected;
    c.doOnlineSearchCyclic = st.m_DoOnlineSearchCyclic;
    c.header = st.m_FW_FileheaderFile;
    return c;
}

class FilesSessionTest : public SessionTest {
protected:
    // A session on the watched window, offline, whose first run opened the
    // simulator's port.
    Session& StartWithSim()
    {
        PointAt(sim);
        prompts.answers.push_back(PromptAnswer::Ok);  // "Offline-Modus!"
        session = std::make_unique<Session>(watched, MakeSetup());
        session->Start(OfflineNews(), true);
        EXPECT_TRUE(PumpUntil([this] { return !session->RunActive(); }));
        EXPECT_TRUE(session->HasSessionObject());
        prompts.Clear();
        return *session;
    }

    // Connected through the button; the keep-alive cycle has begun and no
    // run is under way.
    bool ConnectAndSettle() { return Connect() && Idle(); }

    // No run is under way (the keep-alive timer may be armed).
    bool Idle()
    {
        return PumpUntil([this] { return !session->RunActive(); });
    }

    // "Lade lokale Update-Datei" with `path` picked (nothing: cancelled).
    void Pick(const std::optional<std::string>& path)
    {
        prompts.files.push_back(path);
        session->Command(UserCommand::LoadUpdateFile);
    }

    // "Update durchführen" once no run is under way, so that the firmware
    // write starts at once.
    void UpdateNow()
    {
        ASSERT_TRUE(Idle());
        session->Command(UserCommand::Update);
    }

    std::string BackupPath(bool earlier = false) const
    {
        const Boot_Header_t hw = zorsim::DefaultHwHeader();
        return BackupFileName(get_home_dir(), hw.HW_SerialNumber, hw.HW_ID, earlier);
    }

    // The flash from the download's start address, as long as `image`.
    std::vector<uint8_t> FlashImage(const std::vector<uint8_t>& image) const
    {
        const std::vector<uint8_t> flash = sim.Flash();
        const std::size_t start = DownloadStartAddress(sim.HwHeader());
        return std::vector<uint8_t>(flash.begin() + start, flash.begin() + start + image.size());
    }

    bool InfoHas(const std::string& part) const { return win.view.info.text.find(part) != std::string::npos; }
    bool StatusHas(const std::string& part) const { return win.view.status.text.find(part) != std::string::npos; }

    WatchedWindow watched{win};
};

}  // namespace filessession
