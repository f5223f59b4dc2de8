#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vn {

// Starts a program that outlives the caller: in a session of its own, not a child to wait for
// (it is handed to init), with the caller's current folder and no input. begin() returns at
// once; whether the program could be started is told later through notifier() and poll(), so
// that a program on a hung network folder never holds the caller up. A start that takes too
// long is given up with abandon(), which kills whatever was started.
class DetachedStart {
public:
    enum class State { Pending, Started, Failed };

    // arguments[0] is the program's name as it sees it. Nothing, with error set, when not even
    // the start could begin (no process could be made).
    static std::unique_ptr<DetachedStart>
    begin(const std::string& path, const std::vector<std::string>& arguments, std::string& error);
    ~DetachedStart();
    DetachedStart(const DetachedStart&) = delete;
    DetachedStart& operator=(const DetachedStart&) = delete;

    // Readable whenever poll() may have news.
    int notifier() const { return m_pipe; }
    // Never blocks.
    State poll();
    // Why it failed (after Failed).
    const std::string& error() const { return m_error; }
    // The started program's process id, once known; 0 before.
    pid_t process() const { return m_program; }
    // Gives a pending start up and kills what it started; the state becomes Failed.
    void abandon(const std::string& why);

private:
    DetachedStart(int pipe, pid_t starter) : m_pipe(pipe), m_starter(starter), m_group(starter) {}
    void reapStarter(bool wait);

    int m_pipe = -1;
    pid_t m_starter = -1; // the go-between that hands the program to init; -1 once reaped
    pid_t m_group = -1;   // its process group, which the program stays in
    pid_t m_program = 0;
    State m_state = State::Pending;
    std::string m_error;
    std::string m_buffer;
};

} // namespace vn
