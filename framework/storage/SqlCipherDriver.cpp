#include "framework/storage/SqlCipherDriver.h"

#include "framework/storage/SqlCipherTable.h"
#include "framework/storage/SqliteStatus.h"

#include <algorithm>
#include <utility>

namespace vn {

SqlCipherDriver::SqlCipherDriver() : pool_(std::make_shared<SqlCipherConnectionPool>()) {}

std::unique_ptr<RecordTable> SqlCipherDriver::table(TableDescriptionPtr description,
                                                    std::string physicalName, FileKey key) {
    return std::make_unique<SqlCipherTable>(pool_, std::move(description), std::move(physicalName),
                                            std::move(key));
}

int SqlCipherDriver::beginTransaction(std::span<RecordTable* const> tables, int timeoutSeconds) {
    if (!transaction_.empty()) {
        return publishFileStatus({file_code::kTransactionActive, 0, {}});
    }
    std::vector<std::shared_ptr<SqlCipherConnection>> connections;
    for (RecordTable* table : tables) {
        auto* sqlTable = dynamic_cast<SqlCipherTable*>(table);
        if (sqlTable == nullptr) {
            return publishFileStatus(driverFailure(driver_code::kInvalidArgument,
                                                   "The table belongs to another driver"));
        }
        if (!sqlTable->isOpen()) {
            return publishFileStatus({file_code::kFileNotOpen, 0, {}});
        }
        if (sqlTable->isReadOnly()) {
            return publishFileStatus({file_code::kAccessDenied, 0, {}});
        }
        if (std::find(connections.begin(), connections.end(), sqlTable->connection()) ==
            connections.end()) {
            connections.push_back(sqlTable->connection());
        }
    }
    for (std::size_t i = 0; i < connections.size(); ++i) {
        SqlCipherConnection& connection = *connections[i];
        const int usual = connection.busyTimeoutSeconds();
        connection.setBusyTimeoutSeconds(std::max(0, timeoutSeconds));
        // Taking the write lock now means no write inside the transaction waits for a lock.
        FileStatus begun = connection.exec("BEGIN IMMEDIATE");
        connection.setBusyTimeoutSeconds(usual);
        if (begun.code != file_code::kOk) {
            for (std::size_t j = 0; j < i; ++j) {
                connections[j]->exec("ROLLBACK");
            }
            return publishFileStatus(begun);
        }
    }
    transaction_ = std::move(connections);
    return publishFileStatus({});
}

int SqlCipherDriver::commit() {
    if (transaction_.empty()) {
        return publishFileStatus({file_code::kNoTransaction, 0, {}});
    }
    FileStatus result;
    for (const auto& connection : transaction_) {
        if (result.code != file_code::kOk) {
            connection->exec("ROLLBACK");
            continue;
        }
        result = connection->exec("COMMIT");
        if (result.code != file_code::kOk && connection->inTransaction()) {
            connection->exec("ROLLBACK");
        }
    }
    transaction_.clear();
    return publishFileStatus(result);
}

int SqlCipherDriver::rollback() {
    if (transaction_.empty()) {
        return publishFileStatus({file_code::kNoTransaction, 0, {}});
    }
    FileStatus result;
    for (const auto& connection : transaction_) {
        if (!connection->inTransaction()) {
            continue; // the database library already rolled it back after an error
        }
        if (FileStatus s = connection->exec("ROLLBACK");
            s.code != file_code::kOk && result.code == file_code::kOk) {
            result = s;
        }
    }
    transaction_.clear();
    return publishFileStatus(result);
}

} // namespace vn
