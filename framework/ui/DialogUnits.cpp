/*
 * Converts dialog units to pixels from the widget's font with integer division: 50 across at
 * average width 7 gives 87.
 */
#include "framework/ui/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

namespace vn {

QSize dialogUnits(const QWidget& widget, int across, int down) {
    const QFontMetrics metrics = widget.fontMetrics();
    return {across * metrics.averageCharWidth() / 4, down * metrics.height() / 8};
}

} // namespace vn
