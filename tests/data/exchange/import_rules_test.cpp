// How lines become accounts: blank records per line, the naming and numbering rules, passwords
// already enciphered, other programs' column names, failures per line, and progress.
#include "ExchangeDatabase.h"
#include "crypto/CipherIds.h"

namespace vn::test {
namespace {

// Drives whole imports through ExchangeDatabase. A test writes the bytes of in.csv, and the
// fixture reads the column names and pictures from the file's first line. It then builds an
// ImportPlan that maps exchange field numbers to file columns and runs the import for owner anne;
// the stored accounts are then read back field by field. Other tests assign columns automatically
// by their names, step a PasswordImport by hand to watch its progress, or check how pictures are
// chosen from the second line.
class ImportRules : public ExchangeDatabase {
protected:
    // Imports bytes with the plan's columns assigned by field number -> column.
    std::unique_ptr<PasswordImport> importBytes(const std::string& bytes,
                                                std::map<std::size_t, int> assigned,
                                                int encType = kCipherNormal, bool strip = false) {
        // Written in binary so the line endings reach the reader byte for byte.
        std::ofstream("in.csv", std::ios::binary) << bytes;
        file = std::make_unique<DelimitedFile>(ui);
        // openForReading gives a positive value on success.
        EXPECT_GT(file->openForReading("in.csv"), 0);
        // Names come from the first line and pictures from the second; the file is left on the
        // first line again, so every line is imported unless stripHeader is set.
        std::vector<ImportColumn> columns = readImportColumns(*file);
        ImportPlan plan;
        // Fields not listed keep targetColumn at -1, the value a fresh plan has for an unassigned
        // field.
        for (const auto& [field, column] : assigned)
            plan.targetColumn[field] = column;
        plan.stripHeader = strip;
        // One picture per file column, in column order.
        for (const ImportColumn& column : columns)
            plan.pictures.push_back(column.picture);
        return runImport(*file, "anne", encType, plan);
    }

    // Collects one field's text from each of anne's accounts in the order accountsOf returns them;
    // the expectations show that order follows the service text.
    std::vector<std::string> texts(const char* field) {
        std::vector<std::string> out;
        for (const RecordBuffer& r : accountsOf("anne"))
            out.emplace_back(r.text(r.field(field)));
        return out;
    }

    std::unique_ptr<DelimitedFile> file;
};

// Exchange field numbers used here; the tests also use field 6, which autoAssign fills from
// "P_:ExpiryDate", and field 12, which the export tests write under "P_:SecondsToWait".
constexpr std::size_t kNotes = 0, kService = 2, kUrl = 3, kName = 4, kPassword = 5;

TEST_F(ImportRules, EveryLineStartsFromABlankRecord) {
    // The second line has no third field: its notes must not be the first line's.
    const auto import = importBytes("\"A\",\"n\",\"note one\"\n\"B\",\"n\"\n",
                                    {{kService, 0}, {kName, 1}, {kNotes, 2}});
    EXPECT_EQ(import->added(), 2);
    EXPECT_EQ(texts("P_:NOTES"), (std::vector<std::string>{"note one", ""}));
}

// A line needs a service or a name. With no service the URL is taken, and with no URL either the
// service gets a numbered name. The third CSV line has a URL but neither service nor name, so it
// is skipped.
TEST_F(ImportRules, ServiceFallsBackToTheUrlThenToANumberedName) {
    addAccount("carl", {{"P_:SERVICE", "x"}, {"P_:NAME", "y"}}, "", kCipherNormal);
    const auto import = importBytes(",\"login1\",\"https://a.example\"\n"
                                    ",\"login2\",\n"
                                    ",,\"https://only-url.example\"\n"
                                    "\"Named\",,\n",
                                    {{kService, 0}, {kName, 1}, {kUrl, 2}});
    // The line with neither service nor name adds nothing.
    EXPECT_EQ(import->added(), 3);
    EXPECT_EQ(import->skipped(), 1);
    EXPECT_EQ(texts("P_:SERVICE"),
              (std::vector<std::string>{"https://a.example", "Named", "Service #000002"}));
}

TEST_F(ImportRules, PasswordsAreEncipheredUnlessTheyFillTheField) {
    // 128 characters fill the password field, so this value is taken as already enciphered.
    const std::string full(128, 'k');
    const auto import = importBytes("\"S1\",\"n\",\"short\"\n\"S2\",\"n\",\"" + full + "\"\n",
                                    {{kService, 0}, {kName, 1}, {kPassword, 2}}, kCipherBlowfish);
    ASSERT_EQ(import->added(), 2);
    const std::vector<RecordBuffer> stored = accountsOf("anne");
    EXPECT_EQ(plainPassword(stored[0], kCipherBlowfish), "short");
    // The short password is stored enciphered, so its first five bytes no longer spell it.
    EXPECT_NE(stored[0].bytes(stored[0].field("P_:PASSWORD")).substr(0, 5), "short");
    // Taken as enciphered already: stored unchanged.
    EXPECT_EQ(stored[1].bytes(stored[1].field("P_:PASSWORD")), full);
    EXPECT_EQ(stored[1].bytes(stored[1].field("P_:CONFIRMPASSWORD")), full);
}

TEST_F(ImportRules, WithoutACipherNothingIsEnciphered) {
    const auto import =
        importBytes("\"S1\",\"n\",\"short\"\n", {{kService, 0}, {kName, 1}, {kPassword, 2}});
    const std::vector<RecordBuffer> stored = accountsOf("anne");
    ASSERT_EQ(stored.size(), 1u);
    // With kCipherNormal both password fields hold the typed text itself.
    EXPECT_EQ(withoutTrailing(stored[0].bytes(stored[0].field("P_:PASSWORD"))), "short");
    EXPECT_EQ(withoutTrailing(stored[0].bytes(stored[0].field("P_:CONFIRMPASSWORD"))), "short");
}

TEST_F(ImportRules, ALineThatCannotBeAddedIsReportedAndTheRestGoesOn) {
    addAccount("anne", {{"P_:SERVICE", "Taken"}, {"P_:NAME", "n"}}, "", kCipherNormal);
    // Field 12 gets 1, 250 and 7. The second CSV line fails as a duplicate of anne's existing
    // "Taken", and the third fails because 250 is outside 0 to 199. Failure line numbers count
    // from 1, and the other two lines are still added.
    const auto import = importBytes("\"A\",\"n\",1\n"
                                    "\"Taken\",\"n\",1\n"
                                    "\"B\",\"n\",250\n"
                                    "\"C\",\"n\",7\n",
                                    {{kService, 0}, {kName, 1}, {12, 2}});
    EXPECT_EQ(import->added(), 2);
    ASSERT_EQ(import->failures().size(), 2u);
    EXPECT_EQ(import->failures()[0].line, 2);
    EXPECT_EQ(import->failures()[0].text, "Error #40 - Creates Duplicate Key (Service)");
    EXPECT_EQ(import->failures()[1].line, 3);
    EXPECT_NE(import->failures()[1].text.find("between 0 and 199"), std::string::npos);
    EXPECT_EQ(texts("P_:SERVICE"), (std::vector<std::string>{"A", "C", "Taken"}));
    EXPECT_NE(import->failureReport().find("Line 2: Error #40"), std::string::npos);
    // Failed lines do not stop the import.
    EXPECT_FALSE(import->stopped());
}

// carl's account holds ID 1, so anne's two imported accounts get 2 and 3: numbering follows the
// highest ID in the table, whoever owns it.
TEST_F(ImportRules, NumbersFollowTheHighestInUse) {
    addAccount("carl", {{"P_:SERVICE", "x"}, {"P_:NAME", "y"}}, "", kCipherNormal);
    importBytes("\"A\",\"n\"\n\"B\",\"n\"\n", {{kService, 0}, {kName, 1}});
    std::vector<std::int64_t> ids;
    for (const RecordBuffer& r : accountsOf("anne"))
        ids.push_back(r.integer(r.field("P_:ID")));
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3}));
}

// With stripHeader the first line is read for names only and is not imported.
TEST_F(ImportRules, StripHeaderSkipsTheFirstLine) {
    const auto import = importBytes("\"svc\",\"login\"\n\"A\",\"n\"\n", {{kService, 0}, {kName, 1}},
                                    kCipherNormal, true);
    EXPECT_EQ(texts("P_:SERVICE"), (std::vector<std::string>{"A"}));
}

// The file starts with a UTF-8 byte order mark and ends its lines with CR LF. The first record
// spans two lines because of a line break inside a quoted note. importWithAuto must still assign
// the columns by name and read both records.
TEST_F(ImportRules, ABrowserExportIsAssignedByItsColumnNames) {
    std::ofstream("in.csv", std::ios::binary)
        << "\xEF\xBB\xBFname,url,username,password,note\r\n"
           "Example,https://example.com/,ann,\"p,w\"\"1\",\"two\nlines\"\r\n"
           "Other,https://other.org/,bob,pw2,\r\n";
    DelimitedFile delimited(ui);
    const auto import = importWithAuto(delimited, "in.csv", "anne", kCipherTripleDes);
    EXPECT_EQ(import->added(), 2);
    const std::vector<RecordBuffer> stored = accountsOf("anne");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].text(stored[0].field("P_:SERVICE")), "Example");
    EXPECT_EQ(stored[0].text(stored[0].field("P_:URL")), "https://example.com/");
    EXPECT_EQ(stored[0].text(stored[0].field("P_:NAME")), "ann");
    EXPECT_EQ(stored[0].text(stored[0].field("P_:NOTES")), "two\nlines");
    EXPECT_EQ(plainPassword(stored[0], kCipherTripleDes), "p,w\"1");
    EXPECT_EQ(plainPassword(stored[1], kCipherTripleDes), "pw2");
}

struct AutoCase {
    const char* name;
    std::vector<std::string> header;
    std::map<std::size_t, int> expected; // field -> column
};

class AutoNames : public ::testing::TestWithParam<AutoCase> {};

// Every column gets the picture "@S1000" and its header text as value, the form readImportColumns
// gives.
TEST_P(AutoNames, RecognisesTheUsualColumnNames) {
    std::vector<ImportColumn> columns;
    for (const std::string& name : GetParam().header)
        columns.push_back({"@S1000", name});
    ImportPlan plan;
    EXPECT_TRUE(autoAssign(columns, plan));
    std::map<std::size_t, int> assigned;
    for (std::size_t f = 0; f < kExchangeFieldCount; ++f)
        if (plan.targetColumn[f] >= 0)
            assigned[f] = plan.targetColumn[f];
    EXPECT_EQ(assigned, GetParam().expected);
}

// Usual names match whatever their case, as "url" and "URL" both show. In EmailAfterUsername, the
// later "username" takes the name field rather than "email", and OwnNamesFirst shows P_: names
// winning over "title" and "login".
INSTANTIATE_TEST_SUITE_P(
    Layouts, AutoNames,
    ::testing::Values(
        AutoCase{"Browser",
                 {"name", "url", "username", "password", "note"},
                 {{kService, 0}, {kUrl, 1}, {kName, 2}, {kPassword, 3}, {kNotes, 4}}},
        AutoCase{"PasswordManager",
                 {"Group", "Title", "Username", "Password", "URL", "Notes"},
                 {{kService, 1}, {kName, 2}, {kPassword, 3}, {kUrl, 4}, {kNotes, 5}}},
        AutoCase{"Vault",
                 {"folder", "favorite", "type", "name", "notes", "login_uri", "login_username",
                  "login_password"},
                 {{kService, 3}, {kNotes, 4}, {kUrl, 5}, {kName, 6}, {kPassword, 7}}},
        AutoCase{"EmailAfterUsername", {"email", "username", "extra"}, {{kName, 1}, {kNotes, 2}}},
        AutoCase{"OwnNamesFirst",
                 {"title", "P_:Service", "P_:Name", "login"},
                 {{kService, 1}, {kName, 2}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Own P_: names match only with exact case, so "p_:service" stays unassigned, and a matched
// "P_:ExpiryDate" also has its picture changed to "@d17"; when no name is recognised, autoAssign
// returns false.
TEST(AutoNamesExact, OwnNamesAreCaseSensitiveAndTakeTheirPicture) {
    std::vector<ImportColumn> columns{{"@S1000", "p_:service"}, {"@S1000", "P_:ExpiryDate"}};
    ImportPlan plan;
    EXPECT_TRUE(autoAssign(columns, plan));
    EXPECT_EQ(plan.targetColumn[kService], -1);
    EXPECT_EQ(plan.targetColumn[6], 1);
    EXPECT_EQ(columns[1].picture, "@d17");
    std::vector<ImportColumn> unknown{{"@S1000", "alpha"}};
    ImportPlan none;
    EXPECT_FALSE(autoAssign(unknown, none));
}

TEST_F(ImportRules, ProgressReachesAHundred) {
    std::string bytes;
    for (int i = 0; i < 120; ++i)
        bytes += "\"S" + std::to_string(i) + "\",\"n\"\n";
    std::ofstream("in.csv", std::ios::binary) << bytes;
    DelimitedFile delimited(ui);
    ASSERT_GT(delimited.openForReading("in.csv"), 0);
    ImportPlan plan;
    plan.pictures = {"@S1000", "@S1000"};
    plan.targetColumn[kService] = 0;
    plan.targetColumn[kName] = 1;
    PasswordImport import({delimited, db->passwords(), ui, db->ownerKey(), 0}, "anne", plan);
    ASSERT_TRUE(import.start());
    std::vector<int> seen;
    // step returns false once no lines remain; the percent is recorded after every step, the last
    // one included.
    while (import.step())
        seen.push_back(import.percent());
    seen.push_back(import.percent());
    // 25 lines a step: five steps.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    import.finish();
    EXPECT_EQ(accountsOf("anne").size(), 120u);
}

// Columns whose second-line value is an unquoted number get "@N30.9", and the quoted one gets
// "@S1000"; importColumnName numbers from 1, so index 2 is "Field_3".
TEST_F(ImportRules, ColumnsComeFromTheFirstLineAndNumbersFromTheSecond) {
    std::ofstream("in.csv", std::ios::binary) << "\"a\",\"b\",c\n1,\"x\",2\n";
    DelimitedFile delimited(ui);
    ASSERT_GT(delimited.openForReading("in.csv"), 0);
    const std::vector<ImportColumn> columns = readImportColumns(delimited);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].picture, "@N30.9");
    EXPECT_EQ(columns[1].picture, "@S1000");
    EXPECT_EQ(columns[2].picture, "@N30.9");
    EXPECT_EQ(columns[0].value, "a");
    EXPECT_EQ(importColumnName(2), "Field_3");
    // Left on the first line again.
    EXPECT_EQ(delimited.line(), "\"a\",\"b\",c");
}

} // namespace
} // namespace vn::test
