#pragma once

#include "data/sync/SyncSecrets.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vn {
class RecordBuffer;
}

namespace vn::sync {

// One entry of a synchronisation file in bytes: every field of the SyncFile record in layout
// order (numbers as 8 bytes, texts, memos and binary fields with their length), then the
// attached file. Packing and unpacking are exact inverses for records of the same layout.
std::string packEntry(const RecordBuffer& entry, std::string_view attachment);
// False when the bytes are not an entry of this layout (nothing is trusted beyond that).
bool unpackEntry(std::string_view bytes, RecordBuffer& entry, std::string& attachment);

// Authenticated encryption (XChaCha20-Poly1305) of a packed entry. The entry's number and the
// file's salt are bound to it, so an entry cannot be moved to another place or another file
// unnoticed.
struct Sealed {
    std::string nonce; // kNonceBytes
    std::string box;
};
Sealed seal(const SecretText& key, std::int64_t number, const SaltBytes& salt,
            std::string_view packed);
// False when the box was not sealed with this key, number and salt, or was altered.
bool unseal(const SecretText& key, std::int64_t number, const SaltBytes& salt, const Sealed& sealed,
            std::string& packed);

} // namespace vn::sync
