// The program's side of the window-texts worker, against small stand-in workers written as shell
// scripts: answers arrive, and a worker that hangs, breaks or cannot start costs a bounded wait
// and is replaced.
#include "send/x11/AccessibleTexts.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vn::x11 {
namespace {

using namespace std::chrono_literals;

// Handed to every AccessibleTexts built here as its first argument; kNeverThisLong is fifty times
// this, so a call that waits out the whole limit still passes the timing checks.
constexpr auto kLimit = 100ms;
// Far above the hard limit of a question, far below "for good".
constexpr auto kNeverThisLong = 5s;
// Some process other than this one; the stand-ins do not look at it.
constexpr int kOtherProcess = 1;

class StandInWorker : public ::testing::Test {
protected:
    StandInWorker() {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/vn-texts-XXXXXX";
        m_folder = mkdtemp(pattern);
    }
    ~StandInWorker() override { std::filesystem::remove_all(m_folder); }

    // The ofstream is a temporary that closes at the end of its statement, so the script is
    // complete on disk before permissions make it executable by its owner; the counter gives each
    // call a new path, e.g. worker1, then worker2.
    std::string worker(const std::string& body) {
        const std::string path = m_folder + "/worker" + std::to_string(++m_count);
        std::ofstream(path) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    // Running or sleeping; a killed process whose parent has gone may linger as a zombie until
    // whoever adopted it reaps it, which is no longer a process that runs.
    static bool alive(pid_t pid) {
        // /proc/<pid>/stat begins with the pid, the command name and a single state letter. A
        // process that has already been reaped has no such file, so the read fails and the process
        // counts as dead, as does the -1 that workerProcess gives when there is no worker.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string number;
        std::string name;
        char state = 'X';
        if (pid <= 0 || !(stat >> number >> name >> state))
            return false;
        return state != 'Z' && state != 'X';
    }

    std::string m_folder;
    int m_count = 0;
};

// Echoes each question's title (still escaped) and a text with a line break in it.
constexpr const char* kEcho =
    "echo ready\n"
    "while read -r pid budget rect title; do\n"
    "  printf 'texts 3\\n%s\\n%s\\nline\\\\nbreak\\n' \"$title\" \"$rect\"\n"
    "done\n";

TEST_F(StandInWorker, AnswersComeBackUnescaped) {
    AccessibleTexts texts(kLimit, worker(kEcho));
    const auto first = texts.windowTexts(kOtherProcess, "Sign in\nnow", ScreenRect{1, 2, 30, 40});
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (std::vector<std::string>{"Sign in\nnow", "1,2,30,40", "line\nbreak"}));
    const pid_t process = texts.workerProcess();
    const auto second = texts.windowTexts(kOtherProcess, "Other", std::nullopt);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->at(1), "-");
    EXPECT_EQ(texts.workerProcess(), process) << "one worker serves every question";
}

// Questions about this very process or about pid 0 are refused before any worker is started, which
// the -1 from workerProcess shows.
TEST_F(StandInWorker, ThisProcessIsNeverAsked) {
    AccessibleTexts texts(kLimit, worker(kEcho));
    EXPECT_FALSE(texts.windowTexts(static_cast<int>(getpid()), "Mine", std::nullopt));
    EXPECT_FALSE(texts.windowTexts(0, "Nobody", std::nullopt));
    EXPECT_EQ(texts.workerProcess(), -1);
}

// Each stand-in greets and then misbehaves on the first question.
struct Misbehaviour {
    const char* name;
    const char* body;
};

class MisbehavingWorker : public StandInWorker,
                          public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(MisbehavingWorker, IsKilledAndReplacedWithoutHoldingTheCaller) {
    const std::string pids = m_folder + "/pids";
    AccessibleTexts texts(kLimit, worker("echo $$ >> " + pids + "\necho ready\nread -r question\n" +
                                         GetParam().body));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(texts.windowTexts(kOtherProcess, "Sign in", std::nullopt));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNeverThisLong);
    pid_t first = 0;
    std::ifstream(pids) >> first;
    ASSERT_GT(first, 0);
    EXPECT_FALSE(alive(first)) << "the worker that failed is still there";
    EXPECT_NE(texts.workerProcess(), first);
}

// hangs replaces the shell by sleep, hangsInAChild keeps the shell waiting on a sleeping child,
// exits ends after reading the question, answersGarbage sends a line that is not a texts header,
// and stopsHalfway promises two lines but sends one; the lambda turns each case's name into the
// test name.
INSTANTIATE_TEST_SUITE_P(
    Ways, MisbehavingWorker,
    ::testing::Values(Misbehaviour{"hangs", "exec sleep 600\n"},
                      Misbehaviour{"hangsInAChild", "sleep 600\n"},
                      Misbehaviour{"exits", "exit 0\n"},
                      Misbehaviour{"answersGarbage", "echo 'whatever'\nexec sleep 600\n"},
                      Misbehaviour{"stopsHalfway", "printf 'texts 2\\none\\n'\nexec sleep 600\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The marker lives in the test folder, so it outlasts the killed worker: the first life touches it
// and sleeps, the second sees it and answers. A live replacement is already there when the failed
// call returns, before the second question is asked.
TEST_F(StandInWorker, AHungWorkerIsKilledAndTheNextQuestionGetsAFreshOne) {
    // Hangs on its first question, answers in the next life (the marker file survives).
    const std::string marker = m_folder + "/hung-once";
    AccessibleTexts texts(kLimit, worker("echo ready\n"
                                         "read -r question\n"
                                         "if [ ! -e " +
                                         marker + " ]; then touch " + marker +
                                         "; exec sleep 600; fi\n"
                                         "printf 'texts 1\\nfresh\\n'\n"
                                         "exec sleep 600\n"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(texts.windowTexts(kOtherProcess, "Sign in", std::nullopt));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNeverThisLong);
    const pid_t replacement = texts.workerProcess();
    EXPECT_TRUE(alive(replacement));

    const auto answer = texts.windowTexts(kOtherProcess, "Sign in", std::nullopt);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::vector<std::string>{"fresh"});
}

// $! is the pid of the background sleep, and the worker itself only waits on it. That child has to
// die with the worker; the loop below polls up to 100 times at 10 ms, one second in all.
TEST_F(StandInWorker, TheKilledWorkerIsGoneWithEverythingItStarted) {
    const std::string childFile = m_folder + "/child";
    AccessibleTexts texts(kLimit, worker("echo ready\n"
                                         "read -r question\n"
                                         "sleep 600 &\n"
                                         "echo $! > " +
                                         childFile +
                                         "\n"
                                         "wait\n"));
    EXPECT_FALSE(texts.windowTexts(kOtherProcess, "Sign in", std::nullopt));
    pid_t child = 0;
    std::ifstream(childFile) >> child;
    ASSERT_GT(child, 0);
    // Killed with its process group; give the kernel a moment to finish it off.
    for (int i = 0; i < 100 && alive(child); ++i)
        usleep(10000);
    EXPECT_FALSE(alive(child));
}

TEST_F(StandInWorker, TheWorkerHoldsNoneOfTheProgramsFiles) {
    const std::string secretFile = m_folder + "/open-in-the-program";
    std::ofstream(secretFile) << "data";
    const int open = ::open(secretFile.c_str(), O_RDONLY); // inheritable, as a careless open is
    ASSERT_GE(open, 0);
    AccessibleTexts texts(kLimit, worker("echo ready\n"
                                         "read -r question\n"
                                         "printf 'texts 1\\n%s\\n' \"$(readlink /proc/$$/fd/" +
                                         std::to_string(open) +
                                         ")\"\n"
                                         "exec sleep 600\n"));
    const auto answer = texts.windowTexts(kOtherProcess, "Sign in", std::nullopt);
    // Closed only after the answer, so the descriptor is still open while the worker is started.
    close(open);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->at(0), secretFile);
}

// Workers that never become ready: nothing, and no new attempt for a while.
struct StartFailure {
    const char* name;
    const char* body;
};

class WorkerThatCannotStart : public StandInWorker,
                              public ::testing::WithParamInterface<StartFailure> {};

// A worker that never says ready gives no texts within kNeverThisLong and leaves no worker behind.
// The second question, asked right away, must return in under 50 ms, half of kLimit, so no new
// start is attempted yet.
TEST_P(WorkerThatCannotStart, AnswersNothingAndDoesNotRetryAtOnce) {
    AccessibleTexts texts(kLimit, worker(GetParam().body));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(texts.windowTexts(kOtherProcess, "Sign in", std::nullopt));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNeverThisLong);
    EXPECT_EQ(texts.workerProcess(), -1);
    const auto again = std::chrono::steady_clock::now();
    EXPECT_FALSE(texts.windowTexts(kOtherProcess, "Sign in", std::nullopt));
    EXPECT_LT(std::chrono::steady_clock::now() - again, 50ms) << "tried again at once";
}

// noBus prints some other line and exits, silent says nothing at all, and crashes kills itself
// with SIGSEGV.
INSTANTIATE_TEST_SUITE_P(Ways, WorkerThatCannotStart,
                         ::testing::Values(StartFailure{"noBus",
                                                        "echo 'unusable no session bus'\n"},
                                           StartFailure{"silent", "exec sleep 600\n"},
                                           StartFailure{"crashes", "kill -SEGV $$\n"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AccessibleTextsWorker, AMissingWorkerMeansNoTexts) {
    AccessibleTexts texts(kLimit, "/nonexistent/vn-window-texts");
    EXPECT_FALSE(texts.windowTexts(kOtherProcess, "Sign in", std::nullopt));
    EXPECT_EQ(texts.workerProcess(), -1);
}

// Candidates are the program's own folder, then a libexec folder in each folder above it up to the
// root: for /opt/vn/bin/varnolt that is /opt/vn/bin, then /opt/vn/libexec, /opt/libexec and
// /libexec. A program in the root has nothing above it and gets only /vn-window-texts; an empty
// path gives none.
TEST(AccessibleTextsWorker, IsLookedForBesideTheProgramThenInLibexecAbove) {
    EXPECT_EQ(
        AccessibleTexts::workerCandidates("/opt/vn/bin/varnolt"),
        (std::vector<std::string>{"/opt/vn/bin/vn-window-texts", "/opt/vn/libexec/vn-window-texts",
                                  "/opt/libexec/vn-window-texts", "/libexec/vn-window-texts"}));
    EXPECT_EQ(AccessibleTexts::workerCandidates("/varnolt"),
              (std::vector<std::string>{"/vn-window-texts"}));
    EXPECT_TRUE(AccessibleTexts::workerCandidates("").empty());
}

} // namespace
} // namespace vn::x11
