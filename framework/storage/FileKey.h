#pragma once

#include <cstddef>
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
    bool sameAs(const FileKey& other) const;

private:
    struct Secret;
    explicit FileKey(std::shared_ptr<const Secret> secret, bool failed = false)
        : bytes_(std::move(secret)), failed_(failed) {}
    std::shared_ptr<const Secret> bytes_;
    bool failed_ = false;
};

} // namespace vn
