#pragma once

#include "crypto/FieldCipher.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/storage/RecordBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vn {

class RecordFileDriver;
class RecordTable;
struct FileManagerSetup;

// Reads one user's entries for a report through a Passwords table object of its own (read
// only, read ahead), with the passwords deciphered into the record it hands out. Entries of
// other users are never handed out. release() blanks the deciphered passwords again.
class ReportRecords {
public:
    ReportRecords(RecordFileDriver& driver, const FileManagerSetup& passwords,
                  const SecretText& ownerKey, int encType, std::string user);
    ~ReportRecords();
    ReportRecords(const ReportRecords&) = delete;
    ReportRecords& operator=(const ReportRecords&) = delete;

    // The driver's code (0 when the table opened and the cipher is ready).
    int open();
    void close();
    bool isOpen() const;
    const std::string& user() const { return m_user; }
    // Records in the whole table, for the progress of the reading.
    std::int64_t totalRecords();

    // Starts reading the user's entries in the order of the key ("P_:KEYSERVICE", ...).
    void start(const std::string& keyName);
    // The next entry of the user, deciphered into record(); false at the end. read counts the
    // records read, others' included.
    bool next(bool decipher = true);
    std::int64_t recordsRead() const { return m_read; }
    // An entry by its number; false when it is gone or no longer the user's.
    bool fetch(std::int64_t id, bool decipher = true);
    // The last driver code of a failed read (0 at a plain end).
    int readError() const { return m_readError; }
    // The cipher could not decipher the last entry (its password prints blank).
    bool decipherFailed() const { return m_decipherFailed; }

    RecordBuffer& record() { return *m_record; }
    std::int64_t id() const;
    // Blanks the password fields and clears the record.
    void release();

private:
    bool accept(bool decipher);

    std::unique_ptr<RecordTable> m_table;
    std::unique_ptr<RecordBuffer> m_record;
    const SecretText& m_ownerKey;
    int m_encType = 0;
    std::string m_user;
    FieldCipher m_cipher;
    // The cipher works on these fixed buffers: a record's own fields move when it is refilled.
    std::array<char, 128> m_password{};
    std::array<char, 128> m_confirm{};
    bool m_cipherReady = false;
    bool m_atEnd = true;
    bool m_decipherFailed = false;
    std::int64_t m_read = 0;
    int m_readError = 0;
};

} // namespace vn
