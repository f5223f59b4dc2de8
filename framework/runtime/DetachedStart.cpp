#include "framework/runtime/DetachedStart.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vn {
namespace {

// What the go-between and the program tell through the pipe: one write each, so never torn.
struct Notice {
    char tag; // 'P': program's process id; 'E': exec failed with errno; 'F': fork failed
    int value;
};

void tell(int fd, char tag, int value) {
    const Notice notice{tag, value};
    [[maybe_unused]] const ssize_t written = ::write(fd, &notice, sizeof notice);
}

} // namespace

std::unique_ptr<DetachedStart> DetachedStart::begin(const std::string& path,
                                                    const std::vector<std::string>& arguments,
                                                    std::string& error) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // Everything the children need is made before fork(): only async-signal-safe calls follow.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    if (argv.empty())
        argv.push_back(const_cast<char*>(path.c_str()));
    argv.push_back(nullptr);
    const char* program = path.c_str();
    sigset_t none;
    sigemptyset(&none);

    const pid_t starter = ::fork();
    if (starter == 0) {
        ::close(ends[0]);
        ::setsid(); // its own session: no signal of the caller's terminal or group reaches it
        const pid_t child = ::fork();
        if (child == 0) {
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::signal(SIGPIPE, SIG_DFL);
            const int input = ::open("/dev/null", O_RDONLY);
            if (input >= 0 && input != STDIN_FILENO) {
                ::dup2(input, STDIN_FILENO);
                ::close(input);
            }
            // The pipe stays open until exec closes it; nothing else of the caller goes along.
            const int notices = ends[1] == 3 ? 3 : ::dup2(ends[1], 3);
            ::fcntl(notices, F_SETFD, FD_CLOEXEC);
            ::close_range(4, ~0U, 0);
            ::execv(program, argv.data());
            tell(3, 'E', errno);
            ::_exit(127);
        }
        tell(ends[1], child > 0 ? 'P' : 'F', child > 0 ? child : errno);
        ::_exit(child > 0 ? 0 : 1);
    }
    ::close(ends[1]);
    if (starter < 0) {
        error = std::strerror(errno);
        ::close(ends[0]);
        return nullptr;
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<DetachedStart>(new DetachedStart(ends[0], starter));
}

DetachedStart::~DetachedStart() {
    if (m_pipe >= 0)
        ::close(m_pipe);
    // The go-between ends right after its fork; waiting for it costs next to nothing.
    reapStarter(true);
}

void DetachedStart::reapStarter(bool wait) {
    if (m_starter <= 0)
        return;
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(m_starter, &status, wait ? 0 : WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped != 0)
        m_starter = -1;
}

DetachedStart::State DetachedStart::poll() {
    if (m_state != State::Pending)
        return m_state;
    reapStarter(false);
    char block[256];
    for (;;) {
        const ssize_t got = ::read(m_pipe, block, sizeof block);
        if (got > 0) {
            m_buffer.append(block, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        const bool ended = got == 0; // both writers gone: the exec took, or everyone failed
        while (m_buffer.size() >= sizeof(Notice)) {
            Notice notice{};
            std::memcpy(&notice, m_buffer.data(), sizeof notice);
            m_buffer.erase(0, sizeof notice);
            if (notice.tag == 'P') {
                m_program = notice.value;
            } else if (m_state == State::Pending) {
                m_state = State::Failed;
                m_error = std::strerror(notice.value);
            }
        }
        if (ended && m_state == State::Pending) {
            m_state = m_program > 0 ? State::Started : State::Failed;
            if (m_state == State::Failed)
                m_error = "the program could not be started";
        }
        return m_state;
    }
}

void DetachedStart::abandon(const std::string& why) {
    if (poll() != State::Pending)
        return;
    // The go-between leads the program's process group: the whole group goes.
    if (m_group > 0)
        ::kill(-m_group, SIGKILL);
    if (m_program > 0)
        ::kill(m_program, SIGKILL);
    m_state = State::Failed;
    m_error = why;
}

} // namespace vn
