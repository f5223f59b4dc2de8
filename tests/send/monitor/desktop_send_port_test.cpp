// The monitor working on the fake desktop through the real locator and keystroke sender.
#include "MonitorFakes.h"
#include "send/desktop/FakeDesktop.h"
#include "send/monitor/DesktopSendPort.h"
#include "send/monitor/VaultMonitor.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using namespace testing_support;

// Counts how often the whole window list is taken.
class CountingDesktop : public FakeDesktop {
public:
    std::vector<WindowInfo> topLevelWindows() override {
        ++listings;
        return FakeDesktop::topLevelWindows();
    }
    int listings = 0;
};

class DesktopMonitorTest : public ::testing::Test {
protected:
    DesktopMonitorTest()
        : clock(desktop, dayNumber(2026, 12, 13), at(10, 0)),
          port(desktop, clock, Activation::RestoreAndRaise,
               [] {
                   return NormalPacing{7, 25};
               },
               {}) {}

    CountingDesktop desktop;
    FakeDesktopClock clock;
    DesktopSendPort port;
    ScriptedUserInterface ui;
    FakeEntrySource entries;
    RecordingNotices notices;
    VaultMonitor monitor{{port, clock, ui, {}}, notices, entries, true};
};

TEST_F(DesktopMonitorTest, AMonitoredLoginIsTypedIntoItsWindowWhenItAppears) {
    std::string name = "bob";
    std::string password = "x1";
    MonitoredEntrySource::Loaded loaded;
    loaded.source.windowTitle = "*Bank";
    loaded.source.windowContents = "Sign in";
    loaded.source.sendText = "[Name][Tab][Password][Enter]";
    loaded.source.doNotRepeatSeconds = 0;
    loaded.source.fields.name = name;
    loaded.source.fields.password = password;
    entries.byUser["anne"].push_back(loaded);
    monitor.listOpened("anne");
    monitor.onRegisterChanged();

    const WindowHandle other = desktop.addWindow("My Bank - news", "browser", {"Headlines"});
    const WindowHandle login = desktop.addWindow("My Bank - login", "browser", {"Sign in"});
    desktop.focus(other);
    monitor.onTimerTick();
    EXPECT_EQ(desktop.window(login).received.substr(0, 3), "bob");
    EXPECT_NE(desktop.window(login).received.find("x1"), std::string::npos);
    EXPECT_TRUE(desktop.window(other).received.empty());
    EXPECT_TRUE(monitor.queue().empty()); // sent once, no repeat
}

TEST_F(DesktopMonitorTest, OnePassListsTheWindowsOnceForAllEntriesThatAreNotSent) {
    for (int i = 0; i < 20; ++i) {
        MonitoredEntrySource::Loaded loaded;
        loaded.source.windowTitle = "Missing " + std::to_string(i);
        loaded.source.sendText = "x";
        entries.byUser["anne"].push_back(loaded);
    }
    monitor.listOpened("anne");
    monitor.onRegisterChanged();
    for (int i = 0; i < 50; ++i)
        desktop.addWindow("Window " + std::to_string(i));
    monitor.onTimerTick();
    EXPECT_EQ(desktop.listings, 1);
}

TEST_F(DesktopMonitorTest, AnOnDemandSendThatCannotTakeTheFocusSaysWhyAndIsDropped) {
    const WindowHandle stubborn = desktop.addWindow("Stubborn");
    desktop.window(stubborn).acceptsFocus = false;
    SendSource source;
    source.windowTitle = "Stubborn";
    source.sendText = "secret";
    source.directSend = true;
    monitor.queueOnDemand(source);
    monitor.onTimerTick();
    EXPECT_TRUE(desktop.window(stubborn).received.empty());
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.last().title, "Cannot Send");
    EXPECT_FALSE(ui.last().text.empty());
    EXPECT_TRUE(monitor.queue().empty());
}

TEST_F(DesktopMonitorTest, TheRestIsNotTypedOnceTheWindowNoLongerFitsTheEntrysTitle) {
    const WindowHandle login = desktop.addWindow("My Bank - login", "browser");
    SendSource source;
    source.windowTitle = "My Bank - login";
    source.sendText = "bob[WAIT=300]secret";
    monitor.queueOnDemand(source);
    desktop.changeDuringNextWait([&] { desktop.window(login).text = "Free prizes"; });
    monitor.onTimerTick();
    EXPECT_EQ(desktop.window(login).received.find("secret"), std::string::npos)
        << desktop.window(login).received;
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_NE(ui.last().text.find("keyboard focus"), std::string::npos) << ui.last().text;
}

TEST(MonitorPassOutcome, AMonitoredEntryThatWasNotTypedStaysDueForTheNextPass) {
    HookedClock clock(dayNumber(2026, 12, 13), at(10, 0));
    FakeSendPort port(clock);
    ScriptedUserInterface ui;
    FakeEntrySource entries;
    RecordingNotices notices;
    VaultMonitor monitor({port, clock, ui, {}}, notices, entries, true);
    entries.addEntry("anne", "Bank", "typed", 0, 30);
    monitor.listOpened("anne");
    monitor.onRegisterChanged();
    port.windows.push_back({1001, "Bank", ""});
    port.nextOutcome = {false, "The window lost the focus."};
    monitor.onTimerTick();
    ASSERT_EQ(monitor.queue().size(), 1u);
    EXPECT_EQ(monitor.queue().entries()[0].dontCheckBefore, at(10, 0)); // not re-armed
    EXPECT_TRUE(ui.shown().empty()); // monitored entries stay quiet
    port.nextOutcome = {};
    monitor.onTimerTick();
    EXPECT_EQ(port.sent.size(), 2u);
    EXPECT_EQ(monitor.queue().entries()[0].dontCheckBefore, at(10, 0) + 3050);
}

} // namespace
} // namespace vn
