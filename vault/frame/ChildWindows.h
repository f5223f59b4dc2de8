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

// Closes the child window that holds `content` (or `content` itself when it stands alone).
void closeChildWindow(QWidget* content);

} // namespace vn
