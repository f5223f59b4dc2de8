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

    // True once the focused program has answered; false when it cannot answer or has not
    // within `limit` (the caller then knows nothing and should allow for a slow program).
    bool awaitFocusedProgram(std::chrono::milliseconds limit);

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
