// The user form, its saving rules and the guards of change and delete.
#include "framework/runtime/Picture.h"
#include "signin_fixture.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/signin/UserDirectory.h"
#include "vault/signin/UserSelection.h"
#include "vault/users/UpdateUserDialog.h"
#include "vault/users/UserFormRules.h"
#include "vault/users/UserMaintenance.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace vn {
namespace {

// ---- saving rules ----------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    const char* userName;
    const char* password;
    const char* confirmation;
    UserSaveProblem problem;
    std::vector<std::string> shown;
    const char* stored; // the U_:PASSWORD text expected, "verifier" for a verifier
};

class UserSaveRules : public ::testing::TestWithParam<SaveCase> {};

// Builds a fresh Users record buffer for each case, runs the saving rules on it, and then checks
// three things: the problem returned, the messages shown, and what the buffer's fields hold
// afterwards.
TEST_P(UserSaveRules, ApplyInOrder) {
    const SaveCase& c = GetParam();
    // The scripted interface records each message as a title and text instead of showing a window,
    // so the expected messages can be compared as plain strings.
    ScriptedUserInterface ui;
    RecordBuffer user(usersTable().description);
    UserFormValues values;
    values.name = c.userName;
    values.password = SecretText(c.password);
    values.confirmation = SecretText(c.confirmation);
    // The fixed date 5000 and time 123456 are the stamp a successful save must copy into the
    // record; the checks below look for them only when the case expects no problem.
    EXPECT_EQ(prepareUserSave(values, {}, user, 5000, 123456, ui), c.problem);
    std::vector<std::string> shown;
    for (const auto& s : ui.shown()) {
        shown.push_back(s.title + ": " + s.text);
    }
    EXPECT_EQ(shown, c.shown);
    // The password field is read whatever the outcome, because refused cases also state what it
    // must hold.
    const std::string_view stored = user.text(user.field("U_:PASSWORD"));
    // The sentinel "verifier" stands for an Argon2id string whose exact text the case cannot fix
    // in advance. Instead, the stored value must start with the Argon2id prefix and must accept
    // the typed password as an exact match.
    if (std::string(c.stored) == "verifier") {
        EXPECT_TRUE(stored.starts_with("$argon2id$"));
        EXPECT_EQ(checkPassword(user, c.password), PasswordMatch::Exact);
    } else {
        EXPECT_EQ(stored, c.stored);
        // The cases that store plain text expect the confirmation field to hold the same text as
        // the password field. For example, the blank case stores the no-password text in both
        // fields.
        EXPECT_EQ(user.text(user.field("U_:CONFIRMPASSWORD")), c.stored);
    }
    // The stamp and the name are checked only on success; the cases that are refused make no claim
    // about those fields.
    if (c.problem == UserSaveProblem::None) {
        EXPECT_EQ(user.integer(user.field("U_:LASTDATECHANGED")), 5000);
        EXPECT_EQ(user.integer(user.field("U_:LASTTIMECHANGED")), 123456);
        EXPECT_EQ(user.text(user.field("U_:NAME")), c.userName);
    }
}

// The cases pin down the order and detail of the rules. Whitespace alone counts as a missing name.
// Letter case counts when the two entries are compared. Typing the no-password text into one entry
// only is a mismatch, not a blank password. With both a blank name and a mismatch, only the
// mismatch is reported, so the passwords are checked before the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserSaveRules,
    ::testing::Values(
        SaveCase{
            "BlankBecomesNoPassword", "Ann", "", "", UserSaveProblem::None, {}, "Jjh Tuathvwq"},
        SaveCase{"NoPasswordTextInOneFieldOnly",
                 "Ann",
                 "Jjh Tuathvwq",
                 "",
                 UserSaveProblem::PasswordsDiffer,
                 {"Warning: Passwords do not match."},
                 ""},
        SaveCase{"CaseCounts",
                 "Ann",
                 "secret",
                 "Secret",
                 UserSaveProblem::PasswordsDiffer,
                 {"Warning: Passwords do not match."},
                 ""},
        SaveCase{"Matching", "Ann", "secret", "secret", UserSaveProblem::None, {}, "verifier"},
        SaveCase{"NameMissing",
                 "  ",
                 "",
                 "",
                 UserSaveProblem::NameMissing,
                 {"Missing Information: Login Name must be entered."},
                 ""},
        SaveCase{"MismatchBeforeName",
                 "",
                 "a",
                 "b",
                 UserSaveProblem::PasswordsDiffer,
                 {"Warning: Passwords do not match."},
                 ""}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A fresh buffer gives empty text. Once both stamp fields are set, the date appears in long form
// and is followed by the time.
TEST(UserLastChanged, LongDateAndTimeOrBlank) {
    RecordBuffer user(usersTable().description);
    EXPECT_EQ(lastChangedText(user), "");
    // dayNumber and joinTime produce the integer forms that the record stores, so they are set
    // exactly as a save would write them.
    const long day = dayNumber(1959, 10, 31);
    const long time = joinTime(14, 5);
    user.setInteger(user.field("U_:LASTDATECHANGED"), day);
    user.setInteger(user.field("U_:LASTTIMECHANGED"), time);
    // The time part is built with the same "@t3" picture, so this test checks how the pieces are
    // joined rather than the layout of the time itself.
    EXPECT_EQ(lastChangedText(user), "Last changed October 31, 1959 " + formatTime("@t3", time));
}

// ---- the form on a real database ----------------------------------------------------------------

class UserForm : public test::VaultFolder {
protected:
    // The user relations must be open before any test adds users or accounts; the test stops if
    // they cannot be opened.
    void SetUp() override {
        test::VaultFolder::SetUp();
        ASSERT_EQ(db->userRelations().open(), FileLevel::Ok);
    }
    // Closes the user relations before the base teardown runs, which is the reverse of the order
    // used in SetUp.
    void TearDown() override {
        db->userRelations().close();
        test::VaultFolder::TearDown();
    }
    // Sets all three entries directly, replacing whatever the form loaded, without sending key
    // events.
    void fill(UpdateUserDialog& form, const char* name, const char* password,
              const char* confirmation) {
        form.nameEdit()->setText(name);
        form.passwordEdit()->setText(password);
        form.confirmationEdit()->setText(confirmation);
    }
    // Builds a new maintenance object on each call over the fixture's users file, its scripted
    // interface and its scripted password prompt.
    UserMaintenance guard() { return UserMaintenance(users(), ui, prompt); }
};

TEST_F(UserForm, AddingWithBlankPasswordsStoresNoPasswordUser) {
    UpdateUserDialog form(users(), ui, clock, Request::Insert);
    // In every form test, start is called and must succeed before the form is shown or its widgets
    // are used.
    ASSERT_TRUE(form.start());
    form.show();
    EXPECT_EQ(form.windowTitle(), "Adding User");
    EXPECT_EQ(form.lastChangedLabel()->text(), "");
    EXPECT_EQ(form.tabs()->tabText(0), "General");
    EXPECT_EQ(form.tabs()->tabText(1), "Preferences");
    EXPECT_EQ(form.passwordEdit()->toolTip(), "Login Password");
    EXPECT_EQ(form.passwordTypeBox()->count(), 5);
    // Only the name is typed. Both password entries stay blank, so the save takes the no-password
    // path.
    QTest::keyClicks(form.nameEdit(), "Ann");
    form.passwordSizeBox()->setValue(12);
    form.passwordTypeBox()->setCurrentText("Alphanumeric");
    // Clicking OK closes the dialog, so both the Qt result and the form's own response record the
    // outcome.
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.response(), Response::Completed);

    const auto ann = storedUser("Ann");
    ASSERT_TRUE(ann);
    // A blank password is stored as the same no-password text that the saving rules produce.
    EXPECT_EQ(ann->text(ann->field("U_:PASSWORD")), "Jjh Tuathvwq");
    EXPECT_EQ(ann->integer(ann->field("U_:LASTDATECHANGED")), clock.today());
    EXPECT_EQ(ann->integer(ann->field("U_:LEVEL")), 4000);
    EXPECT_EQ(ann->integer(ann->field("U_:PASSWORDSIZE")), 12);
    EXPECT_EQ(ann->text(ann->field("U_:PASSWORDTYPE")), "Alphanumeric");
    EXPECT_EQ(ann->text(ann->field("U_:CONCATENATIONTYPE")), "") << "left unchosen";

    // A user saved without a password can be selected without the password prompt ever being
    // asked.
    UserSelection selection(users(), ui, prompt);
    ASSERT_TRUE(selection.open());
    SelectedUser chosen;
    EXPECT_TRUE(selection.choose("Ann", chosen));
    EXPECT_EQ(prompt.asked(), 0) << "selected without a password window";
}

TEST_F(UserForm, MismatchKeepsTheFormOpenOnTheConfirmation) {
    UpdateUserDialog form(users(), ui, clock, Request::Insert);
    ASSERT_TRUE(form.start());
    form.show();
    fill(form, "Ann", "Jjh Tuathvwq", "");
    // Switching to the Preferences page first shows that a refusal brings the form back to the
    // General page, where the confirmation entry is.
    form.tabs()->setCurrentIndex(1);
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(titles(), std::vector<std::string>{"Warning: Passwords do not match."});
    EXPECT_EQ(form.tabs()->currentIndex(), 0);
    EXPECT_EQ(form.focusWidget(), form.confirmationEdit());
    EXPECT_EQ(form.nameEdit()->text(), "Ann") << "input kept";
    // Nothing reaches the table while the save is refused.
    EXPECT_FALSE(storedUser("Ann"));

    // The form stays usable after a refusal: correcting the confirmation and clicking OK again
    // completes the save.
    form.confirmationEdit()->setText("Jjh Tuathvwq");
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    EXPECT_EQ(form.response(), Response::Completed);
}

TEST_F(UserForm, DuplicateNameIsRefusedAndTheFormStays) {
    // Ann is stored before the form opens, so the insert collides with an existing name.
    addUser("Ann");
    UpdateUserDialog form(users(), ui, clock, Request::Insert);
    ASSERT_TRUE(form.start());
    form.show();
    fill(form, "Ann", "", "");
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    // Exactly one message is shown: the duplicate error, and no second warning.
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "Duplicate Key Error");
    // The form is still open after the refusal, so Cancel is needed to close it. The list must
    // then hold only the first Ann.
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(form.response(), Response::Cancelled);
    EXPECT_EQ(user_directory::namesInOrder(users()), std::vector<std::string>{"Ann"});
}

TEST_F(UserForm, RenamingMovesThePasswordRecords) {
    addUser("Default User");
    // The two accounts belong to the old name and must follow the rename.
    addAccount("Default User", "mail");
    addAccount("Default User", "bank");
    SecretText proven;
    // Default User has no password, so beginChange fills proven without asking the prompt.
    ASSERT_TRUE(guard().beginChange("Default User", proven));
    EXPECT_EQ(prompt.asked(), 0);
    // The proven password is handed to the form, which shows it in the password entry.
    UpdateUserDialog form(users(), ui, clock, Request::Change, std::move(proven));
    ASSERT_TRUE(form.start());
    form.show();
    EXPECT_EQ(form.windowTitle(), "Changing User");
    EXPECT_EQ(form.nameEdit()->text(), "Default User");
    form.nameEdit()->setText("Carol");
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    EXPECT_EQ(form.response(), Response::Completed);
    EXPECT_TRUE(ui.shown().empty());
    // The accounts are listed under the new name, in an order that differs from the order they
    // were added in.
    EXPECT_EQ(servicesOf("Carol"), (std::vector<std::string>{"bank", "mail"}));
    EXPECT_TRUE(servicesOf("Default User").empty());
    // The old record is removed rather than left beside the renamed one.
    EXPECT_FALSE(storedUser("Default User"));
}

TEST_F(UserForm, ChangeShowsTheProvenPasswordAndKeepsItsVerifiers) {
    addUser("Ann", "Open Sesame");
    // Keeps the stored verifier text so that it can be compared byte for byte after the change.
    const std::string before(storedUser("Ann")->text(storedUser("Ann")->field("U_:PASSWORD")));
    // Scripts the answer that the security check will receive from the password prompt.
    prompt.answer("Open Sesame");
    SecretText proven;
    ASSERT_TRUE(guard().beginChange("Ann", proven));
    UpdateUserDialog form(users(), ui, clock, Request::Change, std::move(proven));
    ASSERT_TRUE(form.start());
    form.show();
    EXPECT_EQ(form.passwordEdit()->text(), "Open Sesame");
    form.passwordSizeBox()->setValue(20);
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    ASSERT_EQ(form.response(), Response::Completed);
    const auto ann = storedUser("Ann");
    // With the password left as shown, the stored verifier text stays the same, even though
    // another field of the record was changed.
    EXPECT_EQ(ann->text(ann->field("U_:PASSWORD")), before);
    EXPECT_EQ(ann->integer(ann->field("U_:PASSWORDSIZE")), 20);
}

TEST_F(UserForm, NewPasswordIsCheckedAgainstTheNewVerifier) {
    addUser("Ann", "Open Sesame");
    prompt.answer("Open Sesame");
    SecretText proven;
    ASSERT_TRUE(guard().beginChange("Ann", proven));
    UpdateUserDialog form(users(), ui, clock, Request::Change, std::move(proven));
    ASSERT_TRUE(form.start());
    fill(form, "Ann", "Close Sesame", "Close Sesame");
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    ASSERT_EQ(form.response(), Response::Completed);
    const auto ann = storedUser("Ann");
    EXPECT_EQ(checkPassword(*ann, "Close Sesame"), PasswordMatch::Exact);
    // The new verifier tells a password that differs only in letter case apart from a wrong one.
    EXPECT_EQ(checkPassword(*ann, "CLOSE SESAME"), PasswordMatch::CaseDiffers);
    EXPECT_EQ(checkPassword(*ann, "Open Sesame"), PasswordMatch::Wrong);
}

TEST_F(UserForm, CancelledSecurityCheckClosesTheChangeWithTheRecordUnchanged) {
    addUser("Ann", "Open Sesame");
    // An empty answer acts as the user cancelling the password prompt.
    prompt.answer(std::nullopt);
    SecretText proven;
    EXPECT_FALSE(guard().beginChange("Ann", proven));
    // A cancelled check leaves proven empty and leaves no name loaded in the Users buffer.
    EXPECT_TRUE(proven.empty());
    EXPECT_TRUE(usersField("U_:NAME").empty());

    // The right words in the wrong case are refused too, with a message that tells the user the
    // case is wrong.
    prompt.answer("open sesame");
    EXPECT_FALSE(guard().beginChange("Ann", proven));
    EXPECT_EQ(titles(),
              std::vector<std::string>{"Access Denied: Invalid password.  Case does not match."});
}

TEST_F(UserForm, CancelWritesNothing) {
    addUser("Ann");
    SecretText proven;
    ASSERT_TRUE(guard().beginChange("Ann", proven));
    UpdateUserDialog form(users(), ui, clock, Request::Change, std::move(proven));
    ASSERT_TRUE(form.start());
    form.show();
    // A new name is typed but then cancelled, so neither name may change in the table.
    form.nameEdit()->setText("Bea");
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(form.response(), Response::Cancelled);
    EXPECT_TRUE(ui.shown().empty()) << "closing the user form asks nothing";
    EXPECT_TRUE(storedUser("Ann"));
    EXPECT_FALSE(storedUser("Bea"));
}

// ---- deleting
// ------------------------------------------------------------------------------------

TEST_F(UserForm, TheOnlyUserCannotBeDeleted) {
    addUser("Ann");
    addAccount("Ann", "mail");
    // Removing the only user is refused even though Ann has an account, and neither her record nor
    // her account is touched.
    EXPECT_EQ(guard().remove("Ann"), Response::Cancelled);
    EXPECT_EQ(titles(),
              std::vector<std::string>{"Cannot Delete: You must have at least one user."});
    EXPECT_TRUE(storedUser("Ann"));
    EXPECT_EQ(servicesOf("Ann"), std::vector<std::string>{"mail"});
}

// The fields are: typed, the prompt's answer (empty means cancelled); confirm, the button that
// answers the confirmation; response, the expected outcome; titles, the message titles in the
// order shown.
struct DeleteCase {
    const char* name;
    std::optional<std::string> typed;
    Button confirm;
    Response response;
    std::vector<std::string> titles;
};

// Reuses the form fixture, so the user relations are open for each delete case.
class UserDelete : public UserForm, public ::testing::WithParamInterface<DeleteCase> {};

// Ann has a password, so deleting her needs the security check. Bob keeps Ann from being the only
// user, and Bob's account shows that only Ann's records are taken.
TEST_P(UserDelete, NeedsThePasswordAndTheConfirmationThenTakesTheRecordsAlong) {
    const DeleteCase& c = GetParam();
    addUser("Ann", "Open Sesame");
    addUser("Bob");
    addAccount("Ann", "mail");
    addAccount("Bob", "bank");
    // Both answers are scripted up front; each is used only if remove actually asks for it.
    prompt.answer(c.typed);
    ui.answerMessage(c.confirm);
    EXPECT_EQ(guard().remove("Ann"), c.response);
    std::vector<std::string> shown;
    for (const auto& s : ui.shown()) {
        shown.push_back(s.title);
    }
    EXPECT_EQ(shown, c.titles);
    // The record and the accounts go together or stay together, and which one follows only from
    // the response.
    const bool gone = c.response == Response::Completed;
    EXPECT_EQ(storedUser("Ann").has_value(), !gone);
    EXPECT_EQ(servicesOf("Ann").empty(), gone);
    // The other user's accounts are never touched, whatever the outcome.
    EXPECT_EQ(servicesOf("Bob"), std::vector<std::string>{"bank"});
}

// The password is checked before the confirmation. A wrong password shows Access Denied and never
// the confirmation, and a cancelled prompt shows nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDelete,
    ::testing::Values(
        DeleteCase{"Confirmed", "Open Sesame", ButtonYes, Response::Completed, {"Confirm Delete"}},
        DeleteCase{
            "NotConfirmed", "Open Sesame", ButtonNo, Response::Cancelled, {"Confirm Delete"}},
        DeleteCase{"WrongPassword", "Open", ButtonYes, Response::Cancelled, {"Access Denied"}},
        DeleteCase{"CheckCancelled", std::nullopt, ButtonYes, Response::Cancelled, {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(UserForm, DeletingOneOfTwoThenTheLastIsRefused) {
    addUser("Ann");
    addUser("Bob");
    // The single scripted Yes answers the confirmation for Bob.
    ui.answerMessage(ButtonYes);
    EXPECT_EQ(guard().remove("Bob"), Response::Completed);
    // Bob has no password, so the delete needs only the confirmation.
    EXPECT_EQ(prompt.asked(), 0) << "no password to ask for";
    // With Bob gone, Ann is the only user, so the guard refuses before any confirmation.
    EXPECT_EQ(guard().remove("Ann"), Response::Cancelled);
    EXPECT_EQ(ui.last().title, "Cannot Delete");
    EXPECT_EQ(user_directory::namesInOrder(users()), std::vector<std::string>{"Ann"});
}

// Ctrl+Tab / Ctrl+Page Down and their reverses switch pages wherever the focus is.
TEST_F(UserForm, PageKeysSwitchTabsFromTheEntries) {
    UpdateUserDialog form(users(), ui, clock, Request::Insert);
    ASSERT_TRUE(form.start());
    form.show();
    // The window must really be active. Otherwise QApplication::focusWidget returns null and the
    // key clicks would not reach the entries.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.nameEdit()->setFocus();
    // Each step gives the key, its modifiers and the page expected after it.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // Starting from page 0 with two pages, each step flips the page. Ctrl+Page Down from page 1
    // wraps to 0, and Ctrl+Page Up from 0 wraps to 1, so wrapping is covered in both directions.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    for (const Step& step : steps) {
        // The key goes to whichever widget holds the focus at that moment, since switching pages
        // may move the focus.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(form.tabs()->currentIndex(), step.page) << QTest::toString(step.key);
    }
    // Cancel closes the insert form without storing anything.
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
}

} // namespace
} // namespace vn
