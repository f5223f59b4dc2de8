/*
 * Keeps a restore recoverable across crashes. writeRestorePlan writes the plan to a partial file
 * and renames it, so PLAN is either whole or absent. undoSwaps reverses the swaps using the plan
 * and the new/ and old/ folders. recoverInterruptedRestore, run at the start of each restore, uses
 * the DONE marker to decide whether to undo or only tidy up. StageLock, an flock on the stage
 * folder, keeps two runs apart.
 */
#include "tools/backup/engine/RestoreRecovery.h"

#include "framework/runtime/PrivateFiles.h"
#include "tools/backup/engine/FolderPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::backup {
namespace {

constexpr const char* kPlanName = "PLAN";
constexpr const char* kDoneName = "DONE";

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::vector<RestorePlanEntry>> readPlan(const std::string& stage) {
    std::ifstream in(joinPath(stage, kPlanName));
    if (!in)
        return std::nullopt;
    std::vector<RestorePlanEntry> plan;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        // Lines without a tab are skipped; any tag other than "replace" reads as an added file.
        if (tab == std::string::npos)
            continue;
        plan.push_back({line.substr(tab + 1), line.substr(0, tab) == "replace"});
    }
    return plan;
}

// Moves from onto to; blank on success.
std::string moveBack(const std::string& from, const std::string& to) {
    // rename replaces an existing target, which is how an old file goes back over a new one that
    // was already moved in.
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return {};
    return to + " could not be put back from " + from + ": " + std::strerror(errno) + ".";
}

} // namespace

StageLock::StageLock(const std::string& stage) {
    m_fd = ::open(stage.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // LOCK_NB makes a second locker fail at once. A failed open and a failed lock both leave m_fd
    // at -1, so held() is false.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Closing the descriptor also drops the flock.
StageLock::~StageLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool writeRestorePlan(const std::string& stage, const std::vector<RestorePlanEntry>& plan) {
    const std::string partial = joinPath(stage, "PLAN.partial");
    const int fd = createPrivateFile(partial, O_TRUNC);
    if (fd < 0)
        return false;
    std::ostringstream text;
    for (const RestorePlanEntry& entry : plan)
        text << (entry.replaces ? "replace" : "add") << '\t' << entry.name << '\n';
    const std::string bytes = text.str();
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    // The rename makes PLAN appear whole or not at all, and syncing the stage makes the rename
    // durable.
    return written && std::rename(partial.c_str(), joinPath(stage, kPlanName).c_str()) == 0 &&
           syncFolder(stage);
}

std::string undoSwaps(const std::string& dataFolder, const std::string& stage,
                      const std::vector<RestorePlanEntry>& plan) {
    const std::string oldFolder = joinPath(stage, "old");
    const std::string newFolder = joinPath(stage, "new");
    for (const RestorePlanEntry& entry : plan) {
        const std::string current = joinPath(dataFolder, entry.name);
        if (entry.replaces) {
            // Moved aside: it goes back, over the new file if that was moved in already.
            const std::string aside = joinPath(oldFolder, entry.name);
            // An entry that was never moved aside has nothing in old/ and is skipped, so a swap
            // that stopped partway is undone entry by entry.
            if (exists(aside)) {
                if (std::string failed = moveBack(aside, current); !failed.empty())
                    return failed;
            }
            const std::string journal = aside + "-journal";
            if (exists(journal)) {
                if (std::string failed = moveBack(journal, current + "-journal"); !failed.empty())
                    return failed;
            }
        } else if (!exists(joinPath(newFolder, entry.name)) && exists(current)) {
            // A file the folder did not have, moved in already: it goes.
            if (::unlink(current.c_str()) != 0)
                return current + " could not be removed: " + std::strerror(errno) + ".";
        }
    }
    // The sync result is ignored; success means every rename and unlink worked.
    syncFolder(dataFolder);
    return {};
}

std::string recoverInterruptedRestore(const std::string& dataFolder) {
    const std::string stage = joinPath(dataFolder, kRestoreFolder);
    if (!exists(stage))
        return {};
    StageLock lock(stage);
    // A lock held by another run means a restore is live there, so its stage is left untouched.
    if (!lock.held())
        return "Another restore is running in " + dataFolder + ".";
    // Without DONE, the swap may have stopped midway; with DONE, every swap stood and only the
    // removal was cut short.
    if (!exists(joinPath(stage, kDoneName))) {
        // With no PLAN, no file was swapped yet, so the stage is simply removed.
        if (std::optional<std::vector<RestorePlanEntry>> plan = readPlan(stage)) {
            if (std::string failed = undoSwaps(dataFolder, stage, *plan); !failed.empty())
                return "A restore that was stopped midway could not be undone: " + failed;
        }
    }
    removeTree(stage);
    syncFolder(dataFolder);
    return {};
}

} // namespace vn::backup
