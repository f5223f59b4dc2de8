#include "send/SendStepPrinter.h"
#include "send/language/MacroExpansion.h"
#include "send/language/SendPlanning.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

// From the stored send text to the steps, the way a send uses the pieces.
class SendTextFlow : public ::testing::Test {
protected:
    std::string push(std::string_view sendText) { return expandMacros(sendText, m_fields); }

    SendFields m_fields{"x1", "bob", "", "", "", ""};
};

TEST_F(SendTextFlow, LoginTemplateTypesNameTabPasswordEnter) {
    const std::string pushed = push("[Name][Tab][Password][Enter]");
    ASSERT_EQ(pushed, "bob[Tab]x1[Enter]");
    EXPECT_EQ(planDirectSend(pushed), (SendPlan{T("bob"), P(9), W(5), T("x1"), P(13), W(5), W(5)}));
    EXPECT_EQ(planNormalSend(pushed, NormalPacing{7, 25}),
              (SendPlan{T("bob"), W(25), P(9), W(10), W(25), T("x1"), W(25), P(13), W(10), W(25)}));
}

TEST_F(SendTextFlow, BracketsInsideAPasswordReachTheKeyLanguage) {
    // A password may itself look like a token; the language has no escape for it.
    m_fields.password = "a[Tab]b";
    EXPECT_EQ(planDirectSend(push("[Password]")), (SendPlan{T("a"), P(9), W(5), T("b"), W(5)}));
    m_fields.password = "p[ss";
    EXPECT_EQ(planDirectSend(push("[Password]")), (SendPlan{T("p[ss"), W(5)}));
    EXPECT_EQ(planNormalSend(push("[Password]"), NormalPacing{7, 25}),
              (SendPlan{T("p"), W(25), T("[ss")}));
}

} // namespace
} // namespace vn
