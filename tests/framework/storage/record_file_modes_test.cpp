/*
 * Checks the permission bits the driver leaves on record files and their rollback journals. New
 * files and their journals must be 0600 with the fixture's UsualUmask in place, whether encrypted
 * or not. A file that already exists must keep a mode its owner set.
 */
#include "StorageTestSupport.h"
#include "framework/storage/FileErrorCodes.h"
#include "support/FileModes.h"

#include <fstream>

namespace vn::test {
namespace {

using namespace file_code;

class RecordFileModes : public StorageFolder {
protected:
    // Members are built in declaration order, so umask exists before the driver.
    UsualUmask umask;
    SqlCipherDriver driver;
};

// Record files and their rollback journals hold the vault: owner-only, whatever the umask.
TEST_F(RecordFileModes, NewFilesAndTheirJournalsAreOwnerOnly) {
    auto users = openSample(driver, "VN_DATA\\!Users");
    auto levels = openSample(driver, "VNLVDATA\\!Levels");
    // FileKey::none(): an unencrypted file must be 0600 too.
    auto plain = driver.table(sampleTable(), path("VNOLT_S"), FileKey::none());
    ASSERT_EQ(plain->create(), kOk);
    EXPECT_EQ(modeOf(path("VN_DATA.TPS")), 0600U);
    EXPECT_EQ(modeOf(path("VNLVDATA.TPS")), 0600U);
    EXPECT_EQ(modeOf(path("VNOLT_S.TPS")), 0600U);

    // A transaction over both files: each has its journal until the end.
    std::vector<RecordTable*> tables{users.get(), levels.get()};
    ASSERT_EQ(driver.beginTransaction(tables, 2), kOk);
    RecordBuffer user = sampleRecord("alice", "user", 1);
    ASSERT_EQ(users->add(user), kOk);
    RecordBuffer level = sampleRecord("level", "4000", 4000);
    ASSERT_EQ(levels->add(level), kOk);
    // Checked before commit, while the open transaction still has both journals on disk.
    EXPECT_EQ(modeOf(path("VN_DATA.TPS-journal")), 0600U);
    EXPECT_EQ(modeOf(path("VNLVDATA.TPS-journal")), 0600U);
    ASSERT_EQ(driver.commit(), kOk);
}

TEST_F(RecordFileModes, AFileThatExistsKeepsTheModeItsOwnerGaveIt) {
    { auto users = openSample(driver, "VN_DATA\\!Users"); }
    // The mode is changed between two drivers; a later open and write must not reset it to 0600.
    ASSERT_EQ(::chmod(path("VN_DATA.TPS").c_str(), 0640), 0);
    SqlCipherDriver later;
    auto users = openSample(later, "VN_DATA\\!Users");
    RecordBuffer user = sampleRecord("alice", "user", 1);
    ASSERT_EQ(users->add(user), kOk);
    EXPECT_EQ(modeOf(path("VN_DATA.TPS")), 0640U);
}

} // namespace
} // namespace vn::test
