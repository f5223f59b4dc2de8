#pragma once

#include "send/x11/TextsWire.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct _GDBusConnection;

namespace vn::x11 {

// The accessibility tree (AT-SPI) read over its own bus connection with plain D-Bus calls, each
// with a time limit. Nothing here runs a main loop or listens for events, so no other program
// can make it dispatch anything while it waits for an answer.
class AccessibleTree {
public:
    AccessibleTree() = default;
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    // Finds the accessibility bus through the session bus and connects to it; false with the
    // reason when there is none.
    bool connect(std::chrono::milliseconds limit, std::string& whyNot);

    // The texts of the window titled `title` of process `pid`; where that process shows several
    // windows with this title, the one nearest to `rect`. Password fields are never read.
    // Nothing when the program offers no accessibility tree for it.
    std::optional<std::vector<std::string>> windowTexts(const TextsQuestion& question);

private:
    _GDBusConnection* m_bus = nullptr;
};

} // namespace vn::x11
