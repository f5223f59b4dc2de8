/*
 * Routes encipher and decipher through run, which picks the library call by a flag and keeps its
 * error code in m_lastError for lastError() and for the save failure message.
 */
#include "vault/passwords/PasswordFormCipher.h"

#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "framework/seams/UserInterface.h"
#include "framework/storage/RecordBuffer.h"

#include <string>

namespace vn {

bool PasswordFormCipher::run(RecordBuffer& entry, bool enciphering) {
    const PasswordFields fields = passwordFieldsOf(entry);
    // Both calls convert the fields in place through the PasswordFields view of the buffer; only
    // kOk counts as success.
    const int status = enciphering
                           ? encryptPassword(fields, m_ownerKey.str(), m_encType, &m_lastError)
                           : decryptPassword(fields, m_ownerKey.str(), m_encType, &m_lastError);
    return status == FieldCipher::kOk;
}

bool PasswordFormCipher::encipher(RecordBuffer& entry) {
    return run(entry, true);
}

bool PasswordFormCipher::encipherForSave(RecordBuffer& entry, UserInterface& ui) {
    if (encipher(entry))
        return true;
    ui.message({"Error", "Encryption failed: " + std::to_string(m_lastError) + ".", Icon::Hand,
                ButtonOk, ButtonOk});
    // Blanking comes after the message, so the buffer holds no plain text once false is returned.
    blankPasswordFields(passwordFieldsOf(entry));
    return false;
}

bool PasswordFormCipher::decipher(RecordBuffer& entry) {
    return run(entry, false);
}

} // namespace vn
