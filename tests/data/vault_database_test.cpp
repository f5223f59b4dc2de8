// The vault's tables behind their file managers, in a fresh data folder.
#include "DataFolder.h"
#include "data/StructureVersions.h"
#include "data/VaultDatabase.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/FileErrorCodes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vn {
namespace {

using namespace file_code;

DatabaseSecrets testSecrets() {
    return {SecretText(std::string(64, '4')), SecretText("testwordlistpassword")};
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class VaultDatabaseTest : public test::DataFolder {
protected:
    void SetUp() override {
        test::DataFolder::SetUp();
        std::ofstream("words.txt") << "apple\nbanana\ncherry\n";
        ::setenv("VARNOLT_WORDS", "words.txt", 1);
        messages.add(standardMessages());
        db = std::make_unique<VaultDatabase>(driver, messages, testSecrets(), clock);
    }
    void TearDown() override {
        db.reset();
        ::unsetenv("VARNOLT_WORDS");
        test::DataFolder::TearDown();
    }

    void addUser(const std::string& name, long level = 4000) {
        FileManager& users = db->users();
        users.prime();
        users.record().setText(users.record().field("U_:NAME"), name);
        users.record().setInteger(users.record().field("U_:LEVEL"), level);
        ASSERT_EQ(users.insert(), FileLevel::Ok);
    }

    void addAccount(const std::string& user, const std::string& service) {
        FileManager& p = db->passwords();
        ASSERT_EQ(p.prime(), FileLevel::Ok);
        RecordBuffer& r = p.record();
        r.setText(r.field("P_:USER"), user);
        r.setText(r.field("P_:SERVICE"), service);
        r.setText(r.field("P_:NAME"), user + "-login");
        ASSERT_EQ(p.insert(), FileLevel::Ok);
    }

    std::vector<std::string> servicesOf(const std::string& user) {
        FileManager& p = db->passwords();
        RecordBuffer start(passwordsTable().description);
        start.setText(start.field("P_:USER"), user);
        std::vector<std::string> services;
        p.setRange(passwordsTable().description->keyIndex("P_:KEYSERVICE"), &start, 1);
        while (p.next() == FileLevel::Ok)
            services.emplace_back(p.record().text(p.record().field("P_:SERVICE")));
        return services;
    }

    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), 100};
    std::unique_ptr<VaultDatabase> db;
};

TEST_F(VaultDatabaseTest, AnEmptyFolderGetsEveryFileAndASeededWordList) {
    EXPECT_TRUE(db->prepareDataFolder().empty());
    for (const char* file : {"VN_DATA.TPS", "VNLVDATA.TPS", "vnolt_w.tps", "VNOLT_S.TPS"})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    ASSERT_EQ(db->words().open(), FileLevel::Ok);
    ASSERT_EQ(db->words().setRange(0), FileLevel::Ok);
    std::vector<std::string> words;
    while (db->words().next() == FileLevel::Ok)
        words.emplace_back(db->words().record().text(0));
    EXPECT_EQ(words, (std::vector<std::string>{"apple", "banana", "cherry"}));
    // A second start leaves the list as it is.
    db->words().close();
    EXPECT_TRUE(db->prepareDataFolder().empty());
}

TEST_F(VaultDatabaseTest, FilesAreEncryptedAndUnreadableWithAnotherOwnerKey) {
    db->prepareDataFolder();
    ASSERT_EQ(db->users().open(), FileLevel::Ok);
    addUser("PLAINTEXT-MARKER-USER");
    db->users().close();
    const std::string bytes = fileBytes("VN_DATA.TPS");
    ASSERT_GT(bytes.size(), 1024u);
    EXPECT_NE(bytes.substr(0, 15), "SQLite format 3");
    EXPECT_EQ(bytes.find("PLAINTEXT-MARKER-USER"), std::string::npos);
    EXPECT_EQ(bytes.find("CREATE TABLE"), std::string::npos);

    auto other = driver.table(usersTable().description, usersTable().physicalName,
                              FileKey::fromOwnerPassword(std::string(64, '9')));
    EXPECT_EQ(other->open(kModeReadWriteShared), kDriverError);
    EXPECT_EQ(other->lastDriverCode(), driver_code::kNotADatabase);
}

TEST_F(VaultDatabaseTest, RenamingAUserMovesTheAccountsAndDeletingRemovesThem) {
    db->prepareDataFolder();
    ASSERT_EQ(db->userRelations().open(), FileLevel::Ok);
    addUser("anne");
    addUser("bob");
    addAccount("anne", "Bank");
    addAccount("anne", "Mail");
    addAccount("bob", "Shop");

    FileManager& users = db->users();
    users.record().clear();
    users.record().setText(users.record().field("U_:NAME"), "anne");
    ASSERT_EQ(users.fetch(0, true), FileLevel::Ok);
    users.record().setText(users.record().field("U_:NAME"), "annette");
    ASSERT_EQ(users.update(), FileLevel::Ok);
    EXPECT_TRUE(servicesOf("anne").empty());
    EXPECT_EQ(servicesOf("annette"), (std::vector<std::string>{"Bank", "Mail"}));

    users.record().clear();
    users.record().setText(users.record().field("U_:NAME"), "annette");
    ASSERT_EQ(users.fetch(0, true), FileLevel::Ok);
    ASSERT_EQ(users.remove(), FileLevel::Ok);
    EXPECT_TRUE(servicesOf("annette").empty());
    EXPECT_EQ(servicesOf("bob"), std::vector<std::string>{"Shop"});
}

TEST_F(VaultDatabaseTest, ALevelInUseCannotBeDeleted) {
    db->prepareDataFolder();
    ASSERT_EQ(db->levelRelations().open(), FileLevel::Ok);
    FileManager& levels = db->levels();
    levels.prime();
    levels.record().setInteger(0, 4000);
    levels.record().setText(1, "Staff");
    ASSERT_EQ(levels.insert(), FileLevel::Ok);
    addUser("anne", 4000);
    levels.record().clear();
    levels.record().setInteger(0, 4000);
    ASSERT_EQ(levels.fetch(0, true), FileLevel::Ok);
    EXPECT_EQ(levels.remove(), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Referential Integrity Delete Error");
}

TEST_F(VaultDatabaseTest, AccountsAreWrittenWithTheTopLevelAndTheirChecks) {
    db->prepareDataFolder();
    ASSERT_EQ(db->passwords().open(), FileLevel::Ok);
    addAccount("anne", "Bank");
    FileManager& p = db->passwords();
    EXPECT_EQ(p.record().integer(p.record().field("P_:LEVEL")), 10000);
    EXPECT_EQ(p.record().integer(p.record().field("P_:ID")), 1);

    ASSERT_EQ(p.prime(), FileLevel::Ok);
    p.record().setText(p.record().field("P_:USER"), "anne");
    p.record().setText(p.record().field("P_:SERVICE"), "Slow");
    p.record().setInteger(p.record().field("P_:SECONDSTOWAIT"), 200);
    EXPECT_EQ(p.insert(), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Range Error");
    EXPECT_EQ(ui.last().text,
              "The value of Seconds before start of automatic send to must be between 0 and 199.");
    p.record().setInteger(p.record().field("P_:SECONDSTOWAIT"), 199);
    EXPECT_EQ(p.insert(), FileLevel::Ok);

    // The same user, service and login again is refused, naming the key.
    ASSERT_EQ(p.prime(), FileLevel::Ok);
    p.record().setText(p.record().field("P_:USER"), "ANNE");
    p.record().setText(p.record().field("P_:SERVICE"), "bank");
    p.record().setText(p.record().field("P_:NAME"), "anne-login");
    EXPECT_EQ(p.insert(), FileLevel::Failed);
    EXPECT_EQ(ui.last().text, "Adding this record creates a duplicate entry for the key: Service");
    EXPECT_EQ(p.cancelInsert(), FileLevel::Ok);
}

TEST_F(VaultDatabaseTest, TwoStationsCanEachReserveANewAccountAtOnce) {
    db->prepareDataFolder();
    SqlCipherDriver otherDriver;
    VaultDatabase other(otherDriver, messages, testSecrets(), clock);
    ASSERT_EQ(db->passwords().open(), FileLevel::Ok);
    ASSERT_EQ(other.passwords().open(), FileLevel::Ok);
    ASSERT_EQ(db->passwords().prime(), FileLevel::Ok);
    ASSERT_EQ(other.passwords().prime(), FileLevel::Ok);
    const auto id = [](FileManager& m) {
        return m.record().integer(m.record().field("P_:ID"));
    };
    EXPECT_NE(id(db->passwords()), id(other.passwords()));
    EXPECT_EQ(other.passwords().cancelInsert(), FileLevel::Ok);
    EXPECT_EQ(db->passwords().cancelInsert(), FileLevel::Ok);
    std::int64_t count = -1;
    db->passwords().use();
    ASSERT_EQ(db->passwords().table().recordCount(count), kOk);
    EXPECT_EQ(count, 0); // nothing left behind
}

TEST_F(VaultDatabaseTest, AContainerHoldsAtMost255Records) {
    db->seef().setPhysicalName("ATTACH.ENC");
    ASSERT_EQ(db->seef().open(), FileLevel::Ok);
    FileManager& seef = db->seef();
    for (int i = 1; i <= 255; ++i) {
        ASSERT_EQ(seef.prime(), FileLevel::Ok) << i;
        ASSERT_EQ(seef.insert(), FileLevel::Ok) << i;
    }
    ui.answerMessage(ButtonNo); // "Try Again?" after the reservations fail
    EXPECT_EQ(seef.prime(), FileLevel::Failed);
    EXPECT_EQ(ui.last().title, "Auto Increment Error");
}

TEST_F(VaultDatabaseTest, AFolderFromANewerProgramIsNotUsed) {
    db->prepareDataFolder();
    TableInfo newer = passwordsTable();
    newer.structureVersion += 1;
    UpgradeSteps steps;
    steps[{"Passwords", passwordsTable().structureVersion}] = [](RecordTable&) {
        return kOk;
    };
    ASSERT_EQ(
        checkStructureVersion(driver, newer, newer.physicalName, db->ownerFileKey(), steps).status,
        VersionStatus::Upgraded);
    const auto problems = db->prepareDataFolder();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].table, "Passwords [Passwords]");
    EXPECT_NE(problems[0].text.find("newer version"), std::string::npos);
}

} // namespace
} // namespace vn
