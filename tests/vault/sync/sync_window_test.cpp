/*
 * Drives SynchronizeWindow against a "home" vault, with a second "office" vault that sends and
 * receives straight through SyncVault. SetUp builds what the window needs in order: home is made
 * the current folder, a settings table is opened with the owner file key, a SettingsStore loads
 * from it, and a VaultState ties them all together. press opens a fresh window, answers the file
 * dialog and the password prompt in advance, clicks one button and returns the window's last
 * outcome. messages keeps only the message boxes among everything the scripted interface showed.
 * The tests cover the window's text and buttons, a send, a merging receive, a password mismatch, a
 * cancelled file dialog and a cancel during progress.
 */
#include "data/SyncVault.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/StorageTestSupport.h"
#include "support/FileBytes.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/frame_fixture.h"
#include "vault/signin/UserPasswords.h"
#include "vault/sync/SyncProgressWindow.h"
#include "vault/sync/SynchronizeWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vn::test {
namespace {

// The full text the window must show when the passwords differ.
constexpr const char* kMismatch = "Password mismatch: The user receiving the synchronization file "
                                  "must have the same password as the user that created the file.";

// The window works on the "home" vault (the current folder while a test runs); "office" is the
// other data folder, which sends and receives through the engine.
class SyncWindowTest : public StorageFolder {
protected:
    void SetUp() override {
        StorageFolder::SetUp();
        home = std::make_unique<SyncVault>(folder_ / "home", ui);
        office = std::make_unique<SyncVault>(folder_ / "office", officeUi);
        here = std::make_unique<CurrentFolder>(home->folder());
        const TableInfo& info = configurationTable();
        settingsTable =
            home->driver().table(info.description, info.physicalName, home->db().ownerFileKey());
        // The table must open with status 0 before the store reads from it.
        ASSERT_EQ(settingsTable->open(kModeReadWriteShared), 0);
        store = std::make_unique<SettingsStore>(home->driver(), *settingsTable, ui, home->clock());
        store->loadAtStartup();
        // VaultState takes the store, the table and the store's reloaded settings, so it can only
        // be built after loadAtStartup.
        state = std::make_unique<VaultState>(ui, home->clock(), clipboard, shell, home->messages(),
                                             home->halt(), home->driver(), home->db(),
                                             *settingsTable, *store, store->reload());
        file = path("carry.SYN");
    }
    // Objects are torn down in the reverse order they were built: state before the store and table
    // it refers to, and the current folder restored before the vaults are released.
    void TearDown() override {
        state.reset();
        store.reset();
        settingsTable.reset();
        here.reset();
        home.reset();
        office.reset();
        StorageFolder::TearDown();
    }

    void addUser(SyncVault& vault, const std::string& name, const std::string& password) {
        vault.addUser(name, [&](RecordBuffer& r) { ASSERT_TRUE(storePassword(r, password)); });
    }

    // Presses a button of a fresh window with the file dialog and the password answered.
    std::optional<sync::Outcome> press(QPushButton* (SynchronizeWindow::*button)() const,
                                       std::optional<std::string> chosenFile,
                                       std::optional<std::string> password,
                                       std::function<void(SyncProgressWindow&)> watch = {}) {
        // The answers are queued before the window exists. nullopt stands for cancelling that
        // dialog or prompt.
        ui.answerFile(std::move(chosenFile));
        prompt.answer(std::move(password));
        // The window gets the scripted prompt and an optional callback that receives the progress
        // window when it opens.
        SynchronizeWindow window(*state, nullptr, {&prompt, std::move(watch)});
        (window.*button)()->click();
        // Any run, whatever its outcome, must close the window as Accepted.
        EXPECT_EQ(window.result(), QDialog::Accepted) << "the window closes after a run";
        return window.lastOutcome();
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& shown : ui.shown())
            if (shown.kind == ScriptedUserInterface::Kind::Message)
                out.push_back(shown.title + ": " + shown.text);
        return out;
    }

    ScriptedUserInterface ui, officeUi;
    ScriptedPrompt prompt;
    MemoryClipboard clipboard;
    NoShell shell;
    std::unique_ptr<SyncVault> home, office;
    std::unique_ptr<CurrentFolder> here;
    std::unique_ptr<RecordTable> settingsTable;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<VaultState> state;
    std::string file;
};

TEST_F(SyncWindowTest, ExplainsTheFeatureAndOffersItsThreeButtons) {
    // Built without a prompt or a watcher, because no run is started. Exit must close the window
    // as Rejected and show nothing.
    SynchronizeWindow window(*state);
    EXPECT_EQ(window.windowTitle(), "Synchronize");
    const QString text = window.findChild<QLabel*>("explanation")->text();
    EXPECT_TRUE(text.endsWith("Please note that your master password and encryption\n"
                              "type must be the same in both locations."))
        << text.toStdString();
    QStringList buttons;
    for (const QPushButton* b : window.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{"&Receive", "&Send", "E&xit"}));
    window.exitButton()->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(SyncWindowTest, SendsThroughTheWindowAndTheOtherFolderReceivesEverything) {
    addUser(*home, "anne", "s3cret");
    home->addEntry("anne", {"Bank", "anne", 80010, 100, "pin", "statement"});
    home->addEntry("anne", {"Mail", "anne", 80011, 200, "imap", ""});
    QString title, text, percent;
    const auto outcome =
        press(&SynchronizeWindow::sendButton, file, "s3cret", [&](SyncProgressWindow& progress) {
            title = progress.windowTitle();
            QObject::connect(&progress, &SyncProgressWindow::progressed, [&, p = &progress](int) {
                percent = p->percentText();
                text = p->findChild<QLabel*>("text")->text();
            });
        });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, sync::Outcome::Status::Completed);
    EXPECT_EQ(outcome->added, 2);
    EXPECT_EQ(title, "Processing Records");
    EXPECT_EQ(text, "Sending");
    EXPECT_EQ(percent, "100% Completed");
    ASSERT_GE(ui.shown().size(), 1u);
    // The file dialog is shown first, before any message.
    EXPECT_EQ(ui.shown().front().kind, ScriptedUserInterface::Kind::File);
    EXPECT_EQ(ui.shown().front().title, "File to Send to...");
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Done: Records added to the synchonization file:  2"}));
    EXPECT_EQ(prompt.asked(), 1) << "Security Check for the chosen user";

    CountingProgress progress;
    // Bob at office, with the same password, receives everything anne sent from the window.
    const sync::Outcome got = office->receive("bob", "s3cret", file, progress);
    EXPECT_EQ(got.added, 2);
    const auto entries = office->entries("bob");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].attachment, "statement");
    EXPECT_EQ(entries[1].notes, "imap");
}

TEST_F(SyncWindowTest, ReceivesThroughTheWindowWhatTheOtherFolderSent) {
    addUser(*home, "anne", "s3cret");
    // Home's Bank entry has the same service and user as office's, so the receive updates it with
    // office's notes and attachment. Mail is added, and "Only here" stays.
    office->addEntry("zed", {"Bank", "zed", 80020, 100, "newer", "new statement"});
    office->addEntry("zed", {"Mail", "zed", 80020, 100, "mail", ""});
    home->addEntry("anne", {"Bank", "zed", 80010, 100, "older", "old statement"});
    home->addEntry("anne", {"Only here", "anne", 80010, 100, "kept", ""});
    CountingProgress progress;
    ASSERT_EQ(office->send("zed", "s3cret", file, progress).added, 2);

    const auto outcome = press(&SynchronizeWindow::receiveButton, file, "s3cret");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->added, 1);
    EXPECT_EQ(outcome->updated, 1);
    EXPECT_EQ(ui.shown().front().title, "File to Receive from...");
    // The window joins the two counts with a blank line, without the indentation the command line
    // prints.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Done: Records added:  1\n\nRecords updated:  1"}));
    const auto entries = home->entries("anne");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].notes, "newer");
    EXPECT_EQ(entries[0].attachment, "new statement");
    EXPECT_EQ(entries[1].service, "Mail");
    EXPECT_EQ(entries[2].notes, "kept") << "nothing is deleted";
}

TEST_F(SyncWindowTest, AReceiverWithAnotherPasswordGetsMismatchAndNothingIsWritten) {
    addUser(*home, "anne", "other");
    office->addEntry("zed", {"Bank", "zed", 80020, 100, "n", ""});
    CountingProgress progress;
    office->send("zed", "s3cret", file, progress);
    // The current folder is home, so this relative path names home's database file. Its bytes must
    // be unchanged by the refused receive.
    const std::string before = readBytes("VN_DATA.TPS");
    const auto outcome = press(&SynchronizeWindow::receiveButton, file, "other");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, sync::Outcome::Status::PasswordMismatch);
    EXPECT_EQ(messages(), (std::vector<std::string>{kMismatch}));
    EXPECT_EQ(readBytes("VN_DATA.TPS"), before);
    EXPECT_TRUE(home->entries("anne").empty());
}

TEST_F(SyncWindowTest, ACancelledFileDialogAsksForNoUser) {
    addUser(*home, "anne", "s3cret");
    // Cancelling the file dialog ends the run with no outcome, before any password prompt or
    // message.
    const auto outcome = press(&SynchronizeWindow::receiveButton, std::nullopt, std::nullopt);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(prompt.asked(), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SyncWindowTest, CancelInTheProgressWindowKeepsWhatWasMerged) {
    addUser(*home, "anne", "s3cret");
    for (const char* service : {"A", "B", "C"})
        office->addEntry("zed", {service, "zed", 80020, 100, service, ""});
    CountingProgress progress;
    office->send("zed", "s3cret", file, progress);
    const auto outcome = press(&SynchronizeWindow::receiveButton, file, "s3cret",
                               [](SyncProgressWindow& window) { window.cancelButton()->click(); });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, sync::Outcome::Status::Cancelled);
    EXPECT_EQ(outcome->added, 1) << "the entry in hand is finished, then the run stops";
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Done: Records added:  1\n\nRecords updated:  0"}));
    EXPECT_EQ(home->entries("anne").size(), 1u);
}

} // namespace
} // namespace vn::test
