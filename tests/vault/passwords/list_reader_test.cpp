// The list's rows: one user's entries in each order, read a batch at a time, and the
// "Expired" order's boundary.
#include "list_fixture.h"
#include "vault/passwords/PasswordListRules.h"
#include "vault/passwords/PasswordRowReader.h"

namespace vn::test {
namespace {

// Reads a user's rows directly through PasswordRowReader, without a window, to test the order,
// filtering and batching.
class ReaderTest : public ListFolder {
protected:
    // Starts the reader for one user, order and today, then calls read(batch) until atEnd, keeping
    // the services in the order returned; every row is checked to belong to that user.
    std::vector<std::string> readAll(const std::string& user, PasswordListTab tab,
                                     std::size_t batch) {
        PasswordRowReader reader(driver, db->passwords().setup());
        EXPECT_EQ(reader.open(), 0);
        reader.start(user, tab, clock.today());
        std::vector<std::string> found;
        while (!reader.atEnd()) {
            for (const PasswordRow& row : reader.read(batch)) {
                EXPECT_EQ(row.user, user);
                found.push_back(row.service);
            }
        }
        return found;
    }
};

// Worked orders for Anne's three entries. By URL: a, b, c gives cloud, mail, Bank. By name: amy,
// Max, zed gives Bank, cloud, mail, so the name order ignores case. By change date: today-3,
// today-2, today-1 gives Bank, cloud, mail.
TEST_F(ReaderTest, EachTabListsOnlyTheUsersEntriesInItsOrder) {
    const long today = clock.today();
    storeAccount("Anne", {"mail", "zed", "p1", 0, today - 1, "https://b.example"});
    storeAccount("Anne", {"Bank", "amy", "p2", today, today - 3, "https://c.example"});
    storeAccount("Anne", {"cloud", "Max", "p3", today + 1, today - 2, "https://a.example"});
    storeAccount("Bob", {"Aardvark", "bob", "p4", today - 5, today});

    struct Case {
        PasswordListTab tab;
        std::vector<std::string> services;
    };
    const Case cases[] = {
        {PasswordListTab::Service, {"Bank", "cloud", "mail"}},
        {PasswordListTab::Url, {"cloud", "mail", "Bank"}},
        {PasswordListTab::Name, {"Bank", "cloud", "mail"}},
        {PasswordListTab::Date, {"Bank", "cloud", "mail"}},
        // Expired: a date of today counts, tomorrow does not, none (0) never.
        {PasswordListTab::Expired, {"Bank"}},
    };
    for (const Case& c : cases) {
        // Batches of 1 and 2 split the three rows across several reads, and 200 takes them in one,
        // so the order must hold across batch boundaries.
        for (std::size_t batch : {1U, 2U, 200U}) {
            EXPECT_EQ(readAll("Anne", c.tab, batch), c.services)
                << keyNameOf(c.tab) << " in batches of " << batch;
        }
    }
    // Bob's only entry expired five days ago, and it appears only in his own list.
    EXPECT_EQ(readAll("Bob", PasswordListTab::Expired, 10), std::vector<std::string>{"Aardvark"});
    EXPECT_TRUE(readAll("Nobody", PasswordListTab::Service, 10).empty());
}

// Sorting the result checks only that each of the 23 rows comes back exactly once; a batch of 7
// leaves a short last read of 2.
TEST_F(ReaderTest, BatchesContinueAcrossEqualKeysWithoutLosingOrRepeatingRows) {
    // Every entry changed on the same day: the date order holds many equal key values.
    std::vector<std::string> expected;
    for (int i = 0; i < 23; ++i) {
        const std::string service = "svc" + std::to_string(100 + i);
        storeAccount("Anne", {service, "n", "p", 0, clock.today()});
        expected.push_back(service);
    }
    for (std::size_t batch : {1U, 5U, 7U}) {
        std::vector<std::string> got = readAll("Anne", PasswordListTab::Date, batch);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "batch " << batch;
    }
}

// The clear password is stored enciphered, and none of the texts a row shows may contain it.
TEST_F(ReaderTest, RowsNeverCarryThePassword) {
    storeAccount("Anne", {"mail", "zed", "secret-in-clear"});
    PasswordRowReader reader(driver, db->passwords().setup());
    ASSERT_EQ(reader.open(), 0);
    reader.start("Anne", PasswordListTab::Service, clock.today());
    const auto rows = reader.read(10);
    ASSERT_EQ(rows.size(), 1U);
    for (const std::string& text : {rows[0].service, rows[0].url, rows[0].name, rows[0].notes}) {
        EXPECT_EQ(text.find("secret"), std::string::npos);
    }
}

// A plain service gets the "Copy of " prefix. One that already starts with it also gets the time
// after a blank. The result is capped at 128 characters: 8 + 120 for the x case, and 16 + 112 for
// the y case, where the time 77 no longer appears.
TEST(CopyServiceName, FollowsTheCopyOfRules) {
    struct Case {
        std::string service;
        long time;
        std::string expected;
    };
    const Case cases[] = {
        {"Mail", 100, "Copy of Mail"},
        {"Copy of Mail", 4512345, "Copy of Copy of Mail 4512345"},
        // "Copy of" without the blank is an ordinary service.
        {"Copy ofMail", 1, "Copy of Copy ofMail"},
        {std::string(128, 'x'), 1, "Copy of " + std::string(120, 'x')},
        {"Copy of " + std::string(120, 'y'), 77, "Copy of Copy of " + std::string(112, 'y')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(copyServiceName(c.service, c.time), c.expected) << c.service;
    }
}

TEST(PasswordListTitle, NamesTheUser) {
    // The trailing blanks of the user name are dropped from the title.
    EXPECT_EQ(passwordListTitle("Anne  "), "Passwords - Anne");
}

// The numbers are one-based (the window stores 5 for tab index 4), so 0 and 6 lie outside the
// range and fall back to Service.
TEST(TabFromNumber, FallsBackToService) {
    EXPECT_EQ(tabFromNumber(5), PasswordListTab::Expired);
    EXPECT_EQ(tabFromNumber(0), PasswordListTab::Service);
    EXPECT_EQ(tabFromNumber(6), PasswordListTab::Service);
}

} // namespace
} // namespace vn::test
