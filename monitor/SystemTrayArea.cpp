#include "monitor/SystemTrayArea.h"

#include <QSystemTrayIcon>

namespace vn {

SystemTrayArea::SystemTrayArea(QObject* parent)
    : QObject(parent), m_icon(new QSystemTrayIcon(this)) {
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick && onDoubleClick)
                    onDoubleClick();
                else if (reason == QSystemTrayIcon::Context && onContextRequest)
                    onContextRequest();
            });
}

SystemTrayArea::~SystemTrayArea() {
    m_icon->hide();
}

bool SystemTrayArea::add(const QIcon& icon, const QString& tip) {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    m_icon->show();
    return m_icon->isVisible();
}

void SystemTrayArea::change(const QIcon& icon) {
    m_icon->setIcon(icon);
}

void SystemTrayArea::remove() {
    m_icon->hide();
}

} // namespace vn
