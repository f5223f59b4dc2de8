// The end of the session (SIGTERM) while dialogs are open: they are closed newest first with
// their harmless answers, and the windows are closed only after every dialog has returned.
#include "framework/forms/SessionEnding.h"
#include "framework/ui/QtUserInterface.h"
#include "framework/ui/SessionEndWatcher.h"
#include "support/QtApplicationEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <string>
#include <vector>

namespace vn {
namespace {

TEST(SessionEndTest, SigtermClosesNestedDialogsBeforeTheWindows) {
    std::vector<std::string> events;
    auto* owner = new QWidget; // the window that owns the dialogs, as a list owns its form
    QPointer<QWidget> ownerAlive(owner);
    SessionEndWatcher watcher([&] {
        events.push_back("windows closed with " +
                         std::to_string(QApplication::activeModalWidget() == nullptr ? 0 : 1) +
                         " dialogs open");
        delete owner;
    });
    EXPECT_FALSE(sessionEnding());

    {
        // The form lives on the stack of the code that opened it, as the real forms do.
        QtUserInterface ui(owner);
        QDialog form(owner);
        QTimer::singleShot(0, &form, [&] {
            // The form asks; the session ends while the question is open.
            QTimer::singleShot(30, [] { std::raise(SIGTERM); });
            const Button answer = ui.message(
                {"Confirm Delete", "Delete it?", Icon::Question, ButtonYes | ButtonNo, ButtonYes});
            events.push_back(answer == ButtonNo ? "question answered No" : "question answered Yes");
        });
        const int result = form.exec();
        events.push_back(result == QDialog::Rejected ? "form rejected" : "form accepted");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerAlive.isNull(); }, 3000));

    EXPECT_TRUE(sessionEnding()) << "forms now discard instead of asking";
    const std::vector<std::string> expected{"question answered No", "form rejected",
                                            "windows closed with 0 dialogs open"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(ownerAlive.isNull());
}

} // namespace
} // namespace vn
