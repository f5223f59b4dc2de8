// Plain secrets the list and the main window make for a moment must be wiped before their
// memory is given back.
#include "list_fixture.h"
#include "send/monitor/VaultMonitor.h"
#include "support/FreedMemoryWatch.h"

namespace vn::test {
namespace {

class SecretCopiesTest : public ListFolder {};

// Long enough that no string keeps it inside itself: it lives in a heap block.
constexpr const char* kLongPassword = "correct-horse-battery-staple-4711";

TEST_F(SecretCopiesTest, CopyingAPasswordLeavesNoUnwipedCopyInFreedMemory) {
    const std::int64_t id = storeAccount("Anne", {"mail", "anne", kLongPassword});
    PasswordListWindow& window = openList("Anne");
    ASSERT_TRUE(window.selectId(id));
    {
        FreedMemoryWatch watch(kLongPassword);
        window.copyField(PasswordListWindow::Field::Password);
        EXPECT_EQ(watch.unwipedBlocks(), 0);
    }
    EXPECT_EQ(clipboard.contents, kLongPassword);
}

TEST_F(SecretCopiesTest, TheMainWindowLeavesNoUnwipedCopyOfTheOwnerKey) {
    storeAccount("Anne", {"mail", "anne", kLongPassword});
    const std::string ownerKey = db->ownerKey().str();
    ASSERT_GT(ownerKey.size(), 15U);
    FreedMemoryWatch watch(ownerKey);
    // The monitor's entry source deciphers with the owner key at each pass.
    frame->monitor().onTimerTick();
    list.reset();
    services.reset();
    frame.reset();
    EXPECT_EQ(watch.unwipedBlocks(), 0);
}

} // namespace
} // namespace vn::test
