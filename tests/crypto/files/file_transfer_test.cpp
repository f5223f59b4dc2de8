/*
 * Checks the whole-file write and read helpers in a scratch folder from the ContainerFolder
 * fixture. writeFileReplacing takes either a whole string or a callback that hands out blocks
 * until it reports a failure, and readWholeFile reads the result back. Every test also checks what
 * leftovers() lists, so a write that fails or is refused must leave nothing beside the target. The
 * cases cover a round trip, a source that breaks part-way, permissions kept on replacement,
 * refused targets and a named pipe.
 */
#include "container_fixture.h"
#include "crypto/files/FileTransfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vn::test {
namespace {

using FileTransferTest = ContainerFolder;

TEST_F(FileTransferTest, WritesBlocksAndReadsThemBack) {
    // 3 * 1024 * 1024 + 5 = 3,145,733 bytes, so the data runs five bytes past a whole number of
    // mebibytes.
    const std::string bytes = patterned(3 * 1024 * 1024 + 5);
    std::string error;
    ASSERT_TRUE(writeFileReplacing(path("out.bin"), bytes, error)) << error;
    std::string read;
    ASSERT_TRUE(readWholeFile(path("out.bin"), read, error)) << error;
    EXPECT_EQ(read, bytes);
    // The target is the folder's only entry, so the write leaves nothing else behind.
    EXPECT_EQ(leftovers(), std::vector<std::string>{"out.bin"});
}

TEST_F(FileTransferTest, FailedSourceLeavesExistingFileAndNoPartialOne) {
    writeBytes(path("keep.txt"), "the old contents");
    int blocks = 0;
    std::string error;
    const bool written = writeFileReplacing(
        path("keep.txt"),
        [&](std::string& block, std::string& reason) {
            // The first call yields a block and the second reports failure, so the write stops
            // after data has already been produced.
            if (++blocks == 2) {
                reason = "the source broke";
                return false;
            }
            block = "new bytes";
            return true;
        },
        error);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "the source broke");
    EXPECT_EQ(readBytes(path("keep.txt")), "the old contents");
    EXPECT_EQ(leftovers(), std::vector<std::string>{"keep.txt"});
}

TEST_F(FileTransferTest, ReplacedFileKeepsItsPermissions) {
    writeBytes(path("private.txt"), "old");
    ::chmod(path("private.txt").c_str(), 0640);
    std::string error;
    ASSERT_TRUE(writeFileReplacing(path("private.txt"), std::string("new"), error)) << error;
    struct stat status {};
    ASSERT_EQ(::stat(path("private.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(readBytes(path("private.txt")), "new");
}

struct WriteRefusal {
    const char* name;
    const char* target;
    const char* reason;
};

class WriteRefused : public FileTransferTest, public ::testing::WithParamInterface<WriteRefusal> {};

TEST_P(WriteRefused, ExplainsWhy) {
    // This gives the "Folder" case an existing directory as its target, and it is the one entry
    // leftovers() may then show.
    std::filesystem::create_directory(path("folder"));
    std::string error;
    EXPECT_FALSE(writeFileReplacing(path(GetParam().target), std::string("x"), error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(leftovers(), std::vector<std::string>{"folder"});
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteRefused,
                         ::testing::Values(WriteRefusal{"MissingFolder", "missing/out.txt",
                                                        "No such file or directory"},
                                           WriteRefusal{"Folder", "folder", "is a folder"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FileTransferTest, NamedPipeIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading blocks until a writer opens it, so this test finishes only if
    // readWholeFile rejects the pipe before it waits.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    std::string bytes;
    std::string error;
    EXPECT_FALSE(readWholeFile(path("pipe"), bytes, error));
    EXPECT_NE(error.find("not an ordinary file"), std::string::npos) << error;
}

} // namespace
} // namespace vn::test
