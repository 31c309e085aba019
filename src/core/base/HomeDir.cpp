/*
 * Builds the paths anew from the environment on each call; without a home folder the result is an
 * empty string, not a bare file name.
 */
#include "HomeDir.h"

#include <cstdlib>

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    // getenv gives null for an unset name, so unset and empty look alike to the callers.
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string get_home_dir()
{
    std::string home;
    const std::string drive = env("HOMEDRIVE");
    const std::string path = env("HOMEPATH");
    if (!drive.empty() && !path.empty())
        home = drive + path;
    else
        home = env("HOME");
    if (home.empty())
        return home;
    // "/root" becomes "/root/"; a path ending in either separator stays unchanged.
    if (home.back() != '/' && home.back() != '\\')
        home += '/';
    return home;
}

std::string get_config_dir()
{
    const std::string home = get_home_dir();
    return home.empty() ? home : home + "comm.cfg";
}

std::string get_update_dir()
{
    const std::string home = get_home_dir();
    return home.empty() ? home : home + "onlineupdate.zfw";
}
