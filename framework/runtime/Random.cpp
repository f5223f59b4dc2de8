/*
 * Hands out evenly spread integers from libsodium's random source, initialising the library once
 * per process and aborting if that fails.
 */
#include "framework/runtime/Random.h"

#include <cstdint>
#include <cstdlib>
#include <sodium.h>
#include <utility>

namespace vn {
namespace {

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        std::abort(); // no cryptographic source: nothing random may be handed out
}

// Bounds that fit in 32 bits use randombytes_uniform. Wider ones reject 64-bit draws at or above
// the largest multiple of bound.
std::uint64_t uniformBelow(std::uint64_t bound) {
    if (bound <= UINT32_MAX)
        return randombytes_uniform(static_cast<std::uint32_t>(bound));
    // Rejection sampling keeps wide ranges free of modulo bias.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t draw = 0;
    do {
        randombytes_buf(&draw, sizeof draw);
    } while (draw >= limit);
    return draw % bound;
}

} // namespace

long long randomBetween(long long low, long long high) {
    ensureSodium();
    if (low > high)
        std::swap(low, high);
    // Unsigned subtraction avoids signed overflow: -5 to 5 gives span 10, and a draw of 0 to 10 is
    // added to -5. For the full range span + 1 would wrap to 0, so raw bits are used.
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    if (span == UINT64_MAX) {
        std::uint64_t draw = 0;
        randombytes_buf(&draw, sizeof draw);
        return static_cast<long long>(draw);
    }
    return static_cast<long long>(static_cast<std::uint64_t>(low) + uniformBelow(span + 1));
}

} // namespace vn
