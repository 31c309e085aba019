// Helpers of the portal tests: the test certificates, the fake portal
// (tools/portal/fake_portal.py) as a child process scripted over its
// standard input, a settings file, a client that trusts the test CA and
// resolves the test host names to 127.0.0.1, recording event sinks and
// stop requests.
#pragma once

#include "PortalSettings.h"
#include "PortalTransport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace portaltest {

using Clock = std::chrono::steady_clock;

inline long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Runs a program and waits for it; its exit status.
inline int RunProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The certificates of tools/portal/make_test_certs.sh, made once per test
// program in a temporary folder.
struct Certs {
    zortest::TempDir dir{"zor_portal_certs"};
    std::string File(const char* name) const { return dir.file(name); }
    std::string ca() const { return File("ca.pem"); }
    std::string key() const { return File("key.pem"); }
};

inline const Certs& TestCerts()
{
    static std::unique_ptr<Certs> certs;
    static std::once_flag once;
    std::call_once(once, [] {
        certs = std::make_unique<Certs>();
        const int rc = RunProgram({"/bin/sh", ZOR_MAKE_TEST_CERTS, certs->dir.path().string()});
        if (rc != 0)
            throw std::runtime_error("make_test_certs.sh failed");
    });
    return *certs;
}

// A settings file for tests.
struct SettingsSpec {
    std::string host = "portal.test";
    std::string mail = "update@velorin.example";
    std::string key = "K7Q2M9XW4TB6ZN1RC8PL";
    std::string alphabet = "QAZ2WSX3EDC4RFV5TGB6YHN7UJM8IK9OL0P1";
    std::string pairs = "19:4 6:13 2:17";
};

inline std::string SettingsText(const SettingsSpec& s)
{
    return "# test settings\nonline_upd_server_name = " + s.host + "\nupdate_mail_address = " + s.mail +
           "\nprivate_key = " + s.key + "\nalphabet = " + s.alphabet + "\nswap_pairs = " + s.pairs + "\n";
}

inline std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

inline std::string FromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// The bytes the fake portal generates for {"size": n}.
inline std::string GeneratedBytes(std::size_t n)
{
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>(i % 251);
    return out;
}

// The fake portal as a child process.
class FakePortal {
public:
    enum class Cert { Portal, Other, Expired, Foreign, Plain };

    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::string key;  // "ok", "bad", "none"
        std::string headers;
    };

    FakePortal(const std::string& settings_path, Cert cert = Cert::Portal);
    ~FakePortal();

    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;

    int Port() const { return m_port; }
    // The host setting that reaches it (a name that the test client
    // resolves to 127.0.0.1).
    std::string Host(const char* name = "portal.test") const { return std::string(name) + ":" + std::to_string(m_port); }

    std::string Command(const std::string& json)
    {
        const std::string line = json + "\n";
        if (::write(m_in, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            throw std::runtime_error("fake portal gone");
        return ReadLine();
    }

    // Queues answers (JSON objects) for an action ("*": any).
    void Answer(const std::string& action, const std::vector<std::string>& specs)
    {
        std::string list;
        for (const std::string& s : specs)
            list += (list.empty() ? "" : ",") + s;
        ASSERT_EQ(Command("{\"cmd\":\"answer\",\"action\":" + JsonString(action) + ",\"answers\":[" + list + "]}"),
                  "OK");
    }
    void Device(std::uint32_t serial, std::uint32_t hw_id, const std::string& latest = "1.03300")
    {
        ASSERT_EQ(Command("{\"cmd\":\"device\",\"serial\":" + std::to_string(serial) + ",\"hw_id\":" +
                          std::to_string(hw_id) + ",\"latest\":" + JsonString(latest) + "}"),
                  "OK");
    }
    void Drop(int count) { ASSERT_EQ(Command("{\"cmd\":\"drop\",\"count\":" + std::to_string(count) + "}"), "OK"); }
    void Clear() { ASSERT_EQ(Command("{\"cmd\":\"clear\"}"), "OK"); }
    std::string AccessKey(std::uint32_t serial)
    {
        const std::string reply = Command("{\"cmd\":\"access_key\",\"serial\":" + std::to_string(serial) + "}");
        return reply.substr(4);
    }
    std::string Stats() { return Command("{\"cmd\":\"stats\"}"); }
    // A number from Stats(), e.g. "dropped".
    int Stat(const std::string& name)
    {
        const std::string s = Stats();
        const std::size_t at = s.find(" " + name + "=");
        return at == std::string::npos ? -1 : std::stoi(s.substr(at + name.size() + 2));
    }

    std::vector<Request> Requests();

private:
    std::string ReadLine();

    pid_t m_pid = 0;
    int m_in = -1;
    int m_out = -1;
    int m_port = 0;
    std::string m_buffer;
};

// Client options that trust the test CA and send the test host names to
// the fake portal.
inline PortalClientOptions TestOptions(int port, const std::string& update_file = std::string())
{
    PortalClientOptions o;
    o.update_file = update_file;
    o.test.ca_file = TestCerts().ca();
    o.test.resolve = {"portal.test:" + std::to_string(port) + ":127.0.0.1",
                      "other.test:" + std::to_string(port) + ":127.0.0.1"};
    o.test.no_proxy = true;
    o.download_connect_wait_ms = 20;
    o.download_request_wait_ms = 10;
    o.download_timeout_ms = 1000;
    o.update_total_ms = 5000;
    return o;
}

inline PortalSettings ParsedSettings(const SettingsSpec& spec)
{
    PortalSettings s;
    std::string error;
    if (!ParsePortalSettings(SettingsText(spec), s, &error))
        throw std::runtime_error("test settings: " + error);
    return s;
}

// Records what the portal client tells the window, in order.
class RecordingEvents : public PortalEvents {
public:
    void SetMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mu);
        message = text;
        log.push_back("set:" + text);
    }
    void AppendMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mu);
        message += text;
        log.push_back("append:" + text);
    }
    void PostThreadMsgEvent() override
    {
        std::lock_guard<std::mutex> lock(m_mu);
        log.push_back("ThreadMsgEvent");
    }
    void PostThreadEvent() override
    {
        std::lock_guard<std::mutex> lock(m_mu);
        log.push_back("ThreadEvent");
    }
    void LogError(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mu);
        log.push_back("error:" + text);
    }
    std::string message;
    std::vector<std::string> log;

private:
    std::mutex m_mu;
};

// A stop request that comes `ms` after the object was made.
class StopAfter : public StopRequestSource {
public:
    explicit StopAfter(long ms) : m_at(Clock::now() + std::chrono::milliseconds(ms)) {}
    bool TestDestroy() override { return Clock::now() >= m_at; }

private:
    Clock::time_point m_at;
};

// A test suite whose tests share one fake portal, started once for the
// suite, and its settings file; each test starts with a cleared portal.
class SharedPortalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new zortest::TempDir("zor_portal_suite");
        s_settingsPath = s_dir->file("portal.conf");
        zortest::WriteFileBytes(s_settingsPath, SettingsText(SettingsSpec{}));
        s_portal = new FakePortal(s_settingsPath);
    }
    static void TearDownTestSuite()
    {
        delete s_portal;
        s_portal = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { s_portal->Clear(); }

    inline static zortest::TempDir* s_dir = nullptr;
    inline static std::string s_settingsPath;
    inline static FakePortal* s_portal = nullptr;
};

}  // namespace portaltest
