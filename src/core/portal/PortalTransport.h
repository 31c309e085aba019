// The HTTPS client of the maker's portal (libcurl). Every request is one
// form-encoded POST to "https://" + host + script: the peer's certificate
// and host name are checked, TLS 1.2 or newer, https only, no redirects.
// Only an answer with status 200 that arrived whole counts as an answer.
//
// Three transports share it:
//   DoPostRequest     short text answers (news, login, logout, reports)
//   DoPostRequestBin  the update poll; an image in the answer is saved
//   PostEE_Data       the update request after the first connect, through
//                     the download client (the window's p_http)
//
// Nothing here touches the toolkit: what the worker has to tell the window
// goes through PortalEvents. Every request takes a StopRequestSource (null:
// none); a stop ends it within 100 ms, whatever it waits for (name lookup,
// connect, TLS handshake, answer, the waits between attempts), so a portal
// that takes connections and never answers holds no thread longer than the
// caller wants.
//
// Reasons of failures go to standard output (script and reason only: never
// a form, a key or an answer).
#pragma once

#include "StopRequest.h"
#include "PortalSettings.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The texts DoPostRequest gives in place of an answer.
inline constexpr char kPortalFailOpen[] = "InternetOpen failed";
inline constexpr char kPortalFailUrl[] = "Invalid URL:";  // followed by the URL
inline constexpr char kPortalFailSend[] = "HttpSendRequest failed";

// Caps of what is kept of an answer.
inline constexpr std::size_t kPortalTextCap = 64 * 1024;
inline constexpr std::size_t kPortalPollCap = 131072;
// A poll body longer than this is an update image.
inline constexpr std::size_t kPortalPollImageMin = 63000;
// The download saves an answer announced with a size in this window.
inline constexpr std::uint64_t kPortalDownloadImageMin = 32769;
inline constexpr std::uint64_t kPortalDownloadImageMax = 135168;
// The download reads and drops an answer announced below this size.
inline constexpr std::uint64_t kPortalDownloadShortLimit = 1024;
// Connect attempts of the download at most.
inline constexpr int kPortalDownloadConnectAttempts = 11;

// Texts of the update transports (UTF-8).
inline constexpr char kPortalMsgUpdateFound[] = "Passendes Update gefunden!\n";
inline constexpr char kPortalMsgNoUpdate[] = "Kein Update freigeschaltet\n";
inline constexpr char kPortalMsgSaveFailed[] = "Kein Online-Update verfügbar oder Übertragungsfehler\n";
inline constexpr char kPortalMsgReadErrorFile[] =
    "Read error, file found but not correctly read\nplease contact ZOR if error persists!";
inline constexpr char kPortalMsgReadErrorShort[] =
    "Read error, server answers but not correct!\nplease contact ZOR if error persists!";

// How the portal client reaches the window. The window implements it: the
// message calls change ThreadUpdateMessage under the message lock, the Post
// calls queue the worker events, LogError shows the text through the
// toolkit's error log on the GUI thread. Called on the thread of the request.
class PortalEvents {
public:
    virtual ~PortalEvents() = default;
    // ThreadUpdateMessage := text
    virtual void SetMessage(const std::string& text) = 0;
    // ThreadUpdateMessage += text
    virtual void AppendMessage(const std::string& text) = 0;
    // ThreadMsgEvent: the window shows and empties the pending text.
    virtual void PostThreadMsgEvent() = 0;
    // ThreadEvent: onlineupdate.zfw holds a new update.
    virtual void PostThreadEvent() = 0;
    // An error message for the user, shown on the GUI thread.
    virtual void LogError(const std::string& text) = 0;
};

// Options that only tests set. The program never fills them: it trusts the
// system's certificate store and resolves the host through the system.
struct PortalTestOptions {
    std::string ca_file;               // trust only this CA file
    std::vector<std::string> resolve;  // "host:port:address" entries
    bool no_proxy = false;             // bypass any proxy of the environment
};

struct PortalClientOptions {
    // The downloaded update file; empty: get_update_dir() at each save.
    std::string update_file;
    // Bound of a whole exchange of the two update transports.
    std::uint32_t update_total_ms = 60000;
    // Time-out of the download client (connect, silence).
    std::uint32_t download_timeout_ms = 4000;
    // Waits of the download client: between connect attempts, and before
    // and after each request attempt. The connect attempts all end within
    // kPortalDownloadConnectAttempts connect waits (DownloadConnectPhase).
    std::uint32_t download_connect_wait_ms = 2000;
    std::uint32_t download_request_wait_ms = 100;
    PortalTestOptions test;
};

// Outcome of DoPostRequest.
struct PortalPostResult {
    bool ok = false;   // a whole 200 answer arrived
    std::string text;  // the answer (UTF-8 bytes as received), or a failure text
};

// Runs curl_global_init once. Call it before the program starts any thread;
// the client's constructor calls it too.
void PortalGlobalInit();

// "/index.php?controller=Products&action=" + action
std::string PortalScript(const std::string& action);

class PortalClient {
public:
    explicit PortalClient(PortalSettings settings, PortalClientOptions options = {});

    const PortalSettings& Settings() const { return m_Settings; }
    const PortalClientOptions& Options() const { return m_Options; }
    // The file an update image is saved to.
    std::string UpdateFilePath() const;

    // POSTs the form to the script. Connects within timeout_ms; silence of
    // timeout_ms, 2 x timeout_ms in all, an answer over kPortalTextCap,
    // a status other than 200, a cut answer or a stop end it as a failure.
    // Failure texts: kPortalFailOpen (the client cannot be set up, no
    // valid host), kPortalFailUrl + URL (the URL does not parse, its host
    // is over 255 or its script over 1023 characters), kPortalFailSend
    // (everything that fails in the exchange, a refused certificate too).
    PortalPostResult DoPostRequest(const std::string& script, const std::string& postBuffer,
                                   std::uint32_t timeout_ms, StopRequestSource* stop = nullptr) const;

    // The update poll: connects within timeout_ms, ends after timeout_ms
    // without data or after update_total_ms in all. An answer of status 200
    // whose body is longer than kPortalPollImageMin (and at most
    // kPortalPollCap) is saved as the update file (a new file renamed over
    // the old one), then
    // kPortalMsgUpdateFound is appended and ThreadEvent posted: true.
    // A failure before the connection stands (name, TCP, TLS): false and
    // nothing else. A stop: false and nothing else. A failed save:
    // kPortalMsgSaveFailed is appended, ThreadMsgEvent posted, false; the
    // old file stays. Every other answer: while `download_success` is false
    // kPortalMsgNoUpdate is appended; ThreadMsgEvent is posted; false.
    bool DoPostRequestBin(const std::string& script, const std::string& postBuffer, std::uint32_t timeout_ms,
                          bool download_success, PortalEvents& events, StopRequestSource* stop = nullptr) const;

private:
    PortalSettings m_Settings;
    PortalClientOptions m_Options;

    friend class PortalDownloadClient;
};

// The download client of the update request after the first connect (the
// window's p_http): created at each connect and after a failed poll, it
// keeps its header and post buffer until it is replaced.
class PortalDownloadClient {
public:
    explicit PortalDownloadClient(const PortalClient& client);

    void SetHeader(const std::string& name, const std::string& value);
    void SetPostBuffer(const std::string& post_buffer) { m_PostBuffer = post_buffer; }
    void SetTimeout(std::uint32_t timeout_ms) { m_TimeoutMs = timeout_ms; }

    // Opens a connection to the portal (TCP and TLS, certificate checked)
    // and closes it again: true when the portal is reachable. The attempt
    // ends after the client's time-out, or after `within_ms` when that is
    // shorter, or within 100 ms of a stop request.
    bool Connect(StopRequestSource* stop = nullptr, std::uint32_t within_ms = UINT32_MAX);

    enum class Attempt {
        NoStream,     // no answer of status 200
        Saved,        // an image in the window was saved
        NotSaved,     // an answer, but nothing saved (size, read error, file)
        Stopped,      // a stop request ended it
    };
    // One request: POSTs the post buffer to the script and treats the answer
    // by its announced size (see PostEE_Data). Connects within the client's
    // time-out, ends after that long without data or after update_total_ms
    // in all.
    Attempt Request(const std::string& script, PortalEvents& events, StopRequestSource* stop = nullptr);

    const PortalClient& Client() const { return m_Client; }

private:
    PortalClient m_Client;
    std::vector<std::string> m_Headers;
    std::string m_PostBuffer;
    std::uint32_t m_TimeoutMs = 4000;
};

// How long the connect attempts of PostEE_Data may take in all: what
// kPortalDownloadConnectAttempts attempts a connect wait apart take when
// each fails at once (22 s at the default options).
std::chrono::milliseconds DownloadConnectPhase(const PortalClientOptions& options);

// The update request after the first connect: "product_get_update_file"
// with the form post_cmd through p_http.
//   - p_http null: false, nothing sent.
//   - Up to 11 connect attempts, the download_connect_wait_ms (2 s) apart,
//     while they fail and no update file is chosen (`file_path_selected`,
//     set by the GUI thread), all within DownloadConnectPhase: an attempt
//     that hangs ends when that time is used up, and no wait starts that
//     would leave no time for another attempt. A stop ends the attempts and
//     the waits: false.
//   - A file chosen by now: false, nothing asked.
//   - Up to 3 request attempts while none brings an answer of status 200
//     and no stop is requested.
//   - The answer's announced size decides: 32769 to 135168 bytes are read
//     whole and saved as the update file (true when saved); 1 to 1023 are
//     read and dropped; any other size, none announced, is not read. A read
//     that fails or is cut reports kPortalMsgReadErrorFile (image) or
//     kPortalMsgReadErrorShort (short answer) through events.LogError.
// No event is posted and no message text written.
bool PostEE_Data(PortalDownloadClient* p_http, const std::string& post_cmd, const std::atomic<bool>& file_path_selected,
                 PortalEvents& events, StopRequestSource* stop = nullptr);
