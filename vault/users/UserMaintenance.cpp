/*
 * Runs the guards before the user form on the shared users file manager. Each path loads the named
 * user into the record buffer and proves the password through securityCheck, and clears the buffer
 * whenever it refuses, so no user is left read after a refusal.
 */
#include "vault/users/UserMaintenance.h"

#include "framework/files/FileManager.h"
#include "framework/forms/FormController.h"
#include "framework/seams/UserInterface.h"
#include "vault/signin/SecurityCheck.h"
#include "vault/signin/UserDirectory.h"

namespace vn {

UserMaintenance::UserMaintenance(FileManager& users, UserInterface& ui, PasswordPrompt& prompt)
    : m_users(users), m_ui(ui), m_prompt(prompt) {}

bool UserMaintenance::beginChange(const std::string& name, SecretText& password) {
    if (!user_directory::load(m_users, name, true)) {
        return false;
    }
    if (securityCheck(m_users.record(), m_prompt, m_ui, password) != Response::Completed) {
        m_users.record().clear();
        return false;
    }
    return true;
}

Response UserMaintenance::remove(const std::string& name) {
    // Checked before loading, so with one user nothing is read and no password is asked.
    if (user_directory::count(m_users) <= 1) {
        m_ui.message({"Cannot Delete", "You must have at least one user.", Icon::Exclamation,
                      ButtonOk, ButtonOk});
        return Response::Cancelled;
    }
    if (!user_directory::load(m_users, name)) {
        return Response::Cancelled;
    }
    SecretText proven;
    if (securityCheck(m_users.record(), m_prompt, m_ui, proven) != Response::Completed) {
        m_users.record().clear();
        return Response::Cancelled;
    }
    // The buffer is cleared after the delete form whatever its response.
    FormController form(m_users, Request::Delete);
    const Response response = form.open().response;
    m_users.record().clear();
    return response;
}

} // namespace vn
