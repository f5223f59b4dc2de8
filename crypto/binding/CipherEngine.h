#pragma once

#include <memory>
#include <span>

namespace vn {

// One algorithm in one mode over Crypto++, working on raw cipher keys. Every call to encrypt or
// decrypt starts again from the key and IV, so each buffer stands on its own. The engine keeps
// views of the key and IV, not copies: their owner wipes them. Crypto++ errors come out as
// CryptoPP::Exception; the library catches them.
class CipherEngine {
public:
    virtual ~CipherEngine() = default;
    // The views must outlive the engine. IV is empty for a stream cipher.
    virtual void setKeyAndIv(std::span<const unsigned char> key,
                             std::span<const unsigned char> iv) = 0;
    virtual void encrypt(std::span<unsigned char> data) = 0;
    virtual void decrypt(std::span<unsigned char> data) = 0;
};

// nullptr when the algorithm does not run in that mode.
std::unique_ptr<CipherEngine> makeCipherEngine(int algorithm, int mode);

} // namespace vn
