#pragma once

#include "framework/forms/WindowRequest.h"

#include <optional>
#include <string>
#include <vector>

namespace vn {

// The buttons a list window owns; a popup item or key works only when its button does.
struct ListButtons {
    bool insert = false;
    bool change = false;
    bool remove = false;
    bool select = false;
    bool print = false;
    bool query = false;
    bool toolbox = false;
};

enum class ListCommand { Insert, Change, Delete, Select, Print, Query, Toolbox };

struct PopupItem {
    std::string text;  // blank for a separator
    std::string group; // the submenu the item sits in; blank for the menu itself
    std::optional<ListCommand> command;
    bool enabled = false;
};

// The list's popup menu: an item for each button the window has, enabled like the button.
std::vector<PopupItem> popupItems(const ListButtons& present, const ListButtons& enabled);

// What the list's own keys and mouse ask for; nothing when the button is missing or disabled.
enum class ListGesture { InsertKey, CtrlEnter, DeleteKey, DoubleClick };
std::optional<ListCommand> commandFor(ListGesture gesture, const ListButtons& enabled,
                                      bool selecting);

// The form request a command makes; nothing for commands that open no form.
std::optional<Request> requestFor(ListCommand command);

} // namespace vn
