/*
 * Drives VaultMonitor and MonitorProgramQueue with a fake send port, a hand-moved clock, scripted
 * dialogs and recorded notices. The tests check when queued entries become due, which window
 * receives the typed text, and what stays queued. Times of day are in hundredths of a second;
 * clock.set and clock.advance move the fake time, and each onTimerTick runs one pass as the main
 * window's timer would. Each register change here is followed by a call to onRegisterChanged,
 * which loads or unloads the affected users. The second fixture uses the clock's onWait hook to
 * alter the windows during the monitor program's wait between finding a window and typing.
 */
#include "MonitorFakes.h"
#include "send/monitor/MonitorProgramQueue.h"
#include "send/monitor/VaultMonitor.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using namespace testing_support;

// Two distinct fake window handles, so port.sent and port.activated show which window got the
// text.
constexpr WindowHandle kBank = 1001;
constexpr WindowHandle kMail = 1002;

// The vault's monitor with one registered user and a clock that the test moves.
class VaultMonitorTest : public ::testing::Test {
protected:
    // The clock starts at noon of a fixed day, and port is built on clock, which is why clock is
    // declared before port below.
    VaultMonitorTest() : clock(dayNumber(2026, 12, 13), at(12, 0)), port(clock) {}

    // Bundles the port, clock and dialogs with a callback that counts its calls in eventRuns; the
    // vault monitor is built from this bundle.
    MonitorPass::Services services() {
        return {port, clock, ui, [this] {
                    ++eventRuns;
                }};
    }

    // One tick a second from now until the end time, as the main window's timer does.
    void tickUntil(long end) {
        // Advances one second before each tick, so the first tick lands a second after the current
        // time and the last one at or just past end; if the clock is already at or past end, no
        // tick runs. Only the time of day is compared.
        while (clock.timeOfDay() < end) {
            clock.advance(100);
            monitor.onTimerTick();
        }
    }

    // Pairs the opening with the register handler, so the user's entries are in the queue before
    // the test ticks.
    void openList(const std::string& user) {
        monitor.listOpened(user);
        monitor.onRegisterChanged();
    }

    HookedClock clock;
    FakeSendPort port;
    ScriptedUserInterface ui;
    FakeEntrySource entries;
    RecordingNotices notices;
    int eventRuns = 0;
    // Declared last because members initialise in declaration order and services() reads port,
    // clock and ui; the final true starts the monitor switched on.
    VaultMonitor monitor{services(), notices, entries, true};
};

TEST_F(VaultMonitorTest, AnEntryWithoutRepeatIsTypedOnceWhenItsWindowShowsUp) {
    // The two numbers after the text are the seconds to wait and the repeat interval in seconds,
    // here both 0.
    entries.addEntry("anne", "Bank", "anne-login", 0, 0);
    openList("anne");
    tickUntil(at(12, 0, 5));
    EXPECT_TRUE(port.sent.empty()); // no window yet
    port.windows.push_back({kBank, "Bank", ""});
    tickUntil(at(12, 0, 10));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].window, kBank);
    EXPECT_EQ(port.sent[0].text, "anne-login");
    EXPECT_EQ(port.activated, std::vector<WindowHandle>{kBank});
    // With no repeat interval the sent entry leaves the queue, so the five minutes of ticks that
    // follow type nothing more.
    EXPECT_TRUE(monitor.queue().empty());
    tickUntil(at(12, 5));
    EXPECT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(monitor.indicator(), " ");
}

TEST_F(VaultMonitorTest, AnEntryWithAThirtySecondIntervalIsTypedAgainAfterThirtyAndAHalf) {
    entries.addEntry("anne", "Bank", "again", 0, 30);
    port.windows.push_back({kBank, "Bank", ""});
    openList("anne");
    // "*" marks a non-empty queue; the blank indicator in the previous test marks an empty one.
    EXPECT_EQ(monitor.indicator(), "*");
    monitor.onTimerTick();
    ASSERT_EQ(port.sent.size(), 1u);
    const long first = port.sent[0].at;
    ASSERT_EQ(monitor.queue().entries().size(), 1u);
    // The next check is due 30.5 seconds after the send: the 30-second interval is 3000
    // hundredths, plus 50 more, so first + 3050.
    EXPECT_EQ(monitor.queue().entries()[0].dontCheckBefore, momentOf(clock.today(), first) + 3050);
    // One hundredth before the due moment the entry is still held back; at exactly first + 3050 it
    // is typed again.
    clock.set(clock.today(), first + 3049);
    monitor.onTimerTick();
    EXPECT_EQ(port.sent.size(), 1u);
    clock.set(clock.today(), first + 3050);
    monitor.onTimerTick();
    ASSERT_EQ(port.sent.size(), 2u);
    EXPECT_EQ(port.sent[1].at - first, 3050);
}

TEST_F(VaultMonitorTest, OnDemandSendJustBeforeMidnightWaitsItsSecondsIntoTheNewDay) {
    // An on-demand send at 23:59:58 that waits 5 seconds is due at 00:00:03 of the next day, so
    // the day number must roll over along with the time.
    const long today = clock.today();
    clock.set(today, at(23, 59, 58));
    port.windows.push_back({kMail, "Mail", "Inbox"});
    std::string name = "bob";
    SendSource source;
    source.windowTitle = "Mail";
    source.windowContents = "Inbox";
    source.sendText = "[Name][Enter]";
    source.secondsToWait = 5;
    source.fields.name = name;
    monitor.queueOnDemand(source);
    // With the monitor on, queueing only asks for a minimise; the send itself waits for a timer
    // tick.
    EXPECT_EQ(notices.posted, std::vector<std::string>{"minimise"}); // monitor is on
    monitor.onTimerTick();
    // 0:00:02.99 is one hundredth short of the due moment.
    clock.set(today + 1, at(0, 0, 2, 99));
    monitor.onTimerTick();
    EXPECT_TRUE(port.sent.empty()); // its program gets the five seconds it asked for
    clock.set(today + 1, at(0, 0, 3));
    monitor.onTimerTick();
    ASSERT_EQ(port.sent.size(), 1u);
    // [Name] came from source.fields.name, and the window was matched on its contents as well as
    // its title.
    EXPECT_EQ(port.sent[0].text, "bob[Enter]");
    EXPECT_EQ(port.lastContents, "Inbox");
    EXPECT_TRUE(monitor.queue().empty());
}

TEST_F(VaultMonitorTest, AnIntervalThatEndsAfterMidnightIsWaitedOutAcrossIt) {
    struct Case {
        const char* what;
        long sentAt;
        long intervalSeconds;
    };
    // Each case sends at sentAt and then waits the interval plus half a second. Ten in the morning
    // plus 14 hours ends at 00:00:00.50 of the next day, half past ten plus an hour ends at
    // 23:30:00.50 the same day, and two days crosses two midnights.
    const Case cases[] = {
        {"fourteen hours from ten in the morning", at(10, 0), 14 * 3600},
        {"an hour from half past ten in the evening", at(22, 30), 3600},
        {"two days", at(12, 0), 2 * 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long day = dayNumber(2026, 12, 13);
        // Each pass resets the clock, sends, entries and windows, and unloads the user at its end,
        // so no case sees another's queue.
        clock.set(day, c.sentAt);
        port.sent.clear();
        monitor.onEmptyQueueNotice();
        entries.byUser.clear();
        entries.addEntry("anne", "Bank", "daily", 0, c.intervalSeconds);
        port.windows = {{kBank, "Bank", ""}};
        openList("anne");
        monitor.onTimerTick();
        ASSERT_EQ(port.sent.size(), 1u);
        // A minute of ticks: the window stays open, and nothing is typed again.
        tickUntil(c.sentAt + 6000);
        EXPECT_EQ(port.sent.size(), 1u);
        // The due moment as an absolute count of hundredths: day * kHundredthsPerDay + send time +
        // 50 + interval * 100. For ten o'clock plus 14 hours that is day * kHundredthsPerDay +
        // 3,600,000 + 50 + 5,040,000, which is 50 hundredths into the next day.
        const long long due = static_cast<long long>(day) * kHundredthsPerDay + c.sentAt + 50 +
                              c.intervalSeconds * 100LL;
        // Splitting due - 1 back into a day number and a time of day sets the clock one hundredth
        // early, where nothing may be typed; advancing by 1 then reaches the due moment itself.
        clock.set(static_cast<long>((due - 1) / kHundredthsPerDay),
                  static_cast<long>((due - 1) % kHundredthsPerDay));
        monitor.onTimerTick();
        EXPECT_EQ(port.sent.size(), 1u);
        clock.advance(1);
        monitor.onTimerTick();
        EXPECT_EQ(port.sent.size(), 2u);
        // Unloading anne here takes her entry out of the queue before the next case adds it
        // afresh.
        monitor.listClosed("anne");
        monitor.onRegisterChanged();
    }
}

TEST_F(VaultMonitorTest, AnOnDemandSendOutlivesTheLastListClosing) {
    entries.addEntry("anne", "Bank", "monitored", 0, 30);
    openList("anne");
    std::string name = "mail-user";
    SendSource source;
    source.windowTitle = "Mail";
    source.sendText = "[Name]";
    source.secondsToWait = 3; // its program is still starting
    source.fields.name = name;
    monitor.queueOnDemand(source);
    // Closing anne's last list removes her monitored entry, but the on-demand entry, marked
    // immediate, stays.
    monitor.listClosed("anne");
    monitor.onRegisterChanged();
    ASSERT_EQ(monitor.queue().size(), 1u);
    EXPECT_TRUE(monitor.queue().entries()[0].immediate);
    port.windows.push_back({kMail, "Mail", ""});
    port.windows.push_back({kBank, "Bank", ""});
    // Mail gets the text once its three seconds have passed, and Bank gets nothing because its
    // entry left with anne's list.
    tickUntil(at(12, 0, 5));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].window, kMail);
    EXPECT_EQ(port.sent[0].text, "mail-user");
    EXPECT_TRUE(monitor.queue().empty());
}

TEST_F(VaultMonitorTest, AMonitoredEntryLoadedAt2359WithTwoMinutesWaitWaitsUntilAfter0001) {
    clock.set(clock.today(), at(23, 59));
    port.windows.push_back({kBank, "Bank", ""});
    // A two-minute wait loaded at 23:59 makes the entry due at 00:01 of the next day.
    entries.addEntry("anne", "Bank", "late", 120, 0);
    openList("anne");
    for (long t : {at(23, 59, 30), at(23, 59, 59, 99)}) {
        clock.set(clock.today(), t);
        monitor.onTimerTick();
    }
    const long nextDay = clock.today() + 1;
    for (long t : {at(0, 0, 30), at(0, 0, 59, 99)}) {
        clock.set(nextDay, t);
        monitor.onTimerTick();
    }
    // None of the four ticks before 00:01, on either side of midnight, looked for a window.
    EXPECT_EQ(port.finds, 0); // not even examined
    // 00:00:59.99 plus one hundredth is exactly 00:01, so this tick sends.
    clock.advance(1);
    monitor.onTimerTick();
    EXPECT_EQ(port.sent.size(), 1u);
}

TEST_F(VaultMonitorTest, WithTheMonitorOffAnOnDemandSendIsDeliveredAndMonitoredEntriesDropped) {
    entries.addEntry("anne", "Bank", "monitored", 0, 30);
    port.windows.push_back({kBank, "Bank", ""});
    port.windows.push_back({kMail, "Mail", ""});
    openList("anne");
    monitor.setMonitor(false);
    EXPECT_EQ(monitor.statusText(), "Monitor Off");
    EXPECT_TRUE(monitor.queue().empty()); // switching off empties the queue
    // The list loads its user again meanwhile (an entry was saved).
    monitor.monitoredEntrySaved("anne");
    monitor.onRegisterChanged();
    // A reload while the monitor is off still queues the entry, but the tick below runs no pass
    // over it.
    EXPECT_EQ(monitor.queue().size(), 1u);
    monitor.onTimerTick();
    EXPECT_TRUE(port.sent.empty()); // monitor off: no pass

    std::string name = "mail-user";
    SendSource source;
    source.windowTitle = "Mail";
    source.sendText = "[Name]";
    source.fields.name = name;
    notices.posted.clear();
    monitor.queueOnDemand(source);
    // With the monitor off, queueing an on-demand send posts send-now before minimise, and
    // handling send-now runs a single pass.
    EXPECT_EQ(notices.posted, (std::vector<std::string>{"send-now", "minimise"}));
    monitor.onSendNowNotice();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].window, kMail);
    EXPECT_TRUE(monitor.queue().empty()); // the monitored entry was dropped by that pass
}

TEST_F(VaultMonitorTest, OnDemandSendToAMissingWindowSaysSoAndIsDropped) {
    SendSource source;
    // The title's trailing blanks are trimmed before the message quotes it; the entry is then
    // dropped without typing.
    source.windowTitle = "Nowhere   ";
    source.sendText = "x";
    monitor.queueOnDemand(source);
    monitor.onTimerTick();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "Cannot Send");
    EXPECT_EQ(ui.last().text, "The associated window does not exist (Nowhere).");
    EXPECT_EQ(ui.last().buttons, ButtonOk);
    EXPECT_TRUE(monitor.queue().empty());
    EXPECT_TRUE(port.sent.empty());
}

TEST_F(VaultMonitorTest, ABlankTitleTypesIntoThisProgramsFocusWindow) {
    // With no title the text goes to the window this program has focused, so no search runs and
    // finds stays 0.
    port.ownFocus = 77;
    SendSource source;
    source.sendText = "here";
    monitor.queueOnDemand(source);
    monitor.onTimerTick();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].window, 77u);
    EXPECT_EQ(port.finds, 0);
}

TEST_F(VaultMonitorTest, SwitchingTheMonitorOffAndOnReloadsEveryRegisteredUser) {
    entries.addEntry("anne", "Bank", "a", 0, 30);
    entries.addEntry("bob", "Mail", "b", 0, 30);
    openList("anne");
    openList("bob");
    // The status names every monitored user, in order and separated by commas.
    EXPECT_EQ(monitor.statusText(), "Monitoring anne, bob");
    EXPECT_EQ(entries.loads["anne"], 1);
    monitor.setMonitor(false);
    monitor.setMonitor(true);
    // Switching back on posts a register notice; only when it is handled are both users loaded a
    // second time and their entries queued again.
    EXPECT_EQ(notices.posted.back(), "register");
    monitor.onRegisterChanged();
    EXPECT_EQ(entries.loads["anne"], 2);
    EXPECT_EQ(entries.loads["bob"], 2);
    EXPECT_EQ(monitor.queue().size(), 2u);
}

TEST_F(VaultMonitorTest, ClosingTheLastListUnloadsTheUserAndAnEmptyRegisterEmptiesTheQueue) {
    entries.addEntry("anne", "Bank", "a", 0, 30);
    entries.addEntry("bob", "Mail", "b", 0, 30);
    openList("anne");
    openList("bob");
    // Closing bob's only list drops his entry and his name from the status, leaving anne's.
    monitor.listClosed("bob");
    monitor.onRegisterChanged();
    ASSERT_EQ(monitor.queue().size(), 1u);
    EXPECT_EQ(monitor.queue().entries()[0].user, "anne");
    EXPECT_EQ(monitor.statusText(), "Monitoring anne");
    monitor.listClosed("anne");
    monitor.onRegisterChanged();
    EXPECT_TRUE(monitor.queue().empty());
    // After the last list closes, the register holds no lists either.
    EXPECT_TRUE(monitor.openLists().empty());
}

TEST_F(VaultMonitorTest, AnEntryThatCannotBeDecipheredIsReportedAndQueuedAllTheSame) {
    entries.addEntry("anne", "Bank", "a", 0, 30);
    entries.byUser["anne"][0].decryptFailed = true;
    // The message title is the window title plus " service", and the text quotes the error with
    // its blanks trimmed, followed by its number.
    entries.byUser["anne"][0].cipherError = "_LPC_DecryptBuf   ";
    entries.byUser["anne"][0].cipherErrorNumber = 3;
    openList("anne");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.last().title, "Bank service");
    EXPECT_EQ(ui.last().text, "Error decrypting for this service.\n_LPC_DecryptBuf 3.");
    // The failure is shown once but the entry is queued all the same.
    EXPECT_EQ(monitor.queue().size(), 1u);
}

// The monitor program waits the entry's seconds between finding its window and typing.
class MonitorProgramTest : public ::testing::Test {
protected:
    MonitorProgramTest() : clock(dayNumber(2026, 12, 13), at(9, 0)), port(clock) {}

    HookedClock clock;
    FakeSendPort port;
    ScriptedUserInterface ui;
    FakeEntrySource entries;
    // The program gets an empty callback, where the vault fixture passes one that counts events.
    MonitorProgramQueue program{{port, clock, ui, {}}, entries};
};

TEST_F(MonitorProgramTest, TypesFiveSecondsAfterFindingTheWindowIfItIsStillTheFirstMatch) {
    entries.addEntry("anne", "Bank", "typed", 5, 0);
    program.reload("anne");
    port.windows.push_back({kBank, "Bank", ""});
    // Reloading at 9:00 makes the entry due at 9:00:05. The window is found then, the five-second
    // wait runs on the clock, and the text goes at 9:00:10.
    clock.set(clock.today(), at(9, 0, 5));
    program.onTimerTick();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].at, at(9, 0, 10));
    EXPECT_EQ(port.lastContents, ""); // found again by title alone
}

TEST_F(MonitorProgramTest, TheWaitBetweenFindingAndTypingRunsAcrossMidnight) {
    entries.addEntry("anne", "Bank", "typed", 5, 0);
    const long today = clock.today();
    clock.set(today, at(23, 59, 50));
    // Loaded at 23:59:50, the entry is due at 23:59:55. It is found at 23:59:58, held for five
    // seconds, and typed at 00:00:03 with the day number advanced.
    program.reload("anne");
    port.windows.push_back({kBank, "Bank", ""});
    clock.set(today, at(23, 59, 58));
    program.onTimerTick();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].at, at(0, 0, 3));
    EXPECT_EQ(clock.today(), today + 1);
}

TEST_F(MonitorProgramTest, AWindowThatChangesDuringTheWaitIsNotTypedInto) {
    entries.addEntry("anne", "Bank", "typed", 5, 0);
    program.reload("anne");
    port.windows.push_back({kBank, "Bank", ""});
    // Fires during the wait and swaps in a different handle with the same title, so the first
    // match after the wait is no longer the window that was found.
    clock.onWait = [this] {
        port.windows = {{kMail, "Bank", ""}};
    };
    clock.set(clock.today(), at(9, 0, 5));
    program.onTimerTick();
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(program.queue().size(), 1u); // stays for a later pass
}

TEST_F(MonitorProgramTest, TheSwitchKeepsTheQueueAndReloadReplacesIt) {
    entries.addEntry("anne", "Bank", "a", 0, 10);
    entries.addEntry("bob", "Mail", "b", 0, 10);
    program.reload("anne");
    // Switching this program off keeps its queue, unlike the vault; it only stops the passes.
    program.setMonitor(false);
    port.windows.push_back({kBank, "Bank", ""});
    program.onTimerTick();
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(program.queue().size(), 1u);
    // Reloading for bob replaces anne's entry rather than adding to it.
    program.reload("bob");
    ASSERT_EQ(program.queue().size(), 1u);
    EXPECT_EQ(program.queue().entries()[0].user, "bob");
}

} // namespace
} // namespace vn
