// The "Users" list: its contents, buttons, keys, locator, column layout and the real form.
#include "framework/ui/ListCommandKeys.h"
#include "signin_fixture.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/users/UpdateUserDialog.h"
#include "vault/users/UsersWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

namespace vn {
namespace {

// Builds a Users window over the users file, the user relations, the stored layout settings and a
// form procedure that a test chooses.
class UsersList : public test::VaultFolder {
protected:
    // Failure to start is reported with EXPECT rather than ASSERT, because the helper returns a
    // value; the window is shown either way.
    std::unique_ptr<UsersWindow> makeWindow(UsersWindow::FormProcedure form) {
        auto window =
            std::make_unique<UsersWindow>(users(), db->userRelations(), places, std::move(form));
        EXPECT_TRUE(window->start());
        window->show();
        return window;
    }
    // Records the form requests and adds a user on an insert, as a form would.
    UsersWindow::FormProcedure recordingForm() {
        // The procedure always reports Completed. On an insert it stores the fixed name Dan,
        // whatever name it was given.
        return [this](Request request, const std::string& name) {
            calls.emplace_back(request, name);
            if (request == Request::Insert) {
                addUser("Dan");
            }
            return Response::Completed;
        };
    }
    // Reads column 0 of the top-level items in the order the list shows them.
    std::vector<std::string> listed(const UsersWindow& window) const {
        std::vector<std::string> names;
        for (int i = 0; i < window.list()->topLevelItemCount(); ++i) {
            names.push_back(window.list()->topLevelItem(i)->text(0).toStdString());
        }
        return names;
    }
    // Each form request with its name, in the order the window made them.
    std::vector<std::pair<Request, std::string>> calls;
};

TEST_F(UsersList, EmptyTableGetsTheDefaultUser) {
    auto window = makeWindow(recordingForm());
    EXPECT_EQ(window->windowTitle(), "Users");
    EXPECT_EQ(listed(*window), std::vector<std::string>{"Default User"});
    // An ampersand marks the mnemonic letter of each button.
    EXPECT_EQ(window->addButton()->text(), "&Add");
    EXPECT_EQ(window->changeButton()->text(), "&Change");
    EXPECT_EQ(window->deleteButton()->text(), "&Delete");
    EXPECT_EQ(window->closeButton()->text(), "Cl&ose");
}

TEST_F(UsersList, ButtonsAndKeysRunTheFormAndTheListIsReadAgain) {
    addUser("Cat");
    addUser("Ann");
    // A 40-character name is listed by its first 30 characters and sorts after the other two.
    addUser(std::string(40, 'x'));
    auto window = makeWindow(recordingForm());
    EXPECT_EQ(listed(*window), (std::vector<std::string>{"Ann", "Cat", std::string(30, 'x')}))
        << "name order, first 30 characters";
    // Selecting Cat gives each request below that name.
    ASSERT_TRUE(window->selectName("Cat"));

    // There are four ways in: the Change button, the Delete key, Ctrl+Return (another change), and
    // the Insert key (an insert with an empty name).
    QTest::mouseClick(window->changeButton(), Qt::LeftButton);
    QTest::keyClick(window->list(), Qt::Key_Delete);
    QTest::keyClick(window->list(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(window->list(), Qt::Key_Insert);
    const std::vector<std::pair<Request, std::string>> expected{{Request::Change, "Cat"},
                                                                {Request::Delete, "Cat"},
                                                                {Request::Change, "Cat"},
                                                                {Request::Insert, ""}};
    EXPECT_EQ(calls, expected);
    // The list is read again after each form, so Dan, stored during the insert, shows up as the
    // fourth row.
    EXPECT_EQ(listed(*window).size(), 4u) << "Dan, added by the form, is listed";
    EXPECT_EQ(window->currentName(), "Cat") << "the highlight stays";

    auto menu = std::unique_ptr<QMenu>(window->keys()->makePopup(window.get()));
    std::vector<std::string> items;
    for (QAction* action : menu->actions()) {
        items.push_back(action->text().toStdString());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"&Insert", "&Change", "&Delete"}));
}

// The search ignores letter case: "B" finds "bob". "Bz" sorts after bob, so it lands on Cat, and
// text past every name lands on the last row.
TEST_F(UsersList, LocatorGoesToTheFirstNameAtOrAfterTheTypedText) {
    addUser("Ann");
    addUser("bob");
    addUser("Cat");
    auto window = makeWindow(recordingForm());
    QTest::keyClicks(window->locator(), "B");
    EXPECT_EQ(window->currentName(), "bob");
    window->locator()->clear();
    QTest::keyClicks(window->locator(), "Bz");
    EXPECT_EQ(window->currentName(), "Cat");
    window->locator()->clear();
    QTest::keyClicks(window->locator(), "zz");
    EXPECT_EQ(window->currentName(), "Cat") << "past the end: the last one";
}

TEST_F(UsersList, ColumnLayoutIsKeptUntilTheDesignChanges) {
    {
        auto window = makeWindow(recordingForm());
        window->list()->setColumnWidth(0, 321);
        // Closing the window stores the column widths. Its scope then ends, so the next window
        // starts fresh.
        window->close();
    }
    IniFile saved("POSITION.INI");
    saved.load();
    // The widths are stored beside the designed layout they were made for, which is how a later
    // design can be recognised.
    EXPECT_EQ(saved.value("BrowseUsers", "SRCF?Browse:1"), "Name,321");
    EXPECT_EQ(saved.value("BrowseUsers", "SRCFOriginal?Browse:1"), UsersWindow::designedLayout());

    // Reloads the settings, so that the next window reads what the first one wrote.
    places.load();
    {
        auto window = makeWindow(recordingForm());
        EXPECT_EQ(window->list()->columnWidth(0), 321);
    }
    // Pretending the stored widths came from a different design makes the window ignore them.
    places.setValue("BrowseUsers", "SRCFOriginal?Browse:1", "Name,999");
    auto window = makeWindow(recordingForm());
    EXPECT_NE(window->list()->columnWidth(0), 321) << "an older design's layout is not applied";
}

TEST_F(UsersList, AddRunsTheRealFormAndListsTheNewUser) {
    addUser("Ann");
    auto window = makeWindow(userFormProcedure(users(), ui, clock, prompt, nullptr));
    bool filled = false;
    // The form runs its own modal loop, so the single-shot timer fires inside that loop, fills the
    // name and clicks OK. filled shows the timer actually ran.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<UpdateUserDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->nameEdit()->setText("Bea");
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        filled = true;
    });
    QTest::mouseClick(window->addButton(), Qt::LeftButton);
    EXPECT_TRUE(filled);
    EXPECT_EQ(listed(*window), (std::vector<std::string>{"Ann", "Bea"}));
    // The real form leaves the Users buffer with no name loaded.
    EXPECT_TRUE(usersField("U_:NAME").empty()) << "the form leaves the Users buffer clear";
}

// After Change, the highlight is on the user just changed, under its new name.
TEST_F(UsersList, TheChangedUserStaysHighlighted) {
    addUser("Ann");
    addUser("Cat");
    addUser("Dan");
    auto window = makeWindow(userFormProcedure(users(), ui, clock, prompt, nullptr));
    // Schedules the rename so that it runs once the change form's modal loop has started.
    auto renameTo = [](const char* name) {
        QTimer::singleShot(0, [name] {
            auto* form = qobject_cast<UpdateUserDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->nameEdit()->setText(name);
            QTest::mouseClick(form->okButton(), Qt::LeftButton);
        });
    };
    ASSERT_TRUE(window->selectName("Cat"));
    renameTo("Zoe");
    QTest::mouseClick(window->changeButton(), Qt::LeftButton);
    // Cat, renamed Zoe, moves to the end in name order, and the highlight follows it.
    EXPECT_EQ(listed(*window), (std::vector<std::string>{"Ann", "Dan", "Zoe"}));
    EXPECT_EQ(window->currentName(), "Zoe");

    ASSERT_TRUE(window->selectName("Dan"));
    // Saving a user under its own name keeps the highlight where it was.
    renameTo("Dan");
    QTest::mouseClick(window->changeButton(), Qt::LeftButton);
    EXPECT_EQ(window->currentName(), "Dan") << "unchanged name";
}

} // namespace
} // namespace vn
