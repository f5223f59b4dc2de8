#include "vault/MainFrame.h"

#include <QMdiArea>
#include <QStatusBar>

namespace vn {

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent), m_area(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("Varnolt"));
    setObjectName(QStringLiteral("Main"));
    setCentralWidget(m_area);
    statusBar();
    resize(900, 600);
}

} // namespace vn
