// The monitor's options window and the bounds of its settings.
#include "monitor/MonitorOptionsDialog.h"
#include "monitor/MonitorSettings.h"
#include "monitor_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace vn {
namespace {

// The tables trace stored values through the bounds. An interval of 5 becomes 20 at start-up and
// after OK but 25 in the periodic refresh, and 90 passes through both unchanged. For group sizes,
// 0 and 256 are used as 7, while 1, 7 and 12 are kept as they are.
TEST(MonitorSettingsBounds, IntervalAndGroupSize) {
    const std::tuple<long, long, long> intervals[] = {
        // stored, at start-up and after OK, in the periodic refresh
        {0, 20, 25},  {5, 20, 25},  {19, 20, 25}, {20, 20, 25},
        {24, 24, 25}, {25, 25, 25}, {90, 90, 90}};
    for (const auto& [stored, startup, refreshed] : intervals) {
        EXPECT_EQ(monitor_settings::startupInterval(stored), startup) << stored;
        EXPECT_EQ(monitor_settings::refreshInterval(stored), refreshed) << stored;
    }
    const std::pair<long, long> groups[] = {{0, 7}, {1, 1}, {7, 7}, {256, 7}, {12, 12}};
    for (const auto& [stored, used] : groups)
        EXPECT_EQ(monitor_settings::usableGroupSize(stored), used) << stored;
}

// The working settings stand for what the running monitor uses; each dialog reads them on opening
// and updates them on OK.
class MonitorOptionsTest : public test::MonitorFolder {
protected:
    MonitorSettings working;
};

TEST_F(MonitorOptionsTest, TheWindowShowsItsTextsExactly) {
    MonitorOptionsDialog dialog(*store, ui, working);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (const char* text :
         {"Send Interval (1/100ths of a second):", "Maximum Number of Characters per Send Group:",
          "(Normal user/password entry requirements apply)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), "Send to Other Applications");
    EXPECT_EQ(dialog.askOnRestoreBox()->text(),
              "Select user every time the monitor is restored from the tray");
    EXPECT_EQ(dialog.askBeforeMinimiseBox()->text(), "Select user before minimizing on start up");
    EXPECT_EQ(dialog.stayOnTopBox()->text(), "Stay on top when not minimized");
    QStringList buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, QStringList({"&OK", "Cancel"}));
}

// Each dialog lives in its own block, so the second one is made fresh and reads the settings
// again.
TEST_F(MonitorOptionsTest, AnIntervalOf5IsStoredAsEnteredAndRaisedTo20WhenTheWindowOpensAgain) {
    {
        MonitorOptionsDialog dialog(*store, ui, working);
        dialog.sendIntervalBox()->setValue(5);
        dialog.accept();
    }
    // The store keeps the 5 as typed, and only the working copy is raised to 20. Opening the
    // window again shows 20 and writes that raised value back.
    EXPECT_EQ(store->readNumber("VN_GD"), 5);
    EXPECT_EQ(working.sendInterval, 20); // what the normal send uses
    MonitorOptionsDialog again(*store, ui, working);
    EXPECT_EQ(again.sendIntervalBox()->value(), 20);
    EXPECT_EQ(store->readNumber("VN_GD"), 20);
}

TEST_F(MonitorOptionsTest, AGroupSizeOf0IsUsedAs7) {
    {
        MonitorOptionsDialog dialog(*store, ui, working);
        dialog.groupSizeBox()->setValue(0);
        dialog.accept();
    }
    // As with the interval, the store holds the 0 as entered until the next opening, which shows 7
    // and stores 7.
    EXPECT_EQ(store->readNumber("VN_BS"), 0);
    EXPECT_EQ(working.groupSize, 7);
    MonitorOptionsDialog again(*store, ui, working);
    EXPECT_EQ(again.groupSizeBox()->value(), 7);
    EXPECT_EQ(store->readNumber("VN_BS"), 7);
}

TEST_F(MonitorOptionsTest, OkStoresOnlyTheMonitorsOwnOptionsAndCancelNothing) {
    // VN_CI is not one of the options this window handles. It must still read "3" after OK, which
    // shows that OK writes only the monitor's own keys.
    store->write("3", "VN_CI");
    {
        MonitorOptionsDialog dialog(*store, ui, working);
        dialog.askOnRestoreBox()->setChecked(true);
        dialog.askBeforeMinimiseBox()->setChecked(true);
        // Cancel must leave both the working settings and the store as they were, even though
        // boxes were ticked.
        dialog.reject();
    }
    EXPECT_FALSE(working.askOnRestore);
    EXPECT_EQ(store->readNumber("VN_ASK"), 0);
    {
        MonitorOptionsDialog dialog(*store, ui, working);
        dialog.askOnRestoreBox()->setChecked(true);
        dialog.askBeforeMinimiseBox()->setChecked(true);
        dialog.stayOnTopBox()->setChecked(true);
        dialog.accept();
    }
    EXPECT_TRUE(working.askOnRestore && working.askBeforeMinimise && working.stayOnTop);
    EXPECT_EQ(store->readNumber("VN_ASK"), 1);
    EXPECT_EQ(store->readNumber("VN_ASKIMM"), 1);
    EXPECT_EQ(store->readNumber("VN_SOT"), 1);
    EXPECT_EQ(store->read("VN_CI"), "3");
    // Setting stay-on-top tells nothing.
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(MonitorOptionsTest, ClearingStayOnTopShowsTheInformation) {
    // The option starts on, so clearing the box is a change from on to off; that change alone
    // brings up the one message.
    working.stayOnTop = true;
    MonitorOptionsDialog dialog(*store, ui, working);
    dialog.stayOnTopBox()->setChecked(false);
    dialog.accept();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "Information");
    EXPECT_EQ(ui.last().text, "The removal of the \"Stay On Top\" attribute will not take effect "
                              "until your next Varnolt Monitor session.");
}

TEST_F(MonitorOptionsTest, StayOnTopTakesEffectAtOnceWhenTheWindowIsShown) {
    addUser("Alice");
    MonitorWindow& w = startWindow();
    // The double-click brings the window up from the tray, so its Options button can be reached
    // and the window is visible before the flag changes.
    tray.onDoubleClick();
    ASSERT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The click runs the options window modally, so the handler reaches it through withModal's
    // polling timer and accepts it from inside.
    const bool opened = withModal(
        [](QWidget* modal) {
            auto* dialog = qobject_cast<MonitorOptionsDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->stayOnTopBox()->setChecked(true);
            dialog->accept();
        },
        [&] { w.button("&Options")->click(); });
    EXPECT_TRUE(opened);
    // Qt hides a widget when its window flags change, so isVisible checks that the window was
    // shown again after the flag was set.
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
}

} // namespace
} // namespace vn
