#pragma once

#include <QSize>

class QWidget;

namespace vn {

// Pixels for a size given in dialog units of the widget's font: a quarter of the average
// character width across, an eighth of the character height down.
QSize dialogUnits(const QWidget& widget, int across, int down);

} // namespace vn
