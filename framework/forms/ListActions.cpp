/*
 * Maps a list window's buttons to its popup menu, its keys and double-click to commands, and
 * commands to form requests. Whether a button is present decides whether its popup item exists at
 * all, and whether it is enabled decides whether the item or gesture works. A gesture whose button
 * is disabled yields no command.
 */
#include "framework/forms/ListActions.h"

namespace vn {

std::vector<PopupItem> popupItems(const ListButtons& present, const ListButtons& enabled) {
    std::vector<PopupItem> items;
    auto add = [&](bool has, bool on, const char* text, ListCommand command,
                   const char* group = "") {
        if (has) {
            items.push_back({text, group, command, on});
        }
    };
    add(present.insert, enabled.insert, "&Insert", ListCommand::Insert);
    add(present.change, enabled.change, "&Change", ListCommand::Change);
    add(present.remove, enabled.remove, "&Delete", ListCommand::Delete);
    add(present.print, enabled.print, "&Print", ListCommand::Print);
    // Insert, Change, Delete and Print make up the first group; Query, Select and Toolbox make up
    // the second.
    const std::size_t beforeSeparator = items.size();
    add(present.query, enabled.query, "&Query", ListCommand::Query);
    add(present.select, enabled.select, "&Select", ListCommand::Select);
    add(present.toolbox, enabled.toolbox, "&Toolbox", ListCommand::Toolbox, "Browse Actions");
    // The separator only parts two groups that are both there.
    if (beforeSeparator > 0 && items.size() > beforeSeparator) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(beforeSeparator), PopupItem{});
    }
    return items;
}

std::optional<ListCommand> commandFor(ListGesture gesture, const ListButtons& enabled,
                                      bool selecting) {
    switch (gesture) {
    case ListGesture::InsertKey:
        return enabled.insert ? std::optional(ListCommand::Insert) : std::nullopt;
    case ListGesture::CtrlEnter:
        return enabled.change ? std::optional(ListCommand::Change) : std::nullopt;
    case ListGesture::DeleteKey:
        return enabled.remove ? std::optional(ListCommand::Delete) : std::nullopt;
    case ListGesture::DoubleClick:
        // While the list is choosing a record, a double-click selects it; otherwise it opens the
        // record for change.
        if (selecting) {
            return enabled.select ? std::optional(ListCommand::Select) : std::nullopt;
        }
        return enabled.change ? std::optional(ListCommand::Change) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<Request> requestFor(ListCommand command) {
    switch (command) {
    case ListCommand::Insert:
        return Request::Insert;
    case ListCommand::Change:
        return Request::Change;
    case ListCommand::Delete:
        return Request::Delete;
    case ListCommand::Select:
        return Request::Select;
    // Print, Query and Toolbox open no form.
    default:
        return std::nullopt;
    }
}

} // namespace vn
