// Escape and the title-bar close on a real message box give the answer that changes nothing,
// for every question the programs ask.
#include "framework/messages/LegacyMessages.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/MessageTable.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/ui/QtUserInterface.h"
#include "support/QtApplicationEnvironment.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace vn {
namespace {

// The two ways a person leaves a dialog without choosing: the Escape key or the window's close.
enum class Dismiss { Escape, Close };

// Dismisses the next modal dialog the way a person leaves it without choosing.
void dismissNextDialog(Dismiss how) {
    // Polls every 10 ms because the dialog only appears once the call under test enters its modal
    // loop, and the timer fires from inside that loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The timer stops and deletes itself at the first modal dialog it finds, so each call
    // dismisses exactly one dialog.
    QObject::connect(timer, &QTimer::timeout, [timer, how] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        if (how == Dismiss::Escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close(); // what the window manager's close asks for
    });
    timer->start();
}

constexpr Dismiss kWays[] = {Dismiss::Escape, Dismiss::Close};

const char* nameOf(Dismiss how) {
    return how == Dismiss::Escape ? "Escape" : "close";
}

TEST(HarmlessAnswerTest, EveryQuestionOfTheMessageTableIsDeclined) {
    QtUserInterface ui;
    RecordingHalt halt;
    MessageManager messages(ui, halt);
    messages.add(standardMessages());
    int questions = 0;
    for (const MessageEntry& entry : standardMessages()) {
        // Only entries of KindQuestion or kind 4 are asked; every other entry is skipped.
        if (entry.kind != KindQuestion && entry.kind != 4)
            continue;
        ++questions;
        for (Dismiss how : kWays) {
            dismissNextDialog(how);
            // Each question is asked once for each way of leaving, and every time it must give
            // ResultDeclined.
            EXPECT_EQ(messages.throwMessage(entry.number), ResultDeclined)
                << entry.title << " left with " << nameOf(how);
        }
    }
    // Requiring at least nine questions keeps an emptied table from passing with nothing checked.
    EXPECT_GE(questions, 9) << "the table's questions were all asked";
}

// The button sets that the forms, the password form and the file wizards ask with.
struct AskedWith {
    const char* caller;
    int number;
    Buttons buttons;
    Button defaultButton;
    Button harmless;
};

// Each row gives a caller's buttons, its default and the answer that leaving must give. That
// answer is Cancel when offered, else No, Abort for abort/retry/ignore, and Ok for a notice. Rows
// such as add another default to Yes, so the harmless answer does not follow the default.
const AskedWith kAskedWith[] = {
    {"form: add another", 3, ButtonYes | ButtonNo, ButtonYes, ButtonNo},
    {"form: changes will be lost", 8, ButtonYes | ButtonNo, ButtonNo, ButtonNo},
    {"list: confirm delete", 9, ButtonYes | ButtonNo, ButtonYes, ButtonNo},
    {"form: delete again", 33, ButtonYes | ButtonNo | ButtonCancel, ButtonYes, ButtonCancel},
    {"form: save again", 34, ButtonYes | ButtonNo | ButtonCancel, ButtonYes, ButtonCancel},
    {"form: save record", 35, ButtonYes | ButtonNo | ButtonCancel, ButtonCancel, ButtonCancel},
    {"retry or cancel", 32, ButtonRetry | ButtonCancel, ButtonRetry, ButtonCancel},
    {"abort, retry or ignore", 32, ButtonAbort | ButtonRetry | ButtonIgnore, ButtonRetry,
     ButtonAbort},
    {"a notice", 22, ButtonOk, ButtonOk, ButtonOk},
};

TEST(HarmlessAnswerTest, CallersButtonsAnswerCancelOrNoWhateverTheDefault) {
    QtUserInterface ui;
    RecordingHalt halt;
    MessageManager messages(ui, halt);
    messages.add(standardMessages());
    for (const AskedWith& c : kAskedWith) {
        for (Dismiss how : kWays) {
            dismissNextDialog(how);
            EXPECT_EQ(messages.message(c.number, c.buttons, c.defaultButton), c.harmless)
                << c.caller << " left with " << nameOf(how);
        }
    }
}

// Return on the same kind of dialog still gives the default button, so only leaving without
// choosing is redirected.
TEST(HarmlessAnswerTest, ReturnStillTakesTheDefaultButton) {
    QtUserInterface ui;
    // Uses the same polling as dismissNextDialog, but presses Return instead.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            QTest::keyClick(dialog, Qt::Key_Return);
        }
    });
    timer->start();
    EXPECT_EQ(
        ui.message({"Confirm Delete", "Delete?", Icon::Question, ButtonYes | ButtonNo, ButtonYes}),
        ButtonYes);
}

TEST(HarmlessAnswerTest, OlderMessagesDeclineToo) {
    QtUserInterface ui;
    RecordingHalt halt;
    LegacyMessages legacy(ui, halt);
    // Both ways of leaving give Cancel for the auto-increment error and a HaltRequested throw for
    // the invalid key message.
    for (Dismiss how : kWays) {
        dismissNextDialog(how);
        EXPECT_EQ(legacy.show(LegacyMessage::AutoIncrementError, "Passwords"), LegacyAnswer::Cancel)
            << nameOf(how);
        // Declining the key rebuild ends the program as No does; it never rebuilds.
        dismissNextDialog(how);
        EXPECT_THROW(legacy.show(LegacyMessage::InvalidKey, "Passwords"), HaltRequested)
            << nameOf(how);
    }
}

} // namespace
} // namespace vn
