/*
 * Send and Receive share run. The file dialog fixes the sync file's physical name, the user is
 * chosen with the password check, and then the engine sends or merges entries while the progress
 * window shows. A cancelled file or user choice ends with no outcome before the engine is called.
 * The engine gets the user only through Party, and the Users record buffer is cleared right after
 * the choice, whether or not it succeeded.
 */
#include "vault/sync/SyncProcedures.h"

#include "framework/files/FileManager.h"
#include "framework/seams/UserInterface.h"
#include "vault/VaultState.h"
#include "vault/signin/SecurityCheckDialog.h"
#include "vault/signin/SignIn.h"
#include "vault/sync/SyncProgressWindow.h"

#include <QDir>

namespace vn {
namespace {

constexpr const char* kFilter = "Synchronization Files (*.SYN *.syn)";

enum class Direction { Send, Receive };

// The file dialog, on the synchronisation file's name, which takes the choice; the current
// folder is the data folder before and after.
std::optional<std::string> chooseSyncFile(VaultState& state, Direction direction) {
    FileManager& syncFile = state.database.syncFile();
    const QString folder = QDir::currentPath();
    const std::optional<std::string> chosen = state.ui.chooseFile(
        {direction == Direction::Send ? "File to Send to..." : "File to Receive from...",
         syncFile.setup().physicalName, kFilter, direction == Direction::Send});
    // The dialog may move the current folder; restoring it keeps the data files' relative names
    // pointing into the data folder.
    QDir::setCurrent(folder);
    // Cancelling, or a name of only spaces, gives nothing and leaves the physical name as it was.
    if (!chosen || chosen->find_first_not_of(' ') == std::string::npos)
        return std::nullopt;
    // The name stored as the physical name and the one returned are the same path from
    // syncFilePath.
    const std::string path = sync::syncFilePath(*chosen);
    syncFile.setPhysicalName(path);
    return path;
}

std::optional<sync::Outcome> run(VaultState& state, QWidget* parent, const SyncWindowSeams& seams,
                                 Direction direction) {
    const std::optional<std::string> file = chooseSyncFile(state, direction);
    if (!file)
        return std::nullopt;
    SelectedUser user;
    DialogPasswordPrompt dialogPrompt(parent);
    // A prompt set in seams takes the place of the Security Check dialog built here on parent.
    PasswordPrompt& prompt = seams.prompt != nullptr ? *seams.prompt : dialogPrompt;
    const bool chosen = selectUser(state, parent, prompt, user);
    state.database.users().record().clear();
    if (!chosen)
        return std::nullopt;

    sync::Party party{user.name, user.password};
    sync::Services services{state.database, state.driver, state.ui};
    SyncProgressWindow progress(parent);
    // The hook runs before the engine starts, so it can connect to the window before the first
    // entry.
    if (seams.watchProgress)
        seams.watchProgress(progress);
    sync::Outcome outcome = direction == Direction::Send
                                ? sync::sendEntries(services, *file, party, progress)
                                : sync::receiveEntries(services, *file, party, progress);
    // Cancel does not close the window, so this hide is what takes it away once the run has ended.
    progress.hide();
    return outcome;
}

} // namespace

std::optional<sync::Outcome> SyncSend(VaultState& state, QWidget* parent,
                                      const SyncWindowSeams& seams) {
    return run(state, parent, seams, Direction::Send);
}

std::optional<sync::Outcome> SyncReceive(VaultState& state, QWidget* parent,
                                         const SyncWindowSeams& seams) {
    return run(state, parent, seams, Direction::Receive);
}

} // namespace vn
