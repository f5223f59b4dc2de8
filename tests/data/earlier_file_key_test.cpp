// A vault whose files were made when only the digits of a configured owner-key constant keyed
// them opens with that constant, and its files are re-encrypted under the whole constant's key.
#include "DataFolder.h"
#include "data/DatabaseSecrets.h"
#include "data/StructureVersions.h"
#include "data/VaultDatabase.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/MessageTable.h"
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

// Letters and digits, as people set them.
const std::string kConstant = "Kx7Qp2Lm9Rt4Vb8Nc3Wd6Ye1Zf5Gh0Jk7Mn2Pq9Sr4Tu8Vw3Xy6Za1Bc5De0Fg7H";
// The same digits in the same places, other letters.
const std::string kSameDigits = "aa7aa2aa9aa4aa8aa3aa6aa1aa5aa0aa7aa2aa9aa4aa8aa3aa6aa1aa5aa0aa7a";
// Other digits.
const std::string kOtherConstant =
    "Kx1Qp1Lm1Rt1Vb1Nc1Wd1Ye1Zf1Gh1Jk1Mn1Pq1Sr1Tu1Vw1Xy1Za1Bc1De1Fg1H";

// The owner password the record files had before the whole constant keyed them, as the programs
// derived it then: each character became the first digit of (its value as a digit, 0 for
// anything else) + 3.
std::string earlierOwnerPassword(const std::string& constant) {
    std::string password;
    for (const char c : constant) {
        const int value = (c >= '0' && c <= '9') ? c - '0' : 0;
        password += value + 3 >= 10 ? '1' : static_cast<char>('0' + value + 3);
    }
    return password;
}

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const TableInfo* const kOwnerKeyedTables[] = {&usersTable(), &passwordsTable(),
                                              &configurationTable(), &levelsTable()};
const char* const kOwnerKeyedFiles[] = {"VN_DATA.TPS", "VNLVDATA.TPS"};

class EarlierFileKey : public test::DataFolder {
protected:
    void SetUp() override {
        test::DataFolder::SetUp();
        messages.add(standardMessages());
    }

    // The owner-keyed files of a vault as an earlier version made them for that constant, with
    // one user.
    void makeEarlierVault(const std::string& constant) {
        const FileKey key = FileKey::fromOwnerPassword(earlierOwnerPassword(constant));
        for (const TableInfo* info : kOwnerKeyedTables) {
            auto table = driver.table(info->description, info->physicalName, key);
            ASSERT_EQ(table->create(), kOk) << info->physicalName << table->lastDriverText();
            ASSERT_EQ(checkStructureVersion(driver, *info, info->physicalName, key).status,
                      VersionStatus::Recorded);
        }
        auto users = driver.table(usersTable().description, usersTable().physicalName, key);
        ASSERT_EQ(users->open(kModeReadWriteShared), kOk);
        RecordBuffer user(usersTable().description);
        usersTable().initialValues(user, dayNumber(2026, 1, 5));
        user.setText(user.field("U_:NAME"), "margit");
        user.setInteger(user.field("U_:LEVEL"), 4000);
        ASSERT_EQ(users->add(user), kOk) << users->lastDriverText();
    }

    std::unique_ptr<VaultDatabase> openVault(const std::string& constant) {
        const DatabaseSecrets secrets{SecretText(constant), SecretText("words")};
        return std::make_unique<VaultDatabase>(driver, messages, secrets, clock);
    }

    static bool hasUser(VaultDatabase& db, const std::string& name) {
        FileManager& users = db.users();
        if (users.open() != FileLevel::Ok) {
            return false;
        }
        users.record().clear();
        users.record().setText(users.record().field("U_:NAME"), name);
        const bool found = users.fetch(0) == FileLevel::Ok;
        users.close();
        return found;
    }

    // How a read-only open of the file's users or levels table goes under that key alone.
    int opensWith(const std::string& file, const FileKey& key) {
        const TableInfo& info = file == std::string("VN_DATA.TPS") ? usersTable() : levelsTable();
        auto table = driver.table(info.description, info.physicalName, key);
        return table->open(kModeReadOnlyShared);
    }

    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), 100};
};

TEST(EarlierOwnerPassword, IsTheRewriteTheFilesWereKeyedWith) {
    EXPECT_EQ(earlierOwnerPassword("a7b9c0Z6"), "31313339");
    EXPECT_EQ(earlierFileKeyPassword(kConstant).str(), earlierOwnerPassword(kConstant));
}

TEST_F(EarlierFileKey, AVaultOfAConfiguredConstantOpensAndIsReencrypted) {
    makeEarlierVault(kConstant);
    {
        auto db = openVault(kConstant);
        const auto problems = db->prepareDataFolder();
        EXPECT_TRUE(problems.empty()) << problems.front().table << ": " << problems.front().text;
        EXPECT_TRUE(hasUser(*db, "margit"));
    }
    const FileKey wholeConstant = FileKey::fromOwnerPassword(kConstant);
    const FileKey earlier = FileKey::fromOwnerPassword(earlierOwnerPassword(kConstant));
    for (const char* file : kOwnerKeyedFiles) {
        SCOPED_TRACE(file);
        EXPECT_EQ(opensWith(file, wholeConstant), kOk);
        EXPECT_EQ(opensWith(file, earlier), kDriverError);
    }

    // The next start finds the files under the key and writes nothing to re-encrypt them.
    const std::string data = bytesOf("VN_DATA.TPS");
    const std::string levels = bytesOf("VNLVDATA.TPS");
    auto db = openVault(kConstant);
    EXPECT_TRUE(db->prepareDataFolder().empty());
    EXPECT_TRUE(hasUser(*db, "margit"));
    EXPECT_EQ(bytesOf("VN_DATA.TPS"), data);
    EXPECT_EQ(bytesOf("VNLVDATA.TPS"), levels);
}

TEST_F(EarlierFileKey, AConstantWithOtherDigitsIsRefusedAsBeforeAndChangesNothing) {
    makeEarlierVault(kConstant);
    const std::string data = bytesOf("VN_DATA.TPS");
    auto db = openVault(kOtherConstant);
    const auto problems = db->prepareDataFolder();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().text.find("protected with another key"), std::string::npos)
        << problems.front().text;
    EXPECT_EQ(bytesOf("VN_DATA.TPS"), data);
}

// Earlier files were keyed by the digits alone, so a constant with the same digits opened them
// then; it opens them now too, once, and they take its own key.
TEST_F(EarlierFileKey, TheEarlierKeyOnlyEverCountedTheDigits) {
    makeEarlierVault(kConstant);
    auto db = openVault(kSameDigits);
    EXPECT_TRUE(db->prepareDataFolder().empty());
    EXPECT_TRUE(hasUser(*db, "margit"));
    EXPECT_EQ(opensWith("VN_DATA.TPS", FileKey::fromOwnerPassword(kSameDigits)), kOk);
}

TEST_F(EarlierFileKey, TheBuiltInConstantHasNoEarlierKey) {
    EXPECT_FALSE(openVault(builtInOwnerKeyConstant())->ownerFileKey().hasEarlierKey());
    EXPECT_TRUE(openVault(kConstant)->ownerFileKey().hasEarlierKey());
}

// Files of the data folder are re-encrypted; files that travel to other copies keep their key.
TEST_F(EarlierFileKey, OnlyTheDataFolderFilesAreReencrypted) {
    auto db = openVault(kConstant);
    for (FileManager* kept : {&db->seef(), &db->syncFile()}) {
        EXPECT_TRUE(kept->setup().key.hasEarlierKey()) << kept->setup().physicalName;
        EXPECT_EQ(kept->setup().key.earlierKeyUse(), EarlierKeyUse::OpenOnly);
    }
    for (FileManager* data :
         {&db->users(), &db->passwords(), &db->configuration(), &db->levels()}) {
        EXPECT_TRUE(data->setup().key.hasEarlierKey()) << data->setup().physicalName;
        EXPECT_EQ(data->setup().key.earlierKeyUse(), EarlierKeyUse::Reencrypt);
    }
}

} // namespace
} // namespace vn
