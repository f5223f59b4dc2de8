/*
 * Builds the vault's main window and runs it. The constructor creates the send port, the password
 * entry source, the monitor and the timer duties in that order, because each takes the ones before
 * it, and only then builds the menus, toolbar and status bar. A one-second timer drives
 * runTimerDuties, which fills the three status zones, keeps the indicator in step with the monitor
 * and can open the close-down countdown. The monitor's notices come back through Notices as queued
 * calls. Password list, user setup and report items stay disabled until their openers are plugged
 * in through the setters.
 */
#include "vault/MainFrame.h"

#include "framework/files/FileManager.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Clock.h"
#include "framework/ui/WindowPlaces.h"
#include "reports/ReportKinds.h"
#include "send/monitor/DesktopSendPort.h"
#include "send/monitor/VaultMonitor.h"
#include "vault/VaultState.h"
#include "vault/exchange/ExchangeWindows.h"
#include "vault/backup/BackupLaunch.h"
#include "vault/fileencryption/DecryptionWizard.h"
#include "vault/fileencryption/EncryptionWizard.h"
#include "vault/frame/ActivityFilter.h"
#include "vault/frame/ChildWindows.h"
#include "vault/frame/ClipboardFilter.h"
#include "vault/frame/CloseDownWindow.h"
#include "vault/frame/FramePictures.h"
#include "vault/frame/FrameTimerDuties.h"
#include "vault/frame/NavigationButtons.h"
#include "vault/frame/OwnWindows.h"
#include "vault/frame/PasswordMonitorSource.h"
#include "vault/frame/RecordNavigation.h"
#include "vault/frame/SplashWindow.h"
#include "vault/help/HelpTopics.h"
#include "vault/options/OptionsWindow.h"
#include "vault/sync/SynchronizeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vn {
namespace {

// This is the timer interval in milliseconds, so runTimerDuties runs once a second.
constexpr int kTickMilliseconds = 1000;
// refreshUserButtons cuts a user's name to this many characters with left() before showing it on a
// button.
constexpr int kUserButtonCharacters = 20;

// One menu entry: its text with '&' marking the mnemonic, its status tip and an optional shortcut.
// The shortcut is left unset when it stays empty.
struct Item {
    const char* text;
    const char* tip;
    QKeySequence shortcut = {};
};

} // namespace

// The monitor's notices, delivered to the main window as queued calls.
class MainFrame::Notices : public VaultNotices {
public:
    explicit Notices(MainFrame& frame) : m_frame(frame) {}
    // invokeMethod with a queued connection posts the lambda to the frame's event loop, so the
    // monitor handles the notice after the caller has returned and not inside it.
    void postSendNow() override {
        QMetaObject::invokeMethod(
            &m_frame,
            [f = &m_frame] {
                f->monitor().onSendNowNotice();
                f->refreshIndicator();
            },
            Qt::QueuedConnection);
    }
    void postMinimiseForSend() override {
        QMetaObject::invokeMethod(
            &m_frame, [f = &m_frame] { f->showMinimized(); }, Qt::QueuedConnection);
    }
    void postRegisterChanged() override {
        QMetaObject::invokeMethod(
            &m_frame,
            [f = &m_frame] {
                f->monitor().onRegisterChanged();
                f->refreshIndicator();
            },
            Qt::QueuedConnection);
    }

private:
    MainFrame& m_frame;
};

// The members are initialised in their declared order. m_notices must exist before m_monitor is
// built, because the monitor keeps a reference to it.
MainFrame::MainFrame(VaultState& state, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_desktop(desktop), m_area(new QMdiArea(this)),
      m_timer(new QTimer(this)), m_notices(std::make_unique<Notices>(*this)) {
    setWindowTitle(QStringLiteral("Varnolt"));
    setObjectName(QStringLiteral("Main"));
    setCentralWidget(m_area);
    m_area->setBackground(QColor(0x5a, 0x6e, 0x82));

    // Pacing is read from the settings at each call, so changed options apply without rebuilding
    // the port. The handle given is 0 while the main window is minimised.
    m_port = std::make_unique<DesktopSendPort>(
        m_desktop, m_state.clock, Activation::RestoreAndRaise,
        [this] {
            return NormalPacing{static_cast<int>(m_state.settings.groupSize),
                                m_state.settings.sendInterval};
        },
        [this] { return isMinimized() ? WindowHandle{0} : ownWindowHandle(); });
    m_entries = std::make_unique<PasswordMonitorSource>(
        m_state.database.passwords(), m_state.database.ownerKey(),
        [this] { return m_state.settings.encType; });
    // The last service runs QCoreApplication::processEvents, which lets the monitor keep the GUI
    // responsive during long work.
    MonitorPass::Services services{*m_port, m_state.clock, m_state.ui, [] {
                                       QCoreApplication::processEvents();
                                   }};
    m_monitor = std::make_unique<VaultMonitor>(services, *m_notices, *m_entries,
                                               m_state.settings.monitorAtStart);
    m_monitor->useClaims(m_state.monitorClaims);
    // The third hook is true when the monitor is off or when at least one user's list is open.
    FrameTimerDuties::Monitor monitorHooks{
        [this] { m_monitor->onTimerTick(); }, [this] { return m_monitor->statusText(); },
        [this] {
            return !m_monitor->monitorOn() || !m_monitor->openLists().users().empty();
        }};
    m_duties = std::make_unique<FrameTimerDuties>(m_state.clock, m_state.clipboard,
                                                  m_state.settings, std::move(monitorHooks));

    // The toolbar copies the enabled state of the menu's Passwords and Users actions, so the menus
    // are built first. watchFirstUse then connects every action that exists at that point, and
    // refreshUserButtons fills m_userButtons, which buildToolBar created.
    buildMenus();
    buildToolBar();
    buildStatusBar();
    watchFirstUse();
    refreshUserButtons();
    // m_navigation is created in buildToolBar, so this connection can only be made after it.
    connect(m_area, &QMdiArea::subWindowActivated, m_navigation, &NavigationButtons::refresh);
    resize(900, 600);
    // The 900 by 600 size is set first, so a place saved under "Main" can override it.
    restoreWindowPlace(*this, m_state.positions, "Main");

    // The filter sits on the whole application, so activity in any widget counts, child windows
    // included.
    m_activity = new ActivityFilter([this] { userActivity(); }, this);
    qApp->installEventFilter(m_activity);
    m_timer->setInterval(kTickMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &MainFrame::runTimerDuties);
    m_timer->start();
    // This first pass runs at once, so the status zones are filled before the first tick a second
    // later.
    runTimerDuties();
}

MainFrame::~MainFrame() {
    // m_activity is a child of this window and is deleted with it. It is removed from the
    // application first, so no event reaches a filter that is being destroyed.
    qApp->removeEventFilter(m_activity);
}

void MainFrame::buildMenus() {
    // The object name is the text without '&'. For example, "Pass&words" becomes "Passwords".
    auto add = [this](QMenu* menu, const Item& item, auto&& action) {
        QAction* a = menu->addAction(QString::fromUtf8(item.text));
        a->setStatusTip(QString::fromUtf8(item.tip));
        a->setObjectName(QString::fromUtf8(item.text).remove(QLatin1Char('&')));
        if (!item.shortcut.isEmpty())
            a->setShortcut(item.shortcut);
        if constexpr (std::is_same_v<std::decay_t<decltype(action)>, std::nullptr_t>) {
            // Its window is not part of this version yet.
            a->setEnabled(false);
        } else {
            connect(a, &QAction::triggered, this, action);
        }
        return a;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    m_passwordsAction =
        add(file, {"Pass&words", "Browse Passwords", QKeySequence(Qt::CTRL | Qt::Key_P)},
            [this] { openPasswordList(std::nullopt); });
    m_usersAction =
        add(file, {"&User Setup", "Browse and update users", QKeySequence(Qt::CTRL | Qt::Key_U)},
            [this] {
                if (m_userSetupOpener)
                    m_userSetupOpener();
            });
    // Enabled once their windows are plugged in.
    m_passwordsAction->setEnabled(false);
    m_usersAction->setEnabled(false);
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    // This adds one item per report kind, in the order allReportKinds gives. Every print item,
    // Print Setup included, stays disabled until setReportOpeners supplies both callbacks.
    for (ReportKind kind : allReportKinds()) {
        const ReportDefinition& report = reportDefinition(kind);
        m_printActions.push_back(
            add(print, {report.menuText.c_str(), report.tip.c_str()}, [this, kind] {
                if (m_reportOpener)
                    m_reportOpener(kind);
            }));
    }
    m_printActions.push_back(add(file, {"Print &Setup ...", "Setup Printer"}, [this] {
        if (m_printSetupOpener)
            m_printSetupOpener();
    }));
    for (QAction* action : m_printActions)
        action->setEnabled(false);
    QMenu* tools = file->addMenu(QStringLiteral("&Tools"));
    // F7 belongs to "Encrypt File" (beside "Decrypt File" on F8); Import takes the free F6.
    add(tools,
        {"&Import", "Import passwords from a comma-separated file", QKeySequence(Qt::Key_F6)},
        [this] { openImportWindow(m_state, *m_area); });
    add(tools, {"&Export", "Export passwords to a comma-separated file"},
        [this] { openExportWindow(m_state, *m_area); });
    add(tools, {"S&ynchronize", "Synchronize passwords with another database"},
        [this] { openSynchronizeWindow(m_state, this); });
    add(tools, {"E&ncrypt File", "Encrypt a file", QKeySequence(Qt::Key_F7)},
        [this] { openEncryptionWizard(m_state, this); });
    add(tools, {"&Decrypt File", "Decrypt a file", QKeySequence(Qt::Key_F8)},
        [this] { openDecryptionWizard(m_state, this); });
    // After backup or restore the users are read again, so the buttons match what the database
    // holds then.
    add(tools, {"&Backup / Restore", "Backup or restore the database", QKeySequence(Qt::Key_F10)},
        [this] {
            startBackupRestore(m_state.shell);
            refreshUserButtons();
            update();
        });
    file->addSeparator();
    add(file, {"E&xit", "Exit this application"}, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The focused widget is looked up when the item fires, not when the menu is built. With no
    // focused widget nothing happens, and invokeMethod does nothing on a widget without the named
    // slot.
    auto onFocus = [](const char* slot) {
        return [slot] {
            if (QWidget* focused = QApplication::focusWidget())
                QMetaObject::invokeMethod(focused, slot);
        };
    };
    add(edit, {"Cu&t", "Cut Selection To Clipboard"}, onFocus("cut"));
    add(edit, {"&Copy", "Copy Selection To Clipboard"}, onFocus("copy"));
    add(edit, {"&Paste", "Paste From Clipboard"}, onFocus("paste"));
    add(edit, {"Filter Clipboard Contents", "Remove excess spaces and non-alphanumeric characters"},
        [this] { filterClipboard(); });
    edit->addSeparator();
    add(edit, {"O&ptions", "Set program options", QKeySequence(Qt::Key_F9)},
        [this] { openOptions(); });

    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    add(window, {"T&ile", "Make all open windows visible"}, [this] { tileChildWindows(*m_area); });
    add(window, {"&Cascade", "Stack all open windows"}, [this] { m_area->cascadeSubWindows(); });
    // x grows by each minimised child's width. For example, two minimised children 160 wide land
    // at x 0 and x 160, with their bottoms on the viewport's bottom edge.
    add(window, {"&Arrange Icons", "Align all window icons"}, [this] {
        // Minimised child windows line up along the bottom of the area.
        int x = 0;
        for (QMdiSubWindow* child : m_area->subWindowList()) {
            if (child->isMinimized()) {
                child->move(x, m_area->viewport()->height() - child->height());
                x += child->width();
            }
        }
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, {"&Contents", "Display the contents of the help file"},
        [this] { showHelp(kContentsTopic, this); });
    add(help, {"&About", "About Varnolt", QKeySequence(Qt::Key_F12)}, [this] { openAbout(); });
}

void MainFrame::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* passwords = bar->addAction(QStringLiteral("Passwords"));
    passwords->setObjectName(QStringLiteral("PasswordsButton"));
    passwords->setStatusTip(QStringLiteral("Browse Passwords"));
    connect(passwords, &QAction::triggered, this, [this] { openPasswordList(std::nullopt); });
    passwords->setEnabled(m_passwordsAction->isEnabled());
    connect(m_passwordsAction, &QAction::enabledChanged, passwords, &QAction::setEnabled);
    QAction* users = bar->addAction(QStringLiteral("Users"));
    users->setObjectName(QStringLiteral("UsersButton"));
    users->setStatusTip(QStringLiteral("Browse and update users"));
    // This goes through m_usersAction, so the button uses the same opener check as the menu item.
    connect(users, &QAction::triggered, m_usersAction, &QAction::trigger);
    users->setEnabled(m_usersAction->isEnabled());
    connect(m_usersAction, &QAction::enabledChanged, users, &QAction::setEnabled);
    bar->addSeparator();
    // There are three buttons because m_userButtons and m_userNames hold three entries each. Each
    // passes its index, 0 to 2, as the user button number.
    for (int i = 0; i < 3; ++i) {
        QAction* button = bar->addAction(QStringLiteral("User #%1").arg(i + 1));
        button->setObjectName(QStringLiteral("User%1Button").arg(i + 1));
        button->setStatusTip(QStringLiteral("Browse the passwords of this user"));
        connect(button, &QAction::triggered, this, [this, i] { openPasswordList(i); });
        m_userButtons[static_cast<std::size_t>(i)] = button;
    }
    bar->addSeparator();
    m_monitorSwitch = new QToolButton(bar);
    m_monitorSwitch->setObjectName(QStringLiteral("MonitorSwitch"));
    m_monitorSwitch->setText(QStringLiteral("Monitor"));
    m_monitorSwitch->setCheckable(true);
    m_monitorSwitch->setStatusTip(QStringLiteral("Turn the window monitor on or off"));
    connect(m_monitorSwitch, &QToolButton::clicked, this, [this] { toggleMonitor(); });
    bar->addWidget(m_monitorSwitch);
    m_indicator = new QLabel(QStringLiteral(" "), bar);
    m_indicator->setObjectName(QStringLiteral("MonitorIndicator"));
    // The label is at least two '*' characters wide, so the toolbar does not shift when the
    // indicator text changes.
    m_indicator->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('*')) * 2);
    m_indicator->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_indicator);
    bar->addSeparator();
    m_navigation = new NavigationButtons(
        *bar, [this] { return navigationTarget(); }, this);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    // The logo and key pictures are scaled to the icon height plus 4 pixels.
    const int height = bar->iconSize().height() + 4;
    auto* logo = new QLabel(bar);
    logo->setPixmap(logoPicture(height));
    bar->addWidget(logo);
    auto* key = new QLabel(bar);
    key->setPixmap(keyPicture(height));
    bar->addWidget(key);
    refreshIndicator();
}

void MainFrame::buildStatusBar() {
    QStatusBar* bar = statusBar();
    const int widths[] = {260, 230, 90};
    // The labels are named Zone2 to Zone4 and kept at index 0 to 2, which is the mapping
    // statusZone reverses.
    for (int i = 0; i < 3; ++i) {
        auto* zone = new QLabel(bar);
        zone->setObjectName(QStringLiteral("Zone%1").arg(i + 2));
        zone->setMinimumWidth(widths[i]);
        zone->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(zone);
        m_zones[static_cast<std::size_t>(i)] = zone;
    }
}

QString MainFrame::statusZone(int zone) const {
    // Only zones 2 to 4 exist; any other number gives an empty QString.
    return zone >= 2 && zone <= 4 ? m_zones[static_cast<std::size_t>(zone - 2)]->text() : QString();
}

void MainFrame::setPasswordListOpener(std::function<void(std::optional<int>)> opener) {
    m_passwordListOpener = std::move(opener);
    m_passwordsAction->setEnabled(static_cast<bool>(m_passwordListOpener));
    refreshUserButtons();
}

void MainFrame::setReportOpeners(std::function<void(ReportKind)> report,
                                 std::function<void()> printSetup) {
    m_reportOpener = std::move(report);
    m_printSetupOpener = std::move(printSetup);
    for (QAction* action : m_printActions)
        action->setEnabled(m_reportOpener && m_printSetupOpener);
}

void MainFrame::setUserSetupOpener(std::function<void()> opener) {
    m_userSetupOpener = std::move(opener);
    m_usersAction->setEnabled(static_cast<bool>(m_userSetupOpener));
}

void MainFrame::refreshUserButtons() {
    FileManager& users = m_state.database.users();
    // The Users buffer may hold another window's chosen user: it is kept as it was.
    const RecordBuffer saved = users.record();
    const int nameField = users.record().field("U_:NAME");
    // Once the range or any next() fails, reading stays false for the rest of the loop. For
    // example, with two users, buttons 1 and 2 show their names and button 3 shows "User #3",
    // disabled.
    bool reading = users.setRange(-1) == FileLevel::Ok;
    for (std::size_t i = 0; i < m_userNames.size(); ++i) {
        reading = reading && users.next() == FileLevel::Ok;
        m_userNames[i] = reading ? std::string(users.record().text(nameField)) : std::string();
        QAction* button = m_userButtons[i];
        button->setText(reading ? QString::fromStdString(m_userNames[i]).left(kUserButtonCharacters)
                                : QStringLiteral("User #%1").arg(i + 1));
        // A button is enabled only when a user was read and a password list opener is set.
        button->setEnabled(reading && m_passwordListOpener);
    }
    users.record() = saved;
}

void MainFrame::openPasswordList(std::optional<int> userButton) {
    if (m_passwordListOpener)
        m_passwordListOpener(userButton);
}

WindowHandle MainFrame::ownWindowHandle() const {
    return static_cast<WindowHandle>(winId());
}

void MainFrame::userActivity() {
    m_duties->userActivity();
    refreshIndicator();
    // A list's highlight or a form's state may have changed what the record buttons can do.
    m_navigation->refresh();
}

SplashWindow* MainFrame::splash() const {
    return m_splash;
}

RecordNavigation* MainFrame::navigationTarget() const {
    // The current child window stays current while another program is in front.
    const QMdiSubWindow* child = m_area->currentSubWindow();
    // This gives nullptr when there is no current child or when its widget does not implement
    // RecordNavigation.
    return child == nullptr ? nullptr : dynamic_cast<RecordNavigation*>(child->widget());
}

// The first control or menu item the person uses closes the splash. Only the main window's own
// items count: the child windows' controls come and go with them.
void MainFrame::watchFirstUse() {
    // Actions that only open a submenu are skipped, and actions created after this call are not
    // watched.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->menu() == nullptr)
            connect(action, &QAction::triggered, this, &MainFrame::closeSplash);
    }
    connect(m_monitorSwitch, &QToolButton::clicked, this, &MainFrame::closeSplash);
}

void MainFrame::closeSplash() {
    // m_splash is a QPointer, so it is already null if the splash window was deleted on its own.
    if (m_splash)
        m_splash->close();
    m_splash = nullptr;
}

void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Once, when the window has opened; showing it again after a minimise brings no splash.
    if (m_splashStarted)
        return;
    m_splashStarted = true;
    m_splash = new SplashWindow(this);
    m_splash->showOverOwner();
}

void MainFrame::refreshIndicator() {
    m_indicator->setText(QString::fromStdString(m_monitor->indicator()));
    m_monitorSwitch->setChecked(m_monitor->monitorOn());
}

void MainFrame::runTimerDuties() {
    const WindowHandle foreground = m_desktop.foregroundWindow();
    // Any window of ours (a dialog, the wizard) is left out, not just this one.
    if (isLocatedWindow(foreground) && foreground != ownWindowHandle() && !isOwnWindow(foreground))
        m_lastForeground = foreground;
    // The three zones get the countdown, the date and the time, in that order.
    const FrameTimerDuties::Status status = m_duties->tick();
    m_zones[0]->setText(QString::fromStdString(status.countdown));
    m_zones[1]->setText(QString::fromStdString(status.date));
    m_zones[2]->setText(QString::fromStdString(status.time));
    refreshIndicator();
    if (status.startCloseDown)
        startCloseDown();
}

void MainFrame::startCloseDown() {
    // At most one countdown window is open; the flag is cleared when that window is destroyed.
    if (m_closeDownOpen)
        return;
    m_closeDownOpen = true;
    // When the countdown ends, the window calls close(), which goes through closeEvent like any
    // other close.
    auto* window = new CloseDownWindow(m_state.clock, [this] { close(); });
    connect(window, &QObject::destroyed, this, [this] { m_closeDownOpen = false; });
    openChildWindow(*m_area, window, m_state.positions, "Countdown");
}

void MainFrame::toggleMonitor() {
    m_monitor->setMonitor(!m_monitor->monitorOn());
    refreshIndicator();
}

void MainFrame::postMonitorClear() {
    // This is queued like the Notices calls, so the queue is emptied and the indicator refreshed
    // after the current event has finished.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_monitor->onEmptyQueueNotice();
            refreshIndicator();
        },
        Qt::QueuedConnection);
}

void MainFrame::filterClipboard() {
    const std::string filtered = filterClipboardText(m_state.clipboard.text());
    m_state.clipboard.setText(filtered);
    // The filtered text replaces the clipboard, and m_filteredClipboard keeps the form that
    // filteredClipboardDisplay gives for it.
    m_filteredClipboard = filteredClipboardDisplay(filtered);
}

void MainFrame::openOptions() {
    // An Options window that is already open is brought forward instead of opening a second one.
    for (QMdiSubWindow* child : m_area->subWindowList()) {
        if (qobject_cast<OptionsWindow*>(child->widget())) {
            m_area->setActiveSubWindow(child);
            return;
        }
    }
    openChildWindow(*m_area, new OptionsWindow(m_state), m_state.positions, "Options");
}

void MainFrame::openAbout() {
    auto* about = new QWidget;
    about->setWindowTitle(QStringLiteral("About Varnolt"));
    about->setObjectName(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(about);
    auto* logo = new QLabel(about);
    logo->setPixmap(logoPicture(40));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    auto* text = new QLabel(
        QStringLiteral("<b>Varnolt</b> %1<br>A password vault that types your entries into "
                       "other programs.")
            .arg(QString::fromUtf8(kProgramVersion)),
        about);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* ok = new QPushButton(QStringLiteral("&OK"), about);
    // The OK button closes the About window through closeChildWindow, the same helper the other
    // child windows use.
    connect(ok, &QPushButton::clicked, about, [about] { closeChildWindow(about); });
    layout->addWidget(ok, 0, Qt::AlignCenter);
    openChildWindow(*m_area, about, m_state.positions, "About");
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Child windows close first; one that refuses keeps the program open.
    m_area->closeAllSubWindows();
    for (QMdiSubWindow* child : m_area->subWindowList()) {
        if (child->isVisible()) {
            event->ignore();
            return;
        }
    }
    // The timer stops only once closing is certain, so no duty runs while the window is going
    // away.
    m_timer->stop();
    closeSplash();
    saveWindowPlace(*this, m_state.positions, "Main");
    // When clipboard clearing is on (any nonzero number of seconds), the clipboard is overwritten
    // with a fixed text on exit.
    if (m_state.settings.clearClipboardSeconds != 0)
        m_state.clipboard.setText("Cleared by Varnolt.");
    QMainWindow::closeEvent(event);
}

} // namespace vn
