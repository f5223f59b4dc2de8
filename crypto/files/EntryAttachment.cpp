/*
 * Keeps the file attached to one password entry: readFile loads a file into a pending in-memory
 * copy, storePending moves that copy into the entry's BLOB field once the record is stored, and
 * writeFile writes the pending copy, or else the stored BLOB, to disk. The pending copy is wiped
 * whenever it is replaced, stored or destroyed. Any BLOB access needs a saved record (nonzero row
 * id) and a passwords file manager that is open and reports FileLevel::Ok.
 */
#include "crypto/files/EntryAttachment.h"

#include "crypto/files/FileTransfer.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/storage/FileErrorCodes.h"

namespace vn {

EntryAttachment::EntryAttachment(FileManager& passwords) : m_passwords(passwords) {}

EntryAttachment::~EntryAttachment() {
    // Wipes the pending copy so its plain bytes do not outlive the object.
    dropPending();
}

int EntryAttachment::blobField() const {
    return m_passwords.record().field("P_:ENCRYPTEDFILE");
}

void EntryAttachment::dropPending() {
    if (m_pending) {
        wipe(*m_pending);
        m_pending.reset();
    }
}

bool EntryAttachment::readFile(const std::string& path, std::string& errorText) {
    std::string bytes;
    if (!readWholeFile(path, bytes, errorText)) {
        return false;
    }
    // readWholeFile accepts empty files, so the refusal is made here; a pending copy is therefore
    // never empty.
    if (bytes.empty()) {
        errorText = "The file is empty.";
        return false;
    }
    // The earlier copy is dropped only after the new read succeeded, so a failed read keeps the
    // previous choice.
    dropPending();
    m_pending = std::move(bytes);
    return true;
}

bool EntryAttachment::storedRecordReady(std::string& errorText) {
    // A row id of 0 marks a record that was never inserted, so it has no BLOB yet.
    if (m_passwords.record().identity().rowId == 0) {
        errorText = "The entry has not been saved yet.";
        return false;
    }
    if (m_passwords.openCount() == 0 || m_passwords.use() != FileLevel::Ok) {
        errorText = "The passwords file could not be opened.";
        return false;
    }
    return true;
}

bool EntryAttachment::writeFile(const std::string& path, std::string& errorText) {
    // The pending copy takes precedence over the stored BLOB because it is what the next save will
    // store.
    if (m_pending) {
        return writeFileReplacing(path, *m_pending, errorText);
    }
    // Nothing stored: an empty file written "successfully" would only mislead.
    if (size() == 0) {
        errorText = "No file is stored with this entry.";
        return false;
    }
    if (!storedRecordReady(errorText)) {
        return false;
    }
    return copyBlobToFile(m_passwords.table(), m_passwords.record(), blobField(), path, errorText);
}

bool EntryAttachment::storePending(std::string& errorText) {
    if (!m_pending) {
        return true;
    }
    if (!storedRecordReady(errorText) ||
        !storeBlob(m_passwords.table(), m_passwords.record(), blobField(), *m_pending, errorText)) {
        return false;
    }
    // The copy is dropped only after the BLOB was stored, so a failed store keeps it for another
    // try.
    dropPending();
    return true;
}

std::int64_t EntryAttachment::size() const {
    if (m_pending) {
        return static_cast<std::int64_t>(m_pending->size());
    }
    const RecordBuffer& record = m_passwords.record();
    // These are the same checks as storedRecordReady, without error text: any failure reads as
    // size 0.
    if (record.identity().rowId == 0 || m_passwords.openCount() == 0 ||
        m_passwords.use() != FileLevel::Ok) {
        return 0;
    }
    std::int64_t bytes = 0;
    if (m_passwords.table().blobSize(record, blobField(), bytes) != file_code::kOk) {
        return 0;
    }
    return bytes;
}

} // namespace vn
