// The main window on a real data folder, under the offscreen platform.
#include "data/DataFolder.h"
#include "data/DatabaseSecrets.h"
#include "data/TableInfo.h"
#include "data/VaultDatabase.h"
#include "data/settings/SettingsStore.h"
#include "frame_fixture.h"
#include "framework/messages/MessageManager.h"
#include "framework/messages/RecordingHalt.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "framework/seams/Shell.h"
#include "framework/storage/AccessMode.h"
#include "framework/storage/SqlCipherDriver.h"
#include "send/desktop/FakeDesktop.h"
#include "send/monitor/VaultMonitor.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/MainFrame.h"
#include "vault/VaultState.h"
#include "vault/frame/CloseDownWindow.h"
#include "vault/options/OptionsWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cctype>
#include <fstream>
#include <set>

namespace vn {
namespace {

class FrameWindowTest : public test::FrameFolder {
protected:
    void SetUp() override {
        test::FrameFolder::SetUp();
        clock.set(dayNumber(2026, 12, 16), joinTime(14, 5));
    }

    void addUser(const std::string& name) {
        FileManager& users = db->users();
        users.prime();
        users.record().setText(users.record().field("U_:NAME"), name);
        users.record().setText(users.record().field("U_:PASSWORD"), "Jjh Tuathvwq");
        ASSERT_EQ(users.insert(), FileLevel::Ok);
    }

    MainFrame& open(long clipboardSeconds = 0, long idleMinutes = 0) {
        SettingsValues values = store->reload();
        values.clearClipboardSeconds = clipboardSeconds;
        values.idleMinutes = idleMinutes;
        makeFrame(values).show();
        return *frame;
    }

    void secondsPass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(100);
            frame->runTimerDuties();
        }
    }

    template <class T> T* child(const char* name) {
        return frame->findChild<T*>(QString::fromUtf8(name));
    }
};

// Status zone 3 holds the long date and zone 4 the time, with a leading blank for a one-digit
// hour, both from the clock fixed in SetUp. Zone 2 is the monitor zone: it stays empty while the
// monitor is on with nobody registered. After a toggle it changes only once a timer duty has run.
TEST_F(FrameWindowTest, ShowsTheDateTimeAndMonitorInTheStatusBar) {
    MainFrame& f = open();
    EXPECT_EQ(f.windowTitle(), "Varnolt");
    EXPECT_EQ(f.statusZone(3), "Wednesday, December 16, 2026");
    EXPECT_EQ(f.statusZone(4), " 2:05PM");
    EXPECT_EQ(f.statusZone(2), "") << "monitor on with nobody registered";
    f.toggleMonitor();
    secondsPass(1);
    EXPECT_EQ(f.statusZone(2), "Monitor Off");
}

// Three names are registered, but the zone lists only the first two in registration order.
// processEvents lets any queued work from listOpened run before the tick that redraws the zone.
TEST_F(FrameWindowTest, NamesTheFirstTwoOfThreeRegisteredUsers) {
    MainFrame& f = open();
    for (const char* user : {"Anne", "Bob", "Carl"})
        f.monitor().listOpened(user);
    QCoreApplication::processEvents();
    secondsPass(1);
    EXPECT_EQ(f.statusZone(2), "Monitoring Anne, Bob");
}

// The buttons follow insertion order, not alphabetical order, and a long name is cut to its first
// 20 characters, as "Zoe Longname-Abcdefg" shows.
TEST_F(FrameWindowTest, UserButtonsFollowStoredOrderAndStayOffWithoutAPasswordList) {
    addUser("Zoe Longname-Abcdefghijkl");
    addUser("Adam");
    MainFrame& f = open();
    QAction* first = child<QAction>("User1Button");
    QAction* third = child<QAction>("User3Button");
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->text(), "Zoe Longname-Abcdefg");
    EXPECT_EQ(child<QAction>("User2Button")->text(), "Adam");
    EXPECT_FALSE(first->isEnabled()) << "no password list yet";
    EXPECT_FALSE(child<QAction>("PasswordsButton")->isEnabled());
    std::optional<int> opened;
    // The opener gets a 0-based button index, so pressing User2Button passes 1; value_or(-1)
    // records a call made without an index as -1.
    f.setPasswordListOpener([&](std::optional<int> button) { opened = button.value_or(-1); });
    // Installing an opener is what enables the user and password buttons; it enables only as many
    // user buttons as there are users.
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(child<QAction>("PasswordsButton")->isEnabled());
    EXPECT_FALSE(third->isEnabled()) << "there is no third user";
    child<QAction>("User2Button")->trigger();
    EXPECT_EQ(opened, 1);
}

// With clearing set to 10 seconds, the first tick after the clipboard changes shows the full 10.
// Eleven more ticks pass the limit and empty it. Closing the frame then overwrites the clipboard
// with a fixed notice.
TEST_F(FrameWindowTest, ClipboardCountdownAndTheExitOverwrite) {
    MainFrame& f = open(10);
    clipboard.contents = "password";
    secondsPass(1);
    EXPECT_EQ(f.statusZone(2), "10 seconds to clipboard clear");
    secondsPass(11);
    EXPECT_EQ(clipboard.contents, "");
    f.close();
    EXPECT_EQ(clipboard.contents, "Cleared by Varnolt.");
}

// A clearing time of 0 turns both the countdown and the overwrite at exit off, so the text
// survives 30 seconds and the close.
TEST_F(FrameWindowTest, NothingIsWrittenToTheClipboardAtExitWhenClearingIsOff) {
    MainFrame& f = open(0);
    clipboard.contents = "keep me";
    secondsPass(30);
    f.close();
    EXPECT_EQ(clipboard.contents, "keep me");
}

// Runs of blanks shrink to one blank, and the tab and the tilde are dropped: "a  b\tc~d" becomes
// "a bcd". The result also goes back onto the clipboard.
TEST_F(FrameWindowTest, FilterClipboardContents) {
    MainFrame& f = open();
    clipboard.contents = "a  b\tc~d";
    f.filterClipboard();
    EXPECT_EQ(clipboard.contents, "a bcd");
    EXPECT_EQ(f.filteredClipboard(), "a bcd");
}

// With an idle limit of one minute, one tick leaves 59 seconds. While the idle countdown runs, it
// holds zone 2 even though a clipboard countdown is also due. A key event resets it to a full
// minute; 60 further ticks then open the close-down window.
TEST_F(FrameWindowTest, InactivityOpensTheCloseDownWhichClosesTheProgram) {
    MainFrame& f = open(10, 1);
    secondsPass(1);
    EXPECT_EQ(f.statusZone(2), "59 seconds to shutdown");
    clipboard.contents = "pw";
    secondsPass(30);
    EXPECT_EQ(f.statusZone(2), "29 seconds to shutdown") << "never the clipboard countdown";
    QTest::keyClick(&f, Qt::Key_Shift); // a user event restarts the period
    secondsPass(1);
    EXPECT_EQ(f.statusZone(2), "59 seconds to shutdown");
    secondsPass(60);
    auto* closeDown = f.findChild<CloseDownWindow*>();
    ASSERT_NE(closeDown, nullptr);
    EXPECT_EQ(closeDown->windowTitle(), "Automatic Close Down");
    // The close-down window counts on its own tick, not the frame's; eleven of its ticks end the
    // program. processEvents delivers the resulting close before visibility is checked.
    for (int i = 0; i < 11; ++i) {
        clock.advance(100);
        closeDown->tick();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
}

// Sixty-two ticks pass the one-minute limit and open the close-down window.
TEST_F(FrameWindowTest, CancelKeepsTheProgramRunning) {
    MainFrame& f = open(0, 1);
    secondsPass(62);
    auto* closeDown = f.findChild<CloseDownWindow*>();
    ASSERT_NE(closeDown, nullptr);
    QTest::mouseClick(closeDown->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    // The cancelled window is deleted later, so deferred deletions must be flushed before
    // findChild can return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.findChild<CloseDownWindow*>(), nullptr);
    // Thirty more seconds stay under the minute, so no new close-down window appears and the frame
    // stays shown.
    secondsPass(30);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.findChild<CloseDownWindow*>(), nullptr);
}

class OptionsWindowTest : public FrameWindowTest {
protected:
    // Opens the frame with the stored settings and triggers the Options action. The result is null
    // if no options window was created.
    OptionsWindow* openOptions() {
        open();
        child<QAction>("Options")->trigger();
        return frame->findChild<OptionsWindow*>();
    }
};

// Each spin box writes its value under its own object name. The date format choice is stored as
// the code "d18", and the font name comes from the scripted font answer given before the font
// button is pressed. After OK the frame's state is reloaded: VN_CI gives clearClipboardSeconds and
// VN_BS gives groupSize.
TEST_F(OptionsWindowTest, OkWritesTheSettingsAndReloadsThem) {
    OptionsWindow* options = openOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), "Varnolt Options");
    options->findChild<QSpinBox*>("VN_CI")->setValue(15);
    options->findChild<QSpinBox*>("VN_GD")->setValue(22);
    options->findChild<QSpinBox*>("VN_BS")->setValue(12);
    options->findChild<QComboBox*>("DateFormat")->setCurrentText("Windows Default 2");
    ui.answerFont(FontChoice{"Serif", "14", "#112233", "Bold"});
    QTest::mouseClick(options->findChild<QPushButton*>("font"), Qt::LeftButton);
    EXPECT_EQ(options->findChild<QLabel*>("sample")->font().family(), "Serif");
    QTest::mouseClick(options->findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_EQ(store->readNumber("VN_CI"), 15);
    EXPECT_EQ(store->readNumber("VN_GD"), 22);
    EXPECT_EQ(store->read("DateFormat"), "d18");
    EXPECT_EQ(store->read("FontType"), "Serif");
    EXPECT_EQ(state->settings.clearClipboardSeconds, 15);
    EXPECT_EQ(state->settings.groupSize, 12);

    // The closed options window must be deleted first, or findChild could find it instead of the
    // one opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    child<QAction>("Options")->trigger();
    OptionsWindow* again = frame->findChild<OptionsWindow*>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->findChild<QComboBox*>("DateFormat")->currentText(), "Windows Default 2");
}

// Opening fixes stored values. VN_GD 5 is raised to 20 and written back at once, while VN_BS 256
// is shown as 7. A stored 0 for VN_MA shows as checked, and with no date format stored, none is
// selected (index -1).
TEST_F(OptionsWindowTest, CancelWritesNothingAndTheLowSendIntervalIsRaisedOnOpening) {
    store->writeNumber(5, "VN_GD");
    store->writeNumber(256, "VN_BS");
    store->writeNumber(0, "VN_MA");
    OptionsWindow* options = openOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->findChild<QSpinBox*>("VN_GD")->value(), 20);
    EXPECT_EQ(options->findChild<QSpinBox*>("VN_BS")->value(), 7);
    EXPECT_TRUE(options->findChild<QCheckBox*>("VN_MA")->isChecked());
    EXPECT_EQ(store->readNumber("VN_GD"), 20) << "written back on opening";
    EXPECT_EQ(options->findChild<QComboBox*>("DateFormat")->currentIndex(), -1);
    EXPECT_TRUE(options->findChild<QRadioButton*>("EncType0")->isChecked());
    options->findChild<QSpinBox*>("VN_CI")->setValue(99);
    QTest::mouseClick(options->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    // Cancel discards the 99, so VN_CI keeps the stored 0.
    EXPECT_EQ(store->readNumber("VN_CI"), 0);
}

// The window's keys as in a dialog: Return or Enter is OK wherever the focus is (a focused
// button presses itself), Escape is Cancel.
struct OptionsKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* focus; // object name of the control holding the focus
    // Whether the key should leave 17 stored under VN_CI.
    bool saves;
};

// Keypad Enter needs KeypadModifier to arrive as that key. Return on the focused Cancel button
// presses Cancel rather than OK.
const OptionsKey kOptionsKeys[] = {
    {"Return in a number box", Qt::Key_Return, Qt::NoModifier, "VN_CI", true},
    {"Enter in the date format", Qt::Key_Enter, Qt::KeypadModifier, "DateFormat", true},
    {"Return on a check box", Qt::Key_Return, Qt::NoModifier, "VN_MA", true},
    {"Return on Cancel", Qt::Key_Return, Qt::NoModifier, "cancel", false},
    {"Escape in a number box", Qt::Key_Escape, Qt::NoModifier, "VN_CI", false},
    {"Escape on OK", Qt::Key_Escape, Qt::NoModifier, "ok", false},
};

class OptionsKeys : public OptionsWindowTest, public ::testing::WithParamInterface<OptionsKey> {};

// Every key closes the window, and only the cases marked saves store the 17 set just before.
TEST_P(OptionsKeys, WorkAsInADialog) {
    const OptionsKey& c = GetParam();
    OptionsWindow* options = openOptions();
    ASSERT_NE(options, nullptr);
    options->findChild<QSpinBox*>("VN_CI")->setValue(17);
    auto* focus = options->findChild<QWidget*>(c.focus);
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    QTest::keyClick(focus, c.key, c.modifiers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->findChild<OptionsWindow*>(), nullptr) << "the window closed";
    EXPECT_EQ(store->readNumber("VN_CI"), c.saves ? 17 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, OptionsKeys, ::testing::ValuesIn(kOptionsKeys),
                         [](const auto& tested) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so every other character becomes '_', as in
                             // "Return_in_a_number_box". The cast to unsigned char keeps isalnum
                             // defined for bytes above 127.
                             std::string name = tested.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Tiling arranges the child windows inside the main window; it never makes the main window
// bigger, so the size saved on closing still fits the screen.
TEST_F(FrameWindowTest, TileKeepsTheMainWindowOnTheScreen) {
    MainFrame& f = open();
    const QRect screen = f.screen()->availableGeometry();
    // Half the available screen leaves room in which any growth of the frame would show.
    f.resize(screen.width() / 2, screen.height() / 2);
    QCoreApplication::processEvents();
    const QSize before = f.size();
    child<QAction>("Options")->trigger();
    child<QAction>("About")->trigger();
    ASSERT_GE(f.findChildren<QMdiSubWindow*>().size(), 2);
    child<QAction>("Tile")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.size(), before);
    EXPECT_LE(f.frameGeometry().width(), screen.width());
    EXPECT_LE(f.frameGeometry().height(), screen.height());
    // Every child window starts inside the area, each in its own place.
    const QRect area = f.documentArea()->viewport()->rect();
    std::set<std::pair<int, int>> corners;
    for (QMdiSubWindow* window : f.documentArea()->subWindowList()) {
        EXPECT_TRUE(area.contains(window->geometry().topLeft()));
        corners.insert({window->x(), window->y()});
    }
    EXPECT_EQ(corners.size(), f.documentArea()->subWindowList().size());
    f.close();
    // Closing saves the frame size under "Main"; the saved width must equal the width before
    // tiling.
    const std::string width = state->positions.value("Main", "Width");
    EXPECT_EQ(width, std::to_string(before.width()));
}

} // namespace
} // namespace vn
