#include "framework/ui/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resource file lives in a static library: the program must register it by name.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace vn {

QIcon programIcon() {
    registerIconResources();
    QSvgRenderer renderer(QStringLiteral(":/icons/varnolt.svg"));
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    // Drawn at each size a desktop asks for, so small sizes stay sharp without a plugin.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void useProgramIcon() {
    QApplication::setWindowIcon(programIcon());
}

} // namespace vn
