/*
 * Entry points for signing in. The overloads taking VaultState take the Users table, the message
 * seam and the positions store from it, use the Security Check window when no prompt is given, and
 * pass on to the overloads taking the parts. selectUser runs the Select User window.
 * signInStoredUser skips the list and checks the user at a position in stored order, and
 * userButtonNames only reads names.
 */
#include "vault/signin/SignIn.h"

#include "vault/VaultState.h"
#include "vault/signin/SecurityCheckDialog.h"
#include "vault/signin/SelectUserDialog.h"
#include "vault/signin/UserDirectory.h"
#include "vault/signin/UserSelection.h"

namespace vn {

bool selectUser(VaultState& state, QWidget* parent, SelectedUser& out) {
    DialogPasswordPrompt prompt(parent);
    return selectUser(state, parent, prompt, out);
}

bool selectUser(VaultState& state, QWidget* parent, PasswordPrompt& prompt, SelectedUser& out) {
    return selectUser(state.database.users(), state.ui, state.positions, prompt, parent, out);
}

bool selectUser(FileManager& users, UserInterface& ui, IniFile& places, PasswordPrompt& prompt,
                QWidget* parent, SelectedUser& out) {
    UserSelection selection(users, ui, prompt);
    SelectUserDialog dialog(selection, places, parent);
    // When start has already finished the dialog, exec is skipped and result() still tells the
    // outcome.
    if (dialog.start()) {
        dialog.exec();
    }
    if (dialog.result() != QDialog::Accepted) {
        // out is reset so that a failed selection never leaves an earlier user or password in it.
        out = SelectedUser();
        return false;
    }
    out = dialog.takeSelected();
    return true;
}

bool signInStoredUser(VaultState& state, QWidget* parent, std::size_t position, SelectedUser& out) {
    DialogPasswordPrompt prompt(parent);
    return signInStoredUser(state.database.users(), state.ui, prompt, position, out);
}

bool signInStoredUser(FileManager& users, UserInterface& ui, PasswordPrompt& prompt,
                      std::size_t position, SelectedUser& out) {
    UserSelection selection(users, ui, prompt);
    out = SelectedUser();
    if (!selection.open()) {
        // cancel clears the record buffer even though nothing was loaded.
        selection.cancel();
        return false;
    }
    return selection.chooseStored(position, out);
}

std::vector<std::string> userButtonNames(VaultState& state, std::size_t count) {
    return userButtonNames(state.database.users(), count);
}

std::vector<std::string> userButtonNames(FileManager& users, std::size_t count) {
    // The table is opened and closed around the read; if it cannot be opened, no names are
    // returned and close is not called.
    if (users.open() != FileLevel::Ok) {
        return {};
    }
    auto names = user_directory::namesInStoredOrder(users, count);
    users.close();
    return names;
}

} // namespace vn
