// Choosing a user and proving it: "Select User", "Security Check" and the user buttons.
#include "signin_fixture.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/signin/SecurityCheck.h"
#include "vault/signin/SecurityCheckDialog.h"
#include "vault/signin/SelectUserDialog.h"
#include "vault/signin/SignIn.h"
#include "vault/signin/UserDirectory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace vn {
namespace {

// Helpers that read the Select User list and check that no name or password is left in the Users
// buffer.
class SignIn : public test::VaultFolder {
protected:
    // First-column text of each top-level row, in display order.
    std::vector<std::string> listed(const SelectUserDialog& dialog) const {
        std::vector<std::string> names;
        for (int i = 0; i < dialog.list()->topLevelItemCount(); ++i) {
            names.push_back(dialog.list()->topLevelItem(i)->text(0).toStdString());
        }
        return names;
    }
    bool usersBufferBlank() {
        return usersField("U_:NAME").empty() && usersField("U_:PASSWORD").empty() &&
               usersField("U_:CONFIRMPASSWORD").empty();
    }
};

// With no users stored, selectUser creates Default User at level 4000, with the same literal in
// both password fields. It chooses that user without a prompt or a window and leaves the name in
// the Users buffer.
TEST_F(SignIn, FreshDatabaseGoesStraightToDefaultUserWithoutAnyWindow) {
    SelectedUser chosen;
    EXPECT_TRUE(selectUser(users(), ui, places, prompt, nullptr, chosen));
    EXPECT_EQ(chosen.name, "Default User");
    EXPECT_EQ(chosen.password.str(), "Jjh Tuathvwq");
    EXPECT_EQ(prompt.asked(), 0);
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(usersField("U_:NAME"), "Default User") << "the Users buffer holds the choice";

    const auto stored = storedUser("Default User");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text(stored->field("U_:PASSWORD")), "Jjh Tuathvwq");
    EXPECT_EQ(stored->text(stored->field("U_:CONFIRMPASSWORD")), "Jjh Tuathvwq");
    EXPECT_EQ(stored->integer(stored->field("U_:LEVEL")), 4000);
    users().open();
    // namesInOrder needs the table open; one name proves the default user is not inserted twice.
    EXPECT_EQ(user_directory::namesInOrder(users()).size(), 1u) << "added once only";
    users().close();
}

// Ann's password differs only in case from the text Default User is given. It is stored as an
// argon2id verifier and asked for, while Bob, added with the helper's default, is chosen with no
// prompt.
TEST_F(SignIn, NoPasswordTextInAnotherCaseIsAnOrdinaryPassword) {
    addUser("Ann", "jjh tuathvwq");
    addUser("Bob");
    UserSelection selection(users(), ui, prompt);
    ASSERT_TRUE(selection.open());
    SelectedUser chosen;
    EXPECT_TRUE(selection.choose("Bob", chosen));
    EXPECT_EQ(prompt.asked(), 0) << "Bob has no password";

    prompt.answer("jjh tuathvwq");
    EXPECT_TRUE(selection.choose("Ann", chosen));
    EXPECT_EQ(prompt.asked(), 1);
    EXPECT_EQ(chosen.password.str(), "jjh tuathvwq");
    const auto ann = storedUser("Ann");
    EXPECT_TRUE(ann->text(ann->field("U_:PASSWORD")).starts_with("$argon2id$"));
}

// One Security Check case: typed is what the prompt returns (nullopt for a cancel), and shown
// lists the expected "title: text" messages.
struct CheckCase {
    const char* name;
    std::optional<std::string> typed;
    Response response;
    std::vector<std::string> shown;
};

class SecurityChecks : public test::VaultFolder, public ::testing::WithParamInterface<CheckCase> {};

// The user exists only as a buffer holding stored verifiers. Each case raises exactly one prompt,
// and typed is filled only when the check completes.
TEST_P(SecurityChecks, OneAttemptDecidesWithTheRightMessage) {
    const CheckCase& c = GetParam();
    RecordBuffer user(usersTable().description);
    user.setText(user.field("U_:NAME"), "Ann");
    ASSERT_TRUE(storePassword(user, "Open Sesame"));
    prompt.answer(c.typed);
    SecretText typed;
    EXPECT_EQ(securityCheck(user, prompt, ui, typed), c.response);
    EXPECT_EQ(titles(), c.shown);
    EXPECT_EQ(typed.str(), c.response == Response::Completed ? "Open Sesame" : "");
    EXPECT_EQ(prompt.asked(), 1);
}

// Trailing blanks are ignored and a case-only mismatch gets its own message. A wrong or blank
// entry gets the plain denial, and a cancel shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Passwords, SecurityChecks,
    ::testing::Values(
        CheckCase{"Exact", "Open Sesame", Response::Completed, {}},
        CheckCase{"TrailingBlanksIgnored", "Open Sesame  ", Response::Completed, {}},
        CheckCase{"WrongCase",
                  "OPEN sesame",
                  Response::Cancelled,
                  {"Access Denied: Invalid password.  Case does not match."}},
        CheckCase{"Wrong", "Open Sesam", Response::Cancelled, {"Access Denied: Invalid password"}},
        CheckCase{"Blank", "", Response::Cancelled, {"Access Denied: Invalid password"}},
        CheckCase{"Cancelled", std::nullopt, Response::Cancelled, {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The two password fields hold different argon2id verifiers, and neither contains the text. After
// a successful choose, the confirm field still holds its stored verifier, not the typed password.
TEST_F(SignIn, StoredPasswordsAreVerifiersNeverTheText) {
    addUser("Ann", "Open Sesame");
    const auto ann = storedUser("Ann");
    ASSERT_TRUE(ann);
    const std::string_view exact = ann->text(ann->field("U_:PASSWORD"));
    const std::string_view upper = ann->text(ann->field("U_:CONFIRMPASSWORD"));
    EXPECT_TRUE(exact.starts_with("$argon2id$"));
    EXPECT_TRUE(upper.starts_with("$argon2id$"));
    EXPECT_NE(exact, upper);
    EXPECT_EQ(exact.find("Sesame"), std::string_view::npos);

    prompt.answer("Open Sesame");
    SelectedUser chosen;
    UserSelection selection(users(), ui, prompt);
    ASSERT_TRUE(selection.open());
    ASSERT_TRUE(selection.choose("Ann", chosen));
    EXPECT_EQ(usersField("U_:CONFIRMPASSWORD"), std::string(upper))
        << "what was typed never lands in the record buffer";
}

// With one user who has a password, start() asks at once. A cancel leaves the list showing Ann,
// the buffer blank and no message, and start() still returns true so the window is shown.
TEST_F(SignIn, SingleUserWithPasswordAsksAtOnceAndCancelReturnsToTheList) {
    addUser("Ann", "Open Sesame");
    UserSelection selection(users(), ui, prompt);
    SelectUserDialog dialog(selection, places);
    prompt.answer(std::nullopt);
    EXPECT_TRUE(dialog.start()) << "the window stays to be shown";
    EXPECT_EQ(prompt.asked(), 1);
    EXPECT_EQ(listed(dialog), std::vector<std::string>{"Ann"});
    EXPECT_TRUE(usersBufferBlank());
    EXPECT_TRUE(ui.shown().empty());

    dialog.show();
    prompt.answer("Open Sesame");
    // The right password with the Select button accepts the dialog and leaves Ann in the Users
    // buffer.
    QTest::mouseClick(dialog.selectButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selected().name, "Ann");
    EXPECT_EQ(usersField("U_:NAME"), "Ann");
}

// Zed is stored first, yet the list is in name order. A case-only mistake shows the case message,
// clears the buffer and keeps the dialog open.
TEST_F(SignIn, WrongPasswordClearsTheBufferAndKeepsTheListOpen) {
    addUser("Zed");
    addUser("Ann", "Open Sesame");
    UserSelection selection(users(), ui, prompt);
    SelectUserDialog dialog(selection, places);
    ASSERT_TRUE(dialog.start());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Select User");
    EXPECT_EQ(dialog.list()->headerItem()->text(0), "Name");
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"Ann", "Zed"})) << "in name order";

    prompt.answer("open sesame");
    QTest::mouseClick(dialog.selectButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(titles(),
              std::vector<std::string>{"Access Denied: Invalid password.  Case does not match."});
    EXPECT_TRUE(usersBufferBlank());

    // Row 1 is Zed, who needs no password. Selecting him accepts at once, with the same password
    // text Default User gets.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(1));
    QTest::mouseClick(dialog.selectButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Zed needs no password";
    EXPECT_EQ(dialog.selected().name, "Zed");
    EXPECT_EQ(dialog.selected().password.str(), "Jjh Tuathvwq");
}

// Return on the list and a double click each choose once: one Security Check per try.
TEST_F(SignIn, ReturnOnAUserAsksForThePasswordOnce) {
    // Return and keypad Enter each choose the current row, and the final choice is Ann. Each try
    // must raise exactly one prompt, and the dialog stays open until the right password is given.
    addUser("Zed");
    addUser("Ann", "Open Sesame");
    UserSelection selection(users(), ui, prompt);
    SelectUserDialog dialog(selection, places);
    ASSERT_TRUE(dialog.start());
    dialog.show();
    dialog.list()->setFocus();
    for (const char* typed : {"wrong", ""}) {
        const int before = prompt.asked();
        // An empty entry in the loop list stands for Escape on the Security Check and is queued as
        // nullopt.
        if (*typed != '\0')
            prompt.answer(typed);
        else
            prompt.answer(std::nullopt); // Escape on the Security Check
        QTest::keyClick(dialog.list(), Qt::Key_Return);
        EXPECT_EQ(prompt.asked(), before + 1) << "after " << (*typed ? typed : "Escape");
        EXPECT_TRUE(dialog.isVisible());
    }
    const int before = prompt.asked();
    prompt.answer("Open Sesame");
    QTest::keyClick(dialog.list(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(prompt.asked(), before + 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selected().name, "Ann");
}

// Zed is loaded into the buffer first so the cancel has something to clear. The moved dialog's
// place is written to POSITION.INI under SelectUsers.
TEST_F(SignIn, CancelClearsTheBufferAndSavesThePlace) {
    addUser("Zed");
    addUser("Ann");
    users().open();
    // load needs the table open; it stays open until the end of the test.
    ASSERT_TRUE(user_directory::load(users(), "Zed"));
    UserSelection selection(users(), ui, prompt);
    SelectUserDialog dialog(selection, places);
    ASSERT_TRUE(dialog.start());
    dialog.show();
    dialog.move(40, 50);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(usersBufferBlank());
    EXPECT_EQ(prompt.asked(), 0);
    IniFile saved("POSITION.INI");
    saved.load();
    EXPECT_FALSE(saved.value("SelectUsers", "Width").empty());
    users().close();
}

// Buttons list users in the order they were stored, and the second argument cuts the list.
// signInStoredUser takes a 1-based position: 3 is Bob and 2 is Amy.
TEST_F(SignIn, UserButtonsFollowStoredOrderNotNames) {
    addUser("Zed");
    addUser("Amy", "Open Sesame");
    addUser("Bob");
    EXPECT_EQ(userButtonNames(users()), (std::vector<std::string>{"Zed", "Amy", "Bob"}));
    EXPECT_EQ(userButtonNames(users(), 2), (std::vector<std::string>{"Zed", "Amy"}));

    SelectedUser chosen;
    EXPECT_TRUE(signInStoredUser(users(), ui, prompt, 3, chosen));
    EXPECT_EQ(chosen.name, "Bob");
    EXPECT_EQ(prompt.asked(), 0);

    prompt.answer("wrong");
    // A wrong password for Amy returns false, shows the plain denial, clears the buffer and
    // empties chosen.
    EXPECT_FALSE(signInStoredUser(users(), ui, prompt, 2, chosen));
    EXPECT_EQ(titles(), std::vector<std::string>{"Access Denied: Invalid password"});
    EXPECT_TRUE(usersBufferBlank());
    EXPECT_TRUE(chosen.name.empty());

    // Position 4 is past the three users: the call returns false and the buffer stays blank.
    EXPECT_FALSE(signInStoredUser(users(), ui, prompt, 4, chosen)) << "no fourth user";
    EXPECT_TRUE(usersBufferBlank());
}

// userButtonNames reads the table without replacing the Ann record already in the buffer.
TEST_F(SignIn, UserButtonNamesLeaveTheBufferAlone) {
    addUser("Ann");
    addUser("Bob");
    users().open();
    ASSERT_TRUE(user_directory::load(users(), "Ann"));
    EXPECT_EQ(userButtonNames(users()).size(), 2u);
    EXPECT_EQ(usersField("U_:NAME"), "Ann");
    users().close();
}

// Checks the Security Check window's fixed texts, its 128-character masked entry and the label's
// buddy. It then checks that takePassword hands over what was typed and empties the entry.
TEST(SecurityCheckWindow, AsksForThePasswordAndHandsItOver) {
    SecurityCheckDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Security Check");
    EXPECT_EQ(dialog.entry()->maxLength(), 128);
    EXPECT_EQ(dialog.entry()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.entry()->toolTip(), "Confirmation Password");
    EXPECT_EQ(dialog.okButton()->text(), "&Ok");
    EXPECT_EQ(dialog.cancelButton()->text(), "Cancel");
    const auto labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Confirm Password:");
    EXPECT_EQ(labels[0]->buddy(), dialog.entry());

    dialog.show();
    QTest::keyClicks(dialog.entry(), "Open Sesame");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.takePassword().str(), "Open Sesame");
    EXPECT_TRUE(dialog.entry()->text().isEmpty()) << "not left on screen";
}

} // namespace
} // namespace vn
