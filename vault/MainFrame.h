#pragma once

#include <QMainWindow>

class QMdiArea;

namespace vn {

// The vault's main window: every window opened from it is a child window of its document area.
class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);
    QMdiArea* documentArea() const { return m_area; }

private:
    QMdiArea* m_area;
};

} // namespace vn
