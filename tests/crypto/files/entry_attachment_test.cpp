/*
 * Tests the attachment held with a password entry. readFile loads a file as pending bytes,
 * storePending writes them with the inserted entry, and writeFile copies either the pending or the
 * stored bytes out to disk. Each test builds a fresh EntryAttachment over the open passwords file.
 * Rereading the entry then shows what was stored, separate from what was only pending. Failed
 * reads leave nothing pending, and an entry with nothing stored never produces an output file.
 */
#include "container_fixture.h"
#include "crypto/files/EntryAttachment.h"

#include <gtest/gtest.h>

namespace vn::test {
namespace {

// A primed password entry, as the form holds it while it is open.
class EntryAttachmentTest : public ContainerFolder {
protected:
    // Opens and primes the passwords file, then fills the user and service fields so that insert
    // has a complete entry to write.
    void SetUp() override {
        ContainerFolder::SetUp();
        ASSERT_EQ(passwords().open(), FileLevel::Ok);
        ASSERT_EQ(passwords().prime(), FileLevel::Ok);
        RecordBuffer& r = passwords().record();
        r.setText(r.field("P_:USER"), "ann");
        r.setText(r.field("P_:SERVICE"), "bank");
    }
    void TearDown() override {
        passwords().close();
        ContainerFolder::TearDown();
    }
    FileManager& passwords() { return db->passwords(); }

    // Reads the entry again from the file, as a later session would.
    void rereadEntry() {
        // The buffer is cleared first, so the values seen afterwards come from the file and not
        // from what the test left in memory.
        passwords().record().clear();
        ASSERT_EQ(passwords().setRange(0), FileLevel::Ok);
        ASSERT_EQ(passwords().next(), FileLevel::Ok);
    }
};

TEST_F(EntryAttachmentTest, StoredWithTheEntryAndWrittenBackByteForByte) {
    // A size of 2 MiB plus 3 bytes is not a round multiple, and the patterned bytes make a
    // misplaced block show up.
    const std::string bytes = patterned(2 * 1024 * 1024 + 3);
    writeBytes(path("scan.pdf"), bytes);
    std::string error;
    {
        // This scope ends before the reread, so the later attachment can see only what was stored,
        // not this object's pending state.
        EntryAttachment attachment(passwords());
        ASSERT_TRUE(attachment.readFile(path("scan.pdf"), error)) << error;
        EXPECT_TRUE(attachment.hasPending());
        EXPECT_EQ(attachment.size(), static_cast<std::int64_t>(bytes.size()));
        // The entry is inserted first; storePending then stores the pending bytes with it and
        // clears the pending state.
        ASSERT_EQ(passwords().insert(), FileLevel::Ok);
        ASSERT_TRUE(attachment.storePending(error)) << error;
        EXPECT_FALSE(attachment.hasPending());
    }
    rereadEntry();
    EntryAttachment later(passwords());
    EXPECT_EQ(later.size(), static_cast<std::int64_t>(bytes.size()));
    ASSERT_TRUE(later.writeFile(path("copy.pdf"), error)) << error;
    EXPECT_EQ(readBytes(path("copy.pdf")), bytes);
}

// A second attachment that reads a file but never stores it must leave the first stored file
// untouched.
TEST_F(EntryAttachmentTest, UnsavedChoiceLeavesTheStoredFile) {
    writeBytes(path("a.txt"), "first");
    writeBytes(path("b.txt"), "second");
    std::string error;
    {
        EntryAttachment attachment(passwords());
        ASSERT_TRUE(attachment.readFile(path("a.txt"), error));
        ASSERT_EQ(passwords().insert(), FileLevel::Ok);
        ASSERT_TRUE(attachment.storePending(error)) << error;
    }
    {
        // The form reads another file and is then cancelled: nothing stored.
        EntryAttachment cancelled(passwords());
        ASSERT_TRUE(cancelled.readFile(path("b.txt"), error));
        // While bytes are pending, writeFile writes those bytes rather than the stored ones.
        ASSERT_TRUE(cancelled.writeFile(path("pending.txt"), error)) << error;
        EXPECT_EQ(readBytes(path("pending.txt")), "second");
    }
    rereadEntry();
    EntryAttachment later(passwords());
    ASSERT_TRUE(later.writeFile(path("out.txt"), error)) << error;
    EXPECT_EQ(readBytes(path("out.txt")), "first");
}

// One failing input per row: the name for the test, how to create the bad path, and text the error
// must contain.
struct ReadFailure {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* errorText;
};

class AttachmentReadFails : public EntryAttachmentTest,
                            public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(AttachmentReadFails, NothingPending) {
    GetParam().make(path("in"));
    EntryAttachment attachment(passwords());
    std::string error;
    EXPECT_FALSE(attachment.readFile(path("in"), error));
    EXPECT_NE(error.find(GetParam().errorText), std::string::npos) << error;
    EXPECT_FALSE(attachment.hasPending());
    // With nothing pending, storePending still succeeds.
    EXPECT_TRUE(attachment.storePending(error)) << "nothing to store is no failure";
}

INSTANTIATE_TEST_SUITE_P(
    Files, AttachmentReadFails,
    ::testing::Values(
        ReadFailure{"Empty", [](const std::string& p) { writeBytes(p, ""); }, "The file is empty."},
        ReadFailure{"Missing", [](const std::string&) {}, "does not exist"},
        ReadFailure{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); },
                    "is a folder"}),
    [](const auto& row) { return std::string(row.param.name); });

// An inserted entry with no attachment reports size 0. writeFile then fails with a fixed message
// and creates no file.
TEST_F(EntryAttachmentTest, NothingStoredIsNotWrittenAsAnEmptyFile) {
    ASSERT_EQ(passwords().insert(), FileLevel::Ok);
    EntryAttachment attachment(passwords());
    std::string error;
    EXPECT_EQ(attachment.size(), 0);
    EXPECT_FALSE(attachment.writeFile(path("out.txt"), error));
    EXPECT_EQ(error, "No file is stored with this entry.");
    EXPECT_FALSE(exists(path("out.txt")));
}

} // namespace
} // namespace vn::test
