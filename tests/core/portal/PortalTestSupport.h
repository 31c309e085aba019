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
int RunProgram(const std::vector<std::string>& args);

// The certificates of tools/portal/make_test_certs.sh, made once per test
// program in a temporary folder.
struct Certs {
    zortest::TempDir dir{"zor_portal_certs"};
    std::string File(const char* name) const { return dir.file(name); }
    std::string ca() const { return File("ca.pem"); }
    std::string key() const { return File("key.pem"); }
};

const Certs& TestCerts();

// A settings file for tests.
struct SettingsSpec {
    std::string host = "portal.test";
    std::string mail = "update@velorin.example";
    std::string key = "K7Q2M9XW4TB6ZN1RC8PL";
    std::string alphabet = "QAZ2WSX3EDC4RFV5TGB6YHN7UJM8IK9OL0P1";
    std::string pairs = "19:4 6:13 2:17";
};

std::string SettingsText(const SettingsSpec& s);

std::string JsonString(const std::string& s);

std::string FromHex(const std::string& hex);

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

    std::string Command(const std::string& json);

    // Queues answers (JSON objects) for an action ("*": any).
    void Answer(const std::string& action, const std::vector<std::string>& specs);
    void Device(std::uint32_t serial, std::uint32_t hw_id, const std::string& latest = "1.03300");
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
PortalClientOptions TestOptions(int port, const std::string& update_file = std::string());

PortalSettings ParsedSettings(const SettingsSpec& spec);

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
