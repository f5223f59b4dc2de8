// The cipher change stopped by a failed write, by another program's lock and by the process
// being killed: every record and the setting stay readable under one cipher, the one stored.
#include "FailingPutDriver.h"
#include "crypto/CipherIds.h"
#include "crypto/maintenance/MaintenanceTexts.h"
#include "framework/storage/ChildProcess.h"
#include "maintenance_fixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace vn::test {
namespace {

class CipherChangeFailure : public MaintenanceFolder {};

TEST_F(CipherChangeFailure, APutFailingHalfWayLeavesTheTableAndTheSettingUnchanged) {
    addAccounts(sampleAccounts(), kCipherTripleDes);
    const auto before = stored();
    FailingPutDriver worker(passwordsTable().physicalName, 3);
    const CipherChangeResult result =
        reencipherPasswords(worker, request(kCipherTripleDes, kCipherSafer));
    EXPECT_EQ(result.stop, CipherChangeStop::PutFailed);
    EXPECT_EQ(result.handled, 2);
    EXPECT_EQ(result.converted, 0);
    EXPECT_EQ(result.fileError.code, file_code::kAccessDenied);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(storedCipher(), kCipherTripleDes);
    EXPECT_EQ(firstNotUnder(kCipherTripleDes), "");
    const std::string text = conversionStoppedText(result, kCipherTripleDes, kCipherSafer);
    EXPECT_NE(text.find("A record could not be written back (record 3): Access Denied"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("readable with the old encryption type (Triple DES)."), std::string::npos)
        << text;

    // Nothing is left behind that would stop the next try.
    SqlCipherDriver again;
    EXPECT_TRUE(reencipherPasswords(again, request(kCipherTripleDes, kCipherSafer)).completed());
    EXPECT_EQ(firstNotUnder(kCipherSafer), "");
}

TEST_F(CipherChangeFailure, AnotherProgramHoldingTheFileStopsItBeforeAnyChange) {
    addAccounts(sampleAccounts(), kCipherNormal);
    const auto before = stored();
    const FileKey key = db->ownerFileKey();
    closeTables();
    ChildProcess holder([&key](int notify) {
        SqlCipherDriver other;
        auto table =
            other.table(configurationTable().description, configurationTable().physicalName, key);
        if (table->open(kModeReadWriteShared) != 0)
            return 2;
        RecordTable* tables[] = {table.get()};
        if (other.beginTransaction(tables, 5) != 0)
            return 3;
        ChildProcess::note(notify);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    });
    ASSERT_TRUE(holder.awaitNote());
    CipherChangeRequest r = request(kCipherNormal, kCipherBlowfish);
    r.lockWaitSeconds = 0;
    SqlCipherDriver worker;
    const CipherChangeResult result = reencipherPasswords(worker, r);
    EXPECT_EQ(result.stop, CipherChangeStop::FilesBusy);
    EXPECT_NE(
        conversionStoppedText(result, 0, 1).find("Another program is using the password file"),
        std::string::npos);
    holder.killNow();
    holder.wait();
    reopenTables();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(storedCipher(), kCipherNormal);
}

// A program converting 10,000 records is killed at some moment: in the middle of the pass
// (held there), or running freely, which may hit the commit. Afterwards the table is entirely
// under the cipher that the settings name.
class CipherChangeKilled : public MaintenanceFolder {
protected:
    static constexpr int kRecords = 10000;

    void SetUp() override {
        MaintenanceFolder::SetUp();
        std::vector<Account> many;
        many.reserve(kRecords);
        for (int i = 1; i <= kRecords; ++i)
            many.push_back({i, i % 3 ? "anne" : "bob", "service " + std::to_string(i), "", "name",
                            "password " + std::to_string(i * 7919)});
        addAccounts(many, kCipherNormal);
        original = stored();
        closeTables();
    }

    // Starts the conversion in another process; it notes once it is at `holdAt` records and,
    // when hold is set, waits there.
    std::unique_ptr<ChildProcess> startConversion(std::int64_t holdAt, bool hold) {
        const CipherChangeRequest r = request(kCipherNormal, kCipherBlowfish);
        return std::make_unique<ChildProcess>([r, holdAt, hold](int notify) {
            SqlCipherDriver worker;
            bool noted = false;
            const CipherChangeResult result =
                reencipherPasswords(worker, r, [&](std::int64_t done, std::int64_t) {
                    if (noted || done < holdAt)
                        return;
                    noted = true;
                    ChildProcess::note(notify);
                    if (hold)
                        std::this_thread::sleep_for(std::chrono::seconds(60));
                });
            return result.completed() ? 0 : 1;
        });
    }

    // Opens the tables again, as the next program would.
    void expectOneCipherThroughout(const std::string& when) {
        reopenTables();
        const int cipher = storedCipher();
        ASSERT_TRUE(cipher == kCipherNormal || cipher == kCipherBlowfish) << when;
        if (cipher == kCipherNormal) {
            EXPECT_EQ(stored(), original) << when;
        }
        EXPECT_EQ(firstNotUnder(cipher), "") << when;
    }

    std::map<std::int64_t, StoredFields> original;
};

TEST_F(CipherChangeKilled, InTheMiddleOfThePassLeavesTheOldCipherEverywhere) {
    // Each record costs a key derivation per cipher run, so the pass is held early on, with
    // most of the table still to do.
    auto child = startConversion(kRecords / 20, true);
    ASSERT_TRUE(child->awaitNote());
    child->killNow();
    EXPECT_EQ(child->wait(), -SIGKILL);
    expectOneCipherThroughout("killed half-way");
    EXPECT_EQ(storedCipher(), kCipherNormal);
    closeTables();
}

TEST_F(CipherChangeKilled, AtAnyMomentLeavesOneCipherThroughout) {
    for (const int delayMs : {0, 150}) {
        auto child = startConversion(0, false);
        ASSERT_TRUE(child->awaitNote());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        child->killNow();
        child->wait();
        expectOneCipherThroughout("killed after " + std::to_string(delayMs) + " ms");
        // Back to the start for the next round, whichever way this one ended.
        if (storedCipher() == kCipherBlowfish) {
            SqlCipherDriver back;
            ASSERT_TRUE(
                reencipherPasswords(back, request(kCipherBlowfish, kCipherNormal)).completed());
        }
        ASSERT_EQ(stored(), original);
        closeTables();
    }
}

} // namespace
} // namespace vn::test
