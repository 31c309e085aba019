// Helpers for the tests of the session in the real main window: a home
// folder of its own with comm.cfg naming the controller simulator, the
// scripted prompter, a frame with its controls reachable by name, and waits
// that keep the event loop going.
#pragma once

#include "FrameAccess.h"
#include "GuiTestSupport.h"
#include "RunTestTiming.h"
#include "ScriptedPrompts.h"
#include "SessionTestAccess.h"
#include "TestFiles.h"

#include "BootProtocol.h"
#include "ClickGuard.h"
#include "ControllerSim.h"
#include "ZOR_ConfigMainFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/settings.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sessiontest {

// The status text of a connect that failed.
inline const char* const kFailedConnect =
    "Missglückter Verbindungsaufbau!!\nBitte prüfen Sie alle Verbindungen!\nGgf. Recovery-Mode probieren";

class SessionFrame : public FrameAccess<ZOR_ConfigMainFrame> {
public:
    SessionFrame() : FrameAccess<ZOR_ConfigMainFrame>(nullptr)
    {
        // The destroy event comes from the base's destructor, when this
        // object's members are gone: the handler keeps its own flag.
        std::shared_ptr<bool> flag = destroyed;
        const void* self = this;
        Bind(wxEVT_DESTROY, [flag, self](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == self)
                *flag = true;
            e.Skip();
        });
    }
    // Set when the window is being destroyed.
    std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);

    using MainFrame::bSizerUserView;
    using MainFrame::m_buttonConnect;
    using MainFrame::m_buttonDataProtect;
    using MainFrame::m_buttonLoadFileManual;
    using MainFrame::m_buttonRead;
    using MainFrame::m_buttonRegisterUpdateOnline;
    using MainFrame::m_buttonUpdate;
    using MainFrame::m_buttonWrite;
    using MainFrame::m_checkBoxF3CAuro;
    using MainFrame::m_checkBoxForceRecoverFirmware;
    using MainFrame::m_checkBoxPreserveConfig;
    using MainFrame::m_checkBoxUserView;
    using MainFrame::m_gaugeProcessing;
    using MainFrame::m_hyperlinkMailTo;
    using MainFrame::m_menuFile;
    using MainFrame::m_notebook;
    using MainFrame::m_panelGeneral;
    using MainFrame::m_panelLogo;
    using MainFrame::m_spinCtrlPpmPeriod;
    using MainFrame::m_textCtrlFile;
    using MainFrame::m_textCtrlFWVersion;
    using MainFrame::m_textCtrlFwType;
    using MainFrame::m_textCtrlInfo_U;
    using MainFrame::m_textCtrlSerialNr;
    using MainFrame::m_textCtrlSerialU;
    using MainFrame::m_textCtrlStatus;
    using MainFrame::m_textCtrlStatusSmall;
    using MainFrame::m_textCtrlType;
    using MainFrame::m_textCtrlVersionActual;
    using MainFrame::m_textCtrlVersionAvail;
    using MainFrame::m_textCtrlVersionU;
    using ZOR_ConfigMainFrame::ApplyView;
    using ZOR_ConfigMainFrame::Guarded;
};

inline std::string Text(wxTextCtrl* t)
{
    return U8(t->GetValue());
}

inline std::string Label(wxWindow* w)
{
    return U8(w->GetLabel());
}

inline bool SameBytes(const EEConfig& a, const std::vector<uint8_t>& b)
{
    return b.size() >= sizeof a && std::memcmp(&a, b.data(), sizeof a) == 0;
}

// A home folder of its own (HOME; HOMEDRIVE and HOMEPATH cleared), the
// scripted prompter, the shortened waits, and a simulator.
class SessionTest : public ::testing::Test {
protected:
    static constexpr double kTimerScale = 0.05;

    void SetUp() override
    {
        env.SetHome(home.path());
        ZOR_ConfigMainFrame::TestStartHooks() = ZOR_ConfigMainFrame::StartHooks{};
        ZOR_ConfigMainFrame::TestStartHooks().runTiming = zortest::RunTestTiming();
        // The keep-alive timer as the core session tests run it: a tick
        // after 100 ms instead of 2 s (the window's real interval has a test
        // of its own).
        ZOR_ConfigMainFrame::TestStartHooks().timerScale = kTimerScale;
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
    }

    void TearDown() override
    {
        DestroyFrame();
        ZOR_ConfigMainFrame::TestStartHooks() = ZOR_ConfigMainFrame::StartHooks{};
        ZorDestroyTopWindows(); // modeless COM-port dialogs
        EXPECT_EQ(prompts.unscripted, 0) << "a box that the test did not script:" << prompts.UnscriptedBoxes();
    }

    std::string Cfg() const { return home.file("comm.cfg"); }
    bool CfgExists() const { return std::filesystem::exists(Cfg()); }
    void PointAt(const zorsim::ControllerSim& s) { zortest::WriteFileBytes(Cfg(), s.Path()); }

    // Builds the window (its offline notice answered) and lets its first
    // run end and be handled, and the news probe's answer be shown: on a
    // busy machine the probe may end after the first run.
    SessionFrame* Build(bool waitFirstRun = true)
    {
        prompts.answers.push_back(PromptAnswer::Ok); // "Offline-Modus!" of the news probe
        f = new SessionFrame;
        if (waitFirstRun) {
            EXPECT_TRUE(PumpUntil([this] { return f->GetSession().Idle(); }, 15000));
        }
        return f;
    }

    // A built window whose first run opened the simulator's port.
    SessionFrame* BuildConnectedToSim()
    {
        PointAt(sim);
        Build();
        EXPECT_TRUE(f->GetSession().HasSessionObject());
        prompts.Clear();
        return f;
    }

    void DestroyFrame()
    {
        if (!f)
            return;
        // A window that has gone is freed: only its place in the list of
        // top-level windows may be looked at, not the object.
        if (wxTopLevelWindows.Find(f))
            f->Destroy();
        ZorPumpEvents();
        f = nullptr;
    }

    // Whether the window has gone, asked without touching the window, which
    // is freed by then: its flag is taken while it still lives.
    std::function<bool()> WindowGone() const
    {
        return [flag = f->destroyed] { return *flag; };
    }

    // The latest run has ended and its end was handled.
    bool WaitHandled(int timeout_ms = 15000)
    {
        return PumpUntil([this] { return !f->GetSession().RunActive(); }, timeout_ms);
    }

    // The run of `command` under way (or the latest run, when that is of
    // `command`) has ended and its end was handled.
    bool WaitHandledRun(ComCommand_t command, int timeout_ms = 15000)
    {
        // The session starts a run only once the end of the one before has
        // been handled, so a later run also says that this one's end was:
        // on a busy machine the keep-alive's next run may already be under
        // way when the test looks again.
        std::optional<std::uint64_t> seenUnderWay;
        return PumpUntil(
            [&] {
                const Session& s = f->GetSession();
                if (s.RunsStarted() > 0 && s.LatestCommand() == command) {
                    if (!s.RunActive())
                        return true;
                    seenUnderWay = s.RunsStarted();
                }
                return seenUnderWay && s.RunsStarted() > *seenUnderWay;
            },
            timeout_ms);
    }

    // Clicks a control as the user would.
    void Click(wxWindow* control) { ZorSendEvent(f, control, wxEVT_COMMAND_BUTTON_CLICKED); }

    // Lets the desktop's double-click time pass, as a user does before the
    // next click on the connect button: one that comes sooner after its
    // label changed is not taken.
    void WaitDoubleClickTime()
    {
        const std::optional<int> hooked = ZOR_ConfigMainFrame::TestStartHooks().doubleClickMs;
        const auto interval =
            DoubleClickInterval(hooked ? *hooked : wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC));
        PumpFor(static_cast<int>(interval.count()) + 20);
    }

    // Starts a connect whose login waits for a controller that does not
    // answer, and waits until the login was sent.
    void StartWaitingLogin()
    {
        sim.SetLoginState(zorsim::LoginState::Off);
        Click(f->m_buttonConnect);
        ASSERT_TRUE(zorsim::ControllerSim::WaitUntil(
            [&] {
                for (uint8_t b : sim.Received())
                    if (b == kComLogin)
                        return true;
                return false;
            },
            10000));
    }

    // Connects through the button and waits for the connect sequence to end
    // in its first keep-alive run.
    bool Connect()
    {
        Click(f->m_buttonConnect);
        return WaitHandledRun(LINK_CHECK);
    }

    std::size_t CountCommand(uint8_t c) const
    {
        std::size_t n = 0;
        for (uint8_t b : sim.Commands())
            n += b == c;
        return n;
    }

    zortest::TempDir home{"zor_session_home"};
    zortest::EnvGuard env;
    zortest::ScriptedPrompts prompts;
    zortest::ScopedPrompts scope{prompts};
    zorsim::ControllerSim sim;
    SessionFrame* f = nullptr;
};

} // namespace sessiontest
