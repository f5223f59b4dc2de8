/*
 * Table-driven checks of parseDriverOption. Each case gives an option text, whether it parses, and
 * for valid texts the expected kind, on/off flag and seconds. Names and values match without
 * regard to case, and spaces around them are ignored. QUICKSCAN takes only on or off, Recover
 * takes whole seconds, and an unknown name such as BUFFERS is refused.
 */
#include "framework/storage/DriverOption.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

struct OptionCase {
    const char* text;
    bool valid;
    DriverOption::Kind kind;
    bool enabled;
    int seconds;
};

class DriverOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(DriverOptions, Parse) {
    const OptionCase& c = GetParam();
    DriverOption option;
    // For invalid texts the parsed fields are not checked, so the kind, flag and seconds in those
    // cases do not matter.
    ASSERT_EQ(parseDriverOption(c.text, option), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(option.kind, c.kind);
        EXPECT_EQ(option.enabled, c.enabled);
        EXPECT_EQ(option.seconds, c.seconds);
    }
}

using K = DriverOption::Kind;
// Recover is bounded: 3600 is accepted and 3601 refused, and a negative, empty, exponent-form or
// missing value also fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverOptions,
    ::testing::Values(OptionCase{"QUICKSCAN=on", true, K::QuickScan, true, 0},
                      OptionCase{"QUICKSCAN=off", true, K::QuickScan, false, 0},
                      OptionCase{" quickscan = ON ", true, K::QuickScan, true, 0},
                      OptionCase{"QUICKSCAN=yes", false, K::QuickScan, false, 0},
                      OptionCase{"Recover=10", true, K::Recover, false, 10},
                      OptionCase{"RECOVER=0", true, K::Recover, false, 0},
                      OptionCase{"Recover=3600", true, K::Recover, false, 3600},
                      OptionCase{"Recover=3601", false, K::Recover, false, 0},
                      OptionCase{"Recover=-1", false, K::Recover, false, 0},
                      OptionCase{"Recover=", false, K::Recover, false, 0},
                      OptionCase{"Recover=1e3", false, K::Recover, false, 0},
                      OptionCase{"Recover", false, K::Recover, false, 0},
                      OptionCase{"BUFFERS=4", false, K::Recover, false, 0}));

} // namespace
} // namespace vn
