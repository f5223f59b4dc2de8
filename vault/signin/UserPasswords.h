#pragma once

#include "framework/runtime/Utf8.h"

#include <string>
#include <string_view>

namespace vn {

class RecordBuffer;

// The stored password that means "ask for no password"; kept as it is, letter case significant.
inline constexpr std::string_view kNoPassword = "Jjh Tuathvwq";

// User passwords are never stored: U_:PASSWORD holds an Argon2id verifier of the password and
// U_:CONFIRMPASSWORD one of the password in upper case, so that a password typed in the wrong
// letter case can be told apart from a wrong one. The no-password text is stored in both as it
// is.

enum class PasswordMatch { Exact, CaseDiffers, Wrong };

// The user record needs no password.
bool needsNoPassword(const RecordBuffer& user);
// Compares a typed password (trailing blanks ignored) with the user's stored one.
PasswordMatch checkPassword(const RecordBuffer& user, std::string_view typed);
// Stores the password's verifiers (or the no-password text) in the record. False when the
// verifiers could not be made; the record is then unchanged.
bool storePassword(RecordBuffer& user, std::string_view password);

// Letters a-z raised to A-Z; other bytes as they are.
std::string upperCase(std::string_view text);

} // namespace vn
