/*
 * Opens a throwaway in-memory database and asks it for the cipher library's version. A non-empty
 * answer marks the library as able to encrypt; anything else leaves ok false and sets a refusal
 * message.
 */
#include "framework/storage/SqlCipherGuard.h"

#include <sqlite3.h>

namespace vn {

SqlCipherCheck checkSqlCipher() {
    SqlCipherCheck result;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        result.message = "The database library could not be started.";
        // sqlite3_open can hand back a handle even when it fails, so the handle is closed here
        // too.
        sqlite3_close(db);
        return result;
    }
    // Only the cipher library knows this pragma; plain SQLite answers with no row at all.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version;", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text != nullptr && *text != '\0') {
            result.ok = true;
            result.version = reinterpret_cast<const char*>(text);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!result.ok) {
        result.message = "This program was built with a database library that cannot encrypt "
                         "(plain SQLite instead of SQLCipher). It will not run, so that no "
                         "data is ever written unencrypted.";
    }
    return result;
}

} // namespace vn
