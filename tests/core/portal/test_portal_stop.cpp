// A portal that takes connections and never answers: every request ends
// within a moment of a stop request raised from another thread (as the
// window raises it when it closes), closes its connection, and reports the
// failure it reports for any request that did not come through; the
// download's connect attempts stay within their bound when each of them
// hangs.
#include "PortalLogin.h"
#include "PortalRequests.h"
#include "PortalTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace portaltest;

namespace {

const char KEY20[] = "ABCDEFGHIJKLMNOPQRST";
const char POLL_FORM[] = "poll_upd=ABCDEFGHIJKLMNOPQRST&serial_nr=1234";
const std::string UPDATE_ACTION = "product_get_update_file";

// A stop request that another thread raises once `held` says that the
// portal keeps the request waiting (or, should that never come, after
// kLongestWaitMs, so that a request that ended without reaching the portal
// is seen to have ended before its stop).
class StopFromAnotherThread : public StopRequestSource {
public:
    static constexpr long kLongestWaitMs = 20000;

    explicit StopFromAnotherThread(std::function<bool()> held)
        : m_thread([this, held = std::move(held)] {
            const Clock::time_point start = Clock::now();
            while (!held() && ElapsedMs(start) < kLongestWaitMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_raisedAt = Clock::now();
            m_stop.store(true);
        })
    {
    }
    ~StopFromAnotherThread() override { Join(); }

    bool TestDestroy() override { return m_stop.load(); }

    // Waits for the raising thread; when the stop was raised.
    Clock::time_point RaisedAt()
    {
        Join();
        return m_raisedAt;
    }

private:
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<bool> m_stop{false};
    Clock::time_point m_raisedAt{};
    std::thread m_thread;
};

long MsBetween(Clock::time_point from, Clock::time_point to)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

class SilentPortal : public SharedPortalTest {
protected:
    // The program's own time-outs and waits: without a stop, every request
    // here would wait seconds for the portal.
    static PortalClient Client()
    {
        SettingsSpec spec;
        spec.host = s_portal->Host();
        PortalClientOptions o = TestOptions(s_portal->Port(), s_dir->file("onlineupdate.zfw"));
        const PortalClientOptions defaults;
        o.download_timeout_ms = defaults.download_timeout_ms;
        o.download_connect_wait_ms = defaults.download_connect_wait_ms;
        o.download_request_wait_ms = defaults.download_request_wait_ms;
        o.update_total_ms = defaults.update_total_ms;
        return PortalClient(ParsedSettings(spec), o);
    }

    static PortalDeviceValues Device()
    {
        PortalDeviceValues d;
        d.hw.HW_ID = 7;
        d.hw.HW_SerialNumber = 1234;
        d.access_key = KEY20;
        return d;
    }

    // Makes the portal silent: "tcp" and "tls" take every connection and
    // never answer (no handshake, or a handshake and then nothing); "answer"
    // reads every request and never answers it.
    static void Silence(const std::string& level)
    {
        if (level == "answer")
            s_portal->Answer("*", std::vector<std::string>(20, R"({"hang":true})"));
        else
            ASSERT_EQ(s_portal->Command(R"({"cmd":"silent","level":")" + level + R"("})"), "OK");
    }

    // The portal silent at `level` keeps a request waiting: it holds a
    // connection, after the handshake for "tls", or a request it has read.
    static bool Holds(const std::string& level)
    {
        if (level == "answer")
            return !s_portal->Requests().empty();
        return s_portal->Stat(level == "tls" ? "tls_ok" : "silent") >= 1;
    }

    // Waits (bounded) until the client has closed every connection the
    // portal held without answering.
    static bool AllHeldConnectionsClosed(int held)
    {
        const Clock::time_point start = Clock::now();
        while (ElapsedMs(start) < 3000) {
            if (s_portal->Stat("left") >= held)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST(PortalStop, TheDownloadsConnectPhaseAtTheDefaultOptions)
{
    // Eleven attempts two seconds apart.
    EXPECT_EQ(DownloadConnectPhase(PortalClientOptions{}), std::chrono::milliseconds(22000));
    PortalClientOptions o;
    o.download_connect_wait_ms = 150;
    EXPECT_EQ(DownloadConnectPhase(o), std::chrono::milliseconds(1650));
}

TEST_F(SilentPortal, EveryRequestEndsSoonAfterAStop)
{
    const PortalClient client = Client();
    struct Row {
        const char* what;
        // Runs the request; true when its result is the one of a request
        // that did not come through.
        std::function<bool(StopRequestSource*)> run;
        std::vector<std::string> levels;
    };
    const std::vector<std::string> ALL = {"tcp", "tls", "answer"};
    const std::atomic<bool> no_file{false};
    const Row rows[] = {
        {"GetOnlineNews",
         [&](StopRequestSource* stop) {
             const PortalPostResult r = GetOnlineNews(client, stop);
             return !r.ok && r.text == kPortalFailSend && !DecideNews(r).online_connect_active;
         },
         ALL},
        {"ProductLogin",
         [&](StopRequestSource* stop) {
             LoginInput in;
             in.online_connect_active = true;
             in.serial = 1234;
             in.hw_id = 7;
             const LoginResult r = ProductLogin(client, in, stop);
             return r.sent && r.access_key.empty() && r.button == RegisterButtonAction::Disable;
         },
         ALL},
        {"ProductLogout", [&](StopRequestSource* stop) { return ProductLogout(client, true, KEY20, 1234, stop); }, ALL},
        {"PostDeviceInfoToPortal",
         [&](StopRequestSource* stop) { return PostDeviceInfoToPortal(client, Device(), stop) == kPortalFailSend; },
         ALL},
        {"PostUpdateDone",
         [&](StopRequestSource* stop) {
             const PortalPostResult r = PostUpdateDone(client, KEY20, 1234, 103600, 2, stop);
             return !r.ok && r.text == kPortalFailSend;
         },
         ALL},
        {"TryOnlineUpdate",
         [&](StopRequestSource* stop) {
             RecordingEvents events;
             // A stopped poll posts no event.
             return !TryOnlineUpdate(client, POLL_FORM, false, events, stop)
                 && events.log
                 == std::vector<std::string>{"set:Suche nach Update...\n", "append:Kein Update freigeschaltet\n"};
         },
         ALL},
        {"DoPostRequestBin",
         [&](StopRequestSource* stop) {
             RecordingEvents events;
             return !client.DoPostRequestBin(PortalScript(UPDATE_ACTION), POLL_FORM, 4000, false, events, stop)
                 && events.log.empty();
         },
         ALL},
        // A connection whose handshake completes is a successful connect:
        // only a portal silent before the handshake makes it hang.
        {"PortalDownloadClient::Connect",
         [&](StopRequestSource* stop) {
             PortalDownloadClient http(client);
             return !http.Connect(stop);
         },
         {"tcp"}},
        {"PortalDownloadClient::Request",
         [&](StopRequestSource* stop) {
             PortalDownloadClient http(client);
             http.SetPostBuffer("get_upd=x");
             RecordingEvents events;
             return http.Request(PortalScript(UPDATE_ACTION), events, stop) == PortalDownloadClient::Attempt::Stopped
                 && events.log.empty();
         },
         ALL},
        {"PostEE_Data",
         [&](StopRequestSource* stop) {
             PortalDownloadClient http(client);
             RecordingEvents events;
             return !PostEE_Data(&http, "get_upd=x", no_file, events, stop) && events.log.empty();
         },
         ALL},
    };
    // The stop comes once the portal keeps the request waiting; without it
    // every request here runs for seconds. 100 ms is what the program
    // promises; the bound leaves room for a machine busy with other tests
    // (CTest runs several programs per core).
    constexpr long kBoundMs = 1000;
    long slowest = 0;
    for (const Row& row : rows) {
        for (const std::string& level : row.levels) {
            SCOPED_TRACE(std::string(row.what) + ", silent at " + level);
            s_portal->Clear();
            Silence(level);
            StopFromAnotherThread stop([&level] { return Holds(level); });
            const bool failed = row.run(&stop);
            const Clock::time_point end = Clock::now();
            const long after_stop = MsBetween(stop.RaisedAt(), end);
            slowest = std::max(slowest, after_stop);
            EXPECT_TRUE(failed);
            EXPECT_GE(after_stop, 0) << "ended before the stop";
            EXPECT_LT(after_stop, kBoundMs);

            // The portal held the request, and the client let go of it.
            const int held
                = level == "answer" ? static_cast<int>(s_portal->Requests().size()) : s_portal->Stat("silent");
            EXPECT_GE(held, 1);
            EXPECT_TRUE(AllHeldConnectionsClosed(held)) << s_portal->Stats();
        }
    }
    std::printf("slowest end after a stop: %ld ms\n", slowest);
}

TEST_F(SilentPortal, TheDownloadsConnectAttemptsStayWithinTheirBoundWhenEachHangs)
{
    // Attempts of 300 ms, 100 ms apart: the connect phase may take 1.1 s.
    // Unbounded, its 11 attempts would take 11 x 300 ms + 10 x 100 ms.
    SettingsSpec spec;
    spec.host = s_portal->Host();
    PortalClientOptions o = TestOptions(s_portal->Port(), s_dir->file("onlineupdate.zfw"));
    o.download_timeout_ms = 300;
    o.download_connect_wait_ms = 100;
    o.download_request_wait_ms = 10;
    const PortalClient client(ParsedSettings(spec), o);
    const long phase_ms = static_cast<long>(DownloadConnectPhase(o).count());
    ASSERT_EQ(phase_ms, 1100);

    // Silent before the handshake: each connect attempt runs into its
    // time-out, then the three request attempts do.
    Silence("tcp");
    PortalDownloadClient http(client);
    RecordingEvents events;
    const std::atomic<bool> no_file{false};
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(PostEE_Data(&http, "get_upd=x", no_file, events, nullptr));
    const long took = ElapsedMs(start);
    EXPECT_TRUE(events.log.empty());
    const int connects = s_portal->Stat("silent") - 3;
    // At 0, 400 and 800 ms; the third is cut at 1100 ms.
    EXPECT_GE(connects, 2);
    EXPECT_LE(connects, 3);
    EXPECT_GE(took, phase_ms);
    EXPECT_LT(took, 11 * 300) << "no faster than eleven hanging attempts";
    EXPECT_TRUE(AllHeldConnectionsClosed(connects + 3));

    // An answering portal: the first attempt connects and the request is
    // answered, as before.
    s_portal->Clear();
    PortalDownloadClient again(client);
    EXPECT_FALSE(PostEE_Data(&again, "get_upd=x", no_file, events, nullptr));
    EXPECT_EQ(s_portal->Stat("tls_ok"), 2);
    EXPECT_EQ(s_portal->Requests().size(), 1u);
}

}  // namespace
