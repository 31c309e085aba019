// Entry point of the GUI test programs: starts the toolkit without running
// its main loop, makes any wx assertion a test failure and any GTK critical
// fatal, then runs the tests.
#include "GuiTestSupport.h"
#include "OfflinePortal.h"
#include "UserPrompts.h"
#include "ZOR_ConfigMainFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include <glib.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> g_wxAssertions{0};

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void FailOnWxAssert(const wxString& file, int line, const wxString& func,
                    const wxString& cond, const wxString& msg)
{
    ++g_wxAssertions;
    std::fprintf(stderr, "wx assertion at %s:%d in %s: %s %s\n",
                 static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(cond.utf8_str()),
                 static_cast<const char*>(msg.utf8_str()));
    ADD_FAILURE_AT(static_cast<const char*>(file.utf8_str()), line)
        << "wx assertion: " << cond.utf8_str() << " " << msg.utf8_str();
}

// Reported again after each test, so the failing test carries the blame
// even when the assertion came from another thread or an idle handler.
class AssertionListener : public testing::EmptyTestEventListener {
    int m_seen = 0;
    void OnTestEnd(const testing::TestInfo&) override
    {
        const int now = g_wxAssertions.load();
        if (now != m_seen) {
            std::fprintf(stderr, "%d wx assertion(s) during this test\n", now - m_seen);
            m_seen = now;
        }
    }
};

// Installed unless a test installs its own: any box, picker, dialog or
// process end that a test did not script fails it, and nothing modal opens.
class UnscriptedPrompts : public UserPrompts {
public:
    PromptAnswer Message(const PromptMessage& m) override
    {
        ADD_FAILURE() << "unscripted message box [" << m.caption << "] " << m.text;
        return m.buttons == PromptButtons::Ok ? PromptAnswer::Ok
             : m.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    std::optional<std::string> File(const PromptFile& r) override
    {
        ADD_FAILURE() << "unscripted file picker: " << r.message;
        return std::nullopt;
    }
    int Modal(PromptDialog& d) override
    {
        ADD_FAILURE() << "unscripted modal dialog " << d.Name();
        return wxID_CANCEL;
    }
    void EndProcess(int exitCode) override { ADD_FAILURE() << "unscripted process end, code " << exitCode; }
};

// No real modal dialog opens in a test: one that a test did not allow with
// ZorAllowModal (a message box or file picker shown past the seam, or a
// dialog of ours run without the test asking for it) fails the test and is
// refused at once, answering Cancel, so no test waits for a click.
class RefuseModalDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (ZorModalAllowed())
            return wxID_NONE;
        ADD_FAILURE() << "a modal dialog opened: " << dialog->GetClassInfo()->GetClassName() << " '"
                      << dialog->GetTitle().utf8_str() << "'";
        return wxID_CANCEL;
    }
};

}  // namespace

// A test program that needs another application class (the start-up test
// uses the program's own) defines this function; the default is a bare wxApp.
__attribute__((weak)) wxApp* ZorCreateTestApp()
{
    return new GuiTestApp;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    static UnscriptedPrompts unscripted;
    SetPrompts(&unscripted);
    static RefuseModalDialogs refuseModal;
    refuseModal.Register();
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
    wxSetAssertHandler(FailOnWxAssert);
    testing::UnitTest::GetInstance()->listeners().Append(new AssertionListener);

    // No window of a test reaches out to the network: unless a test hands
    // in its own portal client, the portal's name leads to a closed port on
    // this machine, so every request fails at once, as without a network.
    ZOR_ConfigMainFrame::TestPortal() = zortest::OfflinePortalClient();

    wxApp::SetInstance(ZorCreateTestApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 2;
    }
    // An active event loop lets wxYield and modal dialogs work without the
    // application's main loop.
    wxEventLoopBase* loop = wxTheApp->GetTraits()->CreateEventLoop();
    wxEventLoopBase::SetActive(loop);

    int rc = 1;
    if (wxTheApp->CallOnInit()) {
        rc = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    } else {
        std::fprintf(stderr, "OnInit failed\n");
    }
    ZorDestroyTopWindows();
    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxEntryCleanup();
    if (g_wxAssertions.load() != 0 && rc == 0)
        rc = 1;
    return rc;
}
