#include "CryptoTestSupport.h"
#include "crypto/CipherContext.h"
#include "crypto/CipherIds.h"
#include "crypto/CipherLibrary.h"
#include "crypto/FieldCipherIv.h"

#include <gtest/gtest.h>
#include <string>

namespace vn {
namespace {

constexpr int kAllCiphers[] = {kCipherBlowfish, kCipherTripleDes, kCipherDes,
                               kCipherMdcShs,   kCipherRc4,       kCipherSafer};

int ownMode(int algorithm) {
    return algorithm == kCipherRc4 ? kModeStream : kModeCfb;
}

// Holds the library for the test's lifetime, as a cipher object would.
class CipherLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(library.initLibrary(), kCipherOk); }
    void TearDown() override { EXPECT_EQ(library.killLibrary(), kCipherOk); }

    // A context ready for buffers: set up, key and IV installed.
    int prepare(CipherContext& context, int algorithm, std::string_view key = test::kOwnerKey) {
        const int mode = ownMode(algorithm);
        if (int status = library.initContext(context, algorithm, mode); status != kCipherOk)
            return status;
        CipherInfo info;
        library.algorithmInfo(algorithm, mode, info);
        if (int status = library.installKey(context, key); status != kCipherOk)
            return status;
        return library.installIv(context, kFieldCipherIv.substr(0, info.maxIvSize));
    }

    CipherLibrary& library = cipherLibrary();
};

struct CapabilityCase {
    int algorithm;
    int blockSize;
    int keySize;
    int ivSize;
};

class CapabilityRecords : public CipherLibraryTest,
                          public ::testing::WithParamInterface<CapabilityCase> {};

TEST_P(CapabilityRecords, FitTheOwnerKeyAndTheIv) {
    const CapabilityCase c = GetParam();
    CipherInfo info;
    ASSERT_EQ(library.algorithmInfo(c.algorithm, ownMode(c.algorithm), info), kCipherOk);
    EXPECT_EQ(info.algorithm, c.algorithm);
    EXPECT_EQ(info.mode, ownMode(c.algorithm));
    EXPECT_EQ(info.blockSize, c.blockSize);
    EXPECT_EQ(info.keySize, c.keySize);
    EXPECT_LE(info.minKeySize, 64);
    EXPECT_GE(info.maxKeySize, 64);
    EXPECT_EQ(info.minIvSize, c.ivSize);
    EXPECT_EQ(info.maxIvSize, c.ivSize);
    EXPECT_LE(info.maxIvSize, 64);
}

INSTANTIATE_TEST_SUITE_P(Ciphers, CapabilityRecords,
                         ::testing::Values(CapabilityCase{kCipherBlowfish, 8, 56, 8},
                                           CapabilityCase{kCipherTripleDes, 8, 24, 8},
                                           CapabilityCase{kCipherDes, 8, 8, 8},
                                           CapabilityCase{kCipherMdcShs, 20, 64, 20},
                                           CapabilityCase{kCipherRc4, 1, 16, 0},
                                           CapabilityCase{kCipherSafer, 8, 16, 8}));

TEST_F(CipherLibraryTest, KnowsOnlyItsAlgorithmsAndTheirModes) {
    for (int algorithm : kAllCiphers) {
        EXPECT_EQ(library.checkAlgorithm(algorithm), kCipherOk) << algorithm;
        EXPECT_EQ(library.checkMode(algorithm, ownMode(algorithm)), kCipherOk) << algorithm;
    }
    EXPECT_EQ(library.checkMode(kCipherRc4, kModeCfb), kCipherBadMode);
    EXPECT_EQ(library.checkMode(kCipherBlowfish, kModeStream), kCipherBadMode);
    EXPECT_EQ(library.checkMode(kCipherDes, 2), kCipherBadMode);
    for (int unknown : {kCipherNormal, 7, -1, 255}) {
        EXPECT_EQ(library.checkAlgorithm(unknown), kCipherBadAlgorithm) << unknown;
        EXPECT_EQ(library.checkMode(unknown, kModeCfb), kCipherBadAlgorithm) << unknown;
    }
    CipherInfo info;
    EXPECT_EQ(library.algorithmInfo(kCipherRc4, kModeCfb, info), kCipherBadMode);
}

class BufferLengths : public CipherLibraryTest, public ::testing::WithParamInterface<int> {};

// Lengths around every block size: in place, same length, and back again.
TEST_P(BufferLengths, KeepTheirLengthAndComeBack) {
    const int algorithm = GetParam();
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 19u, 20u, 21u, 41u, 128u, 1000u}) {
        std::string original(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            original[i] = static_cast<char>('A' + i % 26);
        std::string buffer = original;
        CipherContext context;
        ASSERT_EQ(prepare(context, algorithm), kCipherOk);
        ASSERT_EQ(library.encryptBuffer(context, buffer), kCipherOk);
        EXPECT_EQ(buffer.size(), length);
        if (length >= 8) {
            EXPECT_NE(buffer, original) << length;
        }
        ASSERT_EQ(library.decryptBuffer(context, buffer), kCipherOk);
        EXPECT_EQ(buffer, original) << length;
        EXPECT_EQ(library.releaseContext(context), kCipherOk);
    }
}

INSTANTIATE_TEST_SUITE_P(Ciphers, BufferLengths, ::testing::ValuesIn(kAllCiphers));

TEST_F(CipherLibraryTest, EveryBufferStartsAgainFromTheIv) {
    for (int algorithm : kAllCiphers) {
        CipherContext context;
        ASSERT_EQ(prepare(context, algorithm), kCipherOk);
        std::string first(37, 'x');
        std::string second(37, 'x');
        ASSERT_EQ(library.encryptBuffer(context, first), kCipherOk);
        ASSERT_EQ(library.encryptBuffer(context, second), kCipherOk);
        EXPECT_EQ(first, second) << algorithm;
        ASSERT_EQ(library.decryptBuffer(context, second), kCipherOk);
        EXPECT_EQ(second, std::string(37, 'x')) << algorithm;
        library.releaseContext(context);
    }
}

TEST_F(CipherLibraryTest, KeysOfEveryAlgorithmDiffer) {
    // The same key text derives different keys per algorithm; with DES and Triple DES sharing a
    // block cipher, equal keys would show as equal output.
    std::string des(16, 'p');
    std::string tripleDes(16, 'p');
    CipherContext a;
    CipherContext b;
    ASSERT_EQ(prepare(a, kCipherDes), kCipherOk);
    ASSERT_EQ(prepare(b, kCipherTripleDes), kCipherOk);
    library.encryptBuffer(a, des);
    library.encryptBuffer(b, tripleDes);
    EXPECT_NE(des, tripleDes);
}

TEST_F(CipherLibraryTest, RefusesKeysAndIvsOfTheWrongSize) {
    CipherContext context;
    ASSERT_EQ(library.initContext(context, kCipherDes, kModeCfb), kCipherOk);
    EXPECT_EQ(library.installKey(context, std::string(7, 'k')), kCipherBadKeySize);
    EXPECT_EQ(library.installKey(context, std::string(129, 'k')), kCipherBadKeySize);
    ASSERT_EQ(library.installKey(context, std::string(8, 'k')), kCipherOk);
    ASSERT_EQ(library.installKey(context, std::string(128, 'k')), kCipherOk);
    EXPECT_EQ(library.installIv(context, "1234567"), kCipherBadIvSize);
    EXPECT_EQ(library.installIv(context, "123456789"), kCipherBadIvSize);
    EXPECT_EQ(library.installIv(context, "12345678"), kCipherOk);
}

TEST_F(CipherLibraryTest, WantsKeyAndIvBeforeAnyBuffer) {
    std::string buffer(16, 'b');
    CipherContext context;
    EXPECT_EQ(library.encryptBuffer(context, buffer), kCipherBadContext);
    ASSERT_EQ(library.initContext(context, kCipherSafer, kModeCfb), kCipherOk);
    EXPECT_EQ(library.installIv(context, "12345678"), kCipherNoKey);
    EXPECT_EQ(library.encryptBuffer(context, buffer), kCipherNoKey);
    ASSERT_EQ(library.installKey(context, test::kOwnerKey), kCipherOk);
    EXPECT_EQ(library.decryptBuffer(context, buffer), kCipherNoKey);
    EXPECT_EQ(buffer, std::string(16, 'b'));
}

TEST_F(CipherLibraryTest, ReleasedContextsAreEmpty) {
    CipherContext context;
    ASSERT_EQ(prepare(context, kCipherBlowfish), kCipherOk);
    EXPECT_EQ(library.initContext(context, kCipherDes, kModeCfb), kCipherBadContext);
    ASSERT_EQ(library.releaseContext(context), kCipherOk);
    EXPECT_EQ(context.state(), nullptr);
    std::string buffer(8, 'b');
    EXPECT_EQ(library.encryptBuffer(context, buffer), kCipherBadContext);
    EXPECT_EQ(library.releaseContext(context), kCipherBadContext);
    // Released, it can serve another run.
    EXPECT_EQ(prepare(context, kCipherDes), kCipherOk);
}

TEST_F(CipherLibraryTest, ExtendedSetupIsBlowfishsAndChangesItsKey) {
    CipherContext context;
    EXPECT_EQ(library.initContextEx(context, kCipherDes, kModeCfb, BlowfishSetup{}),
              kCipherBadParameter);
    EXPECT_EQ(library.initContextEx(context, kCipherBlowfish, kModeCfb, BlowfishSetup{1, 0}),
              kCipherBadParameter);
    EXPECT_EQ(library.initContextEx(context, kCipherBlowfish, kModeCfb, BlowfishSetup{2, 10}),
              kCipherBadParameter);
    EXPECT_EQ(library.initContextEx(context, kCipherBlowfish, kModeStream, BlowfishSetup{}),
              kCipherBadMode);

    auto encipher = [&](const BlowfishSetup* setup) {
        CipherContext c;
        const int status = setup ? library.initContextEx(c, kCipherBlowfish, kModeCfb, *setup)
                                 : library.initContext(c, kCipherBlowfish, kModeCfb);
        EXPECT_EQ(status, kCipherOk);
        library.installKey(c, test::kOwnerKey);
        library.installIv(c, kFieldCipherIv.substr(0, 8));
        std::string buffer(16, 'z');
        library.encryptBuffer(c, buffer);
        return buffer;
    };
    const BlowfishSetup strengthened{1, 10};
    const BlowfishSetup plain{0, 10};
    const BlowfishSetup fewer{1, 9};
    EXPECT_NE(encipher(&strengthened), encipher(nullptr));
    EXPECT_EQ(encipher(&plain), encipher(nullptr));
    EXPECT_NE(encipher(&strengthened), encipher(&fewer));
}

TEST(CipherLibraryUsers, EveryKillNeedsAnInit) {
    CipherLibrary& library = cipherLibrary();
    // Nobody else in this test program holds the library outside a test.
    EXPECT_EQ(library.checkAlgorithm(kCipherDes), kCipherNotReady);
    EXPECT_EQ(library.killLibrary(), kCipherNotReady);
    ASSERT_EQ(library.initLibrary(), kCipherOk);
    ASSERT_EQ(library.initLibrary(), kCipherOk);
    EXPECT_EQ(library.killLibrary(), kCipherOk);
    EXPECT_EQ(library.checkAlgorithm(kCipherDes), kCipherOk); // one user still holds it
    EXPECT_EQ(library.killLibrary(), kCipherOk);
    EXPECT_EQ(library.checkAlgorithm(kCipherDes), kCipherNotReady);
    EXPECT_EQ(library.killLibrary(), kCipherNotReady);
}

} // namespace
} // namespace vn
