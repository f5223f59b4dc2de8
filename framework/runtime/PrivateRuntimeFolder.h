#pragma once

#include <optional>
#include <string>

namespace vn {

// A file held open with an exclusive lock that the system drops when the file is closed or the
// process ends in any way (also when it is killed). Closed when it goes.
class LockFile {
public:
    LockFile() = default;
    explicit LockFile(int fd) : m_fd(fd) {}
    ~LockFile();
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    enum class Result { Locked, Busy, Failed };
    // Takes the exclusive lock without waiting: Busy while another open of the file holds it.
    Result tryLock();
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The user's private folder for files that live as long as the login session (locks and what
// goes with them): opened once, and every file in it is reached through the open folder, so
// the folder cannot be swapped underneath. A folder that is a symbolic link, belongs to
// someone else or can be written by group or others is refused; a new one is made 0700 and
// every file 0600, never through a symbolic link.
class PrivateRuntimeFolder {
public:
    // A failed folder: problem() says why.
    PrivateRuntimeFolder() = default;
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(PrivateRuntimeFolder&& other) noexcept;
    PrivateRuntimeFolder& operator=(PrivateRuntimeFolder&& other) noexcept;
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

    // The folder at path, made when missing (its parent must exist).
    static PrivateRuntimeFolder open(const std::string& path);
    // "varnolt" in $XDG_RUNTIME_DIR, else (unset, or that folder refused) /tmp/varnolt-<uid>.
    static PrivateRuntimeFolder openForSession();

    bool ok() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    const std::string& problem() const { return m_problem; }

    // Opens the named file for locking, made 0600 when missing; an existing one must be a
    // plain file of ours that only we may read or write.
    std::optional<LockFile> openLockFile(const std::string& name, std::string& problem) const;
    // Replaces the named file's contents whole: a reader sees the old or the new contents,
    // never a part, also when the writer is killed halfway.
    bool replaceFile(const std::string& name, const std::string& contents,
                     std::string& problem) const;
    // The named file's contents; nothing when it is missing, not a plain file of ours, or
    // longer than limit.
    std::optional<std::string> readFile(const std::string& name, std::size_t limit) const;

private:
    int m_fd = -1;
    std::string m_path;
    std::string m_problem;
};

} // namespace vn
