#pragma once

#include <span>
#include <string_view>

namespace vn {

// The two enciphered fields of a password record, as references into its buffer.
struct PasswordFields {
    std::span<char> password;
    std::span<char> confirmPassword;
};

// Any record with `password` and `confirmPassword` character arrays.
template <class Record>
requires requires(Record& record) {
    std::span<char>(record.password);
    std::span<char>(record.confirmPassword);
}
PasswordFields passwordFieldsOf(Record& record) {
    return {std::span<char>(record.password), std::span<char>(record.confirmPassword)};
}

// One-off runs with a cipher object of their own, both fields forced, for code without a
// cipher of its own (import, reports). Return FieldCipher's status: kFailed from encryption
// means the fields may still hold plain text and the record must not be stored.
// libraryError, when given, receives the cipher library's code of a failure (0 otherwise).
[[nodiscard]] int encryptPassword(PasswordFields fields, std::string_view ownerKey, int encType,
                                  int* libraryError = nullptr);
int decryptPassword(PasswordFields fields, std::string_view ownerKey, int encType,
                    int* libraryError = nullptr);

// Fills both fields with blanks, so that no plain password stays behind in a shared buffer.
void blankPasswordFields(PasswordFields fields);

template <class Record>
[[nodiscard]] int encryptPassword(Record& record, std::string_view ownerKey, int encType) {
    return encryptPassword(passwordFieldsOf(record), ownerKey, encType);
}

template <class Record>
int decryptPassword(Record& record, std::string_view ownerKey, int encType) {
    return decryptPassword(passwordFieldsOf(record), ownerKey, encType);
}

} // namespace vn
