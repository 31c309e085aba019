// How responsive the main window stays: the longest stall of its event loop,
// that is the longest gap between two turns of the GUI thread's main loop,
// while the real window is driven through its own handlers as a user drives
// it, in three situations:
//   - a connect against the simulated controller on a line that takes its
//     wire time (the login at 9600 baud, the switch to 115200, the headers
//     and the record read twice);
//   - the keep-alive against a portal that accepts connections and never
//     answers: 15 s, a quarter of a keep-alive minute;
//   - the click on "Abbruch" during a connect whose controller stopped
//     answering after the login (its hardware header never comes);
// and a 32 KiB firmware download after the connect. The sessions use the
// program's own waits and the portal client its time limits.
//
// Everything runs in a temporary home folder (HOME and the XDG folders point
// into it; comm.cfg names the simulator) with a scripted prompter that
// answers every box with OK or Yes; the fake portal (tools/portal/
// fake_portal.py) runs with test certificates made in a temporary folder.
// Run it under Xvfb (it shows the windows); it prints figures only.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/zor-bench-session

#include "BootProtocol.h"
#include "ControllerSim.h"
#include "OfflinePortal.h"
#include "PortalTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "TestUpdateFile.h"
#include "ZOR_ConfigMainFrame.h"

#include <glib.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The length of the keep-alive phase against the silent portal.
constexpr int kKeepAliveMs = 15000;
// The longest any step may take before the benchmark gives up.
constexpr int kStepLimitMs = 120000;

// Watches the turns of the GUI thread's main loop. GLib prepares every source
// of the default context once per turn; this source does nothing but note
// the time and ask the loop to wake within 2 ms, so an idle loop turns at
// least that often and a longer gap means the GUI thread was held up.
class LoopProbe {
public:
    void Attach()
    {
        static GSourceFuncs funcs
            = {&LoopProbe::Prepare, &LoopProbe::Check, &LoopProbe::Dispatch, nullptr, nullptr, nullptr};
        m_source = g_source_new(&funcs, sizeof(Source));
        reinterpret_cast<Source*>(m_source)->probe = this;
        g_source_attach(m_source, nullptr);
        Begin();
    }
    void Detach()
    {
        g_source_destroy(m_source);
        g_source_unref(m_source);
        m_source = nullptr;
    }

    // A new measurement from now.
    void Begin()
    {
        m_start = m_last = Clock::now();
        m_longestMs = 0;
        m_turns = 0;
    }
    double LongestMs() const { return std::max(m_longestMs, MsBetween(m_last, Clock::now())); }
    long Turns() const { return m_turns; }
    double ElapsedMs() const { return MsBetween(m_start, Clock::now()); }

private:
    struct Source {
        GSource base;
        LoopProbe* probe;
    };
    static gboolean Prepare(GSource* source, gint* timeout)
    {
        reinterpret_cast<Source*>(source)->probe->Turn();
        *timeout = 2;
        return FALSE;
    }
    static gboolean Check(GSource*) { return FALSE; }
    static gboolean Dispatch(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }

    void Turn()
    {
        const Clock::time_point now = Clock::now();
        m_longestMs = std::max(m_longestMs, MsBetween(m_last, now));
        m_last = now;
        ++m_turns;
    }

    GSource* m_source = nullptr;
    Clock::time_point m_start, m_last;
    double m_longestMs = 0;
    long m_turns = 0;
};

class BenchFrame : public ZOR_ConfigMainFrame {
public:
    BenchFrame() : ZOR_ConfigMainFrame(nullptr) {}
    using MainFrame::m_buttonConnect;
    using MainFrame::m_buttonLoadFileManual;
    using MainFrame::m_buttonUpdate;
};

// One figure of the summary.
struct Figure {
    std::string what;
    double longestMs = 0;
    long turns = 0;
    double phaseMs = 0;
    std::string note;
    bool expectedUnder50 = false;
};

// The steps of the benchmark, in order. Each waits for its condition on the
// driving timer's ticks; the figures are taken by the probe meanwhile.
struct Step {
    const char* what;
    std::function<void()> enter;  // once, when the step begins (may be empty)
    std::function<bool()> done;   // checked on every tick (empty: done at once)
};

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        m_scope = std::make_unique<zortest::ScopedPrompts>(m_prompts);
        for (zorsim::ControllerSim* sim : {&m_simConnect, &m_simPortal, &m_simAbort}) {
            std::string error;
            sim->SetPaced(true);
            if (!sim->Start(&error)) {
                std::fprintf(stderr, "zor-bench-session: simulator: %s\n", error.c_str());
                return false;
            }
        }
        // The controller of the "Abbruch" case answers the login and then
        // nothing more: its hardware header never comes.
        zorsim::Faults silent;
        silent.silent_from_command = kComCmdHwInfo;
        m_simAbort.SetFaults(silent);

        BuildSteps();
        m_probe.Attach();
        m_tick.Bind(wxEVT_TIMER, &BenchApp::OnTick, this);
        m_tick.Start(10);
        return true;
    }

    int OnExit() override
    {
        m_probe.Detach();
        m_portal.reset();  // ends the fake portal, the process this benchmark started
        for (zorsim::ControllerSim* sim : {&m_simConnect, &m_simPortal, &m_simAbort})
            sim->Stop();
        Summary();
        return m_rc;
    }

private:
    // ---- The window ---------------------------------------------------------

    // A new main window whose comm.cfg names `sim` and whose portal is
    // `portal`; its first run opens the simulator's port.
    void OpenWindow(const zorsim::ControllerSim& sim, PortalClient portal)
    {
        zortest::WriteFileBytes(m_home.file("comm.cfg"), sim.Path());
        ZOR_ConfigMainFrame::TestPortal() = std::move(portal);
        m_frame = new BenchFrame;
        m_frame->Show();
    }

    void CloseWindow()
    {
        if (!m_frame)
            return;
        m_frame->Destroy();  // its destructor ends the session
        m_frame = nullptr;
    }

    const Session& S() const { return m_frame->GetSession(); }

    // A click as the toolkit sends it, through the button's own handlers.
    void Click(wxButton* button)
    {
        wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    // ---- Figures ------------------------------------------------------------

    void BeginFigure(const char* what, bool expectedUnder50)
    {
        m_figure = Figure{};
        m_figure.what = what;
        m_figure.expectedUnder50 = expectedUnder50;
        m_probe.Begin();
    }
    void EndFigure(const std::string& note = std::string())
    {
        m_figure.longestMs = m_probe.LongestMs();
        m_figure.turns = m_probe.Turns();
        m_figure.phaseMs = m_probe.ElapsedMs();
        m_figure.note = note;
        m_figures.push_back(m_figure);
    }

    void Summary()
    {
        std::printf(
            "\nThe longest stall of the main window's event loop (the longest gap between two of its turns):\n");
        for (const Figure& f : m_figures) {
            std::printf("  %-62s %7.1f ms   (%6.0f ms, %6ld turns)%s\n", f.what.c_str(), f.longestMs, f.phaseMs,
                        f.turns, f.expectedUnder50 ? (f.longestMs < 50.0 ? "  under 50 ms" : "  OVER 50 ms") : "");
            if (!f.note.empty())
                std::printf("  %-62s %s\n", "", f.note.c_str());
        }
        // What the script answered, by caption, in the order first seen.
        std::vector<std::pair<std::string, int>> answered;
        for (const zortest::ScriptedPrompts::Record& r : m_prompts.records) {
            const std::string what = r.kind == zortest::ScriptedPrompts::Record::MessageBox
                ? "box \"" + r.message.caption + "\""
                : r.kind == zortest::ScriptedPrompts::Record::ModalDialog ? "dialog " + r.dialog
                                                                          : std::string();
            if (what.empty())
                continue;
            auto it = std::find_if(answered.begin(), answered.end(), [&](const auto& a) { return a.first == what; });
            if (it == answered.end())
                answered.emplace_back(what, 1);
            else
                ++it->second;
        }
        for (const auto& [what, count] : answered)
            std::printf("  answered by the script: %s x%d\n", what.c_str(), count);
        if (m_rc != 0)
            std::printf("zor-bench-session: stopped early: %s\n", m_failure.c_str());
    }

    // ---- The steps ----------------------------------------------------------

    void BuildSteps()
    {
        // 1. A connect against the paced simulator, offline, then a 32 KiB
        //    firmware download.
        m_steps.push_back({"the first window's first run",
                           [&] { OpenWindow(m_simConnect, zortest::OfflinePortalClient()); },
                           [&] { return S().RunsStarted() > 0 && !S().RunActive(); }});
        m_steps.push_back(
            {"connect",
             [&] {
                 BeginFigure("connect against the simulator (paced line, the program's waits)", false);
                 Click(m_frame->m_buttonConnect);
             },
             // The pages are unlocked one per frame after its end.
             [&] { return S().LatestCommand() == LINK_CHECK && !S().RunActive() && m_frame->PagesSettled(); }});
        m_steps.push_back({"the connect's end",
                           [&] {
                               EndFigure();
                               if (!S().State().m_connect_status)
                                   Fail("the connect failed");
                           },
                           {}});
        m_steps.push_back({"the update file chosen",
                           [&] {
                               m_prompts.files.push_back(WriteUpdateFile());
                               Click(m_frame->m_buttonLoadFileManual);
                           },
                           [&] { return S().View().updateEnabled; }});
        m_steps.push_back({"download",
                           [&] {
                               BeginFigure("firmware download of 32 KiB after the connect", false);
                               Click(m_frame->m_buttonUpdate);
                           },
                           [&] { return S().View().downloadRunning; }});
        m_steps.push_back({"the download's end", {}, [&] { return !S().View().downloadRunning; }});
        m_steps.push_back({"the first window closed",
                           [&] {
                               EndFigure();
                               if (!S().State().m_DownloadSuccess)
                                   Fail("the download failed");
                               CloseWindow();
                           },
                           {}});

        // 2. The keep-alive against a portal that takes connections and
        //    never answers. The window asks the fake portal for its news
        //    and goes online; then the portal falls silent, and the user
        //    connects.
        m_steps.push_back(
            {"the portal window online",
             [&] {
                 StartPortal();
                 OpenWindow(m_simPortal, PortalClient(m_portalSettings, m_portalOptions));
             },
             [&] { return S().State().m_OnlineConnectActive && S().RunsStarted() > 0 && !S().RunActive(); }});
        m_steps.push_back({"connect against the silent portal",
                           [&] {
                               if (m_portal->Command(R"({"cmd":"silent","level":"tcp","count":-1})") != "OK")
                                   Fail("the fake portal does not fall silent");
                               Click(m_frame->m_buttonConnect);
                           },
                           // The connect and the portal steps after it have ended
                           // when the first keep-alive run starts.
                           [&] {
                               return S().State().m_connect_status && !S().State().connectSequence
                                   && S().LatestCommand() == LINK_CHECK;
                           }});
        m_steps.push_back({"keep-alive",
                           [&] {
                               m_silentBefore = m_portal->Stat("silent");
                               m_runsBefore = S().RunsStarted();
                               m_phaseStart = Clock::now();
                               BeginFigure("keep-alive against a silent portal (15 s of the minute)", true);
                           },
                           [&] { return MsBetween(m_phaseStart, Clock::now()) >= kKeepAliveMs; }});
        m_steps.push_back({"the portal window closed",
                           [&] {
                               const int silent = m_portal->Stat("silent") - m_silentBefore;
                               const unsigned long runs = static_cast<unsigned long>(S().RunsStarted() - m_runsBefore);
                               EndFigure(std::to_string(silent) + " portal connections taken and never answered, "
                                         + std::to_string(runs) + " runs started");
                               if (silent < 1)
                                   Fail("the window did not ask the portal during the keep-alive");
                               CloseWindow();
                           },
                           {}});

        // 3. "Abbruch" while the connect waits for a controller that stopped
        //    answering after the login.
        m_steps.push_back({"the third window's first run",
                           [&] { OpenWindow(m_simAbort, zortest::OfflinePortalClient()); },
                           [&] { return S().RunsStarted() > 0 && !S().RunActive(); }});
        m_steps.push_back({"connect to the controller that falls silent", [&] { Click(m_frame->m_buttonConnect); },
                           [&] {
                               const std::vector<uint8_t> commands = m_simAbort.Commands();
                               return std::find(commands.begin(), commands.end(), kComCmdHwInfo) != commands.end();
                           }});
        m_steps.push_back({"Abbruch",
                           [&] {
                               if (m_frame->m_buttonConnect->GetLabel() != wxT("Abbruch"))
                                   Fail("the connect button does not offer \"Abbruch\"");
                               BeginFigure("\"Abbruch\" against a controller silent after the login", true);
                               m_phaseStart = Clock::now();
                               Click(m_frame->m_buttonConnect);
                           },
                           [&] { return !S().RunActive() && !S().State().connectSequence; }});
        m_steps.push_back({"the third window closed",
                           [&] {
                               char note[128];
                               std::snprintf(
                                   note, sizeof note,
                                   "the run saw the stop and the failed connect was shown %.0f ms after the click",
                                   MsBetween(m_phaseStart, Clock::now()));
                               EndFigure(note);
                               CloseWindow();
                               m_rc = 0;
                           },
                           {}});
    }

    void OnTick(wxTimerEvent&)
    {
        while (m_next < m_steps.size() || m_entered) {
            if (!m_entered) {
                m_stepStart = Clock::now();
                m_entered = true;
                if (m_steps[m_next].enter)
                    m_steps[m_next].enter();
                if (m_failed)
                    return Finish();
            }
            const Step& step = m_steps[m_next];
            if (step.done && !step.done()) {
                if (MsBetween(m_stepStart, Clock::now()) > kStepLimitMs)
                    Fail(std::string("no end of step: ") + step.what);
                if (m_failed)
                    return Finish();
                return;  // the next tick looks again
            }
            m_entered = false;
            ++m_next;
            if (m_next == m_steps.size())
                return Finish();
        }
    }

    void Fail(const std::string& what)
    {
        if (m_failed)
            return;
        m_failed = true;
        m_failure = what;
        m_rc = 1;
    }

    void Finish()
    {
        m_tick.Stop();
        m_next = m_steps.size();
        m_entered = false;
        CloseWindow();
        ExitMainLoop();
    }

    // The fake portal with the test certificates, and the client settings
    // that reach it; the program's time limits are kept.
    void StartPortal()
    {
        const std::string settingsPath = m_home.file("fake_portal.conf");
        zortest::WriteFileBytes(settingsPath, portaltest::SettingsText(portaltest::SettingsSpec{}));
        m_portal = std::make_unique<portaltest::FakePortal>(settingsPath);
        portaltest::SettingsSpec spec;
        spec.host = m_portal->Host();
        m_portalSettings = portaltest::ParsedSettings(spec);
        m_portalOptions = PortalClientOptions{};
        m_portalOptions.test.ca_file = portaltest::TestCerts().ca();
        m_portalOptions.test.resolve = {"portal.test:" + std::to_string(m_portal->Port()) + ":127.0.0.1"};
        m_portalOptions.test.no_proxy = true;
    }

    // An update file for the simulated controller, newer than its firmware,
    // with an image of 32 KiB.
    std::string WriteUpdateFile()
    {
        FW_Header_t fw = zorsim::DefaultFwHeader();
        fw.FW_Version += 100;
        fw.FW_Offset = kUpdateImageOffset;
        fw.FW_Size = 0x8000;
        std::vector<uint8_t> image(fw.FW_Size);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(i * 13);
        const std::string path = m_home.file("bench.zfw");
        zortest::WriteUpdateFile(path, fw, image);
        return path;
    }

public:
    // The home folder the process runs in (set up by main before the toolkit).
    static inline const zortest::TempDir* s_home = nullptr;

private:
    const zortest::TempDir& m_home = *s_home;
    zortest::ScriptedPrompts m_prompts;
    std::unique_ptr<zortest::ScopedPrompts> m_scope;
    zorsim::ControllerSim m_simConnect, m_simPortal, m_simAbort;
    std::unique_ptr<portaltest::FakePortal> m_portal;
    PortalSettings m_portalSettings;
    PortalClientOptions m_portalOptions;
    BenchFrame* m_frame = nullptr;
    LoopProbe m_probe;
    wxTimer m_tick;

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_entered = false;
    Clock::time_point m_stepStart;
    Clock::time_point m_phaseStart;
    int m_silentBefore = 0;
    std::uint64_t m_runsBefore = 0;

    Figure m_figure;
    std::vector<Figure> m_figures;
    bool m_failed = false;
    std::string m_failure = "not finished";
    int m_rc = 1;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // A temporary home before the toolkit starts, so that neither the
    // program nor GTK reads or writes anything of the user's.
    zortest::TempDir home("zor_bench_home");
    zortest::EnvGuard env;
    env.SetHome(home.path());
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.Set(xdg, nullptr);
    BenchApp::s_home = &home;

    std::printf(
        "Main window against the controller simulator on a paced line (115200 baud after the login), the "
        "program's waits;\nportal: a closed port on this machine (offline), or the fake portal with the program's time "
        "limits\n");
    std::fflush(stdout);
    return wxEntry(argc, argv);
}
