#pragma once

#include "framework/forms/WindowRequest.h"
#include "framework/runtime/SecureWipe.h"

#include <string>

namespace vn {

class FileManager;
class PasswordPrompt;
class UserInterface;

// The guards in front of the user form: a change or delete needs the user's own password, and
// the last user can never be deleted.
class UserMaintenance {
public:
    UserMaintenance(FileManager& users, UserInterface& ui, PasswordPrompt& prompt);

    // Reads the named user for change and proves the password. True with the record in the
    // buffer and the proven password in password; false when the form must not open.
    bool beginChange(const std::string& name, SecretText& password);
    // The whole delete request: the last-user rule, the password, "Confirm Delete", the delete
    // with the user's password records.
    Response remove(const std::string& name);

private:
    FileManager& m_users;
    UserInterface& m_ui;
    PasswordPrompt& m_prompt;
};

} // namespace vn
