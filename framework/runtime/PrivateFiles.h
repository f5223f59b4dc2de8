#pragma once

#include <string>

namespace vn {

// Folders and files the programs create hold secrets or say who uses the vault: only their
// owner may read them. The modes are set explicitly, whatever the umask; folders and files that
// already exist keep the mode their owner gave them.
inline constexpr unsigned kPrivateFolderMode = 0700;
inline constexpr unsigned kPrivateFileMode = 0600;

// Creates path and any missing folder above it, each new one with kPrivateFolderMode.
// False with errorText when a folder cannot be created or path is not a folder.
bool makePrivateFolder(const std::string& path, std::string& errorText);

// Creates the file, which must not exist yet, with kPrivateFileMode and opens it for writing
// (O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | extraFlags). The descriptor, or -1 with errno set.
int createPrivateFile(const std::string& path, int extraFlags = 0);

// While it lives, files created by anyone in the process get no group or other rights (for
// files whose creation a library does, with its own mode). The umask is process-wide, so keep
// it short; it is put back as it was.
class PrivateUmask {
public:
    PrivateUmask();
    ~PrivateUmask();
    PrivateUmask(const PrivateUmask&) = delete;
    PrivateUmask& operator=(const PrivateUmask&) = delete;
};

} // namespace vn
