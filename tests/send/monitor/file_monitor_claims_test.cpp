// Monitor claims as locked files: shared by the programs of one data folder, display and user,
// held by one program at a time, freed when the holder ends in any way, and handed over with
// what the holder typed.
#include "framework/storage/ChildProcess.h"
#include "send/monitor/FileMonitorClaims.h"
#include "support/FileModes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vn {
namespace {

namespace fs = std::filesystem;
using State = MonitorClaims::State;

// Each test gets a fresh temporary base holding two data folders. The shared runtime folder "run"
// is left for PrivateRuntimeFolder::open to make, except where a test makes it first to break it.
class FileMonitorClaimsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the Xs in place; the ASSERT stops the test before base is set from a
        // failed call.
        char pattern[] = "/tmp/vn-claims-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
        fs::create_directories(base / "data");
        // The second folder lets a case reach the first one by the longer spelling
        // "other-data/../data/.", and also serves as a distinct folder.
        fs::create_directories(base / "other-data");
    }
    void TearDown() override {
        // The error_code overload keeps teardown from throwing if something is already gone.
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    // The claims of one program: its own runtime folder object, as a separate process has.
    std::unique_ptr<FileMonitorClaims> program(const std::string& data = "data",
                                               const std::string& display = ":5") {
        // Every call opens its own runtime folder object on the same path, so two calls act like
        // two separate processes sharing one run folder. The defaults match the "first" program in
        // the per-folder cases.
        return std::make_unique<FileMonitorClaims>(
            PrivateRuntimeFolder::open((base / "run").string()), (base / data).string(), display);
    }
    std::string runFile(const std::string& name) const { return (base / "run" / name).string(); }

    fs::path base;
};

TEST_F(FileMonitorClaimsTest, OneProgramAtATimeHoldsAUsersClaim) {
    auto first = program();
    auto second = program();
    EXPECT_EQ(first->hold("anne").state, State::Held);
    // Holding again while already the holder stays Held rather than turning Busy.
    EXPECT_EQ(first->hold("anne").state, State::Held);
    EXPECT_EQ(second->hold("anne").state, State::Busy);
    EXPECT_EQ(second->hold("bob").state, State::Held); // each user has a claim of their own
    first->release("anne");
    EXPECT_EQ(second->hold("anne").state, State::Held);
    // The roles are now swapped: second holds anne, so first is refused.
    EXPECT_EQ(first->hold("anne").state, State::Busy);
    // releaseAll frees both users' claims at once, so first can take anne and bob.
    second->releaseAll();
    EXPECT_EQ(first->hold("anne").state, State::Held);
    EXPECT_EQ(first->hold("bob").state, State::Held);
}

TEST_F(FileMonitorClaimsTest, OtherFoldersDisplaysAndUsersHaveClaimsOfTheirOwn) {
    // A link to the data folder checks that a folder reached by another path still maps to the
    // same claim.
    fs::create_directory_symlink(base / "data", base / "data-link");
    struct Case {
        const char* name;
        const char* data;
        const char* display;
        const char* user;
        State second;
    };
    // Each case changes only the data folder, display or user against the defaults. "Anne" differs
    // from "anne", so user names are matched with case.
    const Case cases[] = {
        {"the same", "data", ":5", "anne", State::Busy},
        {"the same folder by a link", "data-link", ":5", "anne", State::Busy},
        {"the same folder spelt longer", "other-data/../data/.", ":5", "anne", State::Busy},
        {"another folder", "other-data", ":5", "anne", State::Held},
        {"another display", "data", ":6", "anne", State::Held},
        {"another user", "data", ":5", "Anne", State::Held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = program();
        auto second = program(c.data, c.display);
        // This ASSERT relies on the previous iteration's programs, destroyed at the end of its
        // loop body, having let their claims go.
        ASSERT_EQ(first->hold("anne").state, State::Held);
        EXPECT_EQ(second->hold(c.user).state, c.second);
    }
    // The parts must not simply be joined: "b"+"c" and ""+"bc" would then give the same name.
    EXPECT_NE(FileMonitorClaims::claimName("/a", "b", "c"),
              FileMonitorClaims::claimName("/a", "", "bc"));
    // Names have a fixed length of 64 whatever the inputs.
    EXPECT_EQ(FileMonitorClaims::claimName("/a", "b", "c").size(), 64u);
}

TEST_F(FileMonitorClaimsTest, TheDisplayNameLeavesOutTheScreen) {
    // The screen number after the last dot following the colon is dropped. Dots in the host part
    // stay, and a null display gives an empty name.
    EXPECT_EQ(sessionDisplayName(":1.0"), ":1");
    EXPECT_EQ(sessionDisplayName(":1"), ":1");
    EXPECT_EQ(sessionDisplayName("host.example:10.1"), "host.example:10");
    EXPECT_EQ(sessionDisplayName(nullptr), "");
}

TEST_F(FileMonitorClaimsTest, TheFilesArePrivateAndHoldNoSecret) {
    test::UsualUmask umask;
    auto claims = program();
    ASSERT_EQ(claims->hold("anne").state, State::Held);
    // Fields in order: record id, window, whether the entry was dropped, the moment it is due
    // again, and when it was sent.
    claims->noteSent("anne", {42, 0x3a00007, true, 0, 7});
    claims->noteSent("anne", {43, 0x3a00008, false, 987654321, 7});
    EXPECT_EQ(test::modeOf(runFile("")), 0700u);
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(base / "run")) {
        ++files;
        EXPECT_EQ(test::modeOf(entry.path().string()), 0600u) << entry.path();
        // Every file is named by the claim name alone, so no folder, display or user name can be
        // read from the directory.
        EXPECT_EQ(entry.path().stem().string().size(), 64u); // nothing of the names shows
    }
    // One claim gives just two files: its .lock and its .sends record.
    EXPECT_EQ(files, 2); // the lock and the record
    const std::string name =
        FileMonitorClaims::claimName(claims->canonicalDataFolder(), ":5", "anne");
    std::ifstream in(runFile(name + ".sends"));
    std::stringstream text;
    text << in.rdbuf();
    // The record holds one line per noted send, in the order noted; the second line must
    // round-trip every field.
    const std::vector<ClaimRecordLine> lines = parseClaimRecord(text.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].send, (ClaimedSend{43, 0x3a00008, false, 987654321, 7}));
}

TEST_F(FileMonitorClaimsTest, ATakeoverBringsTheOtherProgramsSendsButNotItsOwn) {
    auto first = program();
    auto second = program();
    ASSERT_EQ(first->hold("anne").state, State::Held);
    first->noteSent("anne", {42, 1000, true, 0, 7});
    first->noteSent("anne", {43, 1001, false, 5000, 7});
    // Record 42 is sent again after 43, so in the handover it comes after 43, and only once.
    first->noteSent("anne", {42, 1002, true, 0, 7}); // the latest send of an entry counts
    first->noteSent("bob", {44, 1003, true, 0, 7});  // not held: not recorded
    first->release("anne");

    MonitorClaims::Hold taken = second->hold("anne");
    ASSERT_EQ(taken.state, State::Held);
    // Each record appears once, with its latest send, ordered by when that send happened.
    EXPECT_EQ(taken.handover,
              (std::vector<ClaimedSend>{{43, 1001, false, 5000, 7}, {42, 1002, true, 0, 7}}));
    // A second hold by the current holder is not a takeover, so nothing is handed over.
    EXPECT_TRUE(second->hold("anne").handover.empty()); // only when taken
    second->noteSent("anne", {43, 1001, false, 9000, 7});
    second->release("anne");

    // The first program gets back the second one's send, not its own earlier ones.
    taken = first->hold("anne");
    ASSERT_EQ(taken.state, State::Held);
    EXPECT_EQ(taken.handover, (std::vector<ClaimedSend>{{43, 1001, false, 9000, 7}}));
    // bob was never recorded under any holder, so taking his claim hands nothing over.
    EXPECT_TRUE(second->hold("bob").handover.empty());
}

TEST_F(FileMonitorClaimsTest, AnotherProcessHoldsTheClaimUntilItIsKilled) {
    // The lambda runs in a child process. Its return value is the exit status, and notify is the
    // channel through which it tells the parent the claim is held.
    test::ChildProcess holder([this](int notify) {
        auto claims = program();
        if (claims->hold("anne").state != State::Held)
            return 1;
        claims->noteSent("anne", {42, 1000, true, 0, 7});
        test::ChildProcess::note(notify);
        ::pause();
        return 0;
    });
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(holder.awaitNote());
    auto claims = program();
    EXPECT_EQ(claims->hold("anne").state, State::Busy);
    // A refused attempt leaves nothing behind that would later change the answer.
    EXPECT_EQ(claims->hold("anne").state, State::Busy);
    holder.killNow(); // kill -9: no chance to let go
    EXPECT_EQ(holder.wait(), -SIGKILL);
    // The child never released, yet its claim is free once it is dead, and the send it noted
    // before dying is still handed over.
    const MonitorClaims::Hold taken = claims->hold("anne");
    EXPECT_EQ(taken.state, State::Held);
    EXPECT_EQ(taken.handover, (std::vector<ClaimedSend>{{42, 1000, true, 0, 7}}));
}

TEST_F(FileMonitorClaimsTest, AClaimIsFreeOnceItsHolderEndsWithoutLettingItGo) {
    test::ChildProcess holder([this](int notify) {
        // Never released nor destroyed: the process simply ends.
        FileMonitorClaims* claims = program().release();
        if (claims->hold("anne").state != State::Held)
            return 1;
        test::ChildProcess::note(notify);
        ::usleep(300'000);
        return 0;
    });
    ASSERT_TRUE(holder.awaitNote());
    auto claims = program();
    EXPECT_EQ(claims->hold("anne").state, State::Busy);
    // Only after the child has exited does the claim become free.
    EXPECT_EQ(holder.wait(), 0);
    EXPECT_EQ(claims->hold("anne").state, State::Held);
}

TEST_F(FileMonitorClaimsTest, AnUnsafeRuntimeFolderMakesTheClaimsUnavailableWithTheReason) {
    fs::create_directory(base / "run");
    // perms::all makes the folder writable by every user, which the claims refuse to use.
    fs::permissions(base / "run", fs::perms::all);
    auto claims = program();
    const MonitorClaims::Hold hold = claims->hold("anne");
    EXPECT_EQ(hold.state, State::Unavailable);
    EXPECT_NE(hold.problem.find("can be written by other users"), std::string::npos)
        << hold.problem;
    claims->noteSent("anne", {42, 1000, true, 0, 7});
    // With the folder refused, noteSent writes nothing into it.
    EXPECT_TRUE(fs::is_empty(base / "run"));
}

TEST_F(FileMonitorClaimsTest, ALockFileThatIsNotOursMakesThatClaimUnavailable) {
    auto claims = program();
    const std::string name =
        FileMonitorClaims::claimName(claims->canonicalDataFolder(), ":5", "anne");
    std::ofstream(base / "elsewhere") << "";
    // The lock path is a symbolic link to another file; only this claim is refused, as bob's hold
    // shows.
    fs::create_symlink(base / "elsewhere", runFile(name + ".lock"));
    const MonitorClaims::Hold hold = claims->hold("anne");
    EXPECT_EQ(hold.state, State::Unavailable);
    EXPECT_NE(hold.problem.find("symbolic link"), std::string::npos) << hold.problem;
    EXPECT_EQ(claims->hold("bob").state, State::Held);
}

} // namespace
} // namespace vn
