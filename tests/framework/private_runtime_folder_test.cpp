// The private runtime folder of the monitor claims: made owner-only, refused when someone
// else could change what is in it, and its files private and never reached through a link.
#include "framework/runtime/PrivateRuntimeFolder.h"
#include "support/FileModes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vn {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder from mkdtemp, which replaces the X's with a unique name.
class PrivateRuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vn-runtime-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
    std::string path(const std::string& name) const { return (base / name).string(); }

    fs::path base;
};

TEST_F(PrivateRuntimeFolderTest, AFolderMadeHereAndItsFilesAreTheOwnersAlone) {
    // Under this umask an ordinary new file gets 0644 (as PrivateFilesTest shows), so the 0700 and
    // 0600 modes below come from the folder's own calls.
    test::UsualUmask umask;
    PrivateRuntimeFolder folder = PrivateRuntimeFolder::open(path("varnolt"));
    ASSERT_TRUE(folder.ok()) << folder.problem();
    EXPECT_EQ(test::modeOf(path("varnolt")), 0700u);
    std::string problem;
    ASSERT_TRUE(folder.openLockFile("a.lock", problem)) << problem;
    EXPECT_EQ(test::modeOf(path("varnolt/a.lock")), 0600u);
    ASSERT_TRUE(folder.replaceFile("a.sends", "first", problem)) << problem;
    // Replacing twice shows that an existing file is overwritten rather than refused, keeping mode
    // 0600 and leaving no "a.sends.new" behind.
    ASSERT_TRUE(folder.replaceFile("a.sends", "second", problem)) << problem;
    EXPECT_EQ(test::modeOf(path("varnolt/a.sends")), 0600u);
    // The second argument caps the bytes readFile accepts: "second" is six bytes, so a cap of 5
    // yields no value, as does a missing file.
    EXPECT_EQ(folder.readFile("a.sends", 100), "second");
    EXPECT_FALSE(fs::exists(path("varnolt/a.sends.new")));
    EXPECT_EQ(folder.readFile("a.sends", 5), std::nullopt); // longer than asked for
    EXPECT_EQ(folder.readFile("missing", 100), std::nullopt);
}

TEST_F(PrivateRuntimeFolderTest, AnUnsafeFolderIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* problem;
    };
    // Each case builds one kind of unsafe target, and problem is a fragment that folder.problem()
    // must contain; the last two are the system's error texts for a non-directory and a missing
    // path.
    const Case cases[] = {
        {"a symbolic link to a private folder",
         [this](const std::string& at) {
             fs::create_directory(path("elsewhere"));
             fs::permissions(path("elsewhere"), fs::perms::owner_all);
             fs::create_directory_symlink(path("elsewhere"), at);
         },
         "is a symbolic link"},
        {"writable by everyone",
         [](const std::string& at) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms::all);
         },
         "can be written by other users"},
        {"writable by the group",
         [](const std::string& at) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms::owner_all | fs::perms::group_all);
         },
         "can be written by other users"},
        {"a plain file", [](const std::string& at) { std::ofstream(at) << "x"; },
         "Not a directory"},
        {"under a missing folder", [](const std::string&) {}, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the last case uses a path under a folder that does not exist, so open meets a
        // missing parent.
        const std::string at =
            std::string(c.name).starts_with("under") ? path("gone/varnolt") : path("varnolt");
        std::error_code ignored;
        // Clearing both names before each case keeps the link, folder or file of the previous case
        // from changing what this one meets.
        fs::remove_all(path("varnolt"), ignored);
        fs::remove_all(path("elsewhere"), ignored);
        c.make(at);
        const PrivateRuntimeFolder folder = PrivateRuntimeFolder::open(at);
        EXPECT_FALSE(folder.ok());
        EXPECT_NE(folder.problem().find(c.problem), std::string::npos) << folder.problem();
        std::string problem;
        // A refused folder also refuses the file calls, so a caller that skips ok() still cannot
        // write into it.
        EXPECT_FALSE(folder.openLockFile("a.lock", problem));
        EXPECT_FALSE(folder.replaceFile("a.sends", "x", problem));
    }
}

TEST_F(PrivateRuntimeFolderTest, ALinkOrAnOpenFileInPlaceOfALockFileIsRefused) {
    PrivateRuntimeFolder folder = PrivateRuntimeFolder::open(path("varnolt"));
    ASSERT_TRUE(folder.ok()) << folder.problem();
    std::ofstream(path("target")) << "not ours to lock";
    fs::create_symlink(path("target"), path("varnolt/linked.lock"));
    std::ofstream(path("varnolt/open.lock")) << "";
    // Readable by others, so this lock file exists but is not private.
    fs::permissions(path("varnolt/open.lock"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // A directory in place of a lock file; it must be refused, though its message is not checked.
    fs::create_directory(path("varnolt/folder.lock"));
    fs::create_symlink(path("target"), path("varnolt/linked.sends"));

    std::string problem;
    EXPECT_FALSE(folder.openLockFile("linked.lock", problem));
    EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
    EXPECT_FALSE(folder.openLockFile("open.lock", problem));
    EXPECT_NE(problem.find("not private"), std::string::npos) << problem;
    EXPECT_FALSE(folder.openLockFile("folder.lock", problem));
    // Reading through a link gives no value, even though the link points at a readable file.
    EXPECT_EQ(folder.readFile("linked.sends", 100), std::nullopt);
    // Replacing renames over the link itself; the file it pointed to is left alone.
    ASSERT_TRUE(folder.replaceFile("linked.sends", "new", problem)) << problem;
    EXPECT_FALSE(fs::is_symlink(path("varnolt/linked.sends")));
    std::ifstream target(path("target"));
    std::string text;
    std::getline(target, text);
    // The first line of the target is unchanged.
    EXPECT_EQ(text, "not ours to lock");
}

TEST_F(PrivateRuntimeFolderTest, TheSessionFolderIsInTheRuntimeFolderElseInTmp) {
    // The variable is saved here and restored at the end, since it belongs to the whole process.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    {
        const PrivateRuntimeFolder folder = PrivateRuntimeFolder::openForSession();
        EXPECT_TRUE(folder.ok()) << folder.problem();
        // With XDG_RUNTIME_DIR set, the session folder is "varnolt" directly inside it.
        EXPECT_EQ(folder.path(), path("varnolt"));
    }
    // Replaces that folder with a symbolic link to /tmp, so openForSession must fall back to a
    // folder in /tmp named with the effective user ID.
    fs::remove(path("varnolt"));
    fs::create_directory_symlink("/tmp", path("varnolt"));
    {
        const PrivateRuntimeFolder folder = PrivateRuntimeFolder::openForSession();
        EXPECT_EQ(folder.path(), "/tmp/varnolt-" + std::to_string(::geteuid()));
        if (!folder.ok()) { // someone else's folder there: refused with both reasons
            EXPECT_NE(folder.problem().find("is a symbolic link"), std::string::npos);
        }
    }
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

// Two opens of one lock file give two handles: the holder can lock again, and the other handle
// stays Busy until the first LockFile is destroyed. A default-constructed LockFile has no file and
// fails.
TEST_F(PrivateRuntimeFolderTest, ALockIsExclusiveBetweenOpensAndEndsWithItsFile) {
    PrivateRuntimeFolder folder = PrivateRuntimeFolder::open(path("varnolt"));
    ASSERT_TRUE(folder.ok()) << folder.problem();
    std::string problem;
    std::optional<LockFile> first = folder.openLockFile("a.lock", problem);
    std::optional<LockFile> second = folder.openLockFile("a.lock", problem);
    ASSERT_TRUE(first && second) << problem;
    EXPECT_EQ(first->tryLock(), LockFile::Result::Locked);
    EXPECT_EQ(first->tryLock(), LockFile::Result::Locked); // already ours
    EXPECT_EQ(second->tryLock(), LockFile::Result::Busy);
    first.reset();
    EXPECT_EQ(second->tryLock(), LockFile::Result::Locked);
    EXPECT_EQ(LockFile().tryLock(), LockFile::Result::Failed);
}

} // namespace
} // namespace vn
