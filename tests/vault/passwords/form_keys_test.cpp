// Moving through the password form with the keyboard, and its controls at the smallest size.
#include "form_fixture.h"
#include "vault/passwords/PasswordFormWidgets.h"
#include "vault/passwords/UpdatePasswordAdvSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace vn::test {
namespace {

class FormKeys : public PasswordFormTest {
protected:
    // Focus and Tab moves only act in an active window, so this waits for activation. A failed
    // ASSERT here returns only from this helper.
    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// With Monitor ticked and no title, Tab from the title reaches the Monitor box so that it can
// be unticked; the missing title is reported on OK, not on every move.
TEST_F(FormKeys, TheMonitorBoxCanBeReachedAndClearedWithABlankTitle) {
    auto form = openForm(Request::Insert);
    activate(*form);
    // The Monitor box's page is made current so that the box is visible and can take the focus.
    form->tabs()->setCurrentWidget(form->monitorBox()->parentWidget());
    form->monitorBox()->setChecked(true);
    form->windowTitleBox()->lineEdit()->setFocus();
    // The key goes to whichever widget holds the focus, which here is the line edit inside the
    // title box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->monitorBox());
    EXPECT_TRUE(ui.shown().empty()) << shownText(ui.last());
    QTest::keyClick(form->monitorBox(), Qt::Key_Space);
    EXPECT_FALSE(form->monitorBox()->isChecked());

    // Leaving the blank title for any other field still warns.
    form->monitorBox()->setChecked(true);
    form->windowTitleBox()->lineEdit()->setFocus();
    // Typing and erasing one character leaves the title blank again before Shift+Tab moves
    // backwards out of it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.last().title, "Information Required");
    QWidget* focus = QApplication::focusWidget();
    // The focus may return to the combo box itself or to its inner line edit, so either is
    // accepted.
    EXPECT_TRUE(focus == form->windowTitleBox() || form->windowTitleBox()->isAncestorOf(focus))
        << "back on the title";
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
}

TEST_F(FormKeys, AdvancedSettingsTabsFromTheContentsToDirectSendThenClose) {
    RecordBuffer& entry = db->passwords().record();
    UpdatePasswordAdvSet advanced(entry, PasswordFormVariant::Vault);
    activate(advanced);
    // findChild returns the first child of each type, so these are the dialog's first line edit,
    // check box and push button.
    auto* contents = advanced.findChild<QLineEdit*>();
    auto* directSend = advanced.findChild<QCheckBox*>();
    auto* close = advanced.findChild<QPushButton*>();
    ASSERT_TRUE(contents && directSend && close);
    EXPECT_EQ(QApplication::focusWidget(), contents) << "the contents field has the focus first";
    contents->setFocus();
    QTest::keyClick(contents, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), directSend);
    QTest::keyClick(directSend, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), close);
}

TEST_F(FormKeys, PasteAndCopyStayReadableAtTheSmallestSize) {
    auto form = openForm(Request::Insert);
    activate(*form);
    // At minimumSize, the smallest size the layout permits, each Paste or Copy button must still
    // be as large as its own minimumSizeHint.
    form->resize(form->minimumSize());
    int buttons = 0;
    for (int page = 0; page < form->tabs()->count(); ++page) {
        form->tabs()->setCurrentIndex(page);
        // Each page is made current and events are processed so its layout is applied before sizes
        // are read.
        QApplication::processEvents();
        for (QPushButton* button : form->tabs()->widget(page)->findChildren<QPushButton*>()) {
            // Buttons are picked by object-name prefix, and every other button on the page is
            // skipped.
            if (!button->objectName().startsWith("Paste ") &&
                !button->objectName().startsWith("Copy "))
                continue;
            ++buttons;
            const QSize needed = button->minimumSizeHint();
            EXPECT_GE(button->width(), needed.width()) << button->objectName().toStdString();
            EXPECT_GE(button->height(), needed.height()) << button->objectName().toStdString();
        }
    }
    // At least four matching buttons must be found across all the pages, so the loop cannot pass
    // by finding none.
    EXPECT_GE(buttons, 4);
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
}

} // namespace
} // namespace vn::test
