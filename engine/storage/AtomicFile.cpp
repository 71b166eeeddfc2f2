/*
 * Writes the bytes to a uniquely named sibling of the target, then syncs, closes and renames it,
 * with an optional hook just before the rename. Once the temporary file exists, a failure up to
 * and including the rename goes through one cleanup path that removes it and reports the reason.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A single write may take fewer bytes than asked, so the pointer and count advance until nothing
// is left; a call interrupted by a signal is simply repeated.
bool writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

std::string atomicTempPrefix(const std::string& path) { return path + ".tmp-"; }

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* error,
                         const BeforeRenameHook& beforeRename) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("empty path");

    std::string templ = atomicTempPrefix(path) + "XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return fail(errnoText("cannot create a temporary file"));
    const std::string tmp(name.data());

    // The message is built by errnoText before this runs, so the close and unlink here cannot
    // change the errno being reported.
    auto abandon = [&](const std::string& why) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    };
    if (!writeAll(fd, static_cast<const char*>(data), size)) return abandon(errnoText("write failed"));
    if (::fsync(fd) != 0) return abandon(errnoText("fsync failed"));
    int closed = ::close(fd);
    // Marks the descriptor as gone, so that abandon does not close it a second time when close
    // itself reported an error.
    fd = -1;
    if (closed != 0) return abandon(errnoText("close failed"));
    if (beforeRename && !beforeRename()) return abandon("interrupted before the rename");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon(errnoText("rename failed"));

    // Make the rename itself durable; the data is already safe if this fails.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
