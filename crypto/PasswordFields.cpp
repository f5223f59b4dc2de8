/*
 * Runs one throwaway FieldCipher per call: init with the owner key and encType in CFB mode,
 * register both fields as enciphered, force one pass in the wanted direction, then kill.
 * blankPasswordFields overwrites both fields with spaces.
 */
#include "crypto/PasswordFields.h"

#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"

#include <algorithm>

namespace vn {

namespace {

int runOnce(PasswordFields fields, std::string_view ownerKey, int encType, bool encrypting,
            int* libraryError) {
    FieldCipher cipher;
    int status = cipher.init(ownerKey, encType, kModeCfb);
    if (status == FieldCipher::kOk) {
        // The flag does not matter here: the forced pass below processes both fields whatever
        // state they are registered in.
        cipher.addField(fields.password, true);
        cipher.addField(fields.confirmPassword, true);
        status = encrypting ? cipher.encrypt(true) : cipher.decrypt(true);
    }
    if (libraryError != nullptr)
        *libraryError = status == FieldCipher::kOk ? 0 : cipher.lastError();
    // Runs whether init succeeded or not.
    cipher.kill();
    return status;
}

} // namespace

int encryptPassword(PasswordFields fields, std::string_view ownerKey, int encType,
                    int* libraryError) {
    return runOnce(fields, ownerKey, encType, true, libraryError);
}

int decryptPassword(PasswordFields fields, std::string_view ownerKey, int encType,
                    int* libraryError) {
    return runOnce(fields, ownerKey, encType, false, libraryError);
}

void blankPasswordFields(PasswordFields fields) {
    std::fill(fields.password.begin(), fields.password.end(), ' ');
    std::fill(fields.confirmPassword.begin(), fields.confirmPassword.end(), ' ');
}

} // namespace vn
