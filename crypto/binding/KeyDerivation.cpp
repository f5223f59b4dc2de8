/*
 * Derives a cipher key by iterated SHA-512. The first digest covers the label, one algorithm byte
 * and the key text. Each further round hashes the previous digest with the text again, and the
 * leading out.size() bytes are kept.
 */
#include "crypto/binding/KeyDerivation.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cryptopp/sha.h>
#include <sodium.h>
#include <string_view>

namespace vn {

namespace {
constexpr std::string_view kLabel = "varnolt field key";
}

void deriveCipherKey(int algorithm, std::string_view keyText, int rounds,
                     std::span<unsigned char> out) {
    assert(out.size() <= CryptoPP::SHA512::DIGESTSIZE);
    CryptoPP::SHA512 hash;
    std::array<CryptoPP::byte, CryptoPP::SHA512::DIGESTSIZE> digest{};
    const auto text = reinterpret_cast<const CryptoPP::byte*>(keyText.data());
    // Only the low byte of the algorithm id enters the hash.
    const auto id = static_cast<CryptoPP::byte>(algorithm);

    hash.Update(reinterpret_cast<const CryptoPP::byte*>(kLabel.data()), kLabel.size());
    hash.Update(&id, 1);
    hash.Update(text, keyText.size());
    hash.Final(digest.data());
    // With rounds of 1 or less the loop is skipped. Final restarts the hash, so each round begins
    // from an empty state.
    for (int round = 1; round < rounds; ++round) {
        hash.Update(digest.data(), digest.size());
        hash.Update(text, keyText.size());
        hash.Final(digest.data());
    }
    std::copy_n(digest.begin(), out.size(), out.begin());
    // Wipes the whole digest, including the bytes past out.size() that were never copied.
    sodium_memzero(digest.data(), digest.size());
}

} // namespace vn
