#pragma once

namespace vn {

class Desktop;
class VaultMonitor;
struct VaultState;

// What the password windows need beyond the vault's shared state: the desktop (the open
// windows' titles for the form) and the main window's send queue and open-list register.
struct PasswordServices {
    VaultState& state;
    Desktop& desktop;
    VaultMonitor& monitor;
};

} // namespace vn
