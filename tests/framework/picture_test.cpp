/*
 * Checks the runtime's picture codes ("@d", "@t", "@n", "@p" and "@s") both ways: each test
 * formats a stored value, compares the text and, where the picture allows, parses that text back.
 * Date, time and number cases are table-driven parameterized suites, each built on a small struct
 * of picture, input and expected output. Date and time pictures depend on process-wide system
 * formats, so every fixture that touches them resets those formats to the default first; a test
 * that installs other formats cannot leak them into the next. The last tests use the generic
 * text-in, text-out calls and the edges of the whole-number range.
 */
#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Picture.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// The one sample date every date picture below is written from; dayNumber takes year, month and
// day in that order, as the DateEntries cases also show.
const long kOct31_1959 = dayNumber(1959, 10, 31);

// Every test starts from the desktop formats of a US English system.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { setSystemFormats(SystemFormats{}); }
    // Resetting in TearDown as well as SetUp keeps the day-first formats that
    // SystemDatePicturesFollowTheDesktopFormats installs from reaching a later test that does not
    // reset them itself.
    void TearDown() override { setSystemFormats(SystemFormats{}); }
};

struct TextCase {
    const char* picture;
    const char* value;
    const char* expected;
};

// The parameterized fixtures do not derive from PictureTest, so each one repeats the reset of the
// system formats.
class DatePictures : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override { setSystemFormats(SystemFormats{}); }
};

TEST_P(DatePictures, WriteThirtyFirstOfOctober1959AsTheSampleAndReadItBack) {
    const TextCase c = GetParam();
    const std::string shown = formatDate(c.picture, kOct31_1959);
    EXPECT_EQ(shown, c.expected);
    // 2026 is the reference year for two-digit years: "10/31/59" from @d1 must come back as 1959,
    // so a year 33 ahead of the reference falls back into the previous century.
    const auto back = parseDate(c.picture, shown, 2026);
    ASSERT_TRUE(back.has_value()) << c.picture;
    const std::string picture = c.picture;
    // Month-and-year pictures carry no day: they read back as the first of the month.
    const bool monthOnly =
        picture == "@d13" || picture == "@d14" || picture == "@d15" || picture == "@d16";
    // Comparing day numbers rather than text checks that each picture accepts its own output as
    // input.
    EXPECT_EQ(*back, monthOnly ? dayNumber(1959, 10, 1) : kOct31_1959) << c.picture;
}

// A mark after the number changes the separator: "-" gives dashes, "_" spaces and "@D6." dots in
// @d6's day-month-year order; @d17 and @d18 follow the system formats, which by default are the US
// forms shown here.
INSTANTIATE_TEST_SUITE_P(
    Samples, DatePictures,
    ::testing::Values(TextCase{"@d1", "", "10/31/59"}, TextCase{"@d2", "", "10/31/1959"},
                      TextCase{"@d3", "", "OCT 31,1959"}, TextCase{"@d4", "", "October 31, 1959"},
                      TextCase{"@d5", "", "31/10/59"}, TextCase{"@d6", "", "31/10/1959"},
                      TextCase{"@d7", "", "31 OCT 59"}, TextCase{"@d8", "", "31 OCT 1959"},
                      TextCase{"@d9", "", "59/10/31"}, TextCase{"@d10", "", "1959/10/31"},
                      TextCase{"@d11", "", "591031"}, TextCase{"@d12", "", "19591031"},
                      TextCase{"@d13", "", "10/59"}, TextCase{"@d14", "", "10/1959"},
                      TextCase{"@d15", "", "59/10"}, TextCase{"@d16", "", "1959/10"},
                      TextCase{"@d17", "", "10/31/1959"},
                      TextCase{"@d18", "", "Saturday, October 31, 1959"},
                      TextCase{"@D6.", "", "31.10.1959"}, TextCase{"@d2-", "", "10-31-1959"},
                      TextCase{"@d6_", "", "31 10 1959"}));

TEST_F(PictureTest, SystemDatePicturesFollowTheDesktopFormats) {
    // Installs day-first formats; the expectations below show that the first string shapes @d17,
    // the second @d18 and the third @t7.
    setSystemFormats({"dd.MM.yyyy", "d. MMMM yyyy", "HH:mm", "HH:mm:ss"});
    EXPECT_EQ(formatDate("@d17", kOct31_1959), "31.10.1959");
    EXPECT_EQ(formatDate("@d18", kOct31_1959), "31. October 1959");
    EXPECT_EQ(parseDate("@d17", "31.10.1959", 2026), kOct31_1959);
    // A system picture also reads a single-digit day and month and a two-digit year, with "03"
    // becoming 2003 against the reference year 2026.
    EXPECT_EQ(parseDate("@d17", "1.2.03", 2026), dayNumber(2003, 2, 1));
    EXPECT_EQ(parseDate("@d18", "31. October 1959", 2026), kOct31_1959);
    EXPECT_EQ(formatTime("@t7", joinTime(17, 5)), "17:05");
}

// Day number 0 is the empty date in both directions: it formats as blank text, and blank input
// parses to 0 rather than to a failure.
TEST_F(PictureTest, DateZeroAndBlankMeanNoDate) {
    EXPECT_EQ(formatDate("@d17", 0), "");
    EXPECT_EQ(formatDate("@d4", 0), "");
    EXPECT_EQ(parseDate("@d17", "   ", 2026), 0);
}

// One entry a person might type, paired with the date it must mean.
struct DateEntry {
    const char* picture;
    const char* text;
    int year, month, day; // 0 = not a date
};

class DateEntries : public ::testing::TestWithParam<DateEntry> {
protected:
    void SetUp() override { setSystemFormats(SystemFormats{}); }
};

TEST_P(DateEntries, ReadWhatAPersonTypes) {
    const DateEntry c = GetParam();
    const auto day = parseDate(c.picture, c.text, 2026);
    if (c.year == 0) {
        EXPECT_FALSE(day.has_value()) << c.text;
    } else {
        ASSERT_TRUE(day.has_value()) << c.text;
        EXPECT_EQ(*day, dayNumber(c.year, c.month, c.day)) << c.text;
    }
}

// Entry is looser than display: separators may be missing or differ from the picture's own (dots
// for @d6), and month names may be lower case, full or short, with or without the comma. An
// impossible day such as 29 February 2023 is refused, as are month 13 in the month-first @d2, a
// missing year, an unknown month name and a year too large to hold.
INSTANTIATE_TEST_SUITE_P(
    Entries, DateEntries,
    ::testing::Values(DateEntry{"@d1", "1/5/30", 2030, 1, 5},     // two-digit year, window ahead
                      DateEntry{"@d1", "1/5/46", 1946, 1, 5},     // too far ahead: last century
                      DateEntry{"@d2", "10311959", 1959, 10, 31}, // no separators
                      DateEntry{"@d6", "31.10.1959", 1959, 10, 31},
                      DateEntry{"@d4", "oct 31 1959", 1959, 10, 31},
                      DateEntry{"@d8", "31 october 1959", 1959, 10, 31},
                      DateEntry{"@d2", "2/29/2024", 2024, 2, 29},
                      DateEntry{"@d2", "2/29/2023", 0, 0, 0}, // no such day
                      DateEntry{"@d2", "13/1/2020", 0, 0, 0}, DateEntry{"@d2", "hello", 0, 0, 0},
                      DateEntry{"@d2", "10/31", 0, 0, 0}, // year missing
                      DateEntry{"@d4", "Smarch 3, 1990", 0, 0, 0},
                      DateEntry{"@d2", "99999999999/1/1", 0, 0, 0}));

struct NumberCase {
    const char* picture;
    long double value;
    const char* expected;
};

class NumberPictures : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberPictures, Write) {
    const NumberCase c = GetParam();
    EXPECT_EQ(formatNumber(c.picture, c.value), c.expected) << c.picture;
}

// The digit count is the field width and output is right-aligned, so 5 in @n3 becomes "  5". A
// value that does not fit, such as 1000 in @n3, fills the width with "#". "_" drops the thousands
// comma, "b" blanks a zero, a trailing "-" puts the minus after the digits, and "$" and
// parentheses mark money and negatives. "0" and "*" fill the field, ".2" gives two decimals, "..2"
// swaps comma and point, and 2.6 in @n3 rounds to 3.
INSTANTIATE_TEST_SUITE_P(
    Forms, NumberPictures,
    ::testing::Values(NumberCase{"@n3", 5, "  5"}, NumberCase{"@n3", 999, "999"},
                      NumberCase{"@n3", 1000, "###"}, NumberCase{"@n_3", 42, " 42"},
                      NumberCase{"@n_3b", 0, ""}, NumberCase{"@n_3b", 7, "  7"},
                      NumberCase{"@n6b", 0, ""}, NumberCase{"@n6b", 1234, " 1,234"},
                      NumberCase{"@n_6", 3600, "  3600"}, NumberCase{"@n_6", 0, "     0"},
                      NumberCase{"@n-14", -1234567, "    -1,234,567"},
                      NumberCase{"@n-14", 1234567, "     1,234,567"},
                      NumberCase{"@N30.9", 1.5, "                   1.500000000"},
                      NumberCase{"@n$10.2", -5.5, "    -$5.50"},
                      NumberCase{"@n(10.2)", -5.5, "    (5.50)"},
                      NumberCase{"@n010", 42, "0000000042"}, NumberCase{"@n*8", 42, "******42"},
                      NumberCase{"@n12..2", 1234.5, "    1.234,50"},
                      NumberCase{"@n8-", -5, "      5-"}, NumberCase{"@n3", 2.6, "  3"}));

// When valid is false, parseNumber must return no value, and value is ignored.
struct NumberEntry {
    const char* picture;
    const char* text;
    bool valid;
    long double value;
};

class NumberEntries : public ::testing::TestWithParam<NumberEntry> {};

TEST_P(NumberEntries, Read) {
    const NumberEntry c = GetParam();
    const auto value = parseNumber(c.picture, c.text);
    ASSERT_EQ(value.has_value(), c.valid) << c.text;
    if (c.valid) {
        // EXPECT_DOUBLE_EQ allows a few units of rounding, which the 1e-9 case needs because that
        // value has no exact binary form.
        EXPECT_DOUBLE_EQ(static_cast<double>(*value), static_cast<double>(c.value)) << c.text;
    }
}

// Entry accepts the picture's own decorations: grouping commas, "$", parentheses for a negative
// and the swapped separators of @n12..2. Blank text is 0, while letters, a trailing letter or two
// decimal points refuse the entry.
INSTANTIATE_TEST_SUITE_P(Entries, NumberEntries,
                         ::testing::Values(NumberEntry{"@n-14", "   -1,234,567", true, -1234567},
                                           NumberEntry{"@n_3b", "", true, 0},
                                           NumberEntry{"@n3", "abc", false, 0},
                                           NumberEntry{"@n(10.2)", "(5.50)", true, -5.5},
                                           NumberEntry{"@n12..2", "1.234,50", true, 1234.5},
                                           NumberEntry{"@n$10.2", "$1,000.25", true, 1000.25},
                                           NumberEntry{"@N30.9", "0.000000001", true, 1e-9},
                                           NumberEntry{"@n_6", "12x", false, 0},
                                           NumberEntry{"@n3", "1.2.3", false, 0}));

// Each bad picture is wrong in one way: no width, an unknown letter, a trailing letter, an unknown
// mark before the width, a sign at both ends, or a parenthesis with no opening one. Only "@n" is
// pinned to Unknown; the others only must not count as numbers.
TEST(NumberPictureSyntax, RejectsMalformedPictures) {
    for (const char* bad : {"@n", "@x3", "@n3q", "@n~3", "@n-3-", "@n3)"})
        EXPECT_NE(pictureKind(bad), PictureKind::Number) << bad;
    EXPECT_EQ(pictureKind("@n"), PictureKind::Unknown);
}

struct TimeCase {
    const char* picture;
    long time;
    const char* expected;
};

class TimePictures : public ::testing::TestWithParam<TimeCase> {
protected:
    void SetUp() override { setSystemFormats(SystemFormats{}); }
};

TEST_P(TimePictures, WriteAndReadBackToTheMinuteOrSecond) {
    const TimeCase c = GetParam();
    const std::string shown = formatTime(c.picture, c.time);
    EXPECT_EQ(shown, c.expected) << c.picture;
    // Time 0 is no time and writes as blank, so there is nothing to read back.
    if (c.time != 0) {
        const auto back = parseTime(c.picture, shown);
        ASSERT_TRUE(back.has_value()) << shown;
        const std::string picture = c.picture;
        const bool withSeconds =
            picture == "@t4" || picture == "@t5" || picture == "@t6" || picture == "@t8";
        // Pictures with seconds lose only the hundredths: with a unit of 100, joinTime(17, 30, 5,
        // 50) reads back as joinTime(17, 30, 5). The others lose the seconds too, so joinTime(17,
        // 30, 59) written as "17:30" reads back as joinTime(17, 30).
        const long unit = withSeconds ? 100 : 6000;
        EXPECT_EQ(*back, c.time / unit * unit) << shown;
    }
}

// @t3 is 12-hour time with AM or PM and a space padding a one-digit hour; noon is 12:00PM and a
// quarter past midnight is 12:15AM. @t7 follows the system time format (see
// SystemDatePicturesFollowTheDesktopFormats), which by default has no padding and a space before
// PM.
INSTANTIATE_TEST_SUITE_P(Forms, TimePictures,
                         ::testing::Values(TimeCase{"@t3", joinTime(17, 30), " 5:30PM"},
                                           TimeCase{"@t3", joinTime(9, 5), " 9:05AM"},
                                           TimeCase{"@t3", joinTime(12, 0), "12:00PM"},
                                           TimeCase{"@t3", joinTime(0, 15), "12:15AM"},
                                           TimeCase{"@t3", 0, ""},
                                           TimeCase{"@t1", joinTime(17, 30, 59), "17:30"},
                                           TimeCase{"@t2", joinTime(7, 30), "0730"},
                                           TimeCase{"@t4", joinTime(17, 30, 5, 50), "17:30:05"},
                                           TimeCase{"@t5", joinTime(17, 30, 5), "173005"},
                                           TimeCase{"@t6", joinTime(23, 59, 59), "11:59:59PM"},
                                           TimeCase{"@t7", joinTime(17, 5), "5:05 PM"},
                                           TimeCase{"@t8", joinTime(17, 5, 9), "5:05:09 PM"}));

// Entry takes either clock: a 12-hour picture reads 24-hour text and lower-case "pm", and a
// 24-hour picture reads digits without a colon. An hour past 12 with PM, hour 25, minute 61 and
// words are refused, while blank reads as 0.
TEST(TimeEntries, AcceptCommonFormsAndRefuseImpossibleTimes) {
    EXPECT_EQ(parseTime("@t3", "5:30 pm"), joinTime(17, 30));
    EXPECT_EQ(parseTime("@t3", "17:30"), joinTime(17, 30));
    EXPECT_EQ(parseTime("@t1", "1730"), joinTime(17, 30));
    EXPECT_EQ(parseTime("@t3", "12:10AM"), joinTime(0, 10));
    EXPECT_EQ(parseTime("@t3", ""), 0);
    EXPECT_FALSE(parseTime("@t3", "13:00PM").has_value());
    EXPECT_FALSE(parseTime("@t1", "25:00").has_value());
    EXPECT_FALSE(parseTime("@t1", "10:61").has_value());
    EXPECT_FALSE(parseTime("@t1", "noon").has_value());
}

struct PatternCase {
    const char* picture;
    long long value;
    const char* expected;
};

class PatternPictures : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternPictures, WriteAndReadBack) {
    const PatternCase c = GetParam();
    const std::string shown = formatPattern(c.picture, c.value);
    EXPECT_EQ(shown, c.expected);
    // A "#" in the output marks an overflowed field, which cannot carry the value back, so only
    // other outputs are read back. Blank output stands for a suppressed zero and must read as 0.
    if (shown.find('#') == std::string::npos) {
        EXPECT_EQ(parsePattern(c.picture, shown), shown.empty() ? 0 : c.value) << shown;
    }
}

// "<" is a digit position left blank when it is leading and "#" a digit always shown, so 5 prints
// as "   5" and 507 in "##-##" as "05-07". The closing "b" blanks a zero, while without it 0 shows
// as "0". 12345 needs five positions where there are four, so it shows as "####".
INSTANTIATE_TEST_SUITE_P(Forms, PatternPictures,
                         ::testing::Values(PatternCase{"@p<<<# secondspb", 5, "   5 seconds"},
                                           PatternCase{"@p<<<# secondspb", 0, ""},
                                           PatternCase{"@p<<<# secondsp", 0, "   0 seconds"},
                                           PatternCase{"@p<<<# secondspb", 1234, "1234 seconds"},
                                           PatternCase{"@p<<<# secondspb", 12345, "#### seconds"},
                                           PatternCase{"@pPage <<<#p", 12, "Page   12"},
                                           PatternCase{"@p##-##p", 507, "05-07"}));

// Entry ignores the pattern's literal text: bare digits and digits followed by their words both
// read, blank reads as 0, and text with no digits is refused.
TEST(PatternEntries, ReadTheNumberWhateverTheLayout) {
    EXPECT_EQ(parsePattern("@p<<<# secondspb", "45"), 45);
    EXPECT_EQ(parsePattern("@p<<<# secondspb", "7 seconds"), 7);
    EXPECT_EQ(parsePattern("@p<<<# secondspb", ""), 0);
    EXPECT_FALSE(parsePattern("@p<<<# secondspb", "xyz").has_value());
    EXPECT_EQ(pictureKind("@p<<<# seconds"), PictureKind::Unknown); // no closing p
}

TEST(TextPictures, CutToTheWidthInBytesWithoutSplittingACharacter) {
    EXPECT_EQ(formatText("@s5", "abcdefg"), "abcde");
    // Text shorter than the width comes back as it is, not padded to five.
    EXPECT_EQ(formatText("@S5", "abc"), "abc");
    // a (1 byte) + é (2) + € (3): four bytes would end inside the euro sign.
    EXPECT_EQ(formatText("@s4", "a\xC3\xA9\xE2\x82\xAC"), "a\xC3\xA9");
    EXPECT_EQ(formatText("@s6", "a\xC3\xA9\xE2\x82\xAC"), "a\xC3\xA9\xE2\x82\xAC");
}

// The generic calls carry every kind of value as text: numbers as decimal strings, dates as day
// numbers, times as joinTime values and patterns as their number. deformatPicture takes the
// reference year for two-digit dates, returns "" for text it cannot read, and drops display
// grouping, so "-1,234,567" becomes "-1234567".
TEST(GenericPictures, FormatAndDeformatValuesAsText) {
    EXPECT_EQ(formatPicture("@n-14", "-1234567"), "    -1,234,567");
    EXPECT_EQ(deformatPicture("@n-14", "-1,234,567", 2026), "-1234567");
    EXPECT_EQ(deformatPicture("@N30.9", "2.5", 2026), "2.5");
    EXPECT_EQ(formatPicture("@d2", std::to_string(kOct31_1959)), "10/31/1959");
    EXPECT_EQ(deformatPicture("@d2", "10/31/1959", 2026), std::to_string(kOct31_1959));
    EXPECT_EQ(deformatPicture("@d2", "garbage", 2026), "");
    EXPECT_EQ(deformatPicture("@t3", "5:30PM", 2026), std::to_string(joinTime(17, 30)));
    EXPECT_EQ(deformatPicture("@p<<<# secondspb", "  12 seconds", 2026), "12");
    EXPECT_EQ(formatPicture("@S1000", "text"), "text");
}

// Stored values that no whole number holds: a pattern number past the range stands for its end
// (and shows as too wide), a date or time past it is none, and "not a number" counts as 0.
TEST(GenericPictures, ValuesBeyondWholeNumbersAreHeldAtTheirEnds) {
    struct Case {
        const char* picture;
        const char* value;
        const char* sameAs;
    };
    // Each sameAs is an in-range value whose rendering must match, so the test needs no knowledge
    // of the exact text. 9223372036854775807 and -9223372036854775808 are the largest and smallest
    // long long, and the last date case is one past the largest.
    const Case cases[] = {
        {"@P###-###P", "7777777777777777777777", "9223372036854775807"},
        {"@P###-###P", "-1e30", "-9223372036854775808"},
        {"@P###-###P", "nan", "0"},
        {"@p<<<# secondspb", "inf", "9223372036854775807"},
        {"@p<<<# secondspb", "-nan", "0"},
        {"@d2", "1e300", "0"},
        {"@d2", "nan", "0"},
        {"@t3", "7777777777777777777777", "0"},
        {"@t3", "-inf", "0"},
        {"@d2", "9223372036854775808", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatPicture(c.picture, c.value), formatPicture(c.picture, c.sameAs))
            << c.picture << " " << c.value;
    // NaN counts as 0, and this pattern's "b" blanks a zero, so the text is empty.
    EXPECT_EQ(formatPicture("@p<<<# secondspb", "nan"), "");
    // As a control, an ordinary six-digit value fills "###-###" exactly.
    EXPECT_EQ(formatPicture("@P###-###P", "123456"), "123-456");
}

} // namespace
} // namespace vn
