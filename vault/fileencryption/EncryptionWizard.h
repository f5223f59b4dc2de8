#pragma once

#include "vault/fileencryption/FileWizardDialog.h"

namespace vn {

// "Encryption Wizard": stores a chosen file in "<file>.ENC" and, when ticked, deletes the
// original once the container is complete.
class EncryptionWizard : public FileWizardDialog {
    Q_OBJECT
public:
    EncryptionWizard(VaultState& state, QWidget* parent = nullptr);

protected:
    void browse() override;
    void run() override;
};

// The menu's "Encrypt File": the wizard, modal over parent.
void openEncryptionWizard(VaultState& state, QWidget* parent);

} // namespace vn
