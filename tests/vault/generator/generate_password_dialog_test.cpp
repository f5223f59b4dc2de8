// The "Generate Password" window, offscreen: its controls, the enabling rule, and what each
// button leaves in the password fields, on the clipboard and among the defaults.
#include "generator_fixture.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/generator/GeneratePasswordDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>

namespace vn {
namespace {

// The order matches the labels checked in ShowsTheChoicesAndButtons.
constexpr std::array<PasswordType, 5> kAllTypes{
    PasswordType::Word, PasswordType::ConcatenatedWords, PasswordType::AlphabetOnly,
    PasswordType::Alphanumeric, PasswordType::AllCharacters};

// The dialog holds a reference to the generation, so both live in the fixture, and TearDown
// destroys the dialog before the generation and both before the base fixture closes the tables.
class GeneratePasswordWindow : public test::GeneratorFolder {
protected:
    // Each call builds a new generation from the current services, so defaults set earlier in the
    // test are in place when it is created.
    GeneratePasswordDialog& open(GeneratorVariant variant = GeneratorVariant::Vault) {
        generation = std::make_unique<PasswordGeneration>(services());
        dialog = std::make_unique<GeneratePasswordDialog>(*generation, variant);
        dialog->show();
        return *dialog;
    }
    void TearDown() override {
        dialog.reset();
        generation.reset();
        GeneratorFolder::TearDown();
    }

    std::unique_ptr<PasswordGeneration> generation;
    std::unique_ptr<GeneratePasswordDialog> dialog;
};

// An ampersand in a label marks the mnemonic letter. The Cancel label has none.
TEST_F(GeneratePasswordWindow, ShowsTheChoicesAndButtons) {
    auto& window = open();
    EXPECT_EQ(window.windowTitle(), "Generate Password");
    const std::vector<QString> typeLabels{"Wor&d", "&Concatenated Words", "&Alphabet Only",
                                          "Alpha&numeric", "A&ll Characters"};
    for (std::size_t i = 0; i < kAllTypes.size(); ++i) {
        EXPECT_EQ(window.typeButton(kAllTypes[i])->text(), typeLabels[i]);
    }
    EXPECT_EQ(window.concatenationGroup()->title(), "Type Of Concatenation");
    EXPECT_EQ(window.concatenationButton(0)->text(), "&Plus Sign");
    EXPECT_EQ(window.concatenationButton(1)->text(), "H&yphen");
    EXPECT_EQ(window.concatenationButton(2)->text(), "&Number");
    EXPECT_EQ(window.sizeBox()->minimum(), 3);
    EXPECT_EQ(window.sizeBox()->maximum(), 128);
    EXPECT_EQ(window.okButton()->text(), "&OK");
    ASSERT_NE(window.fastGenerateButton(), nullptr);
    EXPECT_EQ(window.fastGenerateButton()->text(), "Fast Generat&e");
    EXPECT_EQ(window.cancelButton()->text(), "Cancel");

    // Resizable, but not below 200 by 89 dialog units.
    const QFontMetrics metrics(window.font());
    EXPECT_GE(window.minimumWidth(), 200 * metrics.averageCharWidth() / 4);
    EXPECT_GE(window.minimumHeight(), 89 * metrics.height() / 8);
    EXPECT_LT(window.minimumWidth(), window.maximumWidth());
}

// The monitor program's variant keeps only OK and Cancel, so two push buttons remain.
TEST_F(GeneratePasswordWindow, MonitorProgramsWindowHasNoFastGenerate) {
    auto& window = open(GeneratorVariant::MonitorProgram);
    EXPECT_EQ(window.fastGenerateButton(), nullptr);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        EXPECT_NE(button->text(), "Fast Generat&e");
    }
    EXPECT_EQ(window.findChildren<QPushButton*>().size(), 2);
}

// Clicking a type button applies the enabling rule at once. Only Concatenated Words disables the
// size box and enables the concatenation group; every other type does the reverse.
TEST_F(GeneratePasswordWindow, OnlyConcatenatedWordsSwapsSizeForConcatenation) {
    auto& window = open();
    for (const PasswordType type : kAllTypes) {
        SCOPED_TRACE(passwordTypeName(type));
        window.typeButton(type)->click();
        const bool concatenated = type == PasswordType::ConcatenatedWords;
        EXPECT_EQ(window.sizeBox()->isEnabled(), !concatenated);
        EXPECT_EQ(window.concatenationGroup()->isEnabled(), concatenated);
    }
}

// The user form's singular "Concatenated Word" selects the Concatenated Words button, and "Hyphen"
// selects concatenation button 1. A stored size of 0 leaves a random size from 6 to 12.
TEST_F(GeneratePasswordWindow, UserFormsConcatenatedWordOpensOnConcatenatedWords) {
    setUserDefaults(0, "Concatenated Word", "Hyphen");
    auto& window = open();
    EXPECT_TRUE(window.typeButton(PasswordType::ConcatenatedWords)->isChecked());
    EXPECT_TRUE(window.concatenationButton(1)->isChecked());
    EXPECT_FALSE(window.sizeBox()->isEnabled());
    EXPECT_TRUE(window.concatenationGroup()->isEnabled());
    EXPECT_GE(window.sizeBox()->value(), 6);
    EXPECT_LE(window.sizeBox()->value(), 12);
}

// The choices made in the window override the stored 14 and Alphabet Only. OK writes the new
// password to both fields and secretly to the clipboard, and keeps 20 and All Characters in the
// settings and the user record.
TEST_F(GeneratePasswordWindow, OkGeneratesAndKeepsTheChoices) {
    setUserDefaults(14, "Alphabet Only", "");
    auto& window = open();
    window.sizeBox()->setValue(20);
    window.typeButton(PasswordType::AllCharacters)->click();
    window.okButton()->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.generated());
    const std::string password = passwordField("P_:PASSWORD");
    EXPECT_EQ(password.size(), 20u);
    EXPECT_EQ(passwordField("P_:CONFIRMPASSWORD"), password);
    EXPECT_EQ(clipboard.contents, password);
    EXPECT_TRUE(clipboard.lastWasSecret);
    EXPECT_EQ(store->readNumber("SaveSize"), 20);
    EXPECT_EQ(store->read("SaveType"), "All Characters");
    const auto stored = storedUser("Ann");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->integer(stored->field("U_:PASSWORDSIZE")), 20);
    EXPECT_EQ(stored->text(stored->field("U_:PASSWORDTYPE")), "All Characters");
}

// Fast Generate ignores the stored Word and 30. It checks Alphanumeric, sets the size box to the
// drawn length and saves nothing. The settings stay empty and the user record keeps its old
// defaults.
TEST_F(GeneratePasswordWindow, FastGenerateMakesSixToTwelveLettersAndDigitsAndKeepsNothing) {
    setUserDefaults(30, "Word", "Plus Sign");
    auto& window = open();
    window.fastGenerateButton()->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.generated());
    EXPECT_TRUE(window.typeButton(PasswordType::Alphanumeric)->isChecked());
    const std::string password = passwordField("P_:PASSWORD");
    EXPECT_GE(password.size(), 6u);
    EXPECT_LE(password.size(), 12u);
    EXPECT_EQ(password.size(), static_cast<std::size_t>(window.sizeBox()->value()));
    EXPECT_EQ(password.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "1234567890"),
              std::string::npos);
    EXPECT_EQ(passwordField("P_:CONFIRMPASSWORD"), password);
    EXPECT_EQ(clipboard.contents, password);
    EXPECT_TRUE(clipboard.lastWasSecret);

    EXPECT_EQ(store->read("SaveType"), "");
    EXPECT_EQ(store->readNumber("SaveSize"), 0);
    const auto stored = storedUser("Ann");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->integer(stored->field("U_:PASSWORDSIZE")), 30);
    EXPECT_EQ(stored->text(stored->field("U_:PASSWORDTYPE")), "Word");
    EXPECT_EQ(stored->text(stored->field("U_:CONCATENATIONTYPE")), "Plus Sign");
}

// Cancel generates nothing: the field stays empty and the clipboard gets no write.
TEST_F(GeneratePasswordWindow, CancelLeavesEverythingAsItWas) {
    auto& window = open();
    window.cancelButton()->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.generated());
    EXPECT_EQ(passwordField("P_:PASSWORD"), "");
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(store->read("SaveType"), "");
}

// An unknown stored type checks no type button. OK then does nothing, leaving the window open and
// nothing written.
TEST_F(GeneratePasswordWindow, OkWithoutATypeStaysOpen) {
    setUserDefaults(8, "Pictures", "");
    auto& window = open();
    for (const PasswordType type : kAllTypes) {
        EXPECT_FALSE(window.typeButton(type)->isChecked());
    }
    window.okButton()->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.generated());
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(store->read("SaveSize"), "");
}

// A failed generation shows its message and leaves the window open. Choosing a type that needs no
// words and pressing OK again succeeds.
TEST_F(GeneratePasswordWindow, EmptyWordListKeepsTheWindowOpenForAnotherType) {
    setWords({});
    auto& window = open();
    window.typeButton(PasswordType::ConcatenatedWords)->click();
    window.okButton()->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(titles(), std::vector<std::string>{": Don't delete things!"});
    EXPECT_EQ(store->read("SaveType"), "");

    window.typeButton(PasswordType::Alphanumeric)->click();
    window.okButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.generated());
    EXPECT_FALSE(passwordField("P_:PASSWORD").empty());
}

TEST_F(GeneratePasswordWindow, RunsModallyAndAnswersWhetherAPasswordWasMade) {
    struct Case {
        const char* button;
        bool generated;
    };
    for (const Case& c : {Case{"&OK", true}, Case{"Cancel", false}}) {
        SCOPED_TRACE(c.button);
        // The zero-delay timer fires inside the modal loop of runGeneratePassword. It finds the
        // dialog among the top-level widgets and clicks the button with the case's label.
        QTimer::singleShot(0, [&c] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (qobject_cast<GeneratePasswordDialog*>(window) == nullptr) {
                    continue;
                }
                for (QPushButton* button : window->findChildren<QPushButton*>()) {
                    if (button->text() == c.button) {
                        button->click();
                    }
                }
            }
        });
        EXPECT_EQ(runGeneratePassword(services(), nullptr), c.generated);
    }
    // The OK round left a password, and the Cancel round did not clear it.
    EXPECT_FALSE(passwordField("P_:PASSWORD").empty());
}

} // namespace
} // namespace vn
