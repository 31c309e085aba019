/*
 * Formatting switches the calling thread to the C locale for the length of one call, while parsing
 * hands the same cached locale straight to strtod_l. Neither route changes the process-wide
 * locale, so other threads keep theirs. Both parsers copy the view into a string first, because
 * strtod_l needs a terminating null that a view does not promise.
 */
#include "NumberText.h"

#include <locale.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The C locale as an object; created once, never freed.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Switches this thread to the C locale for its lifetime.
class UseCLocale {
public:
    UseCLocale() : m_previous(uselocale(CLocale())) {}
    ~UseCLocale() { uselocale(m_previous); }
    UseCLocale(const UseCLocale&) = delete;
    UseCLocale& operator=(const UseCLocale&) = delete;

private:
    locale_t m_previous;
};

}  // namespace

std::string TwoDecimals(double value)
{
    return FormatC("%.2f", value);
}

std::string FormatC(const char* format, ...)
{
    // Must outlive both vsnprintf calls, since the length measured by the first holds for the
    // second only under the same locale.
    UseCLocale c;
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    // An encoding error (negative) ends like empty output, in an empty string.
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
        out.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

std::optional<double> ParseLeadingNumber(std::string_view text)
{
    const std::string s(text);
    char* end = nullptr;
    const double v = strtod_l(s.c_str(), &end, CLocale());
    if (end == s.c_str())
        return std::nullopt;
    return v;
}

std::optional<double> ParseNumber(std::string_view text)
{
    const std::string s(text);
    char* end = nullptr;
    const double v = strtod_l(s.c_str(), &end, CLocale());
    if (end == s.c_str())
        return std::nullopt;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return std::nullopt;
    return v;
}
