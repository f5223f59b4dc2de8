// Finding the programs delivered with ours, and starting programs detached.
#include "framework/runtime/DetachedStart.h"
#include "framework/runtime/HelperPrograms.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace vn {
namespace {

// The name matches in any letter case, with or without ".EXE", and the helper's own name matches
// too. A path prefix, an extra or missing character, an unrelated name or an empty string gives
// nothing.
TEST(HelperPrograms, TheBackupUtilityIsFoundByItsNameInAnyLetterCase) {
    const struct {
        const char* word;
        std::optional<std::string> file;
    } cases[] = {
        {"RARIVED.EXE", "vnbackup"},     {"RARIved.EXE", "vnbackup"},
        {"rarived.exe", "vnbackup"},     {"RARIVED", "vnbackup"},
        {"vnbackup", "vnbackup"},        {"VNBACKUP", "vnbackup"},
        {"RARIVED.EXE2", std::nullopt},  {"RARIVE.EXE", std::nullopt},
        {"./RARIVED.EXE", std::nullopt}, {"C:\\TOOLS\\RARIVED.EXE", std::nullopt},
        {"notepad", std::nullopt},       {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deliveredProgramFile(c.word), c.file) << c.word;
}

// Candidates start with the program's own folder, then a libexec folder in each ancestor up to the
// root, giving four paths for "/opt/vn/bin/varnolt". An empty program path gives none.
TEST(HelperPrograms, AreLookedForBesideTheProgramThenInLibexecAbove) {
    EXPECT_EQ(helperProgramCandidates("/opt/vn/bin/varnolt", "vnbackup"),
              (std::vector<std::string>{"/opt/vn/bin/vnbackup", "/opt/vn/libexec/vnbackup",
                                        "/opt/libexec/vnbackup", "/libexec/vnbackup"}));
    EXPECT_TRUE(helperProgramCandidates("", "vnbackup").empty());

    // The process id in the folder name keeps concurrent test runs apart.
    const std::string root = ::testing::TempDir() + "/helpers_" + std::to_string(::getpid());
    std::filesystem::create_directories(root + "/build/vault");
    std::filesystem::create_directories(root + "/build/libexec");
    // For root/build/vault/varnolt the helper is only found at the third candidate,
    // root/build/libexec; nothing exists there yet.
    EXPECT_EQ(findHelperProgram(root + "/build/vault/varnolt", "vnbackup"), "");
    // The file is written without execute permission, so the lookup must still return "".
    std::ofstream(root + "/build/libexec/vnbackup") << "#!/bin/sh\n";
    EXPECT_EQ(findHelperProgram(root + "/build/vault/varnolt", "vnbackup"), "")
        << "a file that cannot be run does not count";
    // owner_all adds owner execute, after which the same lookup returns the file.
    std::filesystem::permissions(root + "/build/libexec/vnbackup",
                                 std::filesystem::perms::owner_all);
    EXPECT_EQ(findHelperProgram(root + "/build/vault/varnolt", "vnbackup"),
              root + "/build/libexec/vnbackup");
    std::filesystem::remove_all(root);
}

// Polls until the start is decided or the limit passes.
DetachedStart::State settle(DetachedStart& start, std::chrono::milliseconds limit) {
    // Each round waits up to 50 ms for the notifier descriptor instead of spinning; timeout and
    // readiness both just loop back to poll(). The final poll() can still be Pending if the
    // deadline passed.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (start.poll() == DetachedStart::State::Pending &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd wait{start.notifier(), POLLIN, 0};
        ::poll(&wait, 1, 50);
    }
    return start.poll();
}

class DetachedStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "/detached_" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes an sh script and gives the owner read, write and execute, so it can be started
    // directly by path.
    std::string script(const std::string& name, const std::string& body) {
        const std::string file = folder + "/" + name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }

    std::string readWhenThere(const std::string& file) {
        for (int i = 0; i < 100 && !std::filesystem::exists(file + ".done"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
};

TEST_F(DetachedStartTest, AStartedProgramRunsInItsOwnSessionWithOurFolderAndItsArguments) {
    const std::string seen = folder + "/seen";
    // The probe records its first two arguments, its working folder and, last, its session id from
    // ps. argv[0] "probe" is not printed, and "a b" checks that an argument with a space arrives
    // as one word.
    const std::string program = script("probe", "printf '%s|%s|%s|' \"$1\" \"$2\" \"$PWD\" > '" +
                                                    seen + "'\nps -o sid= -p $$ | tr -d ' ' >> '" +
                                                    seen + "'\ntouch '" + seen + ".done'\n");
    std::string error;
    auto start = DetachedStart::begin(program, {"probe", "BACKUP=ENCCHG.ZIP", "a b"}, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(settle(*start, std::chrono::seconds(5)), DetachedStart::State::Started);
    EXPECT_GT(start->process(), 0);
    const std::string text = readWhenThere(seen);
    const std::string ours = "BACKUP=ENCCHG.ZIP|a b|" + std::filesystem::current_path().string() +
                             "|" + std::to_string(::getsid(0));
    // Everything up to the last '|' must match, meaning the arguments and our current folder. The
    // session id after it must differ from ours; ps output ends in a newline, hence the "\n".
    EXPECT_EQ(text.substr(0, text.rfind('|') + 1), ours.substr(0, ours.rfind('|') + 1));
    EXPECT_NE(text.substr(text.rfind('|') + 1), std::to_string(::getsid(0)) + "\n")
        << "a session of its own";
}

// begin still returns an object for a missing or non-executable file. The failure only appears as
// the Failed state, with the system's reason text in error().
TEST_F(DetachedStartTest, AProgramThatCannotBeStartedIsReportedWithTheReason) {
    const std::string notRunnable = folder + "/plain";
    std::ofstream(notRunnable) << "not a program";
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder + "/missing", "No such file"},
        {notRunnable, "Permission denied"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto start = DetachedStart::begin(c.path, {"x"}, error);
        ASSERT_TRUE(start) << error;
        EXPECT_EQ(settle(*start, std::chrono::seconds(5)), DetachedStart::State::Failed) << c.path;
        EXPECT_NE(start->error().find(c.reason), std::string::npos) << start->error();
    }
}

// After Started, abandon changes neither the state nor the process. Signal 0 only checks that the
// process exists, and the test kills it itself so the 5 s sleep does not outlive the run.
TEST_F(DetachedStartTest, ALimitThatPassesAfterTheStartLeavesTheProgramRunning) {
    const std::string program = script("slow", "sleep 5\n");
    std::string error;
    auto start = DetachedStart::begin(program, {"slow"}, error);
    ASSERT_TRUE(start) << error;
    ASSERT_EQ(settle(*start, std::chrono::seconds(5)), DetachedStart::State::Started);
    start->abandon("it did not start in time");
    EXPECT_EQ(start->poll(), DetachedStart::State::Started);
    EXPECT_EQ(::kill(start->process(), 0), 0) << "still running";
    ::kill(start->process(), SIGKILL);
}

} // namespace
} // namespace vn
