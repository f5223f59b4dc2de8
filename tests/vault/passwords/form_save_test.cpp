// Saving through the password form: the duplicate checks, the enciphered password, copies,
// failed encryption and what a completed save updates besides the entry.
#include "form_fixture.h"
#include "vault/passwords/PasswordFormCipher.h"
#include "vault/passwords/PasswordFormRules.h"
#include "vault/passwords/PasswordFormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace vn::test {
namespace {

class FormSave : public PasswordFormTest {};

// The duplicate lookup meets the stored entry itself here, which must not count as a duplicate.
// The last-changed line shows the fixture clock's day and time from the earlier save.
TEST_F(FormSave, ChangedEntrySavedUntouchedIsNotItsOwnDuplicate) {
    ASSERT_TRUE(addEntry("Mail", "anne", "pw"));
    ASSERT_TRUE(fetchForChange("Mail", "anne"));
    ui.clearShown();

    auto form = openForm(Request::Change);
    EXPECT_EQ(form->windowTitle(), "Change Password Information");
    EXPECT_EQ(form->lastChangedLabel()->text(), "Last changed December 13, 2026 10:30AM");
    form->okButton()->click();

    EXPECT_EQ(form->response(), Response::Completed);
    EXPECT_TRUE(ui.shown().empty()) << shownText(ui.last());
}

TEST_F(FormSave, SameServiceAndNameRefusedAnotherNamePasses) {
    ASSERT_TRUE(addEntry("Mail", "anne"));
    ui.clearShown();

    auto form = openForm(Request::Insert);
    // "mail" with the same name counts as a duplicate of "Mail", so the service message is shown
    // and the focus goes to the service field. With a different name, both entries are stored.
    form->serviceEdit()->setText("mail");
    form->nameEdit()->setText("anne");
    form->okButton()->click();
    EXPECT_EQ(form->response(), Response::Cancelled);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(shownText(ui.last()),
              "Error: This entry duplicates another already entered.\nService:  mail.");
    EXPECT_EQ(form->focusWidget(), form->serviceEdit());

    form->nameEdit()->setText("anne.work");
    form->okButton()->click();
    EXPECT_EQ(form->response(), Response::Completed);
    EXPECT_EQ(servicesOf("Anne"), (std::vector<std::string>{"Mail", "mail"}));
}

TEST_F(FormSave, PasswordsThatDifferKeepTheFormOpen) {
    auto form = openForm(Request::Insert);
    form->serviceEdit()->setText("Mail");
    form->nameEdit()->setText("anne");
    form->passwordEdit()->setText("secret");
    form->confirmationEdit()->setText("Secret");
    // A mismatch keeps the form open with the focus on OK. Nothing is stored and the typed
    // password stays in its field.
    form->okButton()->click();

    EXPECT_EQ(form->response(), Response::Cancelled);
    EXPECT_EQ(shownText(ui.last()), "Error: Passwords do not match.");
    EXPECT_EQ(form->focusWidget(), form->okButton());
    EXPECT_EQ(form->passwordEdit()->text(), "secret");
    EXPECT_TRUE(servicesOf("Anne").empty());
}

TEST_F(FormSave, StoredPasswordIsEncipheredAndDeciphersBack) {
    ASSERT_TRUE(addEntry("Mail", "anne", "s3cret pass"));
    ASSERT_TRUE(fetchForChange("Mail", "anne"));
    RecordBuffer& entry = db->passwords().record();
    const std::string stored(entry.bytes(entry.field("P_:PASSWORD")));
    // The stored bytes do not contain the plain text.
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);

    // A copy is deciphered so the shared Passwords buffer keeps the stored bytes. Both the
    // password and the confirmation come back as typed.
    RecordBuffer deciphered = entry;
    PasswordFormCipher cipher(db->ownerKey(), kCipherBlowfish);
    ASSERT_TRUE(cipher.decipher(deciphered));
    EXPECT_EQ(plainPasswordText(deciphered.bytes(deciphered.field("P_:PASSWORD"))), "s3cret pass");
    EXPECT_EQ(plainPasswordText(deciphered.bytes(deciphered.field("P_:CONFIRMPASSWORD"))),
              "s3cret pass");

    // The change form shows it in the clear; cancelling leaves the shared buffer enciphered.
    auto form = openForm(Request::Change);
    EXPECT_EQ(form->passwordEdit()->text(), "s3cret pass");
    form->passwordEdit()->setText("typed but cancelled");
    form->confirmationEdit()->setText("typed but cancelled");
    form->cancelButton()->click();
    EXPECT_EQ(form->response(), Response::Cancelled);
    EXPECT_EQ(entry.bytes(entry.field("P_:PASSWORD")), stored);
}

TEST_F(FormSave, CancelledInsertLeavesNoEntryAndNoPlainPassword) {
    auto form = openForm(Request::Insert);
    form->serviceEdit()->setText("Mail");
    form->passwordEdit()->setText("secret");
    form->confirmationEdit()->setText("secret");
    form->nameEdit()->setText("anne");
    form->cancelButton()->click();

    EXPECT_EQ(form->response(), Response::Cancelled);
    EXPECT_TRUE(servicesOf("Anne").empty());
    const RecordBuffer& entry = db->passwords().record();
    // After a cancelled insert, no plain password is left in the shared buffer.
    EXPECT_EQ(entry.bytes(entry.field("P_:PASSWORD")).find("secret"), std::string::npos);
}

TEST_F(FormSave, FailedEncryptionStoresNothing) {
    constexpr int kNoSuchCipher = 99;
    // An unknown cipher id makes encryption fail. The form stays open with an "Encryption failed:
    // " error, nothing is stored and the typed password is kept.
    auto form = openForm(Request::Insert, nullptr, PasswordFormVariant::Vault, kNoSuchCipher);
    form->serviceEdit()->setText("Mail");
    form->nameEdit()->setText("anne");
    form->passwordEdit()->setText("secret");
    form->confirmationEdit()->setText("secret");
    form->okButton()->click();

    EXPECT_EQ(form->response(), Response::Cancelled);
    EXPECT_EQ(ui.last().title, "Error");
    EXPECT_TRUE(ui.last().text.starts_with("Encryption failed: ")) << ui.last().text;
    EXPECT_TRUE(servicesOf("Anne").empty());
    EXPECT_EQ(form->passwordEdit()->text(), "secret");
}

TEST_F(FormSave, CopyStartsWithTheCopiedValuesUnderANewNumber) {
    ASSERT_TRUE(addEntry("Mail", "anne", "pw1"));
    ASSERT_TRUE(fetchForChange("Mail", "anne"));
    RecordBuffer original = db->passwords().record();
    const int idField = original.field("P_:ID");
    // The edited copy serves as the source of the new entry, while the stored "Mail" entry stays
    // as it was.
    original.setText(original.field("P_:SERVICE"), "Copy of Mail");
    original.setText(original.field("P_:URL"), "www.mail.org");

    auto form = openForm(Request::Insert, &original);
    EXPECT_EQ(form->windowTitle(), "Add Password Information");
    EXPECT_EQ(form->serviceEdit()->text(), "Copy of Mail");
    EXPECT_EQ(form->nameEdit()->text(), "anne");
    EXPECT_EQ(form->urlEdit()->text(), "www.mail.org");
    EXPECT_EQ(form->passwordEdit()->text(), "pw1");
    const RecordBuffer& entry = db->passwords().record();
    // The form's buffer gets a new P_:ID and a new row id, so saving adds a second entry instead
    // of changing the first.
    EXPECT_NE(entry.integer(idField), original.integer(idField));
    EXPECT_NE(entry.identity().rowId, original.identity().rowId);

    form->okButton()->click();
    ASSERT_EQ(form->response(), Response::Completed);
    EXPECT_EQ(servicesOf("Anne"), (std::vector<std::string>{"Copy of Mail", "Mail"}));
    ASSERT_TRUE(fetchForChange("Mail", "anne"));
    // The original entry keeps its own P_:ID after the copy is saved.
    EXPECT_EQ(db->passwords().record().integer(idField), original.integer(idField));
}

TEST_F(FormSave, CompletedSaveReportsMonitoredEntriesAndRemembersTheName) {
    struct Case {
        const char* name;
        bool monitorBefore;
        bool monitorAfter;
        bool reported;
    };
    // A save is reported when Monitor is set or cleared by the change, and not when it was never
    // set. Each round uses its own service and name so the inserts never collide.
    const Case cases[] = {{"NeverMonitored", false, false, false},
                          {"MonitorSet", false, true, true},
                          {"MonitorCleared", true, false, true}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string service = "Service " + std::to_string(++round);
        const std::string name = "login" + std::to_string(round);
        {
            auto form = openForm(Request::Insert);
            form->serviceEdit()->setText(QString::fromStdString(service));
            form->nameEdit()->setText(QString::fromStdString(name));
            form->windowTitleBox()->setEditText("Mail - Browser");
            form->monitorBox()->setChecked(c.monitorBefore);
            form->okButton()->click();
            ASSERT_EQ(form->response(), Response::Completed);
        }
        // Reports from the insert are cleared so only the change save is checked.
        monitoredSaves.clear();
        ASSERT_TRUE(fetchForChange(service, name));
        auto form = openForm(Request::Change);
        form->monitorBox()->setChecked(c.monitorAfter);
        form->okButton()->click();
        ASSERT_EQ(form->response(), Response::Completed);
        EXPECT_EQ(monitoredSaves,
                  c.reported ? std::vector<std::string>{"Anne"} : std::vector<std::string>{});
        // Each completed save stores the entry's name as the user's U_:LASTNAMEUSED.
        EXPECT_EQ(storedUser("Anne")->text(users().record().field("U_:LASTNAMEUSED")), name);
    }
}

TEST_F(FormSave, NewEntryStartsWithTheDefaults) {
    // The current user's last name used becomes the name of a new entry.
    users().record().setText(users().record().field("U_:LASTNAMEUSED"), "anne.last");
    auto form = openForm(Request::Insert);
    EXPECT_EQ(form->nameEdit()->text(), "anne.last");
    EXPECT_EQ(form->sendTextBox()->currentText(), "[Name][Tab][Password][Enter]");
    EXPECT_EQ(form->secondsToWaitBox()->value(), 2);
    // The notes line and the stamped date and time come from the fixture clock.
    EXPECT_EQ(form->moreNotesEdit()->toPlainText(), "Added December 13, 2026  10:30AM");
    EXPECT_EQ(form->lastChangedLabel()->text(), "");

    form->serviceEdit()->setText("Mail");
    // With only the service added, the defaults are enough for a save. The stored entry carries
    // user Anne and the clock's day and time.
    form->okButton()->click();
    ASSERT_EQ(form->response(), Response::Completed);
    ASSERT_TRUE(fetchForChange("Mail", "anne.last"));
    const RecordBuffer& entry = db->passwords().record();
    EXPECT_EQ(entry.text(entry.field("P_:USER")), "Anne");
    EXPECT_EQ(entry.integer(entry.field("P_:LASTCHANGEDATE")), clock.today());
    EXPECT_EQ(entry.integer(entry.field("P_:LASTCHANGETIME")), clock.timeOfDay());
}

} // namespace
} // namespace vn::test
