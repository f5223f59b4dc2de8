/*
 * Encrypts a chosen file into a container through FileContainer, sharing the base wizard's page.
 * run() tries once without replacing anything. When a container already exists, it asks the person
 * and, on Yes, tries again with replaceContainer set.
 */
#include "vault/fileencryption/EncryptionWizard.h"

#include "crypto/files/FileContainer.h"
#include "framework/seams/UserInterface.h"
#include "vault/VaultState.h"

namespace vn {

EncryptionWizard::EncryptionWizard(VaultState& state, QWidget* parent)
    : FileWizardDialog(state,
                       {"Encryption Wizard", "This wizard allows you to securely encrypt a file.",
                        "Which file do you wish to encrypt?",
                        "Delete original file after encrypting"},
                       parent) {
    setObjectName(QStringLiteral("EncryptionWizard"));
}

void EncryptionWizard::browse() {
    const std::optional<std::string> chosen =
        m_state.ui.chooseFile({"Select file to encrypt", enteredPath(), "All Files (*)", false});
    if (chosen) {
        setEnteredPath(*chosen);
    }
}

void EncryptionWizard::run() {
    FileContainer containers(m_state.database.seef(), m_state.clock);
    // replaceContainer starts false, so the first attempt reports an existing container instead of
    // overwriting it.
    EncryptRequest request{enteredPath(), deleteTicked(), false};
    ContainerOutcome outcome;
    {
        BusyCursor busy;
        outcome = containers.encrypt(request);
    }
    // The question comes after the first busy cursor has ended, so the person sees a normal cursor
    // while answering.
    if (outcome.status == ContainerOutcome::Status::ContainerExists) {
        const Button answer = m_state.ui.message(
            {outcome.title, outcome.text, Icon::Question, ButtonYes | ButtonNo, ButtonNo});
        // No, or closing the question, leaves the wizard open with nothing done and no further
        // message.
        if (answer != ButtonYes) {
            return;
        }
        request.replaceContainer = true;
        // Lives to the end of the if block, so it covers only the second attempt and is gone
        // before conclude().
        BusyCursor busy;
        outcome = containers.encrypt(request);
    }
    conclude(outcome);
}

void openEncryptionWizard(VaultState& state, QWidget* parent) {
    EncryptionWizard wizard(state, parent);
    wizard.exec();
}

} // namespace vn
