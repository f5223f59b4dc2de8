// The monitor program's variant of the password form next to the vault's.
#include "form_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace vn::test {
namespace {

// Two static helpers read back what a form shows, so the tests compare the two variants by visible
// text and need no widget members.
class FormVariant : public PasswordFormTest {
protected:
    // Collects the tab titles from index 0 upward, so comparing them with an expected list also
    // checks the order of the tabs.
    static QStringList tabTitles(const UpdatePasswordsDialog& form) {
        QStringList titles;
        for (int tab = 0; tab < form.tabs()->count(); ++tab) {
            titles << form.tabs()->tabText(tab);
        }
        return titles;
    }
    // findChildren searches all descendants, so nested labels are included; callers only use
    // contains, so the order does not matter.
    static QStringList labels(const UpdatePasswordsDialog& form) {
        QStringList texts;
        for (const QLabel* label : form.findChildren<QLabel*>()) {
            texts << label->text();
        }
        return texts;
    }
};

// Opens both variants for an insert and checks the differences side by side: the monitor program's
// form has no Expiry or Files tab, lacks four buttons and one check box, and has no paste button
// on service or password and no clipboard label, but it has its own locate and send labels.
TEST_F(FormVariant, WindowsDiffer) {
    auto vault = openForm(Request::Insert);
    // The request matches the vault form's, so only the variant argument differs between the two
    // forms.
    auto monitor = openForm(Request::Insert, nullptr, PasswordFormVariant::MonitorProgram);

    EXPECT_EQ(tabTitles(*vault), (QStringList{"General", "Notes", "More Notes", "Settings for Send",
                                              "Expiry", "Files"}));
    EXPECT_EQ(tabTitles(*monitor),
              (QStringList{"General", "Notes", "More Notes", "Settings for Send"}));

    // Each button text is streamed into the failure message, so a failing check names the button.
    for (const char* text : {"Add to Defaults", "List All Keys", "Encrypt", "Save to Disk"}) {
        EXPECT_NE(vault->button(text), nullptr) << text;
        EXPECT_EQ(monitor->button(text), nullptr) << text;
    }
    // "Monito&r" on both, "Direct Send" only on the vault's.
    EXPECT_EQ(vault->findChildren<QCheckBox*>().size(), 2);
    EXPECT_EQ(monitor->findChildren<QCheckBox*>().size(), 1);

    // On the vault form each of these six edits carries a paste button and a copy button whose
    // tooltip starts with "Copy ".
    const std::vector<QWidget*> withButtons = {vault->serviceEdit(), vault->urlEdit(),
                                               vault->nameEdit(),    vault->passwordEdit(),
                                               vault->notesEdit(),   vault->moreNotesEdit()};
    for (QWidget* entry : withButtons) {
        // ASSERT_NE ends the test at the first edit that has no paste button.
        ASSERT_NE(vault->pasteButtonOf(entry), nullptr);
        EXPECT_TRUE(vault->copyButtonOf(entry)->toolTip().startsWith("Copy "));
    }
    EXPECT_EQ(vault->pasteButtonOf(vault->serviceEdit())->toolTip(), "Paste Service");
    // The monitor form drops the paste buttons on service and password only: notes still has
    // paste, and more notes still has copy.
    EXPECT_EQ(monitor->pasteButtonOf(monitor->serviceEdit()), nullptr);
    EXPECT_EQ(monitor->pasteButtonOf(monitor->passwordEdit()), nullptr);
    EXPECT_NE(monitor->pasteButtonOf(monitor->notesEdit()), nullptr);
    EXPECT_NE(monitor->copyButtonOf(monitor->moreNotesEdit()), nullptr);

    // The vault marks the service label with an asterisk, and the monitor's "&Service:" has none.
    EXPECT_TRUE(labels(*vault).contains("&Service*:"));
    EXPECT_TRUE(labels(*vault).contains("Clipboard Contents:"));
    for (const char* label : {"&Service:", "&Name:", "&Confirm:", "Keys to Send:",
                              "Wait Before &Send:", "&Locate Window:", "0=disable after found"}) {
        EXPECT_TRUE(labels(*monitor).contains(label)) << label;
    }
    EXPECT_FALSE(labels(*monitor).contains("Clipboard Contents:"));
}

// Runs the same insert on each variant twice. The first click has mismatched passwords, and only
// the message title differs. The second click has matching passwords but an unusable cipher
// number, so the save stops after the duplicate checks, and the stored last name shows whether
// that variant had already remembered "anne".
TEST_F(FormVariant, MismatchTitleAndWhenTheNameIsRemembered) {
    struct Case {
        PasswordFormVariant variant;
        const char* mismatchTitle;
        // The monitor program remembers the name as soon as the duplicate checks pass, the
        // vault only after a completed save: a save stopped later tells them apart.
        const char* rememberedAfterStoppedSave;
    };
    const Case cases[] = {{PasswordFormVariant::Vault, "Error", ""},
                          {PasswordFormVariant::MonitorProgram, "Cannot Save Changes", "anne"}};
    // Passed as the cipher choice so that encryption fails with "Encryption failed: ", which stops
    // the save only after the earlier checks have run.
    constexpr int kNoSuchCipher = 99;
    for (const Case& c : cases) {
        FileManager& u = users();
        // Clears the remembered name before each case, so the monitor case cannot pass on a value
        // left by an earlier run.
        ASSERT_EQ(u.fetch(u.description().keyIndex("U_:KEYNAME"), true), FileLevel::Ok);
        u.record().setText(u.record().field("U_:LASTNAMEUSED"), "");
        ASSERT_EQ(u.update(), FileLevel::Ok);

        auto form = openForm(Request::Insert, nullptr, c.variant, kNoSuchCipher);
        form->serviceEdit()->setText("Bank");
        form->nameEdit()->setText("anne");
        form->passwordEdit()->setText("a");
        form->confirmationEdit()->setText("b");
        form->okButton()->click();
        // The mismatch is reported on the first click, before any save is tried.
        EXPECT_EQ(shownText(ui.last()), std::string(c.mismatchTitle) + ": Passwords do not match.");

        form->confirmationEdit()->setText("a");
        form->okButton()->click();
        // The failed encryption ends the form with Cancelled, and the reject below closes it
        // before the next case opens another.
        EXPECT_EQ(form->response(), Response::Cancelled);
        EXPECT_TRUE(ui.last().text.starts_with("Encryption failed: "));
        EXPECT_EQ(storedUser("Anne")->text(u.record().field("U_:LASTNAMEUSED")),
                  c.rememberedAfterStoppedSave);
        form->reject();
    }
}

} // namespace
} // namespace vn::test
