// Helpers for the tests of the start-up, the connect and the lost link
// without a window: a listener that passes everything on to the fixture's
// window and keeps every view the session gave, in order (a test may also
// act at a view, between two steps of a decision), and a fixture whose
// session reports to it.
#pragma once

#include "SessionTestSupport.h"

#include "BootProtocol.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace sessiontest {

// The colours of the status fields.
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kRedOrange{255, 63, 0};
inline constexpr Rgb kRed{255, 0, 0};

// The status text of a connect that failed.
inline const char* const kFailedConnectText
    = "Missglückter Verbindungsaufbau!!\nBitte prüfen Sie alle Verbindungen!\nGgf. Recovery-Mode probieren";

// The fixture's window, with every view it is given kept in order.
class ViewLog : public SessionListener {
public:
    explicit ViewLog(FakeWindow& window);
    ~ViewLog() override;

    void Wake() override { m_w.Wake(); }
    void ApplyView(const SessionView& v) override;
    void ArmTimer(int ms) override { m_w.ArmTimer(ms); }
    void StopTimer() override { m_w.StopTimer(); }
    ViewFacts Facts() override { return m_w.Facts(); }
    EEConfig ShowRecord(const EEConfig& record) override { return m_w.ShowRecord(record); }
    EEConfig ShowLoadedRecord(const EEConfig& record) override { return m_w.ShowLoadedRecord(record); }
    void ApplyModel(std::uint32_t type, std::uint32_t variant, ModelPart part) override
    {
        m_w.ApplyModel(type, variant, part);
    }
    void ForgetModel() override { m_w.ForgetModel(); }
    bool PortDialog(bool modeless) override { return m_w.PortDialog(modeless); }
    void EndProgram() override { m_w.EndProgram(); }
    void* Window() override { return m_w.Window(); }

    // The first view given that satisfies `pred`; null when none did.
    const SessionView* First(const std::function<bool(const SessionView&)>& pred) const;

    std::vector<SessionView> views;
    // Called on the GUI thread with each view, before the window gets it.
    std::function<void(const SessionView&)> onView;

private:
    FakeWindow& m_w;
};

// A field of a packed record or header, by value (no reference may bind to
// it where it is not aligned).
template <class T> constexpr T Value(T field)
{
    return field;
}

inline bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A session that reports through `log`.
class SessionRoadTest : public SessionTest {
protected:
    SessionRoadTest();
    ~SessionRoadTest() override;

    // As Make(): the first run has ended and been handled.
    Session& Begin(std::optional<PortalPostResult> news = OfflineNews(), std::vector<PromptAnswer> answers = {});

    // As MakeWithSim(): the first run opened the simulator's port; the
    // boxes so far are forgotten.
    Session& BeginWithSim();

    // From now on the keep-alive timer, once armed, does not expire within
    // the test: the session stays as the last run's end left it.
    void FreezeTimer() { win.timerScale = 1e6; }

    // "Verbinden", and the connect up to the end of its first keep-alive run.
    bool ConnectToTheEnd();

    // The update file `path` chosen through "Lade lokale Update-Datei".
    void PickUpdateFile(const std::string& path)
    {
        prompts.files.push_back(path);
        session->Command(UserCommand::LoadUpdateFile);
    }

    // The user's command `command` has been carried out by a run of its own
    // whose end was handled.
    bool CommandRunEnded(UserCommand command, ComCommand_t run, int timeout_ms = 15000);

    ViewLog log{win};
};

}  // namespace sessiontest
