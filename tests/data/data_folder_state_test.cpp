// What a vault makes of the data folder it finds: the modes of the files it creates, a folder it
// may not write to, and a main file that is empty or gone while the rest of the vault is there.
#include "DataFolder.h"
#include "data/VaultDatabase.h"
#include "data/settings/SettingsStore.h"
#include "framework/files/OpenCheck.h"
#include "framework/messages/LegacyMessages.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/storage/ChildProcess.h"
#include "support/FileModes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vn {
namespace {

namespace fs = std::filesystem;
using test::modeOf;

constexpr const char* kVaultFiles[] = {"VN_DATA.TPS", "VNLVDATA.TPS", "vnolt_w.tps", "VNOLT_S.TPS"};

// One program's view of the folder: its own driver, messages and database.
struct Station {
    Station() { messages.add(standardMessages()); }
    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), 100};
    VaultDatabase db{driver, messages,
                     DatabaseSecrets{SecretText(std::string(64, 'k')), SecretText("words")}, clock};

    bool shownWithTitle(const std::string& title, const std::string& textPart) const {
        for (const auto& shown : ui.shown())
            if (shown.title == title && shown.text.find(textPart) != std::string::npos)
                return true;
        return false;
    }
};

class DataFolderState : public test::DataFolder {
protected:
    void SetUp() override {
        test::DataFolder::SetUp();
        std::ofstream("words.txt") << "apple\nbanana\n";
        ::setenv("VARNOLT_WORDS", "words.txt", 1);
    }
    void TearDown() override {
        ::unsetenv("VARNOLT_WORDS");
        test::DataFolder::TearDown();
    }

    // A vault as a first start leaves it, with one user in it.
    void makeVault() {
        Station first;
        ASSERT_TRUE(first.db.prepareDataFolder().empty());
        FileManager& users = first.db.users();
        ASSERT_EQ(users.open(), FileLevel::Ok);
        ASSERT_EQ(users.prime(), FileLevel::Ok);
        users.record().setText(users.record().field("U_:NAME"), "anne");
        ASSERT_EQ(users.insert(), FileLevel::Ok);
        users.close();
    }
};

TEST_F(DataFolderState, EveryFileAFirstStartMakesIsOwnerOnly) {
    test::UsualUmask umask;
    makeVault();
    for (const char* file : kVaultFiles)
        EXPECT_EQ(modeOf(file), 0600U) << file;
}

// ---- a main file that is empty or missing -----------------------------------------------------

struct LostMainCase {
    const char* name;
    bool mainEmpty;   // else removed
    bool othersKept;  // the levels and favourites files stay
    bool stops;       // the folder is not used
    const char* says; // part of the problem's text
};

class LostMainFile : public DataFolderState, public ::testing::WithParamInterface<LostMainCase> {};

TEST_P(LostMainFile, AVaultIsMadeOnlyWhereNoneOfItsFilesIs) {
    const LostMainCase& c = GetParam();
    makeVault();
    if (c.mainEmpty)
        std::ofstream("VN_DATA.TPS", std::ios::trunc).flush();
    else
        fs::remove("VN_DATA.TPS");
    if (!c.othersKept) {
        fs::remove("VNLVDATA.TPS");
        fs::remove("VNOLT_S.TPS");
    }
    Station next;
    const std::vector<VaultDatabase::Problem> problems = next.db.prepareDataFolder();
    if (!c.stops) {
        EXPECT_TRUE(problems.empty());
        EXPECT_GT(fs::file_size("VN_DATA.TPS"), 0U);
        return;
    }
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(problems[0].table, "VN_DATA.TPS");
    EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << problems[0].text;
    // Nothing was made or changed.
    EXPECT_EQ(fs::exists("VN_DATA.TPS"), c.mainEmpty);
    if (c.mainEmpty) {
        EXPECT_EQ(fs::file_size("VN_DATA.TPS"), 0U);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostMainFile,
    ::testing::Values(LostMainCase{"EmptyBesideTheVault", true, true, true, "is damaged"},
                      LostMainCase{"MissingBesideTheVault", false, true, true, "is missing"},
                      LostMainCase{"EmptyWithOnlyTheWordList", true, false, false, ""},
                      LostMainCase{"MissingWithOnlyTheWordList", false, false, false, ""}),
    [](const ::testing::TestParamInfo<LostMainCase>& param) {
        return std::string(param.param.name);
    });

// ---- a folder without write access ------------------------------------------------------------

// Runs body in a child that cannot write to the folder: as the "nobody" user when the tests
// run as root (for whom permission bits deny nothing), else as the current user. The folder and
// its files belong to that user; the folder is read-and-enter only.
int inReadOnlyFolder(const fs::path& folder, const std::function<int()>& body) {
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (::chown(entry.path().c_str(), kNobody, kNobody) != 0)
                return 90;
        if (::chown(folder.c_str(), kNobody, kNobody) != 0)
            return 91;
    }
    if (::chmod(folder.c_str(), 0500) != 0)
        return 92;
    test::ChildProcess child([&](int) {
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return 93;
        if (::access(".", W_OK) == 0)
            return 94; // still writable: the test would prove nothing
        try {
            return body();
        } catch (const HaltRequested&) {
            return 95;
        }
    });
    const int code = child.wait();
    ::chmod(folder.c_str(), 0700);
    return code;
}

TEST_F(DataFolderState, AFolderWithoutWriteAccessIsUsedReadOnly) {
    makeVault();
    const int code = inReadOnlyFolder(fs::current_path(), [] {
        Station station;
        if (!station.db.prepareDataFolder().empty())
            return 10;
        // The settings as start-up opens and loads them.
        const TableInfo& info = configurationTable();
        auto settings =
            station.driver.table(info.description, info.physicalName, station.db.ownerFileKey());
        LegacyMessages legacy(station.ui, station.halt);
        OpenCheckRequest request;
        request.fileName = info.physicalName;
        openCheck(*settings, request, legacy, station.halt);
        if (!settings->isOpen() || !settings->isReadOnly())
            return 11;
        if (!station.shownWithTitle("Access Denied", "Could not get write access to " +
                                                         info.physicalName +
                                                         " so trying read-only."))
            return 12;
        station.ui.clearShown();
        SettingsStore store(station.driver, *settings, station.ui, station.clock);
        const SettingsValues values = store.loadAtStartup();
        if (!station.ui.shown().empty() || values.sendInterval <= 0)
            return 13;
        // The users are read from the file opened read-only, after the notice that says so.
        FileManager& users = station.db.users();
        if (users.open() != FileLevel::Ok || users.setRange(0) != FileLevel::Ok ||
            users.next() != FileLevel::Ok)
            return 14;
        if (users.record().text(users.record().field("U_:NAME")) != "anne" || !users.readOnly())
            return 15;
        if (!station.shownWithTitle("Access Denied", "so trying read-only."))
            return 16;
        return 0;
    });
    EXPECT_EQ(code, 0) << "10 prepare refused, 11 settings not read-only, 12 no settings notice, "
                          "13 settings load wrote, 14 users unread, 15 wrong user or writable, "
                          "16 no users notice, 9x set-up";
    for (const char* file : kVaultFiles)
        EXPECT_TRUE(fs::exists(file)) << file;
}

} // namespace
} // namespace vn
