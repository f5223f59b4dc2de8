/*
 * Runs parseRecordFileName over a table of physical names and checks whether each is accepted and,
 * when it is, which file and table parts it yields.
 */
#include "framework/storage/RecordFileName.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// The file and table columns are compared only when valid is true, so refused cases leave them
// empty.
struct NameCase {
    const char* physical;
    bool valid;
    const char* file;
    const char* table;
};

class RecordFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RecordFileNames, SplitIntoFileAndTable) {
    const NameCase& c = GetParam();
    RecordFileName name;
    ASSERT_EQ(parseRecordFileName(c.physical, name), c.valid) << c.physical;
    if (c.valid) {
        EXPECT_EQ(name.file, c.file);
        EXPECT_EQ(name.table, c.table);
    }
}

// The cases expect the last \\! to split off the table name, and a name without one to get the
// table Records. They expect .TPS to be appended only when the last path component has no
// extension apart from a leading dot. An empty file part, an empty table part or a trailing slash
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFileNames,
    ::testing::Values(NameCase{"VN_DATA\\!Users", true, "VN_DATA.TPS", "Users"},
                      NameCase{"VNLVDATA\\!Levels", true, "VNLVDATA.TPS", "Levels"},
                      NameCase{"vnolt_w.tps", true, "vnolt_w.tps", "Records"},
                      NameCase{"VNOLT_S", true, "VNOLT_S.TPS", "Records"},
                      NameCase{"varnolt.syn", true, "varnolt.syn", "Records"},
                      NameCase{"dir.v2/SEEF", true, "dir.v2/SEEF.TPS", "Records"},
                      NameCase{"/tmp/x/.hidden", true, "/tmp/x/.hidden.TPS", "Records"},
                      NameCase{"a\\!b\\!Pwd", true, "a\\!b.TPS", "Pwd"},
                      NameCase{"VN_DATA\\!", false, "", ""}, NameCase{"\\!Users", false, "", ""},
                      NameCase{"", false, "", ""}, NameCase{"folder/", false, "", ""}));

} // namespace
} // namespace vn
