// The update transports and the refusals against the fake portal: the
// poll's and the download's size rules, retries, a file chosen meanwhile,
// certificates and answers that are refused, time bounds, a stop request,
// and a save that fails.
#include "PortalRequests.h"
#include "PortalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <thread>

using namespace portaltest;

namespace {

const char POLL_FORM[] = "poll_upd=ABCDEFGHIJKLMNOPQRST&serial_nr=1234";
const std::string UPDATE_ACTION = "product_get_update_file";
const std::string OLD_FILE = "old update file\n";

class PortalTransfers : public SharedPortalTest {
protected:
    void SetUp() override
    {
        SharedPortalTest::SetUp();
        m_home = std::make_unique<zortest::TempDir>("zor_portal_home");
        m_update = m_home->file("onlineupdate.zfw");
    }

    PortalClient Client(FakePortal& portal, std::uint32_t download_timeout_ms = 1000,
                        std::uint32_t connect_wait_ms = 20) const
    {
        SettingsSpec spec;
        spec.host = portal.Host();
        PortalClientOptions o = TestOptions(portal.Port(), m_update);
        o.download_timeout_ms = download_timeout_ms;
        o.download_connect_wait_ms = connect_wait_ms;
        return PortalClient(ParsedSettings(spec), o);
    }
    PortalClient Client() const { return Client(*s_portal); }

    bool Poll(const PortalClient& client, RecordingEvents& events, bool download_success = false,
              StopRequestSource* stop = nullptr)
    {
        return TryOnlineUpdate(client, POLL_FORM, download_success, events, stop);
    }

    std::string UpdateFile() const { return zortest::ReadFileBytes(m_update); }
    bool UpdateFileExists() const { return ::access(m_update.c_str(), F_OK) == 0; }
    std::vector<std::string> HomeEntries() const
    {
        std::vector<std::string> e = m_home->Entries();
        std::sort(e.begin(), e.end());
        return e;
    }

    std::unique_ptr<zortest::TempDir> m_home;
    std::string m_update;
};


const std::vector<std::string> NO_UPDATE_LOG = {"set:Suche nach Update...\n", "append:Kein Update freigeschaltet\n",
                                                "append:Kein Update freigeschaltet\n", "ThreadMsgEvent"};
const std::vector<std::string> FOUND_LOG = {"set:Suche nach Update...\n", "append:Kein Update freigeschaltet\n",
                                            "append:Passendes Update gefunden!\n", "ThreadEvent"};

TEST_F(PortalTransfers, PollSavesBodiesOverTheThreshold)
{
    const PortalClient client = Client();
    struct Case {
        const char* what;
        std::string spec;
        std::size_t saved;  // 0: no update
    };
    const Case cases[] = {
        {"63000 bytes", R"({"size":63000})", 0},
        {"63001 bytes", R"({"size":63001})", 63001},
        {"131072 bytes", R"({"size":131072})", 131072},
        {"131073 bytes, over the buffer", R"({"size":131073})", 0},
        {"131073 bytes without a length", R"({"size":131073,"length":"none"})", 0},
        {"63001 bytes without a length", R"({"size":63001,"length":"none"})", 63001},
        {"63001 bytes, cut", R"({"size":63001,"length":70000,"close_after":63001})", 0},
        {"short answer", R"({"body":"NO_UPDATE"})", 0},
        {"large error page", R"({"status":500,"size":70000})", 0},
        {"not found", R"({"status":404,"size":70000})", 0},
        {"redirect", R"({"status":302,"location":"https://portal.test/x","size":70000})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(m_update.c_str());
        s_portal->Answer(UPDATE_ACTION, {c.spec});
        RecordingEvents events;
        EXPECT_EQ(Poll(client, events), c.saved != 0);
        if (c.saved) {
            EXPECT_EQ(UpdateFile(), GeneratedBytes(c.saved));
            EXPECT_EQ(events.log, FOUND_LOG);
            EXPECT_EQ(events.message, "Suche nach Update...\nKein Update freigeschaltet\nPassendes Update gefunden!\n");
        } else {
            EXPECT_FALSE(UpdateFileExists());
            EXPECT_EQ(events.log, NO_UPDATE_LOG);
        }
        EXPECT_EQ(HomeEntries(), c.saved ? std::vector<std::string>{"onlineupdate.zfw"} : std::vector<std::string>{});
    }
}

TEST_F(PortalTransfers, TheFakePortalServesAFile)
{
    // An update file: a 4096-byte header block and an image of 58905 bytes,
    // just over the poll's threshold as a whole.
    std::string zfw(4096 + 58905, '\0');
    for (std::size_t i = 0; i < zfw.size(); ++i)
        zfw[i] = static_cast<char>((i * 13) >> 3);
    const std::string source = m_home->file("served.zfw");
    zortest::WriteFileBytes(source, zfw);
    s_portal->Answer(UPDATE_ACTION, {"{\"file\":" + JsonString(source) + "}"});
    RecordingEvents events;
    EXPECT_TRUE(Poll(Client(), events));
    EXPECT_EQ(UpdateFile(), zfw);
}

TEST_F(PortalTransfers, PollAfterAnUpdateKeepsTheMessage)
{
    const PortalClient client = Client();
    RecordingEvents events;
    events.message = "pending\n";
    EXPECT_FALSE(Poll(client, events, true));
    EXPECT_EQ(events.log, std::vector<std::string>{"ThreadMsgEvent"});
    EXPECT_EQ(events.message, "pending\n");
}

TEST_F(PortalTransfers, DownloadSavesAnnouncedSizesInItsWindow)
{
    const PortalClient client = Client();
    const std::atomic<bool> no_file{false};
    struct Case {
        const char* what;
        std::string spec;
        bool saved;
    };
    const Case cases[] = {
        {"0 bytes", R"({"size":0})", false},
        {"500 bytes", R"({"size":500})", false},
        {"32768 bytes", R"({"size":32768})", false},
        {"32769 bytes", R"({"size":32769})", true},
        {"135168 bytes", R"({"size":135168})", true},
        {"135169 bytes", R"({"size":135169})", false},
        {"40000 bytes without a length", R"({"size":40000,"length":"none"})", false},
        {"1023 bytes", R"({"size":1023})", false},
        {"1024 bytes", R"({"size":1024})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(m_update.c_str());
        s_portal->Clear();
        s_portal->Answer(UPDATE_ACTION, {c.spec});
        PortalDownloadClient http(client);
        RecordingEvents events;
        EXPECT_EQ(PostEE_Data(&http, "get_upd=x", no_file, events, nullptr), c.saved);
        EXPECT_TRUE(events.log.empty());  // no event, no message, no error
        EXPECT_EQ(UpdateFileExists(), c.saved);
        if (c.saved) {
            EXPECT_EQ(UpdateFile(), GeneratedBytes(std::stoul(c.spec.substr(8))));
        }
        EXPECT_EQ(s_portal->Requests().size(), 1u);
    }
    // Without a client nothing happens.
    s_portal->Clear();
    RecordingEvents events;
    EXPECT_FALSE(PostEE_Data(nullptr, "get_upd=x", no_file, events, nullptr));
    EXPECT_EQ(s_portal->Stat("connections"), 0);
}

TEST_F(PortalTransfers, DownloadReadErrors)
{
    const PortalClient client = Client(*s_portal, 300);
    const std::atomic<bool> no_file{false};
    struct Case {
        const char* what;
        std::string spec;
        const char* error;
    };
    const Case cases[] = {
        {"image cut", R"({"size":40000,"close_after":20000})", kPortalMsgReadErrorFile},
        {"image stalls", R"({"size":40000,"stall_after":20000})", kPortalMsgReadErrorFile},
        {"short answer cut", R"({"size":500,"close_after":100})", kPortalMsgReadErrorShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_portal->Answer(UPDATE_ACTION, {c.spec});
        PortalDownloadClient http(client);
        RecordingEvents events;
        EXPECT_FALSE(PostEE_Data(&http, "get_upd=x", no_file, events, nullptr));
        EXPECT_EQ(events.log, std::vector<std::string>{std::string("error:") + c.error});
        EXPECT_FALSE(UpdateFileExists());
        EXPECT_TRUE(HomeEntries().empty());
    }
}

TEST_F(PortalTransfers, DownloadRetries)
{
    const PortalClient client = Client();
    const std::atomic<bool> no_file{false};
    RecordingEvents events;

    // Connections that fail at first: the connect is tried again. The connect
    // phase (11 waits of 200 ms) leaves room for the TLS handshake of the
    // fourth attempt under a sanitizer on a busy machine; with waits of
    // 20 ms the phase could end during that handshake.
    s_portal->Drop(3);
    s_portal->Answer(UPDATE_ACTION, {R"({"size":32769})"});
    const PortalClient patient = Client(*s_portal, 1000, 200);
    PortalDownloadClient http(patient);
    EXPECT_TRUE(PostEE_Data(&http, "get_upd=x", no_file, events, nullptr));
    EXPECT_EQ(s_portal->Stat("dropped"), 3);
    EXPECT_EQ(s_portal->Stat("tls_ok"), 2);  // the connect, then the request
    EXPECT_EQ(UpdateFile(), GeneratedBytes(32769));

    // Answers without a stream: three request attempts at most.
    struct Case {
        std::vector<std::string> answers;
        bool saved;
        std::size_t requests;
    };
    const Case cases[] = {
        {{R"({"status":500})", R"({"status":404})", R"({"size":32769})"}, true, 3},
        {{R"({"status":500})", R"({"status":500})", R"({"status":503})", R"({"size":32769})"}, false, 3},
        {{R"({"status":500})", R"({"size":500})", R"({"size":32769})"}, false, 2},
    };
    for (const Case& c : cases) {
        ::unlink(m_update.c_str());
        s_portal->Clear();
        s_portal->Answer(UPDATE_ACTION, c.answers);
        PortalDownloadClient again(client);
        EXPECT_EQ(PostEE_Data(&again, "get_upd=x", no_file, events, nullptr), c.saved);
        EXPECT_EQ(s_portal->Requests().size(), c.requests);
        EXPECT_EQ(UpdateFileExists(), c.saved);
    }

    // A portal that never takes a connection: 11 connects, then 3 requests.
    // Attempts that fail at once all fit into the connect phase of 11 waits:
    // the first ten attempts' own time and the lateness of the nine waits
    // between them may add up to one wait. Each refused attempt waits for
    // the fake portal's turn to take and close the connection, which a busy
    // machine may keep waiting for a few hundred milliseconds now and then;
    // with waits of 1500 ms they may add up to 1.5 s.
    s_portal->Clear();
    s_portal->Drop(1000);
    const PortalClient spaced = Client(*s_portal, 1000, 1500);
    PortalDownloadClient lost(spaced);
    EXPECT_FALSE(PostEE_Data(&lost, "get_upd=x", no_file, events, nullptr));
    EXPECT_EQ(s_portal->Stat("dropped"), 14);
}

TEST_F(PortalTransfers, DownloadEndsWhenAFileIsChosen)
{
    const PortalClient client = Client();
    RecordingEvents events;

    // Chosen before: the portal is not asked.
    std::atomic<bool> chosen{true};
    PortalDownloadClient http(client);
    EXPECT_FALSE(PostEE_Data(&http, "get_upd=x", chosen, events, nullptr));
    EXPECT_TRUE(s_portal->Requests().empty());
    EXPECT_EQ(s_portal->Stat("connections"), 1);

    // Chosen while the connects fail, once the first has failed: the
    // attempts end. Eleven attempts 200 ms apart would take two seconds.
    s_portal->Clear();
    s_portal->Drop(1000);
    chosen = false;
    std::thread chooser([&] {
        const Clock::time_point start = Clock::now();
        while (s_portal->Stat("dropped") < 1 && ElapsedMs(start) < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        chosen = true;
    });
    const PortalClient spaced = Client(*s_portal, 1000, 200);
    PortalDownloadClient again(spaced);
    EXPECT_FALSE(PostEE_Data(&again, "get_upd=x", chosen, events, nullptr));
    chooser.join();
    EXPECT_LT(s_portal->Stat("dropped"), 11);
    EXPECT_TRUE(s_portal->Requests().empty());
    EXPECT_TRUE(events.log.empty());
}

TEST_F(PortalTransfers, RefusedPeersAndAnswers)
{
    struct Case {
        const char* what;
        FakePortal::Cert cert;
        std::string answer;  // for every request
    };
    const Case cases[] = {
        {"foreign CA", FakePortal::Cert::Foreign, R"({"size":63001})"},
        {"other host", FakePortal::Cert::Other, R"({"size":63001})"},
        {"expired", FakePortal::Cert::Expired, R"({"size":63001})"},
        {"plain HTTP", FakePortal::Cert::Plain, R"({"size":63001})"},
        {"redirect", FakePortal::Cert::Portal, R"({"status":302,"location":"https://portal.test/u","size":63001})"},
        {"not found", FakePortal::Cert::Portal, R"({"status":404,"size":63001})"},
    };
    const std::atomic<bool> no_file{false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePortal portal(s_settingsPath, c.cert);
        const PortalClient client = Client(portal, 1000, 2);
        const bool reached = c.cert == FakePortal::Cert::Portal;
        portal.Answer("*", std::vector<std::string>(10, c.answer));

        const PortalPostResult text = client.DoPostRequest(PortalScript("product_get_news_message"), "get_news=x", 1000);
        EXPECT_FALSE(text.ok);
        EXPECT_EQ(text.text, "HttpSendRequest failed");

        RecordingEvents poll_events;
        EXPECT_FALSE(Poll(client, poll_events));
        // An unreached portal: no outcome line, no event; an answer refused:
        // the no-update path.
        if (reached) {
            EXPECT_EQ(poll_events.log, NO_UPDATE_LOG);
        } else {
            EXPECT_EQ(poll_events.log, std::vector<std::string>(NO_UPDATE_LOG.begin(), NO_UPDATE_LOG.begin() + 2));
        }

        RecordingEvents download_events;
        PortalDownloadClient http(client);
        EXPECT_FALSE(PostEE_Data(&http, "get_upd=x", no_file, download_events, nullptr));
        EXPECT_TRUE(download_events.log.empty());

        EXPECT_FALSE(UpdateFileExists());
        EXPECT_TRUE(HomeEntries().empty());
        if (reached) {
            EXPECT_EQ(portal.Requests().size(), 1u + 1u + 3u);
        } else {
            EXPECT_TRUE(portal.Requests().empty());
            // A foreign or expired certificate fails the handshake; the host
            // name is checked once it is done.
            if (c.cert == FakePortal::Cert::Foreign || c.cert == FakePortal::Cert::Expired) {
                EXPECT_GT(portal.Stat("tls_failed"), 0);
            }
        }
    }
}

TEST_F(PortalTransfers, SilentAndSlowPortalsFailWithinTheirBound)
{
    const PortalClient client = Client();
    const std::string script = PortalScript("product_get_news_message");
    struct Case {
        const char* what;
        std::string spec;
        long min_ms;
        long max_ms;
    };
    // Time-out 300 ms: silence ends it after 300 ms, a trickle after 600 ms
    // in all (2 x 300). The upper bounds leave room for a busy machine.
    const Case cases[] = {
        {"no answer", R"({"delay_ms":3000,"body":"<no news>"})", 250, 1000},
        {"stall mid-body", R"({"size":1000,"stall_after":500})", 250, 1000},
        {"trickle", R"({"size":100,"chunk":1,"interval_ms":50})", 550, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_portal->Answer("product_get_news_message", {c.spec});
        const Clock::time_point start = Clock::now();
        const PortalPostResult r = client.DoPostRequest(script, "get_news=x", 300);
        const long ms = ElapsedMs(start);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.text, "HttpSendRequest failed");
        EXPECT_GE(ms, c.min_ms);
        EXPECT_LE(ms, c.max_ms);
    }
    // The poll: silence ends it after its time-out; no update.
    s_portal->Answer(UPDATE_ACTION, {R"({"size":70000,"stall_after":1000})"});
    RecordingEvents events;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.DoPostRequestBin(PortalScript(UPDATE_ACTION), POLL_FORM, 300, false, events, nullptr));
    EXPECT_LE(ElapsedMs(start), 1000);
    EXPECT_EQ(events.log, (std::vector<std::string>{"append:Kein Update freigeschaltet\n", "ThreadMsgEvent"}));
    EXPECT_FALSE(UpdateFileExists());
}

TEST_F(PortalTransfers, StopEndsTransfersAndKeepsTheOldFile)
{
    const PortalClient client = Client();
    const std::atomic<bool> no_file{false};
    zortest::WriteFileBytes(m_update, OLD_FILE);

    // The download: 40000 bytes in 4 s; stopped after 300 ms.
    s_portal->Answer(UPDATE_ACTION, {R"({"size":40000,"chunk":1000,"interval_ms":100})"});
    {
        RecordingEvents events;
        PortalDownloadClient http(client);
        StopAfter stop(300);
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(PostEE_Data(&http, "get_upd=x", no_file, events, &stop));
        EXPECT_LT(ElapsedMs(start), 1000);
        EXPECT_TRUE(events.log.empty());
    }
    // The poll: 70000 bytes in 7 s; stopped after 300 ms.
    s_portal->Answer(UPDATE_ACTION, {R"({"size":70000,"chunk":1000,"interval_ms":100})"});
    {
        RecordingEvents events;
        StopAfter stop(300);
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(Poll(client, events, false, &stop));
        EXPECT_LT(ElapsedMs(start), 1000);
        EXPECT_EQ(events.log, std::vector<std::string>(NO_UPDATE_LOG.begin(), NO_UPDATE_LOG.begin() + 2));
    }
    // The waits between connect attempts.
    s_portal->Drop(1000);
    {
        SettingsSpec spec;
        spec.host = s_portal->Host();
        PortalClientOptions o = TestOptions(s_portal->Port(), m_update);
        o.download_connect_wait_ms = 2000;
        const PortalClient slow(ParsedSettings(spec), o);
        RecordingEvents events;
        PortalDownloadClient http(slow);
        StopAfter stop(200);
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(PostEE_Data(&http, "get_upd=x", no_file, events, &stop));
        EXPECT_LT(ElapsedMs(start), 1000);
    }
    // A text request on the worker.
    s_portal->Clear();
    s_portal->Answer("product_login", {R"({"delay_ms":3000,"body":"x"})"});
    {
        StopAfter stop(200);
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(client.DoPostRequest(PortalScript("product_login"), "dev_login=1", 2000, &stop).text,
                  "HttpSendRequest failed");
        EXPECT_LT(ElapsedMs(start), 1000);
    }
    EXPECT_EQ(UpdateFile(), OLD_FILE);
    EXPECT_EQ(HomeEntries(), std::vector<std::string>{"onlineupdate.zfw"});
}

// Makes writing into a folder fail: its write permission is taken away, and
// since that does not stop root, files also may not grow past a few bytes.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::string& path) : m_path(path) { ::chmod(m_path.c_str(), 0555); }
    ~UnwritableFolder() { ::chmod(m_path.c_str(), 0755); }

private:
    std::string m_path;
    const zortest::FileSizeLimit m_limit{16};
};

TEST_F(PortalTransfers, AFailedSaveKeepsTheOldFile)
{
    const PortalClient client = Client();
    const std::atomic<bool> no_file{false};
    zortest::WriteFileBytes(m_update, OLD_FILE);

    s_portal->Answer(UPDATE_ACTION, {R"({"size":63001})", R"({"size":32769})"});
    RecordingEvents poll_events;
    RecordingEvents download_events;
    bool polled = true;
    bool downloaded = true;
    {
        UnwritableFolder guard(m_home->path().string());
        polled = Poll(client, poll_events);
        PortalDownloadClient http(client);
        downloaded = PostEE_Data(&http, "get_upd=x", no_file, download_events, nullptr);
    }
    EXPECT_FALSE(polled);
    EXPECT_EQ(poll_events.log, (std::vector<std::string>{"set:Suche nach Update...\n",
                                                          "append:Kein Update freigeschaltet\n",
                                                          std::string("append:") + kPortalMsgSaveFailed,
                                                          "ThreadMsgEvent"}));
    EXPECT_FALSE(downloaded);
    EXPECT_TRUE(download_events.log.empty());
    EXPECT_EQ(UpdateFile(), OLD_FILE);
    EXPECT_EQ(HomeEntries(), std::vector<std::string>{"onlineupdate.zfw"});
    // Writable again: the same answer is saved.
    s_portal->Answer(UPDATE_ACTION, {R"({"size":63001})"});
    RecordingEvents events;
    EXPECT_TRUE(Poll(client, events));
    EXPECT_EQ(UpdateFile(), GeneratedBytes(63001));
}

}  // namespace
