#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vn {

class CipherContext;

// Capability record of one algorithm in one mode. Key sizes count characters of the key text
// handed to installKey; the library turns that text into a key of the cipher's own size
// (keySize bytes). IV sizes count bytes and never exceed 64.
struct CipherInfo {
    std::uint8_t algorithm = 0;
    std::uint8_t mode = 0;
    std::int32_t blockSize = 0; // 1 for a stream cipher
    std::int32_t minKeySize = 0;
    std::int32_t keySize = 0;
    std::int32_t maxKeySize = 0;
    std::int32_t minIvSize = 0;
    std::int32_t ivSize = 0;
    std::int32_t maxIvSize = 0;
};

// Extra setup for Blowfish. With strengthenedKey set the key text goes through
// keySetupIterations rounds of key derivation instead of one.
struct BlowfishSetup {
    std::int32_t strengthenedKey = 1;
    std::int32_t keySetupIterations = 10;
};

// The operations of the cipher library; each returns a status from CipherIds.h, 0 for success.
// Only FieldCipher calls them. An interface so that tests can make any step fail.
class CipherLibrary {
public:
    virtual ~CipherLibrary() = default;

    // Once per user of the library; every successful initLibrary is paired with a killLibrary.
    virtual int initLibrary() = 0;
    virtual int killLibrary() = 0;

    virtual int checkAlgorithm(int algorithm) = 0;
    virtual int checkMode(int algorithm, int mode) = 0;
    virtual int initContext(CipherContext& context, int algorithm, int mode) = 0;
    // As initContext, with Blowfish's extra setup; refused for other algorithms.
    virtual int initContextEx(CipherContext& context, int algorithm, int mode,
                              const BlowfishSetup& setup) = 0;
    virtual int algorithmInfo(int algorithm, int mode, CipherInfo& info) = 0;
    virtual int installKey(CipherContext& context, std::string_view key) = 0;
    virtual int installIv(CipherContext& context, std::string_view iv) = 0;
    // In place; the length never changes. Every buffer starts afresh from the installed key and
    // IV, so each one deciphers on its own.
    virtual int encryptBuffer(CipherContext& context, std::span<char> buffer) = 0;
    virtual int decryptBuffer(CipherContext& context, std::span<char> buffer) = 0;
    // Wipes and frees everything the context holds.
    virtual int releaseContext(CipherContext& context) = 0;
};

// The process-wide library over Crypto++; safe to use from several threads, one context each.
CipherLibrary& cipherLibrary();

} // namespace vn
