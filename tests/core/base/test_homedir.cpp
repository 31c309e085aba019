/*
 * Checks how the home folder is chosen from HOMEDRIVE, HOMEPATH and HOME, and that the settings
 * and update paths are built on it. In the table, drive plus path beats HOME when both have text,
 * and otherwise HOME is used. With no source at all, the three results are empty.
 */
#include "HomeDir.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using zortest::EnvGuard;

// A nullptr leaves the variable unset, while an empty string sets it to nothing.
struct HomeCase {
    const char* drive;
    const char* path;
    const char* home;
    const char* expected;
};

class HomeDirTest : public testing::TestWithParam<HomeCase> {};

TEST_P(HomeDirTest, PicksTheFolderAndEndsWithASeparator)
{
    const HomeCase& c = GetParam();
    EnvGuard env;
    env.Set("HOMEDRIVE", c.drive);
    env.Set("HOMEPATH", c.path);
    env.Set("HOME", c.home);
    const std::string home = get_home_dir();
    EXPECT_EQ(home, c.expected);
    if (home.empty()) {
        EXPECT_EQ(get_config_dir(), "");
        EXPECT_EQ(get_update_dir(), "");
    } else {
        // The file name is appended directly, which relies on home ending in a separator.
        EXPECT_EQ(get_config_dir(), home + "comm.cfg");
        EXPECT_EQ(get_update_dir(), home + "onlineupdate.zfw");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, HomeDirTest,
    testing::Values(
        HomeCase{"C:", "\\Users\\pilot", "/home/pilot", "C:\\Users\\pilot/"},
        HomeCase{"/mnt", "/pilot/", "/home/pilot", "/mnt/pilot/"},
        HomeCase{nullptr, "\\Users\\pilot", "/home/pilot", "/home/pilot/"},   // HOMEPATH alone is not enough
        HomeCase{"C:", nullptr, "/home/pilot/", "/home/pilot/"},
        HomeCase{"", "", "/home/pilot", "/home/pilot/"},
        HomeCase{nullptr, nullptr, nullptr, ""},
        HomeCase{nullptr, nullptr, "", ""}));

}  // namespace
