// The monitor program's start-up: a folder the vault has not set up, the current user, and the
// user selection asked for at start-up or only on restore.
#include "data/DataFolder.h"
#include "data/TableInfo.h"
#include "framework/storage/AccessMode.h"
#include "monitor/MonitorDatabase.h"
#include "monitor_fixture.h"
#include "vault/signin/SelectUserDialog.h"

#include <QTest>
#include <QTreeWidget>
#include <filesystem>

namespace vn {
namespace {

// Each test builds its own MonitorDatabase or VaultDatabase from these members; filesInFolder
// counts the entries of the current directory, which the tests take as the data folder.
class MonitorDatabaseTest : public test::DataFolder {
protected:
    // Counts each entry directly in the directory, files and folders alike, without going into
    // subfolders; comparing two counts shows whether opening created anything.
    std::size_t filesInFolder() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("."))
            ++count;
        return count;
    }

    SqlCipherDriver driver;
    ScriptedUserInterface ui;
    RecordingHalt halt;
    // Declared after ui and halt because members are built in declaration order and the manager is
    // handed both of them.
    MessageManager messages{ui, halt};
    FakeClock clock{dayNumber(2026, 12, 13), joinTime(10, 30)};
    // The same secrets go to the vault and to the monitor, so within one test the monitor can open
    // what the vault set up.
    DatabaseSecrets secrets{SecretText(std::string(64, '4')), SecretText("testwordlist")};
};

TEST_F(MonitorDatabaseTest, AFreshFolderEndsTheProgramWithTheMessageAndIsLeftAsItWas) {
    // Taken before the MonitorDatabase is built, so a file made by the constructor is counted as
    // well as one made by open.
    const std::size_t before = filesInFolder();
    MonitorDatabase database(driver, messages, secrets, clock, ui, halt);
    EXPECT_FALSE(database.open());
    // ASSERT rather than EXPECT, so ui.last() is read only once exactly one message is known to
    // have been shown.
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "Varnolt Monitor");
    EXPECT_EQ(ui.last().text,
              "You must run the main Varnolt program before you can use the Varnolt Monitor.");
    EXPECT_EQ(filesInFolder(), before);
    // No window of the monitor was made.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(MonitorDatabaseTest, FilesWithoutSettingsEndTheProgramWithTheMessage) {
    {
        // The braces end the vault's lifetime before the monitor opens the same folder.
        VaultDatabase vault(driver, messages, secrets, clock);
        // An empty result from prepareDataFolder is the success case here; the folder gets its
        // files, but no settings are stored.
        ASSERT_TRUE(vault.prepareDataFolder().empty());
    }
    MonitorDatabase database(driver, messages, secrets, clock, ui, halt);
    EXPECT_FALSE(database.open());
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().text,
              "You must run the main Varnolt program before you can use the Varnolt Monitor.");
}

TEST_F(MonitorDatabaseTest, AFolderTheVaultHasSetUpOpensWithoutAQuestion) {
    {
        VaultDatabase vault(driver, messages, secrets, clock);
        ASSERT_TRUE(vault.prepareDataFolder().empty());
        const TableInfo& info = configurationTable();
        auto table = driver.table(info.description, info.physicalName, vault.ownerFileKey());
        // open returns 0 on success.
        ASSERT_EQ(table->open(kModeReadWriteShared), 0);
        // The test writes no setting itself, so the 7 read back under VN_BS below is what
        // loadAtStartup leaves in the configuration table.
        SettingsStore(driver, *table, ui, clock).loadAtStartup();
        table->close();
    }
    MonitorDatabase database(driver, messages, secrets, clock, ui, halt);
    EXPECT_TRUE(database.open());
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(database.settings().readNumber("VN_BS"), 7);
}

// addUser, storeEntry and startWindow build the users, entries and window; withModal runs its
// second function, hands each modal window to the first and returns whether any appeared.
class MonitorStartupTest : public test::MonitorFolder {};

TEST_F(MonitorStartupTest, TheOnlyUserWithoutAPasswordIsCurrentWithoutAQuestion) {
    addUser("Alice");
    storeEntry("Alice", {});
    // The handler closes any dialog that shows up, so an unexpected one cannot block the test;
    // asked still records that it appeared.
    bool asked = withModal([](QWidget* modal) { modal->close(); }, [&] { startWindow(); });
    EXPECT_FALSE(asked);
    EXPECT_EQ(state->user, "Alice");
    // The one entry is listed even though it has no monitor flag; prompt.asked() counts the
    // password prompts, and there were none.
    EXPECT_EQ(window->model()->rowCount(), 1);
    EXPECT_EQ(prompt.asked(), 0);
    // The program starts in the tray.
    EXPECT_TRUE(window->inTray());
    EXPECT_TRUE(tray.shown);
    EXPECT_FALSE(window->isVisible());
}

// what only labels the case in the source; users holds the name and password pairs passed to
// addUser.
struct NoUserCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> users;
};

class MonitorNoUserTest : public test::MonitorFolder,
                          public ::testing::WithParamInterface<NoUserCase> {};

TEST_P(MonitorNoUserTest, UsersThatCannotBeChosenAtOnceLeaveNoUserSelected) {
    // Each user gets a watched entry, so a user made current would leave a row and a queued entry;
    // the empty list and queue show that none was.
    for (const auto& [name, password] : GetParam().users) {
        addUser(name, password);
        storeEntry(name, {.windowTitle = "Bank", .monitor = true});
    }
    bool asked = withModal([](QWidget* modal) { modal->close(); }, [&] { startWindow(); });
    EXPECT_FALSE(asked);
    EXPECT_EQ(state->user, "No User Selected");
    EXPECT_EQ(window->model()->rowCount(), 0);
    EXPECT_TRUE(window->queue().queue().empty());
}

// No name generator is given, so the cases are named by index and what does not appear in the test
// names.
INSTANTIATE_TEST_SUITE_P(Users, MonitorNoUserTest,
                         ::testing::Values(NoUserCase{"one user with a password",
                                                      {{"Alice", "secret"}}},
                                           NoUserCase{"the no-password words in another case",
                                                      {{"Alice", "jjh tuathvwq"}}},
                                           NoUserCase{"two users without passwords",
                                                      {{"Alice", std::string(kNoPassword)},
                                                       {"Bob", std::string(kNoPassword)}}}));

// Alice has no entries and Bob has one watched entry, so the queue size shows who was chosen.
TEST_F(MonitorStartupTest, SelectionBeforeMinimisingOpensAtStartUpUnlessAskedOnEveryRestore) {
    addUser("Alice");
    addUser("Bob");
    storeEntry("Bob", {.service = "Mail", .windowTitle = "Mail", .monitor = true});
    setSetting("VN_ASKIMM", 1);

    bool asked = withModal(
        [](QWidget* modal) {
            auto* select = qobject_cast<SelectUserDialog*>(modal);
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(select->windowTitle(), "Select User");
            // Row 1 is Bob: the list holds the users in name order, as the later default choice of
            // Alice also shows.
            select->list()->setCurrentItem(select->list()->topLevelItem(1));
            select->selectButton()->click();
        },
        [&] { startWindow(); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(state->user, "Bob");
    EXPECT_EQ(window->queue().queue().size(), 1u);
    EXPECT_TRUE(window->inTray());
    // Destroys the first window so the next startWindow builds a new one that reads the changed
    // setting.
    window.reset();

    // With the question on every restore, the start-up asks nothing; the restore asks.
    setSetting("VN_ASK", 1);
    // VN_ASKIMM is still 1 here, yet with VN_ASK set, start-up shows no dialog.
    asked = withModal([](QWidget* modal) { modal->close(); }, [&] { startWindow(); });
    EXPECT_FALSE(asked);
    EXPECT_EQ(state->user, "No User Selected");
    asked = withModal(
        [](QWidget* modal) {
            auto* select = qobject_cast<SelectUserDialog*>(modal);
            ASSERT_NE(select, nullptr);
            select->selectButton()->click(); // Alice, first in name order
        },
        [&] { window->restore(); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(state->user, "Alice");
    EXPECT_FALSE(window->inTray());
    EXPECT_TRUE(window->isVisible());
    // removes counts how often the tray icon was taken away; restoring from the tray does it once.
    EXPECT_EQ(tray.removes, 1);
}

// Two users without passwords and one with a password, so no user can be taken at once and
// start-up leaves none selected.
TEST_F(MonitorStartupTest, EscapeOnTheUserSelectionLeavesNoUserAndGoesToTheTray) {
    addUser("Alice");
    addUser("Bob");
    storeEntry("Alice", {.windowTitle = "Bank", .monitor = true});
    addUser("Carol", "secret");
    MonitorWindow& w = startWindow();
    ASSERT_EQ(state->user, "No User Selected");
    // Restoring without a user asks for one; Escape is the harmless answer.
    const bool asked = withModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); },
                                 [&] { w.restore(); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(state->user, "No User Selected");
    // The stored U_:NAME field carries the same text as the state after Escape.
    EXPECT_EQ(usersField("U_:NAME"), "No User Selected");
    EXPECT_TRUE(w.inTray());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.queue().queue().empty());
}

TEST_F(MonitorStartupTest, AUserWithAPasswordIsCheckedBeforeTheMonitorWatchesForThem) {
    addUser("Alice", "secret");
    storeEntry("Alice", {.windowTitle = "Bank", .monitor = true});
    MonitorWindow& w = startWindow();
    // Scripts the answer that the next password prompt receives.
    prompt.answer("wrong");
    // The single user goes straight to the password check; a wrong password keeps the list
    // open, where the person cancels.
    bool asked = withModal([](QWidget* modal) { modal->close(); }, [&] { w.selectUser(); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(prompt.asked(), 1);
    EXPECT_EQ(state->user, "No User Selected");
    EXPECT_TRUE(w.queue().queue().empty());
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.last().title, "Access Denied");

    prompt.answer("secret");
    // selectUser returns true once a user has been chosen; with the right answer Alice becomes
    // current and her one watched entry is queued.
    EXPECT_TRUE(w.selectUser());
    EXPECT_EQ(state->user, "Alice");
    EXPECT_EQ(w.queue().queue().size(), 1u);
}

} // namespace
} // namespace vn
