// Each report written to PDF and read back: titles, headings, only the chosen user's entries in
// the report's order, passwords in clear, page footers.
#include "ReportFixture.h"
#include "framework/runtime/Picture.h"

#include <filesystem>
#include <regex>

namespace vn {
namespace {

using test::TestAccount;

// Fixture that stores three entries for Ann and two for Bob before every test; tests that need
// other data store users such as Cat, Dan, Eve or Fay on top of these.
class ReportPdf : public test::ReportFolder {
protected:
    void SetUp() override {
        ReportFolder::SetUp();
        // Ann's entries, stored out of every order the reports use.
        storeAccount("Ann", {"Mail", "zed", "pw-mail-1", "https://c.example", dayNumber(2025, 3, 1),
                             joinTime(9, 0), "first note"});
        // Each order puts a different entry first. By login name Shop (xia) leads, then Bank
        // (yan), then Mail (zed). By URL and by service Bank leads. By change date Bank is oldest
        // and Shop newest.
        storeAccount("Ann", {"Bank", "yan", "pw-bank-2", "https://a.example", dayNumber(2024, 1, 5),
                             joinTime(8, 0), "bank note"});
        // Shop is stored with no notes.
        storeAccount("Ann", {"Shop", "xia", "pw-shop-3", "https://b.example", dayNumber(2026, 7, 9),
                             joinTime(7, 0)});
        // Bob's entries sort among Ann's in every order but must never show.
        storeAccount(
            "Bob", {"Forum", "bob", "pw-bob-secret", "https://ab.example", dayNumber(2020, 1, 1)});
        // Each of Bob's entries would sort at or near the front if he leaked in: aab by name,
        // aa.example by URL, his Bank tying Ann's by service, and Forum older than any of Ann's by
        // date.
        storeAccount("Bob", {"Bank", "aab", "pw-bob-bank", "https://aa.example"});
    }
};

// One row of the parameter table: the suffix that names the test case, the report to build, the
// title and column headings to find, and Ann's entries in the order they must appear.
struct ListCase {
    const char* name;
    ReportKind kind;
    const char* title;
    std::vector<std::string> headings;
    std::vector<std::string> order; // Ann's entries as they must follow each other
};

class ListReports : public ReportPdf, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListReports, PrintTheUsersEntriesInTheirOrderWithHeadingsAndPageNumbers) {
    const ListCase& c = GetParam();
    // All checks below are plain substring searches on the text of Ann's report.
    const std::string text = reportText(spec(c.kind, "Ann"));
    EXPECT_NE(text.find(c.title), std::string::npos) << text;
    for (const std::string& heading : c.headings)
        EXPECT_NE(text.find(heading), std::string::npos) << heading << "\n" << text;
    // positions yields one offset per string, npos when a string is missing; the ASSERT stops the
    // case there, before the order check compares neighbours.
    const auto at = positions(text, c.order);
    for (std::size_t i = 0; i < at.size(); ++i) {
        ASSERT_NE(at[i], std::string::npos) << c.order[i] << "\n" << text;
        if (i > 0) {
            // Strictly rising offsets mean each entry starts after the one before. For example,
            // ByName needs pw-shop-3 before pw-bank-2 because xia sorts before yan.
            EXPECT_LT(at[i - 1], at[i]) << c.order[i - 1] << " before " << c.order[i];
        }
    }
    // Strings that occur only in Bob's entries; Bank is left out because Ann has a Bank entry too.
    for (const char* other : {"pw-bob-secret", "pw-bob-bank", "Forum", "aab", "ab.example"})
        EXPECT_EQ(text.find(other), std::string::npos) << other << " belongs to Bob";
    // One or more spaces may separate "Page" from the number.
    EXPECT_TRUE(std::regex_search(text, std::regex("Page +1"))) << text;
}

// The name generator reports each case as ByName, ByUrl, ByService or ByDate instead of an index.
// ByDate's order uses service names because that report prints no password column.
INSTANTIATE_TEST_SUITE_P(EveryListReport, ListReports,
                         ::testing::Values(ListCase{"ByName",
                                                    ReportKind::ByName,
                                                    "Passwords by Name",
                                                    {"Service", "URL", "Name", "Password", "Notes"},
                                                    {"pw-shop-3", "pw-bank-2", "pw-mail-1"}},
                                           ListCase{"ByUrl",
                                                    ReportKind::ByUrl,
                                                    "Passwords by URL",
                                                    {"Service", "URL", "Name", "Password", "Notes"},
                                                    {"pw-bank-2", "pw-shop-3", "pw-mail-1"}},
                                           ListCase{"ByService",
                                                    ReportKind::ByService,
                                                    "Passwords by Service",
                                                    {"Service", "URL", "Name", "Password", "Notes"},
                                                    {"pw-bank-2", "pw-mail-1", "pw-shop-3"}},
                                           // The entry changed longest ago first.
                                           ListCase{"ByDate",
                                                    ReportKind::ByDate,
                                                    "Passwords by Last Date Changed",
                                                    {"Service", "Name", "Last Change Date", "Time"},
                                                    {"Bank", "Mail", "Shop"}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReportPdf, ListReportsShowPasswordsAndNotesAndTheDateReportShowsDates) {
    // The by-name list carries the notes and URL columns.
    const std::string byName = reportText(spec(ReportKind::ByName, "Ann"));
    EXPECT_NE(byName.find("first note"), std::string::npos);
    EXPECT_NE(byName.find("https://a.example"), std::string::npos);
    const std::string byDate = reportText(spec(ReportKind::ByDate, "Ann"));
    // Bank's stored change date and time must show, formatted with the @d17 and @t3 pictures.
    EXPECT_NE(byDate.find(formatDate("@d17", dayNumber(2024, 1, 5))), std::string::npos) << byDate;
    EXPECT_NE(byDate.find(formatTime("@t3", joinTime(8, 0))), std::string::npos) << byDate;
    EXPECT_EQ(byDate.find("pw-bank-2"), std::string::npos) << "no password column";
}

// Adds a fourth entry for Ann that fills the send fields, a title and the final flag, so every
// master-report label has a value beside it.
TEST_F(ReportPdf, MasterReportCarriesTheUsersNameEveryFieldAndTheStartTime) {
    storeAccount("Ann", {"Watched", "wal", "pw-watch", "", dayNumber(2026, 1, 2), joinTime(14, 5),
                         "", 0, 0, "[Name][Tab][Password][Enter]", "Login *", true});
    const std::string text = reportText(spec(ReportKind::Master, "Ann"));
    EXPECT_NE(text.find("Master Password Report for Ann"), std::string::npos) << text;
    // The footer here is "Page: 1" with a colon, unlike the "Page N" footer that the list reports
    // are checked for.
    for (const char* part :
         {"URL:", "Service:", "Name:", "Password:", "Settings for Send:", "Send:", "Title:",
          "Wait:", "No Repeat:", "Monitor", "Last Changed:", "pw-watch", "pw-bank-2",
          "[Name][Tab][Password][Enter]", "Login *", "first note", "[X] Monitor", "Page: 1"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // The entry's change date, formatted with the @d4 picture.
    EXPECT_NE(text.find(formatDate("@d4", dayNumber(2026, 1, 2))), std::string::npos) << text;
    // The date and time the report was started, in the footer.
    EXPECT_TRUE(std::regex_search(text, std::regex(formatDate("@d4", dayNumber(2026, 12, 13)) +
                                                   " +" + formatTime("@t3", joinTime(10, 30)))))
        << text;
    // One search for the prefix pw-bob covers both of Bob's passwords.
    EXPECT_EQ(text.find("pw-bob"), std::string::npos);
    // In key order of service.
    const auto at = positions(text, {"pw-bank-2", "pw-mail-1", "pw-shop-3", "pw-watch"});
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
}

// The user in the spec picks both the name in the title and which entries print.
TEST_F(ReportPdf, MasterReportOfAnotherUserHasThatName) {
    const std::string text = reportText(spec(ReportKind::Master, "Bob"));
    EXPECT_NE(text.find("Master Password Report for Bob"), std::string::npos);
    EXPECT_NE(text.find("pw-bob-secret"), std::string::npos);
    EXPECT_EQ(text.find("pw-mail-1"), std::string::npos);
}

TEST_F(ReportPdf, ManyEntriesRunOverPagesEachNumberedAndEveryEntryPrintedOnce) {
    std::vector<TestAccount> accounts;
    for (int i = 0; i < 130; ++i) {
        char service[32];
        // Zero padding keeps every name six characters long, so no name is a prefix of another
        // ("Svc1" would sit inside "Svc10"). This keeps the once-only count below exact and makes
        // text order match numeric order.
        std::snprintf(service, sizeof service, "Svc%03d", i);
        accounts.push_back({service, "login", "secret" + std::to_string(i)});
    }
    storeAccounts("Cat", accounts);
    auto doc = document(spec(ReportKind::ByService, "Cat"));
    buildAll(*doc);
    // 130 rows must fill at least three pages for page breaks to be exercised.
    ASSERT_GE(doc->pageCount(), 3);
    QString error;
    ASSERT_TRUE(writeReportPdf(*doc, QStringLiteral("many.pdf"), &error));
    const std::string text = test::pdfText("many.pdf");
    // The \b keeps "Page 12" from satisfying the search for "Page 1".
    for (int page = 1; page <= doc->pageCount(); ++page)
        EXPECT_TRUE(std::regex_search(text, std::regex("Page +" + std::to_string(page) + "\\b")))
            << page;
    // Every page repeats the title and the headings.
    std::size_t titles = 0;
    for (auto at = text.find("Passwords by Service"); at != std::string::npos;
         at = text.find("Passwords by Service", at + 1))
        ++titles;
    // One title per page means the count must equal the page count.
    EXPECT_EQ(titles, static_cast<std::size_t>(doc->pageCount()));
    // Each service must print exactly once, so no row is dropped or repeated at a page break.
    for (int i = 0; i < 130; ++i) {
        std::size_t count = 0;
        char service[32];
        std::snprintf(service, sizeof service, "Svc%03d", i);
        for (auto at = text.find(service); at != std::string::npos; at = text.find(service, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << service;
    }
    // Spot-checks service order across the first, a middle and the last entry.
    const auto at = positions(text, {"Svc000", "Svc050", "Svc129"});
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

TEST_F(ReportPdf, AnEntryTallerThanAPageContinuesOnTheNext) {
    std::string notes;
    // 150 lines of notes make this single entry taller than a page.
    for (int i = 0; i < 150; ++i)
        notes += "line" + std::to_string(i) + "\n";
    storeAccount("Dan", {"Long", "dan", "pw-long", "", 0, 0, notes});
    // Zeta sorts after Long by service, so it must come after all of Long's notes.
    storeAccount("Dan", {"Zeta", "dan", "pw-zeta"});
    auto doc = document(spec(ReportKind::Master, "Dan"));
    buildAll(*doc);
    ASSERT_GE(doc->pageCount(), 2);
    QString error;
    ASSERT_TRUE(writeReportPdf(*doc, QStringLiteral("long.pdf"), &error));
    const std::string text = test::pdfText("long.pdf");
    // "Page: 2" only has to exist. line0 before line149 before pw-zeta shows the notes continued
    // in order and the next entry followed them.
    const auto at = positions(text, {"line0", "line149", "pw-zeta", "Page: 2"});
    for (std::size_t i = 0; i < at.size(); ++i)
        ASSERT_NE(at[i], std::string::npos) << i << "\n" << text;
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
}

// A user with nothing stored yields zero entries and not even a blank page.
TEST_F(ReportPdf, UserWithoutEntriesGivesNoPages) {
    auto doc = document(spec(ReportKind::ByName, "Nobody"));
    buildAll(*doc);
    EXPECT_EQ(doc->entryCount(), 0u);
    EXPECT_EQ(doc->pageCount(), 0);
}

TEST_F(ReportPdf, PdfFileIsTheOwnersAlone) {
    // The explicit file name lets the test read the written file's permissions.
    reportText(spec(ReportKind::ByName, "Ann"), "mode.pdf");
    const auto perms = std::filesystem::status("mode.pdf").permissions();
    // Masking with perms::all drops the set-id and sticky bits; only owner read and write may
    // remain, that is mode 0600.
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ReportPdf, TheReportFontFromTheSettingsIsUsed) {
    // Each pair is a requested family and the name that pdffonts must list for it; the empty
    // family checks the default face.
    for (const auto& [family, expected] : std::vector<std::pair<std::string, std::string>>{
             {"DejaVu Serif", "DejaVuSerif"}, {"", "NimbusSans"}}) {
        ReportSpec s = spec(ReportKind::ByName, "Ann");
        s.font.family = family;
        s.font.size = "12";
        auto doc = document(s);
        buildAll(*doc);
        ASSERT_TRUE(writeReportPdf(*doc, QStringLiteral("font.pdf")));
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {QStringLiteral("font.pdf")});
        // Waits up to 30000 ms; a tool that fails to start or finish in that time fails the
        // assertion.
        ASSERT_TRUE(fonts.waitForFinished(30000));
        const std::string listed = fonts.readAllStandardOutput().toStdString();
        EXPECT_NE(listed.find(expected), std::string::npos) << family << "\n" << listed;
    }
}

TEST_F(ReportPdf, ABiggerFontTakesMorePages) {
    std::vector<TestAccount> accounts;
    // Sixty entries named S100 to S159; the same list at 8 points and at 20 points must need more
    // pages at the larger size.
    for (int i = 0; i < 60; ++i)
        accounts.push_back({"S" + std::to_string(100 + i), "eve", "p"});
    storeAccounts("Eve", accounts);
    ReportSpec small = spec(ReportKind::ByService, "Eve");
    small.font.size = "8";
    // A copy of small, so only the font size differs between the two documents.
    ReportSpec large = small;
    large.font.size = "20";
    auto a = document(small);
    auto b = document(large);
    buildAll(*a);
    buildAll(*b);
    EXPECT_LT(a->pageCount(), b->pageCount());
}

TEST_F(ReportPdf, AStoppedBuildKeepsThePagesLaidOutSoFar) {
    std::vector<TestAccount> accounts;
    // 400 entries named S1000 to S1399. Four digits each keeps service order equal to numeric
    // order, so S1000 is laid out first and S1399 last.
    for (int i = 0; i < 400; ++i)
        accounts.push_back({"S" + std::to_string(1000 + i), "fay", "p" + std::to_string(i)});
    storeAccounts("Fay", accounts);
    auto doc = document(spec(ReportKind::ByService, "Fay"));
    // A tiny budget lays out a few entries only.
    doc->build(std::chrono::milliseconds(0));
    // The test relies on a zero budget still laying out some entries. Stopping early leaves
    // built() false and the percentage strictly between 0 and 100.
    EXPECT_FALSE(doc->built());
    EXPECT_GT(doc->entryCount(), 0u);
    EXPECT_LT(doc->entryCount(), 400u);
    EXPECT_GT(doc->percent(), 0);
    EXPECT_LT(doc->percent(), 100);
    // An unfinished document can still be written; it holds the first services laid out and not
    // the last.
    ASSERT_TRUE(writeReportPdf(*doc, QStringLiteral("partial.pdf")));
    const std::string text = test::pdfText("partial.pdf");
    EXPECT_NE(text.find("S1000"), std::string::npos);
    EXPECT_EQ(text.find("S1399"), std::string::npos);
}

} // namespace
} // namespace vn
