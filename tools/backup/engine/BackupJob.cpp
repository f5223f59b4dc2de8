/*
 * Backs up a data folder into a ZIP archive through a private work folder made beside the archive.
 * makeBackup first undoes an interrupted restore. It then copies each data file into the work
 * folder, taking a snapshot for record files and a plain copy for the others, and records the
 * copy's size and SHA-256 in the manifest. The archive is written inside the work folder,
 * verified, synced, renamed over the target and its folder synced. The work folder is removed
 * whatever the outcome.
 */
#include "tools/backup/engine/BackupJob.h"

#include "framework/runtime/PrivateFiles.h"
#include "tools/backup/engine/ArchiveFile.h"
#include "tools/backup/engine/DataFiles.h"
#include "tools/backup/engine/FolderPaths.h"
#include "tools/backup/engine/RestoreRecovery.h"
#include "tools/backup/engine/Sha256.h"
#include "tools/backup/engine/Snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::backup {
namespace {

// A private folder beside the archive for the copies on their way into it; mkdtemp makes it
// 0700. Blank when it cannot be made.
std::string makeWorkFolder(const std::string& besideFolder) {
    // mkdtemp replaces the Xs in place. The folder sits beside the archive so the final rename
    // stays on one file system, where rename can work.
    std::string pattern = joinPath(besideFolder, ".vnbackup-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

long long modifiedTime(const std::string& path) {
    struct stat info {};
    // A file whose stat fails is recorded with time 0.
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : 0;
}

// A settings file copied whole; the programs write them in one go.
std::string copyPlainFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr)
        return nameOfPath(from) + " could not be read: " + std::strerror(errno) + ".";
    const int fd = createPrivateFile(to);
    if (fd < 0) {
        std::fclose(in);
        return to + " could not be created: " + std::strerror(errno) + ".";
    }
    char block[16384];
    bool good = true;
    std::size_t got = 0;
    while (good && (got = std::fread(block, 1, sizeof block, in)) > 0)
        good = ::write(fd, block, got) == static_cast<ssize_t>(got);
    good = good && !std::ferror(in);
    std::fclose(in);
    ::close(fd);
    return good ? std::string() : nameOfPath(from) + " could not be copied.";
}

} // namespace

BackupResult makeBackup(const BackupRequest& request) {
    BackupResult result;
    // A restore that was stopped midway is undone first: its files are no state to back up.
    if (std::string recovered = recoverInterruptedRestore(request.folder); !recovered.empty()) {
        result.error = recovered;
        return result;
    }
    const std::vector<std::string> patterns =
        request.databasePatterns.empty() ? std::vector<std::string>{kDefaultDatabasePattern}
                                         : request.databasePatterns;
    const std::vector<DataFile> files = dataFilesOf(request.folder, patterns);
    if (files.empty()) {
        result.error = "There are no data files to back up in " + request.folder + ".";
        return result;
    }
    const std::string archiveFolder = folderOfPath(request.archive);
    const std::string work = makeWorkFolder(archiveFolder);
    if (work.empty()) {
        result.error =
            "The archive cannot be written in " + archiveFolder + ": " + std::strerror(errno) + ".";
        return result;
    }

    Manifest& manifest = result.manifest;
    manifest.created = static_cast<long long>(std::time(nullptr));
    std::vector<ArchiveSource> sources;
    int done = 0;
    for (const DataFile& file : files) {
        if (request.progress)
            request.progress(file.name, done, static_cast<int>(files.size()));
        const std::string original = joinPath(request.folder, file.name);
        // Copies are named by their index, so file names are never used as paths in the work
        // folder; the manifest keeps the real names.
        const std::string copy = joinPath(work, std::to_string(done));
        if (file.kind == FileKind::Database) {
            const SnapshotResult taken =
                snapshotDatabase(original, copy, request.keys, request.busySeconds);
            if (!taken.ok) {
                result.error = taken.error;
                // A failed file ends the loop; the work folder is still removed below.
                break;
            }
        } else if (std::string failed = copyPlainFile(original, copy); !failed.empty()) {
            result.error = failed;
            break;
        }
        ManifestEntry entry;
        entry.name = file.name;
        entry.kind = file.kind;
        entry.modified = modifiedTime(original);
        // The hash and size come from the copy rather than the original, which other programs may
        // still be changing; an empty hash means the copy could not be read back.
        entry.sha256 = sha256OfFile(copy, entry.size);
        if (entry.sha256.empty()) {
            result.error = "The copy of " + file.name + " could not be read back.";
            break;
        }
        sources.push_back({copy, file.name, entry.modified});
        manifest.entries.push_back(entry);
        ++done;
    }
    if (result.error.empty()) {
        // The partial archive is written inside the work folder, so a failure never touches
        // request.archive.
        const std::string partial = joinPath(work, "archive.zip");
        result.error = writeArchive(partial, sources, formatManifest(manifest));
        // The archive is read back whole before it replaces anything.
        if (result.error.empty()) {
            if (ArchiveContents check = verifyArchive(partial); !check.ok)
                result.error = "The new archive did not check out: " + check.error;
        }
        if (result.error.empty() && !syncFile(partial))
            result.error = "The archive could not be written to the disk.";
        // rename replaces an earlier archive of that name in one step, only after the new one was
        // written, verified and synced.
        if (result.error.empty() && std::rename(partial.c_str(), request.archive.c_str()) != 0)
            result.error = request.archive + " could not be written: " + std::strerror(errno) + ".";
        // Syncing the folder makes the rename itself durable.
        if (result.error.empty())
            syncFolder(archiveFolder);
    }
    // On success the partial archive has already been renamed away, so only the copies are
    // removed.
    removeTree(work);
    // The final call has a blank name and done equal to total, which marks completion.
    if (request.progress && result.error.empty())
        request.progress({}, done, done);
    result.ok = result.error.empty();
    return result;
}

} // namespace vn::backup
