/*
 * Checks the helpers that make files and folders owner-only: makePrivateFolder builds missing path
 * parts as 0700 and leaves existing ones alone, and createPrivateFile creates exclusively with
 * mode 0600. PrivateUmask narrows the umask for its lifetime, and IniFile::save writes new files
 * as 0600 but keeps the mode of a file it replaces. Each test works in a fresh folder named after
 * the process ID, which TearDown removes.
 */
#include "framework/runtime/IniFile.h"
#include "framework/runtime/PrivateFiles.h"
#include "support/FileModes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vn::test {
namespace {

namespace fs = std::filesystem;

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vn_private_" + std::to_string(::getpid()));
        // Clears a folder left by an earlier run that ended before TearDown.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const std::string& name) const { return (root / name).string(); }

    // The 0644 expected for an ordinary new file rests on the umask this member holds for the
    // test.
    UsualUmask umask;
    fs::path root;
};

TEST_F(PrivateFilesTest, NewFoldersAreOwnerOnlyAndExistingOnesKeepTheirMode) {
    fs::create_directory(at("shared"));
    ::chmod(at("shared").c_str(), 0755);
    std::string error;
    ASSERT_TRUE(makePrivateFolder(at("shared/vault/data"), error)) << error;
    EXPECT_EQ(modeOf(at("shared")), 0755U);
    EXPECT_EQ(modeOf(at("shared/vault")), 0700U);
    EXPECT_EQ(modeOf(at("shared/vault/data")), 0700U);
    // Asking again changes nothing and succeeds.
    ::chmod(at("shared/vault/data").c_str(), 0750);
    // The trailing slash must be accepted as well.
    ASSERT_TRUE(makePrivateFolder(at("shared/vault/data/"), error)) << error;
    EXPECT_EQ(modeOf(at("shared/vault/data")), 0750U);
}

TEST_F(PrivateFilesTest, AFolderPathThroughAFileIsRefusedWithItsName) {
    std::ofstream(at("plain")) << "x";
    std::string error;
    EXPECT_FALSE(makePrivateFolder(at("plain/data"), error));
    // The error names the path part that is a plain file.
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
}

TEST_F(PrivateFilesTest, NewFilesAreOwnerOnlyAndNeverReplaceOne) {
    const int fd = createPrivateFile(at("new.bin"));
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(modeOf(at("new.bin")), 0600U);
    // Creation is exclusive: an existing name fails with -1 and errno EEXIST instead of being
    // truncated.
    EXPECT_EQ(createPrivateFile(at("new.bin")), -1);
    EXPECT_EQ(errno, EEXIST);
}

TEST_F(PrivateFilesTest, APrivateUmaskHoldsOnlyWhileItLives) {
    {
        const PrivateUmask scope;
        std::ofstream(at("during")) << "x";
    }
    std::ofstream(at("after")) << "x";
    EXPECT_EQ(modeOf(at("during")), 0600U);
    EXPECT_EQ(modeOf(at("after")), 0644U);
}

TEST_F(PrivateFilesTest, SavedIniFilesAreOwnerOnlyUnlessTheyExistedWithAnotherMode) {
    IniFile fresh(at("POSITION.INI"));
    fresh.setValue("Main", "XPos", "10");
    ASSERT_TRUE(fresh.save());
    EXPECT_EQ(modeOf(at("POSITION.INI")), 0600U);

    std::ofstream(at("shared.ini")) << "[Main]\r\nXPos=1\r\n";
    ::chmod(at("shared.ini").c_str(), 0640);
    IniFile shared(at("shared.ini"));
    shared.setValue("Main", "XPos", "2");
    ASSERT_TRUE(shared.save());
    EXPECT_EQ(modeOf(at("shared.ini")), 0640U);
    // A fresh read confirms the new value was written while the mode stayed 0640.
    EXPECT_EQ(IniFile(at("shared.ini")).value("Main", "XPos"), "2");
    // A temporary file left by an interrupted save does not stand in the way.
    std::ofstream(at("POSITION.INI.tmp")) << "stale";
    fresh.setValue("Main", "XPos", "11");
    ASSERT_TRUE(fresh.save());
    EXPECT_EQ(IniFile(at("POSITION.INI")).value("Main", "XPos"), "11");
    // The save must also clear the stale temporary file.
    EXPECT_FALSE(fs::exists(at("POSITION.INI.tmp")));
}

} // namespace
} // namespace vn::test
