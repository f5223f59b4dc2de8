// The record driver's whole-file check: the cipher library's page check and the database
// library's structure check, each answering a row per problem or a single "ok".
#include "framework/storage/RecordFileName.h"
#include "framework/storage/SqlCipherDriver.h"
#include "framework/storage/SqlStatement.h"
#include "framework/storage/SqliteStatus.h"

namespace vn {
namespace {

// Runs one checking pragma; its rows other than "ok" are findings. A pragma the library does
// not know answers no rows at all, which is the same as finding nothing.
FileStatus runCheck(SqlCipherConnection& connection, const char* pragma,
                    std::vector<std::string>& findings) {
    SqlStatement check(connection.db(), pragma);
    if (check.prepareResult() != SQLITE_OK)
        return connection.status(check.prepareResult());
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string row = text != nullptr ? text : "";
        if (row != "ok")
            findings.push_back(row);
    }
    return rc == SQLITE_DONE ? FileStatus{} : connection.status(rc);
}

} // namespace

int SqlCipherDriver::checkFile(const std::string& physicalName, const FileKey& key,
                               std::vector<std::string>& findings) {
    findings.clear();
    RecordFileName name;
    if (!parseRecordFileName(physicalName, name))
        return publishFileStatus(driverFailure(driver_code::kInvalidArgument, "Invalid file name"));
    // A connection of its own, so that the check reads the file as it is on disk and no
    // statement of a table is disturbed.
    std::shared_ptr<SqlCipherConnection> connection;
    if (FileStatus opened = SqlCipherConnection::open(name.file, true, false, key, connection);
        opened.code != file_code::kOk) {
        if (!opened.driverText.empty())
            findings.push_back(opened.driverText);
        return publishFileStatus(opened);
    }
    for (const char* pragma : {"PRAGMA cipher_integrity_check", "PRAGMA integrity_check"}) {
        if (FileStatus checked = runCheck(*connection, pragma, findings);
            checked.code != file_code::kOk) {
            if (!checked.driverText.empty())
                findings.push_back(checked.driverText);
            return publishFileStatus(checked);
        }
    }
    return publishFileStatus({});
}

} // namespace vn
