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

} // namespace

SqlCipherConnection::SqlCipherConnection(sqlite3* db, bool readOnly, FileKey key, std::string path)
    : db_(db), readOnly_(readOnly), key_(std::move(key)), path_(std::move(path)) {}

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
    std::shared_ptr<SqlCipherConnection> opened(new SqlCipherConnection(db, readOnly, key, path));
    if (FileStatus configured = opened->configure(); configured.code != file_code::kOk) {
        return configured;
    }
    if (!readOnly) {
        removeStaleSuperJournals(*opened);
    }
    connection = std::move(opened);
    return {};
}

FileStatus SqlCipherConnection::configure() {
    sqlite3_extended_result_codes(db_, 1);
    if (key_.encrypted()) {
        if (const int rc = applyRawKey(db_, key_); rc != SQLITE_OK) {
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
    if (file.key_.encrypted()) {
        keyText = newRawKeyText(file.key_);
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
