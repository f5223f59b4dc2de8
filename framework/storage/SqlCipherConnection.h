#pragma once

#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/FileKey.h"

#include <cstdint>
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
    // A file that key does not open is tried with key's earlier key, if it has one; a file
    // opened for writing that way is re-encrypted under key when key says so.
    static FileStatus open(const std::string& path, bool readOnly, bool create, const FileKey& key,
                           std::shared_ptr<SqlCipherConnection>& connection);

    SqlCipherConnection(const SqlCipherConnection&) = delete;
    SqlCipherConnection& operator=(const SqlCipherConnection&) = delete;
    ~SqlCipherConnection();

    sqlite3* db() const { return db_; }
    bool readOnly() const { return readOnly_; }
    // The key the file was asked for with (which tells connections apart)...
    const FileKey& key() const { return key_; }
    // ...and the one it is open with: that key, or its earlier key.
    const FileKey& fileKey() const { return fileKey_; }

    void setBusyTimeoutSeconds(int seconds);
    int busyTimeoutSeconds() const { return busySeconds_; }

    FileStatus exec(const char* sql);
    FileStatus status(int resultCode) const;
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    const std::string& path() const { return path_; }

    // Attaches another file under schema, so that one transaction of this connection commits
    // both files atomically. Not inside a transaction.
    FileStatus attach(const SqlCipherConnection& file, const std::string& schema);

    // While a transaction spans several files, every statement on this file goes through the
    // connection that has them all attached, under its schema name there.
    void routeThrough(std::shared_ptr<SqlCipherConnection> hub, std::string schema);
    void clearRoute();
    // The connection that statements on this file use now, and the file's schema on it.
    SqlCipherConnection& active() { return hub_ ? *hub_ : *this; }
    const std::string& schema() const { return schema_; }
    // Changes whenever the route does; statements prepared under another value are stale.
    std::uint64_t routeGeneration() const { return routeGeneration_; }

private:
    SqlCipherConnection(sqlite3* db, bool readOnly, FileKey key, FileKey fileKey, std::string path);
    static FileStatus openWith(const std::string& path, bool readOnly, bool create,
                               const FileKey& key, const FileKey& fileKey,
                               std::shared_ptr<SqlCipherConnection>& connection);
    static FileStatus openWithEarlierKey(const std::string& path, bool readOnly, const FileKey& key,
                                         const FileStatus& wrongKey,
                                         std::shared_ptr<SqlCipherConnection>& connection);
    void reencryptUnder(const FileKey& key);
    FileStatus configure();

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    FileKey key_;
    FileKey fileKey_;
    std::string path_;
    int busySeconds_ = kDefaultBusyTimeoutSeconds;
    std::shared_ptr<SqlCipherConnection> hub_;
    std::string schema_ = "main";
    std::uint64_t routeGeneration_ = 0;
};

} // namespace vn
