#pragma once

#include "send/x11/X11Windows.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vn::x11 {

// The texts inside another program's window, read from the accessibility tree (AT-SPI): on X11
// programs draw their own widgets, so labels, buttons and fields exist only there. Password
// fields are never read.
//
// The tree is read by a worker process (vn-window-texts), never in this one: a program on the
// accessibility bus can keep a call waiting for good, and a thread stuck in such a call could
// neither be stopped nor kept from dispatching the bus on our main loop. Each question has a
// hard time limit; a worker that misses it is killed and a fresh one started, so the caller
// never waits much longer than the limit, whatever the other program does.
class AccessibleTexts {
public:
    // Uses the worker installed beside the running program (or in a libexec/ folder above it).
    explicit AccessibleTexts(std::chrono::milliseconds limit);
    // Uses the worker at `workerPath`.
    AccessibleTexts(std::chrono::milliseconds limit, std::string workerPath);
    ~AccessibleTexts();
    AccessibleTexts(const AccessibleTexts&) = delete;
    AccessibleTexts& operator=(const AccessibleTexts&) = delete;

    // The texts of the window titled `title` of process `pid`; where that process shows several
    // windows with this title, the one at `rect` on the screen. Nothing when the program offers
    // no accessibility tree for it or does not answer in time.
    std::optional<std::vector<std::string>> windowTexts(int pid, const std::string& title,
                                                        std::optional<ScreenRect> rect);

    // The worker's process id; -1 while none runs. For tests.
    pid_t workerProcess() const { return m_worker; }

    // Where the worker program is looked for, first to last, for a program at `executable`.
    static std::vector<std::string> workerCandidates(const std::string& executable);

private:
    bool ready();
    void spawn();
    void stop();
    std::optional<std::string> readLine(std::chrono::steady_clock::time_point deadline);
    bool sendAll(const std::string& text, std::chrono::steady_clock::time_point deadline);

    std::chrono::milliseconds m_limit;
    std::string m_workerPath;
    pid_t m_worker = -1;
    int m_socket = -1;
    bool m_greeted = false;
    std::string m_buffer; // what the worker wrote past the last whole line
    std::chrono::steady_clock::time_point m_retryAfter{};
};

} // namespace vn::x11
