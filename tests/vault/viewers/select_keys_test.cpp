// "List of Key Abbreviations": the key list from the data folder first; without one anywhere,
// the person is told where it was looked for and nothing opens.
#include "data/DataFolder.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/viewers/KeyCodesFile.h"
#include "vault/viewers/SelectKeys.h"
#include "vault/viewers/SelectKeysDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>

namespace vn {
namespace {

// Tests how the key list is located and shown, with the current directory standing for the data
// folder. The ScriptedUserInterface records every message, which the tests read back through
// ui.shown() and ui.last(). keyCodesCandidates gives the data-folder path first and the path
// beside the program second. keyCodesPath gives the data-folder path when neither file is present,
// and SelectKeysDialog loads a found file into its list.
class SelectKeysList : public test::DataFolder {
protected:
    ScriptedUserInterface ui;
};

TEST_F(SelectKeysList, LooksInTheDataFolderFirstThenBesideTheProgram) {
    const QStringList candidates = keyCodesCandidates();
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates[0], QDir::current().absoluteFilePath("KEYCODES.TXT"));
    EXPECT_EQ(candidates[1],
              QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("KEYCODES.TXT"));
    EXPECT_EQ(QString::fromStdString(keyCodesPath()), candidates[0]);
}

TEST_F(SelectKeysList, WithoutTheFileNothingOpensAndThePersonIsToldWhere) {
    // This test relies on no KEYCODES.TXT lying beside the test program; the assertion stops it
    // there instead of letting it pass for the wrong reason.
    ASSERT_FALSE(std::filesystem::exists(
        QDir(QCoreApplication::applicationDirPath()).filePath("KEYCODES.TXT").toStdString()));
    EXPECT_FALSE(runSelectKeys(ui, nullptr));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "List of Key Abbreviations");
    // The single message must name every searched path, so the person learns each place that was
    // tried.
    for (const QString& candidate : keyCodesCandidates())
        EXPECT_NE(ui.last().text.find(candidate.toStdString()), std::string::npos)
            << ui.last().text;
    // After the refusal no top-level window may be visible, which shows that no dialog was opened.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

TEST_F(SelectKeysList, ShowsTheDataFolderList) {
    // The three lines of the file, the blank one included, become three list rows, and the last
    // row keeps its leading blanks.
    std::ofstream("KEYCODES.TXT") << "KEY NAMES\n\n  TAB   Tab\n";
    SelectKeysDialog dialog(ui);
    ASSERT_TRUE(dialog.start());
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(dialog.windowTitle(), "List of Key Abbreviations");
    EXPECT_EQ(dialog.list()->count(), 3);
    EXPECT_EQ(dialog.list()->item(2)->text(), "  TAB   Tab");
    EXPECT_TRUE(dialog.printButton()->isEnabled());
    EXPECT_TRUE(dialog.searchButton()->isEnabled());
}

} // namespace
} // namespace vn
