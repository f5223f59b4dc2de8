#pragma once

#include "monitor/TrayArea.h"

#include <QObject>

class QSystemTrayIcon;

namespace vn {

// The desktop's notification area through QSystemTrayIcon, which picks the protocol the desktop
// offers (a StatusNotifierItem host on the session bus, else an XEmbed tray). No context menu
// is handed to it: the request comes back as a Context activation on both and the window shows
// the menu of the moment itself. A StatusNotifierItem host knows no double click: it activates
// the item on a click, and that restores the window there.
class SystemTrayArea : public QObject, public TrayArea {
    Q_OBJECT
public:
    explicit SystemTrayArea(QObject* parent = nullptr);
    ~SystemTrayArea() override;

    bool add(const QIcon& icon, const QString& tip) override;
    void change(const QIcon& icon) override;
    void remove() override;

private:
    QSystemTrayIcon* m_icon;
    bool m_statusNotifier = false; // shown by a StatusNotifierItem host
};

} // namespace vn
