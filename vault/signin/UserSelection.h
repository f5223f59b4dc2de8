#pragma once

#include "framework/files/FileLevel.h"
#include "vault/signin/SelectedUser.h"

#include <string>
#include <vector>

namespace vn {

class FileManager;
class PasswordPrompt;
class UserInterface;

// The rules of choosing a user: the automatic first user, the password check of the chosen one,
// and the Users record buffer that holds the chosen user afterwards and is cleared on a
// cancelled or failed choice.
class UserSelection {
public:
    UserSelection(FileManager& users, UserInterface& ui, PasswordPrompt& prompt);
    ~UserSelection();
    UserSelection(const UserSelection&) = delete;
    UserSelection& operator=(const UserSelection&) = delete;

    // Opens the Users table and adds the automatic first user to an empty one. False when the
    // table cannot be used (already reported).
    bool open();
    const std::vector<std::string>& names() const { return m_names; }
    // With exactly one user the choice is made without waiting for the person.
    bool choosesAtOnce() const { return m_names.size() == 1; }

    // The person picked a user: true when it is chosen (the buffer holds it, out is filled);
    // false leaves the buffer cleared for another pick.
    bool choose(const std::string& name, SelectedUser& out);
    // The first, second, ... user in stored order, for the main window's user buttons.
    bool chooseStored(std::size_t position, SelectedUser& out);
    void cancel();

private:
    bool checkLoaded(SelectedUser& out);

    FileManager& m_users;
    UserInterface& m_ui;
    PasswordPrompt& m_prompt;
    bool m_opened = false;
    std::vector<std::string> m_names;
};

} // namespace vn
