#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace vn {

// The raw key a record file is encrypted with, derived from an owner password.
//
// Derivation: Argon2id (libsodium crypto_pwhash, version 1.3) with 2 passes over 64 MiB, giving
// 32 bytes; the salt is the first 16 bytes of BLAKE2b-256 over kFileKeySaltText. The salt is
// fixed on purpose: every installation must derive the same key from the same owner password so
// that its files can be opened anywhere, and the per-file random salt of the database library
// still makes every file's page keys different. The stretching costs once per process and
// password: results are cached in guarded memory, and files are then opened with the raw key,
// so opening a table costs no key stretching. These parameters are part of the file format.
inline constexpr const char* kFileKeySaltText = "Varnolt record file key, version 1";
inline constexpr std::size_t kFileKeyBytes = 32;
inline constexpr unsigned long long kFileKeyPasses = 2;
inline constexpr std::size_t kFileKeyMemoryBytes = 64U * 1024U * 1024U;

// What becomes of a file that opens only with a key's earlier key (see withEarlierPassword).
enum class EarlierKeyUse : std::uint8_t {
    // A file opened for writing is re-encrypted under the key, in place and in one transaction.
    Reencrypt,
    // The file keeps its key until it is written anew (files that travel to other copies).
    OpenOnly,
};

class FileKey {
public:
    // A file that is not encrypted at all.
    static FileKey none();
    // The key for that owner password (derived on first use in this process). When the
    // derivation cannot run (out of memory) the result is not usable() and the driver refuses it;
    // it never falls back to an unencrypted file.
    static FileKey fromOwnerPassword(std::string_view ownerPassword);

    bool usable() const { return !failed_; }
    bool encrypted() const { return bytes_ != nullptr; }
    // kFileKeyBytes raw bytes; only valid while encrypted().
    const unsigned char* bytes() const;
    // Compares the keys themselves; an earlier key does not count.
    bool sameAs(const FileKey& other) const;

    // This key together with the key that earlierPassword gives, which a file that this key does
    // not open is tried with: files made before the owner password changed its form. The earlier
    // key is derived only when such a file comes up.
    FileKey withEarlierPassword(std::string_view earlierPassword, EarlierKeyUse use) const;
    // The same keys, with the earlier one put to another use.
    FileKey withEarlierKeyUse(EarlierKeyUse use) const;
    bool hasEarlierKey() const { return earlier_ != nullptr; }
    EarlierKeyUse earlierKeyUse() const { return earlierUse_; }
    // The earlier key itself (derived now if it was not); none() when there is none.
    FileKey earlierKey() const;

private:
    struct Secret;
    struct EarlierPassword;
    explicit FileKey(std::shared_ptr<const Secret> secret, bool failed = false)
        : bytes_(std::move(secret)), failed_(failed) {}
    std::shared_ptr<const Secret> bytes_;
    bool failed_ = false;
    std::shared_ptr<const EarlierPassword> earlier_;
    EarlierKeyUse earlierUse_ = EarlierKeyUse::OpenOnly;
};

} // namespace vn
