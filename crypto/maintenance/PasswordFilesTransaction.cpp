/*
 * Holds the Passwords and settings tables on one driver under a single transaction. The
 * constructor only creates the tables. begin opens both for shared read-write use and then starts
 * one driver transaction over the two. m_active records whether a rollback is still owed. commit
 * and fail clear it, and the destructor rolls back while it is still set, then closes both tables.
 */
#include "crypto/maintenance/PasswordFilesTransaction.h"

#include "data/TableInfo.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

namespace vn {

PasswordFilesTransaction::PasswordFilesTransaction(RecordFileDriver& driver, const FileKey& key)
    : m_driver(driver),
      m_passwords(driver.table(passwordsTable().description, passwordsTable().physicalName, key)),
      m_settings(
          driver.table(configurationTable().description, configurationTable().physicalName, key)) {}

PasswordFilesTransaction::~PasswordFilesTransaction() {
    if (m_active)
        m_driver.rollback();
    m_passwords->close();
    m_settings->close();
}

PasswordFilesTransaction::Step PasswordFilesTransaction::begin(int lockWaitSeconds) {
    // Passwords is opened first. If settings then fails, passwords stays open until the destructor
    // closes it.
    for (RecordTable* table : {m_passwords.get(), m_settings.get()}) {
        if (table->open(kModeReadWriteShared) != file_code::kOk) {
            m_error = currentErrors();
            return Step::Open;
        }
    }
    RecordTable* tables[] = {m_passwords.get(), m_settings.get()};
    if (m_driver.beginTransaction(tables, lockWaitSeconds) != file_code::kOk) {
        m_error = currentErrors();
        return Step::Begin;
    }
    m_active = true;
    return Step::Ok;
}

int PasswordFilesTransaction::commit() {
    // Cleared before committing, so the destructor never rolls back after a commit attempt, even a
    // failed one.
    m_active = false;
    const int code = m_driver.commit();
    if (code != file_code::kOk)
        m_error = currentErrors();
    return code;
}

void PasswordFilesTransaction::fail() {
    // Taken before the rollback, so error() holds the failure that led to the stop.
    m_error = currentErrors();
    if (m_active) {
        m_active = false;
        m_driver.rollback();
    }
}

} // namespace vn
