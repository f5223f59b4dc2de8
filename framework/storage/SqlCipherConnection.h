#pragma once

#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/FileKey.h"

#include <memory>
#include <sqlite3.h>
#include <string>

namespace vn {

inline constexpr int kDefaultBusyTimeoutSeconds = 10;
// Page size of encrypted files; the cipher library cannot read it from the (encrypted) header,
// so it is part of the file format.
inline constexpr int kCipherPageSize = 4096;

// One open database file: keyed, checked and configured for shared use by several processes
// (rollback journal, full sync, busy timeout). Shared by the tables of the file.
class SqlCipherConnection {
public:
    // Opens path. create: make the file when it is missing. The status says why it failed
    // (2, 3, 5, 32, or 90 with 26 for a wrong key or a file that is no database).
    static FileStatus open(const std::string& path, bool readOnly, bool create, const FileKey& key,
                           std::shared_ptr<SqlCipherConnection>& connection);

    SqlCipherConnection(const SqlCipherConnection&) = delete;
    SqlCipherConnection& operator=(const SqlCipherConnection&) = delete;
    ~SqlCipherConnection();

    sqlite3* db() const { return db_; }
    bool readOnly() const { return readOnly_; }
    const FileKey& key() const { return key_; }

    void setBusyTimeoutSeconds(int seconds);
    int busyTimeoutSeconds() const { return busySeconds_; }

    FileStatus exec(const char* sql);
    FileStatus status(int resultCode) const;
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

private:
    SqlCipherConnection(sqlite3* db, bool readOnly, FileKey key);
    FileStatus configure();

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    FileKey key_;
    int busySeconds_ = kDefaultBusyTimeoutSeconds;
};

} // namespace vn
