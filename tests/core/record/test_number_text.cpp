// Numbers in texts keep their point under a locale with a decimal comma.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace {

// Switches the process to a German number locale when the system has one.
class GermanNumbers {
public:
    GermanNumbers()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                active = true;
                break;
            }
        }
    }
    ~GermanNumbers() { std::setlocale(LC_NUMERIC, "C"); }
    bool active = false;
};

TEST(NumberText, FormatsAndParsesWithAPointUnderEveryLocale)
{
    for (int pass = 0; pass < 2; ++pass) {
        GermanNumbers de;
        if (pass == 1 && !de.active)
            GTEST_SKIP() << "no German locale installed";
        if (pass == 0)
            std::setlocale(LC_NUMERIC, "C");
        SCOPED_TRACE(pass);
        EXPECT_EQ(FormatC("%.2f", 3.3), "3.30");
        EXPECT_EQ(FormatC("%2.6f", 0.001575), "0.001575");
        EXPECT_EQ(FormatC("%1.1f sec.", 13.24), "13.2 sec.");
        EXPECT_EQ(FormatC("%u.%5.5u", 1u, 3229u), "1.03229");
        EXPECT_EQ(ParseLeadingNumber("12.5 V"), 12.5);
        EXPECT_EQ(ParseLeadingNumber("  -2.5"), -2.5);
        EXPECT_FALSE(ParseLeadingNumber("V 12").has_value());
        EXPECT_FALSE(ParseLeadingNumber("").has_value());
        EXPECT_EQ(ParseNumber(" 0.52 "), 0.52);
        EXPECT_FALSE(ParseNumber("0,52").has_value());
        EXPECT_FALSE(ParseNumber("1.5x").has_value());
    }
}

}  // namespace
