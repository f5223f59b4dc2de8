#pragma once

#include "vault/signin/SelectedUser.h"

#include <cstddef>
#include <string>
#include <vector>

class QWidget;

namespace vn {

class FileManager;
class IniFile;
class PasswordPrompt;
class UserInterface;
struct VaultState;

// Lets the person choose a user and prove it ("Select User", then "Security Check" unless the
// user has no password). True with the user in the Users record buffer and in out; false with
// the buffer cleared.
bool selectUser(VaultState& state, QWidget* parent, SelectedUser& out);
bool selectUser(VaultState& state, QWidget* parent, PasswordPrompt& prompt, SelectedUser& out);
// The same on its parts: the Users table, the message seam and the window-position store.
bool selectUser(FileManager& users, UserInterface& ui, IniFile& places, PasswordPrompt& prompt,
                QWidget* parent, SelectedUser& out);

// The main window's user buttons: the user at position (1 to 3) in stored order, proved by
// "Security Check". False with the buffer cleared when there is no such user or the check fails.
bool signInStoredUser(VaultState& state, QWidget* parent, std::size_t position, SelectedUser& out);
bool signInStoredUser(FileManager& users, UserInterface& ui, PasswordPrompt& prompt,
                      std::size_t position, SelectedUser& out);

// The names for the user buttons: the first count users in stored order. The Users record
// buffer is left as it was.
std::vector<std::string> userButtonNames(VaultState& state, std::size_t count = 3);
std::vector<std::string> userButtonNames(FileManager& users, std::size_t count = 3);

} // namespace vn
