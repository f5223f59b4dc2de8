#pragma once

#include "vault/frame/RecordNavigation.h"

#include <QObject>
#include <array>
#include <functional>

class QAction;
class QToolBar;

namespace vn {

// The toolbar's record buttons, from "Go to the First Page" to "Insert a new Record". They act
// on whatever window `target` names at the moment and are enabled only for the moves it takes.
class NavigationButtons : public QObject {
    Q_OBJECT
public:
    using Target = std::function<RecordNavigation*()>;

    NavigationButtons(QToolBar& bar, Target target, QObject* parent = nullptr);

    // Follows the current target: enabled moves and the list or form tips.
    void refresh();
    QAction* action(RecordMove move) const;

    static constexpr std::array<RecordMove, 7> kMoves{
        RecordMove::FirstPage,  RecordMove::PriorPage, RecordMove::PriorRecord,
        RecordMove::NextRecord, RecordMove::NextPage,  RecordMove::LastPage,
        RecordMove::Insert};

private:
    void run(RecordMove move);

    Target m_target;
    std::array<QAction*, kMoves.size()> m_actions{};
};

} // namespace vn
