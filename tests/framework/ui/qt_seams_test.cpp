/*
 * Drives the Qt versions of the program's seams against a running application: message boxes and
 * the date picker through QtUserInterface, the clipboard with its secret hint, programs started by
 * QtShell, and desktop locale formats feeding the date pictures. Each dialog test arms
 * onNextDialog before the call that blocks. The call runs its own modal loop and returns only
 * after the timer has found the dialog and answered it.
 */
#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Picture.h"
#include "framework/ui/LocaleFormats.h"
#include "framework/ui/QtClipboard.h"
#include "framework/ui/QtShell.h"
#include "framework/ui/QtUserInterface.h"
#include "support/QtApplicationEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace vn {
namespace {

// Runs the action on the next modal dialog as soon as it is shown.
void onNextDialog(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Polls rather than waiting for a signal, because the dialog exists only once the blocking
    // call has entered its modal loop. The timer is stopped before the action runs, so the action
    // runs only once even if it lets the event loop run again.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->stop();
            // deleteLater rather than delete, because this code is still running inside the
            // timer's own timeout signal.
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

// What the box showed, copied inside the callback while the box still exists and checked after
// message() has returned.
struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

TEST(QtUserInterfaceTest, ShowsARealMessageBoxAndAnswersTheButtonPressed) {
    QtUserInterface ui;
    BoxSeen seen;
    onNextDialog([&seen](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        // standardButton(defaultButton()) turns the default push button back into its
        // StandardButton value, so it can be compared with QMessageBox::Yes.
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                box->standardButton(box->defaultButton())};
        // Clicking No ends the modal loop. An answer of ButtonNo shows that the answer is the
        // pressed button and not the default Yes.
        box->button(QMessageBox::No)->click();
    });
    const Button answer = ui.message(
        {"Confirm Delete", "Delete it?", Icon::Question, ButtonYes | ButtonNo, ButtonYes});
    EXPECT_EQ(answer, ButtonNo);
    EXPECT_EQ(seen.title, "Confirm Delete");
    EXPECT_EQ(seen.text, "Delete it?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
}

TEST(QtUserInterfaceTest, EscapeAnswersTheDefaultButton) {
    QtUserInterface ui;
    // Escape on a box whose buttons include Cancel; the expected answer is ButtonCancel, which is
    // also the default passed in.
    onNextDialog([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    const Button answer = ui.message({"Save Record", "Save?", Icon::Question,
                                      ButtonYes | ButtonNo | ButtonCancel, ButtonCancel});
    EXPECT_EQ(answer, ButtonCancel);
}

TEST(QtUserInterfaceTest, DatePickerAnswersTheChosenDayOrNothing) {
    QtUserInterface ui;
    onNextDialog([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Select Expiry Date");
        // Return accepts the picker with the day it opened on, so the same day number comes back;
        // Escape below gives an empty optional.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    const long initial = dayNumber(2027, 3, 14);
    EXPECT_EQ(ui.pickDate("Select Expiry Date", initial), initial);
    onNextDialog([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(ui.pickDate("Select Expiry Date", initial).has_value());
}

TEST(QtClipboardTest, SecretTextCarriesThePasswordManagerHint) {
    QtClipboard clipboard;
    // The second argument marks the text as secret. The hint entry must then hold "secret", and
    // the plain setText below must leave no hint behind.
    clipboard.setText("hunter2", true);
    EXPECT_EQ(clipboard.text(), "hunter2");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("x-kde-passwordManagerHint"), QByteArray("secret"));
    clipboard.setText("plain");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat("x-kde-passwordManagerHint"));
}

TEST(QtShellTest, RunsTheProgramDirectlySoShellSyntaxMeansNothing) {
    QtShell shell;
    // Through a shell this would end with code 3; started directly, echo prints its arguments.
    const ProgramResult echoed = shell.run("echo hi; exit 3", true);
    ASSERT_TRUE(echoed.started) << echoed.error;
    EXPECT_EQ(echoed.exitCode, 0);
    // The program's own exit code is passed through: false ends with 1.
    const ProgramResult failing = shell.run("false", true);
    ASSERT_TRUE(failing.started);
    EXPECT_EQ(failing.exitCode, 1);
    // A program that cannot be found gives started false and an error text rather than an exit
    // code.
    const ProgramResult missing = shell.run("/no/such/program --flag", true);
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());
    // A command line of only blanks names no program, so nothing is started.
    EXPECT_FALSE(shell.run("   ", false).started);
}

TEST(LocaleFormatsTest, DesktopFormatsDriveTheSystemPictures) {
    const SystemFormats german = systemFormatsFrom(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.shortDate, "dd.MM.yy");
    setSystemFormats(german);
    // The "@d17" picture follows the short date set above. With 2026 as the third argument,
    // "31.10.59" parses to 1959.
    EXPECT_EQ(formatDate("@d17", dayNumber(1959, 10, 31)), "31.10.59");
    EXPECT_EQ(parseDate("@d17", "31.10.59", 2026), dayNumber(1959, 10, 31));
    const SystemFormats us = systemFormatsFrom(QLocale(QLocale::English, QLocale::UnitedStates));
    setSystemFormats(us);
    EXPECT_EQ(formatDate("@d17", dayNumber(1959, 10, 31)), "10/31/59");
    // The formats are global state; resetting them keeps later tests on the defaults.
    setSystemFormats(SystemFormats{});
}

} // namespace
} // namespace vn
