#include "crypto/binding/AlgorithmTable.h"

#include "crypto/CipherIds.h"

#include <array>

namespace vn {

namespace {

// Cipher keys at the strongest size each cipher takes: Blowfish 448 bits, three-key Triple DES,
// the SHA-1 block for MDC, 128 bits for RC4 and SAFER-SK.
constexpr std::array<AlgorithmSpec, 6> kAlgorithms{{
    {kCipherBlowfish, kModeCfb, 8, 56, 8},
    {kCipherTripleDes, kModeCfb, 8, 24, 8},
    {kCipherDes, kModeCfb, 8, 8, 8},
    {kCipherMdcShs, kModeCfb, 20, 64, 20},
    {kCipherRc4, kModeStream, 1, 16, 0},
    {kCipherSafer, kModeCfb, 8, 16, 8},
}};

static_assert([] {
    for (const AlgorithmSpec& spec : kAlgorithms) {
        if (spec.cipherKeySize > kMaxCipherKeySize || spec.ivSize > kMaxIvSize)
            return false;
    }
    return true;
}());

} // namespace

const AlgorithmSpec* findAlgorithmSpec(int algorithm) {
    for (const AlgorithmSpec& spec : kAlgorithms) {
        if (spec.algorithm == algorithm)
            return &spec;
    }
    return nullptr;
}

CipherInfo capabilityRecord(const AlgorithmSpec& spec) {
    CipherInfo info;
    info.algorithm = static_cast<std::uint8_t>(spec.algorithm);
    info.mode = static_cast<std::uint8_t>(spec.mode);
    info.blockSize = spec.blockSize;
    info.minKeySize = kMinKeyTextSize;
    info.keySize = spec.cipherKeySize;
    info.maxKeySize = kMaxKeyTextSize;
    info.minIvSize = spec.ivSize;
    info.ivSize = spec.ivSize;
    info.maxIvSize = spec.ivSize;
    return info;
}

} // namespace vn
