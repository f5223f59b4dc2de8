#pragma once

#include "framework/runtime/Picture.h"

class QLocale;

namespace vn {

// The desktop's short and long date and time formats, for the system pictures.
SystemFormats systemFormatsFrom(const QLocale& locale);
// Makes the desktop's own formats the ones every system picture uses.
void useDesktopFormats();

} // namespace vn
