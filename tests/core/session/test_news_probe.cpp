// The news probe's table: which answer of the portal gives online or
// offline mode, and which notice.
#include "NewsProbe.h"

#include <gtest/gtest.h>

namespace {

// Feeds ProbeNewsAnswer one portal answer per row and compares the mode, whether a notice is due,
// and the notice's caption and text.
const char* const kOffline = "Offline-Modus!\nKeine Internet-Verbindung";

TEST(NewsProbe, EachAnswerGivesItsRow)
{
    struct Row {
        const char* answer;
        bool online;
        bool notice;
        const char* caption;
        const char* text;
    };
    // An answer holding '<' means online. Apart from the first row's, its notice text is what
    // follows the first two characters: "xx<yy" gives "<yy", "a<" gives nothing. Characters count,
    // not bytes, as "äö<ü" shows. Without '<' the mode is offline.
    const Row rows[] = {
        {"<no news>", true, false, "", ""},
        {"", false, true, "Info", kOffline},
        {"<>Neue Firmware verfügbar", true, true, "Info", "Neue Firmware verfügbar"},
        {"xx<yy", true, true, "Info", "<yy"},
        {"<", true, true, "Info", ""},
        {"a<", true, true, "Info", ""},
        {"äö<ü", true, true, "Info", "<ü"},
        {"<no news> ", true, true, "Info", "o news> "},
        {"HttpSendRequest failed", false, true, "Info_", kOffline},
        {"InternetOpen failed", false, true, "Info_", kOffline},
        {"no news", false, true, "Info_", kOffline},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        const NewsVerdict v = ProbeNewsAnswer(r.answer);
        EXPECT_EQ(v.online, r.online);
        EXPECT_EQ(v.notice, r.notice);
        EXPECT_EQ(v.caption, r.caption);
        EXPECT_EQ(v.text, r.text);
    }
}

} // namespace
