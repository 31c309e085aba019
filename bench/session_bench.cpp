// How responsive the main window stays while its worker talks to the
// controller: the longest gap between two ticks of a 5 ms timer on the GUI
// thread during a whole connect (the login at 9600 baud, the switch to
// 115200, the headers and the record read twice) and during a 32 KiB
// firmware download, against the simulated controller on a line that takes
// its wire time. The session runs with the design's waits. The window's
// news request goes to a closed port on this machine (no network, no name
// lookup), so the window works offline as without a network. Run it under
// Xvfb (it shows the window); it prints figures only.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/zor-bench-session

#include "ControllerSim.h"
#include "OfflinePortal.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "TestUpdateFile.h"
#include "ZOR_ConfigMainFrame.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class BenchFrame : public ZOR_ConfigMainFrame {
public:
    BenchFrame() : ZOR_ConfigMainFrame(nullptr) {}
    using MainFrame::m_buttonConnect;
    using MainFrame::m_textCtrlFile;
};

// The gaps between ticks of one phase.
struct Phase {
    const char* name = "";
    Clock::time_point start;
    Clock::time_point last;
    double longestGapMs = 0;
    long ticks = 0;

    void Begin(const char* n)
    {
        name = n;
        start = last = Clock::now();
        longestGapMs = 0;
        ticks = 0;
    }
    void Tick()
    {
        const Clock::time_point now = Clock::now();
        longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        ++ticks;
    }
    void Report() const
    {
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%-22s %8.0f ms   ticks %5ld (every %5.1f ms)   longest gap between ticks %6.1f ms\n", name,
                    total, ticks, ticks ? total / ticks : 0.0, longestGapMs);
    }
};

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        m_env.SetHome(m_home.path());
        m_prompts.onMessage = [](const PromptMessage&) { return PromptAnswer::Ok; };
        m_scope = std::make_unique<zortest::ScopedPrompts>(m_prompts);

        std::string error;
        m_sim.SetPaced(true);
        if (!m_sim.Start(&error)) {
            std::fprintf(stderr, "zor-bench-session: simulator: %s\n", error.c_str());
            return false;
        }
        zortest::WriteFileBytes(m_home.file("comm.cfg"), m_sim.Path());
        WriteUpdateFile();

        ZOR_ConfigMainFrame::TestPortal() = zortest::OfflinePortalClient();
        m_frame = new BenchFrame;
        m_frame->Show();
        m_tick.Bind(wxEVT_TIMER, &BenchApp::OnTick, this);
        m_tick.Start(5);
        return true;
    }

    int OnExit() override
    {
        m_sim.Stop();
        return m_rc;
    }

private:
    enum class Step { FirstRun, Connect, Download, Done };

    void WriteUpdateFile()
    {
        m_fw = zorsim::DefaultFwHeader();
        m_fw.FW_Size = 0x8000;
        std::vector<uint8_t> image(0x8000);
        for (int i = 0; i < 0x8000; ++i)
            image[i] = static_cast<uint8_t>(i * 13);
        zortest::WriteUpdateFile(m_home.file("bench.zfw"), m_fw, image);
    }

    void OnTick(wxTimerEvent&)
    {
        m_phase.Tick();
        switch (m_step) {
        case Step::FirstRun:
            if (m_frame->IsRunActive())
                return;
            m_step = Step::Connect;
            m_phase.Begin("connect");
            {
                wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, m_frame->m_buttonConnect->GetId());
                click.SetEventObject(m_frame->m_buttonConnect);
                m_frame->m_buttonConnect->GetEventHandler()->ProcessEvent(click);
            }
            return;
        case Step::Connect: {
            const auto* run = m_frame->LatestRun();
            if (m_frame->IsRunActive() || run->state.command != LINK_CHECK)
                return;
            m_phase.Report();
            if (!m_frame->m_connect_status) {
                Fail("the connect failed");
                return;
            }
            m_frame->m_timer->Stop(); // no keep-alive runs in the download's figures
            m_step = Step::Download;
            m_phase.Begin("download 32 KiB");
            m_frame->m_textCtrlFile->SetValue(wxString::FromUTF8(m_home.file("bench.zfw")));
            m_frame->m_FW_FileheaderFile = m_fw;
            m_frame->StartThreadJob(WRITE_FILE);
            return;
        }
        case Step::Download:
            if (m_frame->IsRunActive())
                return;
            m_phase.Report();
            if (m_frame->m_CommandResult != WRITE_FILE_DONE)
                Fail("the download failed");
            else
                Finish(0);
            return;
        case Step::Done:
            return;
        }
    }

    void Fail(const char* what)
    {
        std::fprintf(stderr, "zor-bench-session: %s\n", what);
        Finish(1);
    }

    void Finish(int rc)
    {
        m_rc = rc;
        m_step = Step::Done;
        m_tick.Stop();
        m_frame->m_timer->Stop();
        m_frame->Destroy();
    }

    zortest::TempDir m_home{"zor_bench_home"};
    zortest::EnvGuard m_env;
    zortest::ScriptedPrompts m_prompts;
    std::unique_ptr<zortest::ScopedPrompts> m_scope;
    zorsim::ControllerSim m_sim;
    FW_Header_t m_fw{};
    BenchFrame* m_frame = nullptr;
    wxTimer m_tick;
    Phase m_phase;
    Step m_step = Step::FirstRun;
    int m_rc = 1;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    std::printf("Main window on a paced line (115200 baud after the login), design waits; GUI timer every 5 ms\n");
    std::printf("Portal: a closed port on this machine (no network), the window works offline\n");
    return wxEntry(argc, argv);
}
