#pragma once

#include "framework/forms/WindowRequest.h"

#include <string>

class QWidget;

namespace vn {

struct PasswordServices;

// Runs "New Password Account" for the user modally; the Passwords record buffer holds the new
// entry afterwards when it was added.
Response runNewAccountWizard(const PasswordServices& services, const std::string& user,
                             QWidget* parent);

} // namespace vn
