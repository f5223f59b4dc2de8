/*
 * Starts the backup utility through the Shell seam; only the change backup passes a callback,
 * which reports a failed start.
 */
#include "vault/backup/BackupLaunch.h"

#include "framework/seams/Shell.h"
#include "framework/seams/UserInterface.h"

namespace vn {

void startBackupRestore(Shell& shell) {
    shell.start(kBackupRestoreCommand, {});
}

void startChangeBackup(Shell& shell, UserInterface& ui) {
    // The callback keeps only a pointer, so ui must still exist whenever the shell calls it.
    UserInterface* seam = &ui;
    shell.start(kChangeBackupCommand, [seam](const ProgramResult& result) {
        if (result.started)
            return;
        seam->message({kNoBackupTitle,
                       "The backup utility could not be started, so no backup of the database "
                       "was made.\n\n" +
                           result.error +
                           "\n\nMake a backup before you change the encryption type.",
                       Icon::Exclamation, ButtonOk, ButtonOk});
    });
}

} // namespace vn
