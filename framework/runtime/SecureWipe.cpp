#include "framework/runtime/SecureWipe.h"

#include <sodium.h>

namespace vn {

void wipe(std::string& secret) {
    // The whole capacity: a shorter string may still hold an older, longer secret's tail.
    if (secret.capacity() > 0) {
        secret.resize(secret.capacity());
        sodium_memzero(secret.data(), secret.size());
    }
    secret.clear();
}

SecretText& SecretText::operator=(const SecretText& other) {
    if (this != &other) {
        wipe(m_text);
        m_text = other.m_text;
    }
    return *this;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        wipe(m_text);
        m_text = std::move(other.m_text);
        wipe(other.m_text);
    }
    return *this;
}

} // namespace vn
