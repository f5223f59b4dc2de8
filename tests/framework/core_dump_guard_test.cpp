#include "framework/runtime/CoreDumpGuard.h"
#include "framework/storage/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vn::test {
namespace {

// The "Max core file size" line of /proc/self/limits, as the kernel reports it.
std::string coreLimitLine() {
    std::ifstream limits("/proc/self/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.rfind("Max core file size", 0) == 0)
            return line;
    }
    return {};
}

// Each check runs in a child, so the test process itself keeps its limits; the child reports
// the first check that failed through its exit code.
TEST(CoreDumpGuard, LeavesTheProcessUndumpableWithNoCoreSize) {
    // A process normally starts dumpable; otherwise this test would prove nothing.
    ASSERT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
    ChildProcess child([](int) {
        rlimit wide{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_CORE, &wide) != 0) {
            wide = {0, 0};
            getrlimit(RLIMIT_CORE, &wide);
            wide.rlim_cur = wide.rlim_max;
            setrlimit(RLIMIT_CORE, &wide);
        }
        if (!disableCoreDumps())
            return 10;
        if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0)
            return 11;
        rlimit now{1, 1};
        if (getrlimit(RLIMIT_CORE, &now) != 0 || now.rlim_cur != 0 || now.rlim_max != 0)
            return 12;
        const std::string line = coreLimitLine();
        if (line.find(" 0 ") == std::string::npos || line.find("unlimited") != std::string::npos)
            return 13;
        return 0;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait(), 0) << "10: failed, 11: dumpable, 12: core limit, 13: /proc limits";
}

// A crash after the guard writes no core, even with the core size raised beforehand (the kernel
// reports in the wait status whether it dumped one). The child runs in a folder of its own.
TEST(CoreDumpGuard, ACrashAfterTheGuardWritesNoCore) {
    char folder[] = "/tmp/vn_core_guard_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit wide{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_CORE, &wide);
        if (chdir(folder) != 0)
            _exit(3);
        disableCoreDumps();
        std::abort();
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(WCOREDUMP(status));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vn::test
