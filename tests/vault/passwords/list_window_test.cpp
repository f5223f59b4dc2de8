// The password list window on a real data folder: enabling, actions on the highlighted entry,
// the send it queues, the remembered tab, and choosing users.
#include "list_fixture.h"
#include "send/monitor/VaultMonitor.h"
#include "vault/passwords/ClipboardDisplay.h"
#include "vault/passwords/PasswordListModel.h"
#include "vault/passwords/PasswordListOpener.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace vn::test {
namespace {

// Two users are added, so that choosing another user has somewhere to go.
class ListWindowTest : public ListFolder {
protected:
    void SetUp() override {
        ListFolder::SetUp();
        addUser("Anne");
        addUser("Bob");
    }

    // Builds a fresh popup menu, deleted by the unique_ptr, and maps each action's text, ampersand
    // included, to whether it is enabled; callers use at(), so a missing item fails the test.
    std::map<std::string, bool> popupEnabled() {
        std::unique_ptr<QMenu> menu(list->makePopup(nullptr));
        std::map<std::string, bool> items;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                items[action->text().toStdString()] = action->isEnabled();
            }
        }
        return items;
    }

    // Whether the "Critical Error Message" for the program was shown.
    bool criticalShown(const std::string& program) const {
        for (const auto& shown : ui.shown()) {
            if (shown.title == "Critical Error Message" &&
                shown.text == "EXE, Batch File or PIF File Not Found:" + program +
                                  "\nPlease notify technical support immediately!") {
                return true;
            }
        }
        return false;
    }

    // Makes each case's service unique, since every case stores another entry for Anne in the same
    // folder.
    int m_sends = 0;
};

// With no rows, every action that needs a highlighted entry is disabled, while Add, Set User and
// Filter Clipboard stay enabled; storing an entry and refreshing enables Send and Display All.
TEST_F(ListWindowTest, AnEmptyListDisablesTheActionsOnAnEntry) {
    PasswordListWindow& window = openList("Anne");
    EXPECT_EQ(window.windowTitle().toStdString(), "Passwords - Anne");
    EXPECT_EQ(window.model()->rowCount(), 0);
    for (const char* text : {"Start URL", "Send", "Cop&y", "&Change", "&Delete", "&Password"}) {
        ASSERT_NE(window.button(text), nullptr) << text;
        EXPECT_FALSE(window.button(text)->isEnabled()) << text;
    }
    EXPECT_TRUE(window.button("&Add")->isEnabled());
    EXPECT_TRUE(window.button("Set User")->isEnabled());
    const auto items = popupEnabled();
    EXPECT_FALSE(items.at("Start URL"));
    EXPECT_FALSE(items.at("Send"));
    EXPECT_FALSE(items.at("Display All"));
    EXPECT_FALSE(items.at("Cop&y"));
    EXPECT_TRUE(items.at("Filter Clipboard"));
    EXPECT_TRUE(items.at("Set User"));

    storeAccount("Anne", {"mail", "anne"});
    window.refresh();
    EXPECT_TRUE(window.button("Send")->isEnabled());
    EXPECT_TRUE(popupEnabled().at("Display All"));
}

// The program field decides what Send tries. Empty or "n/a" starts nothing, and other text is run.
// If the run fails, the text goes to the document opener only when it names an existing file. The
// critical message appears when neither way succeeds. The send text "[Name][Tab][Password]"
// expands to "anne[Tab]s3cret".
TEST_F(ListWindowTest, SendQueuesTheExpandedEntryAndStartsItsProgram) {
    const std::string document = (std::filesystem::current_path() / "notes.txt").string();
    // Creates the file, so the cases that name it find it on disk.
    std::ofstream(document) << "notes";
    struct Case {
        std::string program;
        bool programStarts;
        bool documentOpens;
        std::vector<std::string> started;
        std::vector<std::string> opened;
        bool critical;
    };
    const Case cases[] = {
        {"", true, true, {}, {}, false},
        {"n/a", true, true, {}, {}, false},
        {"mytool --fast", true, true, {"mytool --fast"}, {}, false},
        {"missing-tool", false, false, {"missing-tool"}, {}, true},
        // The desktop's opener would take any text; a file that is not there is not opened.
        {"missing-tool", false, true, {"missing-tool"}, {}, true},
        {document, false, true, {document}, {document}, false},
        {document, false, false, {document}, {document}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Resets every recorder before each case, so the expectations see only this case's calls.
        frame->monitor().queue().clear();
        recordingShell.programs.clear();
        recordingShell.documents.clear();
        recordingShell.openerFailed = {};
        recordingShell.programStarts = c.programStarts;
        recordingShell.documentOpens = c.documentOpens;
        ui.clearShown();
        // For example, the third case gives "svc3mytool --fast"; only the first 20 characters of
        // the program are used.
        const std::string service = "svc" + std::to_string(++m_sends) + c.program.substr(0, 20);
        Account account{service, "anne", "s3cret", 0, 0, "", c.program, "[Name][Tab][Password]"};
        const std::int64_t id = storeAccount("Anne", account);
        PasswordListWindow& window = openList("Anne");
        ASSERT_TRUE(window.selectId(id));
        window.send();

        EXPECT_EQ(recordingShell.programs, c.started);
        EXPECT_EQ(recordingShell.documents, c.opened);
        EXPECT_EQ(criticalShown(c.program), c.critical);
        // The send goes ahead whatever happened to the program.
        const auto queued = frame->monitor().queue().entries();
        ASSERT_EQ(queued.size(), 1U);
        EXPECT_EQ(queued[0].pushText.str(), "anne[Tab]s3cret");
        EXPECT_TRUE(queued[0].immediate);
        // No plain password is left in the shared record buffer.
        const RecordBuffer& r = db->passwords().record();
        EXPECT_EQ(std::string(r.bytes(r.field("P_:PASSWORD"))).find("s3cret"), std::string::npos);
        // Closes this case's window before the next case opens another.
        list.reset();
    }
}

// The document goes to the opener together with a failure callback. The critical message waits for
// that callback, and the send queued before it stays in the queue.
TEST_F(ListWindowTest, AnOpenerThatFailsAfterTheSendIsReportedThen) {
    const std::string document = (std::filesystem::current_path() / "report.pdf").string();
    std::ofstream(document) << "%PDF";
    recordingShell.programStarts = false;
    const std::int64_t id =
        storeAccount("Anne", {"Reports", "anne", "pw", 0, 0, "", document, "[Name]"});
    PasswordListWindow& window = openList("Anne");
    ASSERT_TRUE(window.selectId(id));
    window.send();
    EXPECT_FALSE(criticalShown(document)); // handed over; the opener has not answered yet
    ASSERT_TRUE(recordingShell.openerFailed);
    recordingShell.openerFailed(); // it could not open the file
    EXPECT_TRUE(criticalShown(document));
    EXPECT_EQ(ui.last().icon, Icon::Hand);
    EXPECT_EQ(frame->monitor().queue().size(), 1U);
}

// Each copy puts the whole field on the clipboard, including the blank inside the password; Start
// URL hands the URL to the shell's document opener.
TEST_F(ListWindowTest, CopyButtonsPutTheWholeFieldOnTheClipboard) {
    const std::int64_t id = storeAccount(
        "Anne", {"mail", "anne@example.org", "pa55 word", 0, 0, "https://mail.example"});
    PasswordListWindow& window = openList("Anne");
    ASSERT_TRUE(window.selectId(id));
    window.copyField(PasswordListWindow::Field::Name);
    EXPECT_EQ(clipboard.contents, "anne@example.org");
    window.copyField(PasswordListWindow::Field::Url);
    EXPECT_EQ(clipboard.contents, "https://mail.example");
    window.copyField(PasswordListWindow::Field::Password);
    EXPECT_EQ(clipboard.contents, "pa55 word");
    window.startUrl();
    EXPECT_EQ(recordingShell.documents, std::vector<std::string>{"https://mail.example"});
}

// The form procedure records the request and the service of the record it is given to copy, and it
// returns Cancelled. clock.set supplies the time 4512345 that the copy name appends.
TEST_F(ListWindowTest, CopyStartsTheFormWithTheEntryUnderANewService) {
    const std::int64_t id = storeAccount("Anne", {"Copy of Mail", "anne", "pw"});
    clock.set(clock.today(), 4512345);
    PasswordListWindow& window = openList("Anne");
    std::string seenService;
    Request seenRequest = Request::Select;
    window.setFormProcedure([&](Request request, const RecordBuffer* copyOf, QWidget*) {
        seenRequest = request;
        if (copyOf != nullptr) {
            seenService = std::string(copyOf->text(copyOf->field("P_:SERVICE")));
        }
        return Response::Cancelled;
    });
    ASSERT_TRUE(window.selectId(id));
    window.copyEntry();
    EXPECT_EQ(seenRequest, Request::Insert);
    EXPECT_EQ(seenService, "Copy of Copy of Mail 4512345");
}

// The result keeps one blank between a and b and drops the tab and both brackets.
TEST_F(ListWindowTest, FilterClipboardKeepsPlainCharacters) {
    PasswordListWindow& window = openList("Anne");
    clipboard.contents = "a  b\tc[d]";
    window.filterClipboard();
    EXPECT_EQ(clipboard.contents, "a bcd");
}

// The field shows the clipboard as it is, trailing blanks included, while the tooltip drops them
// after a CRLF. The echo mode follows settings.hideClipboard on each refresh.
TEST_F(ListWindowTest, TheClipboardDisplayFollowsTheClipboardAndMasks) {
    PasswordListWindow& window = openList("Anne");
    clipboard.contents = "hello   ";
    window.clipboardDisplay()->refresh();
    EXPECT_EQ(window.clipboardDisplay()->text().toStdString(), "hello   ");
    EXPECT_EQ(window.clipboardDisplay()->toolTip().toStdString(), "Clipboard contains:\r\nhello");
    EXPECT_EQ(window.clipboardDisplay()->echoMode(), QLineEdit::Normal);
    // The Options window changes the setting while the list is open.
    state->settings.hideClipboard = true;
    window.clipboardDisplay()->refresh();
    EXPECT_EQ(window.clipboardDisplay()->echoMode(), QLineEdit::Password);
}

// Tab index 4 is Expired. Closing the list writes its one-based number 5 to POSITION.INI, and the
// next list reads it back. An expiry of today keeps the entry in that tab.
TEST_F(ListWindowTest, ReopeningShowsTheTabLastUsed) {
    storeAccount("Anne", {"mail", "anne", "pw", clock.today()});
    PasswordListWindow& first = openList("Anne");
    EXPECT_EQ(first.tab(), PasswordListTab::Service);
    first.tabs()->setCurrentIndex(4);
    EXPECT_EQ(first.tab(), PasswordListTab::Expired);
    EXPECT_EQ(first.model()->rowCount(), 1);
    list.reset();
    EXPECT_EQ(IniFile::read("POSITION.INI", "Settings", "BrowsePasswords"), "5");
    PasswordListWindow& second = openList("Anne");
    EXPECT_EQ(second.tab(), PasswordListTab::Expired);
    EXPECT_EQ(second.tabs()->currentIndex(), 4);
}

// Opening the list registers Anne with the monitor; destroying it leaves her entry marked Closed
// instead of removing it.
TEST_F(ListWindowTest, TheMonitorKnowsWhoseListsAreOpen) {
    openList("Anne");
    EXPECT_EQ(frame->monitor().openLists().users(), std::vector<std::string>{"Anne"});
    list.reset();
    const auto entries = frame->monitor().openLists().entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].status, OpenListRegister::Status::Closed);
}

// A letter selects the first service that starts with it, whatever the case: "b" finds "Beta"
// before "bravo", Shift+C finds "charlie", and "z", with no match, leaves the selection where it
// was.
TEST_F(ListWindowTest, TheStepLocatorFindsTheFirstEntryOfALetter) {
    for (const char* service : {"alpha", "Beta", "bravo", "charlie"}) {
        storeAccount("Anne", {service, "n"});
    }
    PasswordListWindow& window = openList("Anne");
    QTest::keyClick(window.list(), Qt::Key_B);
    EXPECT_EQ(window.model()->row(window.list()->currentIndex().row())->service, "Beta");
    QTest::keyClick(window.list(), Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(window.model()->row(window.list()->currentIndex().row())->service, "charlie");
    QTest::keyClick(window.list(), Qt::Key_Z);
    EXPECT_EQ(window.model()->row(window.list()->currentIndex().row())->service, "charlie");
}

// In the URL order "Zeta" sorts first, but the locator does not stop there: "a" reaches
// "alpha.example".
TEST_F(ListWindowTest, TheUrlLocatorSearchesPastCapitalsThatSortFirst) {
    // The URL order keeps letter case: "Zeta" comes before "alpha".
    storeAccount("Anne", {"one", "n", "", 0, 0, "Zeta.example"});
    storeAccount("Anne", {"two", "n", "", 0, 0, "alpha.example"});
    PasswordListWindow& window = openList("Anne");
    window.selectTab(PasswordListTab::Url);
    QTest::keyClick(window.list(), Qt::Key_A);
    EXPECT_EQ(window.model()->row(window.list()->currentIndex().row())->service, "two");
}

// While the list is empty, Insert and Delete do nothing. With one row, Insert, Ctrl+Return and
// Delete reach the form as Insert, Change and Delete, in that order.
TEST_F(ListWindowTest, KeysRunTheFormOnlyWhileTheListHoldsRows) {
    PasswordListWindow& window = openList("Anne");
    std::vector<Request> requests;
    window.setFormProcedure([&](Request request, const RecordBuffer*, QWidget*) {
        requests.push_back(request);
        return Response::Cancelled;
    });
    QTest::keyClick(window.list(), Qt::Key_Insert);
    QTest::keyClick(window.list(), Qt::Key_Delete);
    EXPECT_TRUE(requests.empty());
    storeAccount("Anne", {"mail", "n"});
    window.refresh();
    QTest::keyClick(window.list(), Qt::Key_Insert);
    QTest::keyClick(window.list(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(window.list(), Qt::Key_Delete);
    EXPECT_EQ(requests, (std::vector<Request>{Request::Insert, Request::Change, Request::Delete}));
}

TEST_F(ListWindowTest, SetUserSwitchesOrClosesWhenTheUserVanished) {
    storeAccount("Bob", {"bobs-mail", "bob"});
    PasswordListWindow& window = openList("Anne");
    // The chooser writes the chosen name into its argument and returns true to accept it.
    window.setUserChooser([](std::string& name) {
        name = "Bob";
        return true;
    });
    window.setUser();
    EXPECT_EQ(window.windowTitle().toStdString(), "Passwords - Bob");
    EXPECT_EQ(shownServices(), std::vector<std::string>{"bobs-mail"});
    // Anne's entries leave the monitor, Bob's come in.
    const auto entries = frame->monitor().openLists().entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].user, "Anne");
    EXPECT_EQ(entries[0].status, OpenListRegister::Status::Closed);
    EXPECT_EQ(entries[1].user, "Bob");
    EXPECT_EQ(entries[1].status, OpenListRegister::Status::Added);

    // A cancelled choice keeps Bob while he exists, and closes the list once he is gone.
    window.setUserChooser([](std::string&) { return false; });
    QSignalSpy closing(&window, &PasswordListWindow::closeRequested);
    users().record().clear();
    users().record().setText(users().record().field("U_:NAME"), "Bob");
    // Bob still exists, so the cancelled choice keeps the list open and no close is requested.
    window.setUser();
    EXPECT_EQ(closing.count(), 0);
    FileManager& u = users();
    u.record().clear();
    u.record().setText(u.record().field("U_:NAME"), "Bob");
    // Fetches Bob by key and removes him, so the next cancelled choice finds no user and the
    // window emits closeRequested.
    ASSERT_EQ(u.fetch(usersTable().description->keyIndex("U_:KEYNAME"), true), FileLevel::Ok);
    ASSERT_EQ(u.remove({}), FileLevel::Ok);
    window.setUser();
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(ListWindowTest, TheUserButtonsOpenOnlyExistingUsers) {
    QMdiArea area;
    // Index 2 asks for a third user, which the two users from SetUp do not cover, so no window is
    // opened.
    EXPECT_EQ(openPasswordList(*services, &area, 2), nullptr); // "User #3" with two users
    QMdiSubWindow* second = openPasswordList(*services, &area, 1);
    ASSERT_NE(second, nullptr);
    // rfind at position 0 checks that the title starts with "Passwords - ".
    EXPECT_EQ(second->windowTitle().toStdString().rfind("Passwords - ", 0), 0U);
    second->close();
}

} // namespace
} // namespace vn::test
