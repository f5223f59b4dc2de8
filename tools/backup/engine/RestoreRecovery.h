#pragma once

#include <string>
#include <vector>

namespace vn::backup {

// A restore works in this folder inside the data folder: the checked files from the archive
// wait in new/, the files they replace are moved to old/, and the plan says which files are
// swapped. Only when every swap is done is the plan marked done; until then the next run puts
// the old files back.
inline constexpr const char* kRestoreFolder = ".vnrestore";

struct RestorePlanEntry {
    std::string name;
    bool replaces = false; // a file of that name was there before
};

// The plan of a restore, written durably before the first file is swapped.
bool writeRestorePlan(const std::string& stage, const std::vector<RestorePlanEntry>& plan);

// Puts the files of a restore that was stopped before it finished back as they were (or ends a
// finished one's tidying up), then removes its working folder. Blank when the folder is in
// order; otherwise why it could not be put in order (another restore running, a file that
// cannot be moved back).
std::string recoverInterruptedRestore(const std::string& dataFolder);

// Undoes the swaps of plan in stage (the files moved aside go back, the files moved in go).
// Blank on success.
std::string undoSwaps(const std::string& dataFolder, const std::string& stage,
                      const std::vector<RestorePlanEntry>& plan);

// Holds an exclusive lock on a restore's working folder, so that two runs never work on one
// folder at once.
class StageLock {
public:
    explicit StageLock(const std::string& stage);
    ~StageLock();
    StageLock(const StageLock&) = delete;
    StageLock& operator=(const StageLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace vn::backup
