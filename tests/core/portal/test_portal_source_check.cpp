// A check of the program's sources: nothing switches the certificate check
// off, lowers the TLS version, or sets a CA outside the test options of the
// portal client; the portal is never reached over plain HTTP or through
// the toolkit's plain clients.
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One breach of a rule. `what` is a fixed text without a position, so two misuses of the same
// option in one file give two equal entries.
struct Finding {
    std::string file;
    std::string what;
};

// The body of the one function that may set a CA: ApplyTestOptions in the
// portal transport.
std::pair<std::size_t, std::size_t> TestOptionsBody(const std::string& text)
{
    // The function is found by its literal signature, so a changed return type or name leaves no
    // exempt range, and any CA option in the transport is then reported.
    const std::size_t start = text.find("bool ApplyTestOptions(");
    if (start == std::string::npos)
        return {0, 0};
    // Takes the first closing brace that stands alone at the start of a line. Indented braces of
    // inner blocks do not match, so the range depends on the source's formatting.
    const std::size_t end = text.find("\n}\n", start);
    // Without such a brace the range is empty, which exempts nothing.
    return {start, end == std::string::npos ? start : end};
}

// The underscore counts as part of a name; the whole-word search needs this to tell
// CURL_SSLVERSION_TLSv1 from CURL_SSLVERSION_TLSv1_2.
bool IsIdentChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Positions of `token` in `text` as a whole word (or as the beginning of a
// word when `prefix`).
std::vector<std::size_t> FindWord(const std::string& text, const std::string& token, bool prefix = false)
{
    std::vector<std::size_t> found;
    // The step runs after `continue` too, so a rejected hit moves the search on by one character
    // and the loop ends.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
        const std::size_t end = at + token.size();
        if (at > 0 && IsIdentChar(text[at - 1]))
            continue;
        // Skips longer names that merely start with the token: CURLOPT_CAINFO is not reported
        // inside CURLOPT_CAINFO_BLOB. With `prefix` such names count as hits.
        if (!prefix && end < text.size() && IsIdentChar(text[end]))
            continue;
        found.push_back(at);
    }
    return found;
}

// The argument after an option name: ", <argument>)" with blanks trimmed;
// empty when the name is not followed by a comma.
std::string ArgumentAfter(const std::string& text, std::size_t at, std::size_t length)
{
    // Newlines are skipped as well, so a call broken across lines is still read.
    std::size_t i = at + length;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    if (i >= text.size() || text[i] != ',')
        return std::string();
    // The argument ends at the first closing parenthesis. For "CURLOPT_SSL_VERIFYPEER, 1L);" the
    // cut is " 1L", trimmed to "1L"; a value such as "long(1)" would come out as "long(1" and
    // match no permitted value.
    const std::size_t close = text.find(')', i);
    std::string arg = text.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    while (!arg.empty() && (arg.front() == ' ' || arg.front() == '\n' || arg.front() == '\t'))
        arg.erase(0, 1);
    while (!arg.empty() && (arg.back() == ' ' || arg.back() == '\n' || arg.back() == '\t'))
        arg.pop_back();
    return arg;
}

bool EndsWith(const std::string& s, const std::string& end)
{
    // The size is compared first because the unsigned subtraction would wrap round for a string
    // shorter than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Searches the raw text, so comments and string literals count like code. `file` is never opened
// here: its path only decides which rules apply and is copied into the findings.
std::vector<Finding> CheckSource(const std::string& file, const std::string& text)
{
    std::vector<Finding> found;
    const bool transport = EndsWith(file, "PortalTransport.cpp");
    const auto allowed = transport ? TestOptionsBody(text) : std::pair<std::size_t, std::size_t>{0, 0};

    // Options that may only take the value that keeps the check on.
    struct Fixed {
        const char* option;
        const char* value;
        const char* what;
    };
    static const Fixed FIXED[] = {
        {"CURLOPT_SSL_VERIFYPEER", "1L", "peer check not 1L"},
        {"CURLOPT_SSL_VERIFYHOST", "2L", "host check not 2L"},
        {"CURLOPT_FOLLOWLOCATION", "0L", "redirects followed"},
    };
    for (const Fixed& f : FIXED) {
        for (std::size_t at : FindWord(text, f.option)) {
            // The comparison is by spelling: a variable, a plain 1 or a name without an argument
            // (which yields an empty string) is a finding, even where the value would be the same.
            if (ArgumentAfter(text, at, std::strlen(f.option)) != f.value)
                found.push_back({file, f.what});
        }
    }
    // Names that have no place in the program at all.
    struct Forbidden {
        const char* token;
        bool prefix;
        const char* what;
    };
    // Entries with `true` cover a whole family, as CURLSSLOPT_ does CURLSSLOPT_NO_REVOKE. The
    // TLSv1 entry must stay a whole word, or it would also hit the permitted
    // CURL_SSLVERSION_TLSv1_2.
    static const Forbidden FORBIDDEN[] = {
        {"CURLOPT_PROXY_SSL_VERIFYPEER", false, "proxy check changed"},
        {"CURLOPT_PROXY_SSL_VERIFYHOST", false, "proxy check changed"},
        {"CURLOPT_SSL_CTX_FUNCTION", false, "own TLS set-up"},
        {"CURLOPT_SSL_CTX_DATA", false, "own TLS set-up"},
        {"CURLOPT_SSL_OPTIONS", false, "TLS options"},
        {"CURLSSLOPT_", true, "TLS options"},
        {"CURLOPT_PINNEDPUBLICKEY", false, "certificate options"},
        {"CURLOPT_ISSUERCERT", true, "certificate options"},
        {"CURL_SSLVERSION_DEFAULT", false, "TLS below 1.2"},
        {"CURL_SSLVERSION_TLSv1", false, "TLS below 1.2"},
        {"CURL_SSLVERSION_TLSv1_0", false, "TLS below 1.2"},
        {"CURL_SSLVERSION_TLSv1_1", false, "TLS below 1.2"},
        {"CURL_SSLVERSION_SSLv2", false, "TLS below 1.2"},
        {"CURL_SSLVERSION_SSLv3", false, "TLS below 1.2"},
        {"SSL_CTX_set_verify", true, "OpenSSL verification"},
        {"SSL_VERIFY_NONE", false, "OpenSSL verification"},
        {"X509_V_FLAG", true, "OpenSSL verification"},
        {"wxHTTP", false, "toolkit's plain transports"},
        {"wxSocketClient", false, "toolkit's plain transports"},
        {"wxURL", false, "toolkit's plain transports"},
        {"wxProtocol", false, "toolkit's plain transports"},
    };
    for (const Forbidden& f : FORBIDDEN) {
        // Gives one finding for each token, however often the file uses it.
        if (!FindWord(text, f.token, f.prefix).empty())
            found.push_back({file, f.what});
    }
    // The CA: only inside the test options.
    for (const char* ca : {"CURLOPT_CAINFO", "CURLOPT_CAPATH", "CURLOPT_CAINFO_BLOB", "CURLOPT_PROXY_CAINFO",
                           "CURLOPT_PROXY_CAPATH", "CURLOPT_PROXY_CAINFO_BLOB"}) {
        for (std::size_t at : FindWord(text, ca)) {
            // For files other than the transport the range is {0, 0}; no position is both above
            // and below 0, so each use is reported.
            if (!(at > allowed.first && at < allowed.second))
                found.push_back({file, "CA set outside the test options"});
        }
    }
    // The test options are set by tests only.
    if (!transport && !EndsWith(file, "PortalTransport.h")) {
        // A plain search, since FindWord would miss these: in "options.test.ca_file" the character
        // before the dot belongs to a name.
        for (const char* use : {".test.ca_file", ".test.resolve", ".test.no_proxy", "PortalTestOptions"}) {
            if (text.find(use) != std::string::npos)
                found.push_back({file, "test options used by the program"});
        }
    }
    // The portal's code speaks https only.
    if (file.find("/portal/") != std::string::npos || file.find("Portal") != std::string::npos) {
        if (text.find("http://") != std::string::npos || !FindWord(text, "CURLPROTO_HTTP").empty() ||
            text.find("\"http\"") != std::string::npos)
            found.push_back({file, "plain HTTP"});
    }
    return found;
}

// Proves the checker on small snippets, both ways, so that an empty result from the scan of the
// real sources means something.
TEST(PortalSourceCheck, TheCheckFindsWhatItLooksFor)
{
    struct Case {
        const char* file;
        const char* text;
        bool flagged;
    };
    // The paths need not exist. In the second transport case the exempt range ends at the brace
    // before X, so the CA set in X is reported.
    const Case cases[] = {
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 0L);", true},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);", false},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, verify);", true},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0);", true},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);", false},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_0);", true},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);", false},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_CAINFO, \"/tmp/ca.pem\");", true},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);", true},
        {"src/core/portal/PortalTransport.cpp",
         "bool ApplyTestOptions(CURL* e)\n{\n    curl_easy_setopt(e, CURLOPT_CAINFO, f);\n}\n", false},
        {"src/core/portal/PortalTransport.cpp",
         "bool ApplyTestOptions(CURL* e)\n{\n}\nvoid X() { curl_easy_setopt(e, CURLOPT_CAINFO, f); }\n", true},
        {"src/gui/ZOR_ConfigMainFramePortal.cpp", "options.test.ca_file = \"/etc/ca.pem\";", true},
        {"src/gui/ZOR_ConfigMainFramePortal.cpp", "wxHTTP* p_http;", true},
        {"src/core/x.cpp", "curl_easy_setopt(e, CURLOPT_SSL_OPTIONS, CURLSSLOPT_NO_REVOKE);", true},
        {"src/core/x.cpp", "// CURL_SSLVERSION_TLSv1_2 and nothing older", false},
        {"src/core/portal/PortalLinks.cpp", "return \"http://\" + host;", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!CheckSource(c.file, c.text).empty(), c.flagged) << c.file << ": " << c.text;
}

// Runs CheckSource over the .cpp and .h files below src and gathers the findings before reporting.
TEST(PortalSourceCheck, TheProgramNeverLowersTheCertificateCheck)
{
    std::size_t files = 0;
    bool saw_transport = false;
    std::vector<Finding> found;
    // ZOR_SOURCE_DIR has to be a string literal, as it is joined to "/src" at compile time. A
    // folder that cannot be opened throws, which fails the test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZOR_SOURCE_DIR "/src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        ++files;
        const std::string path = entry.path().string();
        saw_transport = saw_transport || path.find("PortalTransport.cpp") != std::string::npos;
        for (const Finding& f : CheckSource(path, zortest::ReadFileBytes(path)))
            found.push_back(f);
    }
    // A scan of an empty or wrong folder would find nothing and pass; the count and the sighting
    // of the transport rule that out. Renaming PortalTransport.cpp means changing the name here
    // and in CheckSource.
    EXPECT_GT(files, 20u);
    EXPECT_TRUE(saw_transport);
    // Each finding becomes its own failure, so one run shows them all.
    for (const Finding& f : found)
        ADD_FAILURE() << f.file << ": " << f.what;
}

}  // namespace
