#include "tools/backup/engine/FolderUse.h"

#include "tools/backup/engine/FolderPaths.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::backup {
namespace {

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator<(const FileId& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

std::vector<FileUser> namedUsers(const std::map<FileId, std::string>& watched);

bool isNumber(const char* text) {
    if (*text == '\0')
        return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return false;
    }
    return true;
}

std::string programOf(pid_t process) {
    std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// True when another open file description of path exists anywhere on this machine: the kernel
// grants a write lease only to the file's sole opener. Programs that keep their /proc entries
// private (ours do) are found so too, though not named. A file system without leases answers
// false, and the /proc scan is all there is.
bool openElsewhere(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Should someone open the file in the instant the lease is held, its break notice must not
    // end this process (SIGIO would); SIGURG is ignored unless a handler is set.
    ::fcntl(fd, F_SETSIG, SIGURG);
    bool elsewhere = false;
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else
        elsewhere = errno == EAGAIN || errno == EBUSY;
    ::close(fd);
    return elsewhere;
}

} // namespace

std::vector<FileUser> processesUsing(const std::string& folder,
                                     const std::vector<std::string>& names) {
    // Files are told apart by device and inode, so that links and other spellings of the
    // folder's path are seen too.
    std::map<FileId, std::string> watched;
    std::vector<std::string> openNames;
    for (const std::string& name : names) {
        for (const std::string& file : {name, name + "-journal"}) {
            const std::string path = joinPath(folder, file);
            struct stat info {};
            if (::stat(path.c_str(), &info) != 0)
                continue;
            watched[{info.st_dev, info.st_ino}] = name;
            if (openElsewhere(path) &&
                std::find(openNames.begin(), openNames.end(), name) == openNames.end())
                openNames.push_back(name);
        }
    }
    std::vector<FileUser> users = namedUsers(watched);
    // Files held open by a program that could not be named.
    for (const std::string& name : openNames) {
        const bool named = std::any_of(users.begin(), users.end(),
                                       [&](const FileUser& user) { return user.file == name; });
        if (!named)
            users.push_back({name, 0, {}});
    }
    return users;
}

namespace {

// The processes of this user whose open files /proc shows, for the files watched.
std::vector<FileUser> namedUsers(const std::map<FileId, std::string>& watched) {
    std::vector<FileUser> users;
    if (watched.empty())
        return users;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return users;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc)) {
        if (!isNumber(entry->d_name))
            continue;
        const auto process = static_cast<pid_t>(std::atol(entry->d_name));
        if (process == self)
            continue;
        const std::string fdFolder = std::string("/proc/") + entry->d_name + "/fd";
        DIR* fds = ::opendir(fdFolder.c_str());
        if (fds == nullptr)
            continue; // another user's process, or one that has ended
        std::map<std::string, bool> seen;
        while (const dirent* fd = ::readdir(fds)) {
            if (!isNumber(fd->d_name))
                continue;
            struct stat info {};
            if (::stat((fdFolder + "/" + fd->d_name).c_str(), &info) != 0)
                continue;
            const auto found = watched.find({info.st_dev, info.st_ino});
            if (found != watched.end() && !seen[found->second]) {
                seen[found->second] = true;
                users.push_back({found->second, process, programOf(process)});
            }
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return users;
}

} // namespace

std::string describeUsers(const std::vector<FileUser>& users) {
    std::string text;
    for (const FileUser& user : users) {
        if (!text.empty())
            text += "\n";
        text += user.file + " is open in ";
        if (user.process == 0)
            text += "another program";
        else
            text += (user.program.empty() ? std::string("a program") : user.program) +
                    " (process " + std::to_string(user.process) + ")";
    }
    return text;
}

} // namespace vn::backup
