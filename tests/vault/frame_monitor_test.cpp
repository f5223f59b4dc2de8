// The main window driving the send engine: its timer and notices run while a send waits.
#include "frame_fixture.h"
#include "send/monitor/VaultMonitor.h"
#include "support/QtApplicationEnvironment.h"

#include <QCoreApplication>

namespace vn {
namespace {

// A fake clock whose waits let the main window's timer run, as the event loop does while a
// send pauses between its groups.
class TickingClock : public FakeClock {
public:
    using FakeClock::FakeClock;
    void wait(long hundredths) override {
        FakeClock::wait(hundredths);
        if (onWait)
            onWait();
    }
    std::function<void()> onWait;
};

class FrameMonitorTest : public test::FrameFolder {
protected:
    MainFrame& makeTickingFrame() {
        SettingsValues values = store->reload();
        values.monitorAtStart = false;
        state = std::make_unique<VaultState>(ui, ticking, clipboard, shell, messages, halt, driver,
                                             *db, *settingsTable, *store, values);
        frame = std::make_unique<MainFrame>(*state, desktop);
        return *frame;
    }

    TickingClock ticking{dayNumber(2026, 12, 13), joinTime(10, 30)};
};

TEST_F(FrameMonitorTest, SendWithTheMonitorOffTypesTheEntryOnceWhileTheTimerTicks) {
    MainFrame& f = makeTickingFrame();
    ASSERT_FALSE(f.monitor().monitorOn());
    const WindowHandle bank = desktop.addWindow("Bank");
    int ticks = 0;
    ticking.onWait = [&] {
        ++ticks;
        f.runTimerDuties();
    };
    std::string name = "bob";
    std::string password = "x1";
    SendSource source;
    source.windowTitle = "Bank";
    source.sendText = "[Name][Tab][Password][Enter]";
    source.fields.name = name;
    source.fields.password = password;
    f.monitor().queueOnDemand(source); // what the list's Send does
    QCoreApplication::processEvents(); // the send-now notice
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(desktop.window(bank).received, "bob\tx1\n");
    EXPECT_TRUE(f.monitor().queue().empty());
    f.runTimerDuties();
    EXPECT_EQ(desktop.window(bank).received, "bob\tx1\n");
    ticking.onWait = {};
}

} // namespace
} // namespace vn
