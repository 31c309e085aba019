/*
 * Runs a scripted portal as a child process and drives it through two pipes: Command writes one
 * JSON line to its standard input, and ReadLine takes the reply from its standard output, keeping
 * surplus bytes in m_buffer. The constructor waits for the port line, so the port is known before
 * a client is set up with TestOptions. Command reads a single line, so Requests has to take the
 * further lines of its reply before another command is sent. The certificates are made on first
 * use and serve both the portal's arguments and the client's options.
 */
#include "PortalTestSupport.h"

namespace portaltest {

int RunProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // The pointers borrow the strings of args, which outlive the call; posix_spawn asks for char*
    // and a null pointer at the end.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] has to be a path to the program.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // A child ended by a signal has no exit status and gives -1, like a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const Certs& TestCerts()
{
    static std::unique_ptr<Certs> certs;
    static std::once_flag once;
    // If the script fails, the exception leaves the flag unset, so the next caller tries again
    // with a new folder.
    std::call_once(once, [] {
        certs = std::make_unique<Certs>();
        const int rc = RunProgram({"/bin/sh", ZOR_MAKE_TEST_CERTS, certs->dir.path().string()});
        if (rc != 0)
            throw std::runtime_error("make_test_certs.sh failed");
    });
    return *certs;
}

std::string SettingsText(const SettingsSpec& s)
{
    return "# test settings\nonline_upd_server_name = " + s.host + "\nupdate_mail_address = " + s.mail
        + "\nprivate_key = " + s.key + "\nalphabet = " + s.alphabet + "\nswap_pairs = " + s.pairs + "\n";
}

std::string JsonString(const std::string& s)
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

std::string FromHex(const std::string& hex)
{
    std::string out;
    // A last single digit is ignored: "41420" gives "AB".
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

PortalClientOptions TestOptions(int port, const std::string& update_file)
{
    PortalClientOptions o;
    o.update_file = update_file;
    o.test.ca_file = TestCerts().ca();
    o.test.resolve
        = {"portal.test:" + std::to_string(port) + ":127.0.0.1", "other.test:" + std::to_string(port) + ":127.0.0.1"};
    o.test.no_proxy = true;
    o.download_connect_wait_ms = 20;
    o.download_request_wait_ms = 10;
    o.download_timeout_ms = 1000;
    o.update_total_ms = 5000;
    return o;
}

PortalSettings ParsedSettings(const SettingsSpec& spec)
{
    PortalSettings s;
    std::string error;
    if (!ParsePortalSettings(SettingsText(spec), s, &error))
        throw std::runtime_error("test settings: " + error);
    return s;
}

FakePortal::FakePortal(const std::string& settings_path, Cert cert)
{
    const Certs& certs = TestCerts();
    std::vector<std::string> args = {ZOR_PYTHON3, ZOR_FAKE_PORTAL, "--settings", settings_path, "--max-seconds", "600"};
    // Indexed by the value of Cert, so the order must match the enum; the last entry fills the
    // place of Plain, which takes the other branch.
    static constexpr const char* kFiles[] = {"portal.pem", "other.pem", "expired.pem", "foreign.pem", ""};
    if (cert == Cert::Plain) {
        args.push_back("--plain");
    } else {
        args.push_back("--cert");
        args.push_back(certs.File(kFiles[static_cast<int>(cert)]));
        args.push_back("--key");
        args.push_back(certs.key());
    }
    int in[2];
    int out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child held a copy of
    // in[1], closing m_in would not end its input. The dup2 actions below give it descriptors 0
    // and 1, which stay open.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (rc != 0)
        throw std::runtime_error("cannot start the fake portal");
    const std::string first = ReadLine();
    if (first.rfind("PORT ", 0) != 0)
        throw std::runtime_error("fake portal did not start: " + first);
    m_port = std::stoi(first.substr(5));
}

FakePortal::~FakePortal()
{
    ::close(m_in);
    // Closing its input asks the child to end; it gets about 3 seconds (300 times 10 ms) before it
    // is killed. m_pid 0 marks it as already reaped.
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    ::close(m_out);
}

std::vector<FakePortal::Request> FakePortal::Requests()
{
    const std::string head = Command("{\"cmd\":\"requests\"}");
    // The count starts at the tenth character of the first line, and that many request lines
    // follow.
    const int n = std::stoi(head.substr(9));
    std::vector<Request> out;
    for (int i = 0; i < n; ++i) {
        const std::string line = ReadLine();
        std::vector<std::string> f;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (f.size() != 7)
            throw std::runtime_error("bad request line");
        // The first two of the seven fields are not used. Body and headers come as hexadecimal
        // text, so tabs and line ends in them cannot split the line.
        out.push_back({f[2], f[3], FromHex(f[4]), f[5], FromHex(f[6])});
    }
    return out;
}

std::string FakePortal::ReadLine()
{
    std::string line;
    const Clock::time_point start = Clock::now();
    while (true) {
        // One read can bring several lines, so the buffer is searched before waiting for more.
        const std::size_t nl = m_buffer.find('\n');
        if (nl != std::string::npos) {
            line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return line;
        }
        // poll wakes at least once a second so that the 20 second limit is checked again. A
        // hang-up is read too: remaining bytes still arrive, then read gives 0 and the call
        // throws.
        pollfd p{m_out, POLLIN, 0};
        if (ElapsedMs(start) > 20000 || ::poll(&p, 1, 1000) < 0)
            throw std::runtime_error("fake portal does not answer");
        if (p.revents & (POLLIN | POLLHUP)) {
            char buf[65536];
            const ssize_t n = ::read(m_out, buf, sizeof buf);
            if (n <= 0)
                throw std::runtime_error("fake portal ended");
            m_buffer.append(buf, static_cast<std::size_t>(n));
        }
    }
}

std::string FakePortal::Command(const std::string& json)
{
    const std::string line = json + "\n";
    if (::write(m_in, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("fake portal gone");
    return ReadLine();
}

void FakePortal::Answer(const std::string& action, const std::vector<std::string>& specs)
{
    std::string list;
    for (const std::string& s : specs)
        list += (list.empty() ? "" : ",") + s;
    // The specs go in as raw JSON, while the action is quoted. A failed ASSERT leaves just this
    // function; the calling test goes on.
    ASSERT_EQ(Command("{\"cmd\":\"answer\",\"action\":" + JsonString(action) + ",\"answers\":[" + list + "]}"), "OK");
}

void FakePortal::Device(std::uint32_t serial, std::uint32_t hw_id, const std::string& latest)
{
    ASSERT_EQ(Command("{\"cmd\":\"device\",\"serial\":" + std::to_string(serial) + ",\"hw_id\":" + std::to_string(hw_id)
                      + ",\"latest\":" + JsonString(latest) + "}"),
              "OK");
}

}  // namespace portaltest
