/*
 * Lists the menu items for where the menu was asked for, each with its text and choice; separators
 * are "-" with no choice.
 */
#include "monitor/MonitorPopup.h"

namespace vn {

std::vector<PopupItem> popupItems(const PopupSituation& situation) {
    const PopupItem separator{"-", std::nullopt};
    const PopupItem switchMonitor{situation.monitorOn ? "&Turn Monitor Off" : "&Turn Monitor On",
                                  PopupChoice::SwitchMonitor};
    const PopupItem refresh{"&Refresh", PopupChoice::Refresh};
    const PopupItem about{"&About", PopupChoice::About};
    if (situation.windowShown)
        return {switchMonitor, refresh, separator, about, {"&Exit", PopupChoice::Exit}};
    // With the window hidden and the user asked for on every restore, the menu offers no switch,
    // refresh or preferences, only Restore, About and Exit.
    if (situation.askOnRestore)
        return {{"Restore", PopupChoice::Restore}, separator, about, {"&Exit", PopupChoice::Exit}};
    return {switchMonitor, refresh,
            separator,     {"Restore", PopupChoice::Restore},
            separator,     {"&Preferences", PopupChoice::Preferences},
            about,         {"&Exit Varnolt Monitor", PopupChoice::Exit}};
}

} // namespace vn
