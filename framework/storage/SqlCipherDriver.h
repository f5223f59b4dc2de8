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

    int beginTransaction(std::span<RecordTable* const> tables, int timeoutSeconds) override;
    // Files commit one after the other: a failure at one file rolls back that file and the ones
    // after it, while the files before it stay committed.
    int commit() override;
    int rollback() override;
    bool inTransaction() const override { return !transaction_.empty(); }

private:
    std::shared_ptr<SqlCipherConnectionPool> pool_;
    std::vector<std::shared_ptr<SqlCipherConnection>> transaction_;
};

} // namespace vn
