/*
 * Judges the portal's answer by walking a small table from top to bottom. The first row that
 * matches supplies the online flag, the caption and the kind of box, and the kind of box then
 * decides whether the notice shows the fixed offline text or part of the answer itself.
 */
#include "NewsProbe.h"

namespace {

const char* const kOffline = "Offline-Modus!\nKeine Internet-Verbindung";

enum class Match { NoNews, Empty, HasBracket, Anything };
enum class Box { None, Offline, AnswerText };

struct Row {
    Match match;
    Box box;
    const char* caption;
    bool online;
};
// The order matters: "<no news>" also contains '<', so its row must precede HasBracket, and
// Anything must stay last because it would hide the rows below it.
constexpr Row kRows[] = {
    {Match::NoNews, Box::None, "", true},
    {Match::Empty, Box::Offline, "Info", false},
    {Match::HasBracket, Box::AnswerText, "Info", true},
    {Match::Anything, Box::Offline, "Info_", false},
};

bool Matches(Match m, const std::string& answer)
{
    switch (m) {
    case Match::NoNews: return answer == "<no news>";
    case Match::Empty: return answer.empty();
    case Match::HasBracket: return answer.find('<') != std::string::npos;
    case Match::Anything: return true;
    }
    return false;
}

// The text from its third character on (characters of UTF-8, not bytes).
std::string FromThirdCharacter(const std::string& text)
{
    std::size_t i = 0;
    // Each pass skips one lead byte and its continuation bytes: for "<äb" i goes to 1, then 3,
    // leaving "b". Shorter texts give an empty string.
    for (int skipped = 0; skipped < 2 && i < text.size(); ++skipped) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(i);
}

} // namespace

NewsVerdict ProbeNewsAnswer(const std::string& answer)
{
    for (const Row& row : kRows) {
        if (!Matches(row.match, answer))
            continue;
        NewsVerdict v;
        v.online = row.online;
        v.notice = row.box != Box::None;
        v.caption = row.caption;
        if (row.box == Box::Offline)
            v.text = kOffline;
        else if (row.box == Box::AnswerText)
            v.text = FromThirdCharacter(answer);
        return v;
    }
    return NewsVerdict{};
}
