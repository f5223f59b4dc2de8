// One record's two 128-byte password fields per cipher: a full FieldCipher run beside the bare
// Crypto++ primitive doing the same work on the same bytes (key schedule, IV, both fields).
// The difference is our overhead: key derivation, context set-up, checks and wiping.
#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"
#include "crypto/FieldCipherIv.h"
#include "crypto/binding/AlgorithmTable.h"
#include "crypto/binding/KeyDerivation.h"

#include <benchmark/benchmark.h>

// Crypto++ declares its deprecated ciphers, among them the Weak::ARC4 used by rawRc4, only when
// this macro is defined before their headers are included.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <array>
#include <cryptopp/algparam.h>
#include <cryptopp/arc4.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/mdc.h>
#include <cryptopp/modes.h>
#include <cryptopp/safer.h>
#include <cryptopp/sha.h>
#include <string_view>
#include <vector>

namespace {

// The same owner key feeds FieldCipher and the raw key derivation, so both sides encipher with
// equal keys.
constexpr std::string_view kOwnerKey =
    "6539847210653984721065398472106539847210653984721065398472106539";

// Two fixed 128-byte fields make 256 bytes per record, the figure each benchmark passes to
// SetBytesProcessed.
struct Record {
    std::array<char, 128> password;
    std::array<char, 128> confirmPassword;
};

// Both fields hold the 28 characters of the text followed by 100 spaces, so every benchmark starts
// from the same padded plaintext.
Record sampleRecord() {
    Record record;
    record.password.fill(' ');
    record.confirmPassword.fill(' ');
    constexpr std::string_view text = "Correct Horse Battery Staple";
    std::copy(text.begin(), text.end(), record.password.begin());
    std::copy(text.begin(), text.end(), record.confirmPassword.begin());
    return record;
}

// Initialisation and field registration happen once, outside the loop. Each iteration then
// enciphers both registered fields in place, so later iterations work on the previous iteration's
// output, just as the raw runs do.
void fieldCipherRun(benchmark::State& state, int cipher) {
    Record record = sampleRecord();
    vn::FieldCipher fieldCipher;
    if (fieldCipher.init(kOwnerKey, vn::kCipherBlowfish, vn::kModeCfb) != vn::FieldCipher::kOk) {
        state.SkipWithError("init failed");
        return;
    }
    fieldCipher.addField(record.password, true);
    fieldCipher.addField(record.confirmPassword, true);
    // init is always given Blowfish and CFB; setMethod then switches to the cipher under test
    // before the first run.
    fieldCipher.setMethod(cipher);
    for (auto _ : state) {
        if (fieldCipher.encrypt(true) != vn::FieldCipher::kOk) {
            state.SkipWithError("run failed");
            break;
        }
        // Keeps the compiler from treating the enciphered record as unused and dropping the work.
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 256);
}

// The cipher's own key, derived once outside the loop: deriving it is part of our overhead.
std::vector<CryptoPP::byte> cipherKey(int cipher) {
    // Dereferenced without a check, so every cipher id passed here must have an entry in the
    // algorithm table.
    const vn::AlgorithmSpec& spec = *vn::findAlgorithmSpec(cipher);
    std::vector<CryptoPP::byte> key(static_cast<std::size_t>(spec.cipherKeySize));
    vn::deriveCipherKey(cipher, kOwnerKey, cipher == vn::kCipherBlowfish ? 10 : 1, key);
    return key;
}

const CryptoPP::byte* ivBytes() {
    return reinterpret_cast<const CryptoPP::byte*>(vn::kFieldCipherIv.data());
}

template <class BlockCipher>
void rawCfb(benchmark::State& state, int cipher,
            const CryptoPP::NameValuePairs& extra = CryptoPP::g_nullNameValuePairs) {
    Record record = sampleRecord();
    // The key is derived once, before the loop. The key schedule still runs every iteration
    // because the mode object is rebuilt each time.
    const std::vector<CryptoPP::byte> key = cipherKey(cipher);
    const int ivSize = vn::findAlgorithmSpec(cipher)->ivSize;
    auto* password = reinterpret_cast<CryptoPP::byte*>(record.password.data());
    auto* confirm = reinterpret_cast<CryptoPP::byte*>(record.confirmPassword.data());
    for (auto _ : state) {
        typename CryptoPP::CFB_Mode<BlockCipher>::Encryption mode;
        // The IV goes in through name-value pairs combined with extra. This lets a cipher such as
        // SAFER-SK take more parameters through the same template.
        mode.SetKey(key.data(), key.size(),
                    CryptoPP::CombinedNameValuePairs(
                        CryptoPP::MakeParameters(CryptoPP::Name::IV(),
                                                 CryptoPP::ConstByteArrayParameter(
                                                     ivBytes(), static_cast<std::size_t>(ivSize))),
                        extra));
        mode.ProcessData(confirm, confirm, 128);
        // Going back to the IV makes the password field start from the same state the confirm
        // field did, so each field is enciphered as if on its own.
        mode.Resynchronize(ivBytes(), ivSize);
        mode.ProcessData(password, password, 128);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 256);
}

void rawRc4(benchmark::State& state) {
    Record record = sampleRecord();
    const std::vector<CryptoPP::byte> key = cipherKey(vn::kCipherRc4);
    auto* password = reinterpret_cast<CryptoPP::byte*>(record.password.data());
    auto* confirm = reinterpret_cast<CryptoPP::byte*>(record.confirmPassword.data());
    for (auto _ : state) {
        // RC4 takes no IV. Calling SetKey again before the second field restarts the keystream
        // from its beginning.
        CryptoPP::Weak::ARC4 rc4;
        rc4.SetKey(key.data(), key.size());
        rc4.ProcessData(confirm, confirm, 128);
        rc4.SetKey(key.data(), key.size());
        rc4.ProcessData(password, password, 128);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 256);
}

void rawBlowfish(benchmark::State& state) {
    rawCfb<CryptoPP::Blowfish>(state, vn::kCipherBlowfish);
}
void rawTripleDes(benchmark::State& state) {
    rawCfb<CryptoPP::DES_EDE3>(state, vn::kCipherTripleDes);
}
void rawDes(benchmark::State& state) {
    rawCfb<CryptoPP::DES>(state, vn::kCipherDes);
}
void rawMdcShs(benchmark::State& state) {
    rawCfb<CryptoPP::MDC<CryptoPP::SHA1>>(state, vn::kCipherMdcShs);
}
void rawSafer(benchmark::State& state) {
    // The rounds count reaches SetKey through the extra parameters that rawCfb merges in.
    rawCfb<CryptoPP::SAFER_SK>(state, vn::kCipherSafer,
                               CryptoPP::MakeParameters(CryptoPP::Name::Rounds(), 10));
}

} // namespace

// Each FieldCipher run is registered right before its raw counterpart, so the two appear next to
// each other in the output.
BENCHMARK_CAPTURE(fieldCipherRun, Blowfish, vn::kCipherBlowfish);
BENCHMARK(rawBlowfish);
BENCHMARK_CAPTURE(fieldCipherRun, TripleDes, vn::kCipherTripleDes);
BENCHMARK(rawTripleDes);
BENCHMARK_CAPTURE(fieldCipherRun, Des, vn::kCipherDes);
BENCHMARK(rawDes);
BENCHMARK_CAPTURE(fieldCipherRun, MdcShs, vn::kCipherMdcShs);
BENCHMARK(rawMdcShs);
BENCHMARK_CAPTURE(fieldCipherRun, Rc4, vn::kCipherRc4);
BENCHMARK(rawRc4);
BENCHMARK_CAPTURE(fieldCipherRun, Safer, vn::kCipherSafer);
BENCHMARK(rawSafer);
