// vnbackup: backs the data folder up into a ZIP archive, restores it from one and lists one.
// With BACKUP=, --restore or --list it works without a window and answers with its exit status
// (0 only on success, the reason on stderr otherwise); without them it opens its window.
#include "data/DatabaseSecrets.h"
#include "framework/runtime/CoreDumpGuard.h"
#include "framework/ui/ProgramIcon.h"
#include "framework/ui/QtUserInterface.h"
#include "tools/backup/engine/ArchiveFile.h"
#include "tools/backup/engine/BackupCommand.h"
#include "tools/backup/engine/BackupJob.h"
#include "tools/backup/engine/FolderKeys.h"
#include "tools/backup/engine/RestoreJob.h"
#include "tools/backup/engine/RestoreRecovery.h"
#include "tools/backup/window/BackupWindow.h"

#include <QApplication>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <unistd.h>

namespace {

using namespace vn::backup;

// realpath resolves a relative folder and its links, and an empty folder means the current
// directory. On failure it returns blank and leaves errno set, which main reports through
// strerror.
std::string absoluteFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    if (::realpath(folder.empty() ? "." : folder.c_str(), resolved) == nullptr)
        return {};
    return resolved;
}

// Local time in the fixed shape YYYY-MM-DD HH:MM:SS. That is 19 characters, well inside the
// 32-byte buffer.
std::string dateText(long long seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    ::localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The archive is fully verified before anything is printed, so a damaged archive lists nothing and
// exits 1 with its reason.
int listArchive(const std::string& archive) {
    const ArchiveContents contents = verifyArchive(archive);
    if (!contents.ok) {
        std::cerr << "vnbackup: " << contents.error << '\n';
        return 1;
    }
    std::cout << archive << ", made " << dateText(contents.manifest.created)
              << " (checked, sound)\n";
    for (const ManifestEntry& entry : contents.manifest.entries)
        std::cout << dateText(entry.modified) << "  " << entry.size << "  " << entry.name << '\n';
    return 0;
}

} // namespace

// Checks run in a fixed order. Help exits 0; a parse error exits 2 with the usage text; listing,
// backup and restore exit 0 or 1. Only when no mode applies does the window start.
int main(int argc, char** argv) {
    // Runs first, before any secret is loaded, so a crash cannot leave keys in a core file.
    vn::disableCoreDumps();
    std::vector<std::string> words(argv + 1, argv + argc);
    const BackupCommand command = parseBackupCommand(words);
    if (command.mode == BackupCommand::Mode::Help) {
        std::cout << backupUsage();
        return 0;
    }
    if (!command.error.empty()) {
        std::cerr << "vnbackup: " << command.error << '\n' << backupUsage();
        return 2;
    }
    // Listing needs neither the data folder nor the secrets, so it runs before either is looked up
    // and works even when they are unavailable.
    if (command.mode == BackupCommand::Mode::List)
        return listArchive(command.archive);

    const std::string folder = absoluteFolder(command.folder);
    // errno still holds realpath's reason here, since nothing has run in between.
    if (folder.empty()) {
        std::cerr << "vnbackup: the data folder "
                  << (command.folder.empty() ? std::string(".") : command.folder)
                  << " cannot be used: " << std::strerror(errno) << '\n';
        return 1;
    }
    const vn::SecretsResult secrets = vn::loadDatabaseSecrets();
    if (!secrets.secrets) {
        std::cerr << "vnbackup: " << secrets.error << '\n';
        return 1;
    }
    // The keys are derived once from the secrets and shared by backup, restore and the window
    // alike.
    const std::vector<vn::FileKey> keys = folderKeys(*secrets.secrets);

    if (command.mode == BackupCommand::Mode::Backup) {
        BackupRequest request;
        request.folder = folder;
        request.archive = command.archive;
        request.databasePatterns = command.patterns;
        request.keys = keys;
        const BackupResult result = makeBackup(request);
        if (!result.ok) {
            std::cerr << "vnbackup: no backup was made. " << result.error << '\n';
            return 1;
        }
        return 0;
    }
    if (command.mode == BackupCommand::Mode::Restore) {
        RestoreRequest request;
        request.folder = folder;
        request.archive = command.archive;
        request.keys = keys;
        const RestoreResult result = restoreArchive(request);
        if (!result.ok) {
            std::cerr << "vnbackup: " << result.error << '\n';
            return 1;
        }
        return 0;
    }

    // The QApplication is created only for the window, so the command-line modes above never need
    // a display.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vnbackup"));
    vn::useProgramIcon();
    vn::QtUserInterface ui;
    // A restore that was stopped midway is undone before the window shows the folder's files.
    if (const std::string recovered = recoverInterruptedRestore(folder); !recovered.empty())
        ui.message({"Varnolt Backup / Restore", recovered, vn::Icon::Exclamation, vn::ButtonOk,
                    vn::ButtonOk});
    BackupWindow window(ui, BackupSetup{folder, command.patterns, keys});
    window.show();
    return QApplication::exec();
}
