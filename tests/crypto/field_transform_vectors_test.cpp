// The whole field transform (key derivation, IV, mode) pinned to fixed ciphertexts per cipher.
// The expected bytes come from an independent implementation, not from this code; any change
// in them means databases written before could no longer be read.
#include "CryptoTestSupport.h"
#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace vn {
namespace {

using test::fieldText;
using test::fillField;
using test::kOwnerKey;
using test::PasswordRecord;
using test::toHex;

// Plaintext for the password field. All six rows were recorded from this exact text, so changing
// it invalidates every vector.
constexpr std::string_view kPassword = "Correct Horse Battery Staple";
constexpr std::string_view kConfirm = "Tr0ub4dor&3";

// One row per cipher: the cipher id and the expected bytes of each field after encryption, in hex.
// Each string is 256 hex digits, or 128 bytes, so fieldText must return the whole field and not
// stop at the end of the text. The rows are compared as strings, so their case must match what
// toHex prints.
struct FieldVector {
    int cipher;
    std::string passwordHex;
    std::string confirmHex;
};

// Lets gtest print a row as its cipher name in failure output, instead of dumping the two long hex
// strings.
void PrintTo(const FieldVector& v, std::ostream* os) {
    *os << cipherName(v.cipher);
}

// Each test starts with both fields filled with plaintext and registered with a FieldCipher whose
// method is the row's cipher.
class FieldTransformVectors : public ::testing::TestWithParam<FieldVector> {
protected:
    void SetUp() override {
        fillField(record.password, kPassword);
        fillField(record.confirmPassword, kConfirm);
        // Every row goes through the same initialisation with Blowfish and CFB; only setMethod
        // below differs between rows. An ASSERT failure here stops gtest from running the test
        // body.
        ASSERT_EQ(cipher.init(kOwnerKey, kCipherBlowfish, kModeCfb), FieldCipher::kOk);
        // Both fields are registered in the same order in every test, so encrypt and decrypt
        // always work on the same pair.
        cipher.addField(record.password, false);
        cipher.addField(record.confirmPassword, false);
        // The row's cipher replaces the one named in init. The rows expect different bytes, so
        // this call must change the output.
        cipher.setMethod(GetParam().cipher);
    }

    // Brace-initialised, so each test starts from the same record contents before fillField writes
    // the text.
    PasswordRecord record{};
    FieldCipher cipher;
};

// Encrypts both registered fields in place, then compares each field's full bytes with the
// recorded hex. On failure, lastErrorEvent is added to the message.
TEST_P(FieldTransformVectors, EncipherToTheRecordedBytes) {
    ASSERT_EQ(cipher.encrypt(false), FieldCipher::kOk) << cipher.lastErrorEvent();
    EXPECT_EQ(toHex(fieldText(record.password)), GetParam().passwordHex);
    EXPECT_EQ(toHex(fieldText(record.confirmPassword)), GetParam().confirmHex);
}

TEST_P(FieldTransformVectors, DecipherTheRecordedBytes) {
    // Stored bytes from an older build must read back, whatever this build would write.
    const auto password = test::hexBytes(GetParam().passwordHex);
    // The confirm field is decoded the same way. Both copies write all 128 bytes, so each record
    // field must hold at least that many.
    const auto confirm = test::hexBytes(GetParam().confirmHex);
    std::copy(password.begin(), password.end(), record.password);
    std::copy(confirm.begin(), confirm.end(), record.confirmPassword);
    // The bytes were written straight into the fields rather than through encrypt. This marks them
    // as ciphertext before decrypt runs.
    cipher.setAllEncrypted(true);
    ASSERT_EQ(cipher.decrypt(false), FieldCipher::kOk) << cipher.lastErrorEvent();
    // The expected plaintext is built with the same fillField calls as SetUp, so any padding
    // fillField adds is part of the comparison.
    PasswordRecord expected{};
    fillField(expected.password, kPassword);
    fillField(expected.confirmPassword, kConfirm);
    EXPECT_EQ(fieldText(record.password), fieldText(expected.password));
    EXPECT_EQ(fieldText(record.confirmPassword), fieldText(expected.confirmPassword));
}

// The one-call helper must give the same bytes as the fixture's configured FieldCipher. The
// fixture's cipher is unused here; the record still holds the plaintext from SetUp. The confirm
// field is checked too, so the helper must transform both fields.
TEST_P(FieldTransformVectors, OneOffRunsWriteTheSameBytes) {
    ASSERT_EQ(encryptPassword(record, kOwnerKey, GetParam().cipher), FieldCipher::kOk);
    EXPECT_EQ(toHex(fieldText(record.password)), GetParam().passwordHex);
    EXPECT_EQ(toHex(fieldText(record.confirmPassword)), GetParam().confirmHex);
}

INSTANTIATE_TEST_SUITE_P(
    Ciphers, FieldTransformVectors,
    ::testing::Values(
        FieldVector{kCipherBlowfish,
                    "2bbdbc4cb508d66324713874d774ba47cd31df27cb45ad00e19bc785ace94e17"
                    "040a20b16ded6885760982cd03fbf6cd57b97e9e4b19f5cbf211c06a3e45ea99"
                    "af0e93b678ac0effbc4c4bf7e889cc818e893470ffb228ed2dc878c1003157b8"
                    "12cf0a249357a791660ffafbc3d93a9ba9b91d7fadfb7bd87a110e56746fa62f",
                    "3ca0fe4bb25fc62c13039123afb01886947d6c3fe94525668fa1dbf10e4bdf86"
                    "90fa96632c1547b545d8b7b7c89256b03e7a2d4b0225daa85e8fe0bf83d8c68a"
                    "396714fcf6197526af0772d1d8ee3c331b8cc751acba9177e57171bf04e321bf"
                    "a39a53913a0678c1690da2d9c7f3e5b0c0f54d095176fd803034381c2b01ac42"},
        FieldVector{kCipherTripleDes,
                    "ed67d1d7d2df3de0b07f7cb658e594aac6633cfcc20d51318942a03a4efca481"
                    "abe5b09249c0f7440ce7f39ba0f61726ff961c72eeeef9be2488da568438afa8"
                    "f1621898fa3941e969a713e665d55373cbc2f2004c4fecb77fe4d4bb449f2fad"
                    "a0c195ab0898acd2283787f957b7de3bcca29616d15a099b572bd84f11cca5ed",
                    "fa7a93d0d5882dafffe0e2cf41fc499a3d4b4c929f3422a00566aa5def37b008"
                    "60df534244484727dc3b83268fb25b6d7f3c5d669d06018600b82d6ef526af16"
                    "116824276152b7cc02a3935f76dae11c9208ff4a257c5a6d74c4a51675d780c9"
                    "b9f81b393fa24ba03b022c5583e780b3956acf32e66ed6d5199fa7c799fddedb"},
        FieldVector{kCipherDes,
                    "bf6b9927e22c1231d7a0612edb0509d14e1a84712ba78739174ce10708607cfb"
                    "f03e1a756686f2833e4178e78682eb90d0925f65b4dfb65d3de033fcc2dc68a2"
                    "84878e8eccf6f2d429070bc10398210707dd5748f6befeac58c0b0188550f4fe"
                    "d62e94a2b6e0c2efad130fbc5cdcb822d091f456d6ab011279907a97138ca20f",
                    "a876db20e57b027ead5f4ad216c27750e5f8addd79f41193b9d7d301e228ce2f"
                    "05e7afc4e28423e9b40d7363d50cf66369ed9c76da6896717cf965cc4985c5ea"
                    "147d7a6be1fe98c99816c4e7fcacfc3315e76a5072d93677c6619a7f756f6475"
                    "7666bb56f79226fe056cf54ede4fa33552d7004442c81f22d2be409c204140e4"},
        FieldVector{kCipherMdcShs,
                    "8ebcbf19db95c215c28e4846d78b85e3c20ac2be719851807982fd30e43d61b0"
                    "df43aa0a08e4299a6174c9be788887733c5b46c1ba780194b99bbe2a71230822"
                    "2b17363e526b27c4f55ea39edb87716fa1f3ab03a88f567ac1e015d876134b84"
                    "aa22c1635ab12c76b634c453b4e5852ada959ff52f395f4f65a3821f681b04e7",
                    "99a1fd1edcc2d25af8c70915928be7a2965e87ec18599261fe24cf9a050afdbc"
                    "7e677418fd091d985e2af0477282863c310907be87d8ea2813970e2bea9cc17a"
                    "dec9ce5daed1ee3690a50d203d3553548f860424fa35a45d31eabd78407d2f5a"
                    "5a7bd03d891addb87f459113ba50d80bd0e369cc01d91392372bb11a00d9b523"},
        FieldVector{kCipherRc4,
                    "563af0f3e464c7518ffccc9bafa134aa7d42c9be07b3d6338cad4708f7ec5e48"
                    "2e1a9cb25aebb2910b781c076348293142c58453f88729a43f90c2dc7f0f4651"
                    "6d647818e5a791438d14b538062787e824128843e085fced1134b3c1d94546a9"
                    "d02e551e70bfca713a5594225f30ac5c56c8c7c72ddb97164504eb44dbcc639b",
                    "4127b2f4e333d71eb5b58dc8eaa156eb29168cec5eb3a567cdfd0b4df7ec5e48"
                    "2e1a9cb25aebb2910b781c076348293142c58453f88729a43f90c2dc7f0f4651"
                    "6d647818e5a791438d14b538062787e824128843e085fced1134b3c1d94546a9"
                    "d02e551e70bfca713a5594225f30ac5c56c8c7c72ddb97164504eb44dbcc639b"},
        FieldVector{kCipherSafer,
                    "9a538930bf7d3846a9633d1b76b7394f9b5679faeb07b6010b0932fc976ed8e7"
                    "30af0df8981cc50a4efadb1daf7b1c4b6f30077f36fdab816ba697e3a297b7a8"
                    "a69c4672f2216cf60c68e66be82020ef76ab7c52c6f979ce5468b9a56245b99b"
                    "b2454f7d888184fabff024f3f2ec190af530cafa76a0c6fed8f5410636500504",
                    "8d4ecb37b82a280970fc1878b76d7c50bfbddb97e8ca5ed947155a7453857844"
                    "6ce348e1bfccb21b5ccf0a9ed065c9f8333e606cc3d4086c3864dd64b2374cde"
                    "bccb5bcabcab20bdd88521185aeb72f2873944b5fd74558e271e867b5670896f"
                    "5f0c9b44e970274abc89e9682e9e17e90a5cbeb785db4d8ad22318dac8cf46af"}),
    [](const auto& param) {
        // gtest accepts only letters, digits and underscores in parameter names.
        std::string name = cipherName(param.param.cipher);
        // Strips every character that is not a letter or digit, so a name such as "A-B C" becomes
        // "ABC". The cast to unsigned char keeps isalnum defined for bytes above 127. Two names
        // that differ only in punctuation would collide, and gtest rejects duplicate names.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

} // namespace
} // namespace vn
