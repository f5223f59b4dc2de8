#pragma once

class QWidget;

namespace vn {

struct VaultState;

// The options window's two database jobs, each on a thread of its own behind a progress window,
// their results told through the program's messages.

// `ConvertEncryptionType`: from oldCipher to newCipher; the program's cipher and settings
// follow what is stored afterwards. False when the cipher was not changed.
bool convertEncryptionType(VaultState& state, QWidget* parent, int oldCipher, int newCipher);

// "Validate database".
void runDatabaseValidation(VaultState& state, QWidget* parent);

} // namespace vn
