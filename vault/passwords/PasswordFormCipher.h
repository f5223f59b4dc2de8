#pragma once

#include "framework/runtime/SecureWipe.h"

namespace vn {

class RecordBuffer;
class UserInterface;

// Enciphers and deciphers the two password fields of a Passwords record in place, with the
// database owner key and the cipher of the settings.
class PasswordFormCipher {
public:
    PasswordFormCipher(const SecretText& ownerKey, int encType)
        : m_ownerKey(ownerKey), m_encType(encType) {}

    // True when done; otherwise lastError() holds the cipher library's code and the fields
    // must not be stored as they are.
    [[nodiscard]] bool encipher(RecordBuffer& entry);
    [[nodiscard]] bool decipher(RecordBuffer& entry);
    // Enciphers before a save; on failure tells the user, blanks both fields (they may hold
    // plain text or half-converted bytes) and answers false, so that nothing is stored.
    [[nodiscard]] bool encipherForSave(RecordBuffer& entry, UserInterface& ui);
    int lastError() const { return m_lastError; }

private:
    bool run(RecordBuffer& entry, bool enciphering);

    SecretText m_ownerKey;
    int m_encType;
    int m_lastError = 0;
};

} // namespace vn
