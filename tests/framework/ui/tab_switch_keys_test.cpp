// Ctrl+Page Down / Ctrl+Page Up and Ctrl+Tab move through the pages of a tabbed window from any
// field, pass over disabled pages and wrap at the ends.
#include "framework/ui/TabSwitchKeys.h"
#include "support/QtApplicationEnvironment.h"

#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace vn {
namespace {

TEST(TabSwitchKeys, MoveThroughEnabledPagesAndWrap) {
    QDialog window;
    auto* tabs = new QTabWidget(&window);
    std::vector<QLineEdit*> fields;
    for (const char* name : {"General", "Notes", "Expiry", "Files"}) {
        fields.push_back(new QLineEdit);
        tabs->addTab(fields.back(), name);
    }
    tabs->setTabEnabled(2, false);
    (new QVBoxLayout(&window))->addWidget(tabs);
    addTabSwitchKeys(tabs);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    fields[0]->setFocus();

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 3}, // the disabled page is passed over
        {Qt::Key_Tab, Qt::ControlModifier, 0},      // and the last one wraps to the first
        {Qt::Key_PageUp, Qt::ControlModifier, 3},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const Step& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(tabs->currentIndex(), step.page);
        // The focus lands on the page's field, so the next key works from there.
        EXPECT_EQ(QApplication::focusWidget(), fields[static_cast<std::size_t>(step.page)]);
    }
}

} // namespace
} // namespace vn
