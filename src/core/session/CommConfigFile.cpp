#include "CommConfigFile.h"

#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

bool IsUtf8Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// What a non-regular entry is, as the boxes name it.
std::string EntryName(mode_t mode)
{
    if (S_ISDIR(mode))
        return "ein Verzeichnis";
    if (S_ISFIFO(mode))
        return "eine Named Pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "eine Gerätedatei";
    if (S_ISSOCK(mode))
        return "ein Socket";
    return "ein Eintrag, der keine Datei ist";
}

// Nothing can stand at the path: it or one of its folders does not exist.
bool NothingThere(int err)
{
    return err == ENOENT || err == ENOTDIR;
}

CommConfigRead Failed(int err)
{
    CommConfigRead r;
    r.kind = NothingThere(err) ? CommConfigKind::Missing : CommConfigKind::Unreadable;
    r.error = err;
    return r;
}

CommConfigRead NotAFile(mode_t mode)
{
    CommConfigRead r;
    r.kind = CommConfigKind::NotAFile;
    r.what = EntryName(mode);
    return r;
}

const char kChoosePort[] = "wählen Sie die Schnittstelle unter Konfiguration > USB-Verbindung";
const char kNoHome[] = "kein Home-Verzeichnis bekannt (die Umgebungsvariable HOME ist nicht gesetzt)";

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

CommConfigRead ReadCommConfigFile(const std::string& path)
{
    if (path.empty())
        return Failed(ENOENT);
    // Look before opening: a pipe or a device is never opened.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return Failed(errno);
    if (!S_ISREG(st.st_mode))
        return NotAFile(st.st_mode);

    int err = 0;
    const int fd = OpenFileForReading(path, err);
    if (fd < 0)
        return Failed(err);
    // The name may have been given to something else since the look.
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return Failed(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotAFile(st.st_mode);
    }
    // Read a little more than the limit, so that a name of exactly the
    // limit's length still shows its line end, and a longer one is cut.
    char buf[kCommCfgMaxNameBytes + 8];
    const ssize_t got = ReadUpTo(fd, buf, sizeof buf, err);
    ::close(fd);
    if (got < 0)
        return Failed(err);

    CommConfigRead r;
    r.kind = CommConfigKind::File;
    r.name = CutUtf8(FirstLine(std::string(buf, static_cast<std::size_t>(got))), kCommCfgMaxNameBytes);
    return r;
}

std::string CommConfigProblemText(const CommConfigRead& read, const std::string& path)
{
    switch (read.kind) {
    case CommConfigKind::File: return std::string();
    case CommConfigKind::Missing:
        if (path.empty())
            return std::string("Die Schnittstellen-Einstellung comm.cfg kann nicht gefunden werden: ") + kNoHome
                + ".\n\nBitte starten Sie das Programm mit gesetzter Umgebungsvariable HOME.";
        return "Die Schnittstellen-Einstellung fehlt:\n" + path + "\n\nBitte " + kChoosePort
            + " aus und bestätigen Sie mit OK.";
    case CommConfigKind::NotAFile:
        return "Die Schnittstellen-Einstellung kann nicht gelesen werden:\n" + path
            + "\nist keine gewöhnliche Datei, sondern " + read.what
            + ".\n\nBitte entfernen oder verschieben Sie diesen Eintrag, " + kChoosePort
            + " aus und bestätigen Sie mit OK.";
    case CommConfigKind::Unreadable:
        return "Die Schnittstellen-Einstellung kann nicht gelesen werden:\n" + path + "\n" + std::strerror(read.error)
            + "\n\nBitte prüfen Sie, ob Sie die Datei lesen dürfen, oder " + kChoosePort
            + " neu aus und bestätigen Sie mit OK.";
    }
    return std::string();
}

std::optional<std::string> ReadCommConfig(const std::string& path)
{
    CommConfigRead r = ReadCommConfigFile(path);
    if (r.kind != CommConfigKind::File)
        return std::nullopt;
    return std::move(r.name);
}

bool CommConfigExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteCommConfig(const std::string& path, const std::string& name, std::string* error)
{
    if (path.empty()) {
        if (error)
            *error = kNoHome;
        return false;
    }
    auto refuse = [&](mode_t mode) {
        if (error)
            *error = "ist keine gewöhnliche Datei, sondern " + EntryName(mode)
                + ".\nBitte entfernen oder verschieben Sie diesen Eintrag und bestätigen Sie danach erneut mit OK.";
        return false;
    };

    std::string target = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            struct stat to;
            if (::stat(path.c_str(), &to) == 0) {
                if (!S_ISREG(to.st_mode))
                    return refuse(to.st_mode);
                // The file the link names is written; the link stays.
                std::error_code ec;
                const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
                if (ec) {
                    if (error)
                        *error = ec.message();
                    return false;
                }
                target = resolved.string();
            }
            // A link that points nowhere is replaced by the file.
        } else if (!S_ISREG(st.st_mode)) {
            return refuse(st.st_mode);
        }
    }
    return AtomicWriteFile(target, CutUtf8(FirstLine(name), kCommCfgMaxNameBytes), error);
}
