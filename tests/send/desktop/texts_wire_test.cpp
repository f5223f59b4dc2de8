/*
 * Tests the line-based wire format for text questions and answers. escapeLine keeps any text,
 * including newlines and backslashes, on one line, and unescapeLine turns it back. Questions and
 * answer heads survive a round trip through their text form. Malformed input parses to an empty
 * result instead of a partly filled one.
 */
#include "send/x11/TextsWire.h"

#include <gtest/gtest.h>

namespace vn::x11 {
namespace {

TEST(TextsWire, EscapedTextsFitOnOneLineAndComeBackUnchanged) {
    // The cases cover an escape-like sequence already in the text and a trailing backslash, which
    // must not merge with what follows.
    for (const std::string text : {"", "plain", "two\nlines", "back\\slash", "\\n not a break",
                                   "cr\r\nlf", "ends with \\", "ü ✓ €"}) {
        const std::string line = escapeLine(text);
        EXPECT_EQ(line.find('\n'), std::string::npos) << text;
        EXPECT_EQ(unescapeLine(line), text);
    }
}

TEST(TextsWire, UnknownEscapesAreBrokenLines) {
    // A trailing lone backslash, and escapes the format does not define, make unescapeLine answer
    // empty.
    for (const char* line : {"a\\", "\\t", "x\\0"})
        EXPECT_FALSE(unescapeLine(line)) << line;
}

TEST(TextsWire, QuestionsGoAndComeBack) {
    // A question carries two numbers, an optional rectangle whose coordinates may be negative, and
    // a title kept byte for byte, including escapes and trailing blanks.
    TextsQuestion withRect{4242, 100, TextsQuestion::Rect{-5, 10, 640, 480}, "Sign in \\ now\n"};
    TextsQuestion withoutRect{17, 250, std::nullopt, "Title with  two blanks "};
    for (const TextsQuestion& question : {withRect, withoutRect})
        EXPECT_EQ(parseQuestion(questionLine(question)), question);
}

TEST(TextsWire, MalformedQuestionsAreRefused) {
    // Refused: missing fields, a first number of zero or below, a second number of zero or not
    // numeric, a rectangle without exactly four integers, and a title with a bad escape. A lone
    // "-" stands for no rectangle.
    for (const char* line :
         {"", "12", "12 100", "0 100 - t", "-3 100 - t", "12 0 - t", "12 x - t", "12 100 1,2,3 t",
          "12 100 1,2,3,4,5 t", "12 100 a,b,c,d t", "12 100 - bad\\escape"})
        EXPECT_FALSE(parseQuestion(line)) << line;
    // A title may be empty.
    EXPECT_EQ(parseQuestion("12 100 - ")->title, "");
}

TEST(TextsWire, AnswerHeads) {
    struct Case {
        const char* line;
        AnswerHead head;
        std::size_t count;
    };
    for (const Case& c :
         {Case{"none", AnswerHead::None, 0}, Case{"texts 0", AnswerHead::Texts, 0},
          Case{"texts 3", AnswerHead::Texts, 3}, Case{"texts", AnswerHead::Broken, 0},
          Case{"texts -1", AnswerHead::Broken, 0}, Case{"texts 999999999", AnswerHead::Broken, 0},
          Case{"ready", AnswerHead::Broken, 0}, Case{"", AnswerHead::Broken, 0}}) {
        // count starts at 99, so each case also proves parseAnswerHead writes 0 for "none" and for
        // broken heads.
        std::size_t count = 99;
        EXPECT_EQ(parseAnswerHead(c.line, count), c.head) << c.line;
        EXPECT_EQ(count, c.count) << c.line;
    }
}

TEST(TextsWire, AnswersListEveryTextOnItsOwnLine) {
    EXPECT_EQ(answerText(std::nullopt), "none\n");
    EXPECT_EQ(answerText(std::vector<std::string>{}), "texts 0\n");
    // Each text is escaped onto its own line after the "texts N" head, so "b\nc" becomes one line.
    EXPECT_EQ(answerText(std::vector<std::string>{"a", "b\nc"}), "texts 2\na\nb\\nc\n");
}

} // namespace
} // namespace vn::x11
