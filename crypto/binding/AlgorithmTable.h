#pragma once

#include "crypto/CipherLibrary.h"

namespace vn {

// Accepted length of the key text, the same for every algorithm: the text is derived into the
// cipher's own key, so any length in range suits all of them, the 64-character owner key among
// them. Shorter keys are refused rather than stretched.
inline constexpr int kMinKeyTextSize = 8;
inline constexpr int kMaxKeyTextSize = 128;

// Derived keys and IVs never exceed this many bytes.
inline constexpr int kMaxCipherKeySize = 64;
inline constexpr int kMaxIvSize = 64;

struct AlgorithmSpec {
    int algorithm;
    int mode;          // the one mode the algorithm runs in
    int blockSize;     // 1 for a stream cipher
    int cipherKeySize; // bytes of derived key the cipher takes
    int ivSize;        // bytes; 0 for a stream cipher
};

// The algorithm's row, or nullptr when the library has no such algorithm.
const AlgorithmSpec* findAlgorithmSpec(int algorithm);
CipherInfo capabilityRecord(const AlgorithmSpec& spec);

} // namespace vn
