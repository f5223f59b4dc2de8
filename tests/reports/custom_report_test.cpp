// The custom report: chosen columns, one of its orders and a filter made of field, comparison
// and value; the choice as remembered text.
#include "ReportFixture.h"
#include "reports/CustomLayout.h"

namespace vn {
namespace {

using test::TestAccount;

// Ann's three accounts differ in service, level, change date and expiry date, so each order gives
// its own sequence; Bob's single account, login aaron, must never appear in Ann's report.
class CustomReport : public test::ReportFolder {
protected:
    void SetUp() override {
        ReportFolder::SetUp();
        // Fields by position: service, login, password, URL, change date, change time, notes,
        // level, expiry date.
        storeAccount("Ann", {"Mail Home", "carol", "Zebra-9", "", dayNumber(2025, 1, 1), 0, "", 30,
                             dayNumber(2027, 1, 1)});
        storeAccount("Ann", {"Mail Work", "alice", "apple-1", "", dayNumber(2024, 1, 1), 0, "", 10,
                             dayNumber(2026, 1, 1)});
        // Bank has no expiry date, stored as 0, so it comes first when ordered by expiry.
        storeAccount("Ann", {"Bank", "bert", "Mango-5", "", dayNumber(2023, 1, 1), 0, "", 20});
        storeAccount("Bob", {"Mail Bob", "aaron", "bob-pw"});
    }

    std::string customText(const CustomLayout& layout) {
        ReportSpec s = spec(ReportKind::Custom, "Ann");
        s.custom = layout;
        // The text after << is evaluated only when the check fails, so the problem is dereferenced
        // only when there is one.
        EXPECT_FALSE(layoutProblem(layout)) << *layoutProblem(layout);
        return reportText(s);
    }
};

struct FilterCase {
    const char* name;
    std::string sortName;
    ReportFilter filter;
    // The listed logins must appear in this order, and every other login must be absent.
    std::vector<std::string> expected; // logins in print order
};

class CustomFilters : public CustomReport, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CustomFilters, PrintOnlyMatchingEntriesInTheChosenOrder) {
    const FilterCase& c = GetParam();
    CustomLayout layout;
    layout.columns = {"P_:NAME", "P_:SERVICE", "P_:PASSWORD", "P_:LEVEL"};
    layout.sortName = c.sortName;
    layout.filter = c.filter;
    const std::string text = customText(layout);
    // A report without entries has no pages at all.
    if (!c.expected.empty()) {
        EXPECT_NE(text.find("Passwords"), std::string::npos);
        for (const char* heading : {"Name", "Service", "Password", "Level"})
            EXPECT_NE(text.find(heading), std::string::npos) << heading;
    }
    // Each login must be found at or after the one before it, which checks the print order.
    std::size_t last = 0;
    for (const std::string& login : c.expected) {
        const auto at = text.find(login);
        ASSERT_NE(at, std::string::npos) << login << "\n" << text;
        EXPECT_GE(at, last) << login << " out of order\n" << text;
        last = at;
    }
    // aaron is never expected, so this also checks that Bob's account stays out of Ann's report.
    for (const char* login : {"alice", "bert", "carol", "aaron"}) {
        if (std::find(c.expected.begin(), c.expected.end(), login) == c.expected.end()) {
            EXPECT_EQ(text.find(login), std::string::npos) << login << " should be left out";
        }
    }
}

// Worked orders from the fixture: by service Bank, Mail Home, Mail Work gives bert, carol, alice;
// by level 10, 20, 30 gives alice, bert, carol; by change year 2023, 2024, 2025 and by expiry 0,
// 2026, 2027 both give bert, alice, carol. Contains "mail", BeginsWith "MAIL W" and the password
// "mango-5" match regardless of letter case; the quoted text matches no service.
INSTANTIATE_TEST_SUITE_P(
    FieldComparisonValue, CustomFilters,
    ::testing::Values(FilterCase{"NoFilterByService", "Service", {}, {"bert", "carol", "alice"}},
                      FilterCase{"NoFilterByName", "Name", {}, {"alice", "bert", "carol"}},
                      // Passwords sort by their clear text, without regard to letter case.
                      FilterCase{"NoFilterByPassword", "Password", {}, {"alice", "bert", "carol"}},
                      FilterCase{"ByLevel", "Level", {}, {"alice", "bert", "carol"}},
                      FilterCase{"ByLastChanged", "Last Changed", {}, {"bert", "alice", "carol"}},
                      FilterCase{"ByExpiry", "Expiry Date", {}, {"bert", "alice", "carol"}},
                      FilterCase{"ServiceContainsMail",
                                 "Name",
                                 {"P_:SERVICE", FilterComparison::Contains, "mail"},
                                 {"alice", "carol"}},
                      FilterCase{"ServiceBeginsWith",
                                 "Service",
                                 {"P_:SERVICE", FilterComparison::BeginsWith, "MAIL W"},
                                 {"alice"}},
                      FilterCase{"NameNotEqual",
                                 "Service",
                                 {"P_:NAME", FilterComparison::NotEquals, "bert"},
                                 {"carol", "alice"}},
                      FilterCase{"LevelGreater",
                                 "Level",
                                 {"P_:LEVEL", FilterComparison::GreaterThan, "10"},
                                 {"bert", "carol"}},
                      FilterCase{"LevelEquals",
                                 "Service",
                                 {"P_:LEVEL", FilterComparison::Equals, "20"},
                                 {"bert"}},
                      FilterCase{"PasswordEquals",
                                 "Service",
                                 {"P_:PASSWORD", FilterComparison::Equals, "mango-5"},
                                 {"bert"}},
                      FilterCase{"ChangedBefore",
                                 "Name",
                                 {"P_:LASTCHANGEDATE", FilterComparison::LessThan, "2024-06-01"},
                                 {"alice", "bert"}},
                      // A value that looks like a query is only a value.
                      FilterCase{"QueryTextIsAValue",
                                 "Service",
                                 {"P_:SERVICE", FilterComparison::Equals, "x' OR '1'='1"},
                                 {}}),
    [](const auto& p) { return std::string(p.param.name); });

// Only service and expiry date are chosen, so Ann's password and login must be missing from the
// text.
TEST_F(CustomReport, OnlyTheChosenColumnsArePrinted) {
    CustomLayout layout;
    layout.columns = {"P_:SERVICE", "P_:EXPIRYDATE"};
    const std::string text = customText(layout);
    EXPECT_NE(text.find("Expiry Date"), std::string::npos);
    EXPECT_NE(text.find("Mail Home"), std::string::npos);
    EXPECT_EQ(text.find("Zebra-9"), std::string::npos) << "no password column chosen";
    EXPECT_EQ(text.find("carol"), std::string::npos) << "no name column chosen";
}

struct ProblemCase {
    const char* name;
    CustomLayout layout;
    bool acceptable;
};

class LayoutChecks : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(LayoutChecks, RefuseWhatCannotBePrinted) {
    // layoutProblem gives nothing for an acceptable layout and a problem otherwise, so its
    // negation is the acceptability.
    EXPECT_EQ(!layoutProblem(GetParam().layout), GetParam().acceptable);
}

// Builds a layout from columns, an order name and an optional filter.
CustomLayout with(std::vector<std::string> columns, std::string sort, ReportFilter filter = {}) {
    CustomLayout l;
    l.columns = std::move(columns);
    l.sortName = std::move(sort);
    l.filter = std::move(filter);
    return l;
}

// Refused: no columns, P_:USER as a column or as a filter field, an unknown order name, text or an
// expression where a number is expected, a non-date for a date field, and Contains on a number.
// Only the default layout is accepted.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutChecks,
    ::testing::Values(
        ProblemCase{"Default", CustomLayout{}, true},
        ProblemCase{"NoColumns", with({}, "Service"), false},
        ProblemCase{"UnknownColumn", with({"P_:USER"}, "Service"), false},
        ProblemCase{"UnknownOrder", with({"P_:NAME"}, "Colour"), false},
        ProblemCase{"NumberFilterWithText",
                    with({"P_:NAME"}, "Name", {"P_:LEVEL", FilterComparison::Equals, "ten"}),
                    false},
        ProblemCase{"NumberFilterWithInjection",
                    with({"P_:NAME"}, "Name", {"P_:LEVEL", FilterComparison::Equals, "1 OR 1=1"}),
                    false},
        ProblemCase{
            "DateFilterWithNoDate",
            with({"P_:NAME"}, "Name", {"P_:EXPIRYDATE", FilterComparison::LessThan, "soon"}),
            false},
        ProblemCase{"ContainsOnNumber",
                    with({"P_:NAME"}, "Name", {"P_:LEVEL", FilterComparison::Contains, "1"}),
                    false},
        ProblemCase{"FilterOnUnknownField",
                    with({"P_:NAME"}, "Name", {"P_:USER", FilterComparison::Equals, "Bob"}),
                    false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CustomLayoutText, RoundTripsAndRejectsDamagedText) {
    // The filter value holds semicolons, a comma and a backslash, so the round trip shows that
    // such characters survive the text form.
    CustomLayout layout =
        with({"P_:URL", "P_:NAME"}, "Last Changed",
             {"P_:SERVICE", FilterComparison::BeginsWith, "semi;colon, comma\\back"});
    const std::string text = layoutToText(layout);
    const auto back = layoutFromText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, layout);
    // The empty string and the damaged texts below are refused; the last one has no column.
    EXPECT_FALSE(layoutFromText(""));
    EXPECT_FALSE(layoutFromText("2;P_:NAME;Name;;0;"));
    EXPECT_FALSE(layoutFromText("1;P_:NAME;Name;;99;"));
    EXPECT_FALSE(layoutFromText("1;;Name;;0;")) << "no columns";
}

} // namespace
} // namespace vn
