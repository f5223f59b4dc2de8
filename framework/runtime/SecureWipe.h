#pragma once

#include <string>

namespace vn {

// Overwrites the bytes of a secret before the memory is given back, so that a password does not
// linger in freed memory; then empties the string.
void wipe(std::string& secret);

// A string that wipes itself when it goes away or is replaced.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string text) : m_text(std::move(text)) {}
    SecretText(const SecretText& other) : m_text(other.m_text) {}
    SecretText(SecretText&& other) noexcept : m_text(std::move(other.m_text)) {
        wipe(other.m_text);
    }
    SecretText& operator=(const SecretText& other);
    SecretText& operator=(SecretText&& other) noexcept;
    ~SecretText() { wipe(m_text); }

    const std::string& str() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    bool operator==(const SecretText& other) const { return m_text == other.m_text; }

private:
    std::string m_text;
};

} // namespace vn
