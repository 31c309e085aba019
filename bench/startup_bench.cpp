// Start-up figures: how long the main window takes to appear, beside a bare
// toolkit frame of the same size. Run it under a display (Xvfb will do):
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/zor-bench-startup [--runs N]
//
// Every figure comes from a fresh process, as at a real start: the program
// starts itself once per run and variant (--child VARIANT) and reads back
// what the child measured. Variants:
//   program  the program's start: image handlers, ZOR_ConfigMainFrame, icon, show
//   layout   the same with the bare layout class MainFrame
//   bare     a wxFrame of the main window's start size, nothing in it
// "Drawn" is the end of the first complete drawing of the window's contents.
// Once drawn, each further page of the notebook is shown in turn, as by the
// user's first click on its tab; its figure runs from the switch to the end
// of the window's next drawing.
// The program's start includes its news request to the portal; here the
// portal's name leads to a closed port on this machine, so the request
// fails at once, as without a network (no name lookup), and the window
// starts offline. The children run in a temporary home of their own, whose
// comm.cfg names a pseudo-terminal (the first run opens it, as it opens a
// plugged-in adapter), and with a scripted prompter: no box waits for a
// click, and the user's own home is not touched. Prints figures only.
#include "code_de.h"
#include "OfflinePortal.h"
#include "Resources.h"
#include "ScriptedPrompts.h"
#include "ToolHome.h"
#include "ZOR_ConfigMainFrame.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/notebook.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsSinceEpoch(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// ---------------------------------------------------------------------------
// Child: one start, measured from inside.
// ---------------------------------------------------------------------------

class ChildApp : public wxApp {
public:
    ChildApp(std::string variant, wxSize size) : m_variant(std::move(variant)), m_size(size) {}

    bool OnInit() override
    {
        m_t0 = Clock::now();
        m_scope = std::make_unique<zortest::ScopedPrompts>(m_prompts);
        wxLogNull noLog;
        wxInitAllImageHandlers();
        Mark("handlers");

        wxString title = wxT("Velorin");
        const long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL;
        if (m_variant == "program") {
            // The program's portal settings are read and its news request
            // is made as at a real start, against a closed local port.
            ZOR_ConfigMainFrame::TestPortal() = zortest::OfflinePortalClient();
            m_frame = new ZOR_ConfigMainFrame(NULL);
        } else if (m_variant == "layout")
            m_frame = new MainFrame(NULL, wxID_ANY, title, wxDefaultPosition, wxSize(1074, 780), style);
        else
            m_frame = new wxFrame(NULL, wxID_ANY, title, wxDefaultPosition, m_size, style);
        Mark("construct");

        m_frame->SetIcon(GetFrameIcon());
        Mark("icon");

        SetTopWindow(m_frame);
        g_signal_connect_after(m_frame->GetHandle(), "draw", G_CALLBACK(&ChildApp::AfterDraw), this);
        m_frame->Show(true);
        Mark("show");
        return true;
    }

private:
    void Mark(const char* phase)
    {
        m_marks.emplace_back(phase, std::chrono::duration<double, std::milli>(Clock::now() - m_t0).count());
    }

    static gboolean AfterDraw(GtkWidget*, cairo_t*, gpointer self)
    {
        static_cast<ChildApp*>(self)->Drawn();
        return FALSE;
    }

    void Drawn()
    {
        if (m_pageShownAt) {
            PageDrawn();
            return;
        }
        if (m_done)
            return;
        m_done = true;
        Mark("drawn");
        for (const auto& [phase, ms] : m_marks)
            std::printf("%s %.3f\n", phase.c_str(), ms);
        std::printf("drawn_at %.3f\n", MsSinceEpoch(Clock::now()));
        const wxSize size = m_frame->GetSize();
        std::printf("size %d %d\n", size.x, size.y);
        using Record = zortest::ScriptedPrompts::Record;
        for (const Record& r : m_prompts.records) {
            const std::string what = r.kind == Record::MessageBox ? "box " + r.message.caption
                : r.kind == Record::ModalDialog                   ? "dialog " + r.dialog
                : r.kind == Record::FilePicker                    ? "file picker"
                                                                  : "process end";
            std::printf("prompt %s\n", what.c_str());
        }
        m_book = FindNotebook(m_frame);
        CallAfter([this] { ShowNextPage(); });
    }

    // The first showing of each further page, as by the user's first click
    // on its tab: from the switch to the end of the window's next drawing.
    // Then the figures measured once the window is up, and the end.
    void ShowNextPage()
    {
        if (m_book && m_page + 1 < m_book->GetPageCount()) {
            ++m_page;
            m_pageShownAt = Clock::now();
            m_book->SetSelection(m_page);
            return;
        }
        MeasureAfterwards();
        std::fflush(stdout);
        m_frame->Destroy();
    }

    void PageDrawn()
    {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - *m_pageShownAt).count();
        std::printf("page%zu %.3f\n", m_page + 1, ms);
        m_pageShownAt.reset();
        CallAfter([this] { ShowNextPage(); });
    }

    static wxNotebook* FindNotebook(wxWindow* w)
    {
        if (auto* book = dynamic_cast<wxNotebook*>(w))
            return book;
        for (wxWindow* child : w->GetChildren())
            if (wxNotebook* book = FindNotebook(child))
                return book;
        return nullptr;
    }

    // What single steps of the start cost, measured once the window is up:
    // a layout pass of the whole window from scratch (every control measured
    // again, every sizer, every page) and the decoding of the two images
    // built into the program.
    void MeasureAfterwards()
    {
        auto ms = [](Clock::time_point since) {
            return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
        };
        Clock::time_point t = Clock::now();
        LayOutAll(m_frame);
        std::printf("relayout %.3f\n", ms(t));
        t = Clock::now();
        const wxBitmap logo = _wxGetBitmapFromMemory(logo_jpg_c, static_cast<int>(logo_jpg_c_len));
        std::printf("logo %.3f\n", ms(t));
        t = Clock::now();
        const wxIcon icon = GetFrameIcon();
        std::printf("icondecode %.3f\n", ms(t));
        if (!logo.IsOk() || !icon.IsOk())
            std::fprintf(stderr, "zor-bench-startup: an image did not decode\n");
    }

    // Forgets every window's measured size, then lays out every window
    // that has a sizer: a layout pass from scratch.
    static void LayOutAll(wxWindow* w)
    {
        ForgetSizes(w);
        LayOut(w);
    }

    static void ForgetSizes(wxWindow* w)
    {
        w->InvalidateBestSize();
        for (wxWindow* child : w->GetChildren())
            ForgetSizes(child);
    }

    static void LayOut(wxWindow* w)
    {
        if (w->GetSizer())
            w->Layout();
        for (wxWindow* child : w->GetChildren())
            LayOut(child);
    }

    std::string m_variant;
    wxSize m_size;
    // Whatever box or dialog the start brings is answered at once.
    zortest::ScriptedPrompts m_prompts;
    std::unique_ptr<zortest::ScopedPrompts> m_scope;
    wxFrame* m_frame = nullptr;
    Clock::time_point m_t0;
    std::vector<std::pair<std::string, double>> m_marks;
    bool m_done = false;
    wxNotebook* m_book = nullptr;
    size_t m_page = 0;
    std::optional<Clock::time_point> m_pageShownAt;
};

int RunChild(int argc, char** argv, const std::string& variant, wxSize size)
{
    wxApp::SetInstance(new ChildApp(variant, size));
    return wxEntry(argc, argv);
}

// ---------------------------------------------------------------------------
// Parent: starts the children and prints the figures.
// ---------------------------------------------------------------------------

struct Run {
    std::map<std::string, double> ms;  // phase -> ms since OnInit; "launch" -> ms since the start of the process
    int width = 0;
    int height = 0;
    std::vector<std::string> prompts;  // boxes and dialogs the start brought up
};

bool StartChild(const std::string& self, const std::string& variant, wxSize size, Run& run)
{
    const std::string cmd = "'" + self + "' --child " + variant + " " + std::to_string(size.x) + " "
        + std::to_string(size.y) + " 2>/dev/null";
    const double launched = MsSinceEpoch(Clock::now());
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char name[64];
    double value = 0;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        int w = 0;
        int h = 0;
        if (std::sscanf(line, "size %d %d", &w, &h) == 2) {
            run.width = w;
            run.height = h;
        } else if (std::strncmp(line, "prompt ", 7) == 0) {
            run.prompts.emplace_back(line + 7, std::strcspn(line + 7, "\n"));
        } else if (std::sscanf(line, "%63s %lf", name, &value) == 2) {
            if (std::strcmp(name, "drawn_at") == 0)
                run.ms["launch"] = value - launched;
            else
                run.ms[name] = value;
        }
    }
    return pclose(p) == 0 && run.ms.count("drawn") == 1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Figure(const std::vector<Run>& runs, const std::string& phase, const char* from = nullptr)
{
    std::vector<double> v;
    for (const Run& r : runs) {
        const auto it = r.ms.find(phase);
        if (it == r.ms.end())
            return "-";
        double base = 0;
        if (from) {
            const auto b = r.ms.find(from);
            if (b == r.ms.end())
                return "-";
            base = b->second;
        }
        v.push_back(it->second - base);
    }
    if (v.empty())
        return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%7.1f (%6.1f)", Median(v), *std::min_element(v.begin(), v.end()));
    return buf;
}

// A pseudo-terminal that stays open while the benchmark runs: the port that
// comm.cfg names.
class PseudoTerminal {
public:
    PseudoTerminal() : m_master(posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            if (const char* name = ptsname(m_master))
                m_path = name;
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            close(m_master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    const std::string& Path() const { return m_path; }

private:
    int m_master;
    std::string m_path;
};

int RunParent(int runs)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::fprintf(stderr, "zor-bench-startup: cannot find its own program file\n");
        return 1;
    }
    self[n] = '\0';

    // The children inherit the temporary home.
    zortest::ToolHome home("zor_bench_home");
    PseudoTerminal port;
    if (port.Path().empty()) {
        std::fprintf(stderr, "zor-bench-startup: no pseudo-terminal for the port\n");
        return 1;
    }
    zortest::WriteFileBytes(home.dir().file("comm.cfg"), port.Path());

    // The program's start size first: the bare frame gets the same.
    Run probe;
    if (!StartChild(self, "program", wxSize(0, 0), probe)) {
        std::fprintf(stderr, "zor-bench-startup: the window did not appear (no display?)\n");
        return 1;
    }
    const wxSize size(probe.width, probe.height);

    const char* const variants[] = {"program", "layout", "bare"};
    std::map<std::string, std::vector<Run>> results;
    for (int i = 0; i < runs; ++i) {
        for (const char* v : variants) {
            Run r;
            if (!StartChild(self, v, size, r)) {
                std::fprintf(stderr, "zor-bench-startup: run %d of %s failed\n", i + 1, v);
                return 1;
            }
            results[v].push_back(r);
        }
    }

    std::printf("Start-up of the main window (%d x %d) beside a bare frame of the same size\n", size.x, size.y);
    std::printf("%d fresh processes each; median (minimum) in ms\n", runs);
    std::printf("The news request goes to a closed port on this machine: no network, the window starts offline\n");
    std::map<std::string, int> prompts;
    for (const auto& [variant, list] : results)
        for (const Run& r : list)
            for (const std::string& p : r.prompts)
                ++prompts[variant + ": \"" + p + "\""];
    for (const auto& [what, count] : prompts)
        std::printf("Answered at once, no wait in the figures: %s in %d of %d starts\n", what.c_str(), count, runs);
    std::printf("\n");
    std::printf("%-30s %-17s %-17s %-17s\n", "", "program", "layout only", "bare frame");
    struct Row {
        const char* label;
        const char* phase;
        const char* from;
    };
    const Row rows[] = {
        {"process start -> drawn", "launch", nullptr},
        {"OnInit -> drawn", "drawn", nullptr},
        {"  image handlers", "handlers", nullptr},
        {"  construct the window", "construct", "handlers"},
        {"  icon", "icon", "construct"},
        {"  show", "show", "icon"},
        {"  show -> first drawing done", "drawn", "show"},
        {"first showing of a page:", "", nullptr},
        {"  page 2", "page2", nullptr},
        {"  page 3", "page3", nullptr},
        {"  page 4", "page4", nullptr},
        {"  page 5", "page5", nullptr},
        {"afterwards, once each:", "", nullptr},
        {"  lay out, all sizes anew", "relayout", nullptr},
        {"  decode the logo (PNG)", "logo", nullptr},
        {"  decode the icon (PNG)", "icondecode", nullptr},
    };
    for (const Row& row : rows) {
        std::printf("%-30s", row.label);
        if (*row.phase == '\0') {
            std::printf("\n");
            continue;
        }
        for (const char* v : variants)
            std::printf(" %-17s", Figure(results[v], row.phase, row.from).c_str());
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        const std::string variant = argv[2];
        const wxSize size(std::atoi(argv[3]), std::atoi(argv[4]));
        int childArgc = 1;
        return RunChild(childArgc, argv, variant, size);
    }
    int runs = 7;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    return RunParent(runs);
}
