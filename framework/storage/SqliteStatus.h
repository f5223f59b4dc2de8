#pragma once

#include "framework/storage/FileErrorCodes.h"

#include <sqlite3.h>

namespace vn {

// The driver status for a database library result (extended codes).
FileStatus sqliteStatus(sqlite3* db, int resultCode);

FileStatus driverFailure(int driverCode, std::string text);

} // namespace vn
