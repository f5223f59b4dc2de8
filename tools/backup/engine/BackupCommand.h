#pragma once

#include <string>
#include <vector>

namespace vn::backup {

// The utility's command line:
//   vnbackup [Data=<folder>] [<pattern>...]            the window, on the files that match
//   vnbackup [Data=<folder>] BACKUP=<archive> [<pattern>...]   back up, no window
//   vnbackup [Data=<folder>] --restore <archive>       restore, no window
//   vnbackup --list <archive>                          the archive's files and dates
// The folder is the current directory unless Data= names one; keywords are read in any letter
// case. Patterns choose the record files (default *.TPS).
struct BackupCommand {
    enum class Mode { Window, Backup, Restore, List, Help };
    Mode mode = Mode::Window;
    std::string folder;  // blank: the current directory
    std::string archive; // for Backup, Restore and List
    std::vector<std::string> patterns;
    std::string error; // a command line that cannot be used
};

BackupCommand parseBackupCommand(const std::vector<std::string>& words);

// The usage text printed for --help and for a command line that cannot be used.
const char* backupUsage();

} // namespace vn::backup
