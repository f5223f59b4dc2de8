#include "framework/runtime/SecureWipe.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

TEST(SecureWipe, EmptiesTheStringAndZeroesItsWholeBuffer) {
    std::string secret = "correct horse battery staple";
    secret.resize(5); // the tail of the longer secret is still in the buffer
    const char* buffer = secret.data();
    const std::size_t capacity = secret.capacity();
    wipe(secret);
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.data(), buffer); // same storage, now zeroed
    for (std::size_t i = 0; i < capacity; ++i)
        ASSERT_EQ(buffer[i], '\0') << i;
}

TEST(SecretTextTest, CopiesAndMovesKeepTheValueAndLeaveNoSecretBehind) {
    SecretText a("hunter2");
    SecretText b = a;
    EXPECT_EQ(b.str(), "hunter2");
    SecretText c = std::move(a);
    EXPECT_EQ(c.str(), "hunter2");
    EXPECT_TRUE(a.empty()); // NOLINT(bugprone-use-after-move): the source is wiped
    b = SecretText("other");
    EXPECT_EQ(b.str(), "other");
    c = std::move(b);
    EXPECT_EQ(c.str(), "other");
    EXPECT_TRUE(b.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(c, SecretText("other"));
}

} // namespace
} // namespace vn
