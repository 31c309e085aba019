#include "CommConfigFile.h"

#include "AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

bool IsUtf8Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::string CutUtf8(const std::string& text, std::size_t max_bytes)
{
    if (text.size() <= max_bytes)
        return text;
    std::size_t end = max_bytes;
    // Step back over the continuation bytes of a character cut in two, and
    // over its lead byte.
    while (end > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[end])))
        --end;
    return text.substr(0, end);
}

std::string FirstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<std::string> ReadCommConfig(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    // Read a little more than the limit, so that a name of exactly the
    // limit's length still shows its line end, and a longer one is cut.
    std::string data;
    char buf[COMM_CFG_MAX_NAME_BYTES + 8];
    const std::size_t got = std::fread(buf, 1, sizeof buf, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return std::nullopt;
    data.assign(buf, got);
    return CutUtf8(FirstLine(data), COMM_CFG_MAX_NAME_BYTES);
}

bool CommConfigExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool WriteCommConfig(const std::string& path, const std::string& name, std::string* error)
{
    if (path.empty()) {
        if (error)
            *error = "no home folder";
        return false;
    }
    return AtomicWriteFile(path, CutUtf8(FirstLine(name), COMM_CFG_MAX_NAME_BYTES), error);
}
