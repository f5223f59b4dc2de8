#include "framework/runtime/PrivateFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace vn {

bool makePrivateFolder(const std::string& path, std::string& errorText) {
    std::filesystem::path sofar;
    for (const std::filesystem::path& part : std::filesystem::path(path)) {
        sofar /= part;
        if (part.empty() || part == "/" || part == "." || part == "..") {
            continue;
        }
        if (::mkdir(sofar.c_str(), kPrivateFolderMode) == 0) {
            // The umask may have taken bits away; a new folder is exactly owner-only.
            ::chmod(sofar.c_str(), kPrivateFolderMode);
            continue;
        }
        struct stat info {};
        if (errno == EEXIST && ::stat(sofar.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        const int reason = errno == EEXIST ? ENOTDIR : errno;
        errorText = sofar.string() + ": " + std::strerror(reason);
        return false;
    }
    return true;
}

namespace {

// Scopes on several threads overlap: the first one narrows the umask, the last one puts back
// what the process had.
std::mutex g_umaskMutex;
int g_umaskScopes = 0;
mode_t g_umaskBefore = 0;

} // namespace

PrivateUmask::PrivateUmask() {
    std::lock_guard lock(g_umaskMutex);
    if (g_umaskScopes++ == 0) {
        g_umaskBefore = ::umask(0077);
        // Keep any bit the process had masked already.
        ::umask(static_cast<mode_t>(g_umaskBefore | 0077U));
    }
}

PrivateUmask::~PrivateUmask() {
    std::lock_guard lock(g_umaskMutex);
    if (--g_umaskScopes == 0) {
        ::umask(g_umaskBefore);
    }
}

int createPrivateFile(const std::string& path, int extraFlags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | extraFlags,
                          kPrivateFileMode);
    if (fd >= 0 && ::fchmod(fd, kPrivateFileMode) != 0) {
        const int reason = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = reason;
        return -1;
    }
    return fd;
}

} // namespace vn
