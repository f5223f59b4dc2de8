// The field rules of comma-separated lines: writing by picture, reading field by field, and
// where a record that spans lines ends.
#include "data/exchange/DelimitedText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vn {
namespace {

// Checks the comma-separated field rules from three sides. appendDelimitedField gets a value, a
// picture and a header flag, and must append exactly the expected text. nextDelimitedField is
// called again and again with a cursor that starts at 1; it must hand back each field and whether
// it was quoted, then None with the cursor set to 0. A RecordExtent is fed the lines of a record
// joined by line breaks and must report whether a quoted field is still open. One test writes
// fields and reads them back to show both directions agree.
struct WriteCase {
    const char* name;
    std::string value;
    // A picture such as "@s20" for text, "@n6b" for a number or "@p<<<# secondspb" for a pattern;
    // the cases show that upper-case kinds behave like lower-case ones.
    const char* picture;
    // When set, the value is written as a header name: the cases turn "[" into "_", "]" into a
    // blank and "," into "_", and leave quotes undoubled.
    bool header;
    std::string written;
};

class FieldWriting : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FieldWriting, AppendsTheFieldAsItsPictureSays) {
    const WriteCase& c = GetParam();
    std::string line;
    // True marks the first field of the line, so no comma is put before it.
    appendDelimitedField(line, true, c.value, c.picture, c.header);
    EXPECT_EQ(line, c.written);
}

// Builds a run of x characters with a tab at index 10, so length must be above 10.
std::string tabbed(std::size_t length) {
    std::string text(length, 'x');
    text[10] = '\t';
    return text;
}

// Expected output for tabbed(length) when the tab is not kept: the same text, quoted, with a blank
// in place of the tab. The cases keep the tab at 100 characters and blank it at 256 and 300, and
// the text is never cut to the 255 of its picture.
std::string blanked(std::size_t length) {
    std::string text(length, 'x');
    text[10] = ' ';
    return "\"" + text + "\"";
}

// Numbers are trimmed and written unquoted whatever their picture, so "1234567" survives "@n3" and
// a zero under "@n_3b" still comes out as 0; a pattern picture turns "5" into "   5 seconds", and
// its trailing b blanks a zero to an empty quoted field.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldWriting,
    ::testing::Values(
        WriteCase{"TextQuotedWithoutTrailingBlanks", "abc   ", "@s20", false, "\"abc\""},
        WriteCase{"QuotesDoubled", "a\"b", "@s20", false, "\"a\"\"b\""},
        WriteCase{"CommaKeptInsideQuotes", "a,b", "@s20", false, "\"a,b\""},
        WriteCase{"LineBreakKeptInShortText", "a\nb", "@s255", false, "\"a\nb\""},
        WriteCase{"TabKeptAt100", tabbed(100), "@s255", false, "\"" + tabbed(100) + "\""},
        WriteCase{"TabBlankedAt300", tabbed(300), "@s255", false, blanked(300)},
        WriteCase{"TabBlankedAt256", tabbed(256), "@s255", false, blanked(256)},
        WriteCase{"HeaderWithBracket", "P_:A[1],x]", "@s50", true, "\"P_:A_1 _x \""},
        WriteCase{"HeaderQuotesNotDoubled", "a\"b", "@s50", true, "\"a\"b\""},
        WriteCase{"NumberPlainUnquoted", "  42  ", "@n6b", false, "42"},
        WriteCase{"ZeroWrittenThoughBlankWhenZero", "0", "@n_3b", false, "0"},
        WriteCase{"NumberIgnoresPicture", "1234567", "@n3", false, "1234567"},
        WriteCase{"UpperCaseKinds", "x", "@S10", false, "\"x\""},
        WriteCase{"PatternFormatted", "5", "@p<<<# secondspb", false, "\"   5 seconds\""},
        WriteCase{"PatternZeroBlank", "0", "@p<<<# secondspb", false, "\"\""},
        WriteCase{"NonAsciiText", "Zürich €", "@s50", false, "\"Zürich €\""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FieldWriting, CommaBeforeEveryFieldButTheFirst) {
    std::string line;
    appendDelimitedField(line, true, "a", "@s5", false);
    appendDelimitedField(line, false, "7", "@n3", false);
    appendDelimitedField(line, false, "", "@s5", false);
    EXPECT_EQ(line, "\"a\",7,\"\"");
}

struct ReadCase {
    const char* name;
    std::string line;
    std::vector<std::pair<FieldRead, std::string>> fields;
};

class FieldReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FieldReading, SplitsTheLineIntoItsFields) {
    const ReadCase& c = GetParam();
    // Reading starts with the cursor at 1; once the last field has been read the cursor becomes 0,
    // which the checks after the loop rely on.
    std::size_t cursor = 1;
    std::string field;
    std::vector<std::pair<FieldRead, std::string>> read;
    // The guard stops the loop after 50 reads, so a reader that never returns None fails the
    // comparison instead of hanging.
    for (int guard = 0; guard < 50; ++guard) {
        const FieldRead kind = nextDelimitedField(c.line, cursor, field);
        if (kind == FieldRead::None)
            break;
        read.emplace_back(kind, field);
    }
    EXPECT_EQ(read, c.fields);
    // Once the line is done it stays done.
    EXPECT_EQ(nextDelimitedField(c.line, cursor, field), FieldRead::None);
    EXPECT_EQ(cursor, 0u);
}

constexpr auto Q = FieldRead::Quoted;
constexpr auto U = FieldRead::Unquoted;

// A missing closing quote takes the rest of the line, and a trailing comma or a blank-only tail
// adds no empty field. A character right after a closing quote is stepped over as if it were the
// comma, so "\"a\"b,c" yields an empty unquoted field before "c".
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldReading,
    ::testing::Values(
        ReadCase{"DoubledQuote", "\"a\"\"b\"", {{Q, "a\"b"}}},
        ReadCase{"MissingClosingQuoteTakesTheRest", "\"abc,def", {{Q, "abc,def"}}},
        ReadCase{"MissingClosingQuoteAfterOthers", "1,\"ab\"\"c", {{U, "1"}, {Q, "ab\"c"}}},
        ReadCase{"TrailingCommaNoEmptyLastField", "a,b,", {{U, "a"}, {U, "b"}}},
        ReadCase{"BlankTrailingTextEndsTheLine", "a,   ", {{U, "a"}}},
        ReadCase{"UnquotedKeepBlanks", " a , b", {{U, " a "}, {U, " b"}}},
        ReadCase{"EmptyFieldsInside", "a,,c", {{U, "a"}, {U, ""}, {U, "c"}}},
        ReadCase{"QuotedComma", "\"a,b\",c", {{Q, "a,b"}, {U, "c"}}},
        ReadCase{"EmptyQuoted", "\"\",x", {{Q, ""}, {U, "x"}}},
        ReadCase{"LineBreakInsideQuotes", "\"a\r\nb\",c", {{Q, "a\r\nb"}, {U, "c"}}},
        ReadCase{"QuoteInsideUnquoted", "ab\"c,d", {{U, "ab\"c"}, {U, "d"}}},
        ReadCase{
            "CharacterAfterClosingQuoteSteppedOver", "\"a\"b,c", {{Q, "a"}, {U, ""}, {U, "c"}}},
        ReadCase{"EmptyLine", "", {}}, ReadCase{"OnlyBlanks", "    ", {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Every value here, lone quotes and non-ASCII text included, is written with "@s255" and must come
// back as a Quoted field with the same text.
TEST(FieldReading, WrittenFieldsReadBackAsWritten) {
    const std::vector<std::string> values{
        "plain", "with,comma", "with \"quotes\"", "", "two\nlines", "trailing \"", "\"", "日本語"};
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i)
        appendDelimitedField(line, i == 0, values[i], "@s255", false);
    std::size_t cursor = 1;
    std::string field;
    for (const std::string& value : values) {
        ASSERT_EQ(nextDelimitedField(line, cursor, field), FieldRead::Quoted);
        EXPECT_EQ(field, value);
    }
    EXPECT_EQ(nextDelimitedField(line, cursor, field), FieldRead::None);
}

struct ExtentCase {
    const char* name;
    std::vector<std::string> lines;
    bool open;
};

class RecordExtents : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(RecordExtents, KnowsWhenAQuotedFieldGoesOnOverTheLineBreak) {
    RecordExtent extent;
    for (std::size_t i = 0; i < GetParam().lines.size(); ++i) {
        // Lines are joined with a line break, as a record that spans lines would be read.
        if (i > 0)
            extent.feed("\n");
        extent.feed(GetParam().lines[i]);
    }
    EXPECT_EQ(extent.insideQuotes(), GetParam().open);
}

// A doubled quote is text, so "\"a\"\"" is still open, while "\"a\"\"\"" ends with a pair and then
// a closing quote; a quote inside an unquoted field opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordExtents,
    ::testing::Values(ExtentCase{"Plain", {"a,b,c"}, false},
                      ExtentCase{"ClosedQuotes", {"\"a\",\"b\""}, false},
                      ExtentCase{"OpenQuote", {"a,\"b"}, true},
                      ExtentCase{"DoubledQuoteStillOpen", {"\"a\"\"b"}, true},
                      ExtentCase{"ClosedOnNextLine", {"a,\"b", "c\",d"}, false},
                      ExtentCase{"QuoteInsideUnquotedField", {"ab\"c,d"}, false},
                      ExtentCase{"EndsWithClosingQuote", {"\"a\"\""}, true},
                      ExtentCase{"EndsWithPairThenClose", {"\"a\"\"\""}, false}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vn
