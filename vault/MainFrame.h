#pragma once

#include <QMainWindow>

class QMdiArea;

namespace vn {

struct VaultState;

// The vault's main window: every window opened from it is a child window of its document area.
class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(VaultState& state, QWidget* parent = nullptr);
    QMdiArea* documentArea() const { return m_area; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    VaultState& m_state;
    QMdiArea* m_area;
};

} // namespace vn
