// The monitor window: its tray states, popup menus, timer, and the send and clipboard buttons.
#include "monitor/MonitorListModel.h"
#include "monitor/MonitorOptionsDialog.h"
#include "monitor/MonitorSettings.h"
#include "monitor_fixture.h"
#include "send/monitor/MonitorProgramQueue.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

namespace vn {
namespace {

// Every test starts with Alice, who has no password, so she is current once startWindow runs, and
// the list and queue hold only her entries.
class MonitorWindowTest : public test::MonitorFolder {
protected:
    void SetUp() override {
        MonitorFolder::SetUp();
        addUser("Alice");
    }

    // The popup items' texts in menu order; separators appear as "-".
    std::vector<std::string> popupTexts() {
        std::vector<std::string> texts;
        for (const PopupItem& item : window->popupItems())
            texts.push_back(item.text);
        return texts;
    }

    // The trigger of the menu item with the text, as a click on it does.
    void pick(const std::string& text) {
        // makePopup gets no parent, so the unique_ptr owns the menu and deletes it on return;
        // processEvents lets queued work from the trigger run before the caller checks.
        std::unique_ptr<QMenu> menu(window->makePopup(nullptr));
        for (QAction* action : menu->actions())
            if (action->text().toStdString() == text) {
                action->trigger();
                QCoreApplication::processEvents();
                return;
            }
        // Reached only when no action has exactly this text, mnemonic ampersand included.
        ADD_FAILURE() << "no item " << text;
    }

    void setPreset(const char* preset) {
        // findText gives -1 for an unknown text, which leaves the box with no current item.
        window->presetBox()->setCurrentIndex(window->presetBox()->findText(preset));
    }
};

// Bob's entry is left out: the list shows only the current user's entries, here two rows.
TEST_F(MonitorWindowTest, TheWindowListsTheUsersEntriesWithTheMonitorFlagAsAPicture) {
    storeEntry("Alice", {.service = "Bank", .program = "bank-app"});
    storeEntry("Alice", {.service = "Mail", .windowTitle = "Mail", .monitor = true});
    storeEntry("Bob", {.service = "Other"});
    MonitorWindow& w = startWindow();
    EXPECT_EQ(w.windowTitle(), "Varnolt Monitor");
    MonitorListModel& model = *w.model();
    QStringList headings;
    for (int column = 0; column < model.columnCount(); ++column)
        headings << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headings, QStringList({"!", "Service", "Name", "URL", "Notes", "Expiry Date",
                                     "Last Change Date", "Filename"}));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, MonitorListModel::Service), Qt::DisplayRole), "Bank");
    EXPECT_EQ(model.data(model.index(0, MonitorListModel::FileName), Qt::DisplayRole), "bank-app");
    // The flag column shows a picture rather than text; the two rows' pictures are compared as
    // 16-pixel images, so the check passes on any difference in what is drawn.
    const QIcon off =
        model.data(model.index(0, MonitorListModel::Flag), Qt::DecorationRole).value<QIcon>();
    const QIcon on =
        model.data(model.index(1, MonitorListModel::Flag), Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(on.isNull());
    EXPECT_NE(off.pixmap(16).toImage(), on.pixmap(16).toImage());
    // Buttons are looked up by their exact text, mnemonic ampersands included.
    for (const char* text : {"Select &User", "&Tools", "Start UR&L", "&Add", "&Edit", "&Options",
                             "&Send", "&Clipboard"}) {
        QPushButton* b = w.button(text);
        ASSERT_NE(b, nullptr) << text;
        EXPECT_EQ(b->text().toStdString(), text);
    }
    QStringList presets;
    for (int i = 0; i < w.presetBox()->count(); ++i)
        presets << w.presetBox()->itemText(i);
    EXPECT_EQ(presets,
              QStringList({"Preset", "Password", "Name", "URL", "Service", "Notes", "More Notes"}));
    // "Preset" is the first item and is current at start.
    EXPECT_EQ(w.presetBox()->currentText(), "Preset");
}

TEST_F(MonitorWindowTest, WithoutANotificationAreaTheWindowStaysMinimisedInTheTaskBar) {
    // The fake tray reports no notification area, so the window cannot hide in it and is shown
    // minimised instead.
    tray.available = false;
    MonitorWindow& w = startWindow();
    EXPECT_FALSE(w.inTray());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    // adds counts attempts to show the tray icon; start-up made one.
    EXPECT_EQ(tray.adds, 1);
    // A send's trip to the tray tries again and keeps the window where it can be found.
    w.goToTray();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.inTray());
}

TEST_F(MonitorWindowTest, RestoreShowsTheWindowAndMinimisingSendsItBackToTheTray) {
    MonitorWindow& w = startWindow();
    ASSERT_TRUE(w.inTray());
    // Hidden, not minimised: a window manager shows a window that is mapped while marked
    // minimised as minimised again.
    EXPECT_FALSE(w.isMinimized());
    // The fake tray's double click stands for the person restoring the window from the icon.
    tray.onDoubleClick();
    EXPECT_FALSE(w.inTray());
    EXPECT_FALSE(tray.shown);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    // Minimising becomes a trip to the tray; processEvents delivers the window state change that
    // triggers it.
    w.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.inTray());
    EXPECT_TRUE(tray.shown);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    // A send's trip to the tray while the window is there leaves it hidden.
    w.goToTray();
    EXPECT_FALSE(w.isVisible());
    // Two adds: one at start-up and one on minimising; goToTray while the window is already in the
    // tray adds none.
    EXPECT_EQ(tray.adds, 2);
    tray.onDoubleClick();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
}

// The three situations are: in the tray, in the tray with the question on every restore, and
// restored.
TEST_F(MonitorWindowTest, ThePopupMenusOfTheThreeSituations) {
    MonitorWindow& w = startWindow();
    ASSERT_TRUE(w.inTray());
    EXPECT_EQ(popupTexts(),
              (std::vector<std::string>{"&Turn Monitor Off", "&Refresh", "-", "Restore", "-",
                                        "&Preferences", "&About", "&Exit Varnolt Monitor"}));
    pick("&Turn Monitor Off");
    EXPECT_FALSE(w.queue().monitorOn());
    // The first item switches between Off and On with the monitor's state.
    EXPECT_EQ(popupTexts()[0], "&Turn Monitor On");

    // Set directly on the state and then put back, so the later picks see the usual tray menu.
    state->settings.askOnRestore = true;
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{"Restore", "-", "&About", "&Exit"}));
    state->settings.askOnRestore = false;

    pick("Restore");
    EXPECT_FALSE(w.inTray());
    // Once the window is restored, the menu has no Restore or Preferences item and the exit item
    // loses the program name.
    EXPECT_EQ(popupTexts(),
              (std::vector<std::string>{"&Turn Monitor On", "&Refresh", "-", "&About", "&Exit"}));
    pick("&Turn Monitor On");
    EXPECT_TRUE(w.queue().monitorOn());
    EXPECT_EQ(popupTexts()[0], "&Turn Monitor Off");

    // Separators do not count: each item's choice is its own.
    const bool about = withModal(
        [](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), "About");
            const auto labels = modal->findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
                return label->text() == "Varnolt Monitor";
            }));
            auto* ok = modal->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "&OK");
            ok->click();
        },
        [&] { pick("&About"); });
    EXPECT_TRUE(about);

    bool closed = false;
    // Connected before the pick so the signal from Exit is seen; processEvents lets any queued
    // part of the close run.
    QObject::connect(&w, &MonitorWindow::closed, [&] { closed = true; });
    pick("&Exit");
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
}

TEST_F(MonitorWindowTest, TheTrayVariantsPreferencesOpenTheOptionsAndRefreshReloadsTheQueue) {
    const std::int64_t id = storeEntry("Alice", {.windowTitle = "Mail", .monitor = true});
    MonitorWindow& w = startWindow();
    ASSERT_EQ(w.queue().queue().size(), 1u);
    // The queue is emptied directly, so only the refresh can bring the stored entry back.
    w.queue().queue().clear();
    pick("&Refresh");
    EXPECT_EQ(w.queue().queue().size(), 1u);
    EXPECT_TRUE(w.inTray());
    (void)id;

    // Preferences opens the options dialog modally; the handler only checks the dialog's type and
    // closes it.
    const bool options = withModal(
        [](QWidget* modal) {
            EXPECT_NE(qobject_cast<MonitorOptionsDialog*>(modal), nullptr);
            modal->close();
        },
        [&] { pick("&Preferences"); });
    EXPECT_TRUE(options);
}

TEST_F(MonitorWindowTest, TheTimerAnimatesTheTrayWhileEntriesAreWatchedAndStopsWhenSwitchedOff) {
    storeEntry("Alice",
               {.windowTitle = "Mail", .sendText = "[Name]", .doNotRepeat = 30, .monitor = true});
    MonitorWindow& w = startWindow();
    ASSERT_TRUE(w.inTray());
    // Before any tick the tray shows the resting picture.
    EXPECT_EQ(w.trayPicture(), "orb");
    // Each tick moves one frame: up from bar1 to bar5, back down to bar1, then up again.
    const char* frames[] = {"bar1", "bar2", "bar3", "bar4", "bar5",
                            "bar4", "bar3", "bar2", "bar1", "bar2"};
    for (const char* frame : frames) {
        w.runTimer();
        EXPECT_EQ(w.trayPicture(), frame);
    }

    // Switched off: no pass and no animation until it is switched on again.
    pick("&Turn Monitor Off");
    // The frame is noted so the check after three ticks shows the animation stood still.
    const int frame = w.animationFrame();
    // The watched window is focused while the monitor is off, so a pass would have typed into it.
    const WindowHandle mail = desktop.addWindow("Mail");
    desktop.focus(mail);
    for (int i = 0; i < 3; ++i)
        w.runTimer();
    EXPECT_EQ(w.animationFrame(), frame);
    EXPECT_EQ(w.trayPicture(), "orb");
    EXPECT_EQ(desktop.window(mail).received, "");
    pick("&Turn Monitor On");
    w.runTimer();
    // The first tick after switching on types the entry's [Name], which is "bob" for the fixture's
    // entry.
    EXPECT_EQ(desktop.window(mail).received, "bob");
    EXPECT_NE(w.animationFrame(), frame);

    // With the question on every restore the pictures are the red ones.
    ASSERT_EQ(w.queue().queue().size(), 1u); // typed, and watched again in 30 s
    // Set directly on the state: the next tick draws from the rbar frames, and once the queue is
    // empty the tray shows the picture named red.
    state->settings.askOnRestore = true;
    w.runTimer();
    EXPECT_TRUE(w.trayPicture().startsWith("rbar"));
    w.queue().queue().clear();
    w.runTimer();
    EXPECT_EQ(w.trayPicture(), "red");
}

TEST_F(MonitorWindowTest, TheTrayGoesBackToTheOrbWhenTheQueueEmpties) {
    storeEntry("Alice", {.windowTitle = "Mail", .sendText = "[Name]", .monitor = true});
    MonitorWindow& w = startWindow();
    // With one queued entry the first tick shows bar1; an empty queue on the next tick brings back
    // the orb without finishing the cycle.
    w.runTimer();
    EXPECT_EQ(w.trayPicture(), "bar1");
    w.queue().queue().clear();
    w.runTimer();
    EXPECT_EQ(w.trayPicture(), "orb");
}

TEST_F(MonitorWindowTest, ThePeriodicRefreshRaisesTheSendIntervalTo25) {
    MonitorWindow& w = startWindow();
    // Written after start-up, so the window sees these settings only when its periodic refresh
    // reads them again.
    setSetting("VN_GD", 21);
    setSetting("VN_BS", 0);
    setSetting("VN_ASK", 1);
    EXPECT_EQ(state->settings.sendInterval, 25); // stored by the vault's start-up
    // Fifty ticks are not yet enough: askOnRestore stays false until the 51st tick, when the
    // stored VN_ASK is read.
    for (int tick = 0; tick < 50; ++tick)
        w.runTimer();
    EXPECT_FALSE(state->settings.askOnRestore);
    w.runTimer();
    // After the refresh a stored interval of 21 still reads 25, while a stored 30 is taken as it
    // is at the next refresh within 51 ticks.
    EXPECT_EQ(state->settings.sendInterval, 25);
    EXPECT_EQ(state->settings.groupSize, 7);
    EXPECT_TRUE(state->settings.askOnRestore);
    setSetting("VN_GD", 30);
    for (int tick = 0; tick < 51; ++tick)
        w.runTimer();
    EXPECT_EQ(state->settings.sendInterval, 30);
}

TEST_F(MonitorWindowTest, SendWithAPresetTypesTheFieldAboutOneSecondLater) {
    storeEntry("Alice", {.name = "bob", .sendText = "[Password]", .secondsToWait = 10});
    MonitorWindow& w = startWindow();
    const WindowHandle editor = desktop.addWindow("Editor");
    desktop.focus(editor);
    tray.onDoubleClick();
    ASSERT_FALSE(w.inTray());
    setPreset("Name");
    // With a preset, Send queues that field alone and puts the window back in the tray.
    w.button("&Send")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.inTray());
    const std::vector<SendQueueEntry> queued = w.queue().queue().entries();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].pushText.str(), "bob");
    EXPECT_TRUE(queued[0].immediate);
    // The entry's ten seconds to wait are not used with a preset: the send waits 100 clock units,
    // about one second, whereas 3 seconds in the next test give 300.
    EXPECT_EQ(queued[0].dontCheckBefore, clock.now() + 100);

    // A tick before the wait has passed types nothing; after clock.advance(100) the next tick
    // types, and the entry leaves the queue.
    w.runTimer();
    EXPECT_EQ(desktop.window(editor).received, "");
    clock.advance(100);
    w.runTimer();
    EXPECT_EQ(desktop.window(editor).received, "bob");
    EXPECT_TRUE(w.queue().queue().empty());
}

TEST_F(MonitorWindowTest, SendWithoutAPresetUsesTheEntrysTextSecondsAndProgram) {
    storeEntry("Alice", {.windowTitle = "Bank", .secondsToWait = 3, .program = "bank-app"});
    MonitorWindow& w = startWindow();
    tray.onDoubleClick();
    w.button("&Send")->click();
    const std::vector<SendQueueEntry> queued = w.queue().queue().entries();
    ASSERT_EQ(queued.size(), 1u);
    // Without a preset the entry's own send text is queued, with the name and password that the
    // fixture's defaults supply, and so is its window title to watch.
    EXPECT_EQ(queued[0].pushText.str(), "bob[Tab]x1[Enter]");
    EXPECT_EQ(queued[0].windowTitle, "Bank");
    // secondsToWait 3 becomes 300 clock units, a hundred per second.
    EXPECT_EQ(queued[0].dontCheckBefore, clock.now() + 300);
    // The program could not be started: the person is told, and the send goes ahead.
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.last().title, "Critical Error Message");
}

TEST_F(MonitorWindowTest, ClipboardTakesThePresetsField) {
    storeEntry("Alice", {.name = "bob", .password = "x1"});
    MonitorWindow& w = startWindow();
    tray.onDoubleClick();
    // With no preset chosen the password is copied, as with the Password preset; Service gives the
    // fixture's default service.
    const std::pair<const char*, const char*> cases[] = {
        {"Preset", "x1"}, {"Password", "x1"}, {"Name", "bob"}, {"Service", "Bank"}};
    for (const auto& [preset, expected] : cases) {
        setPreset(preset);
        w.button("&Clipboard")->click();
        EXPECT_EQ(clipboard.contents, expected) << preset;
    }
}

TEST_F(MonitorWindowTest, StartUrlOpensTheEntrysUrlWithTheDesktopOpener) {
    storeEntry("Alice", {.url = "https://bank.example/"});
    MonitorWindow& w = startWindow();
    tray.onDoubleClick();
    w.button("Start UR&L")->click();
    // shell is the fixture's fake opener and records each address it is given.
    EXPECT_EQ(shell.opened, std::vector<std::string>{"https://bank.example/"});
    // A failure to open is not reported.
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(MonitorWindowTest, AddAndEditRunTheMonitorFormThenReloadTheQueue) {
    MonitorWindow& w = startWindow();
    tray.onDoubleClick();
    std::vector<Request> requests;
    // The procedure stands in for the entry form: on Insert it stores what the form would save,
    // and it reports every request as completed.
    w.setFormProcedure([&](Request request, QWidget*) {
        requests.push_back(request);
        if (request == Request::Insert) {
            // What the form saves: a watched entry of the current user.
            EXPECT_EQ(usersField("U_:NAME"), "Alice");
            storeEntry("Alice", {.windowTitle = "Mail", .monitor = true});
        }
        return Response::Completed;
    });
    w.button("&Add")->click();
    // After the form returns, the queue and the list are reloaded from storage, so the new watched
    // entry shows in both.
    EXPECT_EQ(w.queue().queue().size(), 1u);
    EXPECT_EQ(w.model()->rowCount(), 1);
    w.button("&Edit")->click();
    // Add asks the form to insert and Edit asks it to change, in that order.
    EXPECT_EQ(requests, (std::vector<Request>{Request::Insert, Request::Change}));
}

TEST_F(MonitorWindowTest, ClosingRemovesTheTrayIconAndSavesTheListLayout) {
    MonitorWindow& w = startWindow();
    ASSERT_TRUE(tray.shown);
    // The width is set before closing so that the saved layout can be checked.
    w.list()->setColumnWidth(MonitorListModel::Service, 222);
    w.close();
    EXPECT_FALSE(tray.shown);
    EXPECT_FALSE(w.inTray());
    IniFile saved("VNMON.INI");
    ASSERT_TRUE(saved.load());
    // Widths begins with the flag column's 26, then the Service column's 222, separated by commas.
    EXPECT_EQ(saved.value("MonitorList", "Widths").substr(0, 7), "26,222,");
    // Only the owner's read and write bits may be set on the saved file; masking with perms::all
    // drops any other status bits.
    EXPECT_EQ(std::filesystem::status("VNMON.INI").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A new window reads the saved file and restores the Service column's width.
    window.reset();
    MonitorWindow& again = startWindow();
    EXPECT_EQ(again.list()->columnWidth(MonitorListModel::Service), 222);
}

} // namespace
} // namespace vn
