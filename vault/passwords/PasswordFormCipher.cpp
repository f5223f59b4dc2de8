#include "vault/passwords/PasswordFormCipher.h"

#include "crypto/AccountPasswordFields.h"
#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"
#include "framework/storage/RecordBuffer.h"

#include <algorithm>

namespace vn {

bool PasswordFormCipher::run(RecordBuffer& entry, bool enciphering) {
    const PasswordFields fields = passwordFieldsOf(entry);
    FieldCipher cipher;
    if (cipher.init(m_ownerKey.str(), kCipherBlowfish, kModeCfb) != FieldCipher::kOk) {
        m_lastError = cipher.lastError();
        return false;
    }
    // Registered in the state they are in now, so that the run below converts both.
    cipher.addField(fields.password, !enciphering);
    cipher.addField(fields.confirmPassword, !enciphering);
    cipher.setMethod(m_encType);
    const int status = enciphering ? cipher.encrypt(false) : cipher.decrypt(false);
    m_lastError = status == FieldCipher::kOk ? 0 : cipher.lastError();
    cipher.kill();
    return status == FieldCipher::kOk;
}

bool PasswordFormCipher::encipher(RecordBuffer& entry) {
    return run(entry, true);
}

bool PasswordFormCipher::decipher(RecordBuffer& entry) {
    return run(entry, false);
}

void blankPasswordFields(RecordBuffer& entry) {
    const PasswordFields fields = passwordFieldsOf(entry);
    std::fill(fields.password.begin(), fields.password.end(), ' ');
    std::fill(fields.confirmPassword.begin(), fields.confirmPassword.end(), ' ');
}

} // namespace vn
