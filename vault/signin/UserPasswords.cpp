/*
 * Checks and stores user passwords in libsodium's Argon2id string format. A second verifier of the
 * upper-cased password lets a case-only mismatch be reported. Records without the verifier prefix
 * are compared as plain text, and the no-password text is kept as it is in both fields.
 * checkPassword and storePassword trim trailing blanks the same way, so what is stored and what is
 * typed are compared on equal terms.
 */
#include "vault/signin/UserPasswords.h"

#include "framework/runtime/SecureWipe.h"
#include "framework/storage/RecordBuffer.h"

#include <sodium.h>

namespace vn {
namespace {

constexpr std::string_view kVerifierPrefix = "$argon2id$";

// The prefix alone tells a libsodium verifier apart from plain stored text.
bool isVerifier(std::string_view stored) {
    return stored.starts_with(kVerifierPrefix);
}

bool matches(std::string_view stored, std::string_view typed) {
    if (!isVerifier(stored)) {
        // A record written before verifiers were used: its password is there as it was typed.
        return stored == typed;
    }
    const std::string verifier(stored);
    // crypto_pwhash_str_verify needs a NUL-terminated verifier, hence the copy into std::string;
    // it returns 0 on a match.
    return crypto_pwhash_str_verify(verifier.c_str(), typed.data(), typed.size()) == 0;
}

bool makeVerifier(std::string_view password, std::string& out) {
    // sodium_init may be called repeatedly; a negative result means the library could not start,
    // so no verifier is made.
    if (sodium_init() < 0) {
        return false;
    }
    char text[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(text, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return false;
    }
    out = text;
    return true;
}

} // namespace

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        // Only ASCII a-z change; the bytes of a non-ASCII UTF-8 letter are left alone, so such
        // letters never count as a case-only difference.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool needsNoPassword(const RecordBuffer& user) {
    return user.text(user.field("U_:PASSWORD")) == kNoPassword;
}

PasswordMatch checkPassword(const RecordBuffer& user, std::string_view typed) {
    const std::string_view password = withoutTrailingBlanks(typed);
    const std::string_view stored = user.text(user.field("U_:PASSWORD"));
    if (stored == kNoPassword) {
        // Stored as it is: the same words in another case are not it.
        if (password == kNoPassword) {
            return PasswordMatch::Exact;
        }
        // The upper-cased typed text is held in SecretText so that it is wiped when dropped.
        SecretText upper(upperCase(password));
        return upper.str() == upperCase(kNoPassword) ? PasswordMatch::CaseDiffers
                                                     : PasswordMatch::Wrong;
    }
    if (matches(stored, password)) {
        return PasswordMatch::Exact;
    }
    SecretText upper(upperCase(password));
    const std::string_view storedUpper = user.text(user.field("U_:CONFIRMPASSWORD"));
    // With a verifier, the upper-cased typed password is checked against the upper-case verifier;
    // for a plain-text record both sides are upper-cased here. For example, with a verifier of
    // Secret stored and sECRET typed, the exact check fails, then SECRET matches the upper
    // verifier, giving CaseDiffers.
    const bool caseOnly = isVerifier(stored)
                              ? isVerifier(storedUpper) && matches(storedUpper, upper.str())
                              : upperCase(stored) == upper.str();
    return caseOnly ? PasswordMatch::CaseDiffers : PasswordMatch::Wrong;
}

bool storePassword(RecordBuffer& user, std::string_view password) {
    const std::string_view kept = withoutTrailingBlanks(password);
    const int exactField = user.field("U_:PASSWORD");
    const int upperField = user.field("U_:CONFIRMPASSWORD");
    if (kept == kNoPassword) {
        user.setText(exactField, kNoPassword);
        user.setText(upperField, kNoPassword);
        return true;
    }
    std::string exact, upper;
    SecretText upperPassword(upperCase(kept));
    // Both verifiers are made before anything is written, so a failure leaves both fields
    // unchanged.
    if (!makeVerifier(kept, exact) || !makeVerifier(upperPassword.str(), upper)) {
        return false;
    }
    user.setText(exactField, exact);
    user.setText(upperField, upper);
    return true;
}

} // namespace vn
