#include "vault/frame/ChildWindows.h"

#include "framework/ui/WindowPlaces.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace vn {
namespace {

// Saves the child window's place as it closes.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QMdiSubWindow* window, IniFile& places, std::string section)
        : QObject(window), m_places(places), m_section(std::move(section)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            saveWindowPlace(*static_cast<QWidget*>(watched), m_places, m_section);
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
    restoreWindowPlace(*window, places, section);
    window->installEventFilter(new PlaceKeeper(window, places, section));
    window->show();
    area.setActiveSubWindow(window);
    return window;
}

void closeChildWindow(QWidget* content) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(content->parentWidget()))
        window->close();
    else
        content->close();
}

} // namespace vn
