#pragma once

#include <memory>

namespace vn {

// One encrypt or decrypt run's working area: the cipher, its key schedule and the key and IV
// copies. Empty until the library sets it up; whatever it holds is wiped when it is released
// or destroyed, whichever comes first.
class CipherContext {
public:
    struct State; // the library's own layout

    CipherContext();
    ~CipherContext();
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;

    std::unique_ptr<State>& state() { return m_state; }

private:
    std::unique_ptr<State> m_state;
};

} // namespace vn
