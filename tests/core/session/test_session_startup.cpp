// The session's start without a window: the news answer decides online or
// offline mode, and the first run opens the port that comm.cfg names, finds
// none (the consent and the port dialog), or fails to open it.
#include "SessionRoadSupport.h"

#include <filesystem>

using namespace sessiontest;

namespace {

const char* const kOfflineText = "Offline-Modus!\nKeine Internet-Verbindung";

class StartUp : public SessionRoadTest {};

TEST_F(StartUp, TheFirstRunOpensTheNamedPortAndLeavesTheSessionReadyToConnect)
{
    PointAt(sim);
    Begin();
    // The offline notice, over the window.
    const std::vector<PromptMessage> boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Info_");
    EXPECT_EQ(boxes[0].text, kOfflineText);
    EXPECT_EQ(boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(boxes[0].parent, win.Window());

    // The port is open, nothing was sent to the controller.
    EXPECT_TRUE(session->HasSessionObject());
    EXPECT_EQ(session->SessionDevice(), sim.Path());
    EXPECT_EQ(sim.ReceivedCount(), 0u);
    EXPECT_TRUE(win.portDialogs.empty());
    EXPECT_EQ(session->RunsStarted(), 1u);

    const SessionState& s = session->State();
    EXPECT_FALSE(s.m_OnlineUpdateActive);
    EXPECT_FALSE(s.m_OnlineConnectActive);
    EXPECT_TRUE(s.m_NoInternet);
    EXPECT_EQ(s.m_Command, DONE);
    EXPECT_EQ(s.m_Baud, 9600u);
    EXPECT_EQ(s.m_com_device_name, sim.Path());
    EXPECT_FALSE(s.m_connect_status);
    EXPECT_FALSE(s.m_ConfigGotten);
    EXPECT_EQ(s.m_StringSerial, "0");
    EXPECT_EQ(Value(s.Config.Id), kEeIdInvalid);
    EXPECT_EQ(Value(s.Config.Signature), kEeSignatureInvalid);
    EXPECT_EQ(Value(s.Config.Crc), kEeCrcMarkerInvalid);

    // What the window shows: only "Verbinden" can be used; no timer runs.
    Check(Expect()
              .Connect(true, "Verbinden")
              .Read(false)
              .Write(false)
              .Update(false)
              .LoadFile(false)
              .Pages(false)
              .Timer(false)
              .Running(false)
              .Connected(false));
    EXPECT_FALSE(win.view.registerEnabled);
    EXPECT_FALSE(win.view.mailVisible);
    EXPECT_FALSE(win.view.preserveChecked);
    EXPECT_FALSE(win.view.logoEnabled);
    EXPECT_TRUE(win.armedIntervals.empty());
}

// The program's own news request, to a portal that cannot be reached.
TEST_F(StartUp, AnUnreachablePortalMeansOfflineMode)
{
    PointAt(sim);
    Begin(std::nullopt, {PromptAnswer::Ok});
    ASSERT_TRUE(PumpUntil([&] { return session->Idle(); }));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, "Info_");
    EXPECT_EQ(prompts.Messages()[0].text, kOfflineText);
    EXPECT_FALSE(session->State().m_OnlineUpdateActive);
    EXPECT_FALSE(session->State().m_OnlineConnectActive);
    EXPECT_TRUE(session->State().m_NoInternet);
}

// ---------------------------------------------------------------------------
// The news answer
// ---------------------------------------------------------------------------

struct NewsRow {
    const char* name;
    bool delivered;  // false: the request failed
    const char* answer;
    bool online;
    const char* caption;  // null: no box
    const char* text;
};

class NewsAnswer : public SessionRoadTest, public ::testing::WithParamInterface<NewsRow> {};

TEST_P(NewsAnswer, DecidesOnlineOrOfflineAndItsBox)
{
    const NewsRow& r = GetParam();
    PointAt(sim);  // the first run opens a port: no consent, no dialog
    if (r.caption)
        prompts.answers.push_back(PromptAnswer::Ok);
    session = std::make_unique<Session>(log, MakeSetup());
    session->Start(PortalPostResult{r.delivered, r.answer}, true);
    ASSERT_TRUE(PumpUntil([&] { return !session->RunActive(); }));

    const std::vector<PromptMessage> boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), r.caption ? 1u : 0u);
    if (r.caption) {
        EXPECT_EQ(boxes[0].caption, r.caption);
        EXPECT_EQ(boxes[0].text, r.text);
        EXPECT_EQ(boxes[0].icon, PromptIcon::Information);
        EXPECT_EQ(boxes[0].buttons, PromptButtons::Ok);
        EXPECT_EQ(boxes[0].parent, win.Window());
    }
    EXPECT_EQ(session->State().m_OnlineUpdateActive, r.online);
    EXPECT_EQ(session->State().m_OnlineConnectActive, r.online);
    EXPECT_EQ(session->State().m_NoInternet, !r.online);
    EXPECT_TRUE(session->HasSessionObject());
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, NewsAnswer,
    ::testing::Values(NewsRow{"NoNews", true, "<no news>", true, nullptr, ""},
                      NewsRow{"Empty", true, "", false, "Info", kOfflineText},
                      NewsRow{"News", true, "<>Neue Firmware für Ihren Regler", true, "Info",
                              "Neue Firmware für Ihren Regler"},
                      NewsRow{"NewsWithTheMarkLater", true, "ab<cd", true, "Info", "<cd"},
                      // Nothing left to read after the first two characters: no box.
                      NewsRow{"TwoCharactersWithTheMark", true, "a<", true, nullptr, ""},
                      NewsRow{"TheMarkAlone", true, "<", true, nullptr, ""},
                      NewsRow{"TheMarkAndOneCharacter", true, "<x", true, nullptr, ""},
                      NewsRow{"TheMarkAndBlanks", true, "<> \r\n\t", true, nullptr, ""},
                      NewsRow{"TextWithoutTheMark", true, "HttpSendRequest failed", false, "Info_", kOfflineText},
                      NewsRow{"RequestFailed", false, "HttpSendRequest failed", false, "Info_", kOfflineText}),
    [](const testing::TestParamInfo<NewsRow>& instance) { return std::string(instance.param.name); });

// ---------------------------------------------------------------------------
// No port configured, or one that cannot be opened
// ---------------------------------------------------------------------------

struct PortConfigRow {
    const char* name;
    bool online;
};

class NoCommConfig : public SessionRoadTest, public ::testing::WithParamInterface<PortConfigRow> {};

// Without comm.cfg the first run finds no port: the consent is asked, its
// Yes recorded, then the one modal port dialog; its Cancel starts nothing.
TEST_P(NoCommConfig, TheConsentThenOnePortDialogWhoseCancelStartsNothing)
{
    const PortConfigRow& r = GetParam();
    win.portDialogAnswer = [&] {
        EXPECT_TRUE(std::filesystem::exists(Cfg())) << "the consent is recorded before the dialog";
        return false;
    };
    if (r.online)
        Begin(PortalPostResult{true, "<no news>"}, {PromptAnswer::Yes});
    else
        Begin(OfflineNews(), {PromptAnswer::Yes});
    PumpFor(150);

    const std::vector<PromptMessage> boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), r.online ? 1u : 2u);
    const PromptMessage& consent = boxes.back();
    EXPECT_EQ(consent.caption, "Achtung: Datenschutz");
    EXPECT_EQ(consent.buttons, PromptButtons::YesNo);
    EXPECT_EQ(consent.icon, PromptIcon::Question);
    EXPECT_EQ(consent.parent, nullptr);
    EXPECT_EQ(win.portDialogs, std::vector<std::string>{"modal"});

    // The consent's record is an empty comm.cfg; the cancelled dialog wrote
    // no port, and no login started.
    ASSERT_TRUE(std::filesystem::exists(Cfg()));
    EXPECT_EQ(zortest::ReadFileBytes(Cfg()), "");
    EXPECT_EQ(session->RunsStarted(), 1u);
    EXPECT_EQ(session->State().m_Command, DONE);
    EXPECT_FALSE(session->HasSessionObject());
    EXPECT_TRUE(prompts.exitCodes.empty());
    Check(Expect().Connect(true, "Verbinden").Running(false).Timer(false));
    EXPECT_NE(win.view.statusSmall.text, "connect");
}

INSTANTIATE_TEST_SUITE_P(StartUp, NoCommConfig,
                         ::testing::Values(PortConfigRow{"Online", true}, PortConfigRow{"Offline", false}),
                         [](const testing::TestParamInfo<PortConfigRow>& instance) {
                             return std::string(instance.param.name);
                         });

TEST_F(StartUp, AMissingDeviceGivesThePortBoxAndAFailedConnect)
{
    zortest::WriteFileBytes(Cfg(), home.file("ttyGone"));
    Begin(OfflineNews(), {PromptAnswer::Ok});  // and the port box
    const std::vector<PromptMessage> boxes = prompts.Messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "Fehler: USB-COM Schnittstelle");
    EXPECT_EQ(boxes[1].text.rfind("USB-COM-Schnittstelle könnte nicht geöffnet werden\nBitte überprüfen Sie Ihre "
                                  "COM-Port Einstellungen\nIst der USB-Adapter angesteckt?\n",
                                  0),
              0u)
        << boxes[1].text;
    EXPECT_TRUE(Has(boxes[1].text, "existiert nicht")) << boxes[1].text;
    EXPECT_FALSE(session->HasSessionObject()) << "the failed session is closed";
    EXPECT_EQ(win.view.status.text, kFailedConnectText);
    EXPECT_EQ(win.view.statusSmall.text, "error!");
    EXPECT_EQ(win.view.statusSmall.background, kRedOrange);
    EXPECT_EQ(win.view.status.background, kRedOrange);
    Check(Expect().Connect(true, "neu verbinden").Pages(false).Running(false).Connected(false));
}

}  // namespace
