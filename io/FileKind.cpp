/*
 * Looks at a path with lstat, so that a link is seen as itself, and puts what it finds into words.
 * notAFile turns to stat only once lstat has found a link, which lets its answer tell both the
 * link and what it leads to.
 */
#include "io/FileKind.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace quarnell {

std::string kindOfNonFile(unsigned mode) {
    const auto m = static_cast<mode_t>(mode);
    if (S_ISDIR(m)) return "a folder";
    if (S_ISFIFO(m)) return "a named pipe (FIFO)";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    if (S_ISSOCK(m)) return "a socket";
    if (S_ISLNK(m)) return "a symbolic link";
    return "something other than a file";
}

std::string symbolicLinkTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    // Some file systems, /proc among them, report size 0 for a link, so 255 is assumed then.
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return "?";
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

bool nameTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string notAFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (!S_ISLNK(st.st_mode)) return kindOfNonFile(st.st_mode);
    const std::string link = "a symbolic link to \"" + symbolicLinkTarget(path) + "\"";
    if (::stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? std::string() : link + ", " + kindOfNonFile(st.st_mode);
    // errno is still the one stat set: the link text was built before that call.
    if (errno == ELOOP) return "a symbolic link that leads round in a loop";
    if (errno == ENOENT) return link + ", which does not exist";
    return link + ", which cannot be followed";
}

}  // namespace quarnell
