// Export with the header record, then import with "A&uto": every field of every account comes
// back, under each of the database ciphers.
#include "ExchangeDatabase.h"
#include "crypto/CipherIds.h"
#include "data/exchange/StoredPasswordText.h"

#include <sys/stat.h>

namespace vn::test {
namespace {

// Exports anne's accounts and imports the file back for bob with columns assigned by name, once
// for each cipher id from kCipherNormal to kCipherLast. It then compares every exchange field of
// each account by its kind and checks that the passwords decipher to what was typed. The three
// accounts carry commas, doubled quotes, LF and CR LF inside notes, non-ASCII text, a
// formula-looking service and an empty password. Further tests read the raw exported line to check
// how passwords, the header record, the owner filter and the formula guard are written.
const std::vector<std::pair<ExchangeDatabase::Values, std::string>>& awkwardAccounts() {
    // LastChangeTime runs at 6000 to a minute: (13 × 60 + 45) × 6000 + 1 = 4950001 is 13:45 plus
    // one unit, and the export drops that unit.
    static const std::vector<std::pair<ExchangeDatabase::Values, std::string>> accounts{
        {{{"P_:SERVICE", "Bank, \"the\" big one"},
          {"P_:NAME", "anne"},
          {"P_:URL", "https://bank.example/login?a=1,b=2"},
          {"P_:NOTES", "first line\nsecond, \"quoted\" line\r\nthird"},
          {"P_:MORENOTES", "Grüße aus Zürich – 日本語"},
          {"P_:EXPIRYDATE", std::to_string(dayNumber(2027, 3, 31))},
          {"P_:EXPIRYINTERVAL", "90"},
          {"P_:LASTCHANGEDATE", std::to_string(dayNumber(2026, 12, 1))},
          {"P_:LASTCHANGETIME", std::to_string((13 * 60 + 45) * 6000 + 1)},
          {"P_:MONITOR", "1"},
          {"P_:SECONDSTOWAIT", "5"},
          {"P_:WINDOWTITLETOLOCATE", "Bank * Login"},
          {"P_:WINDOWCONTENTS", "User ID"},
          {"P_:DONOTREPEATSECONDS", "120"},
          {"P_:PASTE", "[Name][Tab][Password][Enter]"},
          {"P_:DIRECTSEND", "1"},
          {"P_:FILENAME", "/home/anne/bank, statement.pdf"},
          {"P_:ENCRYPTEDFILENAME", "statement.pdf.ENC"}},
         "pa,ss\"wo\nrd €"},
        {{{"P_:SERVICE", "=SUM(A1:A2)"}, {"P_:NAME", "\"quoted\""}}, "-1+2"},
        {{{"P_:SERVICE", "Mail"}, {"P_:NAME", "bob@example.org"}}, ""},
    };
    // A function-local static, built on first call and shared by every cipher's run.
    return accounts;
}

class RoundTrip : public ExchangeDatabase, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTrip, EveryFieldComesBack) {
    const int encType = GetParam();
    for (const auto& [values, password] : awkwardAccounts())
        addAccount("anne", values, password, encType);
    const ExportOutcome exported = exportTo("out.csv", "anne", encType);
    ASSERT_TRUE(exported.finished);
    EXPECT_EQ(exported.written, 3);
    struct stat info {};
    ASSERT_EQ(::stat("out.csv", &info), 0);
    // The exported file must be readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    DelimitedFile file(ui);
    // Imported under another owner, so before and after are separate sets of records.
    const auto import = importWithAuto(file, "out.csv", "bob", encType);
    EXPECT_EQ(import->added(), 3);
    EXPECT_TRUE(import->failures().empty()) << import->failureReport();

    const std::vector<RecordBuffer> before = accountsOf("anne");
    const std::vector<RecordBuffer> after = accountsOf("bob");
    ASSERT_EQ(after.size(), before.size());
    // before[i] is paired with after[i], since both owners' accounts come back from accountsOf in
    // the same order. LastChangeTime is compared in whole minutes: 4950001 / 6000 = 825 on both
    // sides.
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (const ExchangeField& field : exchangeFields()) {
            const int index = before[i].field(field.recordField);
            const FieldKind kind =
                before[i].description().fields()[static_cast<std::size_t>(index)].kind;
            SCOPED_TRACE(std::string(field.name) + " of account " + std::to_string(i));
            if (kind == FieldKind::Text || kind == FieldKind::Memo)
                EXPECT_EQ(after[i].text(index), before[i].text(index));
            else if (kind == FieldKind::Binary)
                EXPECT_EQ(after[i].bytes(index), before[i].bytes(index));
            else if (std::string(field.name) == "P_:LastChangeTime")
                // Shown to the minute.
                EXPECT_EQ(after[i].integer(index) / 6000, before[i].integer(index) / 6000);
            else
                EXPECT_EQ(after[i].integer(index), before[i].integer(index));
        }
        // The imported confirm password must hold the same bytes as the original password.
        EXPECT_EQ(after[i].bytes(after[i].field("P_:CONFIRMPASSWORD")),
                  before[i].bytes(before[i].field("P_:PASSWORD")));
    }
    // And the passwords read as typed.
    std::vector<std::string> plain;
    for (const RecordBuffer& record : after)
        plain.push_back(plainPassword(record, encType));
    // The expected order follows accountsOf: "=SUM(A1:A2)", then "Bank…", then "Mail".
    EXPECT_EQ(plain, (std::vector<std::string>{"-1+2", "pa,ss\"wo\nrd €", ""}));
}

// kCipherLast + 1 because Range excludes its end, so the last cipher is run too.
INSTANTIATE_TEST_SUITE_P(EveryCipher, RoundTrip, ::testing::Range(kCipherNormal, kCipherLast + 1),
                         [](const auto& test) { return "Cipher" + std::to_string(test.param); });

TEST_F(ExchangeDatabase, EncipheredPasswordsAreWrittenInTheirMarkedForm) {
    addAccount("anne", {{"P_:SERVICE", "S"}, {"P_:NAME", "n"}}, "secret", kCipherBlowfish);
    ASSERT_TRUE(
        exportTo("out.csv", "anne", kCipherBlowfish, false, {{kExchangePasswordField, "@s128"}})
            .finished);
    std::ifstream in("out.csv", std::ios::binary);
    std::string line;
    std::getline(in, line);
    // Two quotes, the mark, 256 characters for the enciphered field and the CR, which getline
    // leaves because it stops only at the LF.
    ASSERT_EQ(line.size(), 2 + kStoredPasswordMark.size() + 256 + 1); // quotes, CR
    EXPECT_EQ(line.substr(1, kStoredPasswordMark.size()), kStoredPasswordMark);
    EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST_F(ExchangeDatabase, WithoutACipherPasswordsAreWrittenAsTyped) {
    addAccount("anne", {{"P_:SERVICE", "S"}, {"P_:NAME", "n"}}, "se\"cret", kCipherNormal);
    ASSERT_TRUE(exportTo("out.csv", "anne", kCipherNormal, false,
                         {{kExchangePasswordField, "@s128"}, {2, "@s128"}})
                    .finished);
    std::ifstream in("out.csv", std::ios::binary);
    std::string line;
    std::getline(in, line);
    // With no cipher the password is written as typed, its quote doubled like any text field.
    EXPECT_EQ(line, "\"se\"\"cret\",\"S\"\r");
}

TEST_F(ExchangeDatabase, TheHeaderRecordNamesTheFieldsAndTheCountIsReturned) {
    addAccount("anne", {{"P_:SERVICE", "B"}, {"P_:NAME", "n"}}, "x", kCipherNormal);
    addAccount("anne", {{"P_:SERVICE", "A"}, {"P_:NAME", "n"}}, "x", kCipherNormal);
    addAccount("carl", {{"P_:SERVICE", "C"}, {"P_:NAME", "n"}}, "x", kCipherNormal);
    const ExportOutcome outcome = exportTo("out.csv", "anne", kCipherNormal, true,
                                           {{2, "@s128"}, {12, "@p<<<# secondspb"}, {11, "@n3"}});
    // Only anne's two accounts are counted; carl's is left out.
    EXPECT_EQ(outcome.written, 2);
    std::ifstream in("out.csv", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // Header names are quoted in their mixed-case spelling and rows come out "A" before "B"; the
    // pattern's zero is blanked to "", while the plain number 0 stays 0.
    EXPECT_EQ(text, "\"P_:Service\",\"P_:SecondsToWait\",\"P_:Monitor\"\r\n"
                    "\"A\",\"\",0\r\n"
                    "\"B\",\"\",0\r\n");
}

TEST_F(ExchangeDatabase, FormulaGuardPrefixesRiskyTextsWhenAsked) {
    addAccount("anne", {{"P_:SERVICE", "=HYPERLINK(\"x\")"}, {"P_:NAME", "+1"}, {"P_:URL", "ok"}},
               "x", kCipherNormal);
    // The final true turns on the formula guard: texts starting with = or + get a leading
    // apostrophe inside the quotes, while "ok" is left alone.
    ASSERT_TRUE(exportTo("out.csv", "anne", kCipherNormal, false,
                         {{2, "@s128"}, {4, "@s128"}, {3, "@s255"}}, true)
                    .finished);
    std::ifstream in("out.csv", std::ios::binary);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "\"'=HYPERLINK(\"\"x\"\")\",\"'+1\",\"ok\"\r");
}

} // namespace
} // namespace vn::test
