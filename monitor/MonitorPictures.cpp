#include "monitor/MonitorPictures.h"

#include "framework/ui/SvgIcon.h"

#include <QHash>

// The resource file lives in a static library: the program must register it by name.
static void registerMonitorResources() {
    Q_INIT_RESOURCE(monitor_icons);
}

namespace vn::monitor_pictures {
namespace {

constexpr int kFrames = 8;

// Drawn at each size a tray or title bar asks for, so small sizes stay sharp without the SVG
// icon plugin.
QIcon drawn(const QString& name) {
    static QHash<QString, QIcon> cache;
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    registerMonitorResources();
    const QIcon icon =
        iconFromSvg(QStringLiteral(":/monitor/%1.svg").arg(name), {16, 22, 24, 32, 48, 64});
    cache.insert(name, icon);
    return icon;
}

} // namespace

QString baseIconName(bool askOnRestore) {
    return askOnRestore ? QStringLiteral("red") : QStringLiteral("orb");
}

QString animationFrameName(int frame, bool askOnRestore) {
    static constexpr int kBars[kFrames] = {1, 2, 3, 4, 5, 4, 3, 2};
    const int index = frame < 1 || frame > kFrames ? 0 : frame - 1;
    return QStringLiteral("%1%2")
        .arg(askOnRestore ? QStringLiteral("rbar") : QStringLiteral("bar"))
        .arg(kBars[index]);
}

QIcon baseIcon(bool askOnRestore) {
    return drawn(baseIconName(askOnRestore));
}

QIcon animationFrame(int frame, bool askOnRestore) {
    return drawn(animationFrameName(frame, askOnRestore));
}

QIcon monitorFlagPicture(long flag) {
    if (flag == 0)
        return drawn(QStringLiteral("blank"));
    return drawn(flag == 1 ? QStringLiteral("glasses") : QStringLiteral("redbox"));
}

} // namespace vn::monitor_pictures
