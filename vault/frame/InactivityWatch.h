#pragma once

#include <string>

namespace vn {

class Clock;

// Closes the program after a set number of minutes without user activity: every user event
// moves the deadline; the main window's timer asks whether the close-down window is due.
class InactivityWatch {
public:
    explicit InactivityWatch(Clock& clock) : m_clock(clock) {}

    // A user event in any window. minutes 0: never close (the deadline becomes 0).
    void activity(long minutes);

    struct Tick {
        bool startCloseDown = false;
        std::string text; // "55 seconds to shutdown"; blank when minutes is 0
    };
    // One timer duty.
    Tick tick(long minutes);

    long deadline() const { return m_deadline; }

private:
    Clock& m_clock;
    long m_deadline = 0;
};

} // namespace vn
