#include "framework/storage/SqlCipherDriver.h"

#include "framework/runtime/PrivateFiles.h"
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
    if (connections.size() > 1) {
        return beginAcrossFiles(std::move(connections), timeoutSeconds);
    }
    for (const auto& connection : connections) {
        if (FileStatus begun = beginImmediate(*connection, timeoutSeconds);
            begun.code != file_code::kOk) {
            return publishFileStatus(begun);
        }
    }
    transaction_ = std::move(connections);
    return publishFileStatus({});
}

FileStatus SqlCipherDriver::beginImmediate(SqlCipherConnection& connection, int timeoutSeconds) {
    const int usual = connection.busyTimeoutSeconds();
    connection.setBusyTimeoutSeconds(std::max(0, timeoutSeconds));
    // Taking the write lock now means no write inside the transaction waits for a lock.
    FileStatus begun = connection.exec("BEGIN IMMEDIATE");
    connection.setBusyTimeoutSeconds(usual);
    return begun;
}

// The database library commits a transaction atomically over every file attached to one
// connection (through a super-journal). So a transaction over several files runs on a
// connection of its own that has all of them attached, and the tables of those files are routed
// through it until the end.
int SqlCipherDriver::beginAcrossFiles(std::vector<std::shared_ptr<SqlCipherConnection>> files,
                                      int timeoutSeconds) {
    std::shared_ptr<SqlCipherConnection> hub;
    const SqlCipherConnection& first = *files.front();
    if (FileStatus opened = SqlCipherConnection::open(first.path(), false, false, first.key(), hub);
        opened.code != file_code::kOk) {
        return publishFileStatus(opened);
    }
    // The lock waits of the commit follow the file's "Recover=" time.
    hub->setBusyTimeoutSeconds(first.busyTimeoutSeconds());
    std::vector<std::string> schemas{"main"};
    for (std::size_t i = 1; i < files.size(); ++i) {
        schemas.push_back("vn_file" + std::to_string(i));
        if (FileStatus attached = hub->attach(*files[i], schemas.back());
            attached.code != file_code::kOk) {
            return publishFileStatus(attached);
        }
    }
    if (FileStatus begun = beginImmediate(*hub, timeoutSeconds); begun.code != file_code::kOk) {
        return publishFileStatus(begun);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i]->routeThrough(hub, schemas[i]);
    }
    hub_ = std::move(hub);
    transaction_ = std::move(files);
    return publishFileStatus({});
}

void SqlCipherDriver::endAcrossFiles() {
    for (const auto& connection : transaction_) {
        connection->clearRoute();
    }
    hub_.reset();
    transaction_.clear();
}

int SqlCipherDriver::commit() {
    if (transaction_.empty()) {
        return publishFileStatus({file_code::kNoTransaction, 0, {}});
    }
    if (hub_) {
        FileStatus result;
        {
            // The database library creates the super-journal of this commit with its default
            // mode less the umask; it is to be the owner's alone like every file here.
            const PrivateUmask privateFiles;
            result = hub_->exec("COMMIT");
        }
        if (result.code != file_code::kOk && hub_->inTransaction()) {
            hub_->exec("ROLLBACK");
        }
        endAcrossFiles();
        return publishFileStatus(result);
    }
    FileStatus result = transaction_.front()->exec("COMMIT");
    if (result.code != file_code::kOk && transaction_.front()->inTransaction()) {
        transaction_.front()->exec("ROLLBACK");
    }
    transaction_.clear();
    return publishFileStatus(result);
}

int SqlCipherDriver::rollback() {
    if (transaction_.empty()) {
        return publishFileStatus({file_code::kNoTransaction, 0, {}});
    }
    SqlCipherConnection& connection = hub_ ? *hub_ : *transaction_.front();
    FileStatus result;
    // The database library may already have rolled back after an error.
    if (connection.inTransaction()) {
        result = connection.exec("ROLLBACK");
    }
    if (hub_) {
        endAcrossFiles();
    } else {
        transaction_.clear();
    }
    return publishFileStatus(result);
}

} // namespace vn
