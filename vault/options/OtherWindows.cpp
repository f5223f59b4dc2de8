/*
 * Finds the MDI subwindow around a widget and asks each other subwindow in the same area to close,
 * up to twice, reporting whether all of them are gone.
 */
#include "vault/options/OtherWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace vn {
namespace {

QMdiSubWindow* subWindowOf(QWidget* content) {
    for (QWidget* w = content; w != nullptr; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

} // namespace

bool closeOtherChildWindows(QWidget* content) {
    QMdiSubWindow* own = subWindowOf(content);
    QMdiArea* area = own != nullptr ? own->mdiArea() : nullptr;
    // Not inside an MDI area: there is nothing else to close.
    if (area == nullptr)
        return true;
    // A QPointer becomes null when a closed window is deleted, which then counts as closed.
    std::vector<QPointer<QMdiSubWindow>> others;
    for (QMdiSubWindow* window : area->subWindowList())
        if (window != own)
            others.emplace_back(window);
    bool allClosed = true;
    for (const QPointer<QMdiSubWindow>& window : others) {
        bool closed = false;
        for (int attempt = 0; attempt < 2 && !closed && window; ++attempt)
            closed = window->close();
        allClosed = allClosed && (closed || !window);
    }
    return allClosed;
}

} // namespace vn
