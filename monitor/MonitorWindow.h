#pragma once

#include <QMainWindow>

namespace vn {

// The monitor program's main window.
class MonitorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MonitorWindow(QWidget* parent = nullptr);
};

} // namespace vn
