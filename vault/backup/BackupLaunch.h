#pragma once

class QWidget;

namespace vn {

class Shell;
class UserInterface;

// The backup utility, started in the data folder (the current directory) and never waited for.
inline constexpr const char* kBackupRestoreCommand = "RARIVED.EXE *.TPS";
inline constexpr const char* kChangeBackupCommand = "RARIved.EXE BACKUP=ENCCHG.ZIP";
inline constexpr const char* kNoBackupTitle = "No backup made";

// Tools "Backup / Restore": the utility on every record file of the folder, where the person
// chooses to back up or restore. A failure to start is not reported.
void startBackupRestore(Shell& shell);

// The Options window's "Make Backup": a backup into ENCCHG.ZIP in the data folder, recommended
// before the cipher changes. When the utility cannot be started, "No backup made" says so, as
// soon as that is known; the caller carries on meanwhile and nothing else changes.
void startChangeBackup(Shell& shell, UserInterface& ui);

} // namespace vn
