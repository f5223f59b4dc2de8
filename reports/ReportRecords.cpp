/*
 * Reads one user's password entries for a report, deciphering their passwords on request. open
 * readies a read-only table object of its own and a field cipher bound to two fixed buffers; start
 * positions on the user's range of a key, and next or fetch load a record and pass it through
 * accept. Every new read, and close, first calls release, so deciphered passwords in the record
 * are blanked before it is reused or dropped.
 */
#include "reports/ReportRecords.h"

#include "crypto/AccountPasswordFields.h"
#include "crypto/PasswordFields.h"
#include "framework/files/FileManagerSetup.h"
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/RecordFileDriver.h"

#include <algorithm>
#include <sodium.h>

namespace vn {

// The table object comes from the driver and belongs to this reader; the owner key is held by
// reference and must outlive it.
ReportRecords::ReportRecords(RecordFileDriver& driver, const FileManagerSetup& passwords,
                             const SecretText& ownerKey, int encType, std::string user)
    : m_table(driver.table(passwords.description, passwords.physicalName, passwords.key)),
      m_record(std::make_unique<RecordBuffer>(passwords.description)), m_ownerKey(ownerKey),
      m_encType(encType), m_user(std::move(user)) {}

ReportRecords::~ReportRecords() {
    close();
}

int ReportRecords::open() {
    // Calling open again is harmless: an open table returns success without setting up the cipher
    // a second time.
    if (m_table->isOpen())
        return file_code::kOk;
    const int code = m_table->open(kModeReadOnlyShared);
    if (code != file_code::kOk)
        return code;
    m_table->sendOption("QUICKSCAN=on");
    // A failed init does not fail open; it is remembered so each deciphered entry is marked failed
    // and its passwords print blank.
    m_cipherReady = m_cipher.init(m_ownerKey.str(), 1, 4) == FieldCipher::kOk;
    m_cipher.addField(m_password, true);
    m_cipher.addField(m_confirm, true);
    m_cipher.setMethod(m_encType);
    return file_code::kOk;
}

void ReportRecords::close() {
    // Releasing first blanks any password left in the record before the cipher is discarded.
    release();
    m_cipher.kill();
    if (m_table->isOpen()) {
        m_table->sendOption("QUICKSCAN=off");
        m_table->close();
    }
    m_atEnd = true;
}

bool ReportRecords::isOpen() const {
    return m_table->isOpen();
}

std::int64_t ReportRecords::totalRecords() {
    std::int64_t count = 0;
    if (!m_table->isOpen() || m_table->recordCount(count) != file_code::kOk)
        return 0;
    return count;
}

// The start key holds only the user field, and one fixed component keeps it fixed over the whole
// range, so reading stays within that user's entries; a user with no entries ends plainly, not
// with an error.
void ReportRecords::start(const std::string& keyName) {
    m_atEnd = true;
    m_readError = 0;
    if (!m_table->isOpen())
        return;
    RecordBuffer from(m_table->descriptionPtr());
    from.setText(from.field("P_:USER"), m_user);
    KeyPosition position;
    position.key = m_table->description().keyIndex(keyName);
    position.start = &from;
    position.fixedComponents = 1;
    position.wholeRange = true;
    const int code = m_table->setPosition(position);
    m_atEnd = code != file_code::kOk;
    if (m_atEnd && code != file_code::kRecordNotAvailable)
        m_readError = code;
}

bool ReportRecords::next(bool decipher) {
    while (!m_atEnd) {
        // Blanks the previous entry's passwords before the record is refilled.
        release();
        const int code = m_table->next(*m_record);
        if (code != file_code::kOk) {
            m_atEnd = true;
            if (code != file_code::kRecordNotAvailable)
                m_readError = code;
            release();
            return false;
        }
        // Counted before the user check, so other users' records count too.
        ++m_read;
        if (accept(decipher))
            return true;
    }
    return false;
}

bool ReportRecords::fetch(std::int64_t id, bool decipher) {
    release();
    if (!m_table->isOpen())
        return false;
    RecordBuffer& r = *m_record;
    r.setInteger(r.field("P_:ID"), id);
    // Looked up through the ID key; a record found but belonging to another user is released and
    // refused.
    if (m_table->get(m_table->description().keyIndex("P_:KEYID"), r) != file_code::kOk) {
        release();
        return false;
    }
    if (!accept(decipher)) {
        release();
        return false;
    }
    return true;
}

bool ReportRecords::accept(bool decipher) {
    RecordBuffer& r = *m_record;
    // Only the chosen user's entries, whatever the key's letter-case rules let through.
    if (r.text(r.field("P_:USER")) != m_user)
        return false;
    m_decipherFailed = false;
    if (decipher) {
        const PasswordFields fields = passwordFieldsOf(r);
        // The fields are copied into the fixed buffers the cipher was given, deciphered there and
        // copied back, and the buffers are zeroed whatever the outcome.
        std::copy(fields.password.begin(), fields.password.end(), m_password.begin());
        std::copy(fields.confirmPassword.begin(), fields.confirmPassword.end(), m_confirm.begin());
        m_cipher.setAllEncrypted(true);
        if (m_cipherReady && m_cipher.decrypt(false) == FieldCipher::kOk) {
            std::copy(m_password.begin(), m_password.end(), fields.password.begin());
            std::copy(m_confirm.begin(), m_confirm.end(), fields.confirmPassword.begin());
        } else {
            m_decipherFailed = true;
            blankPasswordFields(fields);
        }
        sodium_memzero(m_password.data(), m_password.size());
        sodium_memzero(m_confirm.data(), m_confirm.size());
    }
    return true;
}

std::int64_t ReportRecords::id() const {
    return m_record->integer(m_record->field("P_:ID"));
}

void ReportRecords::release() {
    RecordBuffer& r = *m_record;
    blankPasswordFields(passwordFieldsOf(r));
    r.clear();
}

} // namespace vn
