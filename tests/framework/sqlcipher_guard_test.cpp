/*
 * Confirms that checkSqlCipher accepts the linked cipher library and reports a non-empty version,
 * printing its message on failure.
 */
#include "framework/storage/SqlCipherGuard.h"

#include <gtest/gtest.h>

TEST(SqlCipherGuard, AcceptsTheCipherLibraryTheProgramsAreLinkedWith) {
    const vn::SqlCipherCheck check = vn::checkSqlCipher();
    EXPECT_TRUE(check.ok) << check.message;
    EXPECT_FALSE(check.version.empty());
}
