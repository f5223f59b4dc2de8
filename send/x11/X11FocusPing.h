#pragma once

#include "framework/seams/Clock.h"

#include <chrono>

struct _XDisplay;

namespace vn::x11 {

// Finds out when the program with the keyboard focus has handled every event sent to it so far:
// a window manager's ping (_NET_WM_PING) sent now comes back once the program has worked through
// the events before it. Only programs that list the ping in their window's protocols answer it.
class X11FocusPing {
public:
    X11FocusPing(_XDisplay* display, Clock& clock);

    enum class Result {
        Answered,   // the program has handled everything sent before
        Unanswered, // it did not answer within the limit: hung, or very busy
        NotAsked,   // no focused window that takes pings: the caller knows nothing
    };
    Result awaitFocusedProgram(std::chrono::milliseconds limit);

private:
    unsigned long pingableFocusWindow();
    bool listsPing(unsigned long window);
    bool waitForAnswer(unsigned long window, long token, std::chrono::milliseconds limit);

    _XDisplay* m_display;
    Clock& m_clock;
    unsigned long m_root;
    unsigned long m_protocols;
    unsigned long m_ping;
    long m_nextToken;
};

} // namespace vn::x11
