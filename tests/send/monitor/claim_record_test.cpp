// The record kept with a monitor claim: what is written reads back, damage is left out, and
// the record stays small.
#include "send/monitor/ClaimRecord.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

TEST(ClaimRecordTest, WhatIsWrittenReadsBack) {
    // Large 64-bit values in several fields and both flag values check that writing then reading
    // narrows and drops nothing.
    const std::vector<ClaimRecordLine> lines = {
        {0xfeedfacecafebeefULL, {12, 0x3a00007, true, 0, 4'383'000'000'000LL}},
        {1, {9'000'000'000LL, 1, false, 4'383'000'000'123LL, 4'382'999'000'000LL}},
    };
    EXPECT_EQ(parseClaimRecord(formatClaimRecord(lines)), lines);
    EXPECT_TRUE(parseClaimRecord(formatClaimRecord({})).empty());
}

TEST(ClaimRecordTest, WhatCannotBeReadIsLeftOut) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t kept;
    };
    // A damaged line is dropped alone and the good lines around it are kept, while a wrong or
    // older header leaves nothing at all.
    const Case cases[] = {
        {"good", "varnolt monitor sends 2\na 5 100 D 0 50\nb 6 101 R 77 50\n", 2},
        {"another header", "something else\na 5 100 D 0 50\n", 0},
        {"an earlier form", "varnolt monitor sends 1\na 5 100 D 0\n", 0},
        {"empty", "", 0},
        {"unknown kind", "varnolt monitor sends 2\na 5 100 X 0 50\nb 6 101 R 77 50\n", 1},
        {"missing field", "varnolt monitor sends 2\na 5 100 D 0\nb 6 101 R 77 50\n", 1},
        {"extra field", "varnolt monitor sends 2\na 5 100 D 0 50 secret\nb 6 101 R 77 50\n", 1},
        {"no record key", "varnolt monitor sends 2\na 0 100 D 0 50\n", 0},
        {"not a number", "varnolt monitor sends 2\nzz 5 100 D 0 50\n", 0},
        {"cut short", "varnolt monitor sends 2\na 5 100 D 0 50\nb 6 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseClaimRecord(c.text).size(), c.kept);
    }
    // Text longer than kClaimRecordBytes is refused as a whole, even though it is only newlines.
    EXPECT_TRUE(parseClaimRecord(std::string(kClaimRecordBytes + 1, '\n')).empty());
}

TEST(ClaimRecordTest, KeepsTheLatestSendOfEachEntryAndAtMostItsBound) {
    std::vector<ClaimRecordLine> lines;
    // Lines are matched by the send's record id: the third call replaces the line for record 5 and
    // goes last, leaving record 6 first.
    noteInRecord(lines, {1, {5, 100, true, 0, 0}});
    noteInRecord(lines, {1, {6, 100, true, 0, 0}});
    noteInRecord(lines, {2, {5, 200, false, 900, 0}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].send.recordId, 6);
    EXPECT_EQ(lines[1], (ClaimRecordLine{2, {5, 200, false, 900, 0}}));

    // Adds kClaimRecordLines + 10 sends with distinct record ids, so the ten oldest, 101 to 110,
    // must drop out.
    for (std::int64_t id = 1; id <= static_cast<std::int64_t>(kClaimRecordLines) + 10; ++id)
        noteInRecord(lines, {1, {id + 100, 100, true, 0, 0}});
    ASSERT_EQ(lines.size(), kClaimRecordLines);
    EXPECT_EQ(lines.front().send.recordId, 111); // the oldest went first
    EXPECT_EQ(lines.back().send.recordId, 100 + 10 + static_cast<std::int64_t>(kClaimRecordLines));
    // A full record must still format under the byte limit that parseClaimRecord enforces.
    EXPECT_LT(formatClaimRecord(lines).size(), kClaimRecordBytes);
}

} // namespace
} // namespace vn
