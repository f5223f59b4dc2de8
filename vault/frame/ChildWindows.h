#pragma once

#include <string>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace vn {

class IniFile;

// Puts a window into the main window's document area, deleted when closed, at the place
// remembered under `section` (saved again when it closes).
QMdiSubWindow* openChildWindow(QMdiArea& area, QWidget* content, IniFile& places,
                               const std::string& section);

// Tiles the open child windows in a grid inside the area as it is. A window never gets smaller
// than its minimum size; one that does not fit its cell is kept inside the area and overlaps
// its neighbour instead of making the area (and the main window) grow past the screen.
void tileChildWindows(QMdiArea& area);

// Closes the child window that holds `content` (or `content` itself when it stands alone).
void closeChildWindow(QWidget* content);

} // namespace vn
