#include "CryptoTestSupport.h"
#include "RecordingCipherLibrary.h"
#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace vn {
namespace {

using test::fieldText;
using test::fillField;
using test::kOwnerKey;
using test::PasswordRecord;

constexpr int kAllCiphers[] = {kCipherBlowfish, kCipherTripleDes, kCipherDes,
                               kCipherMdcShs,   kCipherRc4,       kCipherSafer};

std::string cipherLabel(const ::testing::TestParamInfo<int>& info) {
    std::string name = cipherName(info.param);
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

// A record and a cipher object set up the way every window sets one up.
class FieldCipherTest : public ::testing::Test {
protected:
    void setUpCipher(int method, std::string_view key = kOwnerKey) {
        ASSERT_EQ(cipher.init(key, kCipherBlowfish, kModeCfb), FieldCipher::kOk);
        cipher.addField(record.password, true);
        cipher.addField(record.confirmPassword, true);
        cipher.setMethod(method);
    }
    void fill(std::string_view password, std::string_view confirm) {
        fillField(record.password, password);
        fillField(record.confirmPassword, confirm);
    }
    std::string password() const { return fieldText(record.password); }
    std::string confirm() const { return fieldText(record.confirmPassword); }
    std::string padded(std::string_view text) const {
        std::string out(text);
        out.resize(test::kPasswordWidth, ' ');
        return out;
    }
    bool flags(bool passwordFlag, bool confirmFlag) const {
        return cipher.fieldEncrypted(0) == passwordFlag && cipher.fieldEncrypted(1) == confirmFlag;
    }

    test::RecordingCipherLibrary library;
    PasswordRecord record{};
    FieldCipher cipher{library};
};

class EveryCipher : public FieldCipherTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryCipher, EncipherThenDecipherRestoresEveryByte) {
    setUpCipher(GetParam());
    const std::string texts[] = {"", "a", "Correct Horse Battery Staple", std::string(128, 'x'),
                                 "p\xC3\xA4sswort \xE2\x82\xAC 12"};
    for (const std::string& text : texts) {
        fill(text, text + "!");
        cipher.setAllEncrypted(false);
        ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk) << cipher.lastErrorEvent();
        EXPECT_TRUE(flags(true, true));
        EXPECT_NE(password(), padded(text));
        EXPECT_NE(confirm(), padded(text + "!"));
        ASSERT_EQ(cipher.decrypt(false), FieldCipher::kOk) << cipher.lastErrorEvent();
        EXPECT_TRUE(flags(false, false));
        EXPECT_EQ(password(), padded(text));
        EXPECT_EQ(confirm(), padded((text + "!").substr(0, 128)));
    }
}

TEST_P(EveryCipher, BlankPasswordEnciphersToBytesThatAreNotBlank) {
    setUpCipher(GetParam());
    fill("", "");
    cipher.setAllEncrypted(false);
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk);
    for (const std::string& field : {password(), confirm()}) {
        EXPECT_EQ(field.size(), test::kPasswordWidth);
        EXPECT_NE(field.find_first_not_of(' '), std::string::npos);
        // Blanks are not left in their places either.
        EXPECT_LT(std::count(field.begin(), field.end(), ' '), 16);
    }
}

TEST_P(EveryCipher, WithoutForceOnlyFieldsInTheOtherStateAreProcessed) {
    setUpCipher(GetParam());
    fill("secret", "secret");

    cipher.setAllEncrypted(true);
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk);
    EXPECT_EQ(password(), padded("secret")) << "already marked enciphered: left alone";

    cipher.setAllEncrypted(false);
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk);
    const std::string stored = password();
    ASSERT_EQ(cipher.decrypt(false), FieldCipher::kOk);
    ASSERT_EQ(cipher.decrypt(false), FieldCipher::kOk);
    EXPECT_EQ(password(), padded("secret")) << "a second decrypt must not garble";

    // Mixed flags: only the field marked plain is enciphered.
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk);
    EXPECT_EQ(confirm(), stored) << "same text, key and IV: same stored bytes";
    fillField(record.password, "changed");
    FieldCipher mixed{library};
    ASSERT_EQ(mixed.init(kOwnerKey, GetParam(), kModeCfb), FieldCipher::kOk);
    mixed.addField(record.password, false);
    mixed.addField(record.confirmPassword, true);
    ASSERT_EQ(mixed.encrypt(false), FieldCipher::kOk);
    EXPECT_EQ(confirm(), stored);
    EXPECT_NE(password(), padded("changed"));
    EXPECT_TRUE(mixed.fieldEncrypted(0));
}

TEST_P(EveryCipher, ForceProcessesWhateverTheFlagsSay) {
    setUpCipher(GetParam());
    fill("secret", "secret");
    cipher.setAllEncrypted(true);
    ASSERT_EQ(cipher.encrypt(true), FieldCipher::kOk);
    const std::string once = password();
    EXPECT_NE(once, padded("secret"));
    ASSERT_EQ(cipher.decrypt(true), FieldCipher::kOk);
    EXPECT_EQ(password(), padded("secret"));
    // Forced decryption of a field read fresh from storage, whatever this object remembers.
    ASSERT_EQ(cipher.encrypt(true), FieldCipher::kOk);
    cipher.setAllEncrypted(false);
    ASSERT_EQ(cipher.decrypt(true), FieldCipher::kOk);
    EXPECT_EQ(password(), padded("secret"));
    EXPECT_TRUE(flags(false, false));
}

TEST_P(EveryCipher, AnotherKeyDoesNotDecipher) {
    setUpCipher(GetParam());
    fill("secret", "secret");
    cipher.setAllEncrypted(false);
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk);
    FieldCipher other{library};
    std::string otherKey(kOwnerKey);
    otherKey[63] = otherKey[63] == '9' ? '8' : '9';
    ASSERT_EQ(other.init(otherKey, GetParam(), kModeCfb), FieldCipher::kOk);
    other.addField(record.password, true);
    ASSERT_EQ(other.decrypt(false), FieldCipher::kOk);
    EXPECT_NE(password(), padded("secret"));
}

TEST_P(EveryCipher, PassesTheIvItsAlgorithmTakes) {
    setUpCipher(GetParam());
    ASSERT_EQ(cipher.encrypt(true), FieldCipher::kOk);
    const std::size_t expected = GetParam() == kCipherMdcShs ? 20
                                 : GetParam() == kCipherRc4  ? 0
                                                             : 8;
    EXPECT_EQ(
        library.lastIv,
        std::string("3141592653589793238462643383279502884197169399375105").substr(0, expected));
}

INSTANTIATE_TEST_SUITE_P(Ciphers, EveryCipher, ::testing::ValuesIn(kAllCiphers), cipherLabel);

struct KeyCase {
    std::string key;
    std::string message; // "" when the key is accepted
};

class KeySizes : public FieldCipherTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeySizes, AreCheckedWithoutTrailingBlanksAndNeverFitted) {
    const KeyCase c = GetParam();
    setUpCipher(kCipherSafer, c.key);
    fill("secret", "secret");
    cipher.setAllEncrypted(false);
    library.clear();
    const int encrypted = cipher.encrypt(true);
    if (c.message.empty()) {
        EXPECT_EQ(encrypted, FieldCipher::kOk);
        EXPECT_EQ(library.lastKey, c.key) << "the whole key, blanks and all";
        return;
    }
    EXPECT_EQ(encrypted, FieldCipher::kFailed);
    EXPECT_EQ(cipher.lastError(), FieldCipher::kKeySizeError);
    EXPECT_EQ(cipher.lastErrorEvent(), c.message);
    EXPECT_EQ(password(), padded("secret"));
    EXPECT_TRUE(flags(false, false));
    EXPECT_EQ(library.calls.back(), "algorithmInfo") << "no call after the size check";
    EXPECT_EQ(cipher.decrypt(true), FieldCipher::kFailed);
    EXPECT_EQ(cipher.lastErrorEvent(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySizes,
    ::testing::Values(KeyCase{std::string(kOwnerKey), ""}, KeyCase{"12345678", ""},
                      KeyCase{std::string(128, '7'), ""}, KeyCase{"12345678   ", ""},
                      KeyCase{"1234567", "Key size 7 not in range 8-128"},
                      KeyCase{"1234567      ", "Key size 7 not in range 8-128"},
                      KeyCase{"", "Key size 0 not in range 8-128"},
                      KeyCase{std::string(129, '7'), "Key size 129 not in range 8-128"},
                      KeyCase{std::string(300, '7'), "Key size 300 not in range 8-128"}));

TEST_F(FieldCipherTest, NormalCipherMakesNoCallAndTouchesNothing) {
    setUpCipher(kCipherNormal);
    fill("plain", "plain");
    library.clear();
    for (bool force : {false, true}) {
        EXPECT_EQ(cipher.encrypt(force), FieldCipher::kOk);
        EXPECT_EQ(cipher.decrypt(force), FieldCipher::kOk);
    }
    cipher.setAllEncrypted(false);
    EXPECT_EQ(cipher.encrypt(true), FieldCipher::kOk);
    EXPECT_TRUE(library.calls.empty());
    EXPECT_EQ(password(), padded("plain"));
    EXPECT_EQ(confirm(), padded("plain"));
    EXPECT_TRUE(flags(false, false));
}

TEST_F(FieldCipherTest, WalksFromTheLastFieldUnderOneContext) {
    setUpCipher(kCipherDes);
    library.clear();
    ASSERT_EQ(cipher.encrypt(true), FieldCipher::kOk);
    EXPECT_EQ(library.calls,
              (std::vector<std::string>{"checkAlgorithm", "checkMode", "initContext",
                                        "algorithmInfo", "installKey", "installIv", "encryptBuffer",
                                        "encryptBuffer", "releaseContext"}));
    EXPECT_EQ(library.buffers, (std::vector<const char*>{record.confirmPassword, record.password}));
}

TEST_F(FieldCipherTest, BlowfishGetsItsExtendedSetup) {
    setUpCipher(kCipherBlowfish);
    library.clear();
    ASSERT_EQ(cipher.encrypt(true), FieldCipher::kOk);
    EXPECT_EQ(library.calls[2], "initContextEx");
    EXPECT_EQ(library.lastSetup.strengthenedKey, 1);
    EXPECT_EQ(library.lastSetup.keySetupIterations, 10);
}

struct ModeCase {
    int method;
    int mode;
    std::vector<int> asked;
};

class ModeFallback : public FieldCipherTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeFallback, TriesTheAlgorithmsOwnModeOnce) {
    const ModeCase c = GetParam();
    ASSERT_EQ(cipher.init(kOwnerKey, c.method, c.mode), FieldCipher::kOk);
    cipher.addField(record.password, false);
    fill("secret", "");
    library.clear();
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk) << cipher.lastErrorEvent();
    EXPECT_EQ(library.modesAsked, c.asked);
    EXPECT_EQ(cipher.mode(), c.mode) << "the object's mode stays as given";
    ASSERT_EQ(cipher.decrypt(false), FieldCipher::kOk);
    EXPECT_EQ(password(), padded("secret"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeFallback,
    ::testing::Values(ModeCase{kCipherRc4, kModeCfb, {kModeCfb, kModeStream}},
                      ModeCase{kCipherRc4, 2, {2, kModeStream}},
                      ModeCase{kCipherDes, kModeCfb, {kModeCfb}},
                      ModeCase{kCipherSafer, kModeStream, {kModeStream, kModeCfb}}));

struct StepCase {
    int method;
    std::string step;
    std::string event;
};

class FailingStep : public FieldCipherTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FailingStep, EndsTheRunWithItsNameAndNoFurtherCall) {
    const StepCase c = GetParam();
    setUpCipher(c.method);
    fill("secret", "secret");
    cipher.setAllEncrypted(false);
    library.failStep(c.step, -42);
    library.clear();
    EXPECT_EQ(cipher.encrypt(true), FieldCipher::kFailed);
    EXPECT_EQ(cipher.lastError(), -42);
    EXPECT_EQ(cipher.lastErrorEvent(), c.event);
    EXPECT_EQ(library.calls.back(), c.step);
    EXPECT_TRUE(library.buffers.empty());
    EXPECT_EQ(password(), padded("secret"));
    EXPECT_TRUE(flags(false, false));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(StepCase{kCipherDes, "checkAlgorithm", "_LPC_GetAlgo"},
                      StepCase{kCipherDes, "checkMode", "_LPC_GetMode"},
                      StepCase{kCipherRc4, "checkMode", "_LPC_GetMode"},
                      StepCase{kCipherBlowfish, "initContextEx", "_LPC_InitECEx"},
                      StepCase{kCipherTripleDes, "initContext", "_LPC_InitEC"},
                      StepCase{kCipherMdcShs, "algorithmInfo", "_LPC_GetAlgoModeInfo"},
                      StepCase{kCipherSafer, "installKey", "_LPC_GetCC"},
                      StepCase{kCipherRc4, "installIv", "_LPC_SetIV"}));

TEST_F(FieldCipherTest, UnknownCipherFailsAtTheAlgorithmCheck) {
    setUpCipher(9);
    fill("secret", "secret");
    cipher.setAllEncrypted(false);
    EXPECT_EQ(cipher.encrypt(false), FieldCipher::kFailed);
    EXPECT_EQ(cipher.lastError(), kCipherBadAlgorithm);
    EXPECT_EQ(cipher.lastErrorEvent(), "_LPC_GetAlgo");
    EXPECT_EQ(password(), padded("secret"));
}

// A field the library could not encipher fails the run, even when the other field went
// through: the record still holds plain text and must not be written.
TEST_F(FieldCipherTest, FailedFieldFailsTheRun) {
    setUpCipher(kCipherSafer);
    fill("secret", "secret");
    cipher.setAllEncrypted(false);
    library.failStep("encryptBuffer", -7, record.password);
    EXPECT_EQ(cipher.encrypt(false), FieldCipher::kFailed);
    EXPECT_EQ(cipher.lastError(), -7);
    EXPECT_EQ(cipher.lastErrorEvent(), "_LPC_EncryptBuf");
    EXPECT_EQ(library.calls.back(), "releaseContext") << "the context is released all the same";
    EXPECT_TRUE(flags(false, true));
    EXPECT_EQ(password(), padded("secret"));
    EXPECT_NE(confirm(), padded("secret"));

    // Once the library works again only the field still plain is enciphered.
    library.clearFailures();
    library.clear();
    EXPECT_EQ(cipher.encrypt(false), FieldCipher::kOk);
    EXPECT_EQ(library.buffers, (std::vector<const char*>{record.password}));
    EXPECT_TRUE(flags(true, true));
    ASSERT_EQ(cipher.decrypt(false), FieldCipher::kOk);
    EXPECT_EQ(password(), padded("secret"));
    EXPECT_EQ(confirm(), padded("secret"));
}

TEST_F(FieldCipherTest, FailureIsNotHiddenByALaterSuccess) {
    // The confirmation is processed first; the password after it succeeds.
    setUpCipher(kCipherDes);
    fill("secret", "secret");
    library.failStep("decryptBuffer", -3, record.confirmPassword);
    EXPECT_EQ(cipher.decrypt(true), FieldCipher::kFailed);
    EXPECT_EQ(cipher.lastError(), -3);
    EXPECT_EQ(cipher.lastErrorEvent(), "_LPC_DecryptBuf");
    EXPECT_TRUE(flags(false, true));
}

TEST_F(FieldCipherTest, FailedReleaseFailsTheRun) {
    setUpCipher(kCipherDes);
    fill("secret", "secret");
    cipher.setAllEncrypted(false);
    library.failStep("releaseContext", -4);
    EXPECT_EQ(cipher.encrypt(false), FieldCipher::kFailed);
    EXPECT_EQ(cipher.lastError(), -4);
    EXPECT_EQ(cipher.lastErrorEvent(), "_LPC_ReleaseEC");
    EXPECT_TRUE(flags(true, true));
}

TEST_F(FieldCipherTest, SuccessfulFieldBlanksTheEvent) {
    setUpCipher(kCipherDes, "short");
    EXPECT_EQ(cipher.encrypt(true), FieldCipher::kFailed);
    ASSERT_EQ(cipher.init("a longer key", kCipherDes, kModeCfb), FieldCipher::kOk);
    EXPECT_EQ(cipher.encrypt(true), FieldCipher::kOk);
    EXPECT_EQ(cipher.lastError(), kCipherOk);
    EXPECT_EQ(cipher.lastErrorEvent(), "");
    EXPECT_EQ(cipher.lastErrorEventField(), std::string(FieldCipher::kLastErrorEventWidth, ' '));
}

TEST_F(FieldCipherTest, FailedInitLeavesTheObjectAsItWas) {
    library.failStep("initLibrary", -9);
    EXPECT_EQ(cipher.init(kOwnerKey, kCipherBlowfish, kModeCfb), FieldCipher::kFailed);
    EXPECT_FALSE(cipher.initialized());
    EXPECT_EQ(cipher.method(), 0);
    EXPECT_EQ(cipher.lastError(), -9);
    cipher.kill();
    EXPECT_EQ(std::count(library.calls.begin(), library.calls.end(), "killLibrary"), 0);
}

TEST_F(FieldCipherTest, KillLetsGoOfFieldsAndLibrary) {
    setUpCipher(kCipherDes);
    fill("secret", "secret");
    library.failStep("killLibrary", -5);
    cipher.kill();
    EXPECT_FALSE(cipher.initialized());
    EXPECT_EQ(cipher.fieldCount(), 0u);
    EXPECT_EQ(cipher.lastError(), -5);
    EXPECT_EQ(cipher.lastErrorEvent(), "_LPC_KillLib()");
    cipher.kill(); // a second kill does nothing
    EXPECT_EQ(std::count(library.calls.begin(), library.calls.end(), "killLibrary"), 1);

    // Killed, a run cannot pretend to have enciphered anything.
    EXPECT_EQ(cipher.encrypt(true), FieldCipher::kFailed);
    EXPECT_EQ(cipher.lastErrorEvent(), "_LPC_InitLib");
    EXPECT_EQ(password(), padded("secret"));
}

TEST_F(FieldCipherTest, EveryInitIsPairedWithOneKill) {
    {
        FieldCipher scoped{library};
        ASSERT_EQ(scoped.init(kOwnerKey, kCipherDes, kModeCfb), FieldCipher::kOk);
        ASSERT_EQ(scoped.init(kOwnerKey, kCipherSafer, kModeCfb), FieldCipher::kOk);
        EXPECT_EQ(scoped.method(), kCipherSafer);
    } // the destructor kills
    EXPECT_EQ(std::count(library.calls.begin(), library.calls.end(), "initLibrary"), 1);
    EXPECT_EQ(std::count(library.calls.begin(), library.calls.end(), "killLibrary"), 1);
    EXPECT_EQ(cipherLibrary().checkAlgorithm(kCipherDes), kCipherNotReady);
}

TEST_F(FieldCipherTest, FieldsRegisteredBeforeInitAreKept) {
    cipher.addField(record.password, false);
    ASSERT_EQ(cipher.init(kOwnerKey, kCipherDes, kModeCfb), FieldCipher::kOk);
    fill("secret", "");
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk);
    EXPECT_NE(password(), padded("secret"));
}

// Windows on several threads each own a cipher object at the same time.
TEST(FieldCipherThreads, WorkSideBySide) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            PasswordRecord record{};
            FieldCipher cipher;
            if (cipher.init(kOwnerKey, kCipherBlowfish, kModeCfb) != FieldCipher::kOk) {
                ++failures;
                return;
            }
            cipher.addField(record.password, false);
            cipher.addField(record.confirmPassword, false);
            for (int i = 0; i < 200; ++i) {
                const std::string text = "thread " + std::to_string(t) + " " + std::to_string(i);
                fillField(record.password, text);
                fillField(record.confirmPassword, text);
                cipher.setMethod(kAllCiphers[(t + i) % 6]);
                if (cipher.encrypt(false) != FieldCipher::kOk ||
                    cipher.decrypt(false) != FieldCipher::kOk ||
                    fieldText(record.password).substr(0, text.size()) != text)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
} // namespace vn
