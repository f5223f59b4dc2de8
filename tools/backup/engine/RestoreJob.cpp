/*
 * Restores an archive into a data folder in fixed stages. It first recovers any interrupted
 * restore, verifies the archive and refuses while other processes hold the folder's files. It then
 * extracts and checks every file into the stage's new/ folder. Only after that does it take
 * exclusive transactions on the record files, write the durable plan and swap each file: the
 * current one is renamed into old/ and the new one into place. A failed swap is undone from the
 * plan; on success a DONE marker is written before the stage is removed.
 */
#include "tools/backup/engine/RestoreJob.h"

#include "framework/runtime/PrivateFiles.h"
#include "framework/storage/SqlCipherConnection.h"
#include "tools/backup/engine/ArchiveFile.h"
#include "tools/backup/engine/DataFiles.h"
#include "tools/backup/engine/FolderPaths.h"
#include "tools/backup/engine/RestoreRecovery.h"
#include "tools/backup/engine/Snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::backup {
namespace {

bool exists(const std::string& path) {
    struct stat info {};
    // Uses lstat, so a dangling link still counts as present and is moved aside like any file.
    return ::lstat(path.c_str(), &info) == 0;
}

// Every record file a restore replaces is held in an exclusive transaction until the swap is
// done: a program that has it open (on another machine sharing the folder, say) cannot write
// to it meanwhile, and one that is writing now keeps the restore from starting.
class ExclusiveHolds {
public:
    // Blank when every file that opens is held; otherwise which file is busy.
    std::string take(const std::string& folder, const Manifest& manifest,
                     const std::vector<FileKey>& keys) {
        for (const ManifestEntry& entry : manifest.entries) {
            const std::string path = joinPath(folder, entry.name);
            if (entry.kind != FileKind::Database || !exists(path))
                continue;
            std::shared_ptr<SqlCipherConnection> connection;
            // openRecordFile is given every key of the folder; when the file does not open, no
            // hold is taken on it.
            if (openRecordFile(path, keys, connection).code != file_code::kOk)
                continue; // damaged or foreign: it is replaced, nobody can be using it usefully
            // With a one-second busy timeout, a writer holding the file makes BEGIN EXCLUSIVE fail
            // quickly instead of waiting.
            connection->setBusyTimeoutSeconds(1);
            if (connection->exec("BEGIN EXCLUSIVE;").code != file_code::kOk)
                return entry.name + " is in use by another program (perhaps on another "
                                    "computer sharing the folder).";
            // Keeping the connection keeps its transaction, and so the lock, open until release.
            m_held.push_back(std::move(connection));
        }
        return {};
    }
    void release() {
        for (const std::shared_ptr<SqlCipherConnection>& connection : m_held)
            connection->exec("ROLLBACK;");
        m_held.clear();
    }
    // The destructor releases the holds on every early return from restoreArchive.
    ~ExclusiveHolds() { release(); }

private:
    std::vector<std::shared_ptr<SqlCipherConnection>> m_held;
};

// Checks both the archive's names and the folder's current "*.TPS" files, so a process holding a
// record file that the archive does not replace still stops the restore.
std::vector<std::string> namesToCheck(const std::string& folder, const Manifest& manifest) {
    std::set<std::string> names;
    for (const ManifestEntry& entry : manifest.entries)
        names.insert(entry.name);
    for (const DataFile& file : dataFilesOf(folder, {kDefaultDatabasePattern}))
        names.insert(file.name);
    return {names.begin(), names.end()};
}

} // namespace

RestoreResult restoreArchive(const RestoreRequest& request) {
    RestoreResult result;
    // fail sets the error on the shared result and returns it, so manifest and users already
    // filled in stay in the returned value.
    const auto fail = [&](std::string error) {
        result.error = std::move(error);
        return result;
    };
    // Recovery runs first, so a stage left by an earlier run is undone or removed before the mkdir
    // below, which fails when the stage already exists.
    if (std::string recovered = recoverInterruptedRestore(request.folder); !recovered.empty())
        return fail(recovered);
    ArchiveContents contents = verifyArchive(request.archive);
    if (!contents.ok)
        return fail("Nothing was restored. " + contents.error);
    result.manifest = contents.manifest;
    const Manifest& manifest = result.manifest;
    if (manifest.entries.empty())
        return fail("Nothing was restored: the archive holds no files.");

    result.users = processesUsing(request.folder, namesToCheck(request.folder, manifest));
    if (!result.users.empty())
        return fail("Nothing was restored: the data folder is in use. Close these programs "
                    "first:\n" +
                    describeUsers(result.users));

    const std::string stage = joinPath(request.folder, kRestoreFolder);
    if (::mkdir(stage.c_str(), kPrivateFolderMode) != 0)
        return fail("Nothing was restored: " + stage +
                    " could not be made: " + std::strerror(errno) + ".");
    StageLock lock(stage);
    const std::string newFolder = joinPath(stage, "new");
    const std::string oldFolder = joinPath(stage, "old");
    // abandon removes the whole stage, new/ and old/ included; it is used only before any file of
    // the data folder has moved.
    const auto abandon = [&](std::string error) {
        removeTree(stage);
        return fail("Nothing was restored: " + std::move(error));
    };
    if (!lock.held() || ::mkdir(newFolder.c_str(), kPrivateFolderMode) != 0 ||
        ::mkdir(oldFolder.c_str(), kPrivateFolderMode) != 0)
        return abandon("the working folder could not be prepared.");

    // Every file from the archive is written and checked before anything of the folder moves.
    int done = 0;
    const int total = static_cast<int>(manifest.entries.size());
    for (const ManifestEntry& entry : manifest.entries) {
        // done counts the files started, so three entries report 0, 1 and 2 of 3, and the final
        // call after the swap reports 3 of 3.
        if (request.progress)
            request.progress(entry.name, done++, total);
        const std::string target = joinPath(newFolder, entry.name);
        if (std::string failed = extractEntry(request.archive, entry, target); !failed.empty())
            return abandon(failed);
        if (entry.kind == FileKind::Database) {
            if (std::string damage = checkDatabase(target, request.keys); !damage.empty())
                return abandon("the copy of " + entry.name +
                               " in the archive cannot be used: " + damage + ".");
        }
    }
    syncFolder(newFolder);

    ExclusiveHolds holds;
    // Holds are taken only after every file is extracted and checked, so they cover the swap but
    // not the copying.
    if (std::string busy = holds.take(request.folder, manifest, request.keys); !busy.empty())
        return abandon(busy);

    std::vector<RestorePlanEntry> plan;
    for (const ManifestEntry& entry : manifest.entries)
        plan.push_back({entry.name, exists(joinPath(request.folder, entry.name))});
    // The plan is made durable before the first rename, so a crash in mid-swap leaves recovery a
    // record of which files to put back.
    if (!writeRestorePlan(stage, plan))
        return abandon("the restore plan could not be written.");

    std::string swapError;
    for (const RestorePlanEntry& entry : plan) {
        const std::string current = joinPath(request.folder, entry.name);
        if (entry.replaces) {
            if (std::rename(current.c_str(), joinPath(oldFolder, entry.name).c_str()) != 0) {
                swapError = current + " could not be moved aside: " + std::strerror(errno);
                break;
            }
            const std::string journal = current + "-journal";
            // A journal beside the old file moves into old/ with it; the result of this rename is
            // not checked.
            if (exists(journal))
                std::rename(journal.c_str(), joinPath(oldFolder, entry.name + "-journal").c_str());
            // afterMove runs after each rename, so a file that replaces another gives two calls
            // and a new file gives one.
            if (request.afterMove)
                request.afterMove();
        }
        if (std::rename(joinPath(newFolder, entry.name).c_str(), current.c_str()) != 0) {
            swapError = current + " could not be put in place: " + std::strerror(errno);
            break;
        }
        if (request.afterMove)
            request.afterMove();
    }
    if (!swapError.empty()) {
        const std::string undone = undoSwaps(request.folder, stage, plan);
        // Holds are released only after the undo, so the old files go back while other programs
        // still cannot write.
        holds.release();
        // When the undo fails, the stage and its plan are kept, so the next run's recovery tries
        // again.
        if (!undone.empty())
            return fail("The restore failed (" + swapError +
                        ") and could not be undone: " + undone + " The next run tries again.");
        removeTree(stage);
        return fail("Nothing was restored: " + swapError + ".");
    }
    syncFolder(request.folder);
    // From here the restored files stand; what was moved aside is no longer needed.
    const int doneMark = createPrivateFile(joinPath(stage, "DONE"));
    // When DONE cannot be made, the stage is still removed below; only a crash before that removal
    // makes the next run undo the swaps.
    if (doneMark >= 0) {
        ::fsync(doneMark);
        ::close(doneMark);
        syncFolder(stage);
    }
    holds.release();
    removeTree(stage);
    if (request.progress)
        request.progress({}, total, total);
    result.ok = true;
    return result;
}

} // namespace vn::backup
