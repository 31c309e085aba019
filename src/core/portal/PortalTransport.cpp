/*
 * Sends forms to the portal and tests whether it can be reached, by driving one libcurl easy
 * handle inside a private multi handle on the caller's thread. A transport passes host, script and
 * URL through CheckUrl, fills an ExchangeSpec and runs an Exchange on it. While Run loops,
 * libcurl's callbacks hand status, announced length and body pieces to a Receiver, which can end
 * the exchange by returning false. The transport then judges the ExchangeOutcome together with the
 * receiver's fields, because a refused exchange can still mean that the portal answered. A spec
 * borrows the form, the receiver, the stop source and the test options, so they must live until
 * Run returns.
 */
#include "PortalTransport.h"

#include "AtomicFile.h"
#include "HomeDir.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <strings.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How often a running exchange and a wait look at the stop request and
// their clocks. A stop ends a request within this step plus the tear-down of
// the connection, well inside 100 ms. The exchange does not rely on libcurl's
// progress callback for this: libcurl calls it only about once a second
// while nothing moves (during a silent connect, for instance).
constexpr int kPollIntervalMs = 20;

// Flushes after the line so that it appears at once even when standard output is a pipe or a file,
// where it would otherwise sit in the buffer.
void ReportFailure(const std::string& script, const std::string& reason)
{
    std::printf("portal: %s: %s\n", script.c_str(), reason.c_str());
    std::fflush(stdout);
}

bool StopRequested(StopRequestSource* stop)
{
    return stop && stop->TestDestroy();
}

// Waits `ms`, looking at the stop request (and the flag, when given) all
// the while. False when the stop request ended the wait.
bool Wait(std::uint32_t ms, StopRequestSource* stop, const std::atomic<bool>* until = nullptr)
{
    // The deadline is on the steady clock, so a change of the system time neither shortens nor
    // prolongs the wait.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        // The stop is tested before the flag and the clock, so a pending stop gives false even for
        // a wait of 0 ms or with the flag already set.
        if (StopRequested(stop))
            return false;
        if (until && until->load())
            return true;
        const Clock::time_point now = Clock::now();
        if (now >= end)
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // Sleeps one poll step or the rest, whichever is shorter: a wait of 50 ms sleeps about 20,
        // 20 and 10 ms.
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(left, std::chrono::milliseconds(kPollIntervalMs)));
    }
}

// What an exchange does with the answer.
class Receiver {
public:
    virtual ~Receiver() = default;
    // The headers of the final answer are in (status, announced size).
    // False ends the exchange.
    virtual bool OnHeaders(long status, std::optional<std::uint64_t> length) = 0;
    // A piece of the body. False ends the exchange.
    virtual bool OnData(const char* data, std::size_t size) = 0;
};

// The border between Unreached and Failed is the finished TLS handshake. DoPostRequestBin depends
// on it: before the handshake it tells the window nothing, after it an event is posted.
enum class ExchangeEnd {
    Complete,     // the answer arrived whole (any status)
    SetupFailed,  // the client could not be set up
    Unreached,    // no connection (name, TCP, TLS incl. the certificate)
    Failed,       // the connection stood, the exchange failed or was cut
    Refused,      // the receiver ended it
    Stopped,      // the stop request ended it
};

// The url and the headers are copies; the pointers are borrowed and must stay valid while the
// exchange runs. Without a body idle_ms has no effect, since CheckAbort measures silence for
// requests alone.
struct ExchangeSpec {
    std::string url;
    const std::string* body = nullptr;  // null: connect only, no request
    std::vector<std::string> headers;
    std::uint32_t connect_ms = 0;
    std::uint32_t idle_ms = 0;
    std::uint32_t total_ms = 0;
    StopRequestSource* stop = nullptr;
    Receiver* receiver = nullptr;
    const PortalTestOptions* test = nullptr;
};

// The default end is SetupFailed, so the early returns of Run have to fill in just the reason.
struct ExchangeOutcome {
    ExchangeEnd end = ExchangeEnd::SetupFailed;
    std::string reason;
};

// Applies the options that only tests set. This is the one place where the
// trusted CA may change; nothing anywhere switches verification off.
bool ApplyTestOptions(CURL* easy, const PortalTestOptions& test, curl_slist*& resolve)
{
    // An empty ca_file leaves libcurl's own certificate store in place.
    if (!test.ca_file.empty() && curl_easy_setopt(easy, CURLOPT_CAINFO, test.ca_file.c_str()) != CURLE_OK)
        return false;
    for (const std::string& entry : test.resolve) {
        // On failure curl_slist_append returns null and leaves the old list alive. Going through
        // `next` keeps the head in `resolve`, which the caller frees on success and failure alike.
        curl_slist* next = curl_slist_append(resolve, entry.c_str());
        if (!next)
            return false;
        resolve = next;
    }
    if (resolve && curl_easy_setopt(easy, CURLOPT_RESOLVE, resolve) != CURLE_OK)
        return false;
    // The pattern "*" matches every host, so proxy variables of the environment have no effect.
    if (test.no_proxy && curl_easy_setopt(easy, CURLOPT_NOPROXY, "*") != CURLE_OK)
        return false;
    return true;
}

// One HTTPS exchange, driven in steps of at most kPollIntervalMs so that a
// stop request and the time limits take effect at once.
class Exchange {
public:
    // Keeps a reference, not a copy, so the spec must outlive the object. An Exchange serves for
    // one Run: the abort, refusal and connection state is not reset.
    explicit Exchange(const ExchangeSpec& spec) : m_spec(spec) {}

    // Steps the transfer until libcurl reports its end or CheckAbort calls it off, frees the
    // handles, and then derives the outcome from the flags that the callbacks and CheckAbort left
    // behind.
    ExchangeOutcome Run()
    {
        ExchangeOutcome out;
        CURL* easy = curl_easy_init();
        if (!easy) {
            out.reason = "curl_easy_init failed";
            return out;
        }
        m_easy = easy;
        curl_slist* headers = nullptr;
        curl_slist* resolve = nullptr;
        // A failed Setup may leave partly built lists; they come back through the reference
        // parameters and are freed here.
        if (!Setup(headers, resolve)) {
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
            curl_slist_free_all(resolve);
            out.reason = "cannot set up the request";
            return out;
        }
        CURLM* multi = curl_multi_init();
        if (!multi || curl_multi_add_handle(multi, easy) != CURLM_OK) {
            if (multi)
                curl_multi_cleanup(multi);
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
            curl_slist_free_all(resolve);
            out.reason = "cannot set up the request";
            return out;
        }

        // Both clocks must be set before the first curl_multi_perform. It can call
        // ProgressCallback, and CheckAbort would measure from the clock's epoch and might see the
        // total time as used up.
        m_start = Clock::now();
        m_lastByte = m_start;
        CURLcode code = CURLE_OK;
        bool finished = false;
        while (true) {
            int running = 0;
            // An error of the multi handle itself brings no message for the transfer, so a code is
            // set by hand; `finished` stays false and the last branch below reports it.
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            int queued = 0;
            // The transfer's own result comes solely through this queue; curl_multi_perform
            // returns just the state of the multi handle.
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
                if (msg->msg == CURLMSG_DONE) {
                    code = msg->data.result;
                    finished = true;
                }
            }
            // `finished` is tested first, so an exchange that completed in this step is not turned
            // into a time-out or a stop by one more look at the clocks.
            if (finished || running == 0 || CheckAbort())
                break;
            // Returns early when a socket becomes active, so the step length delays the abort
            // checks but not the data.
            curl_multi_poll(multi, nullptr, 0, kPollIntervalMs, nullptr);
        }
        // The handshake may have been completed in the very step that ended the loop. This last
        // look needs the live easy handle and decides between Failed and Unreached below.
        UpdateConnected();

        // The easy handle leaves the multi handle before either is freed. The lists go last
        // because the easy handle points to them.
        curl_multi_remove_handle(multi, easy);
        curl_multi_cleanup(multi);
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        curl_slist_free_all(resolve);

        // The own flags are judged before libcurl's code. A callback that ends the transfer makes
        // libcurl report a general abort or write error, which would hide whether a stop, a time
        // limit or the receiver was behind it.
        if (m_abort == Abort::Stop) {
            out.end = ExchangeEnd::Stopped;
            out.reason = "stopped";
        } else if (m_refused) {
            out.end = ExchangeEnd::Refused;
            out.reason = "answer refused";
        } else if (m_abort == Abort::Idle) {
            out.end = ExchangeEnd::Failed;
            out.reason = "no data within the time-out";
        } else if (m_abort == Abort::Total) {
            // The total time can run out during the lookup or the handshake, so the end depends on
            // whether the connection stood.
            out.end = m_connected ? ExchangeEnd::Failed : ExchangeEnd::Unreached;
            out.reason = "exchange took too long";
        } else if (finished && code == CURLE_OK) {
            out.end = ExchangeEnd::Complete;
        } else {
            out.end = m_connected ? ExchangeEnd::Failed : ExchangeEnd::Unreached;
            // libcurl's own connect and total limits also end up here when they fire before
            // CheckAbort sees them. The error buffer has the more precise text, but not every
            // failure fills it.
            out.reason = m_errbuf[0] ? std::string(m_errbuf) : std::string(curl_easy_strerror(code));
        }
        return out;
    }

private:
    enum class Abort { None, Stop, Idle, Total };

    // The first option that fails makes `ok` false and skips the later ones, so a libcurl that
    // lacks one of them fails the set-up instead of running with weaker settings.
    bool Setup(curl_slist*& headers, curl_slist*& resolve)
    {
        CURL* e = m_easy;
        m_errbuf[0] = '\0';
        bool ok = curl_easy_setopt(e, CURLOPT_URL, m_spec.url.c_str()) == CURLE_OK;
        // libcurl writes into this buffer during the transfer, so it is a member that lives longer
        // than the easy handle.
        ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errbuf) == CURLE_OK;
        // Keeps libcurl from using signals for its time-outs, which would disturb a process with
        // several threads.
        ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        // An exchange ended during the name lookup does not wait for the
        // lookup's thread to return (that may take many seconds without a
        // network); the thread ends by itself and frees what it holds.
        ok = ok && curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
        // A 3xx answer therefore reaches the receiver with its own status and is refused like any
        // other status but 200.
        ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        // The value 2 demands that the certificate matches the host name; VERIFYPEER alone checks
        // just the chain.
        ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_spec.connect_ms)) == CURLE_OK;
        // libcurl reads 0 as no limit, but CheckAbort compares with total_ms itself, so a limit of
        // 0 ends the exchange almost at once.
        ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(m_spec.total_ms)) == CURLE_OK;
        // libcurl calls the progress function only when NOPROGRESS is 0.
        ok = ok && curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Exchange::ProgressCallback) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_XFERINFODATA, this) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Exchange::HeaderCallback) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_HEADERDATA, this) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Exchange::WriteCallback) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, this) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, "ZOR-Tool") == CURLE_OK;
        if (m_spec.body) {
            ok = ok && curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
            // libcurl keeps this pointer and does not copy the form. The size is given apart, so
            // the length does not depend on a terminating zero.
            ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDS, m_spec.body->data()) == CURLE_OK;
            ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                        static_cast<curl_off_t>(m_spec.body->size())) == CURLE_OK;
            std::vector<std::string> lines = m_spec.headers;
            lines.push_back("Accept: */*");
            // Asks for an uncompressed body, since no decoding is switched on and the bytes are
            // kept as they arrive.
            lines.push_back("Accept-Encoding: identity");
            // A header name without a value removes the header that libcurl would add. Without
            // this, a larger form could wait for a "100 Continue" before it is sent.
            lines.push_back("Expect:");
            for (const std::string& line : lines) {
                curl_slist* next = curl_slist_append(headers, line.c_str());
                if (!next)
                    return false;
                headers = next;
            }
            ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
        } else {
            // The transfer ends with CURLE_OK after the TLS handshake, so Run reports Complete
            // although no receiver was called.
            ok = ok && curl_easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK;
        }
        if (ok && m_spec.test)
            ok = ApplyTestOptions(e, *m_spec.test, resolve);
        return ok;
    }

    void UpdateConnected()
    {
        if (m_connected)
            return;
        curl_off_t app = 0;
        // This time stays 0 until the TLS handshake is done. m_connectedAt is the moment that was
        // noticed, which can be a poll step late.
        if (curl_easy_getinfo(m_easy, CURLINFO_APPCONNECT_TIME_T, &app) == CURLE_OK && app > 0) {
            m_connected = true;
            m_connectedAt = Clock::now();
        }
    }

    // True once the exchange has to end: a stop request, silence after the
    // connection stood, or the whole time used up.
    bool CheckAbort()
    {
        // The first reason stands. The loop and ProgressCallback both call this, and a later call
        // must not replace a stop by a time-out.
        if (m_abort != Abort::None)
            return true;
        const Clock::time_point now = Clock::now();
        // Must come before the silence test, which needs m_connected and m_connectedAt up to date.
        UpdateConnected();
        if (StopRequested(m_spec.stop)) {
            m_abort = Abort::Stop;
        } else if (now - m_start > std::chrono::milliseconds(m_spec.total_ms)) {
            m_abort = Abort::Total;
        } else if (m_connected && m_spec.body) {
            // Silence counts from the handshake or the last received byte, whichever is later.
            // With idle_ms 4000 and a handshake at 1500 ms, a portal that never answers is given
            // up shortly after 5500 ms. Time spent sending the form counts as silence too.
            const Clock::time_point since = std::max(m_connectedAt, m_lastByte);
            if (now - since > std::chrono::milliseconds(m_spec.idle_ms))
                m_abort = Abort::Idle;
        }
        return m_abort != Abort::None;
    }

    static int ProgressCallback(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A value other than 0 makes libcurl abort the transfer; m_abort already holds the reason
        // for Run.
        return static_cast<Exchange*>(self)->CheckAbort() ? 1 : 0;
    }

    static bool StartsWithNoCase(const char* text, std::size_t size, const char* prefix)
    {
        const std::size_t n = std::strlen(prefix);
        // The header buffer has no terminating zero, so the size is tested before the compare
        // reads any of it.
        return size >= n && strncasecmp(text, prefix, n) == 0;
    }

    // libcurl calls this once for each complete header line, the status line and the closing blank
    // line included. Any return value other than n ends the transfer.
    static std::size_t HeaderCallback(char* buffer, std::size_t size, std::size_t nitems, void* userdata)
    {
        Exchange* self = static_cast<Exchange*>(userdata);
        const std::size_t n = size * nitems;
        self->m_lastByte = Clock::now();
        // One exchange can bring several header blocks, such as an interim 100 before the final
        // answer. Clearing status and length keeps values of an earlier block out of the next.
        if (StartsWithNoCase(buffer, n, "HTTP/")) {
            // A new header block: its status line.
            self->m_status = 0;
            self->m_length.reset();
            const char* sp = static_cast<const char*>(std::memchr(buffer, ' ', n));
            // Needs three characters after the space. For "HTTP/1.1 200 OK" the status grows 2,
            // 20, 200; a line too short for that leaves it 0, which does not count as a final
            // answer.
            if (sp && sp + 4 <= buffer + n) {
                long status = 0;
                for (const char* p = sp + 1; p < sp + 4 && *p >= '0' && *p <= '9'; ++p)
                    status = status * 10 + (*p - '0');
                self->m_status = status;
            }
            return n;
        }
        if (StartsWithNoCase(buffer, n, "Content-Length:")) {
            std::uint64_t value = 0;
            bool digits = false;
            bool valid = true;
            for (std::size_t i = std::strlen("Content-Length:"); i < n; ++i) {
                const char c = buffer[i];
                // The bound keeps value * 10 + 9 inside 64 bits. A digit beyond it falls into the
                // next branch and makes the value invalid, so an oversized length counts as not
                // announced rather than wrapping to a small one.
                if (c >= '0' && c <= '9' && value < (UINT64_MAX / 10 - 10)) {
                    value = value * 10 + static_cast<std::uint64_t>(c - '0');
                    digits = true;
                } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                    valid = false;
                }
            }
            // A header without digits or with foreign characters leaves m_length empty; receivers
            // then see an answer without an announced size.
            if (digits && valid)
                self->m_length = value;
            return n;
        }
        const bool blank = (n == 2 && buffer[0] == '\r' && buffer[1] == '\n') || (n == 1 && buffer[0] == '\n');
        // The blank line closes a block. A 1xx block is passed over, so the receiver does not take
        // an interim status for the answer.
        if (blank && self->m_status >= 200) {
            self->m_headersDone = true;
            if (self->m_spec.receiver && !self->m_spec.receiver->OnHeaders(self->m_status, self->m_length)) {
                self->m_refused = true;
                // 0 differs from n and makes libcurl stop; m_refused tells Run that the receiver
                // wanted it.
                return 0;
            }
        }
        return n;
    }

    static std::size_t WriteCallback(char* data, std::size_t size, std::size_t nmemb, void* userdata)
    {
        Exchange* self = static_cast<Exchange*>(userdata);
        const std::size_t n = size * nmemb;
        self->m_lastByte = Clock::now();
        // Body bytes before a final header block, or without a receiver, are refused as well, so
        // OnData can rely on an earlier OnHeaders that returned true.
        if (!self->m_headersDone || !self->m_spec.receiver || !self->m_spec.receiver->OnData(data, n)) {
            self->m_refused = true;
            return 0;
        }
        return n;
    }

    const ExchangeSpec& m_spec;
    CURL* m_easy = nullptr;
    char m_errbuf[CURL_ERROR_SIZE] = {};
    Clock::time_point m_start{};
    Clock::time_point m_lastByte{};
    Clock::time_point m_connectedAt{};
    bool m_connected = false;
    bool m_headersDone = false;
    bool m_refused = false;
    long m_status = 0;
    std::optional<std::uint64_t> m_length;
    Abort m_abort = Abort::None;
};

bool IsUrlCharacter(char c)
{
    // Admits 0x21 to 0x7E. Bytes from 0x80 on fail where char is signed, being negative, and also
    // where it is unsigned, being too large.
    return c > 0x20 && c < 0x7F;
}

// Checks the URL as the request will use it. Empty: fine; otherwise the
// failure text of DoPostRequest.
std::string CheckUrl(const std::string& host, const std::string& script, const std::string& url)
{
    // A missing host counts as a client that cannot be opened and gets a text of its own, which
    // DoPostRequest uses to pick the reason it prints.
    if (host.empty())
        return kPortalFailOpen;
    // The script is appended directly to the host, so the leading slash is what ends the host
    // name; without it the script could prolong the name.
    bool ok = host.size() <= 255 && IsValidPortalHost(host) && !script.empty() && script[0] == '/' &&
              script.size() <= 1023;
    for (char c : script)
        ok = ok && IsUrlCharacter(c);
    if (ok) {
        CURLU* u = curl_url();
        if (!u)
            return kPortalFailOpen;
        // Parses the URL without any network traffic. A null handle above is a set-up failure, not
        // a bad URL.
        ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
        curl_url_cleanup(u);
    }
    return ok ? std::string() : std::string(kPortalFailUrl) + url;
}

// The answer of a direct request: a 200 answer of at most `cap` bytes.
// Any other status, and an answer announced or received longer, is refused.
class CappedReceiver : public Receiver {
public:
    explicit CappedReceiver(std::size_t cap) : m_cap(cap) {}

    bool OnHeaders(long answerStatus, std::optional<std::uint64_t> length) override
    {
        // Stored before the refusal, so FailureReason can name the status of an answer that was
        // not read.
        status = answerStatus;
        if (answerStatus != 200)
            return false;
        // An announced length over the cap ends the exchange before any body is read; an answer
        // without a length is caught in OnData.
        if (length && *length > m_cap) {
            too_long = true;
            return false;
        }
        return true;
    }
    bool OnData(const char* data, std::size_t size) override
    {
        // Tested before the append, so the body never grows past the cap. With a cap of 65536 and
        // 65000 bytes held, a piece of 536 still fits and one of 537 is refused.
        if (body.size() + size > m_cap) {
            too_long = true;
            return false;
        }
        body.append(data, size);
        return true;
    }
    // Why an exchange that brought no whole 200 answer failed; `transport`
    // is the exchange's own reason.
    std::string FailureReason(const std::string& transport) const
    {
        // Tested first because an answer that is too long has status 200 and would otherwise be
        // reported with the transport's bare "answer refused". Status 0 means that no final
        // headers came.
        if (too_long)
            return "answer longer than " + std::to_string(m_cap) + " bytes";
        if (status != 0 && status != 200)
            return "status " + std::to_string(status);
        return transport;
    }

    long status = 0;
    bool too_long = false;
    std::string body;

private:
    std::size_t m_cap;
};

// Sorts an answer by its announced size before any body arrives. Returning false from OnHeaders is
// partly a normal end here: Skip refuses the body, yet got_stream records that the portal
// answered.
class DownloadReceiver : public Receiver {
public:
    enum class Mode { None, Image, Short, Skip };

    bool OnHeaders(long answerStatus, std::optional<std::uint64_t> announced) override
    {
        status = answerStatus;
        if (answerStatus != 200)
            return false;  // the client's refusal of an error status: no stream
        // From here on Request counts the attempt as answered, and PostEE_Data does not repeat it.
        got_stream = true;
        length = announced;
        if (!announced || *announced == 0) {
            mode = Mode::Skip;
            return false;
        }
        // Both ends belong to the window: 32769 is read as an image, 32768 falls through to Skip,
        // as does every size from 1024 up to it.
        if (*length >= kPortalDownloadImageMin && *length <= kPortalDownloadImageMax) {
            mode = Mode::Image;
            // The reservation comes from a number the server sent, but the window has already
            // limited it to 135168 bytes.
            body.reserve(static_cast<std::size_t>(*length));
            return true;
        }
        if (*length < kPortalDownloadShortLimit) {
            mode = Mode::Short;
            return true;
        }
        mode = Mode::Skip;
        return false;
    }
    bool OnData(const char* data, std::size_t size) override
    {
        received += size;
        // `length` has a value here, because OnHeaders returns true only for an announced size
        // above 0.
        if (received > *length)
            return false;
        // A short answer is counted but not kept; the count is what Request needs to tell a whole
        // answer from a cut one.
        if (mode == Mode::Image)
            body.append(data, size);
        return true;
    }
    long status = 0;
    bool got_stream = false;
    Mode mode = Mode::None;
    std::optional<std::uint64_t> length;
    std::uint64_t received = 0;
    std::string body;
};

const char FORM_CONTENT_TYPE[] = "Content-Type: application/x-www-form-urlencoded";

// The exchange of one POST of `body` to `url` through the client's test
// options: the connect and each silence end after `timeout_ms`, the whole
// exchange after `total_ms`.
ExchangeSpec PostExchange(const PortalClient& client, const std::string& url, const std::string& body,
                          std::vector<std::string> headers, std::uint32_t timeout_ms, std::uint32_t total_ms,
                          Receiver& receiver, StopRequestSource* stop)
{
    ExchangeSpec spec;
    spec.url = url;
    // Borrowed, like the receiver and the test options below: the caller's form and client must
    // outlive the returned spec.
    spec.body = &body;
    spec.headers = std::move(headers);
    spec.connect_ms = timeout_ms;
    spec.idle_ms = timeout_ms;
    spec.total_ms = total_ms;
    spec.stop = stop;
    spec.receiver = &receiver;
    spec.test = &client.Options().test;
    return spec;
}

}  // namespace

void PortalGlobalInit()
{
    static std::once_flag once;
    // Threads that come here at the same time wait until the first has finished the
    // initialisation.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string PortalScript(const std::string& action)
{
    // The action goes in without escaping, so a blank in it would make CheckUrl refuse the script.
    return "/index.php?controller=Products&action=" + action;
}

PortalClient::PortalClient(PortalSettings settings, PortalClientOptions options)
    : m_Settings(std::move(settings)), m_Options(std::move(options))
{
    PortalGlobalInit();
}

std::string PortalClient::UpdateFilePath() const
{
    return m_Options.update_file.empty() ? get_update_dir() : m_Options.update_file;
}

PortalPostResult PortalClient::DoPostRequest(const std::string& script, const std::string& postBuffer,
                                             std::uint32_t timeout_ms, StopRequestSource* stop) const
{
    PortalPostResult result;
    const std::string url = "https://" + m_Settings.online_upd_server_name + script;
    const std::string bad = CheckUrl(m_Settings.online_upd_server_name, script, url);
    if (!bad.empty()) {
        ReportFailure(script, bad == kPortalFailOpen ? "no portal host" : "invalid URL");
        result.text = bad;
        return result;
    }

    CappedReceiver receiver(kPortalTextCap);
    // The receiver, the URL and the spec stay in this frame until Run returns, which keeps the
    // borrowed pointers valid.
    const ExchangeSpec spec
        = PostExchange(*this, url, postBuffer, {FORM_CONTENT_TYPE}, timeout_ms, 2 * timeout_ms, receiver, stop);
    const ExchangeOutcome out = Exchange(spec).Run();

    // Complete speaks for the transfer alone, so the status is asked from the receiver.
    if (out.end == ExchangeEnd::Complete && receiver.status == 200) {
        result.ok = true;
        result.text = std::move(receiver.body);
        return result;
    }
    ReportFailure(script, receiver.FailureReason(out.reason));
    // A stop, a time-out and a refused status share one text; the precise reason goes to standard
    // output.
    result.text = out.end == ExchangeEnd::SetupFailed ? kPortalFailOpen : kPortalFailSend;
    return result;
}

bool PortalClient::DoPostRequestBin(const std::string& script, const std::string& postBuffer,
                                    std::uint32_t timeout_ms, bool download_success, PortalEvents& events,
                                    StopRequestSource* stop) const
{
    const std::string url = "https://" + m_Settings.online_upd_server_name + script;
    if (!CheckUrl(m_Settings.online_upd_server_name, script, url).empty()) {
        ReportFailure(script, "invalid URL");
        return false;
    }

    CappedReceiver receiver(kPortalPollCap);
    const ExchangeSpec spec = PostExchange(*this, url, postBuffer, {FORM_CONTENT_TYPE}, timeout_ms,
                                           m_Options.update_total_ms, receiver, stop);
    const ExchangeOutcome out = Exchange(spec).Run();

    // Sorts out the ends that the window must not hear of. Failed, Refused and Complete go on,
    // since the portal was reached.
    switch (out.end) {
    case ExchangeEnd::SetupFailed:
    case ExchangeEnd::Unreached:
        // The portal cannot be reached: no update, and nothing to tell.
        ReportFailure(script, out.reason);
        return false;
    case ExchangeEnd::Stopped:
        return false;
    default:
        break;
    }

    // A body of 63000 bytes is still no update, 63001 is one. A body over the cap was refused by
    // the receiver and ends in the branch without an update.
    if (out.end == ExchangeEnd::Complete && receiver.status == 200 && receiver.body.size() > kPortalPollImageMin) {
        std::string error;
        // The file is written before the event is posted, because the event tells the window that
        // the new update is in place.
        if (AtomicWriteFile(UpdateFilePath(), receiver.body.data(), receiver.body.size(), &error)) {
            events.AppendMessage(kPortalMsgUpdateFound);
            events.PostThreadEvent();
            return true;
        }
        ReportFailure(script, "update not saved: " + error);
        events.AppendMessage(kPortalMsgSaveFailed);
        events.PostThreadMsgEvent();
        return false;
    }

    // A whole 200 answer with a small body is the normal "no update" case and is not reported as a
    // failure.
    if (out.end != ExchangeEnd::Complete || receiver.status != 200)
        ReportFailure(script, receiver.FailureReason(out.reason));
    if (!download_success)
        events.AppendMessage(kPortalMsgNoUpdate);
    // Posted even when no text was appended, so the window also learns of the end of a poll that
    // follows a successful download.
    events.PostThreadMsgEvent();
    return false;
}

// m_Client is a copy, so this object keeps the settings and options of its creation and does not
// depend on the lifetime of the client passed in.
PortalDownloadClient::PortalDownloadClient(const PortalClient& client) : m_Client(client) {}

void PortalDownloadClient::SetHeader(const std::string& name, const std::string& value)
{
    const std::string line = name + ": " + value;
    for (std::string& h : m_Headers) {
        // The colon is part of the compare, so "Content" does not match a stored "Content-type:
        // ..." line. Replacing the line keeps repeated PostEE_Data calls from piling up the same
        // header.
        if (strncasecmp(h.c_str(), (name + ":").c_str(), name.size() + 1) == 0) {
            h = line;
            return;
        }
    }
    m_Headers.push_back(line);
}

bool PortalDownloadClient::Connect(StopRequestSource* stop, std::uint32_t within_ms)
{
    const std::string& host = m_Client.m_Settings.online_upd_server_name;
    const std::string url = "https://" + host + "/";
    if (!CheckUrl(host, "/", url).empty())
        return false;
    const std::uint32_t limit_ms = std::min(m_TimeoutMs, within_ms);
    // The body stays null, which makes Exchange connect without sending a request; no receiver is
    // needed for that.
    ExchangeSpec spec;
    spec.url = url;
    spec.connect_ms = limit_ms;
    spec.idle_ms = limit_ms;
    spec.total_ms = limit_ms;
    spec.stop = stop;
    spec.test = &m_Client.m_Options.test;
    const ExchangeOutcome out = Exchange(spec).Run();
    // A stop is the caller's wish and is not reported as a failure.
    if (out.end != ExchangeEnd::Complete && out.end != ExchangeEnd::Stopped)
        ReportFailure("connect", out.reason);
    return out.end == ExchangeEnd::Complete;
}

PortalDownloadClient::Attempt PortalDownloadClient::Request(const std::string& script, PortalEvents& events,
                                                            StopRequestSource* stop)
{
    const std::string& host = m_Client.m_Settings.online_upd_server_name;
    const std::string url = "https://" + host + script;
    if (!CheckUrl(host, script, url).empty()) {
        ReportFailure(script, "invalid URL");
        return Attempt::NoStream;
    }

    DownloadReceiver receiver;
    const ExchangeSpec spec = PostExchange(m_Client, url, m_PostBuffer, m_Headers, m_TimeoutMs,
                                           m_Client.m_Options.update_total_ms, receiver, stop);
    const ExchangeOutcome out = Exchange(spec).Run();

    // Looked at before the receiver, so an image cut by a stop is neither saved nor reported as a
    // read error.
    if (out.end == ExchangeEnd::Stopped)
        return Attempt::Stopped;
    // Covers a failed connection, a status other than 200 and an answer that never came;
    // PostEE_Data may try these again.
    if (!receiver.got_stream) {
        ReportFailure(script, receiver.status ? "status " + std::to_string(receiver.status) : out.reason);
        return Attempt::NoStream;
    }
    // Demands a clean end as well as the announced number of bytes, so a truncated image does not
    // replace the update file.
    const bool whole = out.end == ExchangeEnd::Complete && receiver.length && receiver.received == *receiver.length;
    switch (receiver.mode) {
    case DownloadReceiver::Mode::Image:
        if (!whole) {
            ReportFailure(script, "update not read whole: " + out.reason);
            events.LogError(kPortalMsgReadErrorFile);
            return Attempt::NotSaved;
        } else {
            std::string error;
            if (AtomicWriteFile(m_Client.UpdateFilePath(), receiver.body.data(), receiver.body.size(), &error))
                return Attempt::Saved;
            ReportFailure(script, "update not saved: " + error);
            return Attempt::NotSaved;
        }
    // A short answer read whole carries no image, so nothing is saved and no error is shown.
    case DownloadReceiver::Mode::Short:
        if (!whole) {
            ReportFailure(script, "answer not read whole: " + out.reason);
            events.LogError(kPortalMsgReadErrorShort);
        }
        return Attempt::NotSaved;
    // Reached for Skip: the receiver refused the body on purpose, so its Refused end is no error
    // to report.
    default:
        return Attempt::NotSaved;
    }
}

std::chrono::milliseconds DownloadConnectPhase(const PortalClientOptions& options)
{
    return std::chrono::milliseconds(static_cast<std::int64_t>(kPortalDownloadConnectAttempts)
                                     * options.download_connect_wait_ms);
}

bool PostEE_Data(PortalDownloadClient* p_http, const std::string& post_cmd,
                 const std::atomic<bool>& file_path_selected, PortalEvents& events, StopRequestSource* stop)
{
    if (!p_http)
        return false;
    const PortalClientOptions& options = p_http->Client().Options();
    p_http->SetHeader("Content-type", "application/x-www-form-urlencoded");
    p_http->SetPostBuffer(post_cmd);
    p_http->SetTimeout(options.download_timeout_ms);

    // The connect phase: attempts while they fail, a wait apart, all within
    // the time that the attempts take when each fails at once. An attempt
    // that hangs counts against that bound: it ends when the bound is used
    // up, and no wait starts that would leave no time for an attempt. The
    // result of the phase is not looked at afterwards.
    const std::uint32_t wait_ms = options.download_connect_wait_ms;
    // One deadline for the whole phase. With the default options, attempts that fail at once start
    // at 0, 2, ... 20 s, eleven in all. Attempts that hang for their 4 s start at about 0, 6, 12
    // and 18 s, and the fourth uses up the 22 s.
    const Clock::time_point connect_end = Clock::now() + DownloadConnectPhase(options);
    const auto left_ms = [&connect_end]() -> std::uint32_t {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(connect_end - Clock::now()).count();
        // A deadline already passed gives 0 instead of wrapping to a huge unsigned value, and a
        // longer rest is cut to what 32 bits hold.
        return left > 0 ? static_cast<std::uint32_t>(std::min<std::int64_t>(left, UINT32_MAX)) : 0;
    };
    bool connected = p_http->Connect(stop, left_ms());
    // Counts from 1 because the Connect above was the first attempt.
    for (int attempt = 1; !connected && attempt < kPortalDownloadConnectAttempts && !file_path_selected.load();
         ++attempt) {
        if (StopRequested(stop) || left_ms() <= wait_ms)
            break;
        // False comes from a stop alone; a chosen file ends the wait with true, which is why the
        // flag is looked at again below.
        if (!Wait(wait_ms, stop, &file_path_selected))
            return false;
        if (file_path_selected.load())
            break;
        connected = p_http->Connect(stop, left_ms());
    }
    // Also catches a stop that ended a Connect or left the loop, and a file chosen while the last
    // attempt ran.
    if (StopRequested(stop) || file_path_selected.load())
        return false;

    if (!Wait(options.download_request_wait_ms, stop))
        return false;
    const std::string script = PortalScript("product_get_update_file");
    PortalDownloadClient::Attempt result = PortalDownloadClient::Attempt::NoStream;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The first round needs no test, since the wait just before it returned true.
        if (attempt > 0 && StopRequested(stop))
            break;
        result = p_http->Request(script, events, stop);
        if (result == PortalDownloadClient::Attempt::Stopped)
            return false;
        // The result is left unused on purpose: a stop during this wait must not undo an update
        // already saved, and before another attempt the loop head sees it.
        Wait(options.download_request_wait_ms, stop);
        // NoStream alone is worth another attempt. After Saved or NotSaved the portal has
        // answered, and asking again is left to the caller.
        if (result != PortalDownloadClient::Attempt::NoStream)
            break;
    }
    return result == PortalDownloadClient::Attempt::Saved;
}
