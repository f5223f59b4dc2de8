// The frame's record buttons: the row arithmetic, the Users list moved from the toolbar, and a
// form-like child window that saves before it moves.
#include "frame_fixture.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/frame/ChildWindows.h"
#include "vault/frame/ListHighlight.h"
#include "vault/frame/NavigationButtons.h"
#include "vault/users/UsersWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <cstdio>

namespace vn {
namespace {

// One rowAfterMove call and its expected row. std::nullopt means the move yields no row at all.
struct RowCase {
    RecordMove move;
    int current;
    int rows;
    int page;
    std::optional<int> expected;
};

// With 10 rows and a page of 4: NextPage goes from 3 to 7 and from 7 stops at 9, and PriorPage
// goes from 7 to 3 and from 2 stops at 0. A page of 0 makes NextPage move one row, 3 to 4. With no
// current row (-1), Next and Prior moves land on row 0 and LastPage on row 9. An empty list, and
// Insert in every case, give no row.
TEST(RowAfterMove, MovesStopAtTheEnds) {
    using M = RecordMove;
    const RowCase cases[] = {
        {M::NextRecord, 3, 10, 4, 4},
        {M::NextRecord, 9, 10, 4, 9},
        {M::PriorRecord, 3, 10, 4, 2},
        {M::PriorRecord, 0, 10, 4, 0},
        {M::NextPage, 3, 10, 4, 7},
        {M::NextPage, 7, 10, 4, 9},
        {M::PriorPage, 7, 10, 4, 3},
        {M::PriorPage, 2, 10, 4, 0},
        {M::FirstPage, 6, 10, 4, 0},
        {M::LastPage, 2, 10, 4, 9},
        {M::NextPage, 3, 10, 0, 4},
        {M::NextRecord, -1, 10, 4, 0},
        {M::PriorPage, -1, 10, 4, 0},
        {M::LastPage, -1, 10, 4, 9},
        {M::NextRecord, 0, 1, 4, 0},
        {M::NextRecord, -1, 0, 4, std::nullopt},
        {M::LastPage, -1, 0, 4, std::nullopt},
        {M::Insert, 3, 10, 4, std::nullopt},
    };
    for (const RowCase& c : cases) {
        EXPECT_EQ(rowAfterMove(c.move, c.current, c.rows, c.page), c.expected)
            << "move " << static_cast<int>(c.move) << " from " << c.current << " of " << c.rows
            << ", page " << c.page;
    }
}

// A form-like child window: it saves before it moves and takes only the moves it is given.
class FakeForm : public QWidget, public RecordNavigation {
public:
    // A child window that claims to save before it moves, which is what switches the button tips
    // to "Save changes and go to next record" below.
    explicit FakeForm(std::vector<RecordMove> allowed) : m_allowed(std::move(allowed)) {
        setWindowTitle(QStringLiteral("Form"));
    }
    // Only the moves passed to the constructor count as possible, so the frame should enable just
    // those buttons.
    bool canNavigate(RecordMove move) const override {
        return std::find(m_allowed.begin(), m_allowed.end(), move) != m_allowed.end();
    }
    // Records each move the frame forwards, so a test can check that disabled buttons forward
    // nothing.
    void navigate(RecordMove move) override { moves.push_back(move); }
    bool savesFirst() const override { return true; }
    std::vector<RecordMove> moves;

private:
    std::vector<RecordMove> m_allowed;
};

class FrameNavigation : public test::FrameFolder {
protected:
    MainFrame& open() {
        makeFrame();
        // The Users button runs this opener. The window's request callback records every request,
        // and on Insert it adds "Zz New", so the list really grows by one. ASSERT_TRUE works here
        // because the lambda returns void.
        frame->setUserSetupOpener([this] {
            auto* window = new UsersWindow(users(), db->userRelations(), state->positions,
                                           [this](Request request, const std::string& name) {
                                               calls.emplace_back(request, name);
                                               if (request == Request::Insert)
                                                   addUser("Zz New");
                                               return Response::Completed;
                                           });
            ASSERT_TRUE(window->start());
            openChildWindow(*frame->documentArea(), window, state->positions, "BrowseUsers")
                ->resize(300, 300);
        });
        // The frame is shown before any child window opens, because the buttons follow the active
        // child window of the document area.
        frame->show();
        return *frame;
    }

    // Triggers the Users toolbar action and finds the window as a child of the frame. The result
    // is nullptr if no window opened.
    UsersWindow* openUsers() {
        button("UsersButton")->trigger();
        return frame->findChild<UsersWindow*>();
    }
    FakeForm* openForm(std::vector<RecordMove> allowed) {
        auto* form = new FakeForm(std::move(allowed));
        openChildWindow(*frame->documentArea(), form, state->positions, "Form");
        return form;
    }

    QAction* button(const char* name) {
        return frame->findChild<QAction*>(QString::fromUtf8(name));
    }
    // Returns nullptr when the frame has no NavigationButtons, so a test can fail on an assertion
    // instead of dereferencing null.
    QAction* button(RecordMove move) {
        auto* buttons = frame->findChild<NavigationButtons*>();
        return buttons == nullptr ? nullptr : buttons->action(move);
    }
    // Collects the moves in the order of kMoves, which is why the results can be compared directly
    // with kAll.
    std::vector<RecordMove> enabledMoves() {
        std::vector<RecordMove> enabled;
        for (RecordMove move : NavigationButtons::kMoves) {
            if (button(move)->isEnabled())
                enabled.push_back(move);
        }
        return enabled;
    }
    void addUsers(int count) {
        for (int i = 0; i < count; ++i) {
            char name[16];
            // Two-digit numbering gives names from "User 00" to "User 39" for 40 users, well
            // within the 16-byte buffer.
            std::snprintf(name, sizeof name, "User %02d", i);
            addUser(name);
        }
    }

    std::vector<std::pair<Request, std::string>> calls;
};

const std::vector<RecordMove> kAll(NavigationButtons::kMoves.begin(),
                                   NavigationButtons::kMoves.end());

// With no child window open every button is disabled, and each button still carries its own text.
TEST_F(FrameNavigation, ButtonsAreOffWithoutAListAndCarryTheirNames) {
    open();
    EXPECT_TRUE(enabledMoves().empty());
    const std::pair<RecordMove, const char*> names[] = {
        {RecordMove::FirstPage, "Go to the First Page"},
        {RecordMove::PriorPage, "Go to the Prior Page"},
        {RecordMove::PriorRecord, "Go to the Prior Record"},
        {RecordMove::NextRecord, "Go to the Next Record"},
        {RecordMove::NextPage, "Go to the Next Page"},
        {RecordMove::LastPage, "Go to the Last Page"},
        {RecordMove::Insert, "Insert a new Record"},
    };
    for (const auto& [move, name] : names) {
        ASSERT_NE(button(move), nullptr) << name;
        EXPECT_EQ(button(move)->text(), name);
    }
}

// Trace with 40 users and a visible page of p rows, where 1 < p < 20 so no page move hits an end
// early. NextRecord 0 to 1. NextPage to 1 + p. PriorRecord to p. PriorPage to 0. PriorRecord stays
// at 0. LastPage to 39. NextPage stays at 39. PriorPage to 39 - p. FirstPage back to 0.
TEST_F(FrameNavigation, MovesTheUsersListHighlight) {
    addUsers(40);
    open();
    UsersWindow* list = openUsers();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(enabledMoves(), kAll);
    EXPECT_EQ(button(RecordMove::NextRecord)->statusTip(), "Go to the Next Record");
    const int page = visibleRows(*list->list());
    ASSERT_GT(page, 1) << "the window shows several rows";
    ASSERT_LT(page * 2, 40) << "and fewer than half of them";

    struct Step {
        RecordMove move;
        int row;
    };
    const Step steps[] = {
        {RecordMove::NextRecord, 1},     {RecordMove::NextPage, 1 + page},
        {RecordMove::PriorRecord, page}, {RecordMove::PriorPage, 0},
        {RecordMove::PriorRecord, 0},    {RecordMove::LastPage, 39},
        {RecordMove::NextPage, 39},      {RecordMove::PriorPage, 39 - page},
        {RecordMove::FirstPage, 0},
    };
    for (const Step& step : steps) {
        button(step.move)->trigger();
        const QModelIndex current = list->list()->currentIndex();
        EXPECT_EQ(current.row(), step.row) << "after move " << static_cast<int>(step.move);
    }
    EXPECT_TRUE(calls.empty()) << "moving opens no form";
}

// Insert sends the opener exactly one Insert request with an empty name. The list then shows 3
// users, and LastPage reaches the new one.
TEST_F(FrameNavigation, InsertStartsAnInsertAndTheListShowsTheNewUser) {
    addUsers(2);
    open();
    UsersWindow* list = openUsers();
    ASSERT_NE(list, nullptr);
    button(RecordMove::Insert)->trigger();
    const std::vector<std::pair<Request, std::string>> expected{{Request::Insert, ""}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(list->list()->topLevelItemCount(), 3);
    button(RecordMove::LastPage)->trigger();
    EXPECT_EQ(list->currentName(), "Zz New");
}

// While the form is active, only its two allowed moves are enabled and their tips come from the
// save-first wording. A disabled button forwards nothing, and the list behind keeps row 0. Making
// the list active again enables all moves and restores the plain tips.
TEST_F(FrameNavigation, ButtonsFollowTheCurrentChildWindow) {
    addUsers(3);
    open();
    UsersWindow* list = openUsers();
    ASSERT_NE(list, nullptr);
    FakeForm* form = openForm({RecordMove::NextRecord, RecordMove::Insert});
    EXPECT_EQ(enabledMoves(),
              (std::vector<RecordMove>{RecordMove::NextRecord, RecordMove::Insert}));
    EXPECT_EQ(button(RecordMove::NextRecord)->statusTip(), "Save changes and go to next record");
    EXPECT_EQ(button(RecordMove::NextRecord)->toolTip(), "Save changes and go to next record");
    button(RecordMove::NextRecord)->trigger();
    button(RecordMove::FirstPage)->trigger(); // disabled: nothing happens
    EXPECT_EQ(form->moves, std::vector<RecordMove>{RecordMove::NextRecord});
    EXPECT_EQ(list->list()->currentIndex().row(), 0) << "the list behind did not move";

    auto* listWindow = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    ASSERT_NE(listWindow, nullptr);
    frame->documentArea()->setActiveSubWindow(listWindow);
    EXPECT_EQ(enabledMoves(), kAll);
    EXPECT_EQ(button(RecordMove::NextRecord)->statusTip(), "Go to the Next Record");

    listWindow->close();
    form->parentWidget()->close();
    // Flushes pending deferred deletions so the windows closed above are gone before the buttons
    // are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(enabledMoves().empty()) << "no child window left";
}

// The Options window opens as a child window but offers no record moves, so all buttons stay off.
TEST_F(FrameNavigation, AChildWindowThatIsNoListLeavesThemOff) {
    open();
    button("Options")->trigger();
    ASSERT_NE(frame->documentArea()->currentSubWindow(), nullptr);
    EXPECT_TRUE(enabledMoves().empty());
}

} // namespace
} // namespace vn
