#pragma once

#include "send/desktop/FakeDesktop.h"

#include <string>

namespace vn::testing_support {

// The fake desktop's log as a short line: "v16 v65 ^65 ^16 w5" for Shift down, A down, A up,
// Shift up, a wait of 5. Activation, focus and input attachment are written a, f, +, -
// followed by the window handle; characters typed without a key are "x" and their code.
inline std::string eventText(const std::vector<DesktopEvent>& events) {
    std::string text;
    for (const DesktopEvent& event : events) {
        if (!text.empty())
            text += ' ';
        switch (event.kind) {
        case DesktopEvent::Kind::KeyDown:
            text += "v";
            break;
        case DesktopEvent::Kind::KeyUp:
            text += "^";
            break;
        case DesktopEvent::Kind::Extra:
            text += "x";
            break;
        case DesktopEvent::Kind::Bind:
            text += "bind";
            break;
        case DesktopEvent::Kind::Unbind:
            text += "unbind";
            break;
        case DesktopEvent::Kind::Wait:
            text += "w";
            break;
        case DesktopEvent::Kind::Activate:
            text += "a";
            break;
        case DesktopEvent::Kind::SetFocus:
            text += "f";
            break;
        case DesktopEvent::Kind::Attach:
            text += "+";
            break;
        case DesktopEvent::Kind::Detach:
            text += "-";
            break;
        }
        if (event.kind != DesktopEvent::Kind::Unbind)
            text += std::to_string(event.value);
    }
    return text;
}

} // namespace vn::testing_support
