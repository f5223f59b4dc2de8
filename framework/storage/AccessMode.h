#pragma once

#include <cstdint>

namespace vn {

// Open modes of record files: the low nibble is the access (0 read-only, 1 write-only, 2 read and
// write), the high nibble what other processes are denied (0x10 all, 0x20 writing, 0x40 nothing).
// The driver honours the access; other processes are never locked out for longer than one write,
// because every file is shared by several programs at once.
inline constexpr std::uint8_t kModeReadOnlyShared = 0x40;
inline constexpr std::uint8_t kModeReadWriteDenyWrite = 0x22;
inline constexpr std::uint8_t kModeReadWriteShared = 0x42;

inline bool isValidAccessMode(std::uint8_t mode) {
    const unsigned access = mode & 0x0FU;
    const unsigned share = mode >> 4U;
    return access <= 2 && share <= 4;
}

inline bool isReadOnlyMode(std::uint8_t mode) {
    return (mode & 0x0FU) == 0;
}

} // namespace vn
