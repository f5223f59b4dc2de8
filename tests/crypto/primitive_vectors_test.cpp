// Published test vectors for every primitive under the field ciphers, run through our own
// engines. A Crypto++ that answers differently fails here before it can write a database.
#include "CryptoTestSupport.h"
#include "crypto/CipherIds.h"
#include "crypto/binding/CipherEngine.h"
#include "crypto/binding/SelfTest.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using test::hexBytes;
using test::textBytes;
using test::toHex;
using Bytes = std::vector<unsigned char>;

struct BlockVector {
    const char* label;
    int algorithm;
    Bytes key;
    Bytes plain;
    std::string cipherHex;
};

void PrintTo(const BlockVector& v, std::ostream* os) {
    *os << v.label;
}

class BlockCipherVectors : public ::testing::TestWithParam<BlockVector> {};

// In CFB the first block is plain XOR E(IV): with the published plaintext as IV and zeros as
// data, the output is the published ECB ciphertext.
TEST_P(BlockCipherVectors, EncipherThePublishedBlock) {
    const BlockVector& v = GetParam();
    auto engine = makeCipherEngine(v.algorithm, kModeCfb);
    ASSERT_TRUE(engine);
    Bytes data(v.plain.size(), 0);
    engine->setKeyAndIv(v.key, v.plain);
    engine->encrypt(data);
    EXPECT_EQ(toHex(data), v.cipherHex);
    engine->decrypt(data);
    EXPECT_EQ(data, Bytes(v.plain.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Published, BlockCipherVectors,
    ::testing::Values(
        // Blowfish: Eric Young's and Bruce Schneier's vectors.
        BlockVector{"BlowfishZeros", kCipherBlowfish, hexBytes("0000000000000000"),
                    hexBytes("0000000000000000"), "4ef997456198dd78"},
        BlockVector{"BlowfishOnes", kCipherBlowfish, hexBytes("ffffffffffffffff"),
                    hexBytes("ffffffffffffffff"), "51866fd5b85ecb8a"},
        BlockVector{"BlowfishBit", kCipherBlowfish, hexBytes("3000000000000000"),
                    hexBytes("1000000000000001"), "7d856f9a613063f2"},
        BlockVector{"BlowfishAlphabetKey", kCipherBlowfish, textBytes("abcdefghijklmnopqrstuvwxyz"),
                    textBytes("BLOWFISH"), "324ed0fef413a203"},
        BlockVector{"BlowfishGalt", kCipherBlowfish, textBytes("Who is John Galt?"),
                    hexBytes("fedcba9876543210"), "cc91732b8022f684"},
        // DES: the FIPS 81 example and the classic worked example.
        BlockVector{"DesNowIsT", kCipherDes, hexBytes("0123456789abcdef"), textBytes("Now is t"),
                    "3fa40e8a984d4815"},
        BlockVector{"DesWorked", kCipherDes, hexBytes("133457799bbcdff1"),
                    hexBytes("0123456789abcdef"), "85e813540f0ab405"},
        // Triple DES: NIST SP 800-67's three-key example, block by block.
        BlockVector{"TripleDes1", kCipherTripleDes,
                    hexBytes("0123456789abcdef23456789abcdef01456789abcdef0123"),
                    textBytes("The qufc"), "a826fd8ce53b855f"},
        BlockVector{"TripleDes2", kCipherTripleDes,
                    hexBytes("0123456789abcdef23456789abcdef01456789abcdef0123"),
                    textBytes("k brown "), "cce21c8112256fe6"},
        BlockVector{"TripleDes3", kCipherTripleDes,
                    hexBytes("0123456789abcdef23456789abcdef01456789abcdef0123"),
                    textBytes("fox jump"), "68d5c05dd9b6b900"},
        // SAFER SK-128, 10 rounds: Massey's vector; the others cross-checked against an
        // independent implementation.
        BlockVector{"SaferMassey", kCipherSafer, hexBytes("01020304050607080000000000000000"),
                    hexBytes("0102030405060708"), "ff7811e4b3a72e71"},
        BlockVector{"SaferCountingKey", kCipherSafer, hexBytes("000102030405060708090a0b0c0d0e0f"),
                    hexBytes("0000000000000000"), "41c072f600e5a181"},
        BlockVector{"SaferText", kCipherSafer, textBytes("varnolt-safer-k!"), textBytes("BLOCK-08"),
                    "cd369db8ab04eb46"}),
    [](const auto& param) { return std::string(param.param.label); });

Bytes sha1Block(std::string_view message, std::size_t index) {
    // The message's padded SHA-1 blocks; enough for the short messages used here.
    Bytes padded = textBytes(message);
    padded.push_back(0x80);
    while (padded.size() % 64 != 56)
        padded.push_back(0);
    const std::uint64_t bits = message.size() * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        padded.push_back(static_cast<unsigned char>(bits >> shift));
    return Bytes(padded.begin() + static_cast<long>(index * 64),
                 padded.begin() + static_cast<long>(index * 64 + 64));
}

// MDC keyed with a message block and started from a SHA-1 state is one SHA-1 compression, so
// chaining it over the padded blocks from SHA-1's initial state yields the FIPS 180 digests.
std::string sha1ThroughMdc(std::string_view message, std::size_t blocks) {
    Bytes state = hexBytes("67452301efcdab8998badcfe10325476c3d2e1f0");
    for (std::size_t i = 0; i < blocks; ++i) {
        auto engine = makeCipherEngine(kCipherMdcShs, kModeCfb);
        const Bytes key = sha1Block(message, i);
        Bytes out(20, 0);
        engine->setKeyAndIv(key, state);
        engine->encrypt(out);
        state = out;
    }
    return toHex(state);
}

TEST(MdcShsVectors, ChainToTheSha1Digests) {
    EXPECT_EQ(sha1ThroughMdc("abc", 1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1ThroughMdc("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 2),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

struct StreamVector {
    Bytes key;
    Bytes plain;
    std::string cipherHex;
};

TEST(Rc4Vectors, MatchThePublishedStreams) {
    const std::vector<StreamVector> vectors = {
        {textBytes("Key"), textBytes("Plaintext"), "bbf316e8d940af0ad3"},
        {textBytes("Wiki"), textBytes("pedia"), "1021bf0420"},
        {textBytes("Secret"), textBytes("Attack at dawn"), "45a01f645fc35b383552544b9bf5"},
        // RFC 6229, 40-bit key, keystream from offset 0.
        {hexBytes("0102030405"), Bytes(16, 0), "b2396305f03dc027ccc3524a0a1118a8"},
    };
    for (const StreamVector& v : vectors) {
        auto engine = makeCipherEngine(kCipherRc4, kModeStream);
        ASSERT_TRUE(engine);
        Bytes data = v.plain;
        engine->setKeyAndIv(v.key, {});
        engine->encrypt(data);
        EXPECT_EQ(toHex(data), v.cipherHex);
        engine->decrypt(data); // starts the stream again
        EXPECT_EQ(data, v.plain);
    }
}

TEST(CipherEngines, ExistOnlyForTheAlgorithmsOwnMode) {
    for (int algorithm :
         {kCipherBlowfish, kCipherTripleDes, kCipherDes, kCipherMdcShs, kCipherSafer}) {
        EXPECT_TRUE(makeCipherEngine(algorithm, kModeCfb)) << algorithm;
        EXPECT_FALSE(makeCipherEngine(algorithm, kModeStream)) << algorithm;
    }
    EXPECT_TRUE(makeCipherEngine(kCipherRc4, kModeStream));
    EXPECT_FALSE(makeCipherEngine(kCipherRc4, kModeCfb));
    EXPECT_FALSE(makeCipherEngine(kCipherNormal, kModeCfb));
    EXPECT_FALSE(makeCipherEngine(7, kModeCfb));
}

TEST(CipherSelfTest, PassesOnThisBuild) {
    EXPECT_TRUE(cipherPrimitivesPassSelfTest());
}

} // namespace
} // namespace vn
