/*
 * Serves one record table stored in an encrypted database file by turning record-level calls into
 * SQL on a connection taken from a shared pool. open and create check the stored columns and
 * indexes against the table description before connection_ is kept. Later calls reuse prepared
 * statements cached by their SQL text, and each statement is reset after every use. Reads follow a
 * cursor that setPosition fixes and fetch advances, filled by queryAhead through keyset seeks.
 * Writes rely on the row id and version in the record's identity, and the public operations report
 * their result through finish.
 */
#include "framework/storage/SqlCipherTable.h"

#include "framework/storage/AccessMode.h"
#include "framework/storage/CaseInsensitiveCollation.h"
#include "framework/storage/DriverOption.h"
#include "framework/storage/SqliteStatus.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vn {
namespace {

// Number of records one query reads when quick scan is on; without quick scan each fetch queries
// for a single record.
constexpr int kQuickScanBlock = 64;
// Bytes moved per incremental BLOB read or write call (1 MiB), which keeps each chunk length
// passed as int in range.
constexpr std::size_t kBlobChunk = 1U << 20U;

// A status that carries only a file code, with the other two fields zero and empty.
FileStatus failure(int code) {
    return {code, 0, {}};
}

FileStatus invalidArgument(std::string text) {
    return driverFailure(driver_code::kInvalidArgument, std::move(text));
}

std::string quoteLiteral(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return quoted + "'";
}

// Resets (and so unlocks) a statement however the caller leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    // Clearing the bindings as well means no SQLITE_STATIC pointer into a caller's record stays
    // attached to a cached statement after the call.
    ~StatementUse() {
        if (stmt_ != nullptr) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }

private:
    sqlite3_stmt* stmt_;
};

// A write of several statements that is whole or not at all: a savepoint inside a running
// transaction, otherwise a transaction of its own that takes the write lock at once (a read lock
// promoted later could meet another writer and fail without waiting).
class WriteScope {
public:
    // Inside an open transaction the write becomes a named savepoint; otherwise this scope owns
    // the transaction. A failed begin leaves the scope inactive, and callers must check
    // beginStatus before writing.
    explicit WriteScope(SqlCipherConnection& connection) : connection_(connection) {
        outermost_ = !connection.inTransaction();
        status_ = connection_.exec(outermost_ ? "BEGIN IMMEDIATE" : "SAVEPOINT vn_write");
        active_ = status_.code == file_code::kOk;
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    ~WriteScope() { abandon(); }

    const FileStatus& beginStatus() const { return status_; }

    // A failed COMMIT or RELEASE rolls the work back at once, so the connection is never left
    // inside a transaction the caller thinks has ended.
    FileStatus commit() {
        FileStatus done = connection_.exec(outermost_ ? "COMMIT" : "RELEASE vn_write");
        if (done.code != file_code::kOk) {
            abandon();
            return done;
        }
        active_ = false;
        return {};
    }

    // The destructor calls this, so every early return between construction and a successful
    // commit rolls the write back; a second call does nothing.
    void abandon() {
        if (!active_) {
            return;
        }
        active_ = false;
        if (outermost_) {
            // The library may already have ended the transaction after certain errors, and a
            // ROLLBACK with none open would itself fail.
            if (connection_.inTransaction()) {
                connection_.exec("ROLLBACK");
            }
        } else {
            // ROLLBACK TO undoes the work but leaves the savepoint on the stack; the RELEASE then
            // removes it, so the outer transaction goes on as before.
            connection_.exec("ROLLBACK TO vn_write; RELEASE vn_write");
        }
    }

private:
    SqlCipherConnection& connection_;
    FileStatus status_;
    // True when this scope began the transaction itself, false when it only set a savepoint in a
    // running one.
    bool outermost_ = false;
    // True from a successful begin until commit or abandon; it keeps the work from being ended
    // twice.
    bool active_ = false;
};

// Numbered placeholders (?1, ?2, ...) keep the SQL text identical for every call of the same
// shape, so the statement cache can reuse it.
std::string parameterText(int index) {
    return "?" + std::to_string(index);
}

} // namespace

SqlCipherTable::SqlCipherTable(std::shared_ptr<SqlCipherConnectionPool> pool,
                               TableDescriptionPtr description, std::string physicalName,
                               FileKey key)
    : pool_(std::move(pool)), description_(std::move(description)),
      physicalName_(std::move(physicalName)), key_(std::move(key)) {
    // An unparsable name is only recorded here; open, create and rebuildKeys report it through
    // checkDeclaration.
    nameValid_ = parseRecordFileName(physicalName_, name_);
    // sql_ holds the main-schema SQL; a routed schema gets its own copy in tableSql().
    sql_ = std::make_unique<TableSql>(name_.table, description_);
}

SqlCipherTable::~SqlCipherTable() {
    // The cached statements are dropped before the connection they were prepared on is released.
    statements_.clear();
    connection_.reset();
}

int SqlCipherTable::finish(FileStatus status) {
    // last_ keeps the status of the most recent operation; the int returned is whatever
    // publishFileStatus makes of it.
    last_ = std::move(status);
    return publishFileStatus(last_);
}

// Runs the checks that need no file, in this order: file name, description, key. A description
// error reports only its code, and its text is dropped.
FileStatus SqlCipherTable::checkDeclaration() const {
    if (!nameValid_) {
        return invalidArgument("Invalid file name \"" + physicalName_ + "\"");
    }
    if (std::string error = description_->validate(); !error.empty()) {
        return {file_code::kInvalidRecordDeclaration, 0, {}};
    }
    if (!key_.usable()) {
        return invalidArgument("The file key could not be derived");
    }
    return {};
}

// Reading needs only an open table; writing also needs the table opened in a mode that is not
// read-only.
FileStatus SqlCipherTable::requireOpen(bool forWriting) const {
    if (!connection_) {
        return failure(file_code::kFileNotOpen);
    }
    if (forWriting && readOnly_) {
        return failure(file_code::kAccessDenied);
    }
    return {};
}

// When the connection serves this file under a schema other than main, the SQL must name that
// schema. A TableSql for that schema is built once and rebuilt only when the schema changes. With
// no connection, or on main, the unqualified sql_ is used.
const TableSql& SqlCipherTable::tableSql() {
    if (!connection_ || connection_->schema() == "main") {
        return *sql_;
    }
    if (!routedSql_ || routedSchema_ != connection_->schema()) {
        routedSchema_ = connection_->schema();
        routedSql_ = std::make_unique<TableSql>(name_.table, description_, routedSchema_);
    }
    return *routedSql_;
}

// Returns a statement owned by statements_ and keyed by its exact SQL text. The pointer stays
// valid until close, rebuildKeys, the destructor or a route change clears the cache. On a prepare
// failure, status is set, nullptr is returned and nothing is cached.
sqlite3_stmt* SqlCipherTable::statement(const std::string& sql, FileStatus& status) {
    if (statementsGeneration_ != connection_->routeGeneration()) {
        // Prepared on the connection of another route.
        statements_.clear();
        statementsGeneration_ = connection_->routeGeneration();
    }
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        SqlStatement prepared(link().db(), sql);
        if (prepared.prepareResult() != SQLITE_OK) {
            status = link().status(prepared.prepareResult());
            return nullptr;
        }
        found = statements_.emplace(sql, std::move(prepared)).first;
    }
    status = {};
    return found->second.get();
}

void SqlCipherTable::bindField(sqlite3_stmt* stmt, int index, const RecordBuffer& record,
                               int field) const {
    const FieldDescription& desc = description_->fields()[static_cast<std::size_t>(field)];
    // Integer kinds are bound as 64-bit values, Binary as a BLOB and every other kind as text.
    // SQLITE_STATIC means the record's bytes are not copied, so the record must stay unchanged
    // until the statement is reset.
    if (isIntegerKind(desc.kind)) {
        sqlite3_bind_int64(stmt, index, record.integer(field));
    } else if (desc.kind == FieldKind::Binary) {
        const std::string_view bytes = record.bytes(field);
        sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    } else {
        const std::string_view text = record.text(field);
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

// Parameter i is bound to placeholder ?(i+1): a record field when record is set, otherwise the
// plain number (a row id, version or limit).
void SqlCipherTable::bind(sqlite3_stmt* stmt, const std::vector<Parameter>& parameters) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        const int index = static_cast<int>(i) + 1;
        if (p.record != nullptr) {
            bindField(stmt, index, *p.record, p.field);
        } else {
            sqlite3_bind_int64(stmt, index, p.number);
        }
    }
}

// Columns 0 and 1 of every select list carry the row id and version, which become the record's
// identity with watched cleared. A field with no column (fieldColumn below 0) keeps the value
// clear() gave it.
void SqlCipherTable::readRow(sqlite3_stmt* stmt, RecordBuffer& record) const {
    record.clear();
    const auto& fields = description_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int field = static_cast<int>(i);
        const int column = sql_->fieldColumn(field);
        if (column < 0) {
            continue;
        }
        if (isIntegerKind(fields[i].kind)) {
            record.setInteger(field, sqlite3_column_int64(stmt, column));
        } else if (fields[i].kind == FieldKind::Binary) {
            const void* data = sqlite3_column_blob(stmt, column);
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
            record.setBytes(field, std::string_view(static_cast<const char*>(data), size));
        } else {
            const unsigned char* data = sqlite3_column_text(stmt, column);
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
            record.setText(field, std::string_view(reinterpret_cast<const char*>(data), size));
        }
    }
    record.setIdentity({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1), false});
}

// ---- opening and closing ------------------------------------------------------------------

FileStatus SqlCipherTable::tableExists(SqlCipherConnection& connection, bool& exists) const {
    // Uses the connection passed in rather than the statement cache, because open and create call
    // this before connection_ is set.
    SqlStatement query(connection.db(),
                       "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    if (query.prepareResult() != SQLITE_OK) {
        return connection.status(query.prepareResult());
    }
    sqlite3_bind_text(query.get(), 1, name_.table.data(), static_cast<int>(name_.table.size()),
                      SQLITE_STATIC);
    const int rc = sqlite3_step(query.get());
    if (rc != SQLITE_ROW) {
        return connection.status(rc);
    }
    exists = sqlite3_column_int64(query.get(), 0) > 0;
    return {};
}

// A file without this table gives kFileNotFound even though the file itself opened; an existing
// table must also have the expected columns.
FileStatus SqlCipherTable::checkStoredTable(SqlCipherConnection& connection) const {
    bool exists = false;
    if (FileStatus found = tableExists(connection, exists); found.code != file_code::kOk) {
        return found;
    }
    if (!exists) {
        return failure(file_code::kFileNotFound);
    }
    return checkLayout(connection);
}

FileStatus SqlCipherTable::checkLayout(SqlCipherConnection& connection) const {
    // table_info returns one row per column in declaration order; column 1 is the name and column
    // 2 the declared type.
    SqlStatement info(connection.db(), "PRAGMA table_info(" + quoteLiteral(name_.table) + ")");
    if (info.prepareResult() != SQLITE_OK) {
        return connection.status(info.prepareResult());
    }
    const auto expected = sql_->expectedColumns();
    std::size_t index = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
        // An extra, missing, renamed, retyped or reordered column fails. Example: expected (a, b,
        // c) against a stored (a, c) stops at index 1, where c differs from b.
        if (index >= expected.size() || name == nullptr || type == nullptr ||
            expected[index].first != name || expected[index].second != type) {
            return failure(file_code::kInvalidRecordDeclaration);
        }
        ++index;
    }
    if (rc != SQLITE_DONE) {
        return connection.status(rc);
    }
    // When there are fewer stored columns than expected, the loop ends early and the check fails
    // here.
    return index == expected.size() ? FileStatus{} : failure(file_code::kInvalidRecordDeclaration);
}

// A mismatch is not an error: the status stays ok and allMatch turns false, which open reports as
// kKeysNeedRebuilding. Only the description's keys are compared, and other stored indexes are not
// looked at.
FileStatus SqlCipherTable::checkKeys(SqlCipherConnection& connection, bool& allMatch) const {
    allMatch = true;
    std::map<std::string, bool> stored; // index name -> unique
    {
        SqlStatement list(connection.db(), "PRAGMA index_list(" + quoteLiteral(name_.table) + ")");
        if (list.prepareResult() != SQLITE_OK) {
            return connection.status(list.prepareResult());
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
            if (name != nullptr) {
                // index_list column 1 is the index name and column 2 its unique flag.
                stored[name] = sqlite3_column_int(list.get(), 2) != 0;
            }
        }
        if (rc != SQLITE_DONE) {
            return connection.status(rc);
        }
    }
    const auto& keys = description_->keys();
    for (std::size_t k = 0; k < keys.size() && allMatch; ++k) {
        const std::string name = sql_->indexName(static_cast<int>(k));
        auto found = stored.find(name);
        if (found == stored.end() || found->second != keys[k].unique) {
            allMatch = false;
            break;
        }
        SqlStatement info(connection.db(), "PRAGMA index_xinfo(" + quoteLiteral(name) + ")");
        if (info.prepareResult() != SQLITE_OK) {
            return connection.status(info.prepareResult());
        }
        std::size_t component = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            // In index_xinfo, column 5 is 0 for auxiliary columns, column 2 is the column name,
            // column 3 the descending flag and column 4 the collation.
            if (sqlite3_column_int(info.get(), 5) == 0) {
                continue; // the row id the index carries along
            }
            const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
            const auto* collation =
                reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 4));
            const bool descending = sqlite3_column_int(info.get(), 3) != 0;
            if (component >= keys[k].components.size() || column == nullptr ||
                collation == nullptr || keys[k].components[component].field != column ||
                keys[k].components[component].descending != descending) {
                allMatch = false;
                break;
            }
            // Only text fields of a case-insensitive key use the folding collation; every other
            // component must use BINARY.
            const int field = description_->keyFields(static_cast<int>(k))[component];
            const bool folded =
                keys[k].caseInsensitive &&
                description_->fields()[static_cast<std::size_t>(field)].kind == FieldKind::Text;
            if (std::string(collation) !=
                (folded ? kCaseInsensitiveCollationName : std::string("BINARY"))) {
                allMatch = false;
                break;
            }
            ++component;
        }
        // After a break rc is still SQLITE_ROW, so only a loop ended by a library error is
        // reported.
        if (allMatch && rc != SQLITE_DONE) {
            return connection.status(rc);
        }
        // A stored index with fewer components than the key also counts as a mismatch.
        if (component != keys[k].components.size()) {
            allMatch = false;
        }
    }
    return {};
}

// Every check runs before connection_ is assigned, so any failure leaves the table closed, and the
// local pointer to the acquired connection is dropped.
int SqlCipherTable::open(std::uint8_t accessMode) {
    if (connection_) {
        return finish(failure(file_code::kFileAlreadyOpen));
    }
    if (!isValidAccessMode(accessMode)) {
        return finish(invalidArgument("Invalid access mode"));
    }
    if (FileStatus declared = checkDeclaration(); declared.code != file_code::kOk) {
        return finish(declared);
    }
    const bool readOnly = isReadOnlyMode(accessMode);
    std::shared_ptr<SqlCipherConnection> connection;
    if (FileStatus opened = pool_->acquire(name_.file, readOnly, false, key_, connection);
        opened.code != file_code::kOk) {
        return finish(opened);
    }
    if (FileStatus stored = checkStoredTable(*connection); stored.code != file_code::kOk) {
        return finish(stored);
    }
    bool keysMatch = false;
    if (FileStatus keys = checkKeys(*connection, keysMatch); keys.code != file_code::kOk) {
        return finish(keys);
    }
    if (!keysMatch) {
        return finish(failure(file_code::kKeysNeedRebuilding));
    }
    // A busy timeout given earlier through sendOption also applies to this connection.
    if (recoverSeconds_) {
        connection->setBusyTimeoutSeconds(*recoverSeconds_);
    }
    connection_ = std::move(connection);
    readOnly_ = readOnly;
    // A fresh open starts with an unset cursor and no pending watch.
    cursor_ = Cursor{};
    watchNext_ = false;
    return finish({});
}

FileStatus SqlCipherTable::buildKeys(SqlCipherConnection& connection) const {
    // Drop our indexes of this table that the description no longer has, then create what is
    // missing or different, then rebuild all of them.
    const std::string prefix = "vn_key!" + name_.table + "!";
    std::vector<std::string> existing;
    {
        SqlStatement list(connection.db(), "PRAGMA index_list(" + quoteLiteral(name_.table) + ")");
        if (list.prepareResult() != SQLITE_OK) {
            return connection.status(list.prepareResult());
        }
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
            if (name != nullptr && std::string_view(name).rfind(prefix, 0) == 0) {
                existing.emplace_back(name);
            }
        }
    }
    // Dropping first lets an index whose definition changed be created again under the same name.
    for (const std::string& name : existing) {
        const std::string drop = "DROP INDEX " + quoteIdentifier(name);
        if (FileStatus s = connection.exec(drop.c_str()); s.code != file_code::kOk) {
            return s;
        }
    }
    for (std::size_t k = 0; k < description_->keys().size(); ++k) {
        const std::string create = sql_->createIndex(static_cast<int>(k));
        if (FileStatus s = connection.exec(create.c_str()); s.code != file_code::kOk) {
            return s;
        }
    }
    // REINDEX on a table rebuilds every index of that table, including indexes this code did not
    // create.
    const std::string reindex = "REINDEX " + sql_->quotedTable();
    return connection.exec(reindex.c_str());
}

// Creates the table and all its indexes in one write, so a failure leaves neither behind. The
// connection is not kept: the table stays closed, and open must follow.
int SqlCipherTable::create() {
    if (connection_) {
        return finish(failure(file_code::kFileAlreadyOpen));
    }
    if (FileStatus declared = checkDeclaration(); declared.code != file_code::kOk) {
        return finish(declared);
    }
    std::shared_ptr<SqlCipherConnection> connection;
    if (FileStatus opened = pool_->acquire(name_.file, false, true, key_, connection);
        opened.code != file_code::kOk) {
        return finish(opened);
    }
    WriteScope scope(*connection);
    if (scope.beginStatus().code != file_code::kOk) {
        return finish(scope.beginStatus());
    }
    bool exists = false;
    if (FileStatus found = tableExists(*connection, exists); found.code != file_code::kOk) {
        return finish(found);
    }
    if (exists) {
        // Stored records are never thrown away by a create.
        if (FileStatus layout = checkLayout(*connection); layout.code != file_code::kOk) {
            return finish(layout);
        }
        return finish(scope.commit());
    }
    const std::string table = sql_->createTable();
    if (FileStatus made = connection->exec(table.c_str()); made.code != file_code::kOk) {
        return finish(made);
    }
    for (std::size_t k = 0; k < description_->keys().size(); ++k) {
        const std::string index = sql_->createIndex(static_cast<int>(k));
        if (FileStatus made = connection->exec(index.c_str()); made.code != file_code::kOk) {
            return finish(made);
        }
    }
    return finish(scope.commit());
}

// Succeeds even when nothing is open. The settings from sendOption (quick scan and busy timeout)
// survive.
int SqlCipherTable::close() {
    statements_.clear();
    connection_.reset();
    cursor_ = Cursor{};
    watchNext_ = false;
    readOnly_ = false;
    return finish({});
}

int SqlCipherTable::sendOption(std::string_view option) {
    DriverOption parsed;
    if (!parseDriverOption(option, parsed)) {
        return finish(invalidArgument("Unknown driver option \"" + std::string(option) + "\""));
    }
    if (parsed.kind == DriverOption::Kind::QuickScan) {
        quickScan_ = parsed.enabled;
        // Dropping the read-ahead records makes the next fetch query with the new block size.
        cursor_.ahead.clear();
    } else {
        // The value is kept for later opens and applied at once when a connection is open.
        recoverSeconds_ = parsed.seconds;
        if (connection_) {
            connection_->setBusyTimeoutSeconds(parsed.seconds);
        }
    }
    return finish({});
}

// Works on an open writable table, or on a closed one through a connection acquired just for this
// call; an open read-only table is refused.
int SqlCipherTable::rebuildKeys() {
    if (connection_ && readOnly_) {
        return finish(failure(file_code::kAccessDenied));
    }
    if (FileStatus declared = checkDeclaration(); declared.code != file_code::kOk) {
        return finish(declared);
    }
    // Shares the open connection when there is one.
    std::shared_ptr<SqlCipherConnection> connection = connection_;
    if (!connection) {
        if (FileStatus opened = pool_->acquire(name_.file, false, false, key_, connection);
            opened.code != file_code::kOk) {
            return finish(opened);
        }
    }
    // The table must exist with the expected columns before its indexes are replaced.
    if (FileStatus stored = checkStoredTable(*connection); stored.code != file_code::kOk) {
        return finish(stored);
    }
    statements_.clear(); // prepared against the old indexes
    WriteScope scope(*connection);
    if (scope.beginStatus().code != file_code::kOk) {
        return finish(scope.beginStatus());
    }
    // All drops, creates and the reindex commit together or not at all.
    if (FileStatus built = buildKeys(*connection); built.code != file_code::kOk) {
        return finish(built);
    }
    return finish(scope.commit());
}

// ---- reading -------------------------------------------------------------------------------

int SqlCipherTable::setPosition(const KeyPosition& position) {
    if (FileStatus open = requireOpen(false); open.code != file_code::kOk) {
        return finish(open);
    }
    // key -1 reads in row id order with no key components; otherwise key must name a declared key.
    const int keyCount = static_cast<int>(description_->keys().size());
    if (position.key < -1 || position.key >= keyCount) {
        return finish(failure(file_code::kEntryNotFound));
    }
    const int components =
        position.key < 0
            ? 0
            : static_cast<int>(
                  description_->keys()[static_cast<std::size_t>(position.key)].components.size());
    // The leading fixedComponents components are pinned to start's values, so they need a start
    // record of this table. Example: a 3-component key with fixedComponents 1 reads only records
    // whose first component equals start's.
    if (position.fixedComponents < 0 || position.fixedComponents > components ||
        (position.fixedComponents > 0 && position.start == nullptr) ||
        (position.start != nullptr && position.start->descriptionPtr() != description_)) {
        return finish(invalidArgument("Invalid key position"));
    }
    // The old cursor, with its last record and read-ahead, is discarded, so the next fetch starts
    // over from the new position.
    cursor_ = Cursor{};
    cursor_.set = true;
    cursor_.key = position.key;
    cursor_.fixedComponents = position.fixedComponents;
    // wholeRange drops start as a bound and keeps only the fixed equality, so reading covers the
    // whole fixed range from its beginning. With nothing fixed it means nothing, so it is cleared.
    cursor_.wholeRange = position.wholeRange && position.fixedComponents > 0;
    if (position.start != nullptr) {
        cursor_.start.emplace(*position.start);
    }
    return finish({});
}

// Reads up to limit records after the cursor's bound in key order. "After (v1..vm, row)" is
// asked as a series of seeks, each an index range the database library can serve directly:
// equal v1..vm and a later row; equal v1..vm-1 and a later vm; ... ; a later v1. The range's
// fixed components are equal in every one of them.
FileStatus SqlCipherTable::queryAhead(int direction, int limit) {
    const bool forward = direction > 0;
    const int key = cursor_.key;
    const int components =
        key < 0 ? 0
                : static_cast<int>(
                      description_->keys()[static_cast<std::size_t>(key)].components.size());
    struct Element {
        std::string expression;
        bool ascending = true;
        const RecordBuffer* record = nullptr; // nullptr: the row id
        int field = -1;
    };
    std::vector<Element> elements;
    std::string order;
    for (int c = 0; c < components; ++c) {
        const KeyDescription& k = description_->keys()[static_cast<std::size_t>(key)];
        // A component declared descending is read ascending when going backwards. Its bound term
        // then uses > when ascending and < otherwise.
        const bool ascending = forward != k.components[static_cast<std::size_t>(c)].descending;
        const int field = description_->keyFields(key)[static_cast<std::size_t>(c)];
        elements.push_back({tableSql().keyExpression(key, c), ascending, nullptr, field});
        order += elements.back().expression + (ascending ? " ASC, " : " DESC, ");
    }
    // The row id closes every order, so records with equal key values keep a fixed order and a
    // bound is exact.
    elements.push_back({"\"_vn_row\"", forward, nullptr, -1});
    order += std::string("\"_vn_row\"") + (forward ? " ASC" : " DESC");

    // The bound: the last record read, else the start value (before all its duplicates).
    const RecordBuffer* bound = nullptr;
    std::int64_t boundRow = 0;
    if (cursor_.last) {
        bound = &*cursor_.last;
        boundRow = cursor_.last->identity().rowId;
    } else if (cursor_.start && !cursor_.wholeRange) {
        bound = &*cursor_.start;
        // With start as the bound, row 0 going forward or the largest row id going backward lets
        // the deepest level include every record equal to start.
        boundRow = forward ? 0 : std::numeric_limits<std::int64_t>::max();
    }
    const int fixed = cursor_.fixedComponents;
    // Records whose value of a blank-excluding key is blank are not in that key.
    const std::string partial = key < 0 ? std::string() : tableSql().partialCondition(key);
    const int total = static_cast<int>(elements.size());
    // Without a bound one query reads from the start of the range; with one, a seek per level
    // from the deepest (all equal, later row) up to the first unfixed component.
    const int firstLevel = bound != nullptr ? total - 1 : -1;
    // The seeks stop at the first unfixed component, so no query leaves the fixed range.
    const int lastLevel = bound != nullptr ? fixed : -1;

    cursor_.ahead.clear();
    cursor_.aheadDirection = direction;
    for (int level = firstLevel; level >= lastLevel; --level) {
        // Each seek asks only for what earlier levels left; once limit is reached, the remaining
        // later ranges are not queried.
        const int wanted = limit - static_cast<int>(cursor_.ahead.size());
        if (wanted <= 0) {
            break;
        }
        std::vector<Parameter> parameters;
        std::string where;
        auto addTerm = [&](const Element& e, const char* op, const RecordBuffer* record,
                           std::int64_t row) {
            if (e.field >= 0) {
                parameters.push_back({record, e.field, 0});
            } else {
                parameters.push_back({nullptr, -1, row});
            }
            where += (where.empty() ? " WHERE " : " AND ") + e.expression + op +
                     parameterText(static_cast<int>(parameters.size()));
        };
        // The partial condition comes first, so addTerm, finding where already non-empty, joins
        // the key terms to it with AND.
        if (!partial.empty()) {
            where += " WHERE " + partial;
        }
        for (int i = 0; i < fixed; ++i) {
            // Fixed components are compared with start; a last record read within the range has
            // the same values there.
            addTerm(elements[static_cast<std::size_t>(i)], " = ", &*cursor_.start, 0);
        }
        if (level >= 0) {
            for (int i = fixed; i < level; ++i) {
                addTerm(elements[static_cast<std::size_t>(i)], " = ", bound, boundRow);
            }
            const Element& e = elements[static_cast<std::size_t>(level)];
            addTerm(e, e.ascending ? " > " : " < ", bound, boundRow);
        }
        const std::string sql = "SELECT " + tableSql().selectList() + " FROM " +
                                tableSql().quotedTable() + where + " ORDER BY " + order +
                                " LIMIT ?" + std::to_string(parameters.size() + 1);
        parameters.push_back({nullptr, -1, wanted});
        FileStatus status;
        sqlite3_stmt* stmt = statement(sql, status);
        if (stmt == nullptr) {
            return status;
        }
        StatementUse use(stmt);
        bind(stmt, parameters);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Each row gets a buffer with this table's description and is appended in query order.
            cursor_.ahead.emplace_back(description_);
            readRow(stmt, cursor_.ahead.back());
        }
        if (rc != SQLITE_DONE) {
            // A failing level also discards the rows of earlier levels, so no partial block is
            // served.
            cursor_.ahead.clear();
            return link().status(rc);
        }
    }
    return {};
}

FileStatus SqlCipherTable::fetch(int direction, RecordBuffer& record) {
    if (FileStatus open = requireOpen(false); open.code != file_code::kOk) {
        return open;
    }
    if (record.descriptionPtr() != description_) {
        return invalidArgument("The record buffer belongs to another table");
    }
    if (!cursor_.set) {
        cursor_ = Cursor{};
        cursor_.set = true;
    }
    // The pending watch applies to this one read and is cleared once the open and buffer checks
    // pass.
    const bool watched = watchNext_;
    watchNext_ = false;
    // A watched fetch, or a change of direction, throws away the read-ahead, so the record comes
    // from a fresh query.
    if (watched || cursor_.aheadDirection != direction) {
        cursor_.ahead.clear();
    }
    if (cursor_.ahead.empty()) {
        // Watched reads and reads without quick scan query one record; quick scan reads
        // kQuickScanBlock (64) records at a time.
        const int limit = (watched || !quickScan_) ? 1 : kQuickScanBlock;
        if (FileStatus queried = queryAhead(direction, limit); queried.code != file_code::kOk) {
            return queried;
        }
        if (cursor_.ahead.empty()) {
            // This marks the end of the range. cursor_.last is unchanged, so a repeated call asks
            // again after the same record.
            return failure(file_code::kRecordNotAvailable);
        }
    }
    // The record handed out becomes the bound for the next query.
    cursor_.last.emplace(std::move(cursor_.ahead.front()));
    cursor_.ahead.pop_front();
    record = *cursor_.last;
    RecordIdentity identity = record.identity();
    // Only the copy handed out carries watched; the copy kept in cursor_.last does not.
    identity.watched = watched;
    record.setIdentity(identity);
    return {};
}

int SqlCipherTable::next(RecordBuffer& record) {
    return finish(fetch(+1, record));
}

int SqlCipherTable::previous(RecordBuffer& record) {
    return finish(fetch(-1, record));
}

int SqlCipherTable::get(int key, RecordBuffer& record) {
    if (FileStatus open = requireOpen(false); open.code != file_code::kOk) {
        return finish(open);
    }
    // Looks up the first record, by lowest row id, whose key values equal those already in record;
    // the cursor is not moved.
    if (key < 0 || key >= static_cast<int>(description_->keys().size())) {
        return finish(failure(file_code::kEntryNotFound));
    }
    if (record.descriptionPtr() != description_) {
        return finish(invalidArgument("The record buffer belongs to another table"));
    }
    const bool watched = watchNext_;
    watchNext_ = false;
    std::vector<Parameter> parameters;
    std::string sql =
        "SELECT " + tableSql().selectList() + " FROM " + tableSql().quotedTable() + " WHERE ";
    const auto& fields = description_->keyFields(key);
    for (std::size_t c = 0; c < fields.size(); ++c) {
        parameters.push_back({&record, fields[c], 0});
        sql += (c == 0 ? "" : " AND ") + tableSql().keyExpression(key, static_cast<int>(c)) +
               " = " + parameterText(static_cast<int>(c) + 1);
    }
    // A blank value of a blank-excluding key is never found.
    if (const std::string partial = tableSql().partialCondition(key); !partial.empty()) {
        sql += " AND " + partial;
    }
    sql += " ORDER BY \"_vn_row\" LIMIT 1";
    FileStatus status;
    sqlite3_stmt* stmt = statement(sql, status);
    if (stmt == nullptr) {
        return finish(status);
    }
    StatementUse use(stmt);
    bind(stmt, parameters);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        return finish(failure(file_code::kRecordNotFound));
    }
    if (rc != SQLITE_ROW) {
        return finish(link().status(rc));
    }
    // The row is read into a separate buffer because record's fields are still bound to the
    // statement. On not found or an error, record stays as it was given.
    RecordBuffer found(description_);
    readRow(stmt, found);
    RecordIdentity identity = found.identity();
    identity.watched = watched;
    found.setIdentity(identity);
    record = std::move(found);
    return finish({});
}

int SqlCipherTable::reread(RecordBuffer& record) {
    if (FileStatus open = requireOpen(false); open.code != file_code::kOk) {
        return finish(open);
    }
    // A record without a stored row id (0) cannot be read again.
    if (record.descriptionPtr() != description_ || record.identity().rowId == 0) {
        return finish(failure(file_code::kRecordNotAvailable));
    }
    const bool watched = watchNext_;
    watchNext_ = false;
    FileStatus status;
    sqlite3_stmt* stmt = statement(tableSql().selectByRow(), status);
    if (stmt == nullptr) {
        return finish(status);
    }
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, record.identity().rowId);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        return finish(failure(file_code::kRecordNotFound));
    }
    if (rc != SQLITE_ROW) {
        return finish(link().status(rc));
    }
    // record can be overwritten directly here, because only the row id, a plain number, is bound.
    readRow(stmt, record);
    RecordIdentity identity = record.identity();
    identity.watched = watched;
    record.setIdentity(identity);
    return finish({});
}

int SqlCipherTable::recordCount(std::int64_t& count) {
    // count is 0 on every failure.
    count = 0;
    if (FileStatus open = requireOpen(false); open.code != file_code::kOk) {
        return finish(open);
    }
    FileStatus status;
    sqlite3_stmt* stmt = statement("SELECT count(*) FROM " + tableSql().quotedTable(), status);
    if (stmt == nullptr) {
        return finish(status);
    }
    StatementUse use(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        return finish(link().status(rc));
    }
    count = sqlite3_column_int64(stmt, 0);
    return finish({});
}

int SqlCipherTable::findDuplicateKey(const RecordBuffer& record, int& key) {
    // key receives the first unique key whose values in record already belong to another stored
    // row, or -1 if there is none; the status is ok in both cases.
    key = -1;
    if (FileStatus open = requireOpen(false); open.code != file_code::kOk) {
        return finish(open);
    }
    if (record.descriptionPtr() != description_) {
        return finish(invalidArgument("The record buffer belongs to another table"));
    }
    const auto& keys = description_->keys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Records with a blank value in a blank-excluding key are not in that key, so that key
        // cannot clash.
        if (!keys[k].unique ||
            (keys[k].excludeBlank && tableSql().isBlankKey(static_cast<int>(k), record))) {
            continue;
        }
        const auto& fields = description_->keyFields(static_cast<int>(k));
        std::vector<Parameter> parameters;
        std::string sql = "SELECT 1 FROM " + tableSql().quotedTable() + " WHERE ";
        for (std::size_t c = 0; c < fields.size(); ++c) {
            parameters.push_back({&record, fields[c], 0});
            sql += tableSql().keyExpression(static_cast<int>(k), static_cast<int>(c)) + " = " +
                   parameterText(static_cast<int>(c) + 1) + " AND ";
        }
        if (const std::string partial = tableSql().partialCondition(static_cast<int>(k));
            !partial.empty()) {
            sql += partial + " AND ";
        }
        // The record's own row is excluded, so a stored record compared with itself finds no
        // duplicate.
        parameters.push_back({nullptr, -1, record.identity().rowId});
        sql += "\"_vn_row\" <> " + parameterText(static_cast<int>(parameters.size())) + " LIMIT 1";
        FileStatus status;
        sqlite3_stmt* stmt = statement(sql, status);
        if (stmt == nullptr) {
            return finish(status);
        }
        StatementUse use(stmt);
        bind(stmt, parameters);
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            key = static_cast<int>(k);
            return finish({});
        }
        if (rc != SQLITE_DONE) {
            return finish(link().status(rc));
        }
    }
    return finish({});
}

// ---- writing -------------------------------------------------------------------------------

int SqlCipherTable::add(RecordBuffer& record) {
    if (FileStatus open = requireOpen(true); open.code != file_code::kOk) {
        return finish(open);
    }
    if (record.descriptionPtr() != description_) {
        return finish(invalidArgument("The record buffer belongs to another table"));
    }
    FileStatus status;
    sqlite3_stmt* stmt = statement(tableSql().insert(), status);
    if (stmt == nullptr) {
        return finish(status);
    }
    StatementUse use(stmt);
    std::vector<Parameter> parameters;
    // Values are bound in the order writtenFields() lists them, which matches the numbering of the
    // insert's placeholders.
    for (const int field : tableSql().writtenFields()) {
        parameters.push_back({&record, field, 0});
    }
    bind(stmt, parameters);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        return finish(link().status(rc));
    }
    // A new row starts at version 1. Read-ahead taken before the insert is dropped.
    record.setIdentity({sqlite3_last_insert_rowid(link().db()), 1, false});
    cursor_.ahead.clear();
    return finish({});
}

// Returns kRecordNotAvailable when the row no longer exists.
FileStatus SqlCipherTable::readVersion(std::int64_t rowId, std::int64_t& version) {
    FileStatus status;
    sqlite3_stmt* stmt = statement("SELECT \"_vn_version\" FROM " + tableSql().quotedTable() +
                                       " WHERE \"_vn_row\" = ?1",
                                   status);
    if (stmt == nullptr) {
        return status;
    }
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, rowId);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        return failure(file_code::kRecordNotAvailable);
    }
    if (rc != SQLITE_ROW) {
        return link().status(rc);
    }
    version = sqlite3_column_int64(stmt, 0);
    return {};
}

// The change, afterChange and the read of the new version share one WriteScope, so a failure in
// any of them rolls the change back and record keeps its old identity.
FileStatus SqlCipherTable::changeWatchedRecord(RecordBuffer& record, const std::string& sql,
                                               const std::vector<Parameter>& parameters,
                                               const std::function<FileStatus()>& afterChange) {
    const RecordIdentity identity = record.identity();
    WriteScope scope(link());
    if (scope.beginStatus().code != file_code::kOk) {
        return scope.beginStatus();
    }
    {
        FileStatus status;
        sqlite3_stmt* stmt = statement(sql, status);
        if (stmt == nullptr) {
            return status;
        }
        StatementUse use(stmt);
        bind(stmt, parameters);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            return link().status(rc);
        }
        if (sqlite3_changes(link().db()) == 0) {
            // Watched: changed or deleted by someone else. Not watched: the record is gone.
            return failure(identity.watched ? file_code::kRecordChanged
                                            : file_code::kRecordNotAvailable);
        }
    }
    if (afterChange) {
        if (FileStatus after = afterChange(); after.code != file_code::kOk) {
            return after;
        }
    }
    std::int64_t version = 0;
    // The version is read back from the row rather than computed, so record gets whatever value
    // the change left.
    if (FileStatus read = readVersion(identity.rowId, version); read.code != file_code::kOk) {
        return read;
    }
    if (FileStatus committed = scope.commit(); committed.code != file_code::kOk) {
        return committed;
    }
    record.setIdentity({identity.rowId, version, identity.watched});
    // Read-ahead may hold the old values of this record, so it is dropped.
    cursor_.ahead.clear();
    return {};
}

int SqlCipherTable::put(RecordBuffer& record) {
    if (FileStatus open = requireOpen(true); open.code != file_code::kOk) {
        return finish(open);
    }
    if (record.descriptionPtr() != description_ || record.identity().rowId == 0) {
        return finish(failure(file_code::kRecordNotAvailable));
    }
    const bool watched = record.identity().watched;
    std::vector<Parameter> parameters;
    for (const int field : tableSql().writtenFields()) {
        parameters.push_back({&record, field, 0});
    }
    // The row id and, for a watched record, the version it was read with follow the written
    // fields; this order must match the numbering in update(watched).
    parameters.push_back({nullptr, -1, record.identity().rowId});
    if (watched) {
        parameters.push_back({nullptr, -1, record.identity().version});
    }
    return finish(changeWatchedRecord(record, tableSql().update(watched), parameters, nullptr));
}

int SqlCipherTable::remove(RecordBuffer& record) {
    if (FileStatus open = requireOpen(true); open.code != file_code::kOk) {
        return finish(open);
    }
    if (record.descriptionPtr() != description_ || record.identity().rowId == 0) {
        return finish(failure(file_code::kRecordNotAvailable));
    }
    FileStatus status;
    // Deletes by row id alone, with no version check, even for a watched record.
    sqlite3_stmt* stmt =
        statement("DELETE FROM " + tableSql().quotedTable() + " WHERE \"_vn_row\" = ?1", status);
    if (stmt == nullptr) {
        return finish(status);
    }
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, record.identity().rowId);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        return finish(link().status(rc));
    }
    if (sqlite3_changes(link().db()) == 0) {
        return finish(failure(file_code::kRecordNotAvailable));
    }
    // The record's identity is cleared once its row is gone.
    record.setIdentity({});
    cursor_.ahead.clear();
    return finish({});
}

// ---- BLOBs -----------------------------------------------------------------------------------

int SqlCipherTable::blobSize(const RecordBuffer& record, int field, std::int64_t& size) {
    size = 0;
    if (FileStatus open = requireOpen(false); open.code != file_code::kOk) {
        return finish(open);
    }
    // Only Blob fields qualify; any other field, or one out of range, gives kEntryNotFound.
    if (field < 0 || field >= static_cast<int>(description_->fields().size()) ||
        description_->fields()[static_cast<std::size_t>(field)].kind != FieldKind::Blob) {
        return finish(failure(file_code::kEntryNotFound));
    }
    if (record.descriptionPtr() != description_ || record.identity().rowId == 0) {
        return finish(failure(file_code::kRecordNotAvailable));
    }
    const std::string column =
        quoteIdentifier(description_->fields()[static_cast<std::size_t>(field)].name);
    FileStatus status;
    sqlite3_stmt* stmt = statement("SELECT length(" + column + ") FROM " +
                                       tableSql().quotedTable() + " WHERE \"_vn_row\" = ?1",
                                   status);
    if (stmt == nullptr) {
        return finish(status);
    }
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, record.identity().rowId);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        return finish(failure(file_code::kRecordNotAvailable));
    }
    if (rc != SQLITE_ROW) {
        return finish(link().status(rc));
    }
    // A NULL BLOB has a NULL length, which is read here as 0.
    size = sqlite3_column_int64(stmt, 0);
    return finish({});
}

int SqlCipherTable::readBlob(const RecordBuffer& record, int field, std::int64_t offset,
                             std::size_t length, std::string& bytes) {
    bytes.clear();
    std::int64_t size = 0;
    // blobSize runs the open, field and record checks and has already published its status, so its
    // code is passed on unchanged.
    if (const int code = blobSize(record, field, size); code != file_code::kOk) {
        return code;
    }
    if (offset < 0) {
        return finish(invalidArgument("Negative BLOB offset"));
    }
    // Reading at or past the end, or reading zero bytes, succeeds with bytes left empty.
    if (offset >= size || length == 0) {
        return finish({});
    }
    // Example: size 10, offset 4 and length 100 give available 6 and wanted 6.
    const auto available = static_cast<std::uint64_t>(size - offset);
    const auto wanted = std::min<std::uint64_t>(length, available);
    sqlite3_blob* blob = nullptr;
    const std::string& column = description_->fields()[static_cast<std::size_t>(field)].name;
    // Opened read-only (flag 0) on the connection's schema, so a routed file is read from the
    // right database.
    int rc = sqlite3_blob_open(link().db(), connection_->schema().c_str(), name_.table.c_str(),
                               column.c_str(), record.identity().rowId, 0, &blob);
    if (rc != SQLITE_OK) {
        // sqlite3_blob_close accepts the null handle a failed open leaves.
        sqlite3_blob_close(blob);
        return finish(link().status(rc));
    }
    // bytes is sized to the full amount first, so each chunk is read straight into place.
    bytes.resize(static_cast<std::size_t>(wanted));
    std::size_t done = 0;
    // Reads go in chunks of at most kBlobChunk, and the loop stops at the first failing read.
    while (done < bytes.size() && rc == SQLITE_OK) {
        const std::size_t chunk = std::min(kBlobChunk, bytes.size() - done);
        rc = sqlite3_blob_read(blob, bytes.data() + done, static_cast<int>(chunk),
                               static_cast<int>(offset + static_cast<std::int64_t>(done)));
        done += chunk;
    }
    sqlite3_blob_close(blob);
    if (rc != SQLITE_OK) {
        // A failed read leaves bytes empty rather than half-filled.
        bytes.clear();
        return finish(link().status(rc));
    }
    return finish({});
}

int SqlCipherTable::writeBlob(RecordBuffer& record, int field, std::string_view bytes) {
    if (FileStatus open = requireOpen(true); open.code != file_code::kOk) {
        return finish(open);
    }
    if (field < 0 || field >= static_cast<int>(description_->fields().size()) ||
        description_->fields()[static_cast<std::size_t>(field)].kind != FieldKind::Blob) {
        return finish(failure(file_code::kEntryNotFound));
    }
    if (record.descriptionPtr() != description_ || record.identity().rowId == 0) {
        return finish(failure(file_code::kRecordNotAvailable));
    }
    // sqlite3_limit with -1 only queries the connection's maximum length; a larger BLOB is refused
    // before anything is written.
    if (bytes.size() >
        static_cast<std::size_t>(sqlite3_limit(link().db(), SQLITE_LIMIT_LENGTH, -1))) {
        return finish(driverFailure(SQLITE_TOOBIG, "The BLOB is too large"));
    }
    const bool watched = record.identity().watched;
    const std::string& name = description_->fields()[static_cast<std::size_t>(field)].name;
    // The update sizes the column with zeroblob and raises the version. The bytes are then written
    // into that space through incremental BLOB I/O, which cannot change a BLOB's size.
    std::string sql = "UPDATE " + tableSql().quotedTable() + " SET " + quoteIdentifier(name) +
                      " = zeroblob(?1), \"_vn_version\" = \"_vn_version\" + 1 WHERE "
                      "\"_vn_row\" = ?2";
    std::vector<Parameter> parameters{{nullptr, -1, static_cast<std::int64_t>(bytes.size())},
                                      {nullptr, -1, record.identity().rowId}};
    if (watched) {
        // A watched record is changed only if its stored version still equals the one it was read
        // with; otherwise changeWatchedRecord reports kRecordChanged.
        sql += " AND \"_vn_version\" = ?3";
        parameters.push_back({nullptr, -1, record.identity().version});
    }
    const std::int64_t rowId = record.identity().rowId;
    auto stream = [&]() -> FileStatus {
        // An empty write needs no streaming, because zeroblob(0) has already set the value.
        if (bytes.empty()) {
            return {};
        }
        sqlite3_blob* blob = nullptr;
        // Opened for writing (flag 1) on the row just updated, inside the same write scope.
        int rc = sqlite3_blob_open(link().db(), connection_->schema().c_str(), name_.table.c_str(),
                                   name.c_str(), rowId, 1, &blob);
        std::size_t done = 0;
        while (rc == SQLITE_OK && done < bytes.size()) {
            const std::size_t chunk = std::min(kBlobChunk, bytes.size() - done);
            rc = sqlite3_blob_write(blob, bytes.data() + done, static_cast<int>(chunk),
                                    static_cast<int>(done));
            done += chunk;
        }
        const int closed = sqlite3_blob_close(blob);
        // The first failing write decides the status; without one, the result of closing the
        // handle does.
        return link().status(rc != SQLITE_OK ? rc : closed);
    };
    return finish(changeWatchedRecord(record, sql, parameters, stream));
}

} // namespace vn
