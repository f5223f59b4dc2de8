/*
 * Reads a user's monitored password entries through the monitor key of the Passwords table. It
 * deciphers each record's two password fields in the shared record buffer and hands the entry to
 * the visitor. It then blanks those fields again before the next record is read.
 */
#include "vault/frame/PasswordMonitorSource.h"

#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/runtime/Utf8.h"
#include "vault/frame/EntrySendSource.h"

namespace vn {

PasswordMonitorSource::PasswordMonitorSource(FileManager& passwords, const SecretText& ownerKey,
                                             std::function<int()> encType)
    : m_passwords(passwords), m_ownerKey(ownerKey), m_encType(std::move(encType)) {}

void PasswordMonitorSource::forEachMonitored(const std::string& user,
                                             const std::function<void(const Loaded&)>& visit) {
    RecordBuffer& record = m_passwords.record();
    const int userField = record.field("P_:USER");
    const int monitorField = record.field("P_:MONITOR");
    const std::span<char> password = record.mutableBytes(record.field("P_:PASSWORD"));
    const std::span<char> confirm = record.mutableBytes(record.field("P_:CONFIRMPASSWORD"));

    FieldCipher cipher;
    // A failed init is remembered rather than ending the load: each entry is still visited,
    // flagged as not deciphered.
    const bool cipherReady = cipher.init(m_ownerKey.str(), 1, 4) == FieldCipher::kOk;
    cipher.addField(password, true);
    cipher.addField(confirm, true);
    cipher.setMethod(m_encType());

    RecordBuffer start(record.descriptionPtr());
    start.setText(userField, user);
    // The range starts at this user with the monitor flag set; the loop stops at the first record
    // past that block.
    start.setInteger(monitorField, 1);
    const int key = record.description().keyIndex("P_:KEYMONITOR");
    if (m_passwords.setRange(key, &start, 2) != FileLevel::Ok)
        return;
    while (m_passwords.next() == FileLevel::Ok) {
        if (record.text(userField) != user || record.integer(monitorField) != 1)
            break;
        Loaded loaded;
        // Each record read brings its password fields in enciphered, so the cipher is told so
        // before every decrypt.
        cipher.setAllEncrypted(true);
        if (!cipherReady || cipher.decrypt(false) != FieldCipher::kOk) {
            loaded.decryptFailed = true;
            loaded.cipherError = cipher.lastErrorEvent();
            loaded.cipherErrorNumber = cipher.lastError();
        }
        // The source's field views point into the shared buffer. The visitor must copy what it
        // keeps before the fields are blanked and the next record overwrites them.
        loaded.source = sendSourceOf(record, user);
        visit(loaded);
        // The queue keeps its own push text; the plain password leaves the shared buffer.
        blankPasswordFields({password, confirm});
    }
    cipher.kill();
}

} // namespace vn
