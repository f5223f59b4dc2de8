#pragma once

#include "framework/storage/RecordBuffer.h"
#include "framework/storage/TableDescription.h"

#include <string>
#include <vector>

namespace vn {

// SQL text for one table of a record file. Every name is a quoted identifier; values are always
// bound parameters. Hidden columns: "_vn_row" (the record's identity, never reused) and
// "_vn_version" (its change counter, for watched puts).
class TableSql {
public:
    // schema: the attached file's name on a connection that has several files attached; its
    // statements then name the table with it. Empty for the connection's own file.
    TableSql(std::string table, TableDescriptionPtr description, const std::string& schema = {});

    const std::string& table() const { return table_; }
    const std::string& quotedTable() const { return quotedTable_; }
    const TableDescription& description() const { return *description_; }

    // Columns read into a record buffer: _vn_row, _vn_version, then every non-BLOB field in
    // order; fieldColumn(f) is the result column of field f (-1 for BLOBs).
    const std::string& selectList() const { return selectList_; }
    int fieldColumn(int field) const { return fieldColumns_[static_cast<std::size_t>(field)]; }
    // The non-BLOB fields in the order insert and update bind them (parameters 1..n).
    const std::vector<int>& writtenFields() const { return writtenFields_; }

    std::string createTable() const;
    std::string indexName(int key) const;
    std::string createIndex(int key) const;
    const std::string& insert() const { return insert_; }
    // Parameters 1..n the fields, n+1 the row, n+2 the version (watched only).
    const std::string& update(bool watched) const { return watched ? watchedUpdate_ : update_; }
    const std::string& selectByRow() const { return selectByRow_; }
    // Key component of key/component with its collation, for WHERE and ORDER BY.
    std::string keyExpression(int key, int component) const;
    // The condition of a blank-excluding key's partial index, in parentheses; blank for other
    // keys. Queries through the key repeat it, so that the database can use the index.
    std::string partialCondition(int key) const;
    // Whether the record's value for a blank-excluding key is all blank, so the key does not
    // apply to it.
    bool isBlankKey(int key, const RecordBuffer& record) const;
    // Declared column types, in table order, as the stored layout must show them.
    std::vector<std::pair<std::string, std::string>> expectedColumns() const;

private:
    std::string table_;
    std::string quotedTable_;
    TableDescriptionPtr description_;
    std::string selectList_;
    std::vector<int> fieldColumns_;
    std::vector<int> writtenFields_;
    std::string insert_;
    std::string update_;
    std::string watchedUpdate_;
    std::string selectByRow_;
};

std::string quoteIdentifier(const std::string& name);
std::string declaredType(const FieldDescription& field);

} // namespace vn
