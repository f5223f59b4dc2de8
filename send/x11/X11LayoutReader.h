#pragma once

#include "send/x11/LayoutKeys.h"

struct _XDisplay;

namespace vn::x11 {

// The keys of the layout group in effect, as the server's keyboard extension describes them
// now: every key's symbols by level, how its type picks a level, the locked modifiers, and the
// Shift and third-level shift keys. Empty when the server has no keyboard extension.
LayoutSnapshot readLayout(_XDisplay* display);

} // namespace vn::x11
