#pragma once

#include "vault/frame/ClipboardWatch.h"
#include "vault/frame/InactivityWatch.h"

#include <functional>
#include <string>

namespace vn {

class Clipboard;
class Clock;
struct SettingsValues;

// "Sunday, October 31, 1959": the weekday and the long date of the status bar.
std::string weekdayAndDate(long dayNumber);
// The time of day as the status bar shows it.
std::string statusTime(long hundredths);

// What the main window does once a second, apart from the window work: the date and time,
// the monitor step, clipboard clearing and inactivity, and the text of the status zone that
// carries the countdowns or the monitor.
class FrameTimerDuties {
public:
    struct Monitor {
        std::function<void()> step;              // one monitor step (the frame's monitor)
        std::function<std::string()> statusText; // "Monitoring A, B" or "Monitor Off"
        std::function<bool()> showsStatus;       // on with users, or off
    };

    FrameTimerDuties(Clock& clock, Clipboard& clipboard, const SettingsValues& settings,
                     Monitor monitor);

    struct Status {
        std::string countdown; // zone 2
        std::string date;      // zone 3
        std::string time;      // zone 4
        bool startCloseDown = false;
    };
    Status tick();

    // A user event somewhere in the program.
    void userActivity();

    const ClipboardWatch& clipboardWatch() const { return m_clipboard; }
    const InactivityWatch& inactivityWatch() const { return m_inactivity; }

private:
    Clock& m_clock;
    const SettingsValues& m_settings;
    Monitor m_monitor;
    ClipboardWatch m_clipboard;
    InactivityWatch m_inactivity;
};

} // namespace vn
