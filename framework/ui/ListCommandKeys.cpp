/*
 * Attaches the shared list commands to an item view by filtering key presses on the view and
 * right-button releases on its viewport, and by listening for double clicks. Each gesture asks
 * commandFor, with the buttons enabled at that moment, which command if any to run. The popup is
 * rebuilt from popupItems each time it opens unless a window has supplied its own maker. The
 * object is the view's child and lives as long as it.
 */
#include "framework/ui/ListCommandKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace vn {

ListCommandKeys::ListCommandKeys(QAbstractItemView* view, ListButtons present, Enabled enabled,
                                 Run run, bool selecting)
    : QObject(view), m_view(view), m_present(present), m_enabled(std::move(enabled)),
      m_run(std::move(run)), m_selecting(selecting) {
    // Mouse events arrive at the viewport rather than the view, so both need the filter.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on empty space gives an invalid index and is ignored.
        if (index.isValid()) {
            gesture(ListGesture::DoubleClick);
        }
    });
}

void ListCommandKeys::gesture(ListGesture which) {
    if (const auto command = commandFor(which, m_enabled(), m_selecting)) {
        m_run(*command);
    }
}

QMenu* ListCommandKeys::makePopup(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    QMenu* group = nullptr;
    // An item without text becomes a separator. All items with a group name go into one submenu,
    // created at the first such item and titled with its group, so later items with a different
    // group name also land there.
    for (const PopupItem& item : popupItems(m_present, m_enabled())) {
        if (item.text.empty()) {
            menu->addSeparator();
            continue;
        }
        QMenu* target = menu;
        if (!item.group.empty()) {
            if (group == nullptr) {
                group = menu->addMenu(QString::fromStdString(item.group));
            }
            target = group;
        }
        QAction* action = target->addAction(QString::fromStdString(item.text));
        action->setEnabled(item.enabled);
        // The command is copied into the lambda so each action runs its own command after the loop
        // has moved on.
        const ListCommand command = *item.command;
        connect(action, &QAction::triggered, this, [this, command] { m_run(command); });
    }
    return menu;
}

void ListCommandKeys::showPopup(const QPoint& globalPosition) {
    QMenu* menu = m_popupMaker ? m_popupMaker(m_view) : makePopup(m_view);
    // The menu deletes itself when it closes, since nothing else keeps hold of it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

bool ListCommandKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
        if (key->key() == Qt::Key_Insert) {
            gesture(ListGesture::InsertKey);
            // Returning true consumes the key, so the view's own handling of Insert, Delete and
            // Ctrl+Enter never runs.
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            gesture(ListGesture::DeleteKey);
            return true;
        }
        if (ctrl && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            gesture(ListGesture::CtrlEnter);
            return true;
        }
        const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
        if (key->key() == Qt::Key_Menu || (shift && key->key() == Qt::Key_F10)) {
            // From the keyboard the menu opens at the bottom-left corner of the current item,
            // mapped from viewport to screen coordinates.
            showPopup(m_view->viewport()->mapToGlobal(
                m_view->visualRect(m_view->currentIndex()).bottomLeft()));
            return true;
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The menu opens on release, not on press, at the pointer's screen position.
            showPopup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vn
