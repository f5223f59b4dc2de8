#pragma once

#include "send/x11/X11Windows.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vn::x11 {

// The texts inside another program's window, read from the accessibility tree (AT-SPI): on X11
// programs draw their own widgets, so labels, buttons and fields exist only there. Password
// fields are never read. Reading one window stops after a time limit, so a program that does
// not answer costs no more than that.
class AccessibleTexts {
public:
    explicit AccessibleTexts(std::chrono::milliseconds limit) : m_limit(limit) {}
    ~AccessibleTexts();
    AccessibleTexts(const AccessibleTexts&) = delete;
    AccessibleTexts& operator=(const AccessibleTexts&) = delete;

    // The texts of the window titled `title` of process `pid`; where that process shows several
    // windows with this title, the one at `rect` on the screen. Nothing when the program offers
    // no accessibility tree for it.
    std::optional<std::vector<std::string>> windowTexts(int pid, const std::string& title,
                                                        std::optional<ScreenRect> rect);

private:
    bool start();

    std::chrono::milliseconds m_limit;
    enum class State { NotTried, Usable, Unusable } m_state = State::NotTried;
};

} // namespace vn::x11
