// The form's Expiry and Files tabs, and the settings that shape the form.
#include "form_fixture.h"
#include "framework/runtime/Picture.h"

#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vn::test {
namespace {

// Adds a byte-exact reader for files the form writes to disk.
class FormFiles : public PasswordFormTest {
protected:
    static std::string contentsOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

// The calendar's answer is scripted as today plus 90 days. The edit shows that date in the "@d17"
// picture, and the saved entry stores the same day number in P_:EXPIRYDATE.
TEST_F(FormFiles, ExpiryDateChosenInTheCalendarIsStored) {
    const long chosen = clock.today() + 90;
    auto form = openForm(Request::Insert);
    form->serviceEdit()->setText("Mail");
    form->nameEdit()->setText("anne");
    ui.answerDate(chosen);
    form->findChild<QPushButton*>("SelectExpiryDate")->click();
    EXPECT_EQ(ui.last().kind, ScriptedUserInterface::Kind::Date);
    EXPECT_EQ(ui.last().title, "Select Expiry Date");
    EXPECT_EQ(form->expiryDateEdit()->text().toStdString(), formatDate("@d17", chosen));

    form->okButton()->click();
    ASSERT_EQ(form->response(), Response::Completed);
    ASSERT_TRUE(fetchForChange("Mail", "anne"));
    const RecordBuffer& entry = db->passwords().record();
    EXPECT_EQ(entry.integer(entry.field("P_:EXPIRYDATE")), chosen);
}

// Finishing an edit with text that is not a date puts back the last valid date rather than
// clearing the field.
TEST_F(FormFiles, TypedExpiryDateThatIsNoDateKeepsTheLastOne) {
    auto form = openForm(Request::Insert);
    const std::string valid = formatDate("@d17", clock.today());
    form->expiryDateEdit()->setText(QString::fromStdString(valid));
    emit form->expiryDateEdit()->editingFinished();
    form->expiryDateEdit()->setText("no date");
    emit form->expiryDateEdit()->editingFinished();
    EXPECT_EQ(form->expiryDateEdit()->text().toStdString(), valid);
}

// Files are made in the current directory. A missing file reports an error and leaves the
// attachment empty. A readable one is stored with the entry, and a later Change form writes the
// same bytes back out.
TEST_F(FormFiles, AttachedFileIsStoredWithTheSavedEntryAndWrittenBack) {
    std::ofstream("notes.txt", std::ios::binary) << "attached contents";
    const std::string source = std::filesystem::absolute("notes.txt").string();
    const std::string missing = std::filesystem::absolute("missing.txt").string();
    const std::string target = std::filesystem::absolute("copy.txt").string();
    {
        // The inner block ends this form before the entry is fetched and a Change form is opened.
        auto form = openForm(Request::Insert);
        form->serviceEdit()->setText("Mail");
        form->nameEdit()->setText("anne");

        ui.answerFile(missing);
        form->button("Encrypt")->click();
        EXPECT_TRUE(shownText(ui.last()).starts_with("Error: Unable to read file.  "))
            << shownText(ui.last());
        EXPECT_EQ(form->attachedFileEdit()->text(), "");

        ui.answerFile(source);
        form->button("Encrypt")->click();
        EXPECT_EQ(shownText(ui.last()), "Complete: " + source + " read successfully.");
        EXPECT_EQ(form->attachedFileEdit()->text().toStdString(), source);
        form->okButton()->click();
        ASSERT_EQ(form->response(), Response::Completed);
    }
    ASSERT_TRUE(fetchForChange("Mail", "anne"));
    auto form = openForm(Request::Change);
    ui.answerFile(target);
    form->button("Save to Disk")->click();
    EXPECT_EQ(shownText(ui.last()), "Complete: " + target + " written successfully.");
    EXPECT_EQ(contentsOf(target), "attached contents");
}

// Each case sets the copy/paste skip, the clipboard label and the user's show-passwords flag, then
// opens a form. The form is shown and made active so that focus moves and visibility checks apply.
TEST_F(FormFiles, SettingsShapeTheForm) {
    struct Case {
        const char* name;
        bool skipButtons;
        bool hideClipboard;
        bool showPasswords;
    };
    const Case cases[] = {{"Defaults", true, false, false}, {"Opposite", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.skipCopyPaste = c.skipButtons;
        settings.hideClipboard = c.hideClipboard;
        users().record().setInteger(users().record().field("U_:SHOWPASSWORDS"),
                                    c.showPasswords ? 1 : 0);
        auto form = openForm(Request::Insert);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

        form->serviceEdit()->setFocus();
        QTest::keyClick(form->serviceEdit(), Qt::Key_Tab);
        // Tab from the service field lands on the URL field when the copy/paste buttons are
        // skipped, and otherwise on the service field's paste button.
        QWidget* next = c.skipButtons ? static_cast<QWidget*>(form->urlEdit())
                                      : form->pasteButtonOf(form->serviceEdit());
        EXPECT_EQ(QApplication::focusWidget(), next);

        bool clipboardShown = false;
        for (const QLabel* label : form->findChildren<QLabel*>()) {
            clipboardShown |= label->text() == "Clipboard Contents:" && label->isVisible();
        }
        EXPECT_EQ(clipboardShown, !c.hideClipboard);
        EXPECT_EQ(form->passwordEdit()->echoMode(),
                  c.showPasswords ? QLineEdit::Normal : QLineEdit::Password);
        // Rejecting closes the form before the next case changes the settings.
        form->reject();
    }
}

// With documentsOpen set, an existing document path gives no critical error. A missing program
// with arguments gives one, whose text follows the colon directly with no space.
TEST_F(FormFiles, TestWithAProgramThatIsNotThereSaysSo) {
    shell.documentsOpen = true;
    const std::string document = (std::filesystem::current_path() / "manual.txt").string();
    std::ofstream(document) << "manual";
    struct Case {
        std::string program;
        bool critical;
    };
    for (const Case& c : {Case{"missing-tool --fast", true}, Case{document, false}}) {
        SCOPED_TRACE(c.program);
        // Messages from the previous case are cleared, so only this Test click counts.
        ui.clearShown();
        auto form = openForm(Request::Insert);
        form->programEdit()->setText(QString::fromStdString(c.program));
        form->button("Test")->click();
        const bool critical =
            !ui.shown().empty() && ui.last().title == "Critical Error Message" &&
            ui.last().text == "EXE, Batch File or PIF File Not Found:" + c.program +
                                  "\nPlease notify technical support immediately!";
        EXPECT_EQ(critical, c.critical);
    }
}

} // namespace
} // namespace vn::test
