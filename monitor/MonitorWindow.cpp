#include "monitor/MonitorWindow.h"

#include <QStatusBar>

namespace vn {

MonitorWindow::MonitorWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Varnolt Monitor"));
    statusBar();
    resize(600, 400);
}

} // namespace vn
