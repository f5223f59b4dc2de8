#include "crypto/PasswordFields.h"

#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"

namespace vn {

namespace {

int runOnce(PasswordFields fields, std::string_view ownerKey, int encType, bool encrypting) {
    FieldCipher cipher;
    if (cipher.init(ownerKey, encType, kModeCfb) != FieldCipher::kOk)
        return FieldCipher::kFailed;
    cipher.addField(fields.password, true);
    cipher.addField(fields.confirmPassword, true);
    const int status = encrypting ? cipher.encrypt(true) : cipher.decrypt(true);
    cipher.kill();
    return status;
}

} // namespace

int encryptPassword(PasswordFields fields, std::string_view ownerKey, int encType) {
    return runOnce(fields, ownerKey, encType, true);
}

int decryptPassword(PasswordFields fields, std::string_view ownerKey, int encType) {
    return runOnce(fields, ownerKey, encType, false);
}

} // namespace vn
