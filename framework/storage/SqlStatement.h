#pragma once

#include <sqlite3.h>
#include <string_view>

namespace vn {

// A prepared statement that finalises itself.
class SqlStatement {
public:
    SqlStatement() = default;
    SqlStatement(sqlite3* db, std::string_view sql);
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    ~SqlStatement();

    // The prepare result (SQLITE_OK when usable).
    int prepareResult() const { return prepareResult_; }
    sqlite3_stmt* get() const { return stmt_; }
    // Ready for the next use; releases the read lock a stepped statement keeps.
    void reset();

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepareResult_ = SQLITE_MISUSE;
};

} // namespace vn
