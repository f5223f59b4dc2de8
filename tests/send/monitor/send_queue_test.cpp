#include "MonitorFakes.h"
#include "send/monitor/OpenListRegister.h"
#include "send/monitor/QueueEntries.h"
#include "send/monitor/SendQueue.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

using testing_support::at;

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
    EXPECT_EQ(queue.idsInOrder(), (std::vector<SendQueue::Id>{a, b, b2}));
    ASSERT_TRUE(queue.get(b2).has_value());
    EXPECT_EQ(queue.get(b2)->user, "anne");
    // A changed title moves the entry to its new place.
    SendQueueEntry renamed = *queue.get(a);
    renamed.windowTitle = "Zulu";
    ASSERT_TRUE(queue.put(a, renamed));
    EXPECT_EQ(queue.idsInOrder(), (std::vector<SendQueue::Id>{b, b2, a}));
    queue.removeUser("anne");
    EXPECT_EQ(queue.idsInOrder(), (std::vector<SendQueue::Id>{b, a}));
    EXPECT_TRUE(queue.remove(b));
    EXPECT_FALSE(queue.remove(b));
    EXPECT_FALSE(queue.put(b, titled("x")));
    EXPECT_FALSE(queue.get(b).has_value());
    queue.clear();
    EXPECT_TRUE(queue.empty());
}

TEST(OpenListRegisterTest, TracksWhatTheMonitorMustDoPerUser) {
    std::mutex lock;
    OpenListRegister reg(lock);
    using S = OpenListRegister::Status;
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

struct EntryCase {
    const char* what;
    QueueOwner owner;
    bool onDemand;
    long now;
    long secondsToWait;
    long expectedDue;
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
    const SendQueueEntry e =
        c.onDemand ? onDemandEntry(source, c.now, c.owner) : monitoredEntry(source, c.now, c.owner);
    EXPECT_EQ(e.dontCheckBefore, c.expectedDue) << c.what;
    EXPECT_EQ(e.secondsToWait, c.expectedSecondsToWait) << c.what;
    EXPECT_EQ(e.windowTitle, "Bank");
    EXPECT_EQ(e.windowContents, "Login");
    EXPECT_EQ(e.pushText.str(), "bob[Tab]");
    EXPECT_TRUE(e.directSend);
    EXPECT_EQ(e.immediate, c.onDemand);
    EXPECT_EQ(e.interval, c.onDemand ? 0 : 3000);
    EXPECT_EQ(e.user, c.onDemand ? "" : "anne");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueueEntryTable,
    ::testing::Values(
        EntryCase{"vault on demand", QueueOwner::Vault, true, at(12, 0), 2, at(12, 0, 2), 0},
        EntryCase{"vault on demand past midnight wraps", QueueOwner::Vault, true, at(23, 59, 58), 5,
                  at(0, 0, 3), 0},
        EntryCase{"monitor program on demand does not wrap", QueueOwner::MonitorProgram, true,
                  at(23, 59, 58), 5, kHundredthsPerDay + at(0, 0, 3), 0},
        EntryCase{"vault monitored does not wrap and sends at once", QueueOwner::Vault, false,
                  at(23, 59), 120, kHundredthsPerDay + at(0, 1), 0},
        EntryCase{"monitor program keeps the seconds to wait", QueueOwner::MonitorProgram, false,
                  at(8, 0), 5, at(8, 0, 5), 5}));

} // namespace
} // namespace vn
