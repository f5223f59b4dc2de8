// Built against plain SQLite on purpose: the guard must refuse to let the programs run.
#include "framework/storage/SqlCipherGuard.h"

#include <gtest/gtest.h>

TEST(PlainSqliteGuard, RefusesALibraryThatCannotEncrypt) {
    const vn::SqlCipherCheck check = vn::checkSqlCipher();
    EXPECT_FALSE(check.ok);
    EXPECT_TRUE(check.version.empty());
    EXPECT_NE(check.message.find("plain SQLite"), std::string::npos);
}
