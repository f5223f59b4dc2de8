#pragma once

#include "framework/storage/FileKey.h"
#include "tools/backup/engine/Manifest.h"

#include <functional>
#include <string>
#include <vector>

namespace vn::backup {

struct BackupRequest {
    std::string folder;  // the data folder
    std::string archive; // the archive to write; an earlier one of that name is replaced
    std::vector<std::string> databasePatterns; // empty: every record file (*.TPS)
    std::vector<FileKey> keys;                 // see folderKeys()
    int busySeconds = 30;                      // how long a busy record file is waited for
    // Told the name of each file before it is taken (for a progress display).
    std::function<void(const std::string& name, int done, int total)> progress;
};

struct BackupResult {
    bool ok = false;
    std::string error;
    Manifest manifest;
};

// Backs the data files of the folder up into a ZIP archive (mode 0600) with a table of
// contents. Record files are copied through the database library while other programs keep
// them open and write (see snapshotDatabase); the archive is written under a temporary name
// and appears only when it is complete, so a failed backup leaves an earlier archive of that
// name as it was.
BackupResult makeBackup(const BackupRequest& request);

} // namespace vn::backup
