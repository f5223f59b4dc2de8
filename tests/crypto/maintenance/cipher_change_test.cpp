// The cipher change: every record of every user under the new cipher and the setting naming it,
// or nothing changed at all.
#include "crypto/CipherIds.h"
#include "crypto/maintenance/MaintenanceTexts.h"
#include "maintenance_fixture.h"

#include <gtest/gtest.h>

namespace vn::test {
namespace {

// Each call to convert builds a fresh SqlCipherDriver, separate from the fixture's driver. The
// fixture's own open tables therefore play no part in the engine's work.
class CipherChange : public MaintenanceFolder {
protected:
    // The engine runs on a driver of its own, as the options window runs it.
    CipherChangeResult convert(int from, int to) {
        SqlCipherDriver worker;
        return reencipherPasswords(worker, request(from, to));
    }
};

// Each cipher a from kCipherNormal to kCipherLast is reached from Normal first. The records then
// go to every other cipher b and back, and the loop returns to Normal at the end, so every a
// starts from the same state.
TEST_F(CipherChange, EveryPairOfCiphersGoesThereAndBackByteForByte) {
    addAccounts(sampleAccounts(), kCipherNormal);
    for (int a = kCipherNormal; a <= kCipherLast; ++a) {
        if (a != kCipherNormal) {
            ASSERT_TRUE(convert(kCipherNormal, a).completed());
        }
        const auto underA = stored();
        for (int b = kCipherNormal; b <= kCipherLast; ++b) {
            if (b == a)
                continue;
            const CipherChangeResult there = convert(a, b);
            ASSERT_TRUE(there.completed()) << a << " to " << b;
            // 5 is the number of records in sampleAccounts().
            EXPECT_EQ(there.converted, 5);
            EXPECT_EQ(storedCipher(), b);
            EXPECT_EQ(firstNotUnder(b), "") << a << " to " << b;
            // The stored bytes under b must differ from those under a, which shows the records
            // were really enciphered again.
            EXPECT_NE(stored(), underA) << a << " to " << b;
            ASSERT_TRUE(convert(b, a).completed()) << b << " to " << a;
            EXPECT_EQ(storedCipher(), a);
            // Fields, change dates and times exactly as they were.
            EXPECT_EQ(stored(), underA) << a << " to " << b << " and back";
        }
        // The || stops at a == kCipherNormal, so Normal needs no conversion back.
        ASSERT_TRUE(a == kCipherNormal || convert(a, kCipherNormal).completed());
    }
}

TEST_F(CipherChange, ReportsItsProgressUpToTheLastRecord) {
    addAccounts(sampleAccounts(), kCipherNormal);
    std::vector<std::int64_t> reported;
    SqlCipherDriver worker;
    const CipherChangeResult result =
        reencipherPasswords(worker, request(0, 2), [&](std::int64_t done, std::int64_t total) {
            EXPECT_EQ(total, 5);
            reported.push_back(done);
        });
    ASSERT_TRUE(result.completed());
    // Progress comes once before the first record (done 0) and once after each of the 5 records.
    // That makes six calls, and the last one equals the total.
    EXPECT_EQ(reported, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
}

// No accounts are added, so the table is empty, yet the setting must still move to the new cipher.
TEST_F(CipherChange, AnEmptyTableStoresTheNewCipherAndCountsNothing) {
    const CipherChangeResult result = convert(kCipherNormal, kCipherBlowfish);
    ASSERT_TRUE(result.completed());
    EXPECT_EQ(result.converted, 0);
    EXPECT_EQ(storedCipher(), kCipherBlowfish);
    // The expected text shows that cipher ids 0 and 1 print as Normal and Blowfish.
    EXPECT_EQ(conversionSummary(result.converted, 0, 1),
              "0 records converted from the old encryption type (Normal) to the new encryption "
              "type (Blowfish).");
}

TEST_F(CipherChange, TheSameCipherRunsNothing) {
    addAccounts(sampleAccounts(), kCipherDes);
    const auto before = stored();
    const CipherChangeResult result = convert(kCipherDes, kCipherDes);
    EXPECT_EQ(result.stop, CipherChangeStop::SameCipher);
    // A total of 0 shows that the engine counted no records before it stopped.
    EXPECT_EQ(result.total, 0);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(storedCipher(), kCipherDes);
}

TEST_F(CipherChange, TheSummaryNamesBothCiphers) {
    std::vector<Account> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back({i, i % 2 ? "anne" : "bob", "svc" + std::to_string(i), "", "n", "pw"});
    addAccounts(twelve, kCipherNormal);
    const CipherChangeResult result = convert(kCipherNormal, kCipherBlowfish);
    ASSERT_TRUE(result.completed());
    EXPECT_EQ(conversionSummary(result.converted, 0, 1),
              "12 records converted from the old encryption type (Normal) to the new encryption "
              "type (Blowfish).");
    // conversionSummary only formats its three arguments; no conversion ran with these numbers.
    EXPECT_EQ(conversionSummary(3, 4, 6),
              "3 records converted from the old encryption type (MDH/SHS) to the new encryption "
              "type (Safer).");
}

// Stops before any record is read: what is stored stays as it was and says so.
struct EarlyStop {
    const char* what;
    int storedCipher;     // the cipher the settings name
    int from, to;         // the request
    std::string ownerKey; // "" for the database's own
    // The stop reason the engine must report for this case.
    CipherChangeStop expected;
};

class CipherChangeEarlyStops : public CipherChange,
                               public ::testing::WithParamInterface<EarlyStop> {};

// Every case must stop before any record is written: nothing converted, the records and the
// setting as before, and the text naming the old cipher taken from c.from.
TEST_P(CipherChangeEarlyStops, LeaveEverythingAsItWas) {
    const EarlyStop& c = GetParam();
    addAccounts(sampleAccounts(), c.storedCipher);
    const auto before = stored();
    CipherChangeRequest r = request(c.from, c.to);
    // An empty ownerKey keeps the database key set by request(). Any other value replaces it with
    // the case's own key.
    if (!c.ownerKey.empty())
        r.ownerKey = c.ownerKey;
    SqlCipherDriver worker;
    const CipherChangeResult result = reencipherPasswords(worker, r);
    EXPECT_EQ(result.stop, c.expected) << c.what;
    EXPECT_EQ(result.converted, 0);
    EXPECT_EQ(stored(), before) << c.what;
    EXPECT_EQ(storedCipher(), c.storedCipher) << c.what;
    const std::string text = conversionStoppedText(result, c.from, c.to);
    EXPECT_NE(text.find("The encryption type was not changed."), std::string::npos) << text;
    EXPECT_NE(
        text.find("readable with the old encryption type (" + conversionCipherName(c.from) + ")"),
        std::string::npos)
        << text;
}

// In the first case the settings name Des while the request says Normal, so the engine sees that
// another program changed the cipher.
INSTANTIATE_TEST_SUITE_P(
    Cases, CipherChangeEarlyStops,
    ::testing::Values(EarlyStop{"another program changed the cipher", kCipherDes, kCipherNormal,
                                kCipherRc4, "", CipherChangeStop::CipherChanged},
                      EarlyStop{"a key the new cipher cannot take", kCipherNormal, kCipherNormal,
                                kCipherBlowfish, "1", CipherChangeStop::CipherSetup},
                      EarlyStop{"a key the old cipher cannot take", kCipherSafer, kCipherSafer,
                                kCipherNormal, "12", CipherChangeStop::CipherSetup},
                      EarlyStop{"no such cipher", kCipherNormal, kCipherNormal, 7, "",
                                CipherChangeStop::UnknownCipher}));

} // namespace
} // namespace vn::test
