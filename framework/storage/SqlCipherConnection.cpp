#include "framework/storage/SqlCipherConnection.h"

#include "framework/runtime/PrivateFiles.h"
#include "framework/storage/CaseInsensitiveCollation.h"
#include "framework/storage/SqliteStatus.h"
#include "framework/storage/SuperJournals.h"

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <sodium.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vn {
namespace {

int collate(void*, int leftLength, const void* left, int rightLength, const void* right) {
    return compareCaseInsensitive(
        std::string_view(static_cast<const char*>(left), static_cast<std::size_t>(leftLength)),
        std::string_view(static_cast<const char*>(right), static_cast<std::size_t>(rightLength)));
}

std::string folderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Sorts out a missing or forbidden file before the database library turns it into a vague
// "unable to open".
FileStatus checkFileAccess(const std::string& path, bool readOnly, bool create) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        if (errno == EACCES) {
            return {file_code::kAccessDenied, 0, {}};
        }
        struct stat folder {};
        const std::string dir = folderOf(path);
        if (stat(dir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
            return {file_code::kPathNotFound, 0, {}};
        }
        if (!create) {
            return {file_code::kFileNotFound, 0, {}};
        }
        if (access(dir.c_str(), W_OK | X_OK) != 0) {
            return {file_code::kAccessDenied, 0, {}};
        }
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        return driverFailure(driver_code::kInvalidArgument, "The name is not a file");
    }
    if (access(path.c_str(), readOnly ? R_OK : (R_OK | W_OK)) != 0) {
        return {file_code::kAccessDenied, 0, {}};
    }
    // Writers need the folder for the rollback journal.
    if (!readOnly && access(folderOf(path).c_str(), W_OK | X_OK) != 0) {
        return {file_code::kAccessDenied, 0, {}};
    }
    return {};
}

// The raw key in the cipher library's "x'<hex>'" form, which skips its own key stretching; in
// guarded memory, to be given back with sodium_free at once. nullptr when memory is short.
constexpr std::size_t kRawKeyTextLength = 3 + 2 * kFileKeyBytes;

char* newRawKeyText(const FileKey& key) {
    auto* text = static_cast<char*>(sodium_malloc(kRawKeyTextLength + 1));
    if (text == nullptr) {
        return nullptr;
    }
    text[0] = 'x';
    text[1] = '\'';
    sodium_bin2hex(text + 2, 2 * kFileKeyBytes + 1, key.bytes(), kFileKeyBytes);
    text[kRawKeyTextLength - 1] = '\'';
    text[kRawKeyTextLength] = '\0';
    return text;
}

int applyRawKey(sqlite3* db, const FileKey& key) {
    char* text = newRawKeyText(key);
    if (text == nullptr) {
        return SQLITE_NOMEM;
    }
    const int rc = sqlite3_key_v2(db, "main", text, static_cast<int>(kRawKeyTextLength));
    sodium_free(text);
    return rc;
}

bool isWrongKey(const FileStatus& status) {
    return status.code == file_code::kDriverError &&
           status.driverCode == driver_code::kNotADatabase;
}

} // namespace

SqlCipherConnection::SqlCipherConnection(sqlite3* db, bool readOnly, FileKey key, FileKey fileKey,
                                         std::string path)
    : db_(db), readOnly_(readOnly), key_(std::move(key)), fileKey_(std::move(fileKey)),
      path_(std::move(path)) {}

SqlCipherConnection::~SqlCipherConnection() {
    sqlite3_close_v2(db_);
}

FileStatus SqlCipherConnection::open(const std::string& path, bool readOnly, bool create,
                                     const FileKey& key,
                                     std::shared_ptr<SqlCipherConnection>& connection) {
    connection.reset();
    if (!key.usable()) {
        return driverFailure(driver_code::kInvalidArgument, "The file key could not be derived");
    }
    if (FileStatus access = checkFileAccess(path, readOnly, create && !readOnly);
        access.code != file_code::kOk) {
        return access;
    }
    if (create && !readOnly) {
        // A new file is the owner's alone from the start; its journals take the same mode.
        // (When it appeared meanwhile, the database library opens that one.)
        if (const int fd = createPrivateFile(path); fd >= 0) {
            ::close(fd);
        }
    }
    FileStatus status = openWith(path, readOnly, create, key, key, connection);
    if (isWrongKey(status) && key.hasEarlierKey()) {
        status = openWithEarlierKey(path, readOnly, key, status, connection);
    }
    if (status.code == file_code::kOk && !readOnly) {
        removeStaleSuperJournals(*connection);
    }
    return status;
}

FileStatus SqlCipherConnection::openWith(const std::string& path, bool readOnly, bool create,
                                         const FileKey& key, const FileKey& fileKey,
                                         std::shared_ptr<SqlCipherConnection>& connection) {
    connection.reset();
    int flags = SQLITE_OPEN_FULLMUTEX;
    flags |= readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly) {
        flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        FileStatus failed = sqliteStatus(db, rc);
        sqlite3_close_v2(db);
        return failed;
    }
    std::shared_ptr<SqlCipherConnection> opened(
        new SqlCipherConnection(db, readOnly, key, fileKey, path));
    if (FileStatus configured = opened->configure(); configured.code != file_code::kOk) {
        return configured;
    }
    connection = std::move(opened);
    return {};
}

// A file the key did not open. When the earlier key opens it, it is used so, or re-encrypted
// under the key first. Anything else answers wrongKey, the key's own failure.
FileStatus
SqlCipherConnection::openWithEarlierKey(const std::string& path, bool readOnly, const FileKey& key,
                                        const FileStatus& wrongKey,
                                        std::shared_ptr<SqlCipherConnection>& connection) {
    const FileKey earlier = key.earlierKey();
    if (!earlier.usable() || !earlier.encrypted() || earlier.sameAs(key)) {
        return wrongKey;
    }
    std::shared_ptr<SqlCipherConnection> old;
    if (FileStatus opened = openWith(path, readOnly, false, key, earlier, old);
        opened.code != file_code::kOk) {
        return isWrongKey(opened) ? wrongKey : opened;
    }
    if (readOnly || key.earlierKeyUse() != EarlierKeyUse::Reencrypt) {
        connection = std::move(old);
        return {};
    }
    old->reencryptUnder(key);
    // After a re-encryption, failed or not, the connection's own idea of its keys is not to be
    // trusted: the file is opened anew, and the key tells whether it was re-encrypted.
    old.reset();
    FileStatus reopened = openWith(path, false, false, key, key, connection);
    if (isWrongKey(reopened)) {
        // Still under the earlier key (another process held the file too long, say); it stays
        // usable so and is re-encrypted at a later open.
        reopened = openWith(path, false, false, key, earlier, connection);
        return isWrongKey(reopened) ? wrongKey : reopened;
    }
    return reopened;
}

void SqlCipherConnection::reencryptUnder(const FileKey& key) {
    char* text = newRawKeyText(key);
    if (text == nullptr) {
        return;
    }
    // One write transaction (it waits for the write lock like any writer) reads every page
    // under the earlier key and writes it under the new one. The journal keeps each page under
    // the earlier key, and the next opener plays a hot journal back whichever key it holds, so
    // a process that dies midway leaves a file that is whole under the earlier key. A process
    // that re-encrypted the file meanwhile makes this one fail at its first page.
    // (The library answers success even when it failed, hence the caller's check by reopening.)
    sqlite3_rekey_v2(db_, "main", text, static_cast<int>(kRawKeyTextLength));
    sodium_free(text);
}

FileStatus SqlCipherConnection::configure() {
    sqlite3_extended_result_codes(db_, 1);
    if (fileKey_.encrypted()) {
        if (const int rc = applyRawKey(db_, fileKey_); rc != SQLITE_OK) {
            return status(rc);
        }
        const std::string pageSize =
            "PRAGMA cipher_page_size = " + std::to_string(kCipherPageSize) + ";";
        if (FileStatus page = exec(pageSize.c_str()); page.code != file_code::kOk) {
            return page;
        }
    }
    sqlite3_create_collation_v2(db_, kCaseInsensitiveCollationName, SQLITE_UTF8, nullptr, collate,
                                nullptr);
    setBusyTimeoutSeconds(kDefaultBusyTimeoutSeconds);
    // The first read proves the key: a wrong key or a file that is no database fails here.
    if (FileStatus check = exec("SELECT count(*) FROM sqlite_master;");
        check.code != file_code::kOk) {
        return check;
    }
    // Temporary tables and sort files stay in memory, so no decrypted page reaches the disk; a
    // full sync makes every commit durable before it reports success.
    if (FileStatus pragmas = exec("PRAGMA temp_store = MEMORY; PRAGMA synchronous = FULL;");
        pragmas.code != file_code::kOk) {
        return pragmas;
    }
    return {};
}

FileStatus SqlCipherConnection::attach(const SqlCipherConnection& file, const std::string& schema) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS ?2 KEY ?3", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return status(rc);
    }
    sqlite3_bind_text(stmt, 1, file.path_.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    // The file's own key, as it was opened with; empty for a plain file.
    char* keyText = nullptr;
    if (file.fileKey_.encrypted()) {
        keyText = newRawKeyText(file.fileKey_);
        if (keyText == nullptr) {
            sqlite3_finalize(stmt);
            return status(SQLITE_NOMEM);
        }
        sqlite3_bind_text(stmt, 3, keyText, static_cast<int>(kRawKeyTextLength), SQLITE_STATIC);
    } else {
        sqlite3_bind_text(stmt, 3, "", 0, SQLITE_STATIC);
    }
    {
        // The cipher library attaches with its process-wide default page size, not the one the
        // file was written with; set it for the attach only. Every connection sets its own page
        // size explicitly, so no other open depends on the default.
        static std::mutex defaultsMutex;
        std::lock_guard lock(defaultsMutex);
        const std::string pageSize =
            "PRAGMA cipher_default_page_size = " + std::to_string(kCipherPageSize) + ";";
        exec(pageSize.c_str());
        rc = sqlite3_step(stmt);
        exec("PRAGMA cipher_default_page_size = 1024;");
    }
    sqlite3_finalize(stmt);
    if (keyText != nullptr) {
        sodium_free(keyText);
    }
    if (rc != SQLITE_DONE) {
        return status(rc);
    }
    const std::string quoted = "\"" + schema + "\"";
    // Proves the key, and keeps every commit of the attached file as durable as its own.
    const std::string pragmas = "SELECT count(*) FROM " + quoted + ".sqlite_master; PRAGMA " +
                                quoted + ".synchronous = FULL;";
    if (FileStatus checked = exec(pragmas.c_str()); checked.code != file_code::kOk) {
        const std::string detach = "DETACH DATABASE " + quoted;
        exec(detach.c_str());
        return checked;
    }
    return {};
}

void SqlCipherConnection::routeThrough(std::shared_ptr<SqlCipherConnection> hub,
                                       std::string schema) {
    hub_ = std::move(hub);
    schema_ = std::move(schema);
    ++routeGeneration_;
}

void SqlCipherConnection::clearRoute() {
    hub_.reset();
    schema_ = "main";
    ++routeGeneration_;
}

void SqlCipherConnection::setBusyTimeoutSeconds(int seconds) {
    busySeconds_ = seconds;
    sqlite3_busy_timeout(db_, seconds * 1000);
}

FileStatus SqlCipherConnection::exec(const char* sql) {
    return status(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

FileStatus SqlCipherConnection::status(int resultCode) const {
    return sqliteStatus(db_, resultCode);
}

} // namespace vn
