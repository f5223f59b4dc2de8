/*
 * Drives the file encryption and decryption wizards as a user would: press fills the path entry,
 * sets the delete box and clicks OK, and the QDialog::finished signal tells whether and how the
 * wizard closed. A value-parameterized suite checks what both wizards share, their labels,
 * buttons, browse and help, from one WizardLook row per wizard. The fixed tests run real round
 * trips over files in the test folder, with questions and file dialogs answered in advance through
 * the scripted ui, and cover overwriting, an unreadable source, a missing target folder, a foreign
 * file and a container with no source name. Each wizard is built over the VaultState made in
 * SetUp.
 */
#include "crypto/files/FileContainer.h"
#include "support/FileBytes.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/fileencryption/DecryptionWizard.h"
#include "vault/fileencryption/EncryptionWizard.h"
#include "vault/frame_fixture.h"
#include "vault/help/HelpTopics.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace vn::test {
namespace {

bool exists(const std::string& file) {
    return std::filesystem::exists(file);
}

class WizardTest : public FrameFolder {
protected:
    void SetUp() override {
        FrameFolder::SetUp();
        // The wizards are built over this state, which brings in the fixture's shell, clock and
        // database.
        state = std::make_unique<VaultState>(ui, clock, clipboard, shell, messages, halt, driver,
                                             *db, *settingsTable, *store, store->reload());
    }

    // Enters path (and the box) and presses OK; answers how the wizard finished, if it did.
    std::optional<int> press(FileWizardDialog& wizard, const std::string& path,
                             bool deleteAfter = true) {
        // The spy is set before OK; finished carries the result code, Accepted or Rejected, and no
        // emission means the wizard is still open. deleteAfter defaults to true, as the box starts
        // ticked.
        QSignalSpy finished(&wizard, &QDialog::finished);
        wizard.pathEntry()->setText(QString::fromStdString(path));
        wizard.deleteBox()->setChecked(deleteAfter);
        wizard.okButton()->click();
        if (finished.isEmpty()) {
            return std::nullopt;
        }
        return finished.first().first().toInt();
    }

    // Title and text of the last shown item, joined by ": ".
    std::string lastMessage() const { return ui.last().title + ": " + ui.last().text; }

    // A container whose record does not say where its file came from.
    std::string containerWithoutSource() {
        // Encrypts B.TXT directly through FileContainer, then opens the container's records table
        // with the owner file key, reads record 1 and blanks its EF:ORIGINALFILENAME; each table
        // call answers 0 on success.
        writeBytes(path("B.TXT"), "nameless");
        EXPECT_EQ(FileContainer(db->seef(), clock).encrypt({path("B.TXT"), true, false}).status,
                  ContainerOutcome::Status::Done);
        const std::string container = path("B.TXT.ENC");
        auto table =
            driver.table(seefTable().description, container + "\\!Records", db->ownerFileKey());
        EXPECT_EQ(table->open(kModeReadWriteShared), 0);
        RecordBuffer record(seefTable().description);
        record.setInteger(record.field("EF:ID"), 1);
        EXPECT_EQ(table->get(0, record), 0);
        record.setText(record.field("EF:ORIGINALFILENAME"), "");
        EXPECT_EQ(table->put(record), 0);
        table->close();
        return container;
    }
};

// One row per wizard: make builds it over the given state, the texts are what it must show, and
// name becomes the test name suffix.
struct WizardLook {
    const char* name;
    std::function<std::unique_ptr<FileWizardDialog>(VaultState&)> make;
    const char* title;
    const char* introduction;
    const char* question;
    const char* deleteBox;
    const char* browseTitle;
    const char* helpTopic;
};

class WizardWindow : public WizardTest, public ::testing::WithParamInterface<WizardLook> {};

TEST_P(WizardWindow, ShowsItsPageButtonsAndTickedBox) {
    // Labels are gathered from every QLabel, so the check does not depend on which page holds
    // them.
    const WizardLook& look = GetParam();
    auto wizard = look.make(*state);
    EXPECT_EQ(wizard->windowTitle().toStdString(), look.title);
    QStringList labels;
    for (const QLabel* label : wizard->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(QString::fromUtf8(look.introduction)));
    EXPECT_TRUE(labels.contains(QString::fromUtf8(look.question)));
    EXPECT_EQ(wizard->findChild<QTabWidget*>()->tabText(0), "Introduction");
    EXPECT_EQ(wizard->deleteBox()->text().toStdString(), look.deleteBox);
    EXPECT_TRUE(wizard->deleteBox()->isChecked());
    EXPECT_EQ(wizard->pathEntry()->maxLength(), 255);
    QStringList buttons;
    for (const QPushButton* button : wizard->findChildren<QPushButton*>()) {
        buttons << button->text();
    }
    // Buttons in child order: browse, OK, Cancel, Help.
    EXPECT_EQ(buttons, (QStringList{"...", "&OK", "Cancel", "Help"}));
}

TEST_P(WizardWindow, BrowsePutsTheChoiceIntoTheEntry) {
    auto wizard = GetParam().make(*state);
    ui.answerFile(path("chosen.ENC"));
    // The chosen path goes into the entry; a cancelled browse leaves the last choice in place.
    wizard->findChild<QPushButton*>("browse")->click();
    EXPECT_EQ(ui.last().kind, ScriptedUserInterface::Kind::File);
    EXPECT_EQ(ui.last().title, GetParam().browseTitle);
    EXPECT_EQ(wizard->pathEntry()->text().toStdString(), path("chosen.ENC"));

    ui.answerFile(std::nullopt);
    wizard->findChild<QPushButton*>("browse")->click();
    EXPECT_EQ(wizard->pathEntry()->text().toStdString(), path("chosen.ENC"));
}

TEST_P(WizardWindow, HelpOpensTheManualAtItsTopic) {
    auto wizard = GetParam().make(*state);
    std::vector<std::string> opened;
    // The opener is swapped so no manual opens and the topic id is recorded; it is put back right
    // after the click, before the checks.
    const HelpOpener previous = setHelpOpener(
        [&opened](const HelpTopic& topic, QWidget*) { opened.emplace_back(topic.id); });
    const std::size_t shownBefore = ui.shown().size();
    wizard->findChild<QPushButton*>("help")->click();
    setHelpOpener(previous);
    EXPECT_EQ(opened, std::vector<std::string>{GetParam().helpTopic});
    // No shown item is added, so help raises no message.
    EXPECT_EQ(ui.shown().size(), shownBefore);
}

// Each row's name becomes the suffix of the test names, for example
// ShowsItsPageButtonsAndTickedBox/Encryption.
INSTANTIATE_TEST_SUITE_P(
    Wizards, WizardWindow,
    ::testing::Values(
        WizardLook{"Encryption",
                   [](VaultState& s) { return std::make_unique<EncryptionWizard>(s); },
                   "Encryption Wizard", "This wizard allows you to securely encrypt a file.",
                   "Which file do you wish to encrypt?", "Delete original file after encrypting",
                   "Select file to encrypt", "encrypt-file"},
        WizardLook{"Decryption",
                   [](VaultState& s) { return std::make_unique<DecryptionWizard>(s); },
                   "Decryption Wizard", "This wizard allows you to securely decrypt a file.",
                   "Which file do you wish to decrypt?", "Delete encrypted copy after decrypting",
                   "Select file to decrypt", "decrypt-file"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(WizardTest, EncryptsAndDecryptsWithCompletionMessages) {
    const std::string source = path("B.TXT");
    writeBytes(source, "the secret plan");

    EncryptionWizard encryption(*state);
    // With the box ticked, encryption stores source + .ENC and deletes the source; decryption
    // writes the original bytes back and deletes the container.
    EXPECT_EQ(press(encryption, source), QDialog::Accepted);
    EXPECT_EQ(lastMessage(), "Encryption Complete: The file has been encrypted, and stored as " +
                                 source + ".ENC.");
    EXPECT_FALSE(exists(source));

    DecryptionWizard decryption(*state);
    EXPECT_EQ(press(decryption, source + ".ENC"), QDialog::Accepted);
    EXPECT_EQ(lastMessage(), "Decryption Complete: The file has been decrypted as " + source + ".");
    EXPECT_EQ(readBytes(source), "the secret plan");
    EXPECT_FALSE(exists(source + ".ENC"));
}

TEST_F(WizardTest, ClearedBoxesKeepBothFiles) {
    const std::string source = path("B.TXT");
    writeBytes(source, "kept");
    EncryptionWizard encryption(*state);
    ASSERT_EQ(press(encryption, source, false), QDialog::Accepted);
    const std::string container = readBytes(source + ".ENC");
    DecryptionWizard decryption(*state);
    ASSERT_EQ(press(decryption, source + ".ENC", false), QDialog::Accepted);
    EXPECT_EQ(readBytes(source), "kept");
    // Both files stay, and the container is byte for byte unchanged by decryption.
    EXPECT_EQ(readBytes(source + ".ENC"), container);
}

TEST_F(WizardTest, UnreadableSourceIsReportedAndTheWizardStaysOpen) {
    // A folder under the source name cannot be read as a file.
    std::filesystem::create_directory(path("B.TXT"));
    EncryptionWizard encryption(*state);
    EXPECT_EQ(press(encryption, path("B.TXT")), std::nullopt);
    EXPECT_EQ(ui.last().title, "Error");
    // rfind at 0 checks that the message starts with this text, the two spaces included.
    EXPECT_EQ(ui.last().text.rfind("Unable to read file.  ", 0), 0U) << ui.last().text;
    EXPECT_TRUE(std::filesystem::is_directory(path("B.TXT")));
    EXPECT_FALSE(exists(path("B.TXT.ENC")));
}

TEST_F(WizardTest, ExistingContainerIsReplacedOnlyOnYes) {
    const std::string source = path("B.TXT");
    writeBytes(source, "old");
    EncryptionWizard first(*state);
    // The box is cleared so the source stays and can be rewritten as new.
    ASSERT_EQ(press(first, source, false), QDialog::Accepted);
    const std::string oldContainer = readBytes(source + ".ENC");
    writeBytes(source, "new");

    EncryptionWizard declined(*state);
    // No to the overwrite question keeps the wizard open and both files as they were; the question
    // defaults to No.
    ui.answerMessage(ButtonNo);
    EXPECT_EQ(press(declined, source), std::nullopt);
    EXPECT_EQ(ui.last().title, "Encryption Wizard");
    EXPECT_EQ(ui.last().buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(ui.last().defaultButton, ButtonNo);
    EXPECT_EQ(readBytes(source + ".ENC"), oldContainer);
    EXPECT_EQ(readBytes(source), "new");

    EncryptionWizard accepted(*state);
    // Yes replaces the container; decrypting it gives "new", proving the old one is gone.
    ui.answerMessage(ButtonYes);
    EXPECT_EQ(press(accepted, source), QDialog::Accepted);
    EXPECT_FALSE(exists(source));
    DecryptionWizard decryption(*state);
    ASSERT_EQ(press(decryption, source + ".ENC"), QDialog::Accepted);
    EXPECT_EQ(readBytes(source), "new");
}

TEST_F(WizardTest, ContainerWithoutSourcePathOffersSaveAs) {
    const std::string container = containerWithoutSource();
    ui.answerFile(path("C.TXT"));
    DecryptionWizard decryption(*state);
    EXPECT_EQ(press(decryption, container), QDialog::Accepted);
    const auto& shown = ui.shown();
    // The file dialog is searched for among all shown items; it offers B.TXT although the record's
    // name was blanked, and the bytes land in the chosen C.TXT.
    const auto dialog = std::find_if(shown.begin(), shown.end(), [](const auto& s) {
        return s.kind == ScriptedUserInterface::Kind::File;
    });
    ASSERT_NE(dialog, shown.end());
    EXPECT_EQ(dialog->title, "Save as..");
    EXPECT_EQ(dialog->text, path("B.TXT"));
    EXPECT_EQ(readBytes(path("C.TXT")), "nameless");
}

TEST_F(WizardTest, ForeignFileIsDeniedAndClosesTheWizard) {
    // A plain file with a .ENC name: the wizard finishes with Rejected and leaves the file
    // untouched.
    writeBytes(path("NOTES.ENC"), "plain text");
    DecryptionWizard decryption(*state);
    EXPECT_EQ(press(decryption, path("NOTES.ENC")), QDialog::Rejected);
    EXPECT_EQ(lastMessage(),
              "Access Denied: This file was not encrypted using this copy of Varnolt.");
    EXPECT_EQ(readBytes(path("NOTES.ENC")), "plain text");
}

TEST_F(WizardTest, FailedWriteIsReportedAndTheContainerKept) {
    std::filesystem::create_directory(path("gone"));
    writeBytes(path("gone/B.TXT"), "x");
    EncryptionWizard encryption(*state);
    ASSERT_EQ(press(encryption, path("gone/B.TXT")), QDialog::Accepted);
    // The container is moved out and its folder removed, so the place it came from no longer
    // exists.
    std::filesystem::rename(path("gone/B.TXT.ENC"), path("B.TXT.ENC"));
    std::filesystem::remove_all(path("gone"));

    DecryptionWizard decryption(*state);
    // The wizard stays open and the container is kept although the delete box is ticked.
    EXPECT_EQ(press(decryption, path("B.TXT.ENC")), std::nullopt);
    EXPECT_EQ(ui.last().title, "Error");
    EXPECT_EQ(ui.last().text.rfind("Unable to write file.  ", 0), 0U) << ui.last().text;
    EXPECT_TRUE(exists(path("B.TXT.ENC")));
}

TEST_F(WizardTest, MainMenuOpensBothWizards) {
    MainFrame& mainWindow = makeFrame();
    for (const auto& [action, wizardName] :
         {std::pair{"Encrypt File", "EncryptionWizard"}, {"Decrypt File", "DecryptionWizard"}}) {
        QAction* item = mainWindow.findChild<QAction*>(QString::fromUtf8(action));
        ASSERT_NE(item, nullptr) << action;
        EXPECT_TRUE(item->isEnabled()) << action;
        QString opened;
        // The zero-delay timer runs inside the wizard's modal loop, records the active modal
        // widget's object name and closes it, so trigger can return.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        item->trigger();
        EXPECT_EQ(opened.toStdString(), wizardName);
    }
}

} // namespace
} // namespace vn::test
