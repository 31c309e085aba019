// A check of the program's sources: nothing switches the certificate check
// off, lowers the TLS version, or sets a CA outside the test options of the
// portal client; the portal is never reached over plain HTTP or through
// the toolkit's plain clients.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Finding {
    std::string file;
    std::string what;
};

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The body of the one function that may set a CA: ApplyTestOptions in the
// portal transport.
std::pair<std::size_t, std::size_t> TestOptionsBody(const std::string& text)
{
    const std::size_t start = text.find("bool ApplyTestOptions(");
    if (start == std::string::npos)
        return {0, 0};
    const std::size_t end = text.find("\n}\n", start);
    return {start, end == std::string::npos ? start : end};
}

std::vector<Finding> CheckSource(const std::string& file, const std::string& text)
{
    std::vector<Finding> found;
    const bool transport = file.size() >= 19 && file.compare(file.size() - 19, 19, "PortalTransport.cpp") == 0;
    const auto allowed = transport ? TestOptionsBody(text) : std::pair<std::size_t, std::size_t>{0, 0};

    struct Rule {
        const char* pattern;
        const char* what;
        bool only_in_test_options;
    };
    static const Rule RULES[] = {
        // verification: only the values that check
        {R"(CURLOPT_SSL_VERIFYPEER\s*,(?!\s*1L\s*\)))", "peer check not 1L", false},
        {R"(CURLOPT_SSL_VERIFYHOST\s*,(?!\s*2L\s*\)))", "host check not 2L", false},
        {R"(CURLOPT_PROXY_SSL_VERIFY(PEER|HOST))", "proxy check changed", false},
        {R"(CURLOPT_SSL_CTX_FUNCTION|CURLOPT_SSL_CTX_DATA)", "own TLS set-up", false},
        {R"(CURLSSLOPT_NO_REVOKE|CURLSSLOPT_ALLOW_BEAST|CURLOPT_SSL_OPTIONS)", "TLS options", false},
        {R"(CURLOPT_PINNEDPUBLICKEY|CURLOPT_ISSUERCERT)", "certificate options", false},
        {R"(CURL_SSLVERSION_(DEFAULT|TLSv1\b|TLSv1_0|TLSv1_1|SSLv2|SSLv3))", "TLS below 1.2", false},
        {R"(CURLOPT_FOLLOWLOCATION\s*,(?!\s*0L\s*\)))", "redirects followed", false},
        {R"(SSL_CTX_set_verify|X509_V_FLAG|SSL_VERIFY_NONE)", "OpenSSL verification", false},
        {R"(wxHTTP|wxSocketClient|wxURL\b|wxProtocol)", "toolkit's plain transports", false},
        // the CA: only inside the test options
        {R"(CURLOPT_CAINFO|CURLOPT_CAPATH|CURLOPT_CAINFO_BLOB|CURLOPT_PROXY_CAINFO|CURLOPT_PROXY_CAPATH)",
         "CA set outside the test options", true},
    };
    for (const Rule& rule : RULES) {
        const std::regex re(rule.pattern);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
            const std::size_t at = static_cast<std::size_t>(it->position());
            if (rule.only_in_test_options && at > allowed.first && at < allowed.second)
                continue;
            found.push_back({file, rule.what});
        }
    }
    // The test options are set by tests only.
    if (!transport && file.find("PortalTransport.h") == std::string::npos) {
        static const std::regex test_opts(R"(\.test\.(ca_file|resolve|no_proxy)|PortalTestOptions)");
        if (std::regex_search(text, test_opts))
            found.push_back({file, "test options used by the program"});
    }
    // The portal's code speaks https only.
    if (file.find("/portal/") != std::string::npos || file.find("Portal") != std::string::npos) {
        static const std::regex plain(R"(http://|CURLPROTO_HTTP\b|"http")");
        if (std::regex_search(text, plain))
            found.push_back({file, "plain HTTP"});
    }
    return found;
}

TEST(PortalSourceCheck, TheCheckFindsWhatItLooksFor)
{
    struct Case {
        const char* file;
        const char* text;
        bool flagged;
    };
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
        {"src/core/portal/PortalLinks.cpp", "return \"http://\" + host;", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!CheckSource(c.file, c.text).empty(), c.flagged) << c.file << ": " << c.text;
}

TEST(PortalSourceCheck, TheProgramNeverLowersTheCertificateCheck)
{
    std::size_t files = 0;
    bool saw_transport = false;
    std::vector<Finding> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZOR_SOURCE_DIR "/src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        ++files;
        const std::string path = entry.path().string();
        saw_transport = saw_transport || path.find("PortalTransport.cpp") != std::string::npos;
        for (const Finding& f : CheckSource(path, ReadAll(entry.path())))
            found.push_back(f);
    }
    EXPECT_GT(files, 20u);
    EXPECT_TRUE(saw_transport);
    for (const Finding& f : found)
        ADD_FAILURE() << f.file << ": " << f.what;
}

}  // namespace
