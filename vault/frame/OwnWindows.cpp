#include "vault/frame/OwnWindows.h"

#include <QApplication>
#include <QWidget>

namespace vn {

bool isOwnWindow(WindowHandle window) {
    if (window == 0)
        return false;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        // Only windows that exist on the display have an id; asking winId() would make one.
        if (static_cast<WindowHandle>(widget->internalWinId()) == window)
            return true;
    }
    return false;
}

} // namespace vn
