// Every table of the vault as the record-file driver stores it, in a fresh folder.
#include "DataFolder.h"
#include "data/StructureVersions.h"
#include "data/TableInfo.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using namespace file_code;

// Creates the vault's tables through the record-file driver, all with the shared test key.
class TablesOnDisk : public test::DataFolder {
protected:
    // Creates the table's file and opens it for shared read and write. EXPECT rather than ASSERT
    // reports failures with the dictionary name and still returns the table.
    std::unique_ptr<RecordTable> created(const TableInfo& info) {
        auto table = driver.table(info.description, info.physicalName, test::testKey());
        EXPECT_EQ(table->create(), kOk) << info.dictionaryName;
        EXPECT_EQ(table->open(kModeReadWriteShared), kOk) << info.dictionaryName;
        return table;
    }

    SqlCipherDriver driver;
};

TEST_F(TablesOnDisk, EveryTableIsCreatedInItsOwnFile) {
    // The names are relative, so they are checked against the current folder. Users, passwords and
    // settings share VN_DATA.TPS, which is why eight tables yield six files.
    for (const TableInfo* info : allTables())
        created(*info);
    for (const char* file :
         {"VN_DATA.TPS", "VNLVDATA.TPS", "vnolt_w.tps", "VNOLT_S.TPS", "varnolt.syn", "SEEF.TPS"})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(TablesOnDisk, OneUserCannotHoldTheSameServiceAndLoginTwiceInAnyLetterCase) {
    auto passwords = created(passwordsTable());
    auto account = [&](long id, const char* user, const char* service, const char* name) {
        RecordBuffer r(passwordsTable().description);
        r.setInteger(r.field("P_:ID"), id);
        r.setText(r.field("P_:USER"), user);
        r.setText(r.field("P_:SERVICE"), service);
        r.setText(r.field("P_:NAME"), name);
        r.setText(r.field("P_:URL"), std::string("https://") + service);
        return r;
    };
    RecordBuffer first = account(1, "anne", "Bank", "anne01");
    ASSERT_EQ(passwords->add(first), kOk);
    RecordBuffer otherLogin = account(2, "anne", "Bank", "anne02");
    EXPECT_EQ(passwords->add(otherLogin), kOk);
    // Same user, service and login as the first entry except for letter case, so the unique
    // Service key rejects it.
    RecordBuffer sameAgain = account(3, "Anne", "BANK", "ANNE01");
    EXPECT_EQ(passwords->add(sameAgain), kDuplicateKey);
    int key = -1;
    // The index of the clashing key maps to the text shown for it.
    ASSERT_EQ(passwords->findDuplicateKey(sameAgain, key), kOk);
    EXPECT_EQ(passwordsTable().keyDescriptions[static_cast<std::size_t>(key)], "Service");
    // The same service and login under another user is allowed, since the key includes the user.
    RecordBuffer otherUser = account(4, "bob", "Bank", "anne01");
    EXPECT_EQ(passwords->add(otherUser), kOk);
}

TEST_F(TablesOnDisk, PasswordCiphertextKeepsEveryByte) {
    auto passwords = created(passwordsTable());
    RecordBuffer r(passwordsTable().description);
    r.setInteger(r.field("P_:ID"), 1);
    std::string cipher(128, '\0');
    // Fills the field with the byte values 255 down to 128, all outside plain ASCII.
    for (std::size_t i = 0; i < cipher.size(); ++i)
        cipher[i] = static_cast<char>(255 - i);
    r.setBytes(r.field("P_:PASSWORD"), cipher);
    ASSERT_EQ(passwords->add(r), kOk);
    RecordBuffer back(passwordsTable().description);
    back.setInteger(back.field("P_:ID"), 1);
    // Fetches by key 0, using the identifier already set in the buffer.
    ASSERT_EQ(passwords->get(0, back), kOk);
    EXPECT_EQ(back.bytes(back.field("P_:PASSWORD")), cipher);
    // The field can be changed in place, as the field ciphers do.
    auto bytes = back.mutableBytes(back.field("P_:PASSWORD"));
    ASSERT_EQ(bytes.size(), 128u);
    bytes[0] = 'x';
    EXPECT_EQ(back.bytes(back.field("P_:PASSWORD"))[0], 'x');
}

TEST_F(TablesOnDisk, StructureVersionsAreRecordedCheckedAndUpgraded) {
    created(usersTable());
    const FileKey& key = test::testKey();
    const TableInfo& users = usersTable();
    EXPECT_EQ(versionsTableName(users.physicalName), "VN_DATA.TPS\\!Versions");

    // The first check on a new file records its version, and a second check finds it current.
    VersionResult result = checkStructureVersion(driver, users, users.physicalName, key);
    EXPECT_EQ(result.status, VersionStatus::Recorded);
    result = checkStructureVersion(driver, users, users.physicalName, key);
    EXPECT_EQ(result.status, VersionStatus::Current);

    // The same file seen by a program whose Users layout is two versions newer.
    TableInfo newer = users;
    newer.structureVersion = users.structureVersion + 2;
    int stepsRun = 0;
    UpgradeSteps steps;
    steps[{"Users", users.structureVersion}] = [&stepsRun](RecordTable&) {
        ++stepsRun;
        return kOk;
    };
    result = checkStructureVersion(driver, newer, users.physicalName, key, steps);
    // The step from the stored version runs, raising the stored version by one, and then no step
    // continues from there.
    EXPECT_EQ(result.status, VersionStatus::Failed); // no step from the middle version
    EXPECT_EQ(stepsRun, 1);
    steps[{"Users", users.structureVersion + 1}] = [&stepsRun](RecordTable&) {
        ++stepsRun;
        return kOk;
    };
    result = checkStructureVersion(driver, newer, users.physicalName, key, steps);
    EXPECT_EQ(result.status, VersionStatus::Upgraded);
    // The run resumed from the recorded middle version, so only its one missing step ran.
    EXPECT_EQ(result.storedVersion, users.structureVersion + 1); // resumed where it stopped
    EXPECT_EQ(stepsRun, 2);

    // And this program meeting that newer file refuses it.
    result = checkStructureVersion(driver, users, users.physicalName, key);
    // The file now records a version above this program's, which is refused as Newer.
    EXPECT_EQ(result.status, VersionStatus::Newer);
    EXPECT_EQ(result.storedVersion, users.structureVersion + 2);
}

} // namespace
} // namespace vn
