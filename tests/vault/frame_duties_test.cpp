// The main window's once-a-second duties, driven by a fake clock.
#include "data/settings/SettingsValues.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Clock.h"
#include "vault/frame/ClipboardFilter.h"
#include "vault/frame/CloseDownCountdown.h"
#include "vault/frame/FrameTimerDuties.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// Keeps the clipboard text in memory and counts every setText call, empty text included, so a test
// can tell whether the watch cleared the clipboard and how many times. The second argument of
// setText is ignored.
class MemoryClipboard : public Clipboard {
public:
    std::string text() const override { return contents; }
    void setText(const std::string& text, bool) override {
        contents = text;
        ++writes;
    }
    std::string contents;
    int writes = 0;
};

// The starting day for every fake clock in this file. The midnight tests compare the clock's day
// against kDay and kDay + 1 to tell whether the day rolled over.
constexpr long kDay = 58000;

class ClipboardWatchTest : public ::testing::Test {
protected:
    // Each pass advances the fake clock by 100 hundredths, one second, and then ticks once with a
    // 10-second limit. Only the text of the last tick is kept in last.
    void secondsPass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(100);
            last = watch.tick(10);
        }
    }
    // The watch holds the clipboard and the clock declared above it, so these members must stay in
    // this order. Members are built in declaration order.
    FakeClock clock{kDay, joinTime(10, 0)};
    MemoryClipboard clipboard;
    ClipboardWatch watch{clipboard, clock};
    std::string last;
};

// Trace with a 10-second limit. An empty clipboard gives no text. New text shows 10 on its first
// tick and 7 three seconds later. After 10 seconds the text is still there, because the deadline
// has to be passed, not just reached. At 11 seconds the clipboard is emptied and the status goes
// blank. Twenty more seconds bring no second write.
TEST_F(ClipboardWatchTest, CountsDownFromTheSecondsAndThenEmptiesTheClipboard) {
    EXPECT_EQ(watch.tick(10), "");
    clipboard.contents = "s3cret";
    EXPECT_EQ(watch.tick(10), "10 seconds to clipboard clear");
    secondsPass(3);
    EXPECT_EQ(last, "7 seconds to clipboard clear");
    secondsPass(7);
    EXPECT_EQ(clipboard.contents, "s3cret") << "not before the deadline has passed";
    secondsPass(1);
    EXPECT_EQ(clipboard.contents, "");
    EXPECT_EQ(last, "");
    secondsPass(20);
    EXPECT_EQ(clipboard.writes, 1) << "an empty clipboard is not cleared again";
}

// After 5 one-second ticks, the status reads 10 - 5 = 5, even though the same text was written
// again in between. Only different text starts the count again from 10.
TEST_F(ClipboardWatchTest, TheSameTextDoesNotRestartTheCountButOtherTextDoes) {
    clipboard.contents = "first";
    watch.tick(10);
    secondsPass(4);
    clipboard.contents = "first";
    secondsPass(1);
    EXPECT_EQ(last, "5 seconds to clipboard clear");
    clipboard.contents = "second";
    secondsPass(1);
    EXPECT_EQ(last, "10 seconds to clipboard clear");
}

// A limit of 0 switches the watch off. Across 100 seconds of ticks it shows no status and never
// writes to the clipboard.
TEST_F(ClipboardWatchTest, ZeroSecondsNeverTouchesTheClipboard) {
    clipboard.contents = "kept";
    for (int i = 0; i < 100; ++i) {
        clock.advance(100);
        EXPECT_EQ(watch.tick(0), "");
    }
    EXPECT_EQ(clipboard.contents, "kept");
    EXPECT_EQ(clipboard.writes, 0);
}

// The count starts at 23:59:55, so the 10-second deadline falls at 00:00:05 the next day. The loop
// stops after 30 ticks, so a watch that never clears makes the test fail instead of hang. While
// the clock is still on kDay the clipboard must keep its text, which shows the deadline was not
// reduced to an early time of day that fires at once.
TEST_F(ClipboardWatchTest, ACountdownStartedBeforeMidnightClearsShortlyAfterIt) {
    clock.set(kDay, joinTime(23, 59, 55));
    clipboard.contents = "late";
    EXPECT_EQ(watch.tick(10), "10 seconds to clipboard clear");
    int ticks = 0;
    while (!clipboard.contents.empty() && ticks < 30) {
        clock.advance(100);
        last = watch.tick(10);
        ++ticks;
        if (clock.today() == kDay) {
            EXPECT_FALSE(clipboard.contents.empty()) << "not cleared before midnight";
        }
    }
    EXPECT_EQ(clipboard.contents, "");
    EXPECT_EQ(clock.today(), kDay + 1);
    // The clipboard is cleared on the 11th tick, at 00:00:06, which lies inside this 5 to 7 second
    // window after midnight.
    EXPECT_LE(clock.timeOfDay(), joinTime(0, 0, 7));
    EXPECT_GE(clock.timeOfDay(), joinTime(0, 0, 5));
}

// The input is 1001 copies of a three-byte character. The head keeps 1000 characters, which is
// 3000 bytes rather than 1000 bytes, so a multibyte character is never cut in half. Text shorter
// than the limit comes back unchanged.
TEST(ClipboardHead, ComparesTheFirstThousandCharactersNotBytes) {
    const std::string euro = "\xE2\x82\xAC";
    std::string text;
    for (int i = 0; i < 1001; ++i)
        text += euro;
    EXPECT_EQ(clipboardHead(text).size(), 1000 * euro.size());
    EXPECT_EQ(clipboardHead("short"), "short");
}

// Trace with a one-minute limit. Thirty seconds after activity at 9:00 the status shows 30 seconds
// left. A key press restarts the period. 59 seconds later the close-down is not yet due; at 61
// seconds it is due. The same tick already reports a fresh 60-second period.
TEST(InactivityWatch, OpensTheCloseDownAfterTheMinutesWithoutActivity) {
    FakeClock clock{kDay, joinTime(9, 0)};
    InactivityWatch watch(clock);
    watch.activity(1);
    clock.advance(30 * 100);
    EXPECT_EQ(watch.tick(1).text, "30 seconds to shutdown");
    watch.activity(1); // a key press
    clock.advance(59 * 100);
    EXPECT_FALSE(watch.tick(1).startCloseDown);
    clock.advance(2 * 100);
    const InactivityWatch::Tick due = watch.tick(1);
    EXPECT_TRUE(due.startCloseDown);
    EXPECT_EQ(due.text, "60 seconds to shutdown") << "the next period starts at once";
}

// One second after activity(0), a two-minute limit still reports the full 120 seconds, not 119.
// The period is counted from the first tick here, not from the activity call.
TEST(InactivityWatch, SwitchedOnWithoutAnyUserEventStartsAFullPeriod) {
    FakeClock clock{kDay, joinTime(9, 0)};
    InactivityWatch watch(clock);
    watch.activity(0); // no closing at the last event
    clock.advance(100);
    const InactivityWatch::Tick first = watch.tick(2);
    EXPECT_FALSE(first.startCloseDown);
    EXPECT_EQ(first.text, "120 seconds to shutdown");
}

// Activity at 23:59:30 with a one-minute limit. The close-down opens at 00:00:31 on the next day,
// 61 seconds later as in the daytime test, and never before midnight. The loop is capped at 70
// ticks.
TEST(InactivityWatch, APeriodRunningOverMidnightEndsAfterMidnight) {
    FakeClock clock{kDay, joinTime(23, 59, 30)};
    InactivityWatch watch(clock);
    watch.activity(1);
    bool closedBeforeMidnight = false;
    bool closed = false;
    for (int i = 0; i < 70 && !closed; ++i) {
        clock.advance(100);
        closed = watch.tick(1).startCloseDown;
        closedBeforeMidnight |= closed && clock.today() == kDay;
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(closedBeforeMidnight);
    EXPECT_EQ(clock.timeOfDay(), joinTime(0, 0, 31));
}

// At noon and at 23:59:55 alike, 11 one-second ticks pass before closeProgram is set, and the
// third tick reads "7 seconds.". The cap of 20 ticks ends the loop if the program is never closed.
TEST(CloseDownCountdown, ClosesTheProgramAfterTenSecondsEvenOverMidnight) {
    for (const long start : {joinTime(12, 0), joinTime(23, 59, 55)}) {
        FakeClock clock{kDay, start};
        CloseDownCountdown countdown(clock);
        int seconds = 0;
        CloseDownCountdown::Tick tick;
        do {
            clock.advance(100);
            tick = countdown.tick();
            ++seconds;
            if (seconds == 3) {
                EXPECT_EQ(tick.text, "7 seconds.");
            }
        } while (!tick.closeProgram && seconds < 20);
        EXPECT_TRUE(tick.closeProgram);
        EXPECT_EQ(seconds, 11) << "start " << start;
    }
}

struct FilterCase {
    const char* what;
    std::string in;
    std::string out;
};

class ClipboardFilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ClipboardFilterTable, Filters) {
    EXPECT_EQ(filterClipboardText(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardFilterTable,
    ::testing::Values(FilterCase{"tab and tilde go, double blank shrinks", "a  b\tc~d", "a bcd"},
                      FilterCase{"punctuation below [ stays", "P@ss-w0rd!#$%&*()+,./:;<=>?",
                                 "P@ss-w0rd!#$%&*()+,./:;<=>?"},
                      FilterCase{"brackets, braces and friends go", "x[y]z\\^_`{|}", "xyz"},
                      FilterCase{"line ends go", "line1\r\nline2\n", "line1line2"},
                      FilterCase{"runs of blanks become one, trailing ones go", "a     b   ",
                                 "a b"},
                      FilterCase{"a NUL ends the text", std::string("ab\0cd", 5), "ab"},
                      FilterCase{"characters beyond ASCII go whole", "caf\xC3\xA9 ok", "caf ok"},
                      FilterCase{"empty stays empty", "", ""}));

// Of 12000 characters the filter keeps 10000, and the display form of those shows only 90.
TEST(ClipboardFilter, LooksAtTheFirstTenThousandCharactersAndShowsNinety) {
    const std::string filtered = filterClipboardText(std::string(12000, 'x'));
    EXPECT_EQ(filtered.size(), 10000u);
    EXPECT_EQ(filteredClipboardDisplay(filtered).size(), 90u);
}

// Dates are written with the full weekday, the full month name, the day without a leading zero and
// a four-digit year.
TEST(FrameStatusTexts, WeekdayAndLongDate) {
    EXPECT_EQ(weekdayAndDate(dayNumber(1959, 10, 31)), "Saturday, October 31, 1959");
    EXPECT_EQ(weekdayAndDate(dayNumber(2026, 12, 13)), "Sunday, December 13, 2026");
    EXPECT_EQ(weekdayAndDate(dayNumber(2026, 12, 16)), "Wednesday, December 16, 2026");
}

class FrameTimerDutiesTest : public ::testing::Test {
protected:
    // The first callback counts its calls in steps, the second supplies the monitor text and the
    // third reports whether the monitor is shown. All three capture this, so the fixture must
    // outlive each duties object.
    FrameTimerDuties duties() {
        return FrameTimerDuties(clock, clipboard, settings,
                                {[this] { ++steps; }, [this] { return monitorText; },
                                 [this] {
                                     return monitorShown;
                                 }});
    }
    FakeClock clock{kDay, joinTime(14, 5)};
    MemoryClipboard clipboard;
    SettingsValues settings;
    int steps = 0;
    std::string monitorText = "Monitoring Anne, Bob";
    bool monitorShown = true;
};

// At 14:05 the time reads " 2:05PM", a 12-hour clock padded with a leading blank. One tick calls
// the step callback once. With no countdown running, the countdown slot shows the monitor text, or
// nothing once the monitor is hidden.
TEST_F(FrameTimerDutiesTest, ShowsTheMonitorWhenNoCountdownRuns) {
    FrameTimerDuties d = duties();
    const FrameTimerDuties::Status status = d.tick();
    EXPECT_EQ(status.countdown, "Monitoring Anne, Bob");
    EXPECT_EQ(status.time, " 2:05PM");
    EXPECT_EQ(steps, 1);
    monitorShown = false;
    EXPECT_EQ(d.tick().countdown, "");
}

// A running clipboard count shows 10 first. After idleMinutes is set and user activity is
// reported, one second later the slot shows the shutdown count (60 - 1 = 59), not the clipboard
// count, which would read 9.
TEST_F(FrameTimerDutiesTest, TheShutdownCountdownReplacesTheClipboardCountdown) {
    settings.clearClipboardSeconds = 10;
    FrameTimerDuties d = duties();
    clipboard.contents = "pw";
    EXPECT_EQ(d.tick().countdown, "10 seconds to clipboard clear");
    settings.idleMinutes = 1;
    d.userActivity();
    clock.advance(100);
    EXPECT_EQ(d.tick().countdown, "59 seconds to shutdown");
}

} // namespace
} // namespace vn
