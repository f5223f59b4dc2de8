/*
 * Puts one icon-only button per record move on the toolbar. Each button drives an action whose
 * enabled state and tips follow whatever RecordNavigation the target function returns at the
 * moment. A click calls run, which checks the move again against the current target, performs it
 * and refreshes. kTexts must stay in the order of kMoves, since both are indexed by the same
 * position.
 */
#include "vault/frame/NavigationButtons.h"

#include "vault/frame/FramePictures.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace vn {
namespace {

struct Texts {
    const char* name;
    const char* objectName;
    const char* formTip;
};

// In the order of NavigationButtons::kMoves.
constexpr std::array<Texts, 7> kTexts{{
    {"Go to the First Page", "FirstPageButton", "Save changes and go to first page"},
    {"Go to the Prior Page", "PriorPageButton", "Save changes and go to prior page"},
    {"Go to the Prior Record", "PriorRecordButton", "Save changes and go to prior record"},
    {"Go to the Next Record", "NextRecordButton", "Save changes and go to next record"},
    {"Go to the Next Page", "NextPageButton", "Save changes and go to next page"},
    {"Go to the Last Page", "LastPageButton", "Save changes and go to last page"},
    {"Insert a new Record", "InsertRecordButton", "Save changes and insert a new record"},
}};

} // namespace

NavigationButtons::NavigationButtons(QToolBar& bar, Target target, QObject* parent)
    : QObject(parent), m_target(std::move(target)) {
    // Each picture is drawn square at the bar's icon height.
    const int height = bar.iconSize().height();
    for (std::size_t i = 0; i < kMoves.size(); ++i) {
        const RecordMove move = kMoves[i];
        // The bar parents each action; the name text also serves as the list-window tip.
        auto* action = new QAction(QString::fromUtf8(kTexts[i].name), &bar);
        action->setObjectName(QString::fromUtf8(kTexts[i].objectName));
        action->setIcon(QIcon(navigationPicture(move, height)));
        // Disabled until refresh below asks the target which moves it takes.
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, move] { run(move); });
        // The bar shows its other buttons as words; these show their pictures only.
        auto* button = new QToolButton(&bar);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        bar.addWidget(button);
        m_actions[i] = action;
    }
    refresh();
}

QAction* NavigationButtons::action(RecordMove move) const {
    for (std::size_t i = 0; i < kMoves.size(); ++i) {
        if (kMoves[i] == move) {
            return m_actions[i];
        }
    }
    return nullptr;
}

void NavigationButtons::refresh() {
    RecordNavigation* target = m_target();
    // With no target every action is disabled and the list tips show; a target that saves first
    // switches every tip to its save-first wording.
    const bool form = target != nullptr && target->savesFirst();
    for (std::size_t i = 0; i < kMoves.size(); ++i) {
        QAction* action = m_actions[i];
        action->setEnabled(target != nullptr && target->canNavigate(kMoves[i]));
        const QString tip = QString::fromUtf8(form ? kTexts[i].formTip : kTexts[i].name);
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
}

void NavigationButtons::run(RecordMove move) {
    // The window may have changed since the buttons were last brought up to date.
    if (RecordNavigation* target = m_target(); target != nullptr && target->canNavigate(move)) {
        target->navigate(move);
    }
    refresh();
}

} // namespace vn
