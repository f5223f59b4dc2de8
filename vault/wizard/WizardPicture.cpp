/*
 * Paints the wizard's side picture into a transparent pixmap of the requested size. The picture is
 * a rounded rectangle with a top-to-bottom gradient, a pale card with four grey lines in the upper
 * part, and a yellow key outline below it. Every position and size is a fraction of width or
 * height, so the drawing scales with the pixmap.
 */
#include "vault/wizard/WizardPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vn {

QPixmap newAccountPicture(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x2f, 0x5d, 0x8a));
    sky.setColorAt(1, QColor(0x5a, 0x6e, 0x82));
    // With no pen, the background and the card are filled without an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(QRectF(0, 0, width, height), 8, 8);

    // A card standing for the new account, with lines of writing.
    const QRectF card(width * 0.15, height * 0.12, width * 0.7, height * 0.36);
    painter.setBrush(QColor(0xf4, 0xf1, 0xe8));
    painter.drawRoundedRect(card, 6, 6);
    painter.setPen(QPen(QColor(0x9a, 0xa4, 0xae), 3, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 4; ++line) {
        const double y = card.top() + card.height() * (0.22 + 0.19 * line);
        const double end = card.right() - card.width() * (line % 2 == 0 ? 0.12 : 0.35);
        painter.drawLine(QPointF(card.left() + card.width() * 0.12, y), QPointF(end, y));
    }

    // The key below it.
    const double cx = width * 0.5;
    const double top = height * 0.58;
    const double ring = width * 0.17;
    painter.setPen(QPen(QColor(0xe8, 0xc5, 0x4a), width * 0.06));
    // With no brush, the ring is drawn as an outline whose stroke is 6% of the width.
    painter.setBrush(Qt::NoBrush);
    // The ring's bottom lands at top + 2 * ring, where the shaft starts. For example, at 100 by
    // 200 the centre is (50, 133), the radius 17, and the shaft runs from 150 down to 184.
    painter.drawEllipse(QPointF(cx, top + ring), ring, ring);
    QPainterPath shaft;
    shaft.moveTo(cx, top + 2 * ring);
    shaft.lineTo(cx, height * 0.92);
    // The two teeth point right at 84% and 90% of the height, 0.7 and 0.5 of the ring's radius
    // long.
    shaft.moveTo(cx, height * 0.84);
    shaft.lineTo(cx + ring * 0.7, height * 0.84);
    shaft.moveTo(cx, height * 0.9);
    shaft.lineTo(cx + ring * 0.5, height * 0.9);
    painter.drawPath(shaft);
    return picture;
}

} // namespace vn
