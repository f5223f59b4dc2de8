#pragma once

#include "send/desktop/Desktop.h"

namespace vn {

// Whether the window is one of this program's own top-level windows (the main window, a
// dialog, the wizard): those never count as the window another program showed last.
bool isOwnWindow(WindowHandle window);

} // namespace vn
