#pragma once

#include "crypto/CipherContext.h"
#include "crypto/binding/AlgorithmTable.h"
#include "crypto/binding/CipherEngine.h"

#include <array>
#include <cstddef>
#include <memory>

namespace vn {

// The library's side of a context. The derived key and IV live here and nowhere else; the
// engine only looks at them. Crypto++ wipes its own key schedules when the engine goes.
struct CipherContext::State {
    int algorithm = 0;
    int mode = 0;
    int keyRounds = 1;
    std::unique_ptr<CipherEngine> engine;
    std::array<unsigned char, kMaxCipherKeySize> key{};
    std::size_t keySize = 0;
    bool keyInstalled = false;
    std::array<unsigned char, kMaxIvSize> iv{};
    std::size_t ivSize = 0;
    bool ivInstalled = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();
};

} // namespace vn
