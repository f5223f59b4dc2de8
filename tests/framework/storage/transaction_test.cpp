/*
 * Checks transactions over tables in two files, VN_DATA.TPS holding Users and Pwd and VNLVDATA.TPS
 * holding Levels. Rollback undoes every change, commit makes the changes visible to another driver
 * only when it ends, a refused write inside leaves the transaction open, and misuse of begin,
 * commit and rollback is reported. SetUp stores one user and one password record for alice and
 * leaves Levels empty.
 */
#include "StorageTestSupport.h"
#include "framework/storage/FileErrorCodes.h"

namespace vn::test {
namespace {

using namespace file_code;

class Transactions : public StorageFolder {
protected:
    void SetUp() override {
        StorageFolder::SetUp();
        users = openSample(driver, "VN_DATA\\!Users");
        passwords = openSample(driver, "VN_DATA\\!Pwd");
        levels = openSample(driver, "VNLVDATA\\!Levels");
        RecordBuffer user = sampleRecord("alice", "user", 1);
        ASSERT_EQ(users->add(user), kOk);
        RecordBuffer password = sampleRecord("alice", "web", 2);
        ASSERT_EQ(passwords->add(password), kOk);
    }

    // Returns -1 when recordCount fails, after recording the failure as a non-fatal expectation.
    std::int64_t count(RecordTable& table) {
        std::int64_t n = -1;
        EXPECT_EQ(table.recordCount(n), kOk);
        return n;
    }

    // A cascade: rename the user and move their password record, delete a level.
    void changeEverything() {
        // The helper also adds a password and a level, so afterwards Pwd holds two records and
        // Levels one. A failed assertion ends only this helper, not the test.
        RecordBuffer user = sampleRecord("alice", "user", 0);
        ASSERT_EQ(users->get(kKeyName, user), kOk);
        user.setText(kUser, "alicia");
        ASSERT_EQ(users->put(user), kOk);
        RecordBuffer password = sampleRecord("alice", "web", 0);
        ASSERT_EQ(passwords->get(kKeyName, password), kOk);
        password.setText(kUser, "alicia");
        ASSERT_EQ(passwords->put(password), kOk);
        RecordBuffer added = sampleRecord("alicia", "mail", 3);
        ASSERT_EQ(passwords->add(added), kOk);
        RecordBuffer level = sampleRecord("level", "4000", 4000);
        ASSERT_EQ(levels->add(level), kOk);
    }

    SqlCipherDriver driver;
    std::unique_ptr<RecordTable> users;
    std::unique_ptr<RecordTable> passwords;
    std::unique_ptr<RecordTable> levels;
};

TEST_F(Transactions, RollbackUndoesEveryTableOfEveryFile) {
    std::vector<RecordTable*> tables{users.get(), passwords.get(), levels.get()};
    ASSERT_EQ(driver.beginTransaction(tables, 2), kOk);
    EXPECT_TRUE(driver.inTransaction());
    changeEverything();
    ASSERT_EQ(driver.rollback(), kOk);
    EXPECT_FALSE(driver.inTransaction());

    RecordBuffer user = sampleRecord("alice", "user", 0);
    EXPECT_EQ(users->get(kKeyName, user), kOk);
    RecordBuffer password = sampleRecord("alice", "web", 0);
    EXPECT_EQ(passwords->get(kKeyName, password), kOk);
    // After rollback, Pwd is back to its single record and Levels is empty again.
    EXPECT_EQ(count(*passwords), 1);
    EXPECT_EQ(count(*levels), 0);
}

TEST_F(Transactions, CommitKeepsEverythingAndOthersSeeItOnlyThen) {
    SqlCipherDriver otherStation;
    // A second driver opens Pwd the way another station would.
    auto watcher = otherStation.table(sampleTable(), path("VN_DATA\\!Pwd"), testKey());
    ASSERT_EQ(watcher->open(0x42), kOk);

    std::vector<RecordTable*> tables{users.get(), passwords.get(), levels.get()};
    ASSERT_EQ(driver.beginTransaction(tables, 2), kOk);
    changeEverything();
    std::int64_t seen = 0;
    ASSERT_EQ(watcher->recordCount(seen), kOk);
    // In the middle of the transaction, the watcher still sees only the one committed record.
    EXPECT_EQ(seen, 1);
    ASSERT_EQ(driver.commit(), kOk);
    ASSERT_EQ(watcher->recordCount(seen), kOk);
    EXPECT_EQ(seen, 2);
    RecordBuffer moved = sampleRecord("ALICIA", "WEB", 0);
    // The upper-case lookup still finds the moved alicia/web record, so the name key compares
    // without regard to case.
    EXPECT_EQ(watcher->get(kKeyName, moved), kOk);
    EXPECT_EQ(count(*levels), 1);
}

TEST_F(Transactions, AFailedWriteInsideLeavesTheTransactionToTheCaller) {
    std::vector<RecordTable*> tables{passwords.get()};
    ASSERT_EQ(driver.beginTransaction(tables, 2), kOk);
    RecordBuffer added = sampleRecord("bob", "mail", 3);
    ASSERT_EQ(passwords->add(added), kOk);
    RecordBuffer duplicate = sampleRecord("ALICE", "WEB", 3);
    // ALICE/WEB collides with the stored alice/web because the key ignores case.
    EXPECT_EQ(passwords->add(duplicate), kDuplicateKey);
    // a refused put inside does not undo the earlier work of the transaction
    RecordBuffer stored = sampleRecord("bob", "mail", 0);
    ASSERT_EQ(passwords->get(kKeyName, stored), kOk);
    stored.setText(kUser, "alice");
    stored.setText(kName, "web");
    // Turning bob's record into alice/web is refused as well, yet bob's earlier add stays in
    // place.
    EXPECT_EQ(passwords->put(stored), kDuplicateKey);
    EXPECT_TRUE(driver.inTransaction());
    // Alice's record and bob's record are both still there in the open transaction.
    EXPECT_EQ(count(*passwords), 2);
    ASSERT_EQ(driver.rollback(), kOk);
    // Rollback removes bob's record and leaves only the record from SetUp.
    EXPECT_EQ(count(*passwords), 1);
}

TEST_F(Transactions, FramingMistakesAreReported) {
    // Without a transaction, commit and rollback report kNoTransaction, and a nested begin reports
    // kTransactionActive.
    EXPECT_EQ(driver.commit(), kNoTransaction);
    EXPECT_EQ(driver.rollback(), kNoTransaction);
    std::vector<RecordTable*> tables{users.get()};
    ASSERT_EQ(driver.beginTransaction(tables, 2), kOk);
    EXPECT_EQ(driver.beginTransaction(tables, 2), kTransactionActive);
    ASSERT_EQ(driver.commit(), kOk);

    auto closed = driver.table(sampleTable(), path("VN_DATA\\!Users"), testKey());
    std::vector<RecordTable*> withClosed{users.get(), closed.get()};
    // A closed table in the list makes begin fail with kFileNotOpen and start no transaction.
    EXPECT_EQ(driver.beginTransaction(withClosed, 2), kFileNotOpen);
    EXPECT_FALSE(driver.inTransaction());
}

} // namespace
} // namespace vn::test
