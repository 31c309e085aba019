// The main window's side of the user's commands: every control and menu
// item of the session reaches it, the controls show what the session
// decided, the COM-port dialogs, the about box, a write the tool does not
// suit, exit, and a firmware download that the window lets nothing cut off.
// What the session decides is tested without a window in
// tests/core/session/test_session_commands.cpp.
#include "SessionTestSupport.h"
#include "SimUpdate.h"

#include "ConfigDialogComm.h"
#include "PortalLinks.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/menu.h>
#include <wx/timer.h>

using namespace sessiontest;

namespace {

// Shared by the consent of a first run without comm.cfg and by the data protection button. The
// port dialog test also tells the consent from the offline notice by this text.
const char* const kConsentCaption = "Achtung: Datenschutz";

// The modeless COM-port dialogs that are open.
std::vector<ConfigDialogComm*> OpenPortDialogs()
{
    // Walks the toolkit's own list of top-level windows, so a dialog is found however it was
    // opened. The result holds plain pointers that are good only until events are pumped after a
    // Destroy().
    std::vector<ConfigDialogComm*> out;
    for (wxWindow* w : wxTopLevelWindows) {
        // Destroy() on a top-level window is deferred, so a dialog stays in the list for a while
        // after it was told to go. Without the IsBeingDeleted() test it would still count as open.
        if (auto* d = dynamic_cast<ConfigDialogComm*>(w); d && d->IsShown() && !w->IsBeingDeleted())
            out.push_back(d);
    }
    return out;
}

// A session object that holds the port, as another program would.
std::unique_ptr<ComThread> Hold(const std::string& path)
{
    auto c = std::make_unique<ComThread>(9600, path.c_str(), nullptr);
    // A result of 1 means the port was opened. A failure is reported with the system's error text,
    // but the object is returned all the same, so the caller need not expect null.
    EXPECT_EQ(c->ComOpen(), 1) << ser_error_text(c->LastSystemError());
    return c;
}

// Opens every address it is given, and notes it; installed for its life.
class RecordingLauncher : public BrowserLauncher {
public:
    // The initializer reads the launcher in use before the body replaces it. Two of these must end
    // in the reverse order of their making, or the wrong launcher is put back.
    RecordingLauncher() : m_saved(GetBrowserLauncher()) { SetBrowserLauncher(this); }
    ~RecordingLauncher() override { SetBrowserLauncher(m_saved); }
    // A copy would restore the saved launcher in its own destructor, while the first object still
    // counts on being installed.
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    // Notes the address and reports success, so the session goes on as if a browser had opened,
    // though none is started.
    bool OpenAddress(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;

private:
    // Not owned: it has to outlive this object, whose destructor installs it again.
    BrowserLauncher* m_saved;
};

std::string Text(const wxTextCtrl* t)
{
    return U8(t->GetValue());
}

// Adds to the session fixture the user's acts as events, two ways to bring the window to a known
// state, and the comparison of the controls with the session's view. A test first builds the
// window with one of the two Build methods or by hand, since the acts use `f` without a check.
class Commands : public SessionTest {
protected:
    void Menu(int position)
    {
        // Looks the id up by position, so the tests depend on the order of the File menu: 0 loads
        // parameters, 1 saves them, 2 exits.
        wxMenuItem* item = f->m_menuFile->FindItemByPosition(position);
        ZorSendEvent(f, nullptr, wxEVT_COMMAND_MENU_SELECTED, item->GetId());
    }
    void MenuBarItem(const char* menuTitle, int position)
    {
        // The title is given as UTF-8 with its accelerator mark. It must name a menu of the bar,
        // and the position an item in it, as neither lookup is checked.
        wxMenuBar* bar = f->MenuBar();
        wxMenu* menu = bar->GetMenu(bar->FindMenu(wxString::FromUTF8(menuTitle)));
        ZorSendEvent(f, nullptr, wxEVT_COMMAND_MENU_SELECTED, menu->FindItemByPosition(position)->GetId());
    }
    // The keep-alive timer's event, as the window's timer sends it.
    void TimerFires()
    {
        // The timer is never started; it lends the event its id, by which the window's handler is
        // chosen. ProcessEvent() returns after the handler has run, so a local timer lives long
        // enough.
        wxTimer timer(f, TIMER_EVENT_ID);
        wxTimerEvent ev(timer);
        f->GetEventHandler()->ProcessEvent(ev);
    }
    void Tick(wxWindow* box, bool ticked)
    {
        // SetValue() changes the box without sending an event, so the click event is sent
        // separately. The value comes first because a handler may read it from the box.
        static_cast<wxCheckBox*>(box)->SetValue(ticked);
        ZorSendEvent(f, box, wxEVT_COMMAND_CHECKBOX_CLICKED);
    }

    // A window offline (its news box answered), its first run ended; with
    // `sim` it has opened the simulator's port.
    void BuildOffline(bool withSim = true)
    {
        // comm.cfg has to be there before the window is built, as the first run looks for the port
        // and would otherwise ask for consent and open the port dialog.
        if (withSim)
            PointAt(sim);
        Build();
        // The news probe runs beside the first run and may end after it, so an idle session does
        // not yet mean that the offline state is known.
        ASSERT_TRUE(PumpUntil([&] { return f->GetSession().State().m_NoInternet; })) << "the news answer";
        // Drops the boxes of the start, because the tests compare the exact list of boxes that
        // their own act brought up.
        prompts.Clear();
    }

    // A window online (a portal without news that then answers nothing),
    // connected to the simulator and idle between two keep-alive runs.
    void BuildOnlineAndConnect()
    {
        // Set before the window is built, since the news probe belongs to its start. SetUp() and
        // TearDown() reset the hooks, so the answer does not reach another test.
        ZOR_ConfigMainFrame::TestStartHooks().newsAnswer = "<no news>";
        PointAt(sim);
        // Build() is not used here: it scripts an answer for the offline notice, which an online
        // window does not show.
        f = new SessionFrame;
        ASSERT_TRUE(WaitHandled());
        ASSERT_TRUE(f->GetSession().State().m_OnlineConnectActive);
        Click(f->m_buttonConnect);
        // The connect status can be set while the sequence still has a run to do. Waiting for
        // Idle() too lets the caller begin between two keep-alive runs.
        ASSERT_TRUE(PumpUntil([&] { return f->GetSession().State().m_connect_status && Idle(); }));
    }
    // No run, no portal request, and no timed run due.
    bool Idle() const { return f->GetSession().Idle() && f->GetSession().State().m_Command == DONE; }

    // The controls the session touches show its view.
    void ExpectControlsShowTheView()
    {
        // Expects the controls to have been brought up to date, so it is called when the event
        // loop has settled.
        const SessionView& v = f->GetSession().View();
        // The view's flags for reading, writing, file loading, data protection and the File menu
        // do not take a download into account; the window adds that. With readEnabled true and
        // downloadRunning true the read button must be disabled. Connect, update and register are
        // compared with the view's flags alone.
        const bool blocked = v.downloadRunning;
        EXPECT_EQ(Label(f->m_buttonConnect), v.connect.label);
        EXPECT_EQ(f->m_buttonConnect->IsEnabled(), v.connect.enabled);
        EXPECT_EQ(f->m_buttonRead->IsEnabled(), v.readEnabled && !blocked);
        EXPECT_EQ(f->m_buttonWrite->IsEnabled(), v.writeEnabled && !blocked);
        EXPECT_EQ(f->m_buttonLoadFileManual->IsEnabled(), v.loadFileEnabled && !blocked);
        EXPECT_EQ(f->m_buttonDataProtect->IsEnabled(), v.dataProtectEnabled && !blocked);
        for (int position : {0, 1, 2})
            EXPECT_EQ(f->m_menuFile->FindItemByPosition(position)->IsEnabled(), v.fileMenusEnabled && !blocked);
        EXPECT_EQ(Text(f->m_textCtrlStatusSmall), v.statusSmall.text);
        EXPECT_EQ(Text(f->m_textCtrlStatus), v.status.text);
        EXPECT_EQ(Text(f->m_textCtrlInfo_U), v.info.text);
        EXPECT_EQ(f->m_gaugeProcessing->GetValue(), v.gauge);
        EXPECT_EQ(Text(f->m_textCtrlSerialNr), v.serialNr);
        EXPECT_EQ(Text(f->m_textCtrlType), v.type);
        EXPECT_EQ(Text(f->m_textCtrlFWVersion), v.fwVersion);
        EXPECT_EQ(Text(f->m_textCtrlVersionU), v.versionU.text);
        EXPECT_EQ(Text(f->m_textCtrlSerialU), v.serialU);
        EXPECT_EQ(Text(f->m_textCtrlFwType), v.fwType);
        EXPECT_EQ(Text(f->m_textCtrlVersionActual), v.versionActual);
        EXPECT_EQ(Text(f->m_textCtrlVersionAvail), v.versionAvail.text);
        EXPECT_EQ(Text(f->m_textCtrlFile), v.file);
        EXPECT_EQ(f->m_buttonUpdate->IsEnabled(), v.updateEnabled);
        EXPECT_EQ(f->m_buttonRegisterUpdateOnline->IsEnabled(), v.registerEnabled);
        EXPECT_EQ(f->m_checkBoxPreserveConfig->GetValue(), v.preserveChecked);
        EXPECT_EQ(f->m_checkBoxPreserveConfig->IsEnabled(), v.preserveEnabled);
        EXPECT_EQ(f->m_checkBoxForceRecoverFirmware->GetValue(), v.recoveryChecked);
        EXPECT_EQ(f->m_hyperlinkMailTo->IsShown(), v.mailVisible);
        EXPECT_EQ(f->m_hyperlinkMailTo->IsEnabled(), v.mailEnabled);
    }

    // An update file for the simulated controller, newer than its firmware.
    std::string WriteUpdateFile(std::size_t size)
    {
        // Hands `image` to the writer, so that the test can compare what was flashed with what the
        // file holds. Call this before FlashedImage().
        return zortest::WriteNewerSimUpdate(home.file("fw.zfw"), size, image);
    }
    std::vector<uint8_t> FlashedImage() const
    {
        // Reads back as many bytes as `image` has, which is none until WriteUpdateFile() has run.
        return zortest::FlashedSimImage(sim, image.size());
    }

    std::vector<uint8_t> image;
};

// ---------------------------------------------------------------------------
// Every control and menu item reaches the session
// ---------------------------------------------------------------------------

TEST_F(Commands, EachControlAndMenuItemReachesTheSessionAndTheControlsShowItsView)
{
    // Each row acts on one control, checks at once that the session took the command, then lets
    // the event loop finish it. The window stays the same throughout, so a later row starts from
    // what the earlier ones left.
    BuildOnlineAndConnect();
    ExpectControlsShowTheView();
    const Session& s = f->GetSession();
    RecordingLauncher launcher;
    // 0x2000 is 8192 bytes. The file is written up front; its name is queued for the file picker
    // by the row that loads it.
    const std::string updateFile = WriteUpdateFile(0x2000);

    // The functions capture the test's locals by reference, so `s`, `runs`, `launcher` and
    // `updateFile` must be declared before the table and outlive it.
    struct Row {
        const char* name;
        std::function<void()> act;
        std::function<bool()> reached;  // looked at right after the act
        std::function<bool()> settled;  // the event loop runs until this holds
    };
    // Number of runs started before a timer event. A higher number afterwards proves a new run
    // even if that run has already ended, which RunActive() could not tell.
    std::uint64_t runs = 0;
    // The order matters. The update file is loaded before the update button is clicked, the update
    // page is left after it was shown, and recovery mode comes after the preserve box was ticked,
    // so that finding the box unticked shows a change.
    const Row rows[] = {
        {"Verbinden", [&] { Click(f->m_buttonConnect); },
         [&] { return s.ActiveCommand() == LOGIN_TARGET && Label(f->m_buttonConnect) == "Abbruch"; },
         [&] { return s.State().m_connect_status && Idle(); }},
        {"lese Werte", [&] { Click(f->m_buttonRead); },
         [&] { return s.ActiveCommand() == READ_EEPROM && Text(f->m_textCtrlStatusSmall) == "read..."; },
         [&] { return s.LatestCommand() == READ_EEPROM && s.Idle(); }},
        {"schreibe Werte", [&] { Click(f->m_buttonWrite); },
         [&] { return s.ActiveCommand() == WRITE_EEPROM && Text(f->m_textCtrlStatusSmall) == "write..."; },
         [&] { return s.LatestCommand() == WRITE_EEPROM && s.Idle(); }},
        // Each expiry logs the device in first (the portal gave no key).
        {"the keep-alive timer",
         [&] {
             // Taken before the event: the handler may start the run at once, and a later reading
             // would include it.
             runs = s.RunsStarted();
             TimerFires();
         },
         [&] { return s.State().loginInFlight || s.RunsStarted() > runs; },
         [&] { return s.RunsStarted() > runs && s.LatestCommand() == LINK_CHECK && Idle(); }},
        {"the \"Update\" page, then the timer",
         [&] {
             // The page is chosen before the timer fires, so this expiry ends in TRY_ONLINE_UPDATE
             // where the row before ended in LINK_CHECK.
             runs = s.RunsStarted();
             f->m_notebook->SetSelection(ZOR_ConfigMainFrame::kUpdatePage);
             TimerFires();
         },
         [&] { return (s.State().loginInFlight || s.RunsStarted() > runs) && s.State().m_OnlineUpdateActive; },
         [&] { return s.LatestCommand() == TRY_ONLINE_UPDATE && Idle(); }},
        {"Benutzer-Ansicht off", [&] { Tick(f->m_checkBoxUserView, false); },
         [&] { return !f->m_hyperlinkMailTo->IsShown() && f->m_buttonRegisterUpdateOnline->IsEnabled(); },
         [&] { return true; }},
        {"Benutzer-Ansicht", [&] { Tick(f->m_checkBoxUserView, true); },
         [&] { return !f->m_buttonRegisterUpdateOnline->IsEnabled(); }, [&] { return true; }},
        {"another page, then the timer",
         [&] {
             // The reverse of the update page row: once the page is left, the next expiry must
             // clear the online update state and go back to the link check.
             f->m_notebook->SetSelection(0);
             TimerFires();
         },
         [&] { return !s.State().m_OnlineUpdateActive; }, [&] { return s.LatestCommand() == LINK_CHECK && Idle(); }},
        {"the mail link visited, then the timer",
         [&] {
             // Checked beforehand, because a link that was disabled already would satisfy
             // `reached` without the visit having done anything.
             EXPECT_TRUE(f->m_hyperlinkMailTo->IsEnabled()) << "the last login showed it";
             f->m_hyperlinkMailTo->SetVisited(true);
             TimerFires();
         },
         [&] { return !f->m_hyperlinkMailTo->IsEnabled(); }, [&] { return Idle(); }},
        {"Lade lokale Update-Datei",
         [&] {
             // The picker opens inside the click's handler, so its answer must be queued before
             // the click. The same holds for the boxes answered in the rows below.
             prompts.files.push_back(updateFile);
             Click(f->m_buttonLoadFileManual);
         },
         [&] { return f->m_buttonUpdate->IsEnabled() && Text(f->m_textCtrlFile) == updateFile; },
         [&] { return Idle(); }},
        {"Update durchführen", [&] { Click(f->m_buttonUpdate); },
         [&] { return s.ActiveCommand() == WRITE_FILE && Label(f->m_buttonConnect) == "Abort"; },
         [&] { return s.LatestCommand() == WRITE_FILE && s.Idle(); }},
        {"Parameter aus Datei Laden", [&] { Menu(0); },
         [&] { return !prompts.records.empty() && !prompts.records.back().file.save; }, [&] { return true; }},
        {"Parameter in Datei Speichern", [&] { Menu(1); },
         [&] { return !prompts.records.empty() && prompts.records.back().file.save; }, [&] { return true; }},
        {"Beenden, Nein",
         [&] {
             // No keeps the window open, which the remaining rows need.
             prompts.answers.push_back(PromptAnswer::No);
             Menu(2);
         },
         [&] { return prompts.Captions() == std::vector<std::string>{"Beenden"}; }, [&] { return true; }},
        {"Datenschutz Info, Ja",
         [&] {
             prompts.answers.push_back(PromptAnswer::Yes);
             Click(f->m_buttonDataProtect);
         },
         [&] { return prompts.Captions() == std::vector<std::string>{kConsentCaption}; }, [&] { return true; }},
        {"USB-Verbindung", [&] { MenuBarItem("K&onfiguration", 0); }, [&] { return OpenPortDialogs().size() == 1; },
         [&] { return true; }},
        {"Online-Update (Registrierung/Anmeldung)",
         [&] {
             // Cleared first, so that finding it set afterwards proves this click set it and not
             // an earlier step.
             TestState(f->GetSession()).m_DoOnlineSearchCyclic = false;
             Click(f->m_buttonRegisterUpdateOnline);
         },
         [&] { return launcher.opened.size() == 1 && s.State().m_DoOnlineSearchCyclic; }, [&] { return true; }},
        {"Einstellungen behalten", [&] { Tick(f->m_checkBoxPreserveConfig, true); },
         [&] {
             // Both are looked at as soon as the click returns: the backup must already be
             // reported as done, not merely begun when the box is ticked.
             return s.View().preserveChecked
                 && Text(f->m_textCtrlInfo_U).find("Backup der Paramater in Datei...\nErledigt\n") != std::string::npos;
         },
         [&] { return true; }},
        {"Recovery-Modus", [&] { Tick(f->m_checkBoxForceRecoverFirmware, true); },
         [&] { return !f->m_checkBoxPreserveConfig->GetValue() && !f->m_checkBoxPreserveConfig->IsEnabled(); },
         [&] { return true; }},
        {"Recovery-Modus off", [&] { Tick(f->m_checkBoxForceRecoverFirmware, false); },
         [&] { return f->m_checkBoxPreserveConfig->IsEnabled() && !s.View().recoveryChecked; }, [&] { return true; }},
    };
    // The connect's end relabelled the connect button, which the first row
    // clicks.
    WaitDoubleClickTime();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Starts from rest, so that a keep-alive run under way is not mistaken for the effect of
        // this row, nor gets in the way of its command.
        ASSERT_TRUE(PumpUntil([&] { return Idle(); }, 20000));
        // Rows compare the full list of captions or look at the last record, so nothing may be
        // left from the row before.
        prompts.Clear();
        r.act();
        // No events are pumped between the act and this check: the command has to be taken inside
        // the handler. A failure here lets the row go on, while a row that does not settle ends
        // the test.
        EXPECT_TRUE(r.reached()) << "the session did not get the command";
        ASSERT_TRUE(PumpUntil(r.settled, 30000));
        ExpectControlsShowTheView();
        // OpenPortDialogs() returns a list of its own, so destroying dialogs here does not disturb
        // the walk over the toolkit's window list.
        for (ConfigDialogComm* d : OpenPortDialogs())
            d->Destroy();
        // Carries out the deferred destruction, so the next row finds no dialog left over.
        ZorPumpEvents();
    }
    // One row downloads, so the simulator's flash must now hold exactly the file's image.
    EXPECT_EQ(FlashedImage(), image);
}

// ---------------------------------------------------------------------------
// The COM-port dialogs
// ---------------------------------------------------------------------------

TEST_F(Commands, ThePortDialogsModalThroughTheSeamAndOneModelessAtATime)
{
    // Without comm.cfg: the consent, then the modal dialog, whose OK (the
    // port written) lets the connect go on.
    int modal = 0;
    // Stands in for the user at the modal dialog: writing comm.cfg and returning wxID_OK is what
    // the window would see after a real OK. Both handlers are installed before the window is
    // built, because its first run asks straight away.
    prompts.onModal = [&](PromptDialog& d) {
        EXPECT_STREQ(d.Name(), "ConfigDialogComm");
        EXPECT_TRUE(OpenPortDialogs().empty()) << "no modeless dialog beside it";
        ++modal;
        PointAt(sim);
        return static_cast<int>(wxID_OK);
    };
    // The consent of the first run Ja, the offline notice OK.
    prompts.onMessage
        = [](const PromptMessage& m) { return m.caption == kConsentCaption ? PromptAnswer::Yes : PromptAnswer::Ok; };
    f = new SessionFrame;
    // Nothing clicks the connect button here; the window must get this far from the dialog's OK
    // alone.
    ASSERT_TRUE(PumpUntil([&] { return f->GetSession().State().m_connect_status && Idle(); }));
    EXPECT_EQ(modal, 1);
    const std::vector<std::string> captions = prompts.Captions();
    // Counts just the consent, since the offline notice is in the same list and may come before or
    // after it.
    EXPECT_EQ(std::count(captions.begin(), captions.end(), kConsentCaption), 1);
    EXPECT_EQ(Label(f->m_buttonConnect), "Neu verbinden");

    // "USB-Verbindung" with comm.cfg: one modeless dialog, raised again by a
    // second click.
    MenuBarItem("K&onfiguration", 0);
    ASSERT_EQ(OpenPortDialogs().size(), 1u);
    MenuBarItem("K&onfiguration", 0);
    EXPECT_EQ(OpenPortDialogs().size(), 1u);
    // With comm.cfg present the menu item must take the modeless way, so the count of modal
    // dialogs stays where the first run left it.
    EXPECT_EQ(modal, 1);
}

// ---------------------------------------------------------------------------
// The window's own parts of the commands
// ---------------------------------------------------------------------------

TEST_F(Commands, AWriteTheToolDoesNotSuitStartsNothing)
{
    BuildOffline();
    ASSERT_TRUE(Connect());
    // Waits out the connect's last run, so that the run counter taken below stands still.
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    // Changed in the window's record after the connect, so the write check meets a data set
    // version that the tool does not suit.
    f->Config.DataSetVersion = 20;
    prompts.Clear();
    prompts.answers.push_back(PromptAnswer::Ok);  // CheckCompat tells why
    const std::uint64_t runs = f->GetSession().RunsStarted();
    const std::size_t writes = CountCommand(kComCmdWriteEe);
    Click(f->m_buttonWrite);
    // Compared before any event is pumped, so a keep-alive run cannot raise the count.
    EXPECT_EQ(f->GetSession().RunsStarted(), runs);
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Bitte PC-Tool Aktualisieren!"});
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());
    // Gives a wrongly started write time to reach the simulator. The count below covers the write
    // command alone, so a keep-alive run in this time does no harm.
    PumpFor(50);
    EXPECT_EQ(CountCommand(kComCmdWriteEe), writes);
}

TEST_F(Commands, SavingWithoutAConnectionWarnsOfTheInvalidRecordFirst)
{
    BuildOffline();  // the port opened, no controller connected: no record
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        prompts.Clear();
        // Loading gets no answer scripted: a box there would be counted as unscripted and fail the
        // test in TearDown().
        if (position == 1)
            prompts.answers.push_back(PromptAnswer::Ok);
        Menu(position);
        EXPECT_EQ(prompts.Captions(),
                  position == 1 ? std::vector<std::string>{"Warnung!"} : std::vector<std::string>{});
        ASSERT_FALSE(prompts.records.empty());
        // The last record is the picker, so in the saving case the warning came before it.
        // Captions() lists message boxes alone, which is why it can be empty while the records are
        // not.
        EXPECT_EQ(prompts.records.back().kind, zortest::ScriptedPrompts::Record::FilePicker);
        EXPECT_EQ(prompts.records.back().file.save, position == 1);
    }
}

TEST_F(Commands, ExitYesClosesTheWindowWhoseEndFreesThePort)
{
    BuildOffline();
    // Leaves a login in flight that gets no answer, so that closing the window has a busy run to
    // stop.
    StartWaitingLogin();
    prompts.answers.push_back(PromptAnswer::Yes);
    Menu(2);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, "Beenden");
    // WindowGone() takes the flag from the window while it still exists; from then on the wait
    // reads the flag alone, as the window is freed during the pumping.
    ASSERT_TRUE(PumpUntil(WindowGone(), 10000)) << "the window closes without waiting for the login";
    // The window is gone, so DestroyFrame() in TearDown() must find no pointer to it.
    f = nullptr;
    std::unique_ptr<ComThread> again = Hold(sim.Path());  // the login was stopped, the port closed
    again->ComClose();
    EXPECT_TRUE(prompts.exitCodes.empty());
}

TEST_F(Commands, TheAboutBox)
{
    BuildOffline();
    prompts.answers.push_back(PromptAnswer::Ok);
    MenuBarItem("&Info", 0);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    const PromptMessage m = prompts.Messages()[0];
    EXPECT_EQ(m.caption, "Über ZOR-Config");
    // Searching backwards from position 0 can match at the start alone, so this checks a prefix.
    // The version in it has to follow the tool's own.
    EXPECT_EQ(m.text.rfind("Version V1.0015", 0), 0u);
    // Three line breaks, so the text has four lines.
    EXPECT_EQ(std::count(m.text.begin(), m.text.end(), '\n'), 3);
    EXPECT_EQ(m.buttons, PromptButtons::Ok);
    EXPECT_EQ(m.icon, PromptIcon::Information);
    EXPECT_EQ(m.parent, static_cast<wxWindow*>(f));
}

// ---------------------------------------------------------------------------
// A firmware download is never cut off halfway
// ---------------------------------------------------------------------------

TEST_F(Commands, DuringADownloadNothingThatWouldCutItOffCanBeUsed)
{
    // Every byte takes its time on the line: a record of 2048 bytes is
    // 180 ms at 115200 baud, so the receive time-out T is 500 ms here.
    ZOR_ConfigMainFrame::TestStartHooks().runTiming.link.recv_timeout_ms = 500;
    // Paced before the window is built, so the connect and the download both run at line speed.
    sim.SetPaced(true);
    BuildOffline();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
    // 0x4000 is 16384 bytes, eight times 2048, so the data alone needs about 1.4 s on the paced
    // line. That leaves the checks below time to run while the download is under way.
    prompts.files.push_back(WriteUpdateFile(0x4000));
    Click(f->m_buttonLoadFileManual);
    ASSERT_TRUE(f->m_buttonUpdate->IsEnabled());
    Click(f->m_buttonUpdate);
    // Waits until the simulator holds a first frame, so the checks fall into the middle of the
    // transfer and not before it.
    ASSERT_TRUE(PumpUntil([&] { return !sim.Frames().empty(); }));
    // Removes the file picker's record, so that an empty list further down means the handlers
    // opened nothing.
    prompts.Clear();

    EXPECT_FALSE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_FALSE(f->m_buttonRead->IsEnabled());
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    EXPECT_FALSE(f->m_buttonDataProtect->IsEnabled());
    EXPECT_FALSE(f->m_buttonUpdate->IsEnabled());
    for (int position : {0, 1, 2})
        EXPECT_FALSE(f->m_menuFile->FindItemByPosition(position)->IsEnabled()) << position;
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled()) << "\"Abort\" stays";
    EXPECT_EQ(Label(f->m_buttonConnect), "Abort");

    // Their handlers do nothing either (an accelerator, a queued click).
    Menu(0);
    Menu(1);
    Menu(2);
    Click(f->m_buttonRead);
    Click(f->m_buttonWrite);
    Click(f->m_buttonDataProtect);
    Click(f->m_buttonLoadFileManual);
    // Covers boxes and file pickers alike: not even the exit question may appear.
    EXPECT_TRUE(prompts.records.empty());
    // The refused commands must not have replaced or ended the download either.
    EXPECT_EQ(f->GetSession().ActiveCommand(), WRITE_FILE);

    // Closing the window is refused with a message.
    const std::function<bool()> gone = WindowGone();
    prompts.answers.push_back(PromptAnswer::Ok);
    // Close() returns false when the window vetoes it. The flag was taken beforehand, so the check
    // after the pumping stays valid even if the window should have gone.
    EXPECT_FALSE(f->Close(false));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Warning);
    // Destruction is deferred, so a close that was wrongly accepted would show only after events
    // have run.
    PumpFor(20);
    // Ends the test on failure, because the steps after it use the window again.
    ASSERT_FALSE(gone());

    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
    // A complete image shows that neither the refused commands nor the refused close cost the
    // transfer a byte.
    EXPECT_EQ(FlashedImage(), image);
    // The block has to end with the download, or the user could not load another file or leave
    // through the menu.
    EXPECT_TRUE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_TRUE(f->m_buttonDataProtect->IsEnabled());
    for (int position : {0, 1, 2})
        EXPECT_TRUE(f->m_menuFile->FindItemByPosition(position)->IsEnabled()) << position;
}

}  // namespace
