#pragma once

#include <QIcon>
#include <QString>
#include <functional>

namespace vn {

// The notification area as the monitor window uses it: an icon that is added, changed and
// removed, and the person's double click and context request on it. The system one stands on
// QSystemTrayIcon; tests use one in memory.
class TrayArea {
public:
    virtual ~TrayArea() = default;

    // Adds the icon; false when there is no notification area to show it in.
    virtual bool add(const QIcon& icon, const QString& tip) = 0;
    virtual void change(const QIcon& icon) = 0;
    virtual void remove() = 0;

    std::function<void()> onDoubleClick;
    std::function<void()> onContextRequest;
};

} // namespace vn
