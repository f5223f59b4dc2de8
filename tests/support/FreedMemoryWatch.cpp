/*
 * Replaces the global operator delete so that each block freed through it is scanned for one armed
 * secret before it goes back to free. The watch object and the replaced deletes share only the
 * globals below: construction copies the secret into a fixed buffer, resets the count and arms the
 * scan, and destruction disarms it and zeroes the copy. unwipedBlocks reads the count the scans
 * have added to.
 */
#include "support/FreedMemoryWatch.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace vn::test {
namespace {

// Plain storage, so that the watch itself allocates nothing while it is armed.
constexpr std::size_t kMaxSecret = 256;
char g_secret[kMaxSecret];
std::size_t g_secretLength = 0;
std::atomic<bool> g_armed{false};
std::atomic<int> g_found{0};

void inspect(void* block) {
    if (block == nullptr || !g_armed.load(std::memory_order_relaxed)) {
        return;
    }
    // The usable size can exceed what was asked for, so the scan also covers the slack bytes at
    // the block's end.
    const std::size_t size = malloc_usable_size(block);
    if (size >= g_secretLength && memmem(block, size, g_secret, g_secretLength) != nullptr) {
        g_found.fetch_add(1);
    }
}

} // namespace

FreedMemoryWatch::FreedMemoryWatch(std::string_view secret) {
    // A secret longer than 256 bytes is matched on its first 256 bytes only.
    g_secretLength = std::min(secret.size(), kMaxSecret);
    std::memcpy(g_secret, secret.data(), g_secretLength);
    g_found = 0;
    // An empty secret leaves the watch disarmed, so memmem is never asked to find zero bytes.
    g_armed = g_secretLength > 0;
}

FreedMemoryWatch::~FreedMemoryWatch() {
    g_armed = false;
    std::memset(g_secret, 0, sizeof g_secret);
}

int FreedMemoryWatch::unwipedBlocks() const {
    return g_found.load();
}

} // namespace vn::test

// Every other form of operator delete of the standard library ends in this one.
void operator delete(void* block) noexcept {
    vn::test::inspect(block);
    std::free(block);
}

void operator delete[](void* block) noexcept {
    vn::test::inspect(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    vn::test::inspect(block);
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    vn::test::inspect(block);
    std::free(block);
}
