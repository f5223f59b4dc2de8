/*
 * Builds the SQL text for one declared table. The constructor walks the field list once, gives
 * every non-BLOB field a result column and fixes the insert, update and select statements;
 * createTable, createIndex and the key helpers build their text on demand from the shared
 * description. The hidden _vn_row and _vn_version columns bracket the declared fields in both the
 * created table and expectedColumns. Insert and update bind the non-BLOB fields in writtenFields
 * order as parameters 1..n. BLOB fields get a table column but are never selected or bound here.
 */
#include "framework/storage/TableSql.h"

#include "framework/storage/CaseInsensitiveCollation.h"

#include <utility>

namespace vn {

// Wraps the name in double quotes and doubles each embedded quote, so a name a"b becomes "a""b";
// an empty name yields just the two quotes.
std::string quoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// Maps each kind to the declared type that expectedColumns also reports. Only Text, Binary and
// Memo carry their width: a text field of width 30 gives TEXT(30). The return after the switch is
// reached only for a value outside the enum.
std::string declaredType(const FieldDescription& field) {
    const std::string width = std::to_string(field.width);
    switch (field.kind) {
    case FieldKind::Text:
        return "TEXT(" + width + ")";
    case FieldKind::Byte:
        return "INT8U";
    case FieldKind::Short:
        return "INT16";
    case FieldKind::UShort:
        return "INT16U";
    case FieldKind::Long:
        return "INT32";
    case FieldKind::ULong:
        return "INT32U";
    case FieldKind::Date:
        return "INT32DATE";
    case FieldKind::Time:
        return "INT32TIME";
    case FieldKind::Binary:
        return "BLOB(" + width + ")";
    case FieldKind::Memo:
        return "TEXTMEMO(" + width + ")";
    case FieldKind::Blob:
        return "BLOB";
    }
    return "BLOB";
}

namespace {

// Every column except a BLOB is NOT NULL with a blank or zero default, the same values isBlankKey
// and partialCondition treat as unfilled. A BLOB column has no default and may hold NULL.
std::string columnDefault(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return " NOT NULL DEFAULT ''";
    case FieldKind::Binary:
        return " NOT NULL DEFAULT x''";
    case FieldKind::Blob:
        return "";
    default:
        return " NOT NULL DEFAULT 0";
    }
}

// Parameters are numbered by position in writtenFields, not by field index: with fields 0, 2 and 3
// written (field 1 a BLOB) they bind as ?1, ?2, ?3. The comma after each field is absorbed by
// _vn_version, which every new record starts at the literal 1.
std::string insertSql(const std::string& quotedTable, const TableDescription& description,
                      const std::vector<int>& writtenFields) {
    std::string columns;
    std::string values;
    for (std::size_t i = 0; i < writtenFields.size(); ++i) {
        const auto& field = description.fields()[static_cast<std::size_t>(writtenFields[i])];
        columns += quoteIdentifier(field.name) + ", ";
        values += "?" + std::to_string(i + 1) + ", ";
    }
    return "INSERT INTO " + quotedTable + " (" + columns + "\"_vn_version\") VALUES (" + values +
           "1)";
}

// Sets each written field from ?1..?n, adds one to _vn_version and matches the row by ?n+1. The
// watched form also requires _vn_version to equal ?n+2, so it matches no row if the record changed
// since it was read. With three written fields it ends in "_vn_row" = ?4 AND "_vn_version" = ?5.
std::string updateSql(const std::string& quotedTable, const TableDescription& description,
                      const std::vector<int>& writtenFields, bool watched) {
    std::string sql = "UPDATE " + quotedTable + " SET ";
    for (std::size_t i = 0; i < writtenFields.size(); ++i) {
        const auto& field = description.fields()[static_cast<std::size_t>(writtenFields[i])];
        sql += quoteIdentifier(field.name) + " = ?" + std::to_string(i + 1) + ", ";
    }
    const std::size_t n = writtenFields.size();
    sql += "\"_vn_version\" = \"_vn_version\" + 1 WHERE \"_vn_row\" = ?" + std::to_string(n + 1);
    if (watched) {
        sql += " AND \"_vn_version\" = ?" + std::to_string(n + 2);
    }
    return sql;
}

} // namespace

// With a schema the table is named schema.table, each part quoted on its own.
TableSql::TableSql(std::string table, TableDescriptionPtr description, const std::string& schema)
    : table_(std::move(table)),
      quotedTable_(schema.empty() ? quoteIdentifier(table_)
                                  : quoteIdentifier(schema) + "." + quoteIdentifier(table_)),
      description_(std::move(description)) {
    // Result columns 0 and 1 are the row and the version, so the first non-BLOB field reads column
    // 2; fields Text, Blob, Long give fieldColumns_ {2, -1, 3}.
    selectList_ = "\"_vn_row\", \"_vn_version\"";
    int column = 2;
    const auto& fields = description_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind == FieldKind::Blob) {
            fieldColumns_.push_back(-1);
            continue;
        }
        fieldColumns_.push_back(column++);
        writtenFields_.push_back(static_cast<int>(i));
        selectList_ += ", " + quoteIdentifier(fields[i].name);
    }
    // The statements can only be built here, after the loop has completed writtenFields_.
    insert_ = insertSql(quotedTable_, *description_, writtenFields_);
    update_ = updateSql(quotedTable_, *description_, writtenFields_, false);
    watchedUpdate_ = updateSql(quotedTable_, *description_, writtenFields_, true);
    selectByRow_ = "SELECT " + selectList_ + " FROM " + quotedTable_ + " WHERE \"_vn_row\" = ?1";
}

// AUTOINCREMENT keeps the row numbers of deleted records from being handed out again, so _vn_row
// stays a lasting identity.
std::string TableSql::createTable() const {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quotedTable_ +
                      " (\"_vn_row\" INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const FieldDescription& field : description_->fields()) {
        sql += ", " + quoteIdentifier(field.name) + " " + declaredType(field) +
               columnDefault(field.kind);
    }
    return sql + ", \"_vn_version\" INTEGER NOT NULL DEFAULT 1)";
}

// The prefix, the table and the key name are joined with '!', so keys of different tables in one
// file get distinct names; createIndex quotes the result.
std::string TableSql::indexName(int key) const {
    return "vn_key!" + table_ + "!" + description_->keys()[static_cast<std::size_t>(key)].name;
}

std::string TableSql::keyExpression(int key, int component) const {
    const KeyDescription& k = description_->keys()[static_cast<std::size_t>(key)];
    const int field = description_->keyFields(key)[static_cast<std::size_t>(component)];
    const FieldDescription& f = description_->fields()[static_cast<std::size_t>(field)];
    std::string expression = quoteIdentifier(f.name);
    // Only Text components of a case-insensitive key get the collation; other components compare
    // as stored whatever the key's flag.
    if (k.caseInsensitive && f.kind == FieldKind::Text) {
        expression += std::string(" COLLATE ") + kCaseInsensitiveCollationName;
    }
    return expression;
}

std::string TableSql::createIndex(int key) const {
    const KeyDescription& k = description_->keys()[static_cast<std::size_t>(key)];
    // A unique key becomes a UNIQUE index, so the database itself rejects a duplicate key value.
    std::string sql = k.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += quoteIdentifier(indexName(key)) + " ON " + quotedTable_ + " (";
    for (std::size_t c = 0; c < k.components.size(); ++c) {
        if (c > 0) {
            sql += ", ";
        }
        sql += keyExpression(key, static_cast<int>(c));
        sql += k.components[c].descending ? " DESC" : " ASC";
    }
    sql += ")";
    if (const std::string filled = partialCondition(key); !filled.empty()) {
        // A partial index: only records with something in the key take part.
        sql += " WHERE " + filled;
    }
    return sql;
}

// Builds an OR of filled tests over the key's Text and integer-kind components, such as ("Code" <>
// '' OR "Number" <> 0). Other kinds add nothing, and a key with no such component gets a blank
// condition and so a full index.
std::string TableSql::partialCondition(int key) const {
    const KeyDescription& k = description_->keys()[static_cast<std::size_t>(key)];
    std::string filled;
    if (!k.excludeBlank) {
        return filled;
    }
    for (int field : description_->keyFields(key)) {
        const FieldDescription& f = description_->fields()[static_cast<std::size_t>(field)];
        if (f.kind == FieldKind::Text)
            filled += (filled.empty() ? "" : " OR ") + quoteIdentifier(f.name) + " <> ''";
        else if (isIntegerKind(f.kind))
            filled += (filled.empty() ? "" : " OR ") + quoteIdentifier(f.name) + " <> 0";
    }
    return filled.empty() ? filled : "(" + filled + ")";
}

// Checks the buffer in memory: a non-empty text or a non-zero integer means the key is filled. A
// component of any other kind returns false at once, so such a key is never blank. The
// excludeBlank flag is not consulted here.
bool TableSql::isBlankKey(int key, const RecordBuffer& record) const {
    for (int field : description_->keyFields(key)) {
        const FieldDescription& f = description_->fields()[static_cast<std::size_t>(field)];
        if (f.kind == FieldKind::Text) {
            if (!record.text(field).empty())
                return false;
        } else if (isIntegerKind(f.kind)) {
            if (record.integer(field) != 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Lists names and declared types in the order createTable creates them, hidden columns at both
// ends and BLOB fields included.
std::vector<std::pair<std::string, std::string>> TableSql::expectedColumns() const {
    std::vector<std::pair<std::string, std::string>> columns;
    columns.emplace_back("_vn_row", "INTEGER");
    for (const FieldDescription& field : description_->fields()) {
        columns.emplace_back(field.name, declaredType(field));
    }
    columns.emplace_back("_vn_version", "INTEGER");
    return columns;
}

} // namespace vn
