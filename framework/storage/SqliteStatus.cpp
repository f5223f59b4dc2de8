/*
 * Turns a database library result into a FileStatus: success codes give an empty status, lock and
 * permission codes give file codes, and everything else becomes a driver failure with a code and
 * text.
 */
#include "framework/storage/SqliteStatus.h"

#include <utility>

namespace vn {

FileStatus driverFailure(int driverCode, std::string text) {
    return {file_code::kDriverError, driverCode, std::move(text)};
}

FileStatus sqliteStatus(sqlite3* db, int resultCode) {
    // The mask keeps the primary code: SQLITE_CONSTRAINT_UNIQUE (2067) & 0xFF is 19,
    // SQLITE_CONSTRAINT.
    switch (resultCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {file_code::kFileLocked, 0, {}};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        return {file_code::kAccessDenied, 0, {}};
    case SQLITE_NOTADB:
        return driverFailure(driver_code::kNotADatabase,
                             "The file is not a record file, or it is protected with another key");
    case SQLITE_CORRUPT:
        return driverFailure(driver_code::kDamaged, "The file is damaged");
    case SQLITE_FULL:
        return driverFailure(SQLITE_FULL, "The disk is full");
    case SQLITE_CONSTRAINT:
        // Only unique and primary-key breaches count as duplicate keys; other constraint kinds
        // fall through to the generic failure below.
        if (resultCode == SQLITE_CONSTRAINT_UNIQUE || resultCode == SQLITE_CONSTRAINT_PRIMARYKEY) {
            return {file_code::kDuplicateKey, 0, {}};
        }
        break;
    default:
        break;
    }
    // With a connection the library's latest message is used, otherwise the fixed text for the
    // code.
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    return driverFailure(resultCode, message != nullptr ? message : "database error");
}

} // namespace vn
