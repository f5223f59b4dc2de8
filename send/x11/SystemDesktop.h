#pragma once

#include "framework/seams/Clock.h"
#include "send/desktop/Desktop.h"

#include <memory>

namespace vn {

// The desktop of this session: X11 when an X display can be reached, else one that lists no
// windows and explains why nothing can be typed (a Wayland session without XWayland, a
// console), so that a send never types into nowhere.
std::unique_ptr<Desktop> openSystemDesktop(Clock& clock);

} // namespace vn
