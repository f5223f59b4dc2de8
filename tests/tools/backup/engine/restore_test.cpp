// Restoring a folder from an archive: whole or not at all, never over files in use.
#include "ArchiveHelpers.h"
#include "BackupFolder.h"
#include "support/FileModes.h"
#include "tools/backup/engine/BackupJob.h"
#include "tools/backup/engine/RestoreJob.h"
#include "tools/backup/engine/RestoreRecovery.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using test::ChildProcess;

// Fixture state: one ProbeA row when backed up, then two more rows, a new VNLVDATA table and a new
// POSITION.INI after it; backedUp holds the archive's hashes, changed the folder's later hashes.
class RestoreTest : public test::BackupFolder {
protected:
    void SetUp() override {
        BackupFolder::SetUp();
        execOn("VN_DATA.TPS", "INSERT INTO ProbeA VALUES(1);");
        archive = path("backup.zip");
        backup::BackupRequest request;
        request.folder = data;
        request.archive = archive;
        request.keys = keys;
        const backup::BackupResult made = backup::makeBackup(request);
        ASSERT_TRUE(made.ok) << made.error;
        // What a restore brings back: the archive's copies, byte for byte.
        for (const backup::ManifestEntry& entry : made.manifest.entries)
            backedUp[entry.name] = entry.sha256;
        // Work done after the backup, which a restore takes back.
        execOn("VN_DATA.TPS", "INSERT INTO ProbeA VALUES(2); INSERT INTO ProbeA VALUES(3);");
        execOn("VNLVDATA.TPS", "CREATE TABLE Later(n INTEGER);");
        std::ofstream(joinData("POSITION.INI")) << "[Main]\nXPos=500\n";
        // The state every refused or undone restore must leave unchanged.
        changed = folderState();
    }

    // afterMove is called after each file move of the swap, so a test can stop the restore between
    // moves.
    backup::RestoreResult restore(std::function<void()> afterMove = {}) {
        return backup::restoreArchive({data, archive, keys, {}, std::move(afterMove)});
    }

    // -1 when VN_DATA.TPS does not open with the folder's keys.
    long long probeRows() {
        auto connection = openData(joinData("VN_DATA.TPS"));
        return connection ? numberOf(*connection, "SELECT count(*) FROM ProbeA") : -1;
    }

    std::string archive;
    std::map<std::string, std::string> backedUp;
    std::map<std::string, std::string> changed;
};

// One row back means the two later inserts are gone; matching hashes mean every file is the
// archive's copy; the mode check runs under umask 022.
TEST_F(RestoreTest, ARestoreBringsBackTheFilesAsTheyWereBackedUp) {
    test::UsualUmask usual;
    const backup::RestoreResult result = restore();
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(probeRows(), 1);
    EXPECT_EQ(folderState(), backedUp);
    // The staging folder of the restore is gone once it ends.
    EXPECT_FALSE(std::filesystem::exists(joinData(backup::kRestoreFolder)));
    for (const char* name : {"VN_DATA.TPS", "VNLVDATA.TPS", "vnolt_w.tps", "POSITION.INI"})
        EXPECT_EQ(test::modeOf(joinData(name)), 0600U) << name;
    // The restored files are the vault's again: a second restore of the same archive works.
    EXPECT_TRUE(restore().ok);
}

// A child holding VNLVDATA.TPS open must stop the restore, name the file and its user, and leave
// the folder unchanged; once it is killed the same restore works.
TEST_F(RestoreTest, ARestoreIsRefusedWhileAnotherProcessHasTheFolderOpen) {
    const FileKey ownerKey = keys.front();
    const std::string file = joinData("VNLVDATA.TPS");
    ChildProcess holder([&](int notify) {
        std::shared_ptr<SqlCipherConnection> connection;
        if (SqlCipherConnection::open(file, false, false, ownerKey, connection).code != 0)
            return 2;
        ChildProcess::note(notify);
        ::pause();
        return 0;
    });
    ASSERT_TRUE(holder.awaitNote());
    const backup::RestoreResult result = restore();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("VNLVDATA.TPS is open in"), std::string::npos) << result.error;
    ASSERT_FALSE(result.users.empty());
    EXPECT_EQ(result.users.front().file, "VNLVDATA.TPS");
    EXPECT_EQ(folderState(), changed);
    holder.killNow();
    holder.wait();
    EXPECT_TRUE(restore().ok);
}

// Another process holding the file in a write transaction must also stop the restore, leaving the
// folder unchanged.
TEST_F(RestoreTest, ARestoreIsRefusedWhileAnotherProcessWritesToAFile) {
    // Held in a write transaction, as a program busy with a long change holds it.
    const FileKey ownerKey = keys.front();
    const std::string file = joinData("VN_DATA.TPS");
    ChildProcess writer([&](int notify) {
        std::shared_ptr<SqlCipherConnection> connection;
        if (SqlCipherConnection::open(file, false, false, ownerKey, connection).code != 0 ||
            connection->exec("BEGIN IMMEDIATE; INSERT INTO ProbeB VALUES(9);").code != 0)
            return 2;
        ChildProcess::note(notify);
        ::pause();
        return 0;
    });
    ASSERT_TRUE(writer.awaitNote());
    const backup::RestoreResult result = restore();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("VN_DATA.TPS"), std::string::npos) << result.error;
    EXPECT_EQ(folderState(), changed);
    writer.killNow();
    writer.wait();
}

// Stopped after this many files were moved during the swap (each file moves out, then in).
class InterruptedRestoreTest : public RestoreTest, public ::testing::WithParamInterface<int> {};

// The child restores and leaves with exit code 9 from the hook after stopAfter moves; the staging
// folder must remain, and recovery must bring back the changed state.
TEST_P(InterruptedRestoreTest, ARestoreStoppedMidwayIsUndoneByTheNextRun) {
    const int stopAfter = GetParam();
    ChildProcess restorer([&](int) {
        int moves = 0;
        restore([&] {
            if (++moves == stopAfter)
                ::_exit(9); // as if the machine went down here
        });
        return 0;
    });
    ASSERT_EQ(restorer.wait(), 9);
    ASSERT_TRUE(std::filesystem::exists(joinData(backup::kRestoreFolder)));

    EXPECT_EQ(backup::recoverInterruptedRestore(data), "");
    EXPECT_EQ(folderState(), changed) << "the files before the restore, all of them";
    // Three rows: the one backed up plus the two added after, so the changed VN_DATA.TPS is back.
    EXPECT_EQ(probeRows(), 3);
    // And a restore that runs to its end works after that.
    ASSERT_TRUE(restore().ok);
    EXPECT_EQ(folderState(), backedUp);
}

// The counts stop the swap at different points, from after its first move onward.
INSTANTIATE_TEST_SUITE_P(Moves, InterruptedRestoreTest, ::testing::Values(1, 2, 3, 6, 9));

// Stopped after its first move, the restore is undone by the next backup before it copies
// anything, so the folder is back to its changed state.
TEST_F(RestoreTest, TheNextBackupUndoesAnInterruptedRestoreFirst) {
    ChildProcess restorer([&](int) {
        restore([] { ::_exit(9); });
        return 0;
    });
    ASSERT_EQ(restorer.wait(), 9);
    backup::BackupRequest request;
    request.folder = data;
    request.archive = path("after.zip");
    request.keys = keys;
    ASSERT_TRUE(backup::makeBackup(request).ok);
    EXPECT_EQ(folderState(), changed);
}

// Keys made from other secrets must be refused with "another owner key", leaving every file
// untouched.
TEST_F(RestoreTest, AnArchiveOfAnotherVaultKeyIsRefused) {
    DatabaseSecrets other{SecretText(std::string(64, '7')), SecretText("otherwords")};
    const backup::RestoreResult result =
        backup::restoreArchive({data, archive, backup::folderKeys(other), {}, {}});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("another owner key"), std::string::npos) << result.error;
    EXPECT_EQ(folderState(), changed);
}

} // namespace
} // namespace vn
