/*
 * Gives tests a scratch folder, changed environment variables and a file-size limit, and undoes
 * each in a destructor, so a test that returns early is cleaned up too. Environment, limit and
 * signal handling belong to the whole process, so overlapping guards must end in reverse order of
 * creation. The read, write and sort helpers keep no state.
 */
#include "TestFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <csignal>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zortest {

TempDir::TempDir(const char* prefix)
{
    std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = templ;
}

TempDir::~TempDir()
{
    // The error_code overloads keep a failure from throwing out of the destructor. Owner rights
    // come back first, since entries of a write-protected folder cannot be removed.
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::file(const char* name) const
{
    return (m_path / name).string();
}

std::vector<std::string> TempDir::Entries() const
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_path))
        names.push_back(e.path().filename().string());
    return names;
}

EnvGuard::~EnvGuard()
{
    // Newest first: setting X to A and then to B saves the old value, then A; undoing A before the
    // old value ends at the original.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
}

void EnvGuard::Set(const char* name, const char* value)
{
    const char* old = std::getenv(name);
    // Copied before setenv, which may invalidate the pointer from getenv.
    m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

void EnvGuard::SetHome(const std::filesystem::path& home)
{
    Set("HOMEDRIVE", nullptr);
    Set("HOMEPATH", nullptr);
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        Set(xdg, nullptr);
    Set("HOME", home.c_str());
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        throw std::runtime_error("getrlimit failed");
    // Only the soft limit drops; with the hard one kept, an unprivileged process can raise it
    // back.
    rlimit small = m_old;
    small.rlim_cur = bytes;
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
        // No destructor runs for a constructor that throws, so the handler is restored here.
        std::signal(SIGXFSZ, m_oldHandler);
        throw std::runtime_error("setrlimit failed");
    }
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

}  // namespace zortest
