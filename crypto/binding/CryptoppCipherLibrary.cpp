/*
 * Implements the cipher library over Crypto++. initLibrary runs the self-test once per process and
 * counts a user; the other calls check that count first. A context is built by initContext or
 * initContextEx. installKey then derives the cipher key into its state, and installIv copies the
 * IV and hands both to the engine. Only after both do encryptBuffer and decryptBuffer run.
 * releaseContext destroys the state, which wipes key and IV.
 */
#include "crypto/binding/CryptoppCipherLibrary.h"

#include "crypto/CipherIds.h"
#include "crypto/binding/ContextState.h"
#include "crypto/binding/KeyDerivation.h"
#include "crypto/binding/SelfTest.h"

#include <algorithm>
#include <cryptopp/cryptlib.h>
#include <mutex>

namespace vn {

namespace {

// More rounds than this would only slow every record read without need.
constexpr int kMaxKeySetupIterations = 1000;

// call_once runs the self-test once even under concurrent first calls. A failed result is cached,
// so every later initLibrary fails without testing again.
bool selfTestPassed() {
    static std::once_flag once;
    static bool passed = false;
    std::call_once(once, [] { passed = cipherPrimitivesPassSelfTest(); });
    return passed;
}

} // namespace

int CryptoppCipherLibrary::initLibrary() {
    if (!selfTestPassed())
        return kCipherSelfTestFailed;
    ++m_users;
    return kCipherOk;
}

// The compare-exchange lowers the count only while it is positive, so an unmatched kill never
// drives it below zero. On failure, spurious or not, it reloads users and tries again.
int CryptoppCipherLibrary::killLibrary() {
    int users = m_users.load();
    while (users > 0) {
        if (m_users.compare_exchange_weak(users, users - 1))
            return kCipherOk;
    }
    return kCipherNotReady;
}

int CryptoppCipherLibrary::checkAlgorithm(int algorithm) {
    if (!ready())
        return kCipherNotReady;
    return findAlgorithmSpec(algorithm) ? kCipherOk : kCipherBadAlgorithm;
}

int CryptoppCipherLibrary::checkMode(int algorithm, int mode) {
    if (!ready())
        return kCipherNotReady;
    const AlgorithmSpec* spec = findAlgorithmSpec(algorithm);
    if (!spec)
        return kCipherBadAlgorithm;
    return spec->mode == mode ? kCipherOk : kCipherBadMode;
}

// The state is fully built before it is moved into the context, so a failure here leaves the
// context empty. A context still holding a state is refused until releaseContext.
int CryptoppCipherLibrary::setUp(CipherContext& context, int algorithm, int mode, int keyRounds) {
    if (const int status = checkMode(algorithm, mode); status != kCipherOk)
        return status;
    if (context.state())
        return kCipherBadContext; // still holds an earlier run
    auto state = std::make_unique<CipherContext::State>();
    state->algorithm = algorithm;
    state->mode = mode;
    state->keyRounds = keyRounds;
    state->engine = makeCipherEngine(algorithm, mode);
    if (!state->engine)
        return kCipherBadMode;
    context.state() = std::move(state);
    return kCipherOk;
}

int CryptoppCipherLibrary::initContext(CipherContext& context, int algorithm, int mode) {
    return setUp(context, algorithm, mode, 1);
}

int CryptoppCipherLibrary::initContextEx(CipherContext& context, int algorithm, int mode,
                                         const BlowfishSetup& setup) {
    if (!ready())
        return kCipherNotReady;
    if (algorithm != kCipherBlowfish)
        return kCipherBadParameter;
    // The iteration range is checked even when strengthening is off. With {1, 500} the key gets
    // 500 rounds; with {0, 500} it gets 1.
    if ((setup.strengthenedKey != 0 && setup.strengthenedKey != 1) ||
        setup.keySetupIterations < 1 || setup.keySetupIterations > kMaxKeySetupIterations)
        return kCipherBadParameter;
    return setUp(context, algorithm, mode, setup.strengthenedKey ? setup.keySetupIterations : 1);
}

int CryptoppCipherLibrary::algorithmInfo(int algorithm, int mode, CipherInfo& info) {
    if (const int status = checkMode(algorithm, mode); status != kCipherOk)
        return status;
    // Cannot be null, since checkMode has just found the algorithm.
    info = capabilityRecord(*findAlgorithmSpec(algorithm));
    return kCipherOk;
}

int CryptoppCipherLibrary::installKey(CipherContext& context, std::string_view key) {
    if (!ready())
        return kCipherNotReady;
    CipherContext::State* state = context.state().get();
    if (!state)
        return kCipherBadContext;
    // Only the key text's length is checked, 8 to 128 bytes. The 64-character owner key passes.
    if (key.size() < static_cast<std::size_t>(kMinKeyTextSize) ||
        key.size() > static_cast<std::size_t>(kMaxKeyTextSize))
        return kCipherBadKeySize;
    // Every stored algorithm passed checkMode in setUp, so the row exists. Blowfish, for example,
    // gets 56 derived bytes and Triple DES 24.
    const AlgorithmSpec& spec = *findAlgorithmSpec(state->algorithm);
    state->keySize = static_cast<std::size_t>(spec.cipherKeySize);
    deriveCipherKey(state->algorithm, key, state->keyRounds,
                    std::span(state->key).first(state->keySize));
    state->keyInstalled = true;
    state->ivInstalled = false; // a new key needs its IV again
    return kCipherOk;
}

int CryptoppCipherLibrary::installIv(CipherContext& context, std::string_view iv) {
    if (!ready())
        return kCipherNotReady;
    CipherContext::State* state = context.state().get();
    if (!state)
        return kCipherBadContext;
    if (!state->keyInstalled)
        return kCipherNoKey;
    const AlgorithmSpec& spec = *findAlgorithmSpec(state->algorithm);
    // The length must match exactly: 8 bytes for Blowfish, 20 for MDC, and an empty IV for RC4.
    if (iv.size() != static_cast<std::size_t>(spec.ivSize))
        return kCipherBadIvSize;
    std::copy(iv.begin(), iv.end(), state->iv.begin());
    state->ivSize = iv.size();
    try {
        // The engine sees the key only from here on, so a key installed without a following IV is
        // never used.
        state->engine->setKeyAndIv(std::span(state->key).first(state->keySize),
                                   std::span(state->iv).first(state->ivSize));
    } catch (const CryptoPP::Exception&) {
        return kCipherLibraryFault;
    }
    state->ivInstalled = true;
    return kCipherOk;
}

int CryptoppCipherLibrary::crypt(CipherContext& context, std::span<char> buffer, bool encrypt) {
    if (!ready())
        return kCipherNotReady;
    CipherContext::State* state = context.state().get();
    if (!state)
        return kCipherBadContext;
    if (!state->keyInstalled || !state->ivInstalled)
        return kCipherNoKey;
    // CFB and RC4 both keep the length, so a 128-byte field stays 128 bytes and is rewritten in
    // place.
    const std::span<unsigned char> data(reinterpret_cast<unsigned char*>(buffer.data()),
                                        buffer.size());
    try {
        if (encrypt)
            state->engine->encrypt(data);
        else
            state->engine->decrypt(data);
    } catch (const CryptoPP::Exception&) {
        return kCipherLibraryFault;
    }
    return kCipherOk;
}

int CryptoppCipherLibrary::encryptBuffer(CipherContext& context, std::span<char> buffer) {
    return crypt(context, buffer, true);
}

int CryptoppCipherLibrary::decryptBuffer(CipherContext& context, std::span<char> buffer) {
    return crypt(context, buffer, false);
}

int CryptoppCipherLibrary::releaseContext(CipherContext& context) {
    if (!context.state())
        return kCipherBadContext;
    context.state().reset(); // the state's destructor wipes the key and IV
    // The state is destroyed even when no user holds the library, but the call then reports
    // kCipherNotReady.
    return ready() ? kCipherOk : kCipherNotReady;
}

CipherLibrary& cipherLibrary() {
    // A single shared instance, built on the first call.
    static CryptoppCipherLibrary library;
    return library;
}

} // namespace vn
