// The password list's columns and the keys that reach its ends, with more entries than the
// first read brings in.
#include "framework/runtime/DayNumber.h"
#include "list_fixture.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace vn::test {
namespace {

class ListLayout : public ListFolder {
protected:
    void SetUp() override {
        ListFolder::SetUp();
        addUser("Anne");
    }
};

// Every date shows whole ("20 Dec 2026", not "20 Dec 20..."), and the columns use the whole
// width of the list.
TEST_F(ListLayout, DateColumnsShowWholeDatesAndTheColumnsFillTheWidth) {
    storeAccount("Anne", {"mail", "anne", "", dayNumber(2026, 12, 20), dayNumber(2026, 9, 28)});
    PasswordListWindow& window = openList("Anne");
    window.resize(window.minimumSize().width() + 300, window.minimumSize().height());
    window.show();
    QApplication::processEvents();
    QTableView* view = window.list();
    for (int column : {PasswordListModel::ExpiryDate, PasswordListModel::LastChangeDate}) {
        ASSERT_FALSE(window.model()->index(0, column).data().toString().isEmpty());
        // What the view itself needs to show the column's contents and heading uncut.
        const int given = view->columnWidth(column);
        view->resizeColumnToContents(column);
        const int needed = view->columnWidth(column);
        view->setColumnWidth(column, given);
        EXPECT_GE(given, needed) << "column " << column;
    }
    int used = 0;
    for (int column = 0; column < PasswordListModel::ColumnCount; ++column)
        used += view->columnWidth(column);
    EXPECT_GE(used, view->viewport()->width());
}

TEST_F(ListLayout, EndKeysReachTheLastOfAThousandEntries) {
    for (int i = 0; i < 1000; ++i) {
        char service[16];
        std::snprintf(service, sizeof service, "svc%04d", i);
        storeAccount("Anne", {service, "n"});
    }
    PasswordListWindow& window = openList("Anne");
    window.show();
    QTableView* view = window.list();
    view->setFocus();
    auto current = [&] {
        const int row = view->currentIndex().row();
        const PasswordRow* shown = window.model()->row(row);
        return shown == nullptr ? std::string() : shown->service;
    };
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* service;
    };
    const Step steps[] = {
        {Qt::Key_End, Qt::ControlModifier, "svc0999"},
        {Qt::Key_Home, Qt::ControlModifier, "svc0000"},
        {Qt::Key_End, Qt::NoModifier, "svc0999"},
        {Qt::Key_Home, Qt::NoModifier, "svc0000"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(view, step.key, step.modifiers);
        EXPECT_EQ(current(), step.service)
            << QTest::toString(step.key) << " " << step.modifiers.toInt();
    }
    EXPECT_EQ(window.model()->rowCount(), 1000);
}

} // namespace
} // namespace vn::test
