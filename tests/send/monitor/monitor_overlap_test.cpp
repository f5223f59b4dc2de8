// Passes that would overlap: the waits of a send let the main window's timer and notices run.
#include "MonitorFakes.h"
#include "send/desktop/FakeDesktop.h"
#include "send/monitor/DesktopSendPort.h"
#include "send/monitor/VaultMonitor.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using namespace testing_support;

// Runs the test's hook on every wait, as the event loop runs the frame's timer during one.
class EventfulClock : public FakeDesktopClock {
public:
    using FakeDesktopClock::FakeDesktopClock;
    // Runs the hook after the base wait. m_inHook stops waits made inside the hook, such as a tick
    // that sends, from calling the hook again.
    void wait(long hundredths) override {
        FakeDesktopClock::wait(hundredths);
        if (onWait && !m_inHook) {
            m_inHook = true;
            onWait();
            m_inHook = false;
        }
    }
    std::function<void()> onWait;

private:
    bool m_inHook = false;
};

class MonitorOverlapTest : public ::testing::Test {
protected:
    MonitorOverlapTest()
        : clock(desktop, dayNumber(2026, 12, 13), at(10, 0)),
          port(desktop, clock, Activation::RestoreAndRaise,
               [] {
                   return NormalPacing{7, 25};
               },
               {}) {}

    // The template comes out as name, tab, password, newline in the target window, as the expected
    // received text shows.
    void queueLogin(const std::string& title, std::string& name, std::string& password) {
        SendSource source;
        source.windowTitle = title;
        source.sendText = "[Name][Tab][Password][Enter]";
        source.fields.name = name;
        source.fields.password = password;
        monitor.queueOnDemand(source);
    }

    FakeDesktop desktop;
    EventfulClock clock;
    DesktopSendPort port;
    ScriptedUserInterface ui;
    FakeEntrySource entries;
    RecordingNotices notices;
    VaultMonitor monitor{{port, clock, ui, {}}, notices, entries, false};
};

TEST_F(MonitorOverlapTest, TimerTicksDuringASendNowPassDoNotTypeTheEntryAgain) {
    const WindowHandle bank = desktop.addWindow("Bank");
    std::string name = "bob";
    std::string password = "x1";
    queueLogin("Bank", name, password);
    int ticks = 0;
    // Every wait during typing runs a timer pass, as the event loop would.
    clock.onWait = [&] {
        ++ticks;
        monitor.onTimerTick();
    };
    monitor.onSendNowNotice();
    EXPECT_GT(ticks, 0); // the ticks did come while it typed
    EXPECT_EQ(desktop.window(bank).received, "bob\tx1\n");
    // The ticks during the send did not type the entry a second time, and it has left the queue.
    EXPECT_TRUE(monitor.queue().empty());
    monitor.onTimerTick();
    EXPECT_EQ(desktop.window(bank).received, "bob\tx1\n");
}

TEST_F(MonitorOverlapTest, ASendNowNoticeDuringAPassIsServedWhenThePassHasEnded) {
    const WindowHandle bank = desktop.addWindow("Bank");
    const WindowHandle mail = desktop.addWindow("Mail");
    std::string name = "bob";
    std::string password = "x1";
    std::string mailName = "ann";
    std::string mailPassword = "y2";
    queueLogin("Bank", name, password);
    bool queuedSecond = false;
    // The second press arrives in the middle of typing the first login. It must wait until that
    // send ends, and then be served by the same outer call.
    clock.onWait = [&] {
        if (queuedSecond)
            return;
        queuedSecond = true;
        // Send pressed again in a list while the first push is being typed.
        queueLogin("Mail", mailName, mailPassword);
        monitor.onSendNowNotice();
        EXPECT_TRUE(desktop.window(mail).received.empty()); // not in the middle of the first
    };
    monitor.onSendNowNotice();
    EXPECT_TRUE(queuedSecond);
    EXPECT_EQ(desktop.window(bank).received, "bob\tx1\n");
    EXPECT_EQ(desktop.window(mail).received, "ann\ty2\n");
    EXPECT_TRUE(monitor.queue().empty());
}

TEST_F(MonitorOverlapTest, AMonitoredEntryIsTypedOncePerDueTimeWhileTicksArriveDuringItsSend) {
    std::string name = "carol";
    MonitoredEntrySource::Loaded loaded;
    loaded.source.windowTitle = "Shop";
    loaded.source.sendText = "[Name][Enter]";
    // The entry repeats every 30 seconds, so after a send it stays queued with a later due moment.
    loaded.source.doNotRepeatSeconds = 30;
    loaded.source.fields.name = name;
    entries.byUser["anne"].push_back(loaded);
    monitor.setMonitor(true);
    monitor.listOpened("anne");
    monitor.onRegisterChanged();
    // The window appears after loading, so the first pass is the one that finds it.
    const WindowHandle shop = desktop.addWindow("Shop");
    clock.onWait = [&] {
        monitor.onTimerTick();
    };
    monitor.onTimerTick();
    EXPECT_EQ(desktop.window(shop).received, "carol\n");
    ASSERT_EQ(monitor.queue().size(), 1u); // re-armed for its interval
    // The due moment has moved ahead, so a pass straight after does not type the entry again.
    monitor.onTimerTick();
    EXPECT_EQ(desktop.window(shop).received, "carol\n");
}

} // namespace
} // namespace vn
