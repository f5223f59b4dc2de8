#pragma once

#include "crypto/CipherLibrary.h"

#include <atomic>

namespace vn {

// The cipher library over Crypto++. Keys are derived from the key text per algorithm (see
// KeyDerivation.h); block ciphers run in CFB, RC4 as a stream. The library counts its users:
// every operation but initLibrary refuses while nobody holds it.
class CryptoppCipherLibrary final : public CipherLibrary {
public:
    int initLibrary() override;
    int killLibrary() override;
    int checkAlgorithm(int algorithm) override;
    int checkMode(int algorithm, int mode) override;
    int initContext(CipherContext& context, int algorithm, int mode) override;
    int initContextEx(CipherContext& context, int algorithm, int mode,
                      const BlowfishSetup& setup) override;
    int algorithmInfo(int algorithm, int mode, CipherInfo& info) override;
    int installKey(CipherContext& context, std::string_view key) override;
    int installIv(CipherContext& context, std::string_view iv) override;
    int encryptBuffer(CipherContext& context, std::span<char> buffer) override;
    int decryptBuffer(CipherContext& context, std::span<char> buffer) override;
    int releaseContext(CipherContext& context) override;

private:
    bool ready() const { return m_users.load() > 0; }
    int setUp(CipherContext& context, int algorithm, int mode, int keyRounds);
    int crypt(CipherContext& context, std::span<char> buffer, bool encrypt);

    std::atomic<int> m_users{0};
};

} // namespace vn
