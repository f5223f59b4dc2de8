/*
 * Owns one prepared statement: the constructor prepares it and keeps the result code, moves hand
 * the handle on, and the destructor finalises it.
 */
#include "framework/storage/SqlStatement.h"

#include <utility>

namespace vn {

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) {
    prepareResult_ =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    // On failure the handle is cleared, so get() returns null while prepareResult() keeps the
    // failure code.
    if (prepareResult_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

// The source keeps no handle and reads as unusable (SQLITE_MISUSE), so its destructor finalises
// nothing.
SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)),
      prepareResult_(std::exchange(other.prepareResult_, SQLITE_MISUSE)) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        prepareResult_ = std::exchange(other.prepareResult_, SQLITE_MISUSE);
    }
    return *this;
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(stmt_);
}

void SqlStatement::reset() {
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
        // Clearing bindings means a parameter left unbound on the next use is NULL, not the old
        // value.
        sqlite3_clear_bindings(stmt_);
    }
}

} // namespace vn
