#include "vault/frame/ActivityFilter.h"

#include <QEvent>

namespace vn {

ActivityFilter::ActivityFilter(std::function<void()> onActivity, QObject* parent)
    : QObject(parent), m_onActivity(std::move(onActivity)) {}

bool ActivityFilter::isUserEvent(int type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

bool ActivityFilter::eventFilter(QObject* watched, QEvent* event) {
    // Input is seen more than once on its way to a widget; restarting the deadline again
    // changes nothing.
    if (isUserEvent(event->type()))
        m_onActivity();
    return QObject::eventFilter(watched, event);
}

} // namespace vn
