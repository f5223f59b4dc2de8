/*
 * Small helpers for '/'-separated path strings, plus fsync calls that report failure as false
 * instead of throwing.
 */
#include "tools/backup/engine/FolderPaths.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace vn::backup {

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    // joinPath("data/", "A.TPS") and joinPath("data", "A.TPS") both give "data/A.TPS"; an empty
    // folder gives the bare name.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string folderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // folderOfPath("a/b") is "a", "/b" is "/" and "b" is "."; a trailing slash, as in "a/b/",
    // gives "a/b".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool syncFolder(const std::string& folder) {
    // O_DIRECTORY makes the open fail on anything but a folder, so passing a file path here
    // returns false.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    // The error_code overload keeps failures silent, and a tree that is only partly removed is
    // left as it is.
    std::filesystem::remove_all(path, ignored);
}

} // namespace vn::backup
