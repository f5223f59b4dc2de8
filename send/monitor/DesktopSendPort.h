#pragma once

#include "send/desktop/Desktop.h"
#include "send/language/SendPlanning.h"
#include "send/monitor/SendPort.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vn {

class Clock;

// The monitor's access to the real desktop: window search over one listing of the top-level
// windows that is reused until something may have changed (a send or a wait), activation, and
// typing through the keystroke sender with the configured group size and interval. A window
// that was found by a title pattern must keep a title that fits it while it is typed into.
class DesktopSendPort : public SendPort {
public:
    DesktopSendPort(Desktop& desktop, Clock& clock, Activation style,
                    std::function<NormalPacing()> pacing,
                    std::function<WindowHandle()> ownFocusWindow);

    WindowHandle findWindow(const std::string& pattern, const std::string& contents) override;
    void activate(WindowHandle window) override;
    WindowHandle ownFocusWindow() override;
    SendOutcome send(WindowHandle window, const std::string& pushText, bool directSend) override;
    void forgetWindows() override { m_windows.reset(); }

private:
    Desktop& m_desktop;
    Clock& m_clock;
    Activation m_style;
    std::function<NormalPacing()> m_pacing;
    std::function<WindowHandle()> m_ownFocusWindow;
    std::optional<std::vector<WindowInfo>> m_windows;
    WindowHandle m_lastFound = 0;
    std::string m_lastFoundPattern;
};

} // namespace vn
