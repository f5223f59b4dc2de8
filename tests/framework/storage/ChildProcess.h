#pragma once

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace vn::test {

// Runs body in a forked child that reports through its exit code; the child never returns into
// the test framework. A pipe lets the child say when it reached a point (one byte per note).
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int(int notify)>& body) {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int code = body(fds[1]);
            _exit(code);
        }
        close(fds[1]);
        notes_ = fds[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            wait();
        }
        if (notes_ >= 0) {
            close(notes_);
        }
    }

    bool started() const { return pid_ > 0; }
    // Waits for the child's next note; false when it ended without one.
    bool awaitNote() {
        char byte = 0;
        return read(notes_, &byte, 1) == 1;
    }
    void killNow() { kill(pid_, SIGKILL); }
    // The exit code, or -signal when it was killed.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    static void note(int notify) {
        const char byte = 1;
        (void)!write(notify, &byte, 1);
    }

private:
    pid_t pid_ = -1;
    int notes_ = -1;
    bool reaped_ = false;
};

} // namespace vn::test
