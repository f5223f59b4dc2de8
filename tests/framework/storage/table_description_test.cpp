/*
 * Checks TableDescription: validate returns an empty string for a sound description and otherwise
 * a message naming the fault, and the lookups map field and key names to their positions.
 */
#include "framework/storage/TableDescription.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

struct DescriptionCase {
    const char* label;
    TableDescription description;
    // errorPart is only a fragment the message must contain, so the wording around it can change
    // without failing a case.
    const char* errorPart; // empty: valid
};

class TableDescriptions : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(TableDescriptions, Validate) {
    const DescriptionCase& c = GetParam();
    const std::string error = c.description.validate();
    // An empty errorPart means the description must validate with no message at all.
    if (std::string(c.errorPart).empty()) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// Each failing case breaks exactly one rule: a missing name, no fields, a repeated or reserved
// field name, a zero width, a key naming an unknown field, a memo key component, or a key with no
// components. The last lambda names each instance after its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableDescriptions,
    ::testing::Values(
        DescriptionCase{"valid",
                        TableDescription("T", {textField("A", 4), longField("B")},
                                         {{"K", {{"A"}, {"B", true}}, true, true}}),
                        ""},
        DescriptionCase{"no_name", TableDescription("", {longField("B")}, {}), "without a name"},
        DescriptionCase{"no_fields", TableDescription("T", {}, {}), "no fields"},
        DescriptionCase{"duplicate_field",
                        TableDescription("T", {longField("B"), longField("B")}, {}),
                        "declared twice"},
        DescriptionCase{"reserved_field", TableDescription("T", {longField("_vn_row")}, {}),
                        "reserved"},
        DescriptionCase{"zero_width", TableDescription("T", {textField("A", 0)}, {}), "no width"},
        DescriptionCase{"unknown_component",
                        TableDescription("T", {longField("B")}, {{"K", {{"C"}}, false, false}}),
                        "unknown field"},
        DescriptionCase{"memo_in_key",
                        TableDescription("T", {memoField("M", 10)}, {{"K", {{"M"}}, false, false}}),
                        "memo or BLOB"},
        DescriptionCase{"empty_key",
                        TableDescription("T", {longField("B")}, {{"K", {}, false, false}}),
                        "no components"}),
    [](const auto& p) { return std::string(p.param.label); });

// Both lookups return -1 for an unknown name, and keyFields lists field indexes in the key's
// component order, so K1 over B then A gives {1, 0}.
TEST(TableDescriptionLookup, FindsFieldsAndKeysByName) {
    const TableDescription d("T", {textField("A", 4), longField("B")},
                             {{"K1", {{"B"}, {"A"}}, false, false}});
    EXPECT_EQ(d.fieldIndex("B"), 1);
    EXPECT_EQ(d.fieldIndex("Z"), -1);
    EXPECT_EQ(d.keyIndex("K1"), 0);
    EXPECT_EQ(d.keyIndex("K2"), -1);
    EXPECT_EQ(d.keyFields(0), (std::vector<int>{1, 0}));
}

} // namespace
} // namespace vn
