#pragma once

class QWidget;

namespace vn {

// Asks every other child window of the main window that holds `content` to close, twice, as a
// cipher change requires: a window that asks a question the first time gets a second chance.
// True when none of them is left open.
bool closeOtherChildWindows(QWidget* content);

} // namespace vn
