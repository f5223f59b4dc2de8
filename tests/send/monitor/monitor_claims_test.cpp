// The window monitor with monitor claims: a user's monitored entries are typed only under the
// user's claim, on-demand sends go regardless, and a claim taken over brings what the previous
// holder typed.
#include "FakeClaims.h"
#include "MonitorFakes.h"
#include "send/monitor/MonitorProgramQueue.h"
#include "send/monitor/VaultMonitor.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using namespace testing_support;
using State = MonitorClaims::State;

constexpr WindowHandle kBank = 1001;
// Never put in the port's windows, so a handover naming it refers to a window that no longer
// exists.
constexpr WindowHandle kOtherBank = 1002;
constexpr WindowHandle kMail = 1003;

class ClaimedMonitorTest : public ::testing::Test {
protected:
    // The clock is built before the port, which keeps a reference to it, and the claims are wired
    // in before any test step runs.
    ClaimedMonitorTest() : clock(dayNumber(2026, 12, 13), at(12, 0)), port(clock) {
        monitor.useClaims(&claims);
    }

    void openList(const std::string& user) {
        monitor.listOpened(user);
        monitor.onRegisterChanged();
    }
    // One tick is one monitor pass, 100 clock units after the last.
    void tick() {
        clock.advance(100);
        monitor.onTimerTick();
    }
    Moment now() const { return clock.now(); }
    // Counts send attempts made into one window.
    std::size_t sentTo(WindowHandle window) const {
        return static_cast<std::size_t>(std::count_if(
            port.sent.begin(), port.sent.end(),
            [window](const FakeSendPort::Sent& sent) { return sent.window == window; }));
    }

    HookedClock clock;
    FakeSendPort port;
    ScriptedUserInterface ui;
    FakeEntrySource entries;
    RecordingNotices notices;
    FakeClaims claims;
    // Declared last, so the port, clock, ui, entries and notices it refers to are already built.
    VaultMonitor monitor{{port, clock, ui, {}}, notices, entries, true};
};

TEST_F(ClaimedMonitorTest, MonitoredEntriesGoOnlyUnderTheirUsersClaimOnDemandSendsAlways) {
    struct Case {
        const char* name;
        State state;
        bool monitoredTyped;
        bool reported;
    };
    // Busy holds back monitored entries. When claims are Unavailable, the monitor types anyway and
    // reports the problem once.
    const Case cases[] = {
        {"held", State::Held, true, false},
        {"held by another program", State::Busy, false, false},
        {"claims unavailable", State::Unavailable, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its own objects so that claim states, sends and notices never carry
        // over between cases.
        HookedClock caseClock(dayNumber(2026, 12, 13), at(12, 0));
        FakeSendPort casePort(caseClock);
        ScriptedUserInterface caseUi;
        FakeEntrySource caseEntries;
        RecordingNotices caseNotices;
        FakeClaims caseClaims;
        caseClaims.state["anne"] = c.state;
        VaultMonitor vault({casePort, caseClock, caseUi, {}}, caseNotices, caseEntries, true);
        vault.useClaims(&caseClaims);
        caseEntries.addEntry("anne", "Bank", "anne-login", 0, 0);
        caseEntries.addEntry("anne", "Nowhere", "never typed", 0, 0); // keeps the passes going
        casePort.windows.push_back({kBank, "Bank", ""});
        casePort.windows.push_back({kMail, "Mail", ""});
        vault.listOpened("anne");
        vault.onRegisterChanged();
        SendSource onDemand;
        onDemand.windowTitle = "Mail";
        onDemand.sendText = "typed on demand";
        onDemand.user = "anne";
        vault.queueOnDemand(onDemand);
        caseClock.advance(100);
        vault.onTimerTick();

        ASSERT_FALSE(casePort.sent.empty());
        // The on-demand send goes first in every case, whatever the claim state.
        EXPECT_EQ(casePort.sent[0].text, "typed on demand");
        EXPECT_EQ(casePort.sent.size(), c.monitoredTyped ? 2u : 1u);
        // An entry left to the claim's holder is neither raised nor changed.
        EXPECT_EQ(std::count(casePort.activated.begin(), casePort.activated.end(), kBank),
                  c.monitoredTyped ? 1 : 0);
        if (!c.monitoredTyped) {
            // Both held-back entries keep the 12:00 don't-check-before they were loaded with, so
            // the next pass finds them unchanged.
            ASSERT_EQ(vault.queue().entries().size(), 2u);
            for (const SendQueueEntry& entry : vault.queue().entries())
                EXPECT_EQ(entry.dontCheckBefore, momentOf(caseClock.today(), at(12, 0)));
        }
        EXPECT_EQ(caseUi.shown().size(), c.reported ? 1u : 0u);
        // Asked again on the next pass; the problem is told once.
        caseClock.advance(100);
        vault.onTimerTick();
        // The claim is asked for once per pass, even after a Held answer.
        EXPECT_EQ(caseClaims.holds["anne"], 2);
        EXPECT_EQ(caseUi.shown().size(), c.reported ? 1u : 0u);
    }
}

TEST_F(ClaimedMonitorTest, AUserIsTypedForOnceTheOtherProgramLetsTheClaimGo) {
    claims.state["anne"] = State::Busy;
    entries.addEntry("anne", "Bank", "anne-login", 0, 0);
    entries.addEntry("bob", "Mail", "bob-login", 0, 0);
    port.windows.push_back({kBank, "Bank", ""});
    port.windows.push_back({kMail, "Mail", ""});
    openList("anne");
    openList("bob");
    tick();
    // Two passes with anne's claim Busy: only bob, whose claim is free, is typed.
    tick();
    ASSERT_EQ(port.sent.size(), 1u); // bob's claim is free
    EXPECT_EQ(port.sent[0].text, "bob-login");
    // The change is seen on the next pass, which types anne's entry and takes her claim.
    claims.state["anne"] = State::Held;
    tick();
    ASSERT_EQ(port.sent.size(), 2u);
    EXPECT_EQ(port.sent[1].text, "anne-login");
    EXPECT_TRUE(claims.held.contains("anne"));
}

TEST_F(ClaimedMonitorTest, EachMonitoredSendIsRecordedWithTheClaimOnDemandOnesAreNot) {
    entries.addEntry("anne", "Bank", "once", 0, 0);
    // The 30-second repeat keeps this entry queued after sending, so its record reports a
    // due-again moment.
    entries.addEntry("anne", "Mail", "every thirty seconds", 0, 30);
    port.windows.push_back({kBank, "Bank", ""});
    port.windows.push_back({kMail, "Mail", ""});
    openList("anne");
    SendSource onDemand;
    onDemand.windowTitle = "Mail";
    onDemand.sendText = "on demand";
    // A record id on an on-demand send still does not make it a recorded send.
    onDemand.recordId = 7;
    monitor.queueOnDemand(onDemand);
    tick();
    // Three sends are made, the on-demand one plus both entries, but only the two monitored ones
    // are noted.
    ASSERT_EQ(port.sent.size(), 3u);
    ASSERT_EQ(claims.noted.size(), 2u);
    // Sent last first: Mail's entry, then Bank's.
    const auto& [mailUser, mail] = claims.noted[0];
    EXPECT_EQ(mailUser, "anne");
    // Entries are numbered in the order they were added, so Mail's entry is record 2.
    EXPECT_EQ(mail.recordId, 2);
    EXPECT_EQ(mail.window, kMail);
    EXPECT_FALSE(mail.dropped);
    // The Bank entry was dropped, so the only entry left in the queue is Mail's, re-armed for 30
    // seconds later.
    EXPECT_EQ(mail.dueAgain, monitor.queue().entries()[0].dontCheckBefore);
    EXPECT_EQ(mail.sentAt, now());
    // The once-only Bank entry is noted as dropped, with no due-again moment.
    EXPECT_EQ(claims.noted[1].second, (ClaimedSend{1, kBank, true, 0, now()}));

    // A send that did not go out is no send to hand over.
    port.nextOutcome = {false, "no focus"};
    // 12:01 is past Mail's 30-second re-arm, so it is tried again. The failed outcome counts as a
    // send attempt but is not noted.
    clock.set(clock.today(), at(12, 1));
    monitor.onTimerTick();
    EXPECT_EQ(port.sent.size(), 4u);
    EXPECT_EQ(claims.noted.size(), 2u);
}

// The previous holder's sends, applied when the claim is taken over.
TEST_F(ClaimedMonitorTest, ATakeoverAppliesWhatThePreviousHolderTyped) {
    // The first pass runs at start while the claim is Busy. The loop's first pass, with the claim
    // Held, is at start + 100.
    const Moment start = momentOf(dayNumber(2026, 12, 13), at(12, 0));
    struct Case {
        const char* name;
        ClaimedSend handed;
        Moment typedFrom; // the first tick at which the entry may be typed; 0 = not while
                          // the Bank window stays
    };
    const Case cases[] = {
        {"dropped after typing into this window", {1, kBank, true, 0, start + 50}, 0},
        {"dropped after typing into a window now gone",
         {1, kOtherBank, true, 0, start + 50},
         start + 100},
        // This program loaded the entry afterwards: loaded again, it types it again.
        {"dropped before this program loaded the entry",
         {1, kBank, true, 0, start - 1},
         start + 100},
        {"re-armed until a time ahead", {1, kBank, false, start + 2000, start - 500}, start + 2000},
        {"re-armed until a time past", {1, kBank, false, start - 500, start - 3500}, start + 100},
        {"another entry's send", {9, kBank, true, 0, start + 50}, start + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookedClock caseClock(dayNumber(2026, 12, 13), at(12, 0));
        FakeSendPort casePort(caseClock);
        ScriptedUserInterface caseUi;
        FakeEntrySource caseEntries;
        RecordingNotices caseNotices;
        FakeClaims caseClaims;
        caseClaims.state["anne"] = State::Busy;
        caseClaims.handover["anne"] = {c.handed};
        VaultMonitor vault({casePort, caseClock, caseUi, {}}, caseNotices, caseEntries, true);
        vault.useClaims(&caseClaims);
        caseEntries.addEntry("anne", "Bank", "anne-login", 0, 0);
        casePort.windows.push_back({kBank, "Bank", ""});
        vault.listOpened("anne");
        vault.onRegisterChanged();
        vault.onTimerTick(); // the other program holds the claim still
        caseClaims.state["anne"] = State::Held;

        Moment typedAt = 0;
        // Stops at the first send, or gives up at start + 3000, leaving typedAt zero.
        while (caseClock.now() < start + 3000 && typedAt == 0) {
            caseClock.advance(100);
            vault.onTimerTick();
            if (!casePort.sent.empty())
                typedAt = caseClock.now();
        }
        EXPECT_EQ(typedAt, c.typedFrom);
        if (c.typedFrom == 0) {
            EXPECT_TRUE(casePort.activated.empty()); // not even raised
            ASSERT_EQ(vault.queue().size(), 1u);
            // Once that window is gone, a new one gets it, even with the old one's handle.
            casePort.windows.clear();
            caseClock.advance(100);
            // A pass with no Bank window open.
            vault.onTimerTick();
            casePort.windows = {{kBank, "Bank", ""}};
            caseClock.advance(100);
            vault.onTimerTick();
            ASSERT_EQ(casePort.sent.size(), 1u);
            EXPECT_EQ(casePort.sent[0].window, kBank);
        }
    }
}

TEST_F(ClaimedMonitorTest, AHandoverOnlyTouchesTheUsersMonitoredEntries) {
    // The handover says record 1 was dropped after typing into kBank, which stays open.
    claims.handover["anne"] = {{1, kBank, true, 0, now()}};
    entries.addEntry("anne", "Bank", "anne-login", 0, 0); // record 1
    port.windows.push_back({kBank, "Bank", ""});
    openList("anne");
    SendSource onDemand; // the same record sent on demand
    onDemand.windowTitle = "Bank";
    onDemand.sendText = "on demand";
    onDemand.recordId = 1;
    monitor.queueOnDemand(onDemand);
    tick();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].text, "on demand");
    // The monitored entry stays queued, marked as typed into kBank by the handover, while the
    // on-demand send of the same record went out and left the queue.
    ASSERT_EQ(monitor.queue().size(), 1u);
    EXPECT_EQ(monitor.queue().entries()[0].typedWindow, kBank);
}

TEST_F(ClaimedMonitorTest, ABlankTitledEntryIsHeldBackLikeAnyMonitoredEntry) {
    claims.state["anne"] = State::Busy;
    // An entry with a blank title goes to the window the port reports as its own focus, 77 here.
    // It is still held back while the claim is Busy.
    entries.addEntry("anne", "", "into my focus", 0, 0);
    port.ownFocus = 77;
    openList("anne");
    tick();
    EXPECT_TRUE(port.sent.empty());
    claims.state["anne"] = State::Held;
    tick();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].window, 77u);
}

TEST_F(ClaimedMonitorTest, TheClaimIsLetGoWhenTheVaultStopsMonitoringTheUser) {
    entries.addEntry("anne", "Bank", "a", 0, 0);
    entries.addEntry("bob", "Mail", "b", 0, 0);
    openList("anne");
    openList("bob");
    tick();
    // Both users were loaded, so the pass took both claims.
    EXPECT_EQ(claims.held, (std::set<std::string>{"anne", "bob"}));

    monitor.listClosed("bob");
    monitor.onRegisterChanged();
    // Closing bob's list lets his claim go, and only his.
    EXPECT_EQ(claims.released, std::vector<std::string>{"bob"});
    EXPECT_EQ(claims.held, std::set<std::string>{"anne"});

    monitor.setMonitor(false);
    // Turning the monitor off lets every claim go. Turning it back on takes anne's again on the
    // next pass.
    EXPECT_TRUE(claims.held.empty());
    monitor.setMonitor(true);
    monitor.onRegisterChanged();
    tick();
    EXPECT_EQ(claims.held, std::set<std::string>{"anne"});

    monitor.listClosed("anne");
    monitor.onRegisterChanged();
    EXPECT_TRUE(claims.held.empty());
}

TEST_F(ClaimedMonitorTest, TheMonitorOffTakesNoClaim) {
    entries.addEntry("anne", "Bank", "a", 0, 0);
    port.windows.push_back({kBank, "Bank", ""});
    openList("anne");
    monitor.setMonitor(false);
    monitor.onRegisterChanged();
    // Loaded with the monitor off: dropped by the send-now pass, never typed.
    monitor.monitoredEntrySaved("anne");
    monitor.onRegisterChanged();
    ASSERT_EQ(monitor.queue().size(), 1u);
    SendSource onDemand;
    onDemand.windowTitle = "Bank";
    onDemand.sendText = "on demand";
    monitor.queueOnDemand(onDemand);
    monitor.onSendNowNotice();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].text, "on demand");
    // The claims were never asked for, not even for the on-demand send.
    EXPECT_TRUE(claims.holds.empty());
}

TEST(ClaimedVaultMonitorLifetime, EndingTheMonitorLetsEveryClaimGo) {
    HookedClock clock(dayNumber(2026, 12, 13), at(12, 0));
    FakeSendPort port(clock);
    ScriptedUserInterface ui;
    FakeEntrySource entries;
    RecordingNotices notices;
    FakeClaims claims;
    {
        VaultMonitor monitor({port, clock, ui, {}}, notices, entries, true);
        monitor.useClaims(&claims);
    }
    // Destroying the monitor calls releaseAll exactly once.
    EXPECT_EQ(claims.releasedAll, 1);
}

// The same claim rules for MonitorProgramQueue, which loads one current user's entries through
// reload.
class ClaimedMonitorProgramTest : public ::testing::Test {
protected:
    ClaimedMonitorProgramTest() : clock(dayNumber(2026, 12, 13), at(12, 0)), port(clock) {
        program.useClaims(&claims);
    }
    void tick() {
        clock.advance(100);
        program.onTimerTick();
    }

    HookedClock clock;
    FakeSendPort port;
    ScriptedUserInterface ui;
    FakeEntrySource entries;
    FakeClaims claims;
    MonitorProgramQueue program{{port, clock, ui, {}}, entries};
};

TEST_F(ClaimedMonitorProgramTest, TypesTheCurrentUsersEntriesOnlyUnderTheClaim) {
    claims.state["anne"] = State::Busy;
    entries.addEntry("anne", "Bank", "anne-login", 0, 0);
    port.windows.push_back({kBank, "Bank", ""});
    port.windows.push_back({kMail, "Mail", ""});
    program.reload("anne");
    SendSource onDemand;
    onDemand.windowTitle = "Mail";
    onDemand.sendText = "on demand";
    program.queueOnDemand(onDemand);
    tick();
    // With anne's claim Busy, only the on-demand send goes out.
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].text, "on demand");
    claims.state["anne"] = State::Held;
    // The handover names record 1 dropped into kBank, which is still open.
    claims.handover["anne"] = {{1, kBank, true, 0, clock.now()}};
    tick();
    tick();
    EXPECT_EQ(port.sent.size(), 1u); // the vault typed it into this window before it ended
    EXPECT_EQ(program.queue().size(), 1u);
}

TEST_F(ClaimedMonitorProgramTest, LetsTheClaimGoForAnotherUserAndWithTheMonitorOff) {
    entries.addEntry("anne", "Bank", "a", 0, 0);
    entries.addEntry("bob", "Mail", "b", 0, 0);
    program.reload("anne");
    tick();
    EXPECT_EQ(claims.held, std::set<std::string>{"anne"});
    // Reloading the same user keeps the claim.
    program.reload("anne"); // refreshed: still the same user's claim
    EXPECT_TRUE(claims.released.empty());
    program.reload("bob");
    // Switching to another user lets the previous user's claim go. The new user's claim is taken
    // on the next pass.
    EXPECT_EQ(claims.released, std::vector<std::string>{"anne"});
    tick();
    EXPECT_EQ(claims.held, std::set<std::string>{"bob"});
    program.setMonitor(false);
    EXPECT_TRUE(claims.held.empty());
    tick();
    // With the monitor off, passes take no claim.
    EXPECT_TRUE(claims.held.empty());
    program.setMonitor(true);
    tick();
    EXPECT_EQ(claims.held, std::set<std::string>{"bob"});
}

} // namespace
} // namespace vn
