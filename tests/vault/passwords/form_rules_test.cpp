// The password form's rules, without a window: the checks of OK in order, the web address
// offered to a new entry, the defaults of a new entry and the copy buttons.
#include "data/TableInfo.h"
#include "framework/runtime/DayNumber.h"
#include "framework/seams/Clipboard.h"
#include "framework/storage/RecordBuffer.h"
#include "vault/passwords/PasswordFormRules.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// kToday is the day that stamping writes and the tests check. kNow is passed as the time.
constexpr long kToday = 82000;
constexpr long kNow = 123456;

// Works on a bare buffer laid out from the passwords table description, with no file behind it.
class EntryRecord : public ::testing::Test {
protected:
    void set(const char* field, std::string_view value) {
        entry.setText(entry.field(field), value);
    }
    void setPasswords(std::string_view password, std::string_view confirmation) {
        entry.setBytes(entry.field("P_:PASSWORD"), password);
        entry.setBytes(entry.field("P_:CONFIRMPASSWORD"), confirmation);
    }
    int key(const char* name) const { return entry.description().keyIndex(name); }
    long stampedDay() const {
        // A fresh buffer reads 0 here, so 0 means checkEntryForSave did not stamp the day.
        return static_cast<long>(entry.integer(entry.field("P_:LASTCHANGEDATE")));
    }

    RecordBuffer entry{passwordsTable().description};
};

// ---- checks of OK --------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    const char* service;
    const char* entryName;
    const char* password;
    const char* confirmation;
    // An empty string means the lookup reports no duplicate.
    const char* duplicateKey; // the key the lookup reports, "" for none
    PasswordFormVariant variant;
    // No problem means the entry may be saved. stamped means P_:LASTCHANGEDATE was set to kToday.
    std::optional<EntryProblem> problem;
    bool stamped;
};

class EntryChecks : public EntryRecord, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EntryChecks, RunInOrder) {
    const CheckCase& c = GetParam();
    set("P_:SERVICE", c.service);
    set("P_:NAME", c.entryName);
    setPasswords(c.password, c.confirmation);
    // An empty duplicateKey becomes -1, meaning no duplicate. Otherwise the lookup returns the
    // index of the named key, for example P_:KEYSERVICE, whatever buffer it is given.
    const int reported = *c.duplicateKey == '\0' ? -1 : key(c.duplicateKey);
    const DuplicateKeyLookup lookup = [reported](const RecordBuffer&) {
        return reported;
    };

    // The checks run in a fixed order. MismatchFirst has a blank service and a reported duplicate,
    // yet it still gets the mismatch message, so the password comparison comes before all other
    // checks.
    EXPECT_EQ(checkEntryForSave(entry, c.variant, lookup, kToday, kNow), c.problem);
    EXPECT_EQ(stampedDay(), c.stamped ? kToday : 0);
    // A mismatch (focus on OK) leaves the confirmation as typed. Any other outcome leaves the two
    // fields byte-equal, even for "pw  " against "pw".
    if (!c.problem || c.problem->focus != EntryFocus::OkButton) {
        // Past the comparison the confirmation is the password itself.
        EXPECT_EQ(entry.bytes(entry.field("P_:CONFIRMPASSWORD")),
                  entry.bytes(entry.field("P_:PASSWORD")));
    }
}

const PasswordFormVariant kVault = PasswordFormVariant::Vault;
const PasswordFormVariant kMonitor = PasswordFormVariant::MonitorProgram;

// These cases show several rules. Trailing blanks do not count in the comparison but case does
// ("pw" against "PW"). MonitorProgram titles a mismatch "Cannot Save Changes" and stamps the day
// even when the service check then fails. A duplicate on P_:KEYID is not reported, and the entry
// is accepted and stamped.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryChecks,
    ::testing::Values(
        CheckCase{"Accepted", "Mail", "anne", "pw", "pw", "", kVault, std::nullopt, true},
        CheckCase{"TrailingBlanksDoNotCount", "Mail", "anne", "pw  ", "pw", "", kVault,
                  std::nullopt, true},
        CheckCase{"MismatchFirst", "", "", "pw", "px", "P_:KEYSERVICE", kVault,
                  EntryProblem{"Error", "Passwords do not match.", EntryFocus::OkButton}, false},
        CheckCase{
            "MismatchInMonitorProgram", "Mail", "anne", "pw", "PW", "", kMonitor,
            EntryProblem{"Cannot Save Changes", "Passwords do not match.", EntryFocus::OkButton},
            false},
        CheckCase{"ServiceBeforeName", "", "", "", "", "", kVault,
                  EntryProblem{"Error", "To identify this record, a service must be entered.\n",
                               EntryFocus::Service},
                  false},
        CheckCase{"MonitorProgramStampsBeforeServiceCheck", "", "", "", "", "", kMonitor,
                  EntryProblem{"Error", "To identify this record, a service must be entered.\n",
                               EntryFocus::Service},
                  true},
        CheckCase{"NameMissing", "Mail", "", "", "", "", kVault,
                  EntryProblem{"Error", "To identify this record, a name must be entered.\n",
                               EntryFocus::Name},
                  false},
        CheckCase{"DuplicateService", "Mail", "anne", "", "", "P_:KEYSERVICE", kVault,
                  EntryProblem{"Error",
                               "This entry duplicates another already entered.\nService:  Mail.",
                               EntryFocus::Service},
                  false},
        CheckCase{"DuplicateName", "Mail", "anne", "", "", "P_:KEYNAME", kVault,
                  EntryProblem{"Error",
                               "This entry duplicates another already entered.\nName:  anne.",
                               EntryFocus::Name},
                  false},
        CheckCase{"OtherKeysLeftToTheAccessLayer", "Mail", "anne", "", "", "P_:KEYID", kVault,
                  std::nullopt, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EntryRecord, RequiredEntriesAndMonitoredTitle) {
    // The service is checked before the name. With both filled in, nothing is missing.
    EXPECT_EQ(
        missingRequiredEntry(entry),
        (EntryProblem{"Missing Information", "\"Service\" must be entered.", EntryFocus::Service}));
    set("P_:SERVICE", "Mail");
    EXPECT_EQ(missingRequiredEntry(entry)->text, "\"Name\" must be entered.");
    set("P_:NAME", "anne");
    EXPECT_EQ(missingRequiredEntry(entry), std::nullopt);

    // The title is required only once P_:MONITOR is nonzero. Setting P_:WINDOWTITLETOLOCATE then
    // clears the problem.
    EXPECT_EQ(monitorWithoutTitle(entry), std::nullopt);
    entry.setInteger(entry.field("P_:MONITOR"), 1);
    EXPECT_EQ(monitorWithoutTitle(entry),
              (EntryProblem{"Information Required",
                            "If you check the Monitor checkbox, you must enter a Window Title.",
                            EntryFocus::WindowTitle}));
    set("P_:WINDOWTITLETOLOCATE", "Mail - Browser");
    EXPECT_EQ(monitorWithoutTitle(entry), std::nullopt);
}

// ---- the web address offered -----------------------------------------------------------------

struct AddressCase {
    const char* text;
    const char* address;
};

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, CutAtBlankOrQuote) {
    EXPECT_EQ(webAddressIn(GetParam().text), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddress,
    ::testing::Values(AddressCase{"Sign in - www.example.com/login - Browser",
                                  "www.example.com/login"},
                      AddressCase{"HTTP://Example.com/A?b=1 - Browser", "HTTP://Example.com/A?b=1"},
                      AddressCase{"see www.a.org then http://b.org/x", "http://b.org/x"},
                      AddressCase{"link \"http://q.net/\"end", "http://q.net/"},
                      AddressCase{"www.a.org\nsecond line", "www.a.org"},
                      AddressCase{"https://mail.example.com", ""},
                      AddressCase{"Untitled - Editor", ""}, AddressCase{"", ""}));

TEST(OfferedUrl, FirstTitleWithAnAddressThenTheClipboard) {
    const std::vector<std::string> titles = {"Terminal", "News - www.news.org/today x",
                                             "Shop - www.shop.com"};
    EXPECT_EQ(offeredUrl(titles, "www.clip.org"), "www.news.org/today");
    EXPECT_EQ(offeredUrl({"Terminal"}, "copied http://clip.org/page more"), "http://clip.org/page");
    EXPECT_EQ(offeredUrl({"Terminal"}, "nothing here"), "");
}

// ---- new entries -----------------------------------------------------------------------------

TEST_F(EntryRecord, NewEntryDefaults) {
    // For 13 December 2026 at 9:05, the notes read "Added December 13, 2026  9:05AM", with two
    // blanks before the hour. The seconds to wait default to 2.
    setNewEntryDefaults(entry, "Anne", dayNumber(2026, 12, 13), joinTime(9, 5));
    EXPECT_EQ(entry.text(entry.field("P_:USER")), "Anne");
    EXPECT_EQ(entry.text(entry.field("P_:MORENOTES")), "Added December 13, 2026  9:05AM");
    EXPECT_EQ(entry.integer(entry.field("P_:SECONDSTOWAIT")), 2);

    // The default send text fills only an empty P_:PASTE and leaves "[URL][Enter]" alone.
    setDefaultSendText(entry);
    EXPECT_EQ(entry.text(entry.field("P_:PASTE")), kDefaultSendText);
    set("P_:PASTE", "[URL][Enter]");
    setDefaultSendText(entry);
    EXPECT_EQ(entry.text(entry.field("P_:PASTE")), "[URL][Enter]");
}

TEST_F(EntryRecord, LastChangedLineOnlyWithADate) {
    // There is no line without a date. With a date and a time of 17:30, the line reads "5:30PM"
    // with a single blank before it.
    EXPECT_EQ(lastChangedLine(entry), "");
    entry.setInteger(entry.field("P_:LASTCHANGEDATE"), dayNumber(2026, 1, 2));
    entry.setInteger(entry.field("P_:LASTCHANGETIME"), joinTime(17, 30));
    EXPECT_EQ(lastChangedLine(entry), "Last changed January 2, 2026 5:30PM");
}

TEST(PasswordText, StopsAtNulAndTrailingBlanks) {
    // Trailing blanks are cut but the inner blank is kept. The text stops at the first NUL, and
    // 128 blanks give an empty string.
    EXPECT_EQ(plainPasswordText(std::string("pa ss  ") + std::string(5, ' ')), "pa ss");
    EXPECT_EQ(plainPasswordText(std::string("abc\0zz", 6)), "abc");
    EXPECT_EQ(plainPasswordText(std::string(128, ' ')), "");
}

// ---- copy buttons ----------------------------------------------------------------------------

class RecordingClipboard : public Clipboard {
public:
    // Keeps every write with its secret flag. text() returns the last write, or an empty string if
    // there is none.
    std::string text() const override { return writes.empty() ? "" : writes.back().first; }
    void setText(const std::string& text, bool secret) override {
        writes.emplace_back(text, secret);
    }
    std::vector<std::pair<std::string, bool>> writes;
};

TEST(CopyButton, OverwritesWithBlanksFirst) {
    for (const bool secret : {false, true}) {
        RecordingClipboard clipboard;
        // Copying writes 512 blanks first and then the text with its trailing blanks cut, and both
        // writes carry the caller's secret flag.
        copyToClipboard(clipboard, "s3cret   ", secret);
        const std::vector<std::pair<std::string, bool>> expected = {{std::string(512, ' '), secret},
                                                                    {"s3cret", secret}};
        EXPECT_EQ(clipboard.writes, expected);
    }
}

} // namespace
} // namespace vn
