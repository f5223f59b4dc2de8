/*
 * Holds the Users table open for one sign-in and runs the security check on a chosen user. open
 * opens the table once, adds the first user if the table is empty, and caches the names in name
 * order. The destructor closes the table only if open opened it. Each failed choice ends in
 * cancel, which clears the shared record buffer.
 */
#include "vault/signin/UserSelection.h"

#include "framework/files/FileManager.h"
#include "vault/signin/SecurityCheck.h"
#include "vault/signin/UserDirectory.h"

namespace vn {

UserSelection::UserSelection(FileManager& users, UserInterface& ui, PasswordPrompt& prompt)
    : m_users(users), m_ui(ui), m_prompt(prompt) {}

UserSelection::~UserSelection() {
    if (m_opened) {
        m_users.close();
    }
}

// A second call reuses the open table but checks the first user and re-reads the names again.
bool UserSelection::open() {
    if (!m_opened) {
        if (m_users.open() != FileLevel::Ok) {
            return false;
        }
        m_opened = true;
    }
    if (user_directory::ensureFirstUser(m_users) != FileLevel::Ok) {
        return false;
    }
    m_names = user_directory::namesInOrder(m_users);
    return !m_names.empty();
}

bool UserSelection::choose(const std::string& name, SelectedUser& out) {
    if (!user_directory::load(m_users, name)) {
        return false;
    }
    return checkLoaded(out);
}

bool UserSelection::chooseStored(std::size_t position, SelectedUser& out) {
    const auto names = user_directory::namesInStoredOrder(m_users, position);
    // Positions count from 1: position 2 needs at least two stored names and picks names[1], and
    // position 0 always fails.
    if (position == 0 || names.size() < position) {
        cancel();
        return false;
    }
    return choose(names[position - 1], out);
}

bool UserSelection::checkLoaded(SelectedUser& out) {
    SecretText typed;
    if (securityCheck(m_users.record(), m_prompt, m_ui, typed) != Response::Completed) {
        cancel();
        return false;
    }
    // The name is read back from the loaded record rather than taken from the argument.
    out.name = std::string(m_users.record().text(m_users.record().field("U_:NAME")));
    out.password = std::move(typed);
    return true;
}

void UserSelection::cancel() {
    m_users.record().clear();
}

} // namespace vn
