#pragma once

#include "framework/runtime/RuntimeErrors.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/RecordTable.h"

#include <memory>

namespace vn {

class RecordFileDriver;

// The Passwords and the settings tables opened for writing on a driver, with one transaction
// over their files that is rolled back unless committed. For the whole-table jobs (cipher change,
// validation) that must change everything or nothing.
class PasswordFilesTransaction {
public:
    enum class Step { Ok, Open, Begin };

    PasswordFilesTransaction(RecordFileDriver& driver, const FileKey& key);
    ~PasswordFilesTransaction();
    PasswordFilesTransaction(const PasswordFilesTransaction&) = delete;
    PasswordFilesTransaction& operator=(const PasswordFilesTransaction&) = delete;

    // Opens both tables and begins the transaction, waiting up to lockWaitSeconds for another
    // program's lock. The step that failed, with its error in error().
    Step begin(int lockWaitSeconds);
    // The driver's code of the commit (the transaction is over either way).
    int commit();
    // Keeps the current driver error for error() and rolls back.
    void fail();

    RecordTable& passwords() { return *m_passwords; }
    RecordTable& settings() { return *m_settings; }
    const ErrorSnapshot& error() const { return m_error; }

private:
    RecordFileDriver& m_driver;
    std::unique_ptr<RecordTable> m_passwords, m_settings;
    bool m_active = false;
    ErrorSnapshot m_error;
};

} // namespace vn
