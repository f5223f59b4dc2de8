/*
 * Tests RecordBuffer on its own, with no file. It checks how setText, setInteger and setBytes fit
 * values to the sample table's field widths and report whether the value fit. It also checks what
 * the readers return, and how copies, comparison and clear behave. Each test builds a fresh buffer
 * from sampleTable().
 */
#include "StorageTestSupport.h"

#include <gtest/gtest.h>

namespace vn::test {
namespace {

TEST(RecordBufferText, CutsAtWidthWithoutSplittingCharacters) {
    RecordBuffer record(sampleTable()); // S:NAME is 10 bytes
    // setText returns true only when nothing but blanks was dropped. text strips trailing blanks,
    // while paddedText pads back to the 10 bytes.
    EXPECT_TRUE(record.setText(kName, "short   "));
    EXPECT_EQ(record.text(kName), "short");
    EXPECT_EQ(record.paddedText(kName), "short     ");
    // 9 ASCII bytes and a two-byte "é": the "é" does not fit whole and goes
    EXPECT_FALSE(record.setText(kName, "abcdefghi\xC3\xA9"));
    EXPECT_EQ(record.text(kName), "abcdefghi");
    EXPECT_FALSE(record.setText(kName, "0123456789xyz"));
    EXPECT_EQ(record.text(kName), "0123456789");
    // blanks past the width lose nothing
    EXPECT_TRUE(record.setText(kName, "0123456789     "));
    EXPECT_EQ(record.text(kName), "0123456789");
    // a cut that ends in blanks leaves no trailing blank behind
    EXPECT_FALSE(record.setText(kName, "01234567 9xyz"));
    EXPECT_EQ(record.text(kName), "01234567 9");
    EXPECT_FALSE(record.setText(kName, "012345678 xyz"));
    EXPECT_EQ(record.text(kName), "012345678");
}

TEST(RecordBufferText, MemoKeepsTrailingBlanksAndCutsAtItsLimit) {
    // Unlike S:NAME, notes keep trailing blanks. A character that would cross the 100-byte limit
    // is dropped whole, leaving only the 99 bytes before it.
    RecordBuffer record(sampleTable()); // S:NOTES holds 100 bytes
    EXPECT_TRUE(record.setText(kNotes, "line one\nline two  "));
    EXPECT_EQ(record.text(kNotes), "line one\nline two  ");
    std::string longNote(99, 'x');
    longNote += "\xE2\x82\xAC"; // "€" would end at byte 102
    EXPECT_FALSE(record.setText(kNotes, longNote));
    EXPECT_EQ(record.text(kNotes), std::string(99, 'x'));
}

// fits is what the setter should return, and stored is what integer reads back afterwards, so a
// refused value can still change the field.
struct IntegerCase {
    int field;
    std::int64_t value;
    bool fits;
    std::int64_t stored;
};

class RecordBufferIntegers : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(RecordBufferIntegers, StoreAsTheFieldHoldsThem) {
    const IntegerCase& c = GetParam();
    RecordBuffer record(sampleTable());
    EXPECT_EQ(record.setInteger(c.field, c.value), c.fits);
    EXPECT_EQ(record.integer(c.field), c.stored);
}

// kFlag holds 0 to 255: 256 reports no fit and reads back 0, while -1 reads back 255, the low byte
// in both cases. kNumber is 32-bit: 2147483648 reports no fit and reads back -2147483648.
INSTANTIATE_TEST_SUITE_P(Cases, RecordBufferIntegers,
                         ::testing::Values(IntegerCase{kFlag, 255, true, 255},
                                           IntegerCase{kFlag, 256, false, 0},
                                           IntegerCase{kFlag, -1, false, 255},
                                           IntegerCase{kNumber, 2147483647, true, 2147483647},
                                           IntegerCase{kNumber, -2147483648LL, true, -2147483648LL},
                                           IntegerCase{kNumber, 2147483648LL, false, -2147483648LL},
                                           IntegerCase{kDay, 80000, true, 80000},
                                           IntegerCase{kTime, 8640000, true, 8640000}));

// An unset binary field reads as 128 blanks. A shorter value is padded with blanks, not NULs. A
// 129-byte value keeps its first 128 bytes but reports no fit.
TEST(RecordBufferBinary, KeepsEveryByteAndPadsWithBlanks) {
    RecordBuffer record(sampleTable());
    EXPECT_EQ(record.bytes(kSecret), std::string(128, ' '));
    std::string raw(128, '\0');
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] = static_cast<char>(i % 2 == 0 ? 0x00 : 0xFF);
    }
    EXPECT_TRUE(record.setBytes(kSecret, raw));
    EXPECT_EQ(record.bytes(kSecret), raw);
    EXPECT_TRUE(record.setBytes(kSecret, std::string("\0\xFF", 2)));
    EXPECT_EQ(record.bytes(kSecret), std::string("\0\xFF", 2) + std::string(126, ' '));
    EXPECT_FALSE(record.setBytes(kSecret, std::string(129, 'x')));
    EXPECT_EQ(record.bytes(kSecret), std::string(128, 'x'));
}

// The setters refuse text in an integer field, integers or bytes in a text field, and the field
// numbers -1 and 99. The readers then give empty text and 0.
TEST(RecordBufferKinds, RefusesValuesOfTheWrongKind) {
    RecordBuffer record(sampleTable());
    EXPECT_FALSE(record.setText(kNumber, "12"));
    EXPECT_FALSE(record.setInteger(kName, 12));
    EXPECT_FALSE(record.setBytes(kName, "x"));
    EXPECT_FALSE(record.setText(-1, "x"));
    EXPECT_FALSE(record.setText(99, "x"));
    EXPECT_EQ(record.text(kNumber), "");
    EXPECT_EQ(record.integer(kName), 0);
}

// A copy carries the identity (row id 5) as well as the field values. clear empties the fields and
// resets the identity to row id 0 and not watched.
TEST(RecordBufferValues, CopiesCompareAndClearResets) {
    RecordBuffer record = sampleRecord("alice", "web", 7);
    record.setIdentity({5, 2, true});
    RecordBuffer copy = record;
    EXPECT_TRUE(copy.sameValues(record));
    EXPECT_EQ(copy.identity().rowId, 5);
    copy.setInteger(kNumber, 8);
    EXPECT_FALSE(copy.sameValues(record));
    copy.clear();
    EXPECT_EQ(copy.text(kUser), "");
    EXPECT_EQ(copy.integer(kNumber), 0);
    EXPECT_EQ(copy.identity().rowId, 0);
    EXPECT_FALSE(copy.identity().watched);
}

} // namespace
} // namespace vn::test
