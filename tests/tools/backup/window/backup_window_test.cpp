// The utility's window on Qt's offscreen platform, answered through the UI seam.
#include "BackupFolder.h"
#include "support/QtApplicationEnvironment.h"
#include "tools/backup/engine/ArchiveFile.h"
#include "tools/backup/window/BackupWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace vn {
namespace {

// Builds the window over the base fixture's data folder, with the "*.TPS" pattern and its keys,
// and answers the window's dialogs through the scripted ui.
class BackupWindowTest : public test::BackupFolder {
protected:
    void SetUp() override {
        // The base SetUp runs first so the folder and keys exist before the window reads them.
        BackupFolder::SetUp();
        window =
            std::make_unique<backup::BackupWindow>(ui, backup::BackupSetup{data, {"*.TPS"}, keys});
        window->show();
    }
    void TearDown() override {
        // The window is destroyed before the base teardown, while the folder it works on still
        // exists.
        window.reset();
        BackupFolder::TearDown();
    }

    QStringList shownFiles() const {
        // Names come from column 0 of the "files" tree's top-level items, in the order the tree
        // shows them.
        QStringList names;
        auto* files = window->findChild<QTreeWidget*>(QStringLiteral("files"));
        for (int i = 0; i < files->topLevelItemCount(); ++i)
            names << files->topLevelItem(i)->text(0);
        return names;
    }

    // Presses the button and waits for the job it starts to end; whether it went well.
    bool pressAndWait(const char* button) {
        // The spy is attached before the click so an emission during the click is still caught; a
        // timeout after 30000 ms returns false, the same as a failed job. The first argument of
        // the first emission is the job's outcome.
        QSignalSpy finished(window.get(), &backup::BackupWindow::jobFinished);
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromUtf8(button)),
                          Qt::LeftButton);
        if (!finished.wait(30000))
            return false;
        return finished.front().front().toBool();
    }

    // Declared before window, so it is destroyed after it and outlives the window.
    ScriptedUserInterface ui;
    std::unique_ptr<backup::BackupWindow> window;
};

// POSITION.INI does not match "*.TPS" and vnolt_w.tps is lower case, so the list is more than a
// case-sensitive match on the pattern; the saved image is not compared.
TEST_F(BackupWindowTest, ShowsTheDataFilesOfTheFolder) {
    EXPECT_EQ(shownFiles(), (QStringList{"POSITION.INI", "VNLVDATA.TPS", "VNOLT_S.TPS",
                                         "VN_DATA.TPS", "vnolt_w.tps"}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Varnolt Backup / Restore"));
    // For a look at it: build/tests/tools/backup/window/backup-window.png.
    window->grab().save(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/backup-window.png"));
}

// The archive path is queued before the press so the file dialog takes it; the count 5 is the five
// files of the data folder listed in the first test.
TEST_F(BackupWindowTest, BacksUpIntoTheChosenArchiveAndSaysSo) {
    const std::string archive = path("window.zip");
    ui.answerFile(archive);
    ASSERT_TRUE(pressAndWait("backUp"));
    EXPECT_EQ(ui.shown().front().kind, ScriptedUserInterface::Kind::File);
    EXPECT_NE(ui.shown().front().text.find(data + "/VARNOLT-"), std::string::npos)
        << "offers a dated archive in the data folder";
    EXPECT_EQ(ui.last().title, "Backup Complete");
    EXPECT_NE(ui.last().text.find("5 files were backed up"), std::string::npos) << ui.last().text;
    EXPECT_TRUE(backup::verifyArchive(archive).ok);
    EXPECT_FALSE(window->busy());
}

TEST_F(BackupWindowTest, CancellingTheArchiveChoiceDoesNothing) {
    ui.answerFile(std::nullopt);
    // With the choice cancelled no job starts, so there is nothing to wait for; the one shown item
    // is the file dialog, and no message follows it.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("backUp")), Qt::LeftButton);
    EXPECT_FALSE(window->busy());
    EXPECT_EQ(ui.shown().size(), 1U);
}

TEST_F(BackupWindowTest, ShowsAnArchivesFilesAndRefusesADamagedOne) {
    const std::string archive = path("listed.zip");
    ui.answerFile(archive);
    ASSERT_TRUE(pressAndWait("backUp"));
    // The same archive answers the show button's file dialog; its five entries replace the
    // folder's list in the tree.
    ui.answerFile(archive);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("show")), Qt::LeftButton);
    EXPECT_EQ(shownFiles().size(), 5);
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("heading"))
                    ->text()
                    .contains(QStringLiteral("listed.zip, made ")));

    const std::string broken = path("broken.zip");
    // A plain text file with a .zip name makes the unreadable case.
    std::ofstream(broken) << "no archive";
    ui.answerFile(broken);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("show")), Qt::LeftButton);
    EXPECT_EQ(ui.last().kind, ScriptedUserInterface::Kind::Message);
    EXPECT_NE(ui.last().text.find("could not be read"), std::string::npos) << ui.last().text;
}

TEST_F(BackupWindowTest, RestoresOnlyAfterAYesAndReportsTheOutcome) {
    const std::string archive = path("restore.zip");
    ui.answerFile(archive);
    ASSERT_TRUE(pressAndWait("backUp"));
    // A row inserted after the backup marks the live file, so a count of 0 after the restore
    // proves the archived copy came back.
    execOn("VN_DATA.TPS", "INSERT INTO ProbeA VALUES(1);");

    // The question's harmless answer (Escape, closing it) is No: nothing happens.
    ui.answerFile(archive);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("restore")), Qt::LeftButton);
    EXPECT_EQ(ui.last().title, "Restore");
    EXPECT_EQ(ui.last().defaultButton, ButtonNo);
    EXPECT_FALSE(window->busy());
    auto connection = openData(joinData("VN_DATA.TPS"));
    EXPECT_EQ(numberOf(*connection, "SELECT count(*) FROM ProbeA"), 1);
    // The connection is released before the real restore; an open connection is what the
    // refused-restore test uses to block one.
    connection.reset();

    ui.answerFile(archive);
    ui.answerMessage(ButtonYes);
    ASSERT_TRUE(pressAndWait("restore")) << ui.last().text;
    EXPECT_EQ(ui.last().title, "Restore Complete");
    connection = openData(joinData("VN_DATA.TPS"));
    EXPECT_EQ(numberOf(*connection, "SELECT count(*) FROM ProbeA"), 0);
}

TEST_F(BackupWindowTest, ARefusedRestoreIsReportedAndTheWindowStaysUsable) {
    const std::string archive = path("refused.zip");
    ui.answerFile(archive);
    ASSERT_TRUE(pressAndWait("backUp"));
    // The key is copied into a local of this scope for the child's lambda to capture.
    const FileKey ownerKey = keys.front();
    const std::string file = joinData("VN_DATA.TPS");
    // The child opens VN_DATA.TPS with the owner key, signals once it holds it and pauses; if the
    // open fails it returns 2 without signalling.
    test::ChildProcess holder([&](int notify) {
        std::shared_ptr<SqlCipherConnection> connection;
        if (SqlCipherConnection::open(file, false, false, ownerKey, connection).code != 0)
            return 2;
        test::ChildProcess::note(notify);
        ::pause();
        return 0;
    });
    // Blocks until the child holds the file, so the restore runs against an open file.
    ASSERT_TRUE(holder.awaitNote());
    ui.answerFile(archive);
    ui.answerMessage(ButtonYes);
    // The refusal is reported under the window's own title and names the file; Close stays
    // enabled, so the window is usable after the failed job.
    EXPECT_FALSE(pressAndWait("restore"));
    EXPECT_EQ(ui.last().title, "Varnolt Backup / Restore");
    EXPECT_NE(ui.last().text.find("VN_DATA.TPS is open in"), std::string::npos) << ui.last().text;
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("close"))->isEnabled());
}

} // namespace
} // namespace vn
