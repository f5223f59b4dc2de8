#pragma once

#include "framework/forms/WindowRequest.h"
#include "framework/runtime/SecureWipe.h"

namespace vn {

class PasswordPrompt;
class RecordBuffer;
class UserInterface;

// Proves the person may act as the user in the record: one attempt, no lock-out. A user
// without a password passes at once. On completed, typed holds the password that was entered
// (the no-password text for a user without one); otherwise it is empty.
Response securityCheck(const RecordBuffer& user, PasswordPrompt& prompt, UserInterface& ui,
                       SecretText& typed);

} // namespace vn
