#pragma once

#include "framework/runtime/SecureWipe.h"

#include <optional>

namespace vn {

// Asks the person for a password: the "Security Check" window on screen, a script in tests.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // What was typed, or nothing when the person cancelled.
    virtual std::optional<SecretText> askPassword() = 0;
};

} // namespace vn
