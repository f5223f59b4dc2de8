/*
 * Declares a RecordTable that keeps its records in one table of an encrypted database file, which
 * it reaches through a shared connection pool and opens with a FileKey. The public operations
 * return int codes, while the private helpers pass FileStatus values around. The last of these is
 * kept in last_ for lastDriverCode and lastDriverText. Prepared statements live in a map the table
 * owns. A Cursor holds the key, start record and queued records that sequential reads work from.
 */
#pragma once

#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileName.h"
#include "framework/storage/RecordTable.h"
#include "framework/storage/SqlCipherConnectionPool.h"
#include "framework/storage/SqlStatement.h"
#include "framework/storage/TableSql.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vn {

// A table inside an encrypted database file.
class SqlCipherTable final : public RecordTable {
public:
    // The pool is shared, so it stays alive for as long as this table holds it.
    SqlCipherTable(std::shared_ptr<SqlCipherConnectionPool> pool, TableDescriptionPtr description,
                   std::string physicalName, FileKey key);
    ~SqlCipherTable() override;

    const TableDescription& description() const override { return *description_; }
    const TableDescriptionPtr& descriptionPtr() const override { return description_; }
    const std::string& physicalName() const override { return physicalName_; }
    // A null connection_ means closed; link() dereferences connection_, so every helper that goes
    // through it needs the table to be open.
    bool isOpen() const override { return connection_ != nullptr; }
    bool isReadOnly() const override { return readOnly_; }
    // Both read last_, so they describe whatever status was last stored there, not necessarily the
    // latest call.
    int lastDriverCode() const override { return last_.driverCode; }
    const std::string& lastDriverText() const override { return last_.driverText; }

    int open(std::uint8_t accessMode) override;
    int create() override;
    int close() override;
    int sendOption(std::string_view option) override;

    int setPosition(const KeyPosition& position) override;
    int next(RecordBuffer& record) override;
    int previous(RecordBuffer& record) override;
    int get(int key, RecordBuffer& record) override;
    int reread(RecordBuffer& record) override;
    // Only raises watchNext_; it has an effect only in a later call that reads the flag.
    void watch() override { watchNext_ = true; }

    int add(RecordBuffer& record) override;
    int put(RecordBuffer& record) override;
    int remove(RecordBuffer& record) override;

    int recordCount(std::int64_t& count) override;
    int rebuildKeys() override;
    int findDuplicateKey(const RecordBuffer& record, int& key) override;

    int blobSize(const RecordBuffer& record, int field, std::int64_t& size) override;
    int readBlob(const RecordBuffer& record, int field, std::int64_t offset, std::size_t length,
                 std::string& bytes) override;
    int writeBlob(RecordBuffer& record, int field, std::string_view bytes) override;

    // The open file's connection, for transactions framed by the driver.
    const std::shared_ptr<SqlCipherConnection>& connection() const { return connection_; }

private:
    // A value bound to a numbered parameter: a field of a buffer, or a plain integer.
    struct Parameter {
        // The defaults name no buffer field: record is null and field is -1.
        const RecordBuffer* record = nullptr;
        int field = -1;
        std::int64_t number = 0;
    };
    // The reading position shared by setPosition, next, previous and the helpers; set stays false
    // until a position is given.
    struct Cursor {
        bool set = false;
        int key = -1; // -1: record order
        std::optional<RecordBuffer> start;
        int fixedComponents = 0;
        bool wholeRange = false;
        // Records already read in advance wait in ahead, tagged with the direction they were read
        // in, while last holds an optional record.
        std::optional<RecordBuffer> last;
        std::deque<RecordBuffer> ahead;
        int aheadDirection = 0;
    };

    int finish(FileStatus status);
    // The connection and SQL that reads and writes use now: the file's own, or, while a
    // transaction spans several files, the connection that has them all attached.
    SqlCipherConnection& link() const { return connection_->active(); }
    const TableSql& tableSql();
    FileStatus checkDeclaration() const;
    FileStatus requireOpen(bool forWriting) const;
    // Failure comes back through status rather than the return value, so callers check status
    // before they use the handle.
    sqlite3_stmt* statement(const std::string& sql, FileStatus& status);
    void bind(sqlite3_stmt* stmt, const std::vector<Parameter>& parameters) const;
    void bindField(sqlite3_stmt* stmt, int index, const RecordBuffer& record, int field) const;
    void readRow(sqlite3_stmt* stmt, RecordBuffer& record) const;
    FileStatus fetch(int direction, RecordBuffer& record);
    FileStatus queryAhead(int direction, int limit);
    FileStatus readVersion(std::int64_t rowId, std::int64_t& version);
    // Both checks take the connection explicitly, so they can run on a connection other than
    // connection_.
    FileStatus checkLayout(SqlCipherConnection& connection) const;
    // The table is stored (else 2) with the declared layout (else 47).
    FileStatus checkStoredTable(SqlCipherConnection& connection) const;
    FileStatus checkKeys(SqlCipherConnection& connection, bool& allMatch) const;
    FileStatus tableExists(SqlCipherConnection& connection, bool& exists) const;
    FileStatus buildKeys(SqlCipherConnection& connection) const;
    FileStatus changeWatchedRecord(RecordBuffer& record, const std::string& sql,
                                   const std::vector<Parameter>& parameters,
                                   const std::function<FileStatus()>& afterChange);

    std::shared_ptr<SqlCipherConnectionPool> pool_;
    TableDescriptionPtr description_;
    std::string physicalName_;
    FileKey key_;
    RecordFileName name_;
    bool nameValid_ = false;
    std::unique_ptr<TableSql> sql_;
    std::unique_ptr<TableSql> routedSql_;
    std::string routedSchema_;
    std::uint64_t statementsGeneration_ = 0;
    // Shared, so connection() can hand it to the driver for transactions; it is null while the
    // table is closed.
    std::shared_ptr<SqlCipherConnection> connection_;
    // Declared after the connection: statements are finalised before it closes.
    std::map<std::string, SqlStatement> statements_;
    bool readOnly_ = false;
    std::optional<int> recoverSeconds_;
    bool quickScan_ = true;
    bool watchNext_ = false;
    Cursor cursor_;
    // Kept so that the driver code and text can be read after an operation returns.
    FileStatus last_;
};

} // namespace vn
