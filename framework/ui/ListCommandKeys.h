#pragma once

#include "framework/forms/ListActions.h"

#include <QObject>
#include <functional>

class QAbstractItemView;
class QMenu;
class QWidget;

namespace vn {

// Gives a list control the keys, double click and popup menu that every list window shares:
// Insert, Ctrl+Enter and Delete, a double click that changes (or selects, when the list was
// opened to select), and the popup menu on releasing the right mouse button or on the Menu key
// (Shift+F10).
class ListCommandKeys : public QObject {
    Q_OBJECT
public:
    using Enabled = std::function<ListButtons()>;
    using Run = std::function<void(ListCommand)>;

    ListCommandKeys(QAbstractItemView* view, ListButtons present, Enabled enabled, Run run,
                    bool selecting = false);

    // The popup menu as it stands now (the caller owns it).
    QMenu* makePopup(QWidget* parent) const;
    // A window whose popup holds more than the list commands builds it itself.
    using PopupMaker = std::function<QMenu*(QWidget* parent)>;
    void setPopupMaker(PopupMaker maker) { m_popupMaker = std::move(maker); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gesture(ListGesture gesture);
    void showPopup(const QPoint& globalPosition);

    QAbstractItemView* m_view;
    ListButtons m_present;
    Enabled m_enabled;
    Run m_run;
    bool m_selecting;
    PopupMaker m_popupMaker;
};

} // namespace vn
