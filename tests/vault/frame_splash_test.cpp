// The splash window: shown once when the main window opens, closed by the first use of a
// control or menu item of the main window and by nothing else.
#include "frame_fixture.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/frame/SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace vn {
namespace {

class FrameSplash : public test::FrameFolder {
protected:
    // The frame is built but not shown, and the Users opener only counts its calls, so a test can
    // see that a control ran without a real window opening.
    void SetUp() override {
        test::FrameFolder::SetUp();
        makeFrame().setUserSetupOpener([this] { ++usersOpened; });
    }

    // Splash windows still alive, closed ones included until they are deleted.
    int splashWindows() {
        // Runs pending deferred deletions first, so only splash windows that still exist are
        // looked at, and then counts the visible ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int alive = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            alive += qobject_cast<SplashWindow*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
        return alive;
    }

    int usersOpened = 0;
};

// No splash exists before the first show. After it, the splash has one picture label and exactly
// these three texts. Once events are processed, the main window, not the splash, is the active
// window.
TEST_F(FrameSplash, ShownWhenTheMainWindowOpens) {
    EXPECT_EQ(frame->splash(), nullptr) << "a frame that never opens (command-line sync) has none";
    EXPECT_EQ(splashWindows(), 0);
    frame->show();
    SplashWindow* splash = frame->splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    std::vector<std::string> texts;
    bool picture = false;
    for (QLabel* label : splash->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            picture = true;
        else
            texts.push_back(label->text().toStdString());
    }
    EXPECT_TRUE(picture) << "the logo";
    EXPECT_EQ(texts, (std::vector<std::string>{"Loading...", "Please Wait", "Please wait."}));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), frame.get()) << "the main window keeps the keys";
}

struct FirstUse {
    const char* what;
    void (*act)(MainFrame&);
};

class FrameSplashFirstUse : public FrameSplash, public ::testing::WithParamInterface<FirstUse> {};

TEST_P(FrameSplashFirstUse, ClosesIt) {
    frame->show();
    ASSERT_NE(frame->splash(), nullptr);
    GetParam().act(*frame);
    EXPECT_EQ(frame->splash(), nullptr) << "the frame forgets it";
    EXPECT_EQ(splashWindows(), 0);
}

// Three kinds of first use: triggering a menu action, clicking the toolbar's widget for the Users
// action, and clicking the monitor switch. Each one must close the splash.
const FirstUse kFirstUses[] = {
    {"MenuItem",
     [](MainFrame& f) {
         f.findChild<QAction*>("Filter Clipboard Contents")->trigger();
     }},
    {"ToolbarButton",
     [](MainFrame& f) {
         QToolBar* bar = f.findChild<QToolBar*>("toolbar");
         QTest::mouseClick(bar->widgetForAction(f.findChild<QAction*>("UsersButton")),
                           Qt::LeftButton);
     }},
    {"MonitorSwitch",
     [](MainFrame& f) {
         QTest::mouseClick(f.findChild<QToolButton*>("MonitorSwitch"), Qt::LeftButton);
     }},
};

// Each case's what doubles as its test name, so it must stay a single word without spaces.
INSTANTIATE_TEST_SUITE_P(Controls, FrameSplashFirstUse, ::testing::ValuesIn(kFirstUses),
                         [](const auto& use) { return std::string(use.param.what); });

// Closing the splash does not swallow the action: the Users opener still runs exactly once.
TEST_F(FrameSplash, TheButtonStillDoesItsOwnWork) {
    frame->show();
    frame->findChild<QAction*>("UsersButton")->trigger();
    EXPECT_EQ(usersOpened, 1);
    EXPECT_EQ(frame->splash(), nullptr);
}

// A Shift key press, a click on the empty document area and a timer tick use no control, so the
// splash stays open.
TEST_F(FrameSplash, InputThatUsesNoControlLeavesItOpen) {
    frame->show();
    QTest::keyClick(frame.get(), Qt::Key_Shift);
    QTest::mouseClick(frame->documentArea()->viewport(), Qt::LeftButton);
    clock.advance(100);
    frame->runTimerDuties();
    EXPECT_NE(frame->splash(), nullptr);
    EXPECT_EQ(splashWindows(), 1);
}

// After the first use closes the splash, minimizing, restoring, hiding and showing the frame again
// never bring it back.
TEST_F(FrameSplash, ShownOnlyOnce) {
    frame->show();
    frame->findChild<QAction*>("Filter Clipboard Contents")->trigger();
    frame->showMinimized();
    frame->showNormal();
    frame->hide();
    frame->show();
    EXPECT_EQ(frame->splash(), nullptr);
    EXPECT_EQ(splashWindows(), 0);
}

TEST_F(FrameSplash, ClosesWithTheMainWindow) {
    frame->show();
    frame->close();
    EXPECT_EQ(splashWindows(), 0);
}

// Any dialog that opens while the splash is up (Select User, the security check, a wizard, a
// message) closes it: the splash stays on top and would hide the dialog's buttons.
struct DialogOpening {
    const char* what;
    bool owned; // a child of the main window, or a window of its own
    bool messageBox;
};

const DialogOpening kDialogOpenings[] = {
    {"a dialog of the main window", true, false},
    {"a dialog of its own", false, false},
    {"a message box", false, true},
};

class FrameSplashDialog : public FrameSplash,
                          public ::testing::WithParamInterface<DialogOpening> {};

TEST_P(FrameSplashDialog, ClosesIt) {
    const DialogOpening& c = GetParam();
    frame->show();
    ASSERT_EQ(splashWindows(), 1);
    // Starts at -1, so a timer that never fires fails the check below instead of passing.
    int splashesWhileOpen = -1;
    // A zero-delay timer fires inside the modal loop of exec below. It counts splash windows while
    // the dialog is open and then closes the dialog, so exec returns.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        splashesWhileOpen = splashWindows();
        dialog->close();
    });
    if (c.messageBox) {
        QMessageBox box(QMessageBox::Question, "Confirm", "Go on?",
                        QMessageBox::Yes | QMessageBox::No, nullptr);
        box.exec();
    } else {
        QDialog dialog(c.owned ? frame.get() : nullptr);
        dialog.setWindowTitle("Select User");
        dialog.exec();
    }
    EXPECT_EQ(splashesWhileOpen, 0) << c.what;
    EXPECT_EQ(frame->splash(), nullptr) << "the frame forgets it";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FrameSplashDialog, ::testing::ValuesIn(kDialogOpenings),
                         [](const auto& tested) {
                             // Spaces become underscores because gtest parameter names may not
                             // contain blanks.
                             std::string name = tested.param.what;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

// A popup window, the kind that tooltips and menus use, leaves the splash open.
TEST_F(FrameSplash, AToolTipOrMenuLeavesItOpen) {
    frame->show();
    QWidget popup(nullptr, Qt::Popup);
    popup.show();
    QApplication::processEvents();
    EXPECT_EQ(splashWindows(), 1);
    popup.close();
}

} // namespace
} // namespace vn
