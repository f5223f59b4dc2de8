// The vault starts the backup utility from Tools "Backup / Restore" and from the Options
// window's "Make Backup", never waiting for it.
#include "frame_fixture.h"
#include "framework/ui/QtShell.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/backup/BackupLaunch.h"
#include "vault/options/OptionsWindow.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace vn {
namespace {

// Notes every start and answers it later, on the event loop, as a real start would.
class StartShell : public Shell {
public:
    // run and openDocument are inert; only start is exercised by these tests.
    ProgramResult run(const std::string&, bool) override { return {}; }
    bool openDocument(const std::string&) override { return false; }
    // start records the command line, then answers through a zero-delay timer, so done runs on a
    // later event-loop pass and never inside start itself.
    void start(const std::string& commandLine,
               std::function<void(const ProgramResult&)> done) override {
        started.push_back(commandLine);
        ProgramResult result;
        // The answer follows starts: success with an empty error, or failure with a not-installed
        // message.
        result.started = starts;
        result.error = starts ? "" : "The program RARIved.EXE is not installed.";
        // done and result are captured by copy, so the timer still has them after start returns;
        // an empty done is skipped.
        QTimer::singleShot(0, [done, result] {
            if (done)
                done(result);
        });
    }
    // Each command line passed to start, in call order.
    std::vector<std::string> started;
    bool starts = true;
};

class BackupLaunchTest : public test::FrameFolder {
protected:
    // Each call replaces state and frame, building the vault state around the given starter so the
    // frame's launches go through it.
    MainFrame& makeFrameWith(Shell& starter) {
        state = std::make_unique<VaultState>(ui, clock, clipboard, starter, messages, halt, driver,
                                             *db, *settingsTable, *store, store->reload());
        frame = std::make_unique<MainFrame>(*state, desktop);
        frame->show();
        return *frame;
    }

    OptionsWindow* openOptions(Shell& starter) {
        makeFrameWith(starter);
        // Opens the options window through the frame's Options action; null comes back if none was
        // created.
        frame->findChild<QAction*>(QStringLiteral("Options"))->trigger();
        return frame->findChild<OptionsWindow*>();
    }

    // Lets queued answers arrive.
    static void settle() {
        // Five waits of 10 ms each, about 50 ms of event processing, so zero-delay answers and
        // anything they show have arrived.
        for (int i = 0; i < 5; ++i)
            QTest::qWait(10);
    }
};

TEST_F(BackupLaunchTest, ToolsBackupRestoreStartsTheUtilityOnEveryRecordFile) {
    StartShell starts;
    makeFrameWith(starts);
    QAction* item = frame->findChild<QAction*>(QStringLiteral("Backup / Restore"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    // The start is recorded before any settle, so the command is issued on trigger itself; only
    // its answer is deferred.
    EXPECT_EQ(starts.started, (std::vector<std::string>{"RARIVED.EXE *.TPS"}));

    // A failure to start is not reported.
    starts.starts = false;
    item->trigger();
    settle();
    // The failed start is recorded, and even after its answer arrives nothing is shown.
    EXPECT_EQ(starts.started.size(), 2U);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(BackupLaunchTest, MakeBackupStartsTheBackupIntoEncchgZipAndLeavesTheWindowOpen) {
    StartShell starts;
    // EncType is set before the window opens and read back afterwards, to show the backup left it
    // as it was.
    store->writeNumber(2, "EncType");
    OptionsWindow* options = openOptions(starts);
    ASSERT_NE(options, nullptr);
    auto* button = options->findChild<QPushButton*>(QStringLiteral("backup"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("&Make Backup"));
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // The command line is compared exactly, letter case included.
    EXPECT_EQ(starts.started, (std::vector<std::string>{"RARIved.EXE BACKUP=ENCCHG.ZIP"}));
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_NE(frame->findChild<OptionsWindow*>(), nullptr) << "the window stays open";
    EXPECT_EQ(store->readNumber("EncType"), 2);
}

TEST_F(BackupLaunchTest, MakeBackupSaysNoBackupMadeWhenTheUtilityCannotStart) {
    StartShell starts;
    starts.starts = false;
    store->writeNumber(5, "EncType");
    OptionsWindow* options = openOptions(starts);
    ASSERT_NE(options, nullptr);
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("backup")), Qt::LeftButton);
    // The answer comes through the deferred timer, so the check polls for up to 5000 ms until one
    // item is shown.
    QTRY_COMPARE_WITH_TIMEOUT(ui.shown().size(), std::size_t{1}, 5000);
    EXPECT_EQ(ui.last().title, "No backup made");
    EXPECT_NE(ui.last().text.find("not installed"), std::string::npos) << ui.last().text;
    EXPECT_NE(frame->findChild<OptionsWindow*>(), nullptr) << "the window stays open";
    EXPECT_TRUE(frame->findChild<OptionsWindow*>()->isVisible());
    EXPECT_EQ(store->readNumber("EncType"), 5) << "the cipher setting is unchanged";
    // Both the stored value and the in-memory settings keep 5.
    EXPECT_EQ(state->settings.encType, 5);
}

TEST_F(BackupLaunchTest, WithTheRealShellAMissingUtilityGivesNoBackupMade) {
    // A vault installed in a folder without the utility beside it or in a libexec/ above.
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    // The real shell points at bin/varnolt inside an empty temporary folder, so the utility cannot
    // be found.
    QtShell realShell(
        QtShell::Opener{},
        QtShell::Programs{install.filePath(QStringLiteral("bin/varnolt")).toStdString(), 5000});
    OptionsWindow* options = openOptions(realShell);
    ASSERT_NE(options, nullptr);
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("backup")), Qt::LeftButton);
    EXPECT_TRUE(ui.shown().empty()) << "the answer comes later; the window is not held up";
    QTRY_COMPARE_WITH_TIMEOUT(ui.shown().size(), std::size_t{1}, 5000);
    EXPECT_EQ(ui.last().title, "No backup made");
    EXPECT_NE(frame->findChild<OptionsWindow*>(), nullptr);

    // Tools "Backup / Restore" with the utility missing does nothing visible.
    ui.clearShown();
    frame->findChild<QAction*>(QStringLiteral("Backup / Restore"))->trigger();
    settle();
    EXPECT_TRUE(ui.shown().empty());
}

} // namespace
} // namespace vn
