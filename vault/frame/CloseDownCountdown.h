#pragma once

#include <string>

namespace vn {

class Clock;

// The ten seconds of the "Automatic Close Down" window.
class CloseDownCountdown {
public:
    explicit CloseDownCountdown(Clock& clock);

    struct Tick {
        bool closeProgram = false;
        std::string text; // "7 seconds."
    };
    Tick tick();

    static constexpr const char* kInitialText = "10 Seconds.";

private:
    Clock& m_clock;
    long m_deadline;
};

} // namespace vn
