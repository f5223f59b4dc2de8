#pragma once

#include "send/desktop/Desktop.h"

#include <functional>

namespace vn {

class VaultMonitor;
class WindowTextsReader;
struct VaultState;

// What the password windows need beyond the vault's shared state: the desktop (the open
// windows' titles for the form) and the main window's send queue and open-list register.
struct PasswordServices {
    VaultState& state;
    Desktop& desktop;
    VaultMonitor& monitor;
    // The window of another program that the main window last saw in front (0 for none).
    std::function<WindowHandle()> lastForeground = {};
    // Reads the texts inside other windows off the window's thread; null: the wizard asks
    // `desktop` itself (a desktop that answers at once, as in tests).
    WindowTextsReader* windowTexts = nullptr;
};

} // namespace vn
