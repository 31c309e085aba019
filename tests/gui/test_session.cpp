// The session in the real main window against the controller simulator, as
// far as a window shows it: its controls after the start, the COM-port
// dialog the start opens without comm.cfg, a connect as the controls show
// it with the window's own keep-alive timer going on, and the window closing
// when the session ends the program. The session's decisions themselves are
// tested without a window (tests/core/session).
#include "SessionTestSupport.h"

#include "ControllerTypes.h"
#include "GtkDriving.h"
#include "SimUpdate.h"
#include "WxUserPrompts.h"

#include <wx/hyperlink.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

using namespace sessiontest;

namespace {

const wxColour kGreen(0, 255, 0);

// Answers the offline notice with OK and the consent with Yes, whichever
// comes first.
PromptAnswer OkAndConsent(const PromptMessage& m)
{
    return m.caption == "Achtung: Datenschutz" ? PromptAnswer::Yes : PromptAnswer::Ok;
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

class StartUp : public SessionTest {};

TEST_F(StartUp, TheControlsAfterTheStartAndTheOfflineNoticeOverTheWindow)
{
    PointAt(sim);
    Build();
    ASSERT_TRUE(PumpUntil([&] { return f->GetSession().Idle(); }));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, "Info_");
    EXPECT_EQ(prompts.Messages()[0].text, "Offline-Modus!\nKeine Internet-Verbindung");
    EXPECT_EQ(prompts.Messages()[0].parent, static_cast<void*>(static_cast<wxWindow*>(f)));
    EXPECT_TRUE(f->GetSession().HasSessionObject()) << "the first run opened the port";

    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_EQ(Label(f->m_buttonConnect), "Verbinden");
    EXPECT_FALSE(f->m_buttonRead->IsEnabled());
    EXPECT_FALSE(f->m_buttonWrite->IsEnabled());
    EXPECT_FALSE(f->m_buttonUpdate->IsEnabled());
    EXPECT_FALSE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_FALSE(f->m_buttonRegisterUpdateOnline->IsEnabled());
    EXPECT_FALSE(f->m_panelGeneral->IsEnabled());
    EXPECT_FALSE(f->m_checkBoxF3CAuro->IsEnabled());
    EXPECT_FALSE(f->m_spinCtrlPpmPeriod->IsEnabled());
    EXPECT_TRUE(f->m_checkBoxUserView->GetValue());
    EXPECT_FALSE(f->m_checkBoxPreserveConfig->GetValue());
    EXPECT_FALSE(f->m_checkBoxForceRecoverFirmware->GetValue());
    EXPECT_FALSE(f->m_hyperlinkMailTo->IsShown());
    EXPECT_EQ(f->m_gaugeProcessing->GetValue(), 0);
    for (wxTextCtrl* t : {f->m_textCtrlStatus, f->m_textCtrlStatusSmall, f->m_textCtrlVersionU, f->m_textCtrlSerialU,
                          f->m_textCtrlFWVersion, f->m_textCtrlType})
        EXPECT_FALSE(t->IsEditable()) << t->GetName();
    EXPECT_EQ(Text(f->m_textCtrlSerialNr), "????");
    EXPECT_EQ(Text(f->m_textCtrlVersionActual), "unbekannt");
    EXPECT_EQ(U8(f->m_buttonConnect->GetToolTipText()), "Hier Klicken und Regler/Gerät anklemmen");
    EXPECT_EQ(U8(f->m_buttonRead->GetToolTipText()), "Lese Konfigurationseinstellungen vom Gerät");
    EXPECT_EQ(U8(f->m_buttonWrite->GetToolTipText()), "Scheibe alle Einstellungen ins Gerät zurück");
    wxWindow* logo = wxWindow::FindWindowByName(wxT("staticBitmap"), f->m_panelLogo);
    ASSERT_NE(logo, nullptr);
    EXPECT_NE(dynamic_cast<wxStaticBitmap*>(logo), nullptr);
    EXPECT_FALSE(logo->IsEnabled());

    // The record on the pages is the pages' own, marked as none as the
    // session's.
    EXPECT_NE(&f->Config, &f->GetSession().State().Config);
    EXPECT_EQ(std::memcmp(&f->Config, &f->GetSession().State().Config, sizeof f->Config), 0);
    EXPECT_EQ(f->Config.Id, kEeIdInvalid);
    EXPECT_EQ(static_cast<std::uint16_t>(f->Config.Signature), kEeSignatureInvalid);
    EXPECT_EQ(static_cast<std::uint16_t>(f->Config.Crc), kEeCrcMarkerInvalid);
    EXPECT_EQ(f->m_CurLimitFakt, 1);
    EXPECT_EQ(f->SpinUpChoicesCompare[HELI_MIDDLE_IDX].SpinUpRun, 20);
    EXPECT_EQ(f->GovernorSetP[9].Pt1Gain, 150);
    EXPECT_EQ(f->GovernorSetI[5], 10);
    EXPECT_EQ(f->TargetSpecificUserPGain, 4);
    EXPECT_EQ(f->TargetSpecificUserIGain, 3);
}

TEST_F(StartUp, WithoutCommConfigThePortDialogOpensOnceAndItsCancelStartsNothing)
{
    prompts.onMessage = OkAndConsent;
    f = new SessionFrame;
    ASSERT_TRUE(PumpUntil([&] { return f->GetSession().Idle(); }));
    PumpFor(200);
    EXPECT_EQ(prompts.Dialogs(), std::vector<std::string>{"ConfigDialogComm"});
    EXPECT_EQ(f->GetSession().RunsStarted(), 1u) << "a cancelled dialog starts no login";
    EXPECT_TRUE(f->m_buttonConnect->IsEnabled());
    EXPECT_EQ(Label(f->m_buttonConnect), "Verbinden");
    EXPECT_NE(Text(f->m_textCtrlStatusSmall), "connect");
}

// ---------------------------------------------------------------------------
// A connect
// ---------------------------------------------------------------------------

class ConnectInTheWindow : public SessionTest {};

TEST_F(ConnectInTheWindow, TheControlsShowTheControllerAndTheTimerKeepsTheLinkAlive)
{
    // The window's own keep-alive interval, not the tests' shortened one.
    ZOR_ConfigMainFrame::TestStartHooks().timerScale = 1.0;
    BuildConnectedToSim();
    Click(f->m_buttonConnect);
    EXPECT_EQ(Label(f->m_buttonConnect), "Abbruch");
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "connect");
    ASSERT_TRUE(WaitHandledRun(LINK_CHECK));
    // The connect's end armed the timer; the checks below take their time.
    const auto armed = std::chrono::steady_clock::now();

    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
    EXPECT_EQ(f->m_textCtrlStatusSmall->GetBackgroundColour(), kGreen);
    EXPECT_EQ(f->m_textCtrlStatus->GetBackgroundColour(), kGreen);
    EXPECT_EQ(Label(f->m_buttonConnect), "Neu verbinden");
    const Boot_Header_t hw = sim.HwHeader();
    const FW_Header_t fw = sim.FwHeader();
    EXPECT_EQ(Text(f->m_textCtrlType), LookupFirmwareType(fw.FW_Type, fw.FW_Variant & 0x8000FFFFu, hw).text);
    EXPECT_EQ(Text(f->m_textCtrlFWVersion), "1.03600");
    EXPECT_EQ(Text(f->m_textCtrlVersionU), "1.03600");
    EXPECT_EQ(Text(f->m_textCtrlSerialNr), "4711");
    EXPECT_EQ(Text(f->m_textCtrlSerialU), "4711");
    EXPECT_NE(Text(f->m_textCtrlInfo_U).find("Verbindung hergestellt\n"), std::string::npos);
    EXPECT_TRUE(f->m_buttonRead->IsEnabled());
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());
    EXPECT_TRUE(f->m_buttonLoadFileManual->IsEnabled());
    EXPECT_TRUE(f->m_panelGeneral->IsEnabled());
    // The record and the headers the pages use are those the run handed over.
    EXPECT_TRUE(SameBytes(f->Config, sim.ConfigArea()));
    EXPECT_EQ(std::memcmp(&f->m_HW_Fileheader, &hw, sizeof hw), 0);
    EXPECT_EQ(std::memcmp(&f->m_FW_FileheaderTarget, &fw, sizeof fw), 0);

    // The window's timer starts the next link check by itself.
    const Session& s = f->GetSession();
    const std::uint64_t runs = s.RunsStarted();
    const std::size_t checks = CountCommand(kComLogin);
    ASSERT_TRUE(PumpUntil([&] { return s.RunsStarted() > runs; }, 6000));
    EXPECT_GE(std::chrono::steady_clock::now() - armed, std::chrono::milliseconds(1900))
        << "the timer waits its two seconds";
    ASSERT_TRUE(PumpUntil([&] { return !s.RunActive(); }));
    EXPECT_EQ(s.LatestCommand(), LINK_CHECK);
    EXPECT_EQ(CountCommand(kComLogin), checks + 1);
    EXPECT_FALSE(f->m_buttonConnect->IsEnabled()) << "the polling cycle keeps it disabled";
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(ConnectInTheWindow, SchreibeWerteRightAfterLeseWerteWritesTheEditedPage)
{
    EEConfig controllers = zorsim::DefaultRecord();
    controllers.MaxStartPwm = 26;
    sim.SetRecord(controllers);
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());
    auto* pwmMax = dynamic_cast<wxSpinCtrl*>(f->Window("m_spinCtrlPwmMax"));
    ASSERT_NE(pwmMax, nullptr);
    ASSERT_EQ(pwmMax->GetValue(), 26);

    // "Start PWM" Max 26 -> 27 on the page, then "lese Werte" and at once
    // "schreibe Werte".
    pwmMax->SetValue(27);
    ZorSendEvent(f, pwmMax, wxEVT_COMMAND_SPINCTRL_UPDATED);
    ASSERT_TRUE(f->m_buttonRead->IsEnabled());
    ASSERT_TRUE(f->m_buttonWrite->IsEnabled());
    const std::size_t writes = CountCommand(kComCmdWriteEe);
    Click(f->m_buttonRead);
    Click(f->m_buttonWrite);
    ASSERT_TRUE(PumpUntil([&] {
        const Session& s = f->GetSession();
        return CountCommand(kComCmdWriteEe) > writes && s.Idle() && !s.RunActive() && f->PagesSettled();
    }));

    EXPECT_EQ(sim.ConfigArea()[offsetof(EEConfig, MaxStartPwm)], 27) << "the controller holds the edit";
    EXPECT_EQ(pwmMax->GetValue(), 27) << "the page shows the edit";
    EXPECT_EQ(f->Config.MaxStartPwm, 27);
    EXPECT_EQ(Text(f->m_textCtrlStatus), "Neue Parameter zum Regler zurückgeschrieben\n");
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
    EXPECT_TRUE(f->m_buttonRead->IsEnabled());
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());
}

// ---------------------------------------------------------------------------
// What a handler cannot do: start a worker thread, or get through at all
// ---------------------------------------------------------------------------

class Unexpected : public SessionTest {};

TEST_F(Unexpected, AWorkerThreadThatCannotStartIsToldAndTheNextReadWorks)
{
    auto refuse = std::make_shared<bool>(false);
    ZOR_ConfigMainFrame::TestStartHooks().startThread = [refuse](std::function<void()> body) {
        if (*refuse)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
        return std::thread(std::move(body));
    };
    BuildConnectedToSim();
    ASSERT_TRUE(Connect());

    *refuse = true;
    prompts.answers.push_back(PromptAnswer::Ok);
    Click(f->m_buttonRead);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    const PromptMessage box = prompts.Messages()[0];
    EXPECT_EQ(box.caption, "Fehler");
    EXPECT_EQ(box.text.rfind("Der Auftrag konnte nicht gestartet werden", 0), 0u) << box.text;
    EXPECT_EQ(box.parent, static_cast<void*>(static_cast<wxWindow*>(f)));
    EXPECT_FALSE(f->GetSession().RunActive());
    EXPECT_EQ(f->GetSession().State().m_Command, DONE);
    EXPECT_TRUE(f->m_buttonRead->IsEnabled()) << "the read may be tried again";
    EXPECT_TRUE(f->m_buttonWrite->IsEnabled());

    *refuse = false;
    EEConfig changed = zorsim::DefaultRecord();
    changed.PpmPeriod = 17000;
    sim.SetRecord(changed);
    Click(f->m_buttonRead);
    ASSERT_TRUE(PumpUntil([&] { return f->m_spinCtrlPpmPeriod->GetValue() == 17000 && !f->GetSession().RunActive(); }));
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
}

TEST_F(Unexpected, WhatAHandlerLetsEscapeIsShownAndTheWindowGoesOn)
{
    BuildConnectedToSim();
    struct Row {
        const char* name;
        std::function<void()> work;
        const char* reason;
    };
    const Row rows[] = {
        {"a standard exception", [] { throw std::runtime_error("kaputt"); }, "Grund: kaputt\n"},
        {"anything else", [] { throw 42; }, "Grund: unbekannt\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        prompts.Clear();
        prompts.answers.push_back(PromptAnswer::Ok);
        f->Guarded(r.work);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        const PromptMessage box = prompts.Messages()[0];
        EXPECT_EQ(box.caption, "Fehler");
        EXPECT_EQ(box.icon, PromptIcon::Error);
        EXPECT_NE(box.text.find("Ein unerwarteter Fehler ist aufgetreten"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(r.reason), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("Das Programm läuft weiter"), std::string::npos) << box.text;
    }
    // The window and its session go on.
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(f->m_buttonRead->IsEnabled());
}

TEST_F(ConnectInTheWindow, ARecordTooNewForThisProgramClosesTheWindow)
{
    EEConfig rec = zorsim::DefaultRecord();
    rec.DataSetVersion = 10;
    sim.SetRecord(rec);
    BuildConnectedToSim();
    // The compatibility check of the pages may raise its own box first.
    prompts.onMessage = [](const PromptMessage&) { return PromptAnswer::Ok; };
    Click(f->m_buttonConnect);
    ASSERT_TRUE(PumpUntil(WindowGone())) << "the window closes";
    ASSERT_FALSE(prompts.Captions().empty());
    EXPECT_EQ(prompts.Captions().back(), "Warnung!!!");
    f = nullptr;
    ZorPumpEvents();
}

// ---------------------------------------------------------------------------
// The pages' locks at the end of a connect
// ---------------------------------------------------------------------------

// The pages are unlocked one per drawn frame, after the record is shown in
// full. What happens between those frames (a click, a lock of the session)
// must find the record complete and the locks as the session wants them.
class PageLocks : public SessionTest {
protected:
    // A shown window (its frames are drawn) whose first run opened the
    // simulator's port.
    void BuildShown()
    {
        BuildConnectedToSim();
        f->Show();
        PumpFor(100);
        ASSERT_TRUE(f->PagesSettled());
    }

    // The four parameter pages, in the notebook's order.
    std::vector<wxWindow*> Pages()
    {
        return {f->Window("m_panelGeneral"), f->Window("m_panelSpecial"), f->Window("m_panelAdvanced"),
                f->Window("m_panelLog")};
    }
    std::vector<bool> Unlocked()
    {
        std::vector<bool> v;
        for (wxWindow* p : Pages())
            v.push_back(p->IsThisEnabled());
        return v;
    }

    // Hands the window what the session's threads queued until `cond` holds,
    // without a turn of the toolkit's main loop: no frame is drawn
    // meanwhile, and nothing that waits for one runs.
    bool HandleWithoutFrames(const std::function<bool()>& cond, int timeout_ms = 15000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (wxTheApp->HasPendingEvents())
                wxTheApp->ProcessPendingEvents();
            else
                wxMilliSleep(1);
        }
        return true;
    }

    // A connect up to the handled end of its record read, no frame drawn.
    void ConnectWithoutFrames()
    {
        Click(f->m_buttonConnect);
        ASSERT_TRUE(HandleWithoutFrames([&] {
            const Session& s = f->GetSession();
            return s.State().m_connect_status && s.View().pagesEnabled && !s.State().connectSequence;
        }));
    }
};

TEST_F(PageLocks, NoPageIsUsableBeforeTheRecordIsShownAndAWriteInBetweenWritesTheWholeRecord)
{
    BuildShown();
    const std::vector<uint8_t> area = sim.ConfigArea();
    ConnectWithoutFrames();

    // The record is on the pages; they are still locked.
    EXPECT_TRUE(SameBytes(f->Config, area));
    EXPECT_FALSE(f->PagesSettled());
    EXPECT_EQ(Unlocked(), std::vector<bool>(4, false));
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");

    // "schreibe Werte" before the first frame writes what was read.
    ASSERT_TRUE(f->m_buttonWrite->IsEnabled());
    Click(f->m_buttonWrite);
    ASSERT_TRUE(PumpUntil([&] {
        const Session& s = f->GetSession();
        return !sim.LastWrite().empty() && !s.RunActive() && f->PagesSettled();
    }));
    EXPECT_EQ(sim.LastWrite(), area) << "the pages wrote back the record read, unchanged";
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
    EXPECT_EQ(Unlocked(), std::vector<bool>(4, true));
}

TEST_F(PageLocks, LeseWerteBeforeTheFirstFrameEndsWithTheNewRecordOnUnlockedPages)
{
    BuildShown();
    ConnectWithoutFrames();
    EXPECT_FALSE(f->PagesSettled());

    EEConfig changed = zorsim::DefaultRecord();
    changed.PpmPeriod = 17000;
    sim.SetRecord(changed);
    ASSERT_TRUE(f->m_buttonRead->IsEnabled());
    const std::size_t reads = CountCommand(kComCmdReadEe);
    Click(f->m_buttonRead);
    // The keep-alive's next tick may already have started a link check when
    // this looks: the read has ended once the controller saw it and no run
    // is active.
    ASSERT_TRUE(PumpUntil([&] {
        const Session& s = f->GetSession();
        return CountCommand(kComCmdReadEe) > reads && !s.RunActive() && f->PagesSettled();
    }));
    EXPECT_TRUE(SameBytes(f->Config, sim.ConfigArea()));
    EXPECT_EQ(f->m_spinCtrlPpmPeriod->GetValue(), 17000);
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
    EXPECT_EQ(Unlocked(), std::vector<bool>(4, true));
}

TEST_F(PageLocks, ALockOfTheSessionBetweenTheFramesHolds)
{
    struct Case {
        const char* what;
        bool pages;
        bool general;
        std::vector<bool> unlocked;  // General, Special, Advanced, Log
    };
    const Case cases[] = {
        {"nothing more: all four unlocked", true, true, {true, true, true, true}},
        {"the link lost: the general page locked", true, false, {false, true, true, true}},
        {"a failed connect: all four locked", false, false, {false, false, false, false}},
    };
    BuildShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionView locked = f->GetSession().View();
        locked.pagesEnabled = false;
        locked.generalPageEnabled = false;
        f->ApplyView(locked);
        ASSERT_EQ(Unlocked(), std::vector<bool>(4, false)) << "a lock takes effect at once";

        SessionView open = locked;
        open.pagesEnabled = open.generalPageEnabled = true;
        f->ApplyView(open);
        EXPECT_EQ(Unlocked(), std::vector<bool>(4, false)) << "no page unlocked before a frame";
        SessionView later = open;
        later.pagesEnabled = c.pages;
        later.generalPageEnabled = c.general;
        f->ApplyView(later);
        ASSERT_TRUE(PumpUntil([&] { return f->PagesSettled(); }));
        PumpFor(2 * NextFrameCall::kLongestWaitMs);
        EXPECT_EQ(Unlocked(), c.unlocked);
    }
}

TEST_F(PageLocks, ThePageShownIsUnlockedFirst)
{
    for (int shown : {3, 1, 2, 0}) {
        SCOPED_TRACE("page " + std::to_string(shown));
        BuildShown();
        SessionView open = f->GetSession().View();
        open.pagesEnabled = open.generalPageEnabled = true;
        f->ApplyView(open);
        f->m_notebook->SetSelection(static_cast<size_t>(shown));
        ASSERT_EQ(f->m_notebook->GetPage(static_cast<size_t>(shown)), Pages()[static_cast<size_t>(shown)]);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<bool> first;
        while (std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            const std::vector<bool> now = Unlocked();
            if (std::find(now.begin(), now.end(), true) != now.end()) {
                first = now;
                break;
            }
            wxMilliSleep(1);
        }
        ASSERT_EQ(first.size(), 4u) << "no page unlocked";
        EXPECT_TRUE(first[static_cast<size_t>(shown)]) << "the page shown comes first";
        ASSERT_TRUE(PumpUntil([&] { return f->PagesSettled(); }));
        EXPECT_EQ(Unlocked(), std::vector<bool>(4, true));
        DestroyFrame();
    }
}

TEST_F(PageLocks, TheWindowClosedBetweenTheFramesGoesWithoutAnUnlockLeft)
{
    BuildShown();
    ConnectWithoutFrames();
    EXPECT_FALSE(f->PagesSettled());
    const std::function<bool()> gone = WindowGone();
    f->Destroy();
    PumpFor(3 * NextFrameCall::kLongestWaitMs);
    EXPECT_TRUE(gone());
    f = nullptr;
}

// ---------------------------------------------------------------------------
// The connect button under the pointer
// ---------------------------------------------------------------------------

class ConnectButtonClicks : public SessionTest {};

// With the desktop's own double-click time: the second click of a double
// click lands on "Abbruch" and is not taken.
TEST_F(ConnectButtonClicks, TwoQuickClicksOnVerbindenConnect)
{
    BuildConnectedToSim();
    Click(f->m_buttonConnect);
    Click(f->m_buttonConnect);
    EXPECT_EQ(Label(f->m_buttonConnect), "Abbruch");
    ASSERT_TRUE(WaitHandledRun(LINK_CHECK));
    EXPECT_EQ(Label(f->m_buttonConnect), "Neu verbinden");
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "OK");
    EXPECT_EQ(Text(f->m_textCtrlStatus).find("Missglückter"), std::string::npos) << Text(f->m_textCtrlStatus);
    EXPECT_TRUE(f->GetSession().State().m_connect_status);
}

// A connect that fails by itself turns "Abbruch" into "neu verbinden"; an
// "Abbruch" that arrives just then starts nothing. Once the double-click
// time has passed, a click connects anew. (The time is made longer than a
// desktop's, so that the test's click surely comes within it.)
TEST_F(ConnectButtonClicks, AClickAsTheLabelTurnsStartsNothingAndOneAfterTheDoubleClickTimeConnects)
{
    constexpr int kDoubleClickMs = 1500;
    ZOR_ConfigMainFrame::TestStartHooks().doubleClickMs = kDoubleClickMs;
    BuildConnectedToSim();
    const Session& s = f->GetSession();
    StartWaitingLogin();
    ASSERT_EQ(Label(f->m_buttonConnect), "Abbruch");
    // The adapter is pulled: the connect fails by itself.
    sim.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return Label(f->m_buttonConnect) == "neu verbinden"; }));
    const auto turned = std::chrono::steady_clock::now();
    const std::uint64_t runs = s.RunsStarted();

    Click(f->m_buttonConnect);
    ASSERT_LT(std::chrono::steady_clock::now() - turned, std::chrono::milliseconds(kDoubleClickMs));
    PumpFor(50);
    EXPECT_EQ(s.RunsStarted(), runs) << "no new connect";
    EXPECT_FALSE(s.RunActive());
    EXPECT_EQ(Label(f->m_buttonConnect), "neu verbinden");
    EXPECT_EQ(Text(f->m_textCtrlStatus), kFailedConnect);

    // The adapter is back.
    zorsim::ControllerSim fresh;
    std::string error;
    ASSERT_TRUE(fresh.Start(&error)) << error;
    PointAt(fresh);
    PumpUntil([] { return false; }, kDoubleClickMs);
    Click(f->m_buttonConnect);
    EXPECT_EQ(s.RunsStarted(), runs + 1);
    EXPECT_EQ(s.ActiveCommand(), LOGIN_TARGET);
    EXPECT_EQ(Label(f->m_buttonConnect), "Abbruch");
    EXPECT_EQ(Text(f->m_textCtrlStatusSmall), "connect");
    ASSERT_TRUE(WaitHandledRun(LINK_CHECK));
    EXPECT_EQ(Label(f->m_buttonConnect), "Neu verbinden");
    DestroyFrame(); // before the controller it talks to
}

// ---------------------------------------------------------------------------
// Closing the window after the adapter is pulled
// ---------------------------------------------------------------------------

class CloseRequest : public SessionTest {
protected:
    // Shown, connected, between two keep-alive runs.
    void ConnectShown()
    {
        BuildConnectedToSim();
        f->Show();
        ASSERT_TRUE(Connect());
        gone = WindowGone();
    }
    bool WindowEnds()
    {
        const bool ended = PumpUntil(gone);
        if (ended)
            f = nullptr;
        return ended;
    }

    std::function<bool()> gone;
};

// Closed before the keep-alive notices the pulled adapter: the window ends
// at once, without the lost-link box.
TEST_F(CloseRequest, AtOnceTheWindowEnds)
{
    // The keep-alive's next run comes two seconds after the last.
    ZOR_ConfigMainFrame::TestStartHooks().timerScale = 1.0;
    ConnectShown();
    sim.Unplug();
    zortest::ClickCloseButton(f);
    ASSERT_TRUE(WindowEnds());
    EXPECT_TRUE(prompts.records.empty());
}

// Closed by the window manager's close button while the lost-link box is
// open (the toolkit's real box, whose grab holds the window): the window
// ends once the box is answered.
TEST_F(CloseRequest, WhileTheLostLinkBoxIsOpenTheWindowEndsAfterIt)
{
    ConnectShown();
    WxUserPrompts real;
    zortest::ScopedPrompts realScope(real);
    ZorAllowModal allow;
    bool closedWhileOpen = false;
    zortest::BoxDriver driver([&](GtkWidget* box, const std::string& title, int seen) {
        if (seen == 2 && title == "Fehler!!!") {
            zortest::ClickCloseButton(f);
            closedWhileOpen = true;
        }
        if (seen < 10)
            return false; // the close request is handled meanwhile
        EXPECT_FALSE(gone()) << "the window waits for the box";
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
        return true;
    });
    sim.Unplug();
    ASSERT_TRUE(WindowEnds());
    EXPECT_TRUE(closedWhileOpen);
    EXPECT_EQ(driver.titles, std::vector<std::string>{"Fehler!!!"});
    EXPECT_EQ(driver.unanswered, 0);
}

// The same with the scripted box: the close comes from inside its answer.
// The window stays until the session's reaction is done, then it ends.
TEST_F(CloseRequest, FromInsideTheLostLinkBoxTheWindowWaitsForTheBox)
{
    ConnectShown();
    bool scheduledDuringBox = false;
    int closes = 0;
    prompts.onMessage = [&](const PromptMessage& m) {
        if (m.caption == "Fehler!!!" && closes++ == 0) {
            f->Close();
            ZorPumpEvents(); // the box's own event loop
            scheduledDuringBox = gone() || wxTheApp->IsScheduledForDestruction(f);
        }
        return PromptAnswer::Ok;
    };
    sim.Unplug();
    ASSERT_TRUE(WindowEnds());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(scheduledDuringBox) << "not destroyed under the session's reaction";
}

// Closing the window while the firmware is written stays refused, with its
// box, also through the window manager's close button.
TEST_F(CloseRequest, DuringAFirmwareDownloadItIsRefused)
{
    ZOR_ConfigMainFrame::TestStartHooks().runTiming.link.recv_timeout_ms = 500;
    sim.SetPaced(true);
    ConnectShown();
    std::vector<uint8_t> image;
    prompts.files.push_back(zortest::WriteNewerSimUpdate(home.file("fw.zfw"), 0x4000, image));
    Click(f->m_buttonLoadFileManual);
    ASSERT_TRUE(f->m_buttonUpdate->IsEnabled());
    Click(f->m_buttonUpdate);
    ASSERT_TRUE(PumpUntil([&] { return !sim.Frames().empty(); }));
    prompts.Clear();

    prompts.answers.push_back(PromptAnswer::Ok);
    zortest::ClickCloseButton(f);
    ASSERT_TRUE(PumpUntil([&] { return !prompts.records.empty(); }));
    EXPECT_EQ(prompts.Captions(), std::vector<std::string>{"Update läuft"});
    ASSERT_TRUE(WaitHandledRun(WRITE_FILE, 30000));
    EXPECT_FALSE(gone());
    EXPECT_EQ(zortest::FlashedSimImage(sim, image.size()), image);
}

}  // namespace
