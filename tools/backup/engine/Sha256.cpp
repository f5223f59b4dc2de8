/*
 * Streams bytes into a libsodium SHA-256 state and writes the finished digest as hex. sha256OfFile
 * feeds a whole file through it in 64 KiB reads and counts the bytes as it goes.
 */
#include "tools/backup/engine/Sha256.h"

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace vn::backup {

Sha256::Sha256() {
    crypto_hash_sha256_init(&m_state);
}

void Sha256::add(const void* bytes, std::size_t length) {
    crypto_hash_sha256_update(&m_state, static_cast<const unsigned char*>(bytes), length);
}

// Finalizes m_state. sodium_bin2hex also writes a terminating NUL, so the buffer holds 2 × 32 + 1
// = 65 bytes, and pop_back drops that NUL to leave the 64 digits.
std::string Sha256::hex() {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&m_state, digest.data());
    std::string text(2 * digest.size() + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), digest.data(), digest.size());
    text.pop_back();
    return text;
}

std::string sha256OfFile(const std::string& path, unsigned long long& size) {
    size = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    Sha256 sum;
    std::array<char, 64 * 1024> block{};
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        // On a read error the result is blank, but size keeps the bytes counted up to that point.
        if (got < 0) {
            ::close(fd);
            return {};
        }
        if (got == 0)
            break;
        sum.add(block.data(), static_cast<std::size_t>(got));
        size += static_cast<unsigned long long>(got);
    }
    ::close(fd);
    return sum.hex();
}

} // namespace vn::backup
