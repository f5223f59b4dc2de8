/*
 * Exercises the blob field of the sample table: writing, reading blocks from an offset, querying
 * size, replacing, and the codes for misuse and for writes on a watched record changed elsewhere.
 * The Blobs fixture creates the sample file and adds one record. Blob calls then take that record
 * buffer, whose add or read ties it to a stored row.
 */
#include "StorageTestSupport.h"
#include "framework/storage/FileErrorCodes.h"

#include <random>

namespace vn::test {
namespace {

using namespace file_code;

// A seeded mt19937 makes the data reproducible; each byte takes the low eight bits of one draw.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(generator() & 0xFFU);
    }
    return bytes;
}

class Blobs : public StorageFolder {
protected:
    // The base SetUp runs first so the folder exists before openSample creates the file in it.
    void SetUp() override {
        StorageFolder::SetUp();
        table = openSample(driver);
        ASSERT_EQ(table->add(record), kOk);
    }

    SqlCipherDriver driver;
    std::unique_ptr<RecordTable> table;
    // Added in SetUp; a buffer that was never added makes blob calls fail with
    // kRecordNotAvailable, as MisusedCallsGiveCodes shows.
    RecordBuffer record = sampleRecord("alice", "file", 1);
};

TEST_F(Blobs, SeveralMegabytesRoundTripInBlocks) {
    // 5 MiB plus 123 bytes (5243003) is not a multiple of the 65535-byte block used below, so the
    // last read is short.
    const std::string data = randomBytes(5 * 1024 * 1024 + 123, 7);
    ASSERT_EQ(table->writeBlob(record, kFile, data), kOk);
    // The writer is closed so that a second driver, with its own connection, reads back what was
    // stored.
    table->close();

    SqlCipherDriver other;
    auto reader = other.table(sampleTable(), path("DATA\\!Sample"), testKey());
    ASSERT_EQ(reader->open(0x40), kOk);
    RecordBuffer back = sampleRecord("alice", "file", 0);
    ASSERT_EQ(reader->get(kKeyName, back), kOk);
    std::int64_t size = 0;
    ASSERT_EQ(reader->blobSize(back, kFile, size), kOk);
    ASSERT_EQ(size, static_cast<std::int64_t>(data.size()));
    std::string assembled;
    std::string block;
    constexpr std::size_t kBlock = 65535;
    // 80 full blocks cover 5242800 bytes, so the loop runs 81 times and the last read returns the
    // remaining 203 bytes.
    for (std::int64_t offset = 0; offset < size; offset += kBlock) {
        ASSERT_EQ(reader->readBlob(back, kFile, offset, kBlock, block), kOk);
        assembled += block;
    }
    EXPECT_TRUE(assembled == data);
    // Asking for more than is stored returns the whole blob without an error.
    ASSERT_EQ(reader->readBlob(back, kFile, 0, data.size() + 10, block), kOk);
    EXPECT_TRUE(block == data);
}

TEST_F(Blobs, PartialReadsAndReplacement) {
    const std::string data = randomBytes(1000, 3);
    ASSERT_EQ(table->writeBlob(record, kFile, data), kOk);
    std::string block;
    // A read running past the end is cut short: from offset 990 only 10 of the 1000 bytes remain.
    ASSERT_EQ(table->readBlob(record, kFile, 990, 100, block), kOk);
    EXPECT_EQ(block, data.substr(990));
    // An offset equal to the size gives an empty block with kOk, while a negative offset is
    // refused with kDriverError.
    ASSERT_EQ(table->readBlob(record, kFile, 1000, 10, block), kOk);
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(table->readBlob(record, kFile, -1, 10, block), kDriverError);

    // A write replaces the whole blob rather than its start, so the size becomes 4, then 0 after
    // an empty write.
    ASSERT_EQ(table->writeBlob(record, kFile, "tiny"), kOk);
    std::int64_t size = 0;
    ASSERT_EQ(table->blobSize(record, kFile, size), kOk);
    EXPECT_EQ(size, 4);
    ASSERT_EQ(table->writeBlob(record, kFile, ""), kOk);
    ASSERT_EQ(table->blobSize(record, kFile, size), kOk);
    EXPECT_EQ(size, 0);
    ASSERT_EQ(table->readBlob(record, kFile, 0, 10, block), kOk);
    EXPECT_TRUE(block.empty());
}

TEST_F(Blobs, PutLeavesTheBlobAndANewRecordHasNone) {
    ASSERT_EQ(table->writeBlob(record, kFile, "attached"), kOk);
    // put updates the record's ordinary fields and leaves its blob in place.
    record.setInteger(kNumber, 2);
    ASSERT_EQ(table->put(record), kOk);
    std::string block;
    ASSERT_EQ(table->readBlob(record, kFile, 0, 100, block), kOk);
    EXPECT_EQ(block, "attached");

    // A record added later has no blob, and blobSize reports 0 for it rather than an error.
    RecordBuffer fresh = sampleRecord("bob", "none", 1);
    ASSERT_EQ(table->add(fresh), kOk);
    std::int64_t size = -1;
    ASSERT_EQ(table->blobSize(fresh, kFile, size), kOk);
    EXPECT_EQ(size, 0);
}

TEST_F(Blobs, MisusedCallsGiveCodes) {
    RecordBuffer unsaved = sampleRecord("x", "y", 1);
    // The unsaved buffer has no stored row, which gives kRecordNotAvailable. kNotes is a memo
    // field and kName a text field, and naming either as the blob gives kEntryNotFound.
    EXPECT_EQ(table->writeBlob(unsaved, kFile, "data"), kRecordNotAvailable);
    EXPECT_EQ(table->writeBlob(record, kNotes, "data"), kEntryNotFound);
    std::int64_t size = 0;
    EXPECT_EQ(table->blobSize(record, kName, size), kEntryNotFound);
}

TEST_F(Blobs, WatchedBlobWriteFailsAfterAnotherChange) {
    // watch followed by reread marks the buffer, so a later write checks whether the row changed
    // since this read.
    table->watch();
    ASSERT_EQ(table->reread(record), kOk);
    SqlCipherDriver other;
    auto station = other.table(sampleTable(), path("DATA\\!Sample"), testKey());
    ASSERT_EQ(station->open(0x42), kOk);
    RecordBuffer theirs = sampleRecord("alice", "file", 0);
    ASSERT_EQ(station->get(kKeyName, theirs), kOk);
    ASSERT_EQ(station->writeBlob(theirs, kFile, "theirs"), kOk);

    // The other station's blob write changed the row after the watched read, so this write is
    // refused and their blob stays.
    EXPECT_EQ(table->writeBlob(record, kFile, "mine"), kRecordChanged);
    std::string block;
    ASSERT_EQ(table->readBlob(record, kFile, 0, 100, block), kOk);
    EXPECT_EQ(block, "theirs");
    // a blob write counts as a change of the record for the other station's watch too
    station->watch();
    ASSERT_EQ(station->reread(theirs), kOk);
    table->watch();
    ASSERT_EQ(table->reread(record), kOk);
    // The roles swap here: my blob write counts as a change, so their watched put of an ordinary
    // field is refused.
    ASSERT_EQ(table->writeBlob(record, kFile, "mine"), kOk);
    theirs.setInteger(kNumber, 5);
    EXPECT_EQ(station->put(theirs), kRecordChanged);
}

} // namespace
} // namespace vn::test
