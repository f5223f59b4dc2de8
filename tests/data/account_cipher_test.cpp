// An account record of the vault enciphered and deciphered in place, as every window does.
#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "data/TableInfo.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// A 64-character owner key used for every cipher in this file.
const std::string kOwnerKey(64, '7');

class AccountCipher : public ::testing::TestWithParam<int> {};

TEST_P(AccountCipher, BothFieldsRoundTripAndNeverHoldPlainText) {
    // Both the passwords table and the sync-file table are run through the same view, so each must
    // expose both password fields.
    for (const TableInfo* table : {&passwordsTable(), &syncFileTable()}) {
        RecordBuffer record(table->description);
        const PasswordFields fields = passwordFieldsOf(record);
        // Each view spans the full 128-byte field, not only the text set in it.
        ASSERT_EQ(fields.password.size(), 128u);
        ASSERT_EQ(fields.confirmPassword.size(), 128u);
        record.setBytes(record.field(table->prefix + ":PASSWORD"), "s3cret P@ss");
        record.setBytes(record.field(table->prefix + ":CONFIRMPASSWORD"), "s3cret P@ss");
        // The comparison value is read back from the record, so it includes the field's padding as
        // well as the text.
        const std::string plain(record.bytes(record.field(table->prefix + ":PASSWORD")));

        ASSERT_EQ(encryptPassword(fields, kOwnerKey, GetParam()), FieldCipher::kOk);
        const std::string stored(record.bytes(record.field(table->prefix + ":PASSWORD")));
        EXPECT_NE(stored, plain);
        // No run of the plain text may remain anywhere in the stored field.
        EXPECT_EQ(stored.find("s3cret"), std::string::npos);
        ASSERT_EQ(decryptPassword(fields, kOwnerKey, GetParam()), FieldCipher::kOk);
        EXPECT_EQ(record.bytes(record.field(table->prefix + ":PASSWORD")), plain);
        EXPECT_EQ(record.bytes(record.field(table->prefix + ":CONFIRMPASSWORD")), plain);
    }
}

// Runs with the raw cipher ids 1 to 6.
INSTANTIATE_TEST_SUITE_P(Ciphers, AccountCipher, ::testing::Values(1, 2, 3, 4, 5, 6));

TEST(AccountCipherFields, ARecordWithoutPasswordFieldsGivesNone) {
    RecordBuffer user(usersTable().description);
    // The users table has no password fields, so both views come back empty rather than pointing
    // at other fields.
    const PasswordFields fields = passwordFieldsOf(user);
    EXPECT_TRUE(fields.password.empty());
    EXPECT_TRUE(fields.confirmPassword.empty());
}

} // namespace
} // namespace vn
