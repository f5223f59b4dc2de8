#pragma once

class QTabWidget;

namespace vn {

// Ctrl+Page Down / Ctrl+Tab to the next page of a tabbed window and Ctrl+Page Up /
// Ctrl+Shift+Tab to the previous one, wherever the focus is inside the window, wrapping at the
// ends. A line edit with the focus would otherwise keep these keys from the tab widget.
void addTabSwitchKeys(QTabWidget* tabs);

} // namespace vn
