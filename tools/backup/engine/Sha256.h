#pragma once

#include <cstddef>
#include <sodium.h>
#include <string>

namespace vn::backup {

// SHA-256 over a stream of blocks; the digest as 64 lower-case hex digits.
class Sha256 {
public:
    Sha256();
    void add(const void* bytes, std::size_t length);
    std::string hex();

private:
    crypto_hash_sha256_state m_state{};
};

// The digest of a whole file, or blank when it cannot be read; size gets its length.
std::string sha256OfFile(const std::string& path, unsigned long long& size);

} // namespace vn::backup
