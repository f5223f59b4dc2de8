/*
 * Adds Ctrl+PageDown and Ctrl+Tab to move one tab forward, and Ctrl+PageUp and Ctrl+Shift+Tab to
 * move one tab back. Movement wraps at the ends and skips disabled or hidden tabs. After each
 * move, focus goes to the new page's first field.
 */
#include "framework/ui/TabSwitchKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

namespace vn {
namespace {

// The first control of the page that Tab would reach.
void focusFirstField(QWidget* page) {
    if (page == nullptr) {
        return;
    }
    // The focus chain runs through the whole window, so controls outside the page are skipped.
    for (QWidget* w = page->nextInFocusChain(); w != nullptr && w != page;
         w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) != 0) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void step(QTabWidget* tabs, int by) {
    const int count = tabs->count();
    if (count < 2) {
        return;
    }
    int index = tabs->currentIndex();
    // At most count tries are made, so the loop ends even when every tab is disabled or hidden.
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the result non-negative when by is -1: from index 0 of 4 tabs, the
        // next index is 3.
        index = (index + by + count) % count;
        if (tabs->isTabEnabled(index) && tabs->isTabVisible(index)) {
            tabs->setCurrentIndex(index);
            focusFirstField(tabs->currentWidget());
            return;
        }
    }
}

} // namespace

void addTabSwitchKeys(QTabWidget* tabs) {
    QWidget* window = tabs->window();
    const struct {
        QKeySequence keys;
        int by;
    } bindings[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
    };
    for (const auto& binding : bindings) {
        auto* shortcut = new QShortcut(binding.keys, window);
        // With window context, the keys work anywhere in the tab widget's window, not only when
        // the tabs have focus. The shortcuts belong to the window.
        shortcut->setContext(Qt::WindowShortcut);
        const int by = binding.by;
        QObject::connect(shortcut, &QShortcut::activated, tabs, [tabs, by] { step(tabs, by); });
    }
}

} // namespace vn
