#pragma once

#include "send/desktop/Desktop.h"

#include <span>
#include <string_view>

namespace vn {

// Finds the target window of a send: the first top-level window, from the top of the stacking
// order down, whose title fits the pattern (see titleMatchesPattern) and which shows the
// contents text somewhere inside it. Answers 0 when none does.
WindowHandle findWindow(Desktop& desktop, std::string_view pattern, std::string_view contents);

// The same search over a window list taken earlier, so that one listing can serve several
// searches. The contents are still read from the desktop, and only for windows whose title fits.
WindowHandle findWindowIn(Desktop& desktop, std::span<const WindowInfo> windows,
                          std::string_view pattern, std::string_view contents);

} // namespace vn
