/*
 * Decrypts a container that the person chooses, using the base wizard's path entry and check box.
 * browse() fills the entry from a file chooser filtered to *.ENC files. run() hands the path and
 * the deletion flag to FileContainer, which asks back through a callback where to save the result.
 * conclude() then reports the outcome.
 */
#include "vault/fileencryption/DecryptionWizard.h"

#include "crypto/files/FileContainer.h"
#include "framework/seams/UserInterface.h"
#include "vault/VaultState.h"

#include <QApplication>

namespace vn {

DecryptionWizard::DecryptionWizard(VaultState& state, QWidget* parent)
    : FileWizardDialog(state,
                       {"Decryption Wizard", "This wizard allows you to securely decrypt a file.",
                        "Which file do you wish to decrypt?",
                        "Delete encrypted copy after decrypting"},
                       parent) {
    setObjectName(QStringLiteral("DecryptionWizard"));
}

void DecryptionWizard::browse() {
    const std::optional<std::string> chosen = m_state.ui.chooseFile(
        {"Select file to decrypt", enteredPath(), "Encrypted Files (*.ENC)", false});
    // A cancelled chooser leaves the entry as it was.
    if (chosen) {
        setEnteredPath(*chosen);
    }
}

void DecryptionWizard::run() {
    FileContainer containers(m_state.database.seef(), m_state.clock);
    // The save dialog is a question to the person: the busy cursor steps aside for it.
    auto chooseTarget = [this](const std::string& proposed) {
        // The callback runs while BusyCursor below holds the wait cursor, so it pops that cursor
        // for the save dialog and pushes it again afterwards. This keeps the override stack
        // balanced for BusyCursor's destructor.
        QApplication::restoreOverrideCursor();
        std::optional<std::string> chosen =
            m_state.ui.chooseFile({"Save as..", proposed, "All Files (*)", true});
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return chosen;
    };
    ContainerOutcome outcome;
    {
        // The inner block ends the busy cursor before conclude() shows any message.
        BusyCursor busy;
        outcome = containers.decrypt({enteredPath(), deleteTicked()}, chooseTarget);
    }
    conclude(outcome);
}

void openDecryptionWizard(VaultState& state, QWidget* parent) {
    DecryptionWizard wizard(state, parent);
    wizard.exec();
}

} // namespace vn
