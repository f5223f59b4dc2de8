/*
 * A child window that deletes itself on close and, just before, saves its geometry under its
 * section and writes the place file.
 */
#include "vault/frame/PlacedSubWindow.h"

#include "framework/runtime/IniFile.h"
#include "framework/ui/WindowPlaces.h"

namespace vn {

PlacedSubWindow::PlacedSubWindow(IniFile& places, std::string section)
    : m_places(places), m_section(std::move(section)) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void PlacedSubWindow::restorePlace() {
    restoreWindowPlace(*this, m_places, m_section);
}

void PlacedSubWindow::closeEvent(QCloseEvent* event) {
    saveWindowPlace(*this, m_places, m_section);
    m_places.save();
    QMdiSubWindow::closeEvent(event);
}

} // namespace vn
