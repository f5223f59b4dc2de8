#pragma once

#include "send/desktop/Desktop.h"

#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vn {

// Reads the texts inside another program's window for a window that must not wait for them:
// asking another process (the accessibility worker) can take its full time limit. The answer
// comes back later on the asking thread's event loop; a newer question replaces one not yet
// started, and an answer for an asker that has gone is dropped.
class WindowTextsReader {
public:
    using Answer = std::function<void(std::vector<std::string> texts)>;
    virtual ~WindowTextsReader() = default;
    // `asker` guards the answer: it is not delivered once the asker is destroyed.
    virtual void read(WindowHandle window, QObject* asker, Answer answer) = 0;
};

// Asks the given desktop at once and delivers the answer from the event loop: for desktops
// that answer without waiting (the fake one of the tests).
class DirectWindowTexts : public WindowTextsReader {
public:
    explicit DirectWindowTexts(Desktop& desktop) : m_desktop(desktop) {}
    void read(WindowHandle window, QObject* asker, Answer answer) override;

private:
    Desktop& m_desktop;
};

// Asks on a thread of its own, through a desktop of its own (opened there on the first
// question: a desktop is used by one thread only).
class ThreadedWindowTexts : public WindowTextsReader {
public:
    using DesktopMaker = std::function<std::unique_ptr<Desktop>()>;
    explicit ThreadedWindowTexts(DesktopMaker makeDesktop);
    ~ThreadedWindowTexts() override;
    ThreadedWindowTexts(const ThreadedWindowTexts&) = delete;
    ThreadedWindowTexts& operator=(const ThreadedWindowTexts&) = delete;

    void read(WindowHandle window, QObject* asker, Answer answer) override;

private:
    struct Question {
        WindowHandle window = 0;
        QPointer<QObject> asker;
        Answer answer;
    };
    void run();

    DesktopMaker m_makeDesktop;
    // Lives on the thread that made the reader: answers are handed over through it, and
    // whether their asker is still there is asked on that thread only.
    std::unique_ptr<QObject> m_context;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Question> m_pending;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace vn
