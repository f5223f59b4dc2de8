/*
 * Builds the status bar's date and time texts and runs the main window's once-a-second duties: the
 * monitor step, the clipboard countdown and the idle countdown. It also picks which single text
 * fills the countdown zone.
 */
#include "vault/frame/FrameTimerDuties.h"

#include "data/settings/SettingsValues.h"
#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Picture.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clock.h"

namespace vn {

std::string weekdayAndDate(long dayNumber) {
    static constexpr std::string_view kDays =
        "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
    // The table holds each weekday name padded to nine characters, Sunday first: weekday 3 starts
    // at 27 and trims to "Wednesday".
    const std::string name =
        trimRight(kDays.substr(static_cast<std::size_t>(weekday(dayNumber)) * 9, 9));
    return name + ", " + formatDate("@d4", dayNumber);
}

std::string statusTime(long hundredths) {
    // Midnight itself is a time too, not "no time".
    return formatTime("@t3", hundredths == 0 ? 1 : hundredths);
}

FrameTimerDuties::FrameTimerDuties(Clock& clock, Clipboard& clipboard,
                                   const SettingsValues& settings, Monitor monitor)
    : m_clock(clock), m_settings(settings), m_monitor(std::move(monitor)),
      m_clipboard(clipboard, clock), m_inactivity(clock) {
    // The idle period starts at construction, not at the first user event.
    m_inactivity.activity(m_settings.idleMinutes);
}

void FrameTimerDuties::userActivity() {
    m_inactivity.activity(m_settings.idleMinutes);
}

FrameTimerDuties::Status FrameTimerDuties::tick() {
    Status status;
    status.date = weekdayAndDate(m_clock.today());
    status.time = statusTime(m_clock.timeOfDay());
    if (m_monitor.step)
        m_monitor.step();

    status.countdown = m_clipboard.tick(m_settings.clearClipboardSeconds);
    if (m_settings.idleMinutes != 0) {
        InactivityWatch::Tick idle = m_inactivity.tick(m_settings.idleMinutes);
        status.startCloseDown = idle.startCloseDown;
        // With idle closing on, its text always replaces any clipboard countdown and is never
        // blank. The monitor text below can therefore show only when idle closing is off.
        status.countdown = std::move(idle.text);
    }
    if (status.countdown.empty() && m_monitor.showsStatus && m_monitor.showsStatus())
        status.countdown = m_monitor.statusText();
    return status;
}

} // namespace vn
