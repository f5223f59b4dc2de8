// Opening the password form and working in it: the web address offered, the send-text
// favourites, the monitor's window title, and the delete that shows no form.
#include "form_fixture.h"
#include "vault/passwords/PasswordForm.h"
#include "vault/passwords/PasswordFormWidgets.h"
#include "vault/passwords/PasswordServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <algorithm>

namespace vn::test {
namespace {

class FormOpen : public PasswordFormTest {
protected:
    // Walks the send-text file in SP_:KEYPASTE order until next() stops returning Ok and collects
    // each SP_:PASTE text. Callers sort the result before comparing.
    std::vector<std::string> storedFavourites() {
        FileManager& favourites = db->scriptPaste();
        std::vector<std::string> texts;
        favourites.setRange(favourites.description().keyIndex("SP_:KEYPASTE"));
        while (favourites.next() == FileLevel::Ok) {
            texts.emplace_back(favourites.record().text(favourites.record().field("SP_:PASTE")));
        }
        return texts;
    }
};

TEST_F(FormOpen, NewEntryTakesTheWebAddressOfAWindowElseOfTheClipboard) {
    struct Case {
        const char* name;
        std::vector<std::string> windows;
        const char* clipboard;
        const char* url;
    };
    // BrowserTitle: the second window title holds an address and wins over the later title and the
    // clipboard. Clipboard: no title has one, so the http address is cut out of the clipboard text
    // at the blank. Neither: the URL stays empty.
    const Case cases[] = {
        {"BrowserTitle",
         {"Terminal", "Sign in - www.example.com/login - Browser", "www.other.org"},
         "http://clip.org",
         "www.example.com/login"},
        {"Clipboard", {"Terminal"}, "copied http://clip.org/page more", "http://clip.org/page"},
        {"Neither", {"Terminal"}, "plain text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fake desktop, and formDesktop points at it only while that case
        // builds its form. The pointer is cleared after the loop so later services() calls fall
        // back to the fixture desktop.
        FakeDesktop windows;
        for (const std::string& title : c.windows) {
            windows.addWindow(title, "Browser");
        }
        clipboard.contents = c.clipboard;
        formDesktop = &windows;
        // The dialog is built directly here, and start() is what fills in the offered URL.
        UpdatePasswordsDialog offered(services(), Request::Insert);
        offered.start();
        EXPECT_EQ(offered.urlEdit()->text().toStdString(), c.url);
        offered.reject();
    }
    formDesktop = nullptr;
}

TEST_F(FormOpen, PasteAndCopyButtonsWorkOnTheirOwnEntry) {
    auto form = openForm(Request::Insert);
    // Pasting drops the trailing blanks, so "s3cret   " becomes "s3cret". Only the password field
    // is filled and the confirmation stays empty.
    clipboard.contents = "s3cret   ";
    form->pasteButtonOf(form->passwordEdit())->click();
    EXPECT_EQ(form->passwordEdit()->text(), "s3cret");
    EXPECT_EQ(form->confirmationEdit()->text(), "");

    form->notesEdit()->setPlainText("line one\nline two  ");
    // Copying drops the trailing blanks after "line two" and keeps the inner newline.
    form->copyButtonOf(form->notesEdit())->click();
    EXPECT_EQ(clipboard.contents, "line one\nline two");
    form->reject();
}

TEST_F(FormOpen, WindowTitleListHasTitleAndClass) {
    desktop.addWindow("Mail - Browser", "browser-class");
    desktop.addWindow("Terminal", "term");
    auto form = openForm(Request::Insert);
    QAbstractItemModel* titles = form->windowTitleBox()->model();
    // Two windows give two rows: column 0 holds the title and column 1 the window class.
    ASSERT_EQ(titles->rowCount(), 2);
    EXPECT_EQ(titles->index(0, 0).data().toString(), "Mail - Browser");
    EXPECT_EQ(titles->index(0, 1).data().toString(), "browser-class");

    desktop.addWindow("Later window", "late");
    form->windowTitleBox()->setEditText("typed");
    // refresh() picks up the window added since opening, giving 3 rows, and keeps the text the
    // user typed.
    form->windowTitleBox()->refresh();
    EXPECT_EQ(titles->rowCount(), 3);
    EXPECT_EQ(form->windowTitleBox()->currentText(), "typed");
}

TEST_F(FormOpen, DefaultFavouritesAreAddedOnce) {
    // The form is opened twice and shows 8 favourites each time. The stored list below proves the
    // second opening added no copies.
    for (int opening = 0; opening < 2; ++opening) {
        auto form = openForm(Request::Insert);
        EXPECT_EQ(form->sendTextBox()->count(), 8);
        form->reject();
    }
    EXPECT_TRUE(ui.shown().empty()) << shownText(ui.last());
    std::vector<std::string> expected = {"[Name][Tab][Password][Enter]",
                                         "[Name][Tab]",
                                         "[Password][Enter]",
                                         "[URL][Tab]",
                                         "[Service][Enter][Password][Enter]",
                                         "[Name][Enter][Password][Enter]",
                                         "[Notes][Tab]",
                                         "[Password][Tab]"};
    // Both lists are sorted because the stored texts come back in key order, not in the order
    // shown here.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> stored = storedFavourites();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
}

TEST_F(FormOpen, AddToDefaultsAsksOnceThenSaysItIsThere) {
    auto form = openForm(Request::Insert);
    QPushButton* add = form->button("Add to Defaults");
    ASSERT_NE(add, nullptr);
    form->sendTextBox()->setEditText("");
    // Add to Defaults stays disabled while the Send Text box is empty and becomes enabled once it
    // has text.
    EXPECT_FALSE(add->isEnabled());
    form->sendTextBox()->setEditText("[URL][Enter]");
    EXPECT_TRUE(add->isEnabled());

    ui.clearShown();
    // The queued Yes answers the confirmation question, so the text is added and the list grows
    // from 8 to 9.
    ui.answerMessage(ButtonYes);
    add->click();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(shownText(ui.last()),
              "Add to Defaults: Add current \"Send Text\" contents to list of defaults?");
    EXPECT_EQ(form->sendTextBox()->count(), 9);

    // The same text a second time gives the "already in the list" message and stores nothing more.
    add->click();
    EXPECT_EQ(shownText(ui.last()),
              "Add to Defaults: This text is already in the list of defaults.");
    EXPECT_EQ(storedFavourites().size(), 9u);
    EXPECT_EQ(form->sendTextBox()->count(), 9);

    form->sendTextBox()->setEditText("[Tab][Tab]");
    // New text answered with No is not stored, and the count stays at 9.
    ui.answerMessage(ButtonNo);
    add->click();
    EXPECT_EQ(storedFavourites().size(), 9u);
}

TEST_F(FormOpen, MonitorNeedsAWindowTitle) {
    auto form = openForm(Request::Insert);
    form->serviceEdit()->setText("Mail");
    form->nameEdit()->setText("anne");
    form->monitorBox()->setChecked(true);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Page 3 is made current so the window title box is visible and can hold the focus.
    form->tabs()->setCurrentIndex(3);
    QLineEdit* title = form->windowTitleBox()->lineEdit();
    title->setFocus();
    ui.clearShown();

    // Leaving it for the field before (Tab to the Monitor box is the way out and does not ask).
    QTest::keyClick(title, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(shownText(ui.last()), "Information Required: If you check the Monitor checkbox, "
                                    "you must enter a Window Title.");
    EXPECT_EQ(QApplication::focusWidget(), form->windowTitleBox());

    // OK refuses it too, and saves once a title is there.
    form->okButton()->click();
    EXPECT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(form->response(), Response::Cancelled);
    form->windowTitleBox()->setEditText("Mail - Browser");
    form->okButton()->click();
    EXPECT_EQ(form->response(), Response::Completed);
}

TEST_F(FormOpen, MonitorSwitchEnablesItsInterval) {
    auto form = openForm(Request::Insert);
    // With Monitor unticked, the interval, Tip and Advanced controls are disabled. After Monitor
    // is ticked and a title is given, all three are enabled.
    EXPECT_FALSE(form->monitorIntervalBox()->isEnabled());
    EXPECT_FALSE(form->button("Tip")->isEnabled());
    EXPECT_FALSE(form->button("Advanced")->isEnabled());
    form->monitorBox()->setChecked(true);
    form->windowTitleBox()->setEditText("Mail");
    EXPECT_TRUE(form->monitorIntervalBox()->isEnabled());
    EXPECT_TRUE(form->button("Tip")->isEnabled());
    EXPECT_TRUE(form->button("Advanced")->isEnabled());
}

TEST_F(FormOpen, DeleteAsksWithoutTheFormAndNoKeepsTheEntry) {
    ASSERT_TRUE(addEntry("Mail", "anne"));
    MainFrame& mainFrame = makeFrame();
    // The main frame supplies the monitor that PasswordServices needs. runPasswordForm with Delete
    // asks only the confirmation question.
    const PasswordServices passwordServices{*state, desktop, mainFrame.monitor()};
    struct Case {
        Button answer;
        Response response;
        std::vector<std::string> left;
    };
    // No keeps the entry and returns Cancelled, and Yes deletes it and returns Completed. The No
    // case runs first, so the Yes case still finds the entry.
    const Case cases[] = {{ButtonNo, Response::Cancelled, {"Mail"}},
                          {ButtonYes, Response::Completed, {}}};
    for (const Case& c : cases) {
        // Each round fetches the entry into the Passwords buffer again, as the list does before a
        // delete.
        ASSERT_TRUE(fetchForChange("Mail", "anne"));
        ui.clearShown();
        ui.answerMessage(c.answer);
        EXPECT_EQ(runPasswordForm(passwordServices, Request::Delete, nullptr, nullptr), c.response);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(shownText(ui.last()),
                  "Confirm Delete: Are you sure you want to delete the highlighted record?");
        EXPECT_EQ(servicesOf("Anne"), c.left);
    }
}

} // namespace
} // namespace vn::test
