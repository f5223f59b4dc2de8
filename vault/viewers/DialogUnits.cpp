/*
 * Converts dialog units to pixels from a widget's font: across in quarters of the mean letter
 * width, down in eighths of the font height.
 */
#include "vault/viewers/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

namespace vn {

QSize dialogUnits(const QWidget& widget, int across, int down) {
    static const QString kAlphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics = widget.fontMetrics();
    // An advance of 364 over 52 letters gives 364/26 = 14, then (14+1)/2 = 7 pixels, the mean
    // rounded.
    const int charWidth = (metrics.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    return {across * charWidth / 4, down * metrics.height() / 8};
}

} // namespace vn
