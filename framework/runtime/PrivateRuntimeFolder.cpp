/*
 * Opens one per-user folder, making it owner-only when it is missing, and refuses it when it is a
 * symbolic link, belongs to another user or can be written by group or others. The accepted folder
 * is kept open as a descriptor, and every later file operation goes through openat or renameat
 * relative to it with O_NOFOLLOW, so changing what the path names afterwards does not redirect
 * them. A folder that failed keeps descriptor -1 and its reason in m_problem, which openLockFile
 * and replaceFile pass back to their caller. LockFile owns one descriptor and takes a non-blocking
 * exclusive flock on it.
 */
#include "framework/runtime/PrivateRuntimeFolder.h"

#include "framework/runtime/PrivateFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vn {
namespace {

// Joins a subject and the system's text for an errno value, giving for example "path: Permission
// denied".
std::string failure(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// Nothing but its owner may change a private file or folder.
std::string unsafeBecause(const struct stat& info, const std::string& what) {
    // An empty result means the entry is accepted; any other result is the reason to refuse it.
    // The mask 022 selects the group-write and other-write bits.
    if (info.st_uid != ::geteuid())
        return what + " belongs to another user";
    if ((info.st_mode & 022) != 0)
        return what + " can be written by other users";
    return {};
}

// Resets fd to -1, so a second call or a destructor after a move never closes the same number
// twice.
void closeQuietly(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Closes a raw descriptor on every return path of readFile.
struct ClosedAtEnd {
    int fd;
    ~ClosedAtEnd() { closeQuietly(fd); }
};

} // namespace

LockFile::~LockFile() {
    closeQuietly(m_fd);
}

// The source keeps -1, so its destructor closes nothing.
LockFile::LockFile(LockFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        // Any descriptor held before is closed first, which also drops its lock.
        closeQuietly(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

LockFile::Result LockFile::tryLock() {
    if (m_fd < 0)
        return Result::Failed;
    // Only an interrupting signal causes a retry. EWOULDBLOCK means another open of the file holds
    // the lock.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Result::Busy;
        if (errno != EINTR)
            return Result::Failed;
    }
    return Result::Locked;
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
    closeQuietly(m_fd);
}

PrivateRuntimeFolder::PrivateRuntimeFolder(PrivateRuntimeFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)),
      m_problem(std::move(other.m_problem)) {}

PrivateRuntimeFolder& PrivateRuntimeFolder::operator=(PrivateRuntimeFolder&& other) noexcept {
    if (this != &other) {
        closeQuietly(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_problem = std::move(other.m_problem);
    }
    return *this;
}

PrivateRuntimeFolder PrivateRuntimeFolder::open(const std::string& path) {
    PrivateRuntimeFolder folder;
    folder.m_path = path;
    // EEXIST is accepted, because an existing folder gets the same checks below; made records
    // whether the mode may be reset.
    const bool made = ::mkdir(path.c_str(), kPrivateFolderMode) == 0;
    if (!made && errno != EEXIST) {
        folder.m_problem = failure(path, errno);
        return folder;
    }
    // O_NOFOLLOW: a symbolic link in the folder's place is refused, not followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // The errno from open is saved first because lstat may overwrite it. lstat only tells a
        // symbolic link apart so the message can say so.
        struct stat link {};
        folder.m_problem = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                               ? path + " is a symbolic link"
                               : failure(path, error);
        return folder;
    }
    struct stat info {};
    // Ownership and mode are read from the open descriptor, not the path, so they describe the
    // very folder that is kept.
    if (::fstat(fd, &info) != 0) {
        folder.m_problem = failure(path, errno);
        ::close(fd);
        return folder;
    }
    // The umask may have taken bits away from a folder made here; it is exactly owner-only.
    if (made && ::fchmod(fd, kPrivateFolderMode) == 0)
        info.st_mode = (info.st_mode & ~07777U) | kPrivateFolderMode;
    // Only a folder that passes keeps its descriptor. On every refusal fd is closed and m_fd stays
    // -1, so ok() is false.
    if (std::string unsafe = unsafeBecause(info, path); !unsafe.empty()) {
        folder.m_problem = std::move(unsafe);
        ::close(fd);
        return folder;
    }
    folder.m_fd = fd;
    return folder;
}

PrivateRuntimeFolder PrivateRuntimeFolder::openForSession() {
    std::string refused;
    // Only an absolute XDG_RUNTIME_DIR is used; an unset, empty or relative value goes straight to
    // the /tmp fallback.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        PrivateRuntimeFolder folder = open(std::string(runtime) + "/varnolt");
        if (folder.ok())
            return folder;
        // The first reason is kept, so a failing fallback reports both as "first; second".
        refused = folder.problem() + "; ";
    }
    // The effective user id in the name keeps users of a shared /tmp apart. open still refuses the
    // folder if another user made it first.
    PrivateRuntimeFolder folder = open("/tmp/varnolt-" + std::to_string(::geteuid()));
    if (!folder.ok())
        folder.m_problem = refused + folder.m_problem;
    return folder;
}

std::optional<LockFile> PrivateRuntimeFolder::openLockFile(const std::string& name,
                                                           std::string& problem) const {
    // On a failed folder the caller receives the reason the folder itself failed.
    if (m_fd < 0) {
        problem = m_problem;
        return std::nullopt;
    }
    const std::string what = m_path + "/" + name;
    const int fd =
        ::openat(m_fd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
    if (fd < 0) {
        // ELOOP is what O_NOFOLLOW yields when the final name is a symbolic link.
        problem = errno == ELOOP ? what + " is a symbolic link" : failure(what, errno);
        return std::nullopt;
    }
    // Wrapping the descriptor at once means each early return below closes it.
    LockFile file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        problem = failure(what, errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = what + " is not a plain file";
        return std::nullopt;
    }
    // The mask 077 covers every group and other bit, which is stricter than the folder check:
    // others may not even read the file.
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        problem = what + " is not private to this user";
        return std::nullopt;
    }
    return file;
}

bool PrivateRuntimeFolder::replaceFile(const std::string& name, const std::string& contents,
                                       std::string& problem) const {
    if (m_fd < 0) {
        problem = m_problem;
        return false;
    }
    // Written beside it, then renamed over it in one step.
    const std::string temporary = name + ".new";
    // O_TRUNC discards what an earlier interrupted write may have left under the temporary name.
    const int fd =
        ::openat(m_fd, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                 kPrivateFileMode);
    if (fd < 0) {
        problem = failure(m_path + "/" + temporary, errno);
        return false;
    }
    // fchmod forces the private mode even on a temporary that already existed, since O_CREAT's
    // mode applies only to a new file.
    bool written = ::fchmod(fd, kPrivateFileMode) == 0;
    // Short writes continue from done and EINTR retries; a zero or negative count ends the loop
    // with written false.
    for (std::size_t done = 0; written && done < contents.size();) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::size_t>(n);
    }
    // errno is saved before close, so a write failure is reported with its own cause.
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        written = false;
    }
    // The rename swaps the name within the folder in one step. On any failure the temporary is
    // removed and the old file stays as it was.
    if (!written || ::renameat(m_fd, temporary.c_str(), m_fd, name.c_str()) != 0) {
        problem = failure(m_path + "/" + name, written ? errno : writeError);
        ::unlinkat(m_fd, temporary.c_str(), 0);
        return false;
    }
    return true;
}

std::optional<std::string> PrivateRuntimeFolder::readFile(const std::string& name,
                                                          std::size_t limit) const {
    if (m_fd < 0)
        return std::nullopt;
    const int fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const ClosedAtEnd closer{fd};
    struct stat info {};
    // The same ownership and privacy checks as openLockFile apply here, plus the size limit; every
    // refusal yields nothing rather than a reason.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0 || static_cast<std::size_t>(info.st_size) > limit)
        return std::nullopt;
    // The buffer has one byte more than limit, so growth after fstat shows. With limit 10, a file
    // that has reached 11 bytes drives done to 11 and is refused.
    std::string contents(limit + 1, '\0');
    std::size_t done = 0;
    while (done <= limit) {
        const ssize_t n = ::read(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (done > limit)
        return std::nullopt;
    // Shrinks the buffer to the bytes actually read, which are fewer than st_size if the file
    // shrank meanwhile.
    contents.resize(done);
    return contents;
}

} // namespace vn
