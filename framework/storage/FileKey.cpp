/*
 * Derives, caches and carries the raw encryption keys of record files. fromOwnerPassword stretches
 * a password with Argon2id into a Secret in guarded memory. A process-wide cache, keyed by a keyed
 * hash of the password, lets later calls with the same password share that Secret. FileKey values
 * are copies of shared pointers, so the with methods return altered copies and leave the original
 * as it was. An earlier password is kept as text and becomes a key only when earlierKey asks for
 * it, again through the cache.
 */
#include "framework/storage/FileKey.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <sodium.h>

namespace vn {

// Key bytes in guarded, locked memory that is wiped when freed.
struct FileKey::Secret {
    unsigned char* data = nullptr;
    // If sodium_malloc fails, data stays null, and fromOwnerPassword checks for that before
    // deriving.
    Secret() : data(static_cast<unsigned char*>(sodium_malloc(kFileKeyBytes))) {}
    ~Secret() { sodium_free(data); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
};

// A password in guarded, locked memory that is wiped when freed.
struct FileKey::EarlierPassword {
    char* data = nullptr;
    std::size_t size = 0;
    // At least one byte is requested, so an empty password still gets a block, and a null data
    // means only that allocation failed.
    explicit EarlierPassword(std::string_view text)
        : data(static_cast<char*>(sodium_malloc(text.empty() ? 1 : text.size()))),
          size(text.size()) {
        if (data != nullptr) {
            std::copy(text.begin(), text.end(), data);
        }
    }
    ~EarlierPassword() { sodium_free(data); }
    EarlierPassword(const EarlierPassword&) = delete;
    EarlierPassword& operator=(const EarlierPassword&) = delete;
};

namespace {

using Fingerprint = std::array<unsigned char, crypto_generichash_BYTES>;

// The mutex guards every member. No entry is ever erased, so derived keys stay in guarded memory
// until the process ends.
struct KeyCache {
    std::mutex mutex;
    // Keyed by a BLAKE2b of the password under a random per-process key, so that the cache
    // itself holds nothing that tests a guessed password outside this process.
    std::array<unsigned char, crypto_generichash_KEYBYTES> fingerprintKey{};
    bool ready = false;
    // Values are held as const void because code outside FileKey may not name the private Secret;
    // fromOwnerPassword casts them back.
    std::map<Fingerprint, std::shared_ptr<const void>> keys;
};

KeyCache& cache() {
    // A function-local static is built once, thread-safely, on the first call.
    static KeyCache instance;
    return instance;
}

// Unkeyed BLAKE2b over the fixed text, truncated to the salt size, so every call returns the same
// salt.
std::array<unsigned char, crypto_pwhash_SALTBYTES> fileKeySalt() {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    const std::string_view text = kFileKeySaltText;
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr,
                       0);
    std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
    std::copy_n(digest.begin(), salt.size(), salt.begin());
    return salt;
}

} // namespace

FileKey FileKey::none() {
    return FileKey(nullptr);
}

FileKey FileKey::fromOwnerPassword(std::string_view ownerPassword) {
    // The failure result holds no key and is marked failed: usable() is false, and encrypted() is
    // false as well.
    const FileKey failed(nullptr, true);
    if (sodium_init() < 0) {
        return failed;
    }
    KeyCache& c = cache();
    // The lock is held through the whole derivation, so two threads with the same password derive
    // it once, while other passwords wait meanwhile.
    std::lock_guard lock(c.mutex);
    if (!c.ready) {
        randombytes_buf(c.fingerprintKey.data(), c.fingerprintKey.size());
        c.ready = true;
    }
    Fingerprint fingerprint{};
    crypto_generichash(fingerprint.data(), fingerprint.size(),
                       reinterpret_cast<const unsigned char*>(ownerPassword.data()),
                       ownerPassword.size(), c.fingerprintKey.data(), c.fingerprintKey.size());
    if (auto found = c.keys.find(fingerprint); found != c.keys.end()) {
        return FileKey(std::static_pointer_cast<const Secret>(found->second));
    }
    auto secret = std::make_shared<Secret>();
    if (secret->data == nullptr) {
        return failed;
    }
    const auto salt = fileKeySalt();
    if (crypto_pwhash(secret->data, kFileKeyBytes, ownerPassword.data(), ownerPassword.size(),
                      salt.data(), kFileKeyPasses, kFileKeyMemoryBytes,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        // A failed derivation is not cached, so a later call tries again.
        return failed;
    }
    c.keys.emplace(fingerprint, secret);
    return FileKey(std::move(secret));
}

const unsigned char* FileKey::bytes() const {
    return bytes_ ? bytes_->data : nullptr;
}

bool FileKey::sameAs(const FileKey& other) const {
    if (!encrypted() || !other.encrypted()) {
        return encrypted() == other.encrypted();
    }
    // Pointer equality catches keys taken from the same cache entry; otherwise sodium_memcmp
    // compares the bytes in constant time. usable() is never compared.
    return bytes_ == other.bytes_ || sodium_memcmp(bytes(), other.bytes(), kFileKeyBytes) == 0;
}

FileKey FileKey::withEarlierPassword(std::string_view earlierPassword, EarlierKeyUse use) const {
    // The copy shares this key's Secret; only the earlier password and its use are new.
    FileKey key = *this;
    auto earlier = std::make_shared<const EarlierPassword>(earlierPassword);
    if (earlier->data == nullptr) {
        key.failed_ = true; // never open a file without the fallback it was meant to have
        return key;
    }
    key.earlier_ = std::move(earlier);
    key.earlierUse_ = use;
    return key;
}

FileKey FileKey::withEarlierKeyUse(EarlierKeyUse use) const {
    FileKey key = *this;
    // The earlier password block is shared with the original, not copied.
    key.earlierUse_ = use;
    return key;
}

FileKey FileKey::earlierKey() const {
    if (earlier_ == nullptr) {
        return none();
    }
    // Goes through the cache, so only the first call per process pays for stretching; the result
    // carries no earlier key of its own.
    return fromOwnerPassword(std::string_view(earlier_->data, earlier_->size));
}

} // namespace vn
