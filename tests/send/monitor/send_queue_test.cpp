/*
 * Checks SendQueue ordering, claiming and removal, the OpenListRegister's per-user status, and how
 * onDemandEntry and monitoredEntry turn a SendSource into a queue entry. SendQueue keeps entries
 * ordered by window title under ids that survive reordering. A claimed entry is hidden from get
 * and claim until it is put back or released. The register moves each user between Added, Current,
 * Changed and Closed, and settle confirms a status only if it is still the one the work started
 * from.
 */
#include "MonitorFakes.h"
#include "send/monitor/OpenListRegister.h"
#include "send/monitor/QueueEntries.h"
#include "send/monitor/SendQueue.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using testing_support::at;

// Builds an entry with only a title and an optional user, which is all the ordering and removal
// checks need.
SendQueueEntry titled(const std::string& title, const std::string& user = {}) {
    SendQueueEntry e;
    e.windowTitle = title;
    e.user = user;
    return e;
}

TEST(SendQueueTest, KeepsTitleOrderAndStableIds) {
    std::mutex lock;
    SendQueue queue(lock);
    const auto b = queue.add(titled("Bank"));
    const auto a = queue.add(titled("Alpha"));
    const auto b2 = queue.add(titled("Bank", "anne"));
    // Order follows titles, not the order of adding: Alpha comes first although it was added
    // second.
    EXPECT_EQ(queue.idsInOrder(), (std::vector<SendQueue::Id>{a, b, b2}));
    ASSERT_TRUE(queue.get(b2).has_value());
    EXPECT_EQ(queue.get(b2)->user, "anne");
    // A changed title moves the entry to its new place.
    SendQueueEntry renamed = *queue.get(a);
    renamed.windowTitle = "Zulu";
    ASSERT_TRUE(queue.put(a, renamed));
    EXPECT_EQ(queue.idsInOrder(), (std::vector<SendQueue::Id>{b, b2, a}));
    // Only b2 belongs to anne, so it alone goes.
    queue.removeUser("anne");
    EXPECT_EQ(queue.idsInOrder(), (std::vector<SendQueue::Id>{b, a}));
    EXPECT_TRUE(queue.remove(b));
    // A second remove of the same id fails, and so do put and get on it.
    EXPECT_FALSE(queue.remove(b));
    EXPECT_FALSE(queue.put(b, titled("x")));
    EXPECT_FALSE(queue.get(b).has_value());
    queue.clear();
    EXPECT_TRUE(queue.empty());
}

TEST(SendQueueTest, AClaimedEntryIsNotHandedOutAgainUntilItIsPutBackOrReleased) {
    std::mutex lock;
    SendQueue queue(lock);
    const auto bank = queue.add(titled("Bank"));
    ASSERT_TRUE(queue.claim(bank));
    EXPECT_FALSE(queue.claim(bank)); // being typed: nobody else may send it
    EXPECT_FALSE(queue.get(bank).has_value());
    EXPECT_EQ(queue.size(), 1u); // still queued
    queue.release(bank);
    ASSERT_TRUE(queue.get(bank).has_value());
    ASSERT_TRUE(queue.claim(bank));
    SendQueueEntry rearmed = titled("Bank");
    rearmed.dontCheckBefore = 500;
    // Putting a claimed entry back stores the new values and ends the claim, so get sees
    // dontCheckBefore 500.
    ASSERT_TRUE(queue.put(bank, rearmed));
    EXPECT_EQ(queue.get(bank)->dontCheckBefore, 500);
    EXPECT_TRUE(queue.remove(bank));
    EXPECT_FALSE(queue.claim(bank)); // gone
}

TEST(SendQueueTest, RemovingTheMonitoredEntriesKeepsTheOnDemandSends) {
    std::mutex lock;
    SendQueue queue(lock);
    queue.add(titled("Bank", "anne"));
    SendQueueEntry onDemand = titled("Mail");
    onDemand.immediate = true;
    const auto mail = queue.add(onDemand);
    queue.add(titled("Shop", "bob"));
    // Only the entry marked immediate, which has no user, survives.
    queue.removeMonitored();
    EXPECT_EQ(queue.idsInOrder(), std::vector<SendQueue::Id>{mail});
}

TEST(OpenListRegisterTest, TracksWhatTheMonitorMustDoPerUser) {
    std::mutex lock;
    OpenListRegister reg(lock);
    using S = OpenListRegister::Status;
    // Users are held in ascending order whatever order their lists opened in.
    reg.listOpened("bob");
    reg.listOpened("anne");
    ASSERT_EQ(reg.entries().size(), 2u);
    EXPECT_EQ(reg.entries()[0].user, "anne"); // ascending order
    EXPECT_EQ(reg.entries()[0].status, S::Added);
    reg.settle("anne", S::Added);
    EXPECT_EQ(reg.entries()[0].status, S::Current);
    // A second list for the same user: reload, and closing one list keeps the user monitored.
    reg.listOpened("anne");
    EXPECT_EQ(reg.entries()[0].status, S::Changed);
    reg.settle("anne", S::Changed);
    // With two lists open for anne, closing one returns her to Current; closing the second marks
    // her Closed, and settling Closed removes her.
    reg.listClosed("anne");
    EXPECT_EQ(reg.entries()[0].status, S::Current);
    reg.listClosed("anne");
    EXPECT_EQ(reg.entries()[0].status, S::Closed);
    reg.settle("anne", S::Closed);
    EXPECT_EQ(reg.users(), std::vector<std::string>{"bob"});
    // Saving a monitored entry of a user without an open list changes nothing.
    reg.entryChanged("carol");
    EXPECT_EQ(reg.users(), std::vector<std::string>{"bob"});
    // A status that changed again meanwhile is not settled by the older work.
    reg.settle("bob", S::Added);
    reg.entryChanged("bob");
    reg.settle("bob", S::Added);
    EXPECT_EQ(reg.entries()[0].status, S::Changed);
}

// Day number for the table's moments; momentOf combines it with a time of day.
constexpr long kToday = 20000;

struct EntryCase {
    const char* what;
    QueueOwner owner;
    bool onDemand;
    long now; // time of day on kToday
    long secondsToWait;
    Moment expectedDue;
    long expectedSecondsToWait;
};

class QueueEntryTable : public ::testing::TestWithParam<EntryCase> {};

TEST_P(QueueEntryTable, DueTimesAndWaits) {
    const EntryCase c = GetParam();
    std::string name = "bob";
    SendSource source;
    source.windowTitle = "Bank   ";
    source.windowContents = "Login";
    source.sendText = "[Name][Tab]";
    source.user = "anne";
    source.secondsToWait = c.secondsToWait;
    source.doNotRepeatSeconds = 30;
    source.directSend = true;
    source.fields.name = name;
    // Both kinds are built from the same source, so the checks below show which fields depend on
    // the kind.
    const SendQueueEntry e = c.onDemand ? onDemandEntry(source, momentOf(kToday, c.now), c.owner)
                                        : monitoredEntry(source, momentOf(kToday, c.now), c.owner);
    EXPECT_EQ(e.dontCheckBefore, c.expectedDue) << c.what;
    EXPECT_EQ(e.secondsToWait, c.expectedSecondsToWait) << c.what;
    EXPECT_EQ(e.windowTitle, "Bank");
    EXPECT_EQ(e.windowContents, "Login");
    EXPECT_EQ(e.pushText.str(), "bob[Tab]");
    EXPECT_TRUE(e.directSend);
    EXPECT_EQ(e.immediate, c.onDemand);
    // Monitored entries carry doNotRepeatSeconds in hundredths, so 30 seconds gives 3000;
    // on-demand entries do not repeat and have no user.
    EXPECT_EQ(e.interval, c.onDemand ? 0 : 3000);
    EXPECT_EQ(e.user, c.onDemand ? "" : "anne");
    EXPECT_EQ(e.failedSends, 0);
}

// The vault folds the seconds to wait into the due time and stores 0, and so does either owner's
// on-demand entry, while the monitor program's monitored entry also keeps its 5 seconds. For
// example, 23:59:58 plus 5 seconds becomes 00:00:03 of kToday + 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueEntryTable,
    ::testing::Values(
        EntryCase{"vault on demand", QueueOwner::Vault, true, at(12, 0), 2,
                  momentOf(kToday, at(12, 0, 2)), 0},
        EntryCase{"vault on demand past midnight is due tomorrow", QueueOwner::Vault, true,
                  at(23, 59, 58), 5, momentOf(kToday + 1, at(0, 0, 3)), 0},
        EntryCase{"monitor program on demand past midnight", QueueOwner::MonitorProgram, true,
                  at(23, 59, 58), 5, momentOf(kToday + 1, at(0, 0, 3)), 0},
        EntryCase{"vault monitored past midnight and sends at once", QueueOwner::Vault, false,
                  at(23, 59), 120, momentOf(kToday + 1, at(0, 1)), 0},
        EntryCase{"monitor program keeps the seconds to wait", QueueOwner::MonitorProgram, false,
                  at(8, 0), 5, momentOf(kToday, at(8, 0, 5)), 5},
        EntryCase{"seconds to wait of several days", QueueOwner::Vault, false, at(8, 0), 3 * 86400,
                  momentOf(kToday + 3, at(8, 0)), 0}));

} // namespace
} // namespace vn
