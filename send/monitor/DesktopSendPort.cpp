/*
 * Implements SendPort over the Desktop. findWindow searches a listing of top-level windows taken
 * on first use and kept until forgetWindows, and it remembers the handle and pattern it found.
 * send asks the KeystrokeSender to require that title only when typing into that same located
 * window, then clears the memory so that only the send right after a search uses it.
 */
#include "send/monitor/DesktopSendPort.h"

#include "send/desktop/KeystrokeSender.h"
#include "send/desktop/WindowLocator.h"

namespace vn {

DesktopSendPort::DesktopSendPort(Desktop& desktop, Clock& clock, Activation style,
                                 std::function<NormalPacing()> pacing,
                                 std::function<WindowHandle()> ownFocusWindow)
    : m_desktop(desktop), m_clock(clock), m_style(style), m_pacing(std::move(pacing)),
      m_ownFocusWindow(std::move(ownFocusWindow)) {}

WindowHandle DesktopSendPort::findWindow(const std::string& pattern, const std::string& contents) {
    if (!m_windows)
        m_windows = m_desktop.topLevelWindows();
    const WindowHandle found = findWindowIn(m_desktop, *m_windows, pattern, contents);
    m_lastFound = found;
    m_lastFoundPattern = pattern;
    return found;
}

void DesktopSendPort::activate(WindowHandle window) {
    m_desktop.activate(window, m_style);
}

WindowHandle DesktopSendPort::ownFocusWindow() {
    return m_ownFocusWindow ? m_ownFocusWindow() : 0;
}

SendOutcome DesktopSendPort::send(WindowHandle window, const std::string& pushText,
                                  bool directSend) {
    KeystrokeSender sender(m_desktop, m_clock);
    if (isLocatedWindow(window) && window == m_lastFound)
        sender.requireTitle(m_lastFoundPattern);
    m_lastFound = 0; // the pattern belongs to the entry that was looked for, not to later sends
    const SendReport report =
        sender.sendEntry(window, pushText, directSend, m_pacing ? m_pacing() : NormalPacing{});
    SendOutcome outcome;
    // A send that skipped characters still counts as sent; its message is passed on either way.
    outcome.sent = report.outcome == SendReport::Outcome::Sent ||
                   report.outcome == SendReport::Outcome::CharactersSkipped;
    outcome.message = report.message;
    return outcome;
}

} // namespace vn
