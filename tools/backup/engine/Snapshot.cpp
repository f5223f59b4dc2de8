#include "tools/backup/engine/Snapshot.h"

#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/SqlCipherConnection.h"

#include <memory>

namespace vn::backup {
namespace {

std::string describe(const FileStatus& status) {
    std::string text = fileErrorText(status.code);
    if (!status.driverText.empty())
        text += " (" + status.driverText + ")";
    return text;
}

} // namespace

// A key that does not fit shows up as the driver's "not a database" answer, not as a distinct key
// error.
bool isWrongKey(const FileStatus& status) {
    return status.code == file_code::kDriverError &&
           status.driverCode == driver_code::kNotADatabase;
}

FileStatus openRecordFile(const std::string& path, const std::vector<FileKey>& keys,
                          std::shared_ptr<SqlCipherConnection>& connection) {
    // Starts as a wrong-key status, so an empty keys list reports that no key opens the file.
    FileStatus last = {file_code::kDriverError, driver_code::kNotADatabase,
                       "no key opens the file"};
    for (const FileKey& key : keys) {
        // Restricts an earlier key to opening only, which is how the file keeps the key it was
        // found under.
        const FileKey keep =
            key.hasEarlierKey() ? key.withEarlierKeyUse(EarlierKeyUse::OpenOnly) : key;
        FileStatus status = SqlCipherConnection::open(path, false, false, keep, connection);
        // A refused open is tried once more with the same key and the second argument set, before
        // the result is judged.
        if (status.code == file_code::kAccessDenied)
            status = SqlCipherConnection::open(path, true, false, keep, connection);
        if (status.code == file_code::kOk)
            return status;
        // Only a wrong key moves on to the next key. Any other failure ends the search at once
        // with that status, and if every key is wrong the last status is returned.
        if (!isWrongKey(status))
            return status;
        last = status;
    }
    return last;
}

namespace {

// Returns blank only when the check's single row is exactly "ok". Otherwise it returns every row
// joined with "; ", or the library's message if preparing or stepping fails.
std::string integrityOf(SqlCipherConnection& connection) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(connection.db(), "PRAGMA integrity_check", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        return sqlite3_errmsg(connection.db());
    }
    std::string answer;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!answer.empty())
            answer += "; ";
        answer += text != nullptr ? text : "";
    }
    if (rc != SQLITE_DONE)
        answer = sqlite3_errmsg(connection.db());
    sqlite3_finalize(stmt);
    return answer == "ok" ? std::string() : answer;
}

// For example, "/data/vault.db" gives "vault.db". A path without a slash comes back whole.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

SnapshotResult snapshotDatabase(const std::string& source, const std::string& target,
                                const std::vector<FileKey>& keys, int busySeconds) {
    const std::string name = nameOf(source);
    std::shared_ptr<SqlCipherConnection> from;
    if (FileStatus opened = openRecordFile(source, keys, from); opened.code != file_code::kOk) {
        if (isWrongKey(opened))
            return {false, name + " could not be read: it is no record file of this vault, or "
                                  "it was made with another owner key."};
        return {false, name + " could not be opened: " + describe(opened)};
    }
    // Set before BEGIN, so that the SELECT taking the read lock waits up to busySeconds for
    // writers instead of failing at once.
    from->setBusyTimeoutSeconds(busySeconds);
    // One read transaction: the copy below sees one committed state; writers of other
    // processes wait for its end (at most as long as the copy takes).
    if (FileStatus begun = from->exec("BEGIN; SELECT count(*) FROM sqlite_master;");
        begun.code != file_code::kOk) {
        // BEGIN may have succeeded before the SELECT failed, so any open transaction is ended
        // here.
        from->exec("ROLLBACK;");
        return {false, name + " is kept busy by another program: " + describe(begun)};
    }
    std::shared_ptr<SqlCipherConnection> to;
    // The target is opened with source's own key, so the copy is encrypted exactly like the file
    // it came from.
    if (FileStatus made = SqlCipherConnection::open(target, false, true, from->fileKey(), to);
        made.code != file_code::kOk) {
        from->exec("ROLLBACK;");
        return {false, "The copy of " + name + " could not be made: " + describe(made)};
    }
    sqlite3_backup* copy = sqlite3_backup_init(to->db(), "main", from->db(), "main");
    if (copy == nullptr) {
        const std::string why = sqlite3_errmsg(to->db());
        from->exec("ROLLBACK;");
        return {false, "The copy of " + name + " could not be made: " + why};
    }
    // A page count of -1 copies every page in one step, while the read transaction still holds one
    // committed state.
    const int stepped = sqlite3_backup_step(copy, -1);
    const int finished = sqlite3_backup_finish(copy);
    // The transaction only read, so it is rolled back whether or not the copy worked.
    from->exec("ROLLBACK;");
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        return {false,
                "The copy of " + name + " could not be made: " +
                    std::string(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished))};
    }
    if (const std::string damage = integrityOf(*to); !damage.empty())
        return {false, "The copy of " + name + " is not sound: " + damage};
    return {true, {}};
}

// Returns the same wording as the snapshot for an unfitting key, but without the file name. A
// sound file gives blank.
std::string checkDatabase(const std::string& path, const std::vector<FileKey>& keys) {
    std::shared_ptr<SqlCipherConnection> connection;
    if (FileStatus opened = openRecordFile(path, keys, connection); opened.code != file_code::kOk) {
        if (isWrongKey(opened))
            return "it is no record file of this vault, or it was made with another owner key";
        return describe(opened);
    }
    return integrityOf(*connection);
}

} // namespace vn::backup
