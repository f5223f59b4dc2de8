// The popup of a list opens from the keyboard too, and a window can put its own menu there.
#include "framework/ui/ListCommandKeys.h"
#include "support/QtApplicationEnvironment.h"

#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace vn {
namespace {

TEST(ListCommandKeys, TheMenuKeysOpenTheWindowsOwnPopup) {
    QListWidget list;
    list.addItems({"one", "two"});
    list.setCurrentRow(1);
    ListButtons present;
    present.insert = true;
    ListCommandKeys keys(
        &list, present, [] { return ListButtons{}; }, [](ListCommand) {});
    int built = 0;
    keys.setPopupMaker([&built](QWidget* owner) {
        ++built;
        auto* menu = new QMenu(owner);
        menu->addAction("Own item");
        return menu;
    });
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
    for (const Case& c : cases) {
        QTest::keyClick(&list, c.key, c.modifiers);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->actions().front()->text().toStdString(), "Own item");
        popup->close();
    }
    EXPECT_EQ(built, 2);
    // F10 alone is not the popup key.
    QTest::keyClick(&list, Qt::Key_F10);
    EXPECT_EQ(built, 2);
}

} // namespace
} // namespace vn
