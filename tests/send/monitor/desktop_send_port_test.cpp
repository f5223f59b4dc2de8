// The monitor working on the fake desktop through the real locator and keystroke sender.
#include "MonitorFakes.h"
#include "send/desktop/FakeDesktop.h"
#include "send/monitor/DesktopSendPort.h"
#include "send/monitor/DueRule.h"
#include "send/monitor/VaultMonitor.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vn {
namespace {

using namespace testing_support;

// Counts how often the whole window list is taken.
class CountingDesktop : public FakeDesktop {
public:
    // Counts each full listing so a test can check how often a pass takes the window list.
    std::vector<WindowInfo> topLevelWindows() override {
        ++listings;
        return FakeDesktop::topLevelWindows();
    }
    int listings = 0;
};

class DesktopMonitorTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so desktop and clock already exist when port takes
    // them, and monitor, declared last, gets the port, clock and ui.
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
    // Opening the user's list and announcing a register change come before the first tick here, so
    // the monitor has anne's entries when it looks for windows.
    monitor.listOpened("anne");
    monitor.onRegisterChanged();

    // The news window also matches "*Bank" and has the focus, but it lacks "Sign in", so only the
    // login window may be typed into.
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
    // Twenty entries find no window among 50, yet the pass takes the window list only once.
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
    // A failed on-demand send is reported under "Cannot Send" and dropped rather than kept for
    // another try.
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
    // The title changes during the WAIT=300 step, so the check made before "secret" is typed finds
    // a window that no longer fits the entry's title.
    desktop.changeDuringNextWait([&] { desktop.window(login).text = "Free prizes"; });
    monitor.onTimerTick();
    EXPECT_EQ(desktop.window(login).received.find("secret"), std::string::npos)
        << desktop.window(login).received;
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_NE(ui.last().text.find("keyboard focus"), std::string::npos) << ui.last().text;
}

TEST(MonitorPassOutcome, AMonitoredEntryThatWasNotTypedStaysDueForTheNextPass) {
    // Uses the plain fakes instead of the desktop, so the send's outcome can be scripted directly.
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
    const long today = clock.today();
    // Not re-armed by its interval: it only rests a moment before the next try.
    EXPECT_EQ(monitor.queue().entries()[0].dontCheckBefore,
              momentOf(today, at(10, 0)) + retryDelay(1));
    EXPECT_TRUE(ui.shown().empty()); // monitored entries stay quiet
    port.nextOutcome = {};
    // Two seconds later the rest of retryDelay(1) = 200 hundredths has passed, so the entry is
    // tried again.
    clock.set(today, at(10, 0, 2));
    monitor.onTimerTick();
    EXPECT_EQ(port.sent.size(), 2u);
    // After the successful send the entry waits out its 30-second interval: 3050 is 3000
    // hundredths plus 50.
    EXPECT_EQ(monitor.queue().entries()[0].dontCheckBefore, momentOf(today, at(10, 0, 2)) + 3050);
}

TEST_F(DesktopMonitorTest, AWindowThatNeverTakesTheFocusIsTriedLessAndLessOften) {
    const WindowHandle stubborn = desktop.addWindow("Stubborn");
    desktop.window(stubborn).acceptsFocus = false;
    std::string name = "bob";
    MonitoredEntrySource::Loaded loaded;
    loaded.source.windowTitle = "Stubborn";
    loaded.source.sendText = "[Name]";
    loaded.source.doNotRepeatSeconds = 600;
    loaded.source.fields.name = name;
    entries.byUser["anne"].push_back(loaded);
    monitor.listOpened("anne");
    monitor.onRegisterChanged();

    // Counts activation events, so each try shows up as one more activation.
    const auto activations = [this] {
        return std::count_if(
            desktop.events().begin(), desktop.events().end(),
            [](const DesktopEvent& e) { return e.kind == DesktopEvent::Kind::Activate; });
    };
    // One tick a second, as the main window's timer does; note when a try was made.
    const auto triesUntil = [&](long end) {
        // Ticks once every 100 hundredths up to end and records each try as whole seconds after
        // 10:00.
        std::vector<long> tries;
        while (clock.timeOfDay() <= end) {
            const auto before = activations();
            monitor.onTimerTick();
            if (activations() != before)
                tries.push_back((clock.timeOfDay() - at(10, 0)) / 100);
            clock.advance(100);
        }
        return tries;
    };
    // The gaps 2, 4, 8, 16, 30, 30, 30 seconds follow retryDelay for one to seven failures: 200,
    // 400, 800, 1600, then 3000 from then on.
    EXPECT_EQ(triesUntil(at(10, 2)), (std::vector<long>{0, 2, 6, 14, 30, 60, 90, 120}));
    EXPECT_TRUE(desktop.window(stubborn).received.empty());
    EXPECT_TRUE(ui.shown().empty());

    // Once it takes the focus it is typed at the next try, and the rests start again from the
    // shortest after a later failure.
    desktop.window(stubborn).acceptsFocus = true;
    // The try due 30 seconds after the one at 120 comes at 150 and now succeeds.
    EXPECT_EQ(triesUntil(at(10, 2, 30)), std::vector<long>{150});
    EXPECT_EQ(desktop.window(stubborn).received, "bob");
    ASSERT_EQ(monitor.queue().size(), 1u);
    desktop.window(stubborn).acceptsFocus = false;
    desktop.focus(0);                     // the person clicked elsewhere
    clock.set(clock.today(), at(10, 15)); // its interval has passed
    // At 900 seconds the interval allows a try, which fails, and the rest starts again from 2
    // seconds, so the next try is at 902.
    EXPECT_EQ(triesUntil(at(10, 15, 5)), (std::vector<long>{900, 902}));
}

// No failures means no rest; the rest doubles from 200 hundredths and is held at 3000 from five
// failures on, so 5 gives 3000 rather than 3200.
TEST(RetryDelay, GrowsFromTwoSecondsToAHalfMinute) {
    const std::pair<int, long> cases[] = {{0, 0},    {1, 200},   {2, 400},
                                          {3, 800},  {4, 1600},  {5, 3000},
                                          {6, 3000}, {40, 3000}, {1000000, 3000}};
    for (const auto& [failures, delay] : cases)
        EXPECT_EQ(retryDelay(failures), delay) << failures;
}

} // namespace
} // namespace vn
