/*
 * Runs get_home_dir() against combinations of HOMEDRIVE, HOMEPATH and HOME, then checks that the
 * config and update paths are the chosen folder plus a fixed file name. Each case changes the
 * environment through an EnvGuard, whose destructor puts the earlier values back when the case
 * ends.
 */
#include "HomeDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sets or clears environment variables for one test and restores them after.
class EnvGuard {
public:
    void Set(const char* name, const char* value)
    {
        Save(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        for (auto& [name, old] : m_saved) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void Save(const char* name)
    {
        const char* v = std::getenv(name);
        // Copies the value, since a later setenv may invalidate getenv's pointer. nullopt marks a
        // variable that was unset, so the destructor removes it instead of leaving it empty.
        m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

struct HomeCase {
    // In the three inputs null unsets the variable, while "" sets it to an empty value.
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
    // Without a folder both paths must be empty too, not bare file names relative to the working
    // directory.
    if (home.empty()) {
        EXPECT_EQ(get_config_dir(), "");
        EXPECT_EQ(get_update_dir(), "");
    } else {
        EXPECT_EQ(get_config_dir(), home + "comm.cfg");
        EXPECT_EQ(get_update_dir(), home + "onlineupdate.zfw");
    }
}

// "/mnt" and "/pilot/" already end in a separator, so none is added.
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
