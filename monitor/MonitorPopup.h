#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vn {

// What a popup menu item of the monitor window or its tray icon does.
enum class PopupChoice { SwitchMonitor, Refresh, Restore, Preferences, About, Exit };

struct PopupItem {
    std::string text; // "-" for a separator
    std::optional<PopupChoice> choice;
};

// Where the menu is asked for.
struct PopupSituation {
    bool windowShown = false; // the "&Tools" button, or the tray icon while the window is shown
    bool askOnRestore = false;
    bool monitorOn = true;
};

// The items of the menu for the situation, separators included.
std::vector<PopupItem> popupItems(const PopupSituation& situation);

} // namespace vn
