#include "monitor/SystemTrayArea.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSystemTrayIcon>

namespace vn {
namespace {

// Whether a StatusNotifierItem host is registered on the session bus, which is what makes Qt
// show the icon through it rather than through an XEmbed tray. The bus's other side may hang:
// the question has a short time limit.
bool statusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << QStringLiteral("org.kde.StatusNotifierWatcher")
             << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage answer = bus.call(question, QDBus::Block, 500);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    return qvariant_cast<QDBusVariant>(answer.arguments().constFirst()).variant().toBool();
}

} // namespace

SystemTrayArea::SystemTrayArea(QObject* parent)
    : QObject(parent), m_icon(new QSystemTrayIcon(this)) {
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const bool restores = reason == QSystemTrayIcon::DoubleClick ||
                                      (reason == QSystemTrayIcon::Trigger && m_statusNotifier);
                if (restores && onDoubleClick)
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
    m_statusNotifier = statusNotifierHostPresent();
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
