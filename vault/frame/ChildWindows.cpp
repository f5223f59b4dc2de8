/*
 * Manages child windows in the main window's MDI area: it opens one at its remembered place, tiles
 * the visible ones in a grid, and closes one from its content. openChildWindow restores the place
 * from an IniFile section and attaches a PlaceKeeper that writes the place back on the close
 * event. Both keep a reference to the IniFile, so it has to outlive the windows.
 */
#include "vault/frame/ChildWindows.h"

#include "framework/ui/WindowPlaces.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vn {
namespace {

// Saves the child window's place as it closes.
class PlaceKeeper : public QObject {
public:
    // Parented to the sub-window, so Qt deletes it together with the window.
    PlaceKeeper(QMdiSubWindow* window, IniFile& places, std::string section)
        : QObject(window), m_places(places), m_section(std::move(section)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            saveWindowPlace(*static_cast<QWidget*>(watched), m_places, m_section);
        // Returning false lets the close go on as usual.
        return false;
    }

private:
    IniFile& m_places;
    std::string m_section;
};

} // namespace

QMdiSubWindow* openChildWindow(QMdiArea& area, QWidget* content, IniFile& places,
                               const std::string& section) {
    QMdiSubWindow* window = area.addSubWindow(content);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(content->windowTitle());
    window->adjustSize();
    // The place is restored after adjustSize() has given the window its natural size.
    restoreWindowPlace(*window, places, section);
    window->installEventFilter(new PlaceKeeper(window, places, section));
    window->show();
    area.setActiveSubWindow(window);
    return window;
}

void tileChildWindows(QMdiArea& area) {
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList()) {
        // Hidden and minimized windows stay where they are and take no cell.
        if (window->isVisible() && !window->isMinimized())
            windows.push_back(window);
    }
    if (windows.empty())
        return;
    const int count = static_cast<int>(windows.size());
    // Nearly square grid. With 5 windows, columns = ceil(sqrt 5) = 3 and rows = (5 + 2) / 3 = 2,
    // leaving one cell free.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    const QRect space = area.viewport()->rect();
    // At least one pixel, so even a tiny viewport gives cells of some size.
    const int cellWidth = std::max(space.width() / columns, 1);
    const int cellHeight = std::max(space.height() / rows, 1);
    // Windows pulled back to the same place are stepped like a cascade so each title shows.
    const int step = area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &area);
    std::vector<QPoint> used;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[static_cast<std::size_t>(i)];
        // A maximized window is restored to normal before it is given its cell.
        if (window->isMaximized())
            window->showNormal();
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        const int width = std::max(cellWidth, least.width());
        const int height = std::max(cellHeight, least.height());
        // Pulled back inside the area as far as the window's size allows.
        QPoint place(std::max(0, std::min((i % columns) * cellWidth, space.width() - width)),
                     std::max(0, std::min((i / columns) * cellHeight, space.height() - height)));
        while (std::find(used.begin(), used.end(), place) != used.end())
            place += QPoint(step, step);
        used.push_back(place);
        window->setGeometry(QRect(place, QSize(width, height)));
    }
}

void closeChildWindow(QWidget* content) {
    // Content inside a sub-window has the QMdiSubWindow as its parent widget. Closing that window
    // lets PlaceKeeper save the place and, when it was opened here, deletes it.
    if (auto* window = qobject_cast<QMdiSubWindow*>(content->parentWidget()))
        window->close();
    else
        content->close();
}

} // namespace vn
