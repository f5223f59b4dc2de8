/*
 * Tests encryptPassword and decryptPassword, which encipher and decipher only the password and
 * confirm-password fields of a record in place under a chosen cipher id. Every enciphering cipher
 * is tested for a round trip, for reading what a hand-configured FieldCipher wrote, and for a
 * failing key. A failing call must leave the record as it was and report the library's code
 * through an optional out parameter. Separate tests cover blankPasswordFields, the plain cipher
 * that leaves text as typed, an unknown cipher id, and the PasswordFields view built over two bare
 * buffers.
 */
#include "CryptoTestSupport.h"
#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using test::fieldText;
using test::fillField;
using test::kOwnerKey;
using test::PasswordRecord;

class OneOffRuns : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        fillField(record.service, "Mail");
        fillField(record.password, "hunter2");
        fillField(record.confirmPassword, "hunter2");
        // The copy is taken after filling and before any call enciphers, so it holds the text as
        // typed for later comparison.
        original = record;
    }
    // Compares only the three filled fields as text; other fields of the record play no part.
    bool same(const PasswordRecord& a, const PasswordRecord& b) const {
        return fieldText(a.service) == fieldText(b.service) &&
               fieldText(a.password) == fieldText(b.password) &&
               fieldText(a.confirmPassword) == fieldText(b.confirmPassword);
    }

    PasswordRecord record{};
    PasswordRecord original{};
};

TEST_P(OneOffRuns, RoundTripOnlyThePasswordFields) {
    ASSERT_EQ(encryptPassword(record, kOwnerKey, GetParam()), FieldCipher::kOk);
    EXPECT_EQ(fieldText(record.service), fieldText(original.service));
    // Both password fields must change while the service stays as it was, so only the password
    // fields are touched.
    EXPECT_NE(fieldText(record.password), fieldText(original.password));
    EXPECT_NE(fieldText(record.confirmPassword), fieldText(original.confirmPassword));
    EXPECT_EQ(decryptPassword(record, kOwnerKey, GetParam()), FieldCipher::kOk);
    EXPECT_TRUE(same(record, original));
}

// The record is enciphered by a FieldCipher set up field by field with the parameterised method.
// decryptPassword must read that result back, so the two paths have to agree on fields, key and
// mode.
TEST_P(OneOffRuns, ReadWhatAWindowsCipherWrote) {
    FieldCipher cipher;
    ASSERT_EQ(cipher.init(kOwnerKey, kCipherBlowfish, kModeCfb), FieldCipher::kOk);
    cipher.addField(record.password, true);
    cipher.addField(record.confirmPassword, true);
    cipher.setMethod(GetParam());
    cipher.setAllEncrypted(false);
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk);
    EXPECT_EQ(decryptPassword(record, kOwnerKey, GetParam()), FieldCipher::kOk);
    EXPECT_TRUE(same(record, original));
}

TEST_P(OneOffRuns, ReportAFailureSoThatPlainTextIsNotStored) {
    // An import must not add the record when this fails.
    EXPECT_EQ(encryptPassword(record, "too short", GetParam()), FieldCipher::kOk);
    // The previous call succeeded and enciphered the record, so it is reset before the failing
    // call.
    record = original;
    EXPECT_EQ(encryptPassword(record, "short", GetParam()), FieldCipher::kFailed);
    EXPECT_TRUE(same(record, original));

    // The library's code comes back for the person's message, and 0 after a success.
    int code = 1;
    EXPECT_EQ(decryptPassword(passwordFieldsOf(record), "short", GetParam(), &code),
              FieldCipher::kFailed);
    EXPECT_EQ(code, FieldCipher::kKeySizeError);
    EXPECT_EQ(encryptPassword(passwordFieldsOf(record), kOwnerKey, GetParam(), &code),
              FieldCipher::kOk);
    EXPECT_EQ(code, 0);
}

TEST(BlankPasswordFields, LeaveOnlyBlanks) {
    PasswordRecord record{};
    fillField(record.password, "secret");
    fillField(record.confirmPassword, "secret");
    // Takes the view of the record's two password fields, so both are blanked to their full width.
    blankPasswordFields(passwordFieldsOf(record));
    EXPECT_EQ(fieldText(record.password), std::string(test::kPasswordWidth, ' '));
    EXPECT_EQ(fieldText(record.confirmPassword), std::string(test::kPasswordWidth, ' '));
}

INSTANTIATE_TEST_SUITE_P(Ciphers, OneOffRuns,
                         ::testing::Values(kCipherBlowfish, kCipherTripleDes, kCipherDes,
                                           kCipherMdcShs, kCipherRc4, kCipherSafer));

TEST(OneOffRunsPlain, NormalCipherLeavesTheRecordAsTyped) {
    PasswordRecord record{};
    fillField(record.password, "typed");
    fillField(record.confirmPassword, "typed");
    EXPECT_EQ(encryptPassword(record, kOwnerKey, kCipherNormal), FieldCipher::kOk);
    EXPECT_EQ(decryptPassword(record, kOwnerKey, kCipherNormal), FieldCipher::kOk);
    // Fields are padded with blanks after the text, so the first six characters read "typed ".
    EXPECT_EQ(fieldText(record.password).substr(0, 6), "typed ");
    EXPECT_EQ(fieldText(record.confirmPassword).substr(0, 6), "typed ");
}

TEST(OneOffRunsPlain, UnknownCipherFails) {
    PasswordRecord record{};
    fillField(record.password, "typed");
    fillField(record.confirmPassword, "typed");
    // 7 is not among the instantiated cipher ids; the call fails and the password stays as typed.
    EXPECT_EQ(encryptPassword(record, kOwnerKey, 7), FieldCipher::kFailed);
    EXPECT_EQ(fieldText(record.password).substr(0, 6), "typed ");
}

TEST(OneOffRunsPlain, TakeAViewOfAnyTwoBuffers) {
    char password[128];
    char confirm[128];
    fillField(password, "x");
    fillField(confirm, "x");
    ASSERT_EQ(encryptPassword(PasswordFields{password, confirm}, kOwnerKey, kCipherRc4),
              FieldCipher::kOk);
    // Equal plaintexts come out equal, so with RC4 each of the two fields is enciphered from the
    // same starting state.
    EXPECT_EQ(fieldText(password), fieldText(confirm));
    ASSERT_EQ(decryptPassword(PasswordFields{password, confirm}, kOwnerKey, kCipherRc4),
              FieldCipher::kOk);
    EXPECT_EQ(fieldText(password)[0], 'x');
}

} // namespace
} // namespace vn
