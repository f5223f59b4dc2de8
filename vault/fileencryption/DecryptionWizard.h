#pragma once

#include "vault/fileencryption/FileWizardDialog.h"

namespace vn {

// "Decryption Wizard": writes the file of a container back and, when ticked, deletes the
// container once the file is complete.
class DecryptionWizard : public FileWizardDialog {
    Q_OBJECT
public:
    DecryptionWizard(VaultState& state, QWidget* parent = nullptr);

protected:
    void browse() override;
    void run() override;
};

// The menu's "Decrypt File": the wizard, modal over parent.
void openDecryptionWizard(VaultState& state, QWidget* parent);

} // namespace vn
