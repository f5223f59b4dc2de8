#pragma once

#include "framework/storage/RecordFileDriver.h"
#include "framework/storage/SqlCipherConnection.h"
#include "framework/storage/SqlCipherConnectionPool.h"

#include <memory>
#include <vector>

namespace vn {

// Record files as encrypted SQLite databases (SQLCipher): one database per file, one SQL table
// per table, one index per key. Files are shared with other processes through the database
// library's file locks and a rollback journal (which, unlike a write-ahead log, also works on
// network folders); a lock held longer than the busy timeout ("Recover=", 10 seconds by default)
// reports code 32.
class SqlCipherDriver final : public RecordFileDriver {
public:
    SqlCipherDriver();

    std::unique_ptr<RecordTable> table(TableDescriptionPtr description, std::string physicalName,
                                       FileKey key) override;

    // A transaction over several files commits all of them or none, also when the process dies
    // half-way through the commit.
    int beginTransaction(std::span<RecordTable* const> tables, int timeoutSeconds) override;
    int commit() override;
    int rollback() override;
    bool inTransaction() const override { return !transaction_.empty(); }

    // PRAGMA cipher_integrity_check (where the cipher library has it) and PRAGMA
    // integrity_check, on a read-only connection of its own.
    int checkFile(const std::string& physicalName, const FileKey& key,
                  std::vector<std::string>& findings) override;

private:
    static FileStatus beginImmediate(SqlCipherConnection& connection, int timeoutSeconds);
    int beginAcrossFiles(std::vector<std::shared_ptr<SqlCipherConnection>> files,
                         int timeoutSeconds);
    void endAcrossFiles();

    std::shared_ptr<SqlCipherConnectionPool> pool_;
    // The connection with every file of a transaction over several files attached.
    std::shared_ptr<SqlCipherConnection> hub_;
    std::vector<std::shared_ptr<SqlCipherConnection>> transaction_;
};

} // namespace vn
