#pragma once

#include "framework/storage/AccessMode.h"
#include "framework/storage/FileKey.h"
#include "framework/storage/TableDescription.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vn {

inline constexpr std::size_t kKeyDescriptionWidth = 80;
inline constexpr int kLockRecoverSeconds = 10;

// How one table is reached: what the data model declares for it.
struct FileManagerSetup {
    TableDescriptionPtr description;
    std::string physicalName; // "VN_DATA\!Users"; may change while the table is closed
    FileKey key = FileKey::none();
    std::string label;       // short name: "Passwords"
    std::string displayName; // shown in messages: "Passwords [Passwords]"
    std::uint8_t openMode = kModeReadWriteShared;
    bool createIfMissing = true;
    bool lazyOpen = true;
    bool rebuildKeysAllowed = true;
    int lockRecoverSeconds = kLockRecoverSeconds;
    // The driver never holds single records, so there is nothing to skip; a file held by
    // another process past the lock-recover time is reported either way.
    bool skipHeldRecords = false;
    // One description per key, in key order, shown in "Duplicate Key Error" (80 bytes).
    std::vector<std::string> keyDescriptions;
    // The key whose last component is numbered on prime (highest + 1); -1 when none.
    int autoNumberKey = -1;
    // Open count and flags kept for each thread separately instead of once for all threads.
    bool perThread = false;
};

} // namespace vn
