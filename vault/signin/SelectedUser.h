#pragma once

#include "framework/runtime/SecureWipe.h"

#include <string>

namespace vn {

// The outcome of a successful sign-in: whose records the caller works on, and the password that
// proved it (the no-password text for a user without one), wiped when the caller lets it go.
struct SelectedUser {
    std::string name;
    SecretText password;
};

} // namespace vn
