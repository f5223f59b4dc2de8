/*
 * Checks how readStartupOptions turns command-line words into a sync direction, user, password,
 * file and data folder. Each OptionsCase gives a list of words and the values expected after they
 * are wrapped in CommandLine and parsed. The parameterized test compares every field, plus
 * syncParametersIncomplete(), and labels each failure with the case's description. A separate test
 * covers the Data keyword and the cap on the user name's length.
 */
#include "vault/startup/StartupOptions.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// One row of the table. The expected strings are compared with the parsed fields, so "" means the
// field must stay empty.
struct OptionsCase {
    const char* what;
    std::vector<std::string> words;
    SyncDirection sync;
    const char* user;
    const char* password;
    const char* file;
    // Expected result of syncParametersIncomplete(). For example, a switch followed by only a user
    // and a password, with no file, must report true.
    bool incomplete;
};

class StartupOptionsTable : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(StartupOptionsTable, ReadsTheCommandLine) {
    const OptionsCase c = GetParam();
    const StartupOptions o = readStartupOptions(CommandLine(c.words));
    EXPECT_EQ(o.sync, c.sync) << c.what;
    EXPECT_EQ(o.user, c.user) << c.what;
    // The password is compared through str(), since the parsed field is not a plain std::string.
    EXPECT_EQ(o.password.str(), c.password) << c.what;
    EXPECT_EQ(o.file, c.file) << c.what;
    EXPECT_EQ(o.syncParametersIncomplete(), c.incomplete) << c.what;
}

// Taken together, the rows pin down the rules. Only the listed spellings of a switch count:
// "/SyncIn", "/Syncin", "/SYNCOUT" and "/SyncOut" do, while "/syncin" gives None. Positional
// values are the bare words after the first bare word, so in the both-switches row "/SyncOut"
// itself becomes the user. Keywords such as Data= or File= are skipped when counting positions,
// but "a=b" still counts as the password. A File keyword overrides a positional file.
// "Sync=import" in lower case forces None even with a switch, while a blank "Sync=" leaves the
// switches in charge. "-" is kept literally as the password at this stage.
INSTANTIATE_TEST_SUITE_P(
    Lines, StartupOptionsTable,
    ::testing::Values(OptionsCase{"nothing", {}, SyncDirection::None, "", "", "", false},
                      OptionsCase{"short import form",
                                  {"/SyncIn", "anne", "pw", "x.SYN"},
                                  SyncDirection::Import,
                                  "anne",
                                  "pw",
                                  "x.SYN",
                                  false},
                      OptionsCase{"short export form",
                                  {"/SYNCOUT", "anne", "pw", "x.SYN"},
                                  SyncDirection::Export,
                                  "anne",
                                  "pw",
                                  "x.SYN",
                                  false},
                      OptionsCase{"both switches: export wins",
                                  {"/SyncIn", "/SyncOut", "pw", "x.SYN", "File=f.SYN"},
                                  SyncDirection::Export,
                                  "/SyncOut",
                                  "pw",
                                  "f.SYN",
                                  false},
                      OptionsCase{"only two of the three values",
                                  {"/SyncIn", "anne", "pw"},
                                  SyncDirection::Import,
                                  "anne",
                                  "pw",
                                  "",
                                  true},
                      OptionsCase{"keywords",
                                  {"Sync=Import", "User=anne", "Password=pw", "File=a b.SYN"},
                                  SyncDirection::Import,
                                  "anne",
                                  "pw",
                                  "a b.SYN",
                                  false},
                      OptionsCase{"second spellings",
                                  {"SYNC=Out", "NAME=bob", "PASSWORD=x", "FILE=late.SYN"},
                                  SyncDirection::Export,
                                  "bob",
                                  "x",
                                  "late.SYN", // a keyword standing fourth is not a positional value
                                  false},
                      OptionsCase{"a lower-case i starts normally even with a switch",
                                  {"Sync=import", "/SyncIn", "anne", "pw", "x.SYN"},
                                  SyncDirection::None,
                                  "",
                                  "",
                                  "",
                                  false},
                      OptionsCase{"a blank Sync lets the switches count",
                                  {"Sync=", "/Syncin", "anne", "pw", "x.SYN"},
                                  SyncDirection::Import,
                                  "anne",
                                  "pw",
                                  "x.SYN",
                                  false},
                      OptionsCase{"a data folder first does not shift the positions",
                                  {"Data=/srv/v", "/SyncIn", "anne", "pw", "x.SYN"},
                                  SyncDirection::Import,
                                  "anne",
                                  "pw",
                                  "x.SYN",
                                  false},
                      OptionsCase{"keywords between the bare words",
                                  {"/SyncOut", "anne", "Data=/srv/v", "pw", "File=k.SYN", "x.SYN"},
                                  SyncDirection::Export,
                                  "anne",
                                  "pw",
                                  "k.SYN",
                                  false},
                      OptionsCase{"a password with an equals sign stays in its place",
                                  {"Data=/v", "/SyncIn", "anne", "a=b", "x.SYN"},
                                  SyncDirection::Import,
                                  "anne",
                                  "a=b",
                                  "x.SYN",
                                  false},
                      OptionsCase{"password from standard input",
                                  {"Data=/v", "/SyncIn", "anne", "-", "x.SYN"},
                                  SyncDirection::Import,
                                  "anne",
                                  "-",
                                  "x.SYN",
                                  false},
                      OptionsCase{"switch letter case other than the listed forms",
                                  {"/syncin", "anne", "pw", "x"},
                                  SyncDirection::None,
                                  "",
                                  "",
                                  "",
                                  false}));

// The Data keyword fills dataFolder. A 200-character User keyword comes out truncated to 128
// characters, even though "pw" and "f" follow the switch as bare words.
TEST(StartupOptionsTest, DataFolderAndWidths) {
    const StartupOptions o = readStartupOptions(
        CommandLine({"Data=/srv/vault", "/SyncOut", "User=" + std::string(200, 'u'), "pw", "f"}));
    EXPECT_EQ(o.dataFolder, "/srv/vault");
    EXPECT_EQ(o.user.size(), 128u);
}

} // namespace
} // namespace vn
