#include "vault/passwords/PasswordFormCipher.h"

#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "framework/storage/RecordBuffer.h"

namespace vn {

bool PasswordFormCipher::run(RecordBuffer& entry, bool enciphering) {
    const PasswordFields fields = passwordFieldsOf(entry);
    const int status = enciphering
                           ? encryptPassword(fields, m_ownerKey.str(), m_encType, &m_lastError)
                           : decryptPassword(fields, m_ownerKey.str(), m_encType, &m_lastError);
    return status == FieldCipher::kOk;
}

bool PasswordFormCipher::encipher(RecordBuffer& entry) {
    return run(entry, true);
}

bool PasswordFormCipher::decipher(RecordBuffer& entry) {
    return run(entry, false);
}

} // namespace vn
