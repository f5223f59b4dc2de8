#include "monitor/MonitorApplication.h"

#include "framework/ui/LocaleFormats.h"
#include "framework/ui/ProgramIcon.h"
#include "framework/ui/QtUserInterface.h"
#include "framework/ui/SessionEndWatcher.h"
#include "framework/ui/StartupChecks.h"
#include "monitor/MonitorWindow.h"

#include <QApplication>

namespace vn {

int runMonitor(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnolt Monitor"));
    useProgramIcon();
    QtUserInterface ui;
    if (!encryptedStorageAvailable(ui, "Varnolt Monitor"))
        return 1;
    useDesktopFormats();
    MonitorWindow window;
    SessionEndWatcher sessionEnd([&window] { window.close(); });
    window.show();
    return QApplication::exec();
}

} // namespace vn
