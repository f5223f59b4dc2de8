#include "vault/MainFrame.h"

#include "framework/ui/WindowPlaces.h"
#include "vault/VaultState.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QStatusBar>

namespace vn {

MainFrame::MainFrame(VaultState& state, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_area(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("Varnolt"));
    setObjectName(QStringLiteral("Main"));
    setCentralWidget(m_area);
    statusBar();
    resize(900, 600);
    restoreWindowPlace(*this, m_state.positions, "Main");
}

void MainFrame::closeEvent(QCloseEvent* event) {
    saveWindowPlace(*this, m_state.positions, "Main");
    QMainWindow::closeEvent(event);
}

} // namespace vn
