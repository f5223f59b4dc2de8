/*
 * Paints the toolbar's pictures at run time with QPainter on transparent pixmaps: a wide logo, a
 * key, and one square picture per record move. The move pictures are built from left- or
 * right-pointing triangles and bars, or a plus for Insert. Every measure scales with the height or
 * size passed in.
 */
#include "vault/frame/FramePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace vn {

QPixmap logoPicture(int height) {
    QPixmap picture(height * 3, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    // Inset by half a pixel so the antialiased edge of the rounded rectangle falls inside the
    // pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, height * 3 - 1, height - 1), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    // The text is 60% of the height in whole pixels: height 48 gives 288 / 10, so 28.
    font.setPixelSize(height * 6 / 10);
    painter.setFont(font);
    painter.setPen(QColor(0xf2, 0xc1, 0x4e));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("VARNOLT"));
    return picture;
}

QPixmap keyPicture(int height) {
    QPixmap picture(height * 2, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold(0xc8, 0x9b, 0x2c);
    painter.setPen(QPen(gold.darker(140), 1.2));
    painter.setBrush(gold);
    // The ring is 0.7 of the height and centred vertically: height 20 gives a ring 14 across whose
    // top is at y 3.
    const qreal ring = height * 0.7;
    const qreal top = (height - ring) / 2;
    painter.drawEllipse(QRectF(1, top, ring, ring));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(1 + ring * 0.3, top + ring * 0.35, ring * 0.3, ring * 0.3));
    painter.setBrush(gold);
    const qreal shaftY = height / 2.0 - height * 0.08;
    QPainterPath shaft;
    shaft.addRect(QRectF(ring, shaftY, height * 2 - ring - 2, height * 0.16));
    // Two teeth hang from the shaft near its far end, the outer one longer (0.38 against 0.3 of
    // the height).
    shaft.addRect(QRectF(height * 2 - height * 0.5, shaftY, height * 0.12, height * 0.3));
    shaft.addRect(QRectF(height * 2 - height * 0.25, shaftY, height * 0.12, height * 0.38));
    // simplified() merges the overlapping rectangles into one outline, so the pen does not draw
    // their inner edges.
    painter.drawPath(shaft.simplified());
    return picture;
}

} // namespace vn

namespace vn {
namespace {

// A triangle pointing left or right, its point at `tip`.
QPolygonF arrow(qreal tip, qreal back, qreal middle, qreal half) {
    // With tip less than back the triangle points left, otherwise right.
    return QPolygonF(
        {QPointF(tip, middle), QPointF(back, middle - half), QPointF(back, middle + half)});
}

} // namespace

QPixmap navigationPicture(RecordMove move, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    const qreal s = size;
    const qreal mid = s / 2;
    // For size 20, half is 6, so every triangle is 12 high, and bars are 2.4 wide.
    const qreal half = s * 0.3;
    const qreal bar = s * 0.12;
    switch (move) {
    case RecordMove::FirstPage:
        painter.drawRect(QRectF(s * 0.15, mid - half, bar, half * 2));
        painter.drawPolygon(arrow(s * 0.3, s * 0.8, mid, half));
        break;
    case RecordMove::PriorPage:
        painter.drawPolygon(arrow(s * 0.1, s * 0.5, mid, half));
        painter.drawPolygon(arrow(s * 0.5, s * 0.9, mid, half));
        break;
    case RecordMove::PriorRecord:
        painter.drawPolygon(arrow(s * 0.25, s * 0.75, mid, half));
        break;
    case RecordMove::NextRecord:
        painter.drawPolygon(arrow(s * 0.75, s * 0.25, mid, half));
        break;
    case RecordMove::NextPage:
        painter.drawPolygon(arrow(s * 0.5, s * 0.1, mid, half));
        painter.drawPolygon(arrow(s * 0.9, s * 0.5, mid, half));
        break;
    case RecordMove::LastPage:
        painter.drawPolygon(arrow(s * 0.7, s * 0.2, mid, half));
        painter.drawRect(QRectF(s * 0.85 - bar, mid - half, bar, half * 2));
        break;
    case RecordMove::Insert:
        painter.setBrush(QColor(0x2e, 0x7d, 0x32));
        // Each arm of the plus is the bar widened by two pixels, so it is thicker than the bars of
        // the page pictures.
        painter.drawRect(QRectF(mid - bar / 2 - 1, s * 0.15, bar + 2, s * 0.7));
        painter.drawRect(QRectF(s * 0.15, mid - bar / 2 - 1, s * 0.7, bar + 2));
        break;
    }
    return picture;
}

} // namespace vn
