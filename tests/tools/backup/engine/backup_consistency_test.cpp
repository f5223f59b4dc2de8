// Backups of a folder that other processes keep open and write to.
#include "ArchiveHelpers.h"
#include "BackupFolder.h"
#include "support/FileModes.h"
#include "tools/backup/engine/ArchiveFile.h"
#include "tools/backup/engine/BackupJob.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using test::ChildProcess;

// Backs up the fixture's data folder with its own keys and reads copies back out of the archives.
class BackupConsistencyTest : public test::BackupFolder {
protected:
    backup::BackupResult backUpTo(const std::string& archive) {
        backup::BackupRequest request;
        request.folder = data;
        request.archive = archive;
        request.keys = keys;
        return backup::makeBackup(request);
    }

    // Writes the archive's copy of name out and opens it with the folder's keys.
    std::shared_ptr<SqlCipherConnection> openCopy(const std::string& archive,
                                                  const std::string& name) {
        // Every copy of a name lands on the same path, so a later call replaces the file an
        // earlier archive wrote.
        const std::string copy = path("copy-" + name);
        std::filesystem::remove(copy);
        std::ofstream(copy, std::ios::binary) << test::readZip(archive)[name];
        return openData(copy);
    }
};

// A child process commits rows to ProbeA and ProbeB in pairs while three backups are taken; each
// copy must hold equal counts, proving it is one committed state.
TEST_F(BackupConsistencyTest, CopiesTakenWhileAnotherProcessWritesAreWholeCommittedStates) {
    const FileKey ownerKey = keys.front();
    const std::string file = joinData("VN_DATA.TPS");
    // The child opens its own connection with the owner key and loops until it is killed; it
    // returns 2 only if the file does not open.
    ChildProcess writer([&](int notify) {
        std::shared_ptr<SqlCipherConnection> connection;
        if (SqlCipherConnection::open(file, false, false, ownerKey, connection).code != 0)
            return 2;
        for (long long n = 0;; ++n) {
            const std::string pair = "BEGIN IMMEDIATE; INSERT INTO ProbeA VALUES(" +
                                     std::to_string(n) + "); INSERT INTO ProbeB VALUES(" +
                                     std::to_string(n) + "); COMMIT;";
            // A failed pair is rolled back so the next BEGIN IMMEDIATE does not start inside an
            // open transaction.
            if (connection->exec(pair.c_str()).code != 0)
                connection->exec("ROLLBACK;");
            // The note is sent once pairs 0 through 20 have been tried, which is why every copy is
            // expected to hold more than 20 rows.
            if (n == 20)
                ChildProcess::note(notify);
            ::usleep(1000); // as busy as a person's program gets, and then some
        }
    });
    ASSERT_TRUE(writer.awaitNote());

    std::vector<std::string> archives;
    for (int i = 0; i < 3; ++i) {
        archives.push_back(path("live" + std::to_string(i) + ".zip"));
        const backup::BackupResult result = backUpTo(archives.back());
        ASSERT_TRUE(result.ok) << result.error;
    }
    // Killed, then waited for, so the child is reaped before the copies are read.
    writer.killNow();
    writer.wait();

    long long previous = 0;
    for (const std::string& archive : archives) {
        const backup::ArchiveContents contents = backup::verifyArchive(archive);
        ASSERT_TRUE(contents.ok) << contents.error;
        auto copy = openCopy(archive, "VN_DATA.TPS");
        ASSERT_TRUE(copy);
        EXPECT_EQ(integrityOf(*copy), "ok");
        const long long a = BackupFolder::numberOf(*copy, "SELECT count(*) FROM ProbeA");
        const long long b = BackupFolder::numberOf(*copy, "SELECT count(*) FROM ProbeB");
        EXPECT_EQ(a, b) << "a copy caught a transaction halfway";
        EXPECT_GT(a, 20);
        // The counts may not fall from one archive to the next, since each backup starts after the
        // previous one ended.
        EXPECT_GE(a, previous) << "each later backup holds at least what the one before held";
        previous = a;
        // The copy keeps the original's key: it opens with the owner key, not without one.
        std::shared_ptr<SqlCipherConnection> plain;
        // The path is the file openCopy just wrote; refusal without a key shows the copy is still
        // encrypted.
        EXPECT_NE(
            SqlCipherConnection::open(path("copy-VN_DATA.TPS"), true, false, FileKey::none(), plain)
                .code,
            0);
    }
}

// Each record file must be in the archive and pass the integrity check, the settings file must
// come back byte for byte, and the manifest must be present.
TEST_F(BackupConsistencyTest, EveryDataFileOfTheFolderIsInTheArchiveAndSound) {
    const std::string archive = path("all.zip");
    const backup::BackupResult result = backUpTo(archive);
    ASSERT_TRUE(result.ok) << result.error;
    std::map<std::string, std::string> entries = test::readZip(archive);
    // The owner's files, the word list (its own key) and the plain script file.
    for (const char* name : {"VN_DATA.TPS", "VNLVDATA.TPS", "vnolt_w.tps", "VNOLT_S.TPS"}) {
        ASSERT_EQ(entries.count(name), 1U) << name;
        auto copy = openCopy(archive, name);
        ASSERT_TRUE(copy) << name;
        EXPECT_EQ(integrityOf(*copy), "ok") << name;
    }
    EXPECT_EQ(entries["POSITION.INI"], "[Main]\nXPos=10\n");
    EXPECT_EQ(entries.count("MANIFEST.TXT"), 1U);
    // Nothing of the backup's work is left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_NE(entry.path().filename().string().rfind(".vnbackup", 0), 0U)
            << entry.path().filename();
}

// Under umask 022 a file made plainly would be 0644; both a new archive and one written over an
// earlier 0644 file must end up 0600.
TEST_F(BackupConsistencyTest, ArchivesAreOwnerOnlyWhateverTheUmaskAndAnEarlierArchive) {
    test::UsualUmask usual;
    const std::string fresh = path("fresh.zip");
    ASSERT_TRUE(backUpTo(fresh).ok);
    EXPECT_EQ(test::modeOf(fresh), 0600U);

    const std::string earlier = path("earlier.zip");
    std::ofstream(earlier) << "an earlier archive";
    std::filesystem::permissions(earlier, std::filesystem::perms(0644));
    ASSERT_TRUE(backUpTo(earlier).ok);
    EXPECT_EQ(test::modeOf(earlier), 0600U);
    // The archive written over the earlier one must still verify as a whole archive.
    EXPECT_TRUE(backup::verifyArchive(earlier).ok);
}

TEST_F(BackupConsistencyTest, AFailedBackupLeavesTheEarlierArchiveAsItWas) {
    const std::string archive = path("kept.zip");
    ASSERT_TRUE(backUpTo(archive).ok);
    unsigned long long size = 0;
    const std::string before = backup::sha256OfFile(archive, size);
    // A record file that no key of this vault opens stops the backup.
    std::ofstream(joinData("FOREIGN.TPS")) << std::string(8192, 'x');
    const backup::BackupResult failed = backUpTo(archive);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("FOREIGN.TPS"), std::string::npos) << failed.error;
    // The same hash shows the failed run never wrote over the archive.
    EXPECT_EQ(backup::sha256OfFile(archive, size), before);
}

// A folder with no data files fails with an error saying so and leaves no archive at all.
TEST_F(BackupConsistencyTest, AFolderWithoutDataFilesGivesNoArchive) {
    const std::string empty = path("empty");
    std::filesystem::create_directories(empty);
    backup::BackupRequest request;
    request.folder = empty;
    request.archive = path("none.zip");
    request.keys = keys;
    const backup::BackupResult result = backup::makeBackup(request);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no data files"), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(request.archive));
}

} // namespace
} // namespace vn
