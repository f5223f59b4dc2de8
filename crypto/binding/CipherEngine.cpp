/*
 * Adapts Crypto++ to CipherEngine. CfbEngine wraps a block cipher in CFB mode, Rc4Engine runs
 * ARC4, and makeCipherEngine picks one from the algorithm and mode ids. Both engines hold spans of
 * the key and IV that the context state owns. They start again from these for every buffer:
 * CfbEngine keys each direction once and resynchronizes to the IV afterwards, while Rc4Engine keys
 * again.
 */
#include "crypto/binding/CipherEngine.h"

#include "crypto/CipherIds.h"

// Must precede the Crypto++ headers so that arc4.h provides CryptoPP::Weak::ARC4, which Rc4Engine
// uses.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/algparam.h>
#include <cryptopp/arc4.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/mdc.h>
#include <cryptopp/modes.h>
#include <cryptopp/safer.h>
#include <cryptopp/sha.h>
#include <optional>

namespace vn {

namespace {

// Rounds are fixed here rather than left to the library's default, so that a new Crypto++
// cannot change what SAFER writes.
constexpr int kSaferRounds = 10;

// Most block ciphers take key and IV together through SetKeyWithIV with their default parameters.
template <class BlockCipher> struct CfbKeying {
    static void key(CryptoPP::SimpleKeyingInterface& cipher, std::span<const unsigned char> key,
                    std::span<const unsigned char> iv) {
        cipher.SetKeyWithIV(key.data(), key.size(), iv.data(), iv.size());
    }
};

// SAFER-SK is keyed through a parameter list, because only that route can carry the round count
// next to the IV.
template <> struct CfbKeying<CryptoPP::SAFER_SK> {
    static void key(CryptoPP::SimpleKeyingInterface& cipher, std::span<const unsigned char> key,
                    std::span<const unsigned char> iv) {
        cipher.SetKey(
            key.data(), key.size(),
            CryptoPP::MakeParameters(CryptoPP::Name::IV(),
                                     CryptoPP::ConstByteArrayParameter(iv.data(), iv.size()))(
                CryptoPP::Name::Rounds(), kSaferRounds));
    }
};

// Full-block CFB. Each direction is built and keyed the first time it is used, so a run that
// only encrypts pays for one key schedule; later buffers only go back to the IV.
template <class BlockCipher> class CfbEngine final : public CipherEngine {
public:
    void setKeyAndIv(std::span<const unsigned char> key,
                     std::span<const unsigned char> iv) override {
        m_key = key;
        m_iv = iv;
        // Dropping both directions makes the next encrypt or decrypt build and key a fresh object
        // from the new key and IV.
        m_encryption.reset();
        m_decryption.reset();
    }

    void encrypt(std::span<unsigned char> data) override {
        prepare(m_encryption).ProcessData(data.data(), data.data(), data.size());
    }

    void decrypt(std::span<unsigned char> data) override {
        prepare(m_decryption).ProcessData(data.data(), data.data(), data.size());
    }

private:
    // The first call on a direction constructs and keys it. Later calls only reset the feedback
    // register to the IV, so two fields processed in one run each start from the same state.
    template <class Mode> Mode& prepare(std::optional<Mode>& mode) {
        if (!mode) {
            mode.emplace();
            CfbKeying<BlockCipher>::key(*mode, m_key, m_iv);
        } else {
            mode->Resynchronize(m_iv.data(), static_cast<int>(m_iv.size()));
        }
        return *mode;
    }

    std::optional<typename CryptoPP::CFB_Mode<BlockCipher>::Encryption> m_encryption;
    std::optional<typename CryptoPP::CFB_Mode<BlockCipher>::Decryption> m_decryption;
    std::span<const unsigned char> m_key;
    std::span<const unsigned char> m_iv;
};

// RC4 has no IV; going back to the start means keying again.
class Rc4Engine final : public CipherEngine {
public:
    void setKeyAndIv(std::span<const unsigned char> key,
                     std::span<const unsigned char> /*iv*/) override {
        m_key = key;
    }
    void encrypt(std::span<unsigned char> data) override { crypt(data); }
    void decrypt(std::span<unsigned char> data) override { crypt(data); }

private:
    void crypt(std::span<unsigned char> data) {
        // Keying again rewinds the keystream to its start, so encrypt and decrypt are the same
        // operation on each buffer.
        m_rc4.SetKey(m_key.data(), m_key.size());
        m_rc4.ProcessData(data.data(), data.data(), data.size());
    }

    CryptoPP::Weak::ARC4 m_rc4;
    std::span<const unsigned char> m_key;
};

} // namespace

std::unique_ptr<CipherEngine> makeCipherEngine(int algorithm, int mode) {
    // RC4 is accepted only as a stream; every other algorithm is accepted only in CFB.
    if (algorithm == kCipherRc4)
        return mode == kModeStream ? std::make_unique<Rc4Engine>() : nullptr;
    if (mode != kModeCfb)
        return nullptr;
    switch (algorithm) {
    case kCipherBlowfish:
        return std::make_unique<CfbEngine<CryptoPP::Blowfish>>();
    case kCipherTripleDes:
        return std::make_unique<CfbEngine<CryptoPP::DES_EDE3>>();
    case kCipherDes:
        return std::make_unique<CfbEngine<CryptoPP::DES>>();
    case kCipherMdcShs:
        return std::make_unique<CfbEngine<CryptoPP::MDC<CryptoPP::SHA1>>>();
    case kCipherSafer:
        return std::make_unique<CfbEngine<CryptoPP::SAFER_SK>>();
    default:
        return nullptr;
    }
}

} // namespace vn
