// Any stored 128-byte password fields deciphered with every database cipher (and with values
// no database holds), under any key. Deciphering arbitrary bytes must never crash, must report
// every failure as a failure with the library's code, must leave the fields untouched when it
// fails, and when it succeeds enciphering the result must give back the stored bytes exactly;
// each field deciphers on its own, whatever the other one holds.
#include "FuzzSupport.h"
#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"

#include <algorithm>
#include <array>

namespace {

using vn::fuzz::FuzzInput;

constexpr std::size_t kFieldWidth = 128;
using Field = std::array<char, kFieldWidth>;

struct Record {
    Field password{};
    Field confirmPassword{};
};

// The field cipher measures the key without trailing blanks, the library takes it whole: a key
// passes when both accept it (8 to 128 characters).
bool keyInRange(std::string_view key) {
    const std::size_t last = key.find_last_not_of(' ');
    const std::size_t length = last == std::string_view::npos ? 0 : last + 1;
    return length >= 8 && key.size() <= 128;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    // -1 to 8: the six ciphers, "no cipher" and values outside the table.
    const int encType = input.byte() % 10 - 1;
    const std::string key(input.text(140));
    Record stored;
    const std::string_view fieldBytes = input.take(2 * kFieldWidth);
    std::copy_n(fieldBytes.begin(), std::min(fieldBytes.size(), kFieldWidth),
                stored.password.begin());
    if (fieldBytes.size() > kFieldWidth)
        std::copy(fieldBytes.begin() + kFieldWidth, fieldBytes.end(),
                  stored.confirmPassword.begin());

    Record record = stored;
    int libraryError = 12345;
    const int status =
        vn::decryptPassword(vn::passwordFieldsOf(record), key, encType, &libraryError);
    VN_FUZZ_CHECK(status == vn::FieldCipher::kOk || status == vn::FieldCipher::kFailed);
    VN_FUZZ_CHECK((status == vn::FieldCipher::kOk) == (libraryError == 0));

    const bool knownCipher = encType >= vn::kCipherBlowfish && encType <= vn::kCipherLast;
    if (encType == vn::kCipherNormal) {
        VN_FUZZ_CHECK(status == vn::FieldCipher::kOk);
    } else {
        VN_FUZZ_CHECK((status == vn::FieldCipher::kOk) == (knownCipher && keyInRange(key)));
    }
    if (status != vn::FieldCipher::kOk || encType == vn::kCipherNormal) {
        VN_FUZZ_CHECK(record.password == stored.password);
        VN_FUZZ_CHECK(record.confirmPassword == stored.confirmPassword);
        return 0;
    }

    // Each field on its own: the password beside a different confirmation deciphers the same.
    Record alone{stored.password, stored.password};
    std::reverse(alone.confirmPassword.begin(), alone.confirmPassword.end());
    VN_FUZZ_CHECK(vn::decryptPassword(vn::passwordFieldsOf(alone), key, encType) ==
                  vn::FieldCipher::kOk);
    VN_FUZZ_CHECK(alone.password == record.password);

    // Enciphered again, the deciphered fields are the stored bytes.
    Record again = record;
    VN_FUZZ_CHECK(vn::encryptPassword(vn::passwordFieldsOf(again), key, encType) ==
                  vn::FieldCipher::kOk);
    VN_FUZZ_CHECK(again.password == stored.password);
    VN_FUZZ_CHECK(again.confirmPassword == stored.confirmPassword);

    // A cipher object of its own leaves deciphered fields alone unless forced.
    Record kept = record;
    vn::FieldCipher cipher;
    VN_FUZZ_CHECK(cipher.init(key, encType, vn::kModeCfb) == vn::FieldCipher::kOk);
    cipher.addField(kept.password, false);
    cipher.addField(kept.confirmPassword, false);
    VN_FUZZ_CHECK(cipher.decrypt(false) == vn::FieldCipher::kOk);
    VN_FUZZ_CHECK(kept.password == record.password);
    VN_FUZZ_CHECK(kept.confirmPassword == record.confirmPassword);
    cipher.kill();
    return 0;
}
