#pragma once

#include "framework/storage/FileKey.h"
#include "tools/backup/engine/FolderUse.h"
#include "tools/backup/engine/Manifest.h"

#include <functional>
#include <string>
#include <vector>

namespace vn::backup {

struct RestoreRequest {
    std::string folder;  // the data folder
    std::string archive; // made by makeBackup()
    std::vector<FileKey> keys;
    std::function<void(const std::string& name, int done, int total)> progress;
    // Called after each file moved during the swap; lets tests stop a restore there.
    std::function<void()> afterMove;
};

struct RestoreResult {
    bool ok = false;
    std::string error;
    std::vector<FileUser> users; // who kept the folder in use, when that stopped it
    Manifest manifest;
};

// Puts the files of the archive in place of those of the folder. Nothing is touched unless the
// archive checks out whole (see verifyArchive), every record file in it opens with the folder's
// keys and passes the database library's integrity check, and no other program has the
// folder's files open. The current files are moved aside and removed only when every restored
// file is in place; a restore stopped midway is undone by the next run (see
// recoverInterruptedRestore), so the folder never keeps a mixture of old and restored files.
// Files of the folder that the archive does not hold stay as they are.
RestoreResult restoreArchive(const RestoreRequest& request);

} // namespace vn::backup
