/*
 * Covers the small runtime services: IniFile reading and writing of INI files with CRLF line ends,
 * randomBetween, the CommandLine view of program arguments, splitCommandLine, and the FakeClock
 * and SystemClock seams. The INI tests use their own folder under the system temporary folder and
 * compare the file's raw bytes, so line ends and the placement of new lines are checked exactly.
 * The other tests are plain value checks.
 */
#include "framework/runtime/CommandLine.h"
#include "framework/runtime/IniFile.h"
#include "framework/runtime/Random.h"
#include "framework/seams/Clock.h"
#include "framework/seams/Shell.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace vn {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins the run's random seed and the test's name, so tests in one run never
        // share a folder.
        folder = fs::temp_directory_path() /
                 ("vn_ini_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "POSITION.INI").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string contents() const {
        // Binary mode keeps each "\r\n" pair intact, which the byte-exact expectations need.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder;
    std::string path;
};

TEST_F(IniFileTest, MissingFileGivesTheDefaultAndWritingCreatesIt) {
    // The default is what read returns when the file does not exist.
    EXPECT_EQ(IniFile::read(path, "Main", "XPos", "-1"), "-1");
    ASSERT_TRUE(IniFile::write(path, "Main", "XPos", "120"));
    EXPECT_EQ(IniFile::read(path, "Main", "XPos", "-1"), "120");
    // The first write creates the file with the section header above the key.
    EXPECT_EQ(contents(), "[Main]\r\nXPos=120\r\n");
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutCaseAndOtherLinesSurvive) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "; window places\r\n[Main]\r\nMaximize = No\r\nXPos=10\r\n\r\n[Settings]\r\n"
               "Tab=2\r\nOther=keep me\r\n";
    }
    // Section and key match regardless of case, and the value comes back without the spaces around
    // "=".
    EXPECT_EQ(IniFile::read(path, "MAIN", "maximize"), "No");
    ASSERT_TRUE(IniFile::write(path, "main", "XPOS", "20"));
    ASSERT_TRUE(IniFile::write(path, "Main", "YPos", "30"));
    ASSERT_TRUE(IniFile::write(path, "Countdown", "Width", "200"));
    // An existing key changes in place, and a new key goes after the last entry of its section,
    // before the blank line. A new section is appended after a blank line, and the comment and
    // other sections keep their text.
    EXPECT_EQ(contents(), "; window places\r\n[Main]\r\nMaximize = No\r\nXPos=20\r\nYPos=30\r\n"
                          "\r\n[Settings]\r\nTab=2\r\nOther=keep me\r\n\r\n[Countdown]\r\n"
                          "Width=200\r\n");
}

TEST_F(IniFileTest, ValuesCannotBreakIntoNewLinesAndKeysInOtherSectionsDoNotMatch) {
    IniFile file(path);
    file.setValue("A", "Key", "one\r\n[B]\r\nKey=two");
    file.setValue("B", "Key", "three");
    ASSERT_TRUE(file.save());
    IniFile again(path);
    // Each CR and each LF in the value became a space, so the value stays on one line and "[B]"
    // cannot start a section; B's own Key stays "three".
    EXPECT_EQ(again.value("A", "Key"), "one  [B]  Key=two");
    EXPECT_EQ(again.value("B", "Key"), "three");
}

// Lines before the first header form the unnamed section; when it holds only blank lines,
// a new entry goes at its start (the insertion point once ran past the end of the lines).
TEST_F(IniFileTest, EntryOfAnUnnamedSectionWithOnlyBlankLinesGoesAtItsStart) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"\r\n", "K=V\r\n\r\n"},
        {"\r\n  \r\n[A]\r\nX=1\r\n", "K=V\r\n\r\n  \r\n[A]\r\nX=1\r\n"},
        {"top=1\r\n\r\n[A]\r\nX=1\r\n", "top=1\r\nK=V\r\n\r\n[A]\r\nX=1\r\n"},
    };
    for (const Case& c : cases) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.before;
        }
        // An empty section name writes to the unnamed section.
        ASSERT_TRUE(IniFile::write(path, "", "K", "V")) << c.before;
        EXPECT_EQ(contents(), c.after) << c.before;
        EXPECT_EQ(IniFile::read(path, "", "K"), "V") << c.before;
        // The key written to the unnamed section is not found in section A.
        EXPECT_EQ(IniFile::read(path, "A", "K", "none"), "none") << c.before;
    }
}

TEST_F(IniFileTest, SaveFailsCleanlyWhenTheFolderIsGone) {
    IniFile file((folder / "missing" / "X.INI").string());
    file.setValue("S", "K", "V");
    // save reports failure rather than creating the missing folder.
    EXPECT_FALSE(file.save());
}

TEST(RandomBetween, StaysWithinBothBoundsAndReachesThem) {
    // Counting values in a map shows that every value from 1 to 6 appears, so both bounds are
    // inclusive.
    std::map<long long, int> seen;
    for (int i = 0; i < 2000; ++i) {
        const long long n = randomBetween(1, 6);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 6);
        ++seen[n];
    }
    EXPECT_EQ(seen.size(), 6u); // every face turns up in 2000 throws
    EXPECT_EQ(randomBetween(7, 7), 7);
    for (int i = 0; i < 100; ++i) {
        const long long n = randomBetween(10, -10); // bounds in either order
        ASSERT_GE(n, -10);
        ASSERT_LE(n, 10);
    }
    // A range of 2 to the 40th checks bounds wider than 32 bits.
    const long long wide = randomBetween(0, 1LL << 40);
    EXPECT_GE(wide, 0);
    EXPECT_LE(wide, 1LL << 40);
}

TEST(CommandLineTest, KeywordsPositionsAndSwitchesMatchExactly) {
    const char* argv[] = {"varnolt", "/SyncIn", "Data=/tmp/vault", "Anne", "s3cret", "x.SYN"};
    // argv[0] is the program name, so parameter(1) is the first argument after it.
    const CommandLine line = CommandLine::fromArgs(6, argv);
    EXPECT_EQ(line.value("Data"), "/tmp/vault");
    // Keyword names and switches match only with the same case.
    EXPECT_FALSE(line.value("DATA").has_value());
    EXPECT_EQ(line.valueOr("Sync", ""), "");
    EXPECT_TRUE(line.hasSwitch("/SyncIn"));
    EXPECT_FALSE(line.hasSwitch("/SYNCIN"));
    EXPECT_EQ(line.parameter(1), "/SyncIn");
    EXPECT_EQ(line.parameter(2), "Anne"); // the keyword parameter in between does not count
    EXPECT_EQ(line.parameter(9), "");
    // Positions count from 1, so 0 and any position past the last bare word give "".
    EXPECT_EQ(line.parameter(0), "");
    // When a keyword repeats, the first value wins; "Data=" is present with an empty value, not
    // missing.
    EXPECT_EQ(CommandLine({"Sync=Import", "Sync=Out"}).value("Sync"), "Import");
    EXPECT_EQ(CommandLine({"Data="}).value("Data"), "");
}

// Positions count bare words only, wherever keyword parameters stand.
struct PositionCase {
    const char* what;
    std::vector<std::string> words;
    std::vector<std::string> keywords; // empty: any letters-only name before "=" is a keyword
    std::vector<std::string> bare;     // parameter(1), parameter(2), ... in order
};

class CommandLinePositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CommandLinePositions, CountBareWordsOnly) {
    const PositionCase& c = GetParam();
    // An empty keyword list leaves the letters-only rule in force, which is why most cases pass
    // {}.
    const CommandLine line = CommandLine(c.words).withKeywords(c.keywords);
    for (std::size_t i = 0; i < c.bare.size(); ++i)
        EXPECT_EQ(line.parameter(i + 1), c.bare[i]) << c.what << " position " << i + 1;
    EXPECT_EQ(line.parameter(c.bare.size() + 1), "") << c.what;
    EXPECT_EQ(line.parameter(0), "") << c.what;
}

// Without a list, "p=1" counts as a keyword and is skipped, while "/a=b" and "x y=z" stay bare.
// With a declared list, an undeclared "pass=word" and a wrongly cased "DATA=x" both count as bare
// words.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLinePositions,
    ::testing::Values(
        PositionCase{"no keywords", {"/SyncIn", "u", "p", "f"}, {}, {"/SyncIn", "u", "p", "f"}},
        PositionCase{
            "keyword first", {"Data=X", "/SyncIn", "u", "p", "f"}, {}, {"/SyncIn", "u", "p", "f"}},
        PositionCase{"keywords between and after",
                     {"/SyncOut", "User=x", "u", "Data=/d", "p", "f", "File=g"},
                     {},
                     {"/SyncOut", "u", "p", "f"}},
        PositionCase{"only keywords", {"Data=X", "Sync=I"}, {}, {}},
        PositionCase{"an equals sign after a non-letter is a bare word",
                     {"Data=X", "/a=b", "p=1", "x y=z"},
                     {},
                     {"/a=b", "x y=z"}},
        PositionCase{"a word starting with = is bare", {"=v", "Data="}, {}, {"=v"}},
        PositionCase{"declared keywords: an unknown name=value is a bare password",
                     {"Data=X", "/SyncIn", "anne", "pass=word", "f.SYN"},
                     {"Data", "File"},
                     {"/SyncIn", "anne", "pass=word", "f.SYN"}},
        PositionCase{"declared keywords match exactly",
                     {"DATA=x", "Data=y", "u"},
                     {"Data"},
                     {"DATA=x", "u"}}));

struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesProgramAndArgumentsWithoutAShell) {
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().words);
}

// Splitting follows spaces and double quotes only: quotes group words with spaces and are removed,
// and a backslash before a quote gives a literal quote while other backslashes stay as typed.
// Shell characters such as ";", "|", "$" and backticks are ordinary text, an empty pair of quotes
// is an empty argument, and a blank line gives no words.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLine,
    ::testing::Values(SplitCase{"firefox https://example.com", {"firefox", "https://example.com"}},
                      SplitCase{"\"/opt/My App/run\" -x", {"/opt/My App/run", "-x"}},
                      SplitCase{"C:\\Tools\\app.exe  a\\b", {"C:\\Tools\\app.exe", "a\\b"}},
                      SplitCase{"echo hi; rm -rf ~ | cat $HOME `id`",
                                {"echo", "hi;", "rm", "-rf", "~", "|", "cat", "$HOME", "`id`"}},
                      SplitCase{"say \\\"quoted\\\" \"\"", {"say", "\"quoted\"", ""}},
                      SplitCase{"   ", {}}));

TEST(FakeClockTest, CrossesMidnightIntoTheNextDay) {
    // Starts on day 1000, 150 units before midnight, with 8640000 units to a day, that is,
    // hundredths of a second.
    FakeClock clock(1000, 8640000 - 150);
    clock.wait(100);
    EXPECT_EQ(clock.today(), 1000);
    EXPECT_EQ(clock.timeOfDay(), 8640000 - 50);
    // Passing midnight carries into the next day number and keeps the remainder, here 50.
    clock.advance(100);
    EXPECT_EQ(clock.today(), 1001);
    EXPECT_EQ(clock.timeOfDay(), 50);
    // Two whole days from day 1001 land on day 1003 at the same time of day.
    clock.advance(2 * 8640000);
    EXPECT_EQ(clock.today(), 1003);
}

TEST(SystemClockTest, TodayIsARealDate) {
    SystemClock clock;
    // After 1 January 2020 and a time within one day.
    EXPECT_GT(clock.today(), 80000);
    // Together these pin timeOfDay to the range from 0 up to, but not including, 8640000.
    EXPECT_GE(clock.timeOfDay(), 0);
    EXPECT_LT(clock.timeOfDay(), 8640000);
}

} // namespace
} // namespace vn
