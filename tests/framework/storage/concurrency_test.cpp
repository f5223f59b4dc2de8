/*
 * Tests the SqlCipherDriver when several connections or processes share one table file.
 * TwoStations opens the same file through two drivers after adding one record. The tests check
 * that watched puts detect changes made through the other driver or another process, while
 * unwatched puts overwrite them. They check how an open transaction and the Recover option decide
 * between waiting and kFileLocked, and that writers killed mid-stream leave whole, consistent
 * data. ChildProcess runs the other writer in a forked process that reports its progress through a
 * pipe.
 */
#include "ChildProcess.h"
#include "StorageTestSupport.h"
#include "framework/storage/FileErrorCodes.h"

#include <map>

namespace vn::test {
namespace {

using namespace file_code;

// Two "stations": separate drivers have separate connections to the same file, as two programs
// would.
class TwoStations : public StorageFolder {
protected:
    // The first station creates the file and adds alice/web; the second only opens it, so both see
    // the same single record.
    void SetUp() override {
        StorageFolder::SetUp();
        first = openSample(driverA);
        RecordBuffer record = sampleRecord("alice", "web", 1);
        ASSERT_EQ(first->add(record), kOk);
        second = driverB.table(sampleTable(), path("DATA\\!Sample"), testKey());
        ASSERT_EQ(second->open(0x42), kOk);
    }

    // Reads alice/web through the given station. Watching first marks the returned buffer so a
    // later put checks the stored version.
    RecordBuffer read(RecordTable& table, bool watched) {
        RecordBuffer record = sampleRecord("alice", "web", 0);
        if (watched) {
            table.watch();
        }
        EXPECT_EQ(table.get(kKeyName, record), kOk);
        return record;
    }

    SqlCipherDriver driverA;
    SqlCipherDriver driverB;
    std::unique_ptr<RecordTable> first;
    std::unique_ptr<RecordTable> second;
};

TEST_F(TwoStations, WatchedPutFailsAfterAnotherStationsChange) {
    RecordBuffer mine = read(*first, true);
    EXPECT_TRUE(mine.identity().watched);
    RecordBuffer theirs = read(*second, false);
    theirs.setInteger(kNumber, 20);
    ASSERT_EQ(second->put(theirs), kOk);

    mine.setInteger(kNumber, 10);
    // Their put changed the row after my watched read, so mine is refused. Driver code 0 shows the
    // refusal comes from the version check, not from a driver failure.
    EXPECT_EQ(first->put(mine), kRecordChanged);
    EXPECT_EQ(first->lastDriverCode(), 0);
    // their value stands; reading again (watched) lets my change through
    first->watch();
    // A watched reread loads their value 20 and the current version, after which my put succeeds.
    ASSERT_EQ(first->reread(mine), kOk);
    EXPECT_EQ(mine.integer(kNumber), 20);
    mine.setInteger(kNumber, 10);
    ASSERT_EQ(first->put(mine), kOk);
    // the buffer stays watched with the version it wrote: a second save of mine goes through
    mine.setInteger(kNumber, 11);
    EXPECT_EQ(first->put(mine), kOk);
    RecordBuffer check = read(*second, false);
    EXPECT_EQ(check.integer(kNumber), 11);
}

TEST_F(TwoStations, WatchedPutFailsWhenTheRecordWasDeleted) {
    RecordBuffer mine = read(*first, true);
    RecordBuffer theirs = read(*second, false);
    ASSERT_EQ(second->remove(theirs), kOk);
    // On a deleted row, a watched put gives kRecordChanged. The same buffer with watched cleared
    // gives kRecordNotAvailable, and a reread gives kRecordNotFound.
    EXPECT_EQ(first->put(mine), kRecordChanged);
    RecordBuffer unwatched = mine;
    // Keeps the row id and version and clears only the watched flag.
    unwatched.setIdentity({mine.identity().rowId, mine.identity().version, false});
    EXPECT_EQ(first->put(unwatched), kRecordNotAvailable);
    EXPECT_EQ(first->reread(mine), kRecordNotFound);
}

TEST_F(TwoStations, UnwatchedPutWritesOverAnotherChange) {
    RecordBuffer mine = read(*first, false);
    RecordBuffer theirs = read(*second, false);
    theirs.setInteger(kNumber, 20);
    ASSERT_EQ(second->put(theirs), kOk);
    mine.setInteger(kNumber, 10);
    // Without a watch the put goes through, writing 10 over their 20.
    EXPECT_EQ(first->put(mine), kOk);
    // the version mine now carries is current, so a later watch on it is sound
    RecordBuffer again = read(*second, true);
    EXPECT_EQ(again.identity().version, mine.identity().version);
    EXPECT_EQ(again.integer(kNumber), 10);
}

TEST_F(TwoStations, WatchedPutFailsAfterAChangeByAnotherProcess) {
    RecordBuffer mine = read(*first, true);
    const std::string file = path("DATA\\!Sample");
    // The child works through its own driver in a separate process. Each failing step returns a
    // distinct code from 10 to 12, so the parent's wait value shows where the child stopped.
    ChildProcess child([&](int) {
        SqlCipherDriver own;
        auto table = own.table(sampleTable(), file, testKey());
        if (table->open(0x42) != kOk) {
            return 10;
        }
        RecordBuffer record = sampleRecord("alice", "web", 0);
        if (table->get(kKeyName, record) != kOk) {
            return 11;
        }
        record.setInteger(kNumber, 77);
        return table->put(record) == kOk ? 0 : 12;
    });
    ASSERT_TRUE(child.started());
    // Waiting for the child's exit ensures its put is finished before the parent's watched put
    // runs.
    ASSERT_EQ(child.wait(), 0);
    mine.setInteger(kNumber, 5);
    EXPECT_EQ(first->put(mine), kRecordChanged);
    first->watch();
    ASSERT_EQ(first->reread(mine), kOk);
    EXPECT_EQ(mine.integer(kNumber), 77);
}

TEST_F(TwoStations, ALockHeldBeyondTheRecoverTimeGivesFileLocked) {
    std::vector<RecordTable*> tables{first.get()};
    // The first station's open transaction holds the lock until commit, and its add of bob stays
    // uncommitted until then.
    ASSERT_EQ(driverA.beginTransaction(tables, 1), kOk);
    RecordBuffer pending = sampleRecord("bob", "pending", 2);
    ASSERT_EQ(first->add(pending), kOk);

    // With Recover=0 the second station gives up at once on a held lock, so both its add and its
    // beginTransaction return kFileLocked.
    ASSERT_EQ(second->sendOption("Recover=0"), kOk);
    RecordBuffer blocked = sampleRecord("carol", "blocked", 3);
    EXPECT_EQ(second->add(blocked), kFileLocked);
    std::vector<RecordTable*> others{second.get()};
    EXPECT_EQ(driverB.beginTransaction(others, 0), kFileLocked);
    EXPECT_FALSE(driverB.inTransaction());
    // readers are not held up and see only what is committed
    std::int64_t count = 0;
    ASSERT_EQ(second->recordCount(count), kOk);
    // Count 1 means bob's uncommitted add is invisible to the other connection, and the read did
    // not block.
    EXPECT_EQ(count, 1);

    ASSERT_EQ(driverA.commit(), kOk);
    ASSERT_EQ(second->add(blocked), kOk);
    ASSERT_EQ(second->recordCount(count), kOk);
    // After the commit: alice, bob and carol.
    EXPECT_EQ(count, 3);
}

TEST_F(TwoStations, RecoverTimeSentBeforeOpeningApplies) {
    std::vector<RecordTable*> tables{first.get()};
    ASSERT_EQ(driverA.beginTransaction(tables, 1), kOk);
    SqlCipherDriver driverC;
    auto third = driverC.table(sampleTable(), path("DATA\\!Sample"), testKey());
    // Sent before open, the option still governs lock waits on the opened table.
    ASSERT_EQ(third->sendOption("Recover=0"), kOk);
    ASSERT_EQ(third->open(0x42), kOk);
    RecordBuffer record = sampleRecord("carol", "blocked", 3);
    EXPECT_EQ(third->add(record), kFileLocked);
    // The rollback releases the lock, so the same add now succeeds.
    ASSERT_EQ(driverA.rollback(), kOk);
    EXPECT_EQ(third->add(record), kOk);
}

TEST_F(TwoStations, AWriterWaitsForALockThatIsReleasedInTime) {
    // Ten seconds is far beyond the child's 300 ms hold, so the parent's add waits instead of
    // failing.
    ASSERT_EQ(second->sendOption("Recover=10"), kOk);
    ChildProcess child([&](int notify) {
        SqlCipherDriver own;
        auto table = own.table(sampleTable(), path("DATA\\!Sample"), testKey());
        if (table->open(0x42) != kOk) {
            return 10;
        }
        std::vector<RecordTable*> tables{table.get()};
        if (own.beginTransaction(tables, 5) != kOk) {
            return 11;
        }
        RecordBuffer record = sampleRecord("child", "x", 9);
        if (table->add(record) != kOk) {
            return 12;
        }
        // The note is sent only after the add inside the transaction, so the parent's add meets a
        // lock that is already held.
        ChildProcess::note(notify);
        usleep(300 * 1000);
        return own.commit() == kOk ? 0 : 13;
    });
    // Blocks until the child holds the lock; a false result would mean the child ended before
    // reaching that point.
    ASSERT_TRUE(child.awaitNote());
    RecordBuffer record = sampleRecord("parent", "y", 8);
    EXPECT_EQ(second->add(record), kOk); // waited for the child's commit
    EXPECT_EQ(child.wait(), 0);
    std::int64_t count = 0;
    ASSERT_EQ(second->recordCount(count), kOk);
    // Three records: alice, the child's and the parent's.
    EXPECT_EQ(count, 3);
}

// A writer killed inside an open transaction loses that transaction and nothing else.
TEST_F(StorageFolder, KilledWriterLosesOnlyItsOpenTransaction) {
    SqlCipherDriver setup;
    { openSample(setup); }
    ChildProcess child([&](int notify) {
        SqlCipherDriver own;
        auto table = own.table(sampleTable(), path("DATA\\!Sample"), testKey());
        if (table->open(0x42) != kOk) {
            return 10;
        }
        // Ten records added outside any transaction; these must survive the kill.
        for (int i = 0; i < 10; ++i) {
            RecordBuffer record = sampleRecord("kept", "n" + std::to_string(i), i);
            if (table->add(record) != kOk) {
                return 11;
            }
        }
        std::vector<RecordTable*> tables{table.get()};
        if (own.beginTransaction(tables, 5) != kOk) {
            return 12;
        }
        // Two thousand records with 90-byte notes, plus the removal of a kept record, are all done
        // inside the open transaction, so the kill discards them.
        for (int i = 0; i < 2000; ++i) {
            RecordBuffer record = sampleRecord("lost", "n" + std::to_string(i), i);
            record.setText(kNotes, std::string(90, 'x'));
            if (table->add(record) != kOk) {
                return 13;
            }
        }
        RecordBuffer first = sampleRecord("kept", "n0", 0);
        table->get(kKeyName, first);
        table->remove(first);
        ChildProcess::note(notify);
        // pause keeps the child inside its open transaction until the parent kills it.
        pause();
        return 0;
    });
    ASSERT_TRUE(child.awaitNote());
    child.killNow();
    // wait reports a killed child as the negated signal number.
    EXPECT_EQ(child.wait(), -SIGKILL);

    SqlCipherDriver after;
    auto table = after.table(sampleTable(), path("DATA\\!Sample"), testKey());
    ASSERT_EQ(table->open(0x42), kOk);
    std::int64_t count = 0;
    ASSERT_EQ(table->recordCount(count), kOk);
    EXPECT_EQ(count, 10);
    // every key sees the same records as the table
    for (int key = 0; key < 4; ++key) {
        ASSERT_EQ(table->setPosition({key}), kOk);
        RecordBuffer record(sampleTable());
        int seen = 0;
        while (table->next(record) == kOk) {
            EXPECT_EQ(record.text(kUser), "kept");
            ++seen;
        }
        EXPECT_EQ(seen, 10) << "key " << key;
    }
    RecordBuffer more = sampleRecord("after", "crash", 1);
    EXPECT_EQ(table->add(more), kOk);
}

// A writer killed at an arbitrary moment of a stream of commits: every batch is whole or absent,
// and every batch it reported committed is there.
TEST_F(StorageFolder, KilledWriterLeavesEveryBatchWholeOrAbsent) {
    constexpr int kBatch = 25;
    SqlCipherDriver setup;
    { openSample(setup); }
    // Three delays let the kill fall at different points of the commit stream.
    for (const int delayMs : {5, 37, 120}) {
        ChildProcess child([&](int notify) {
            SqlCipherDriver own;
            auto table = own.table(sampleTable(), path("DATA\\!Sample"), testKey());
            if (table->open(0x42) != kOk) {
                return 10;
            }
            std::vector<RecordTable*> tables{table.get()};
            for (int batch = 0;; ++batch) {
                if (own.beginTransaction(tables, 5) != kOk) {
                    return 11;
                }
                for (int i = 0; i < kBatch; ++i) {
                    RecordBuffer record =
                        sampleRecord("d" + std::to_string(delayMs),
                                     "b" + std::to_string(batch) + "_" + std::to_string(i), batch);
                    if (table->add(record) != kOk) {
                        return 12;
                    }
                }
                if (own.commit() != kOk) {
                    return 13;
                }
                ChildProcess::note(notify);
            }
        });
        // Waits for the first committed batch, so at least one batch was reported before the kill.
        ASSERT_TRUE(child.awaitNote());
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        child.killNow();
        // Starts at 1 for the note already read. Notes still in the pipe after the kill are
        // counted until read finds the write end closed.
        int reported = 1;
        while (child.awaitNote()) {
            ++reported;
        }
        EXPECT_EQ(child.wait(), -SIGKILL);

        SqlCipherDriver after;
        auto table = after.table(sampleTable(), path("DATA\\!Sample"), testKey());
        ASSERT_EQ(table->open(0x42), kOk);
        // Each run writes under its own user, d followed by the delay, and the scan is positioned
        // on kKeyName from that user.
        RecordBuffer start = sampleRecord("d" + std::to_string(delayMs), "", 0);
        ASSERT_EQ(table->setPosition({kKeyName, &start, 1, true}), kOk);
        std::map<std::int64_t, int> perBatch;
        RecordBuffer record(sampleTable());
        while (table->next(record) == kOk) {
            // The number field holds the batch index, so records are counted per batch.
            ++perBatch[record.integer(kNumber)];
        }
        for (const auto& [batch, count] : perBatch) {
            // Every batch that is present must hold all 25 records, because a commit is all or
            // nothing.
            EXPECT_EQ(count, kBatch) << "batch " << batch << " after " << delayMs << " ms";
        }
        // Every reported batch must be present, plus at most one more that committed before its
        // note was written.
        EXPECT_GE(static_cast<int>(perBatch.size()), reported);
        EXPECT_LE(static_cast<int>(perBatch.size()), reported + 1);
    }
}

} // namespace
} // namespace vn::test
