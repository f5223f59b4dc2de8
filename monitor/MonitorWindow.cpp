/*
 * Shows the current user's password entries and runs the send queue behind them, living in the
 * tray for most of the session. The constructor wires the list model to a row reader, a desktop
 * send port to a monitor queue fed by a password source, and a once-a-second timer to runTimer,
 * which ticks the queue, animates the tray and refreshes the settings. Every button action reads
 * the highlighted entry again into the shared Passwords record buffer, uses it, then clears it, so
 * plain passwords stay there only briefly. The Passwords and Users buffers are shared with the
 * form and the queue, which is why reloadQueue saves and restores the Passwords buffer around its
 * work. Window and tray moves go through goToTray and restore, with m_inTray and m_goingToTray
 * keeping changeEvent from sending a tray request twice.
 */
#include "monitor/MonitorWindow.h"

#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/SecureWipe.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Clock.h"
#include "framework/seams/Shell.h"
#include "framework/seams/UserInterface.h"
#include "framework/ui/RecordListView.h"
#include "framework/ui/WindowPlaces.h"
#include "monitor/MonitorAbout.h"
#include "monitor/MonitorListModel.h"
#include "monitor/MonitorOptionsDialog.h"
#include "monitor/MonitorPictures.h"
#include "monitor/MonitorPresets.h"
#include "monitor/MonitorState.h"
#include "monitor/TrayArea.h"
#include "send/monitor/DesktopSendPort.h"
#include "send/monitor/MonitorProgramQueue.h"
#include "vault/frame/EntrySendSource.h"
#include "vault/frame/PasswordMonitorSource.h"
#include "vault/passwords/EntryProgram.h"
#include "vault/passwords/PasswordRowReader.h"
#include "vault/passwords/UpdatePasswordsDialog.h"
#include "vault/signin/SecurityCheckDialog.h"
#include "vault/signin/SelectUserDialog.h"
#include "vault/signin/UserDirectory.h"
#include "vault/signin/UserPasswords.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vn {
namespace {

constexpr int kTickMilliseconds = 1000;
constexpr int kAnimationFrames = 8;
// At one tick a second, the settings are read again about every 51 seconds.
constexpr int kTicksBetweenRefreshes = 51;
constexpr const char* kTitle = "Varnolt Monitor";
constexpr const char* kWindowPlace = "VarnoltMonitor";
constexpr const char* kListSection = "MonitorList";
// Longest tray tip: the window title is cut to this many characters.
constexpr std::size_t kTipCharacters = 64;

} // namespace

// The row reader is built on the Passwords file's setup and must exist before the model, which
// takes it by reference.
MonitorWindow::MonitorWindow(MonitorState& state, TrayArea& tray, QWidget* parent)
    : QWidget(parent), m_state(state), m_tray(tray),
      m_reader(
          std::make_unique<PasswordRowReader>(state.driver, state.database.passwords().setup())),
      m_timer(new QTimer(this)), m_list(new QTableView(this)),
      m_model(new MonitorListModel(*m_reader, this)), m_preset(new QComboBox(this)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setObjectName(QString::fromUtf8(kWindowPlace));
    setWindowIcon(monitor_pictures::baseIcon(m_state.settings.askOnRestore));

    // The default form procedure builds the password form's services from the shared state on
    // every call, so it picks up the current cipher and settings.
    m_form = [this](Request request, QWidget* owner) {
        PasswordFormServices services{m_state.database.users(),
                                      m_state.database.passwords(),
                                      m_state.database.words(),
                                      m_state.database.scriptPaste(),
                                      m_state.ui,
                                      m_state.clock,
                                      m_state.clipboard,
                                      m_state.shell,
                                      m_state.desktop,
                                      m_state.settingsStore,
                                      m_state.formSettings,
                                      m_state.database.ownerKey(),
                                      m_state.settings.encType,
                                      {}};
        UpdatePasswordsDialog dialog(std::move(services), request, nullptr,
                                     PasswordFormVariant::MonitorProgram, owner);
        // When start() refuses, no window is shown, but the dialog's response is still returned.
        if (dialog.start())
            dialog.exec();
        return dialog.response();
    };
    // The window owns the standard prompt; setPasswordPrompt can point m_prompt elsewhere while
    // this one stays alive.
    m_dialogPrompt = std::make_unique<DialogPasswordPrompt>(this);
    m_prompt = m_dialogPrompt.get();

    m_port = std::make_unique<DesktopSendPort>(
        m_state.desktop, m_state.clock, Activation::RestoreAndRaise,
        [this] {
            // Read at each send, so an interval or group size changed in the options or by the
            // periodic refresh applies to the next send.
            return NormalPacing{static_cast<int>(m_state.settings.groupSize),
                                m_state.settings.sendInterval};
        },
        [this] {
            // Keys for a send without a window title go to this window only while it is shown.
            return m_inTray || isMinimized() || !isVisible() ? WindowHandle{0}
                                                             : static_cast<WindowHandle>(winId());
        });
    // The cipher is passed as a callback so the source always uses the current setting.
    m_entries = std::make_unique<PasswordMonitorSource>(
        m_state.database.passwords(), m_state.database.ownerKey(),
        [this] { return m_state.settings.encType; });
    // The queue is given a way to run pending events, so the window keeps answering while a pass
    // runs.
    MonitorPass::Services services{*m_port, m_state.clock, m_state.ui, [] {
                                       QCoreApplication::processEvents();
                                   }};
    m_queue = std::make_unique<MonitorProgramQueue>(services, *m_entries);
    // Claims are optional; without them the queue works alone.
    if (m_state.monitorClaims)
        m_queue->useClaims(m_state.monitorClaims);

    setUpRecordList(*m_list, *m_model);
    m_list->horizontalHeader()->setSectionsMovable(true);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column widths are set before restoreListLayout, which replaces them with any stored widths
    // that are usable.
    m_list->setColumnWidth(MonitorListModel::Flag, 26);
    const int widths[] = {26, 150, 130, 160, 160, 90, 110, 120};
    for (int column = 0; column < MonitorListModel::Count; ++column)
        m_list->setColumnWidth(column, widths[column]);
    connect(m_list, &QTableView::doubleClicked, this, [this] { edit(); });

    // The object name is the label without its '&', which is how button() finds it; buttons that
    // need a row are enabled only while the list has one.
    auto makeButton = [this](const char* text, auto action, bool needsRow) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromUtf8(text).remove(QLatin1Char('&')));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        if (needsRow)
            m_rowButtons.push_back(button);
        return button;
    };
    QPushButton* selectUserButton = makeButton(
        "Select &User", [this] { selectUser(); }, false);
    QPushButton* tools = makeButton(
        "&Tools", [this] { showToolsMenu(); }, false);
    QPushButton* startUrlButton = makeButton(
        "Start UR&L", [this] { startUrl(); }, true);
    m_addButton = makeButton(
        "&Add", [this] { add(); }, false);
    QPushButton* editButton = makeButton(
        "&Edit", [this] { edit(); }, true);
    QPushButton* options = makeButton(
        "&Options", [this] { openOptions(); }, false);
    QPushButton* sendButton = makeButton(
        "&Send", [this] { send(); }, true);
    QPushButton* clipboardButton = makeButton(
        "&Clipboard", [this] { copyToClipboard(); }, true);
    sendButton->setToolTip(QStringLiteral("Send the entry, or the field chosen beside, to the "
                                          "window it names or to the window with the focus"));
    clipboardButton->setToolTip(QStringLiteral("Copy the password, or the field chosen beside, "
                                               "onto the clipboard"));

    // The first preset stands for the entry's own send text; send() compares against kPresets[0].
    for (const char* preset : kPresets)
        m_preset->addItem(QString::fromUtf8(preset));
    m_preset->setObjectName(QStringLiteral("Preset"));
    m_preset->setMinimumContentsLength(kPresetCharacters);
    m_preset->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* top = new QHBoxLayout;
    for (QPushButton* b :
         {selectUserButton, tools, startUrlButton, m_addButton, editButton, options})
        top->addWidget(b);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_preset);
    bottom->addWidget(sendButton);
    bottom->addWidget(clipboardButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    resize(760, 420);
    // Called after resize, so a stored place replaces the default size.
    restoreWindowPlace(*this, m_state.places, kWindowPlace);

    // Any model reset, including one from refreshList, updates which buttons are enabled.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { updateButtons(); });
    m_timer->setInterval(kTickMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &MonitorWindow::runTimer);
    // The tray calls back into this window; the destructor clears both callbacks so the tray never
    // calls into a destroyed window.
    m_tray.onDoubleClick = [this] {
        restore();
    };
    m_tray.onContextRequest = [this] {
        // The tray menu has no parent, so it deletes itself once hidden.
        QMenu* menu = makePopup(nullptr);
        connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        menu->popup(QCursor::pos());
    };
    updateButtons();
}

MonitorWindow::~MonitorWindow() {
    m_tray.onDoubleClick = {};
    m_tray.onContextRequest = {};
}

// Order matters: the user must be settled before reloadQueue and refreshList, and the list is
// filled before the timer starts ticking.
void MonitorWindow::start() {
    // The program starts in the tray: the request is handled once start-up is through.
    QMetaObject::invokeMethod(this, &MonitorWindow::goToTray, Qt::QueuedConnection);
    m_preset->setCurrentIndex(0);
    chooseUserAtStart();
    // A nonzero result is reported and start-up goes on with whatever the reader holds.
    if (m_reader->open() != 0)
        m_state.ui.message({"File Access Error", "The password list cannot be read."});
    restoreListLayout();
    // With ask-before-minimise on and ask-on-restore off, the user is asked at once; selectUser
    // reloads the queue itself, so only the other branch calls reloadQueue.
    if (m_state.settings.askBeforeMinimise && !m_state.settings.askOnRestore)
        selectUser();
    else
        reloadQueue();
    refreshList();
    m_timer->start();
}

// With a single user who has no password, that user is current without a question.
void MonitorWindow::chooseUserAtStart() {
    FileManager& users = m_state.database.users();
    const std::vector<std::string> names = user_directory::namesInOrder(users);
    // Otherwise the Users buffer is emptied and given the no-user name, matching m_state.user.
    m_state.user = kNoUserSelected;
    if (names.size() == 1 && user_directory::load(users, names.front()) &&
        needsNoPassword(users.record())) {
        m_state.user = names.front();
        return;
    }
    users.record().clear();
    users.record().setText(users.record().field("U_:NAME"), kNoUserSelected);
}

bool MonitorWindow::loadCurrentUser() {
    // Loads the current user's record into the Users buffer; false when no user is chosen or the
    // load fails.
    return m_state.hasUser() && user_directory::load(m_state.database.users(), m_state.user);
}

bool MonitorWindow::selectUser() {
    FileManager& users = m_state.database.users();
    bool chosen = false;
    {
        UserSelection selection(users, m_state.ui, *m_prompt);
        // With the window hidden in the tray, the dialog has no owner so it can show on its own.
        SelectUserDialog dialog(selection, m_state.places, isVisible() ? this : nullptr);
        if (dialog.start()) {
            // The program may be in the tray: the question comes to the front.
            dialog.setModal(true);
            dialog.show();
            dialog.raise();
            dialog.activateWindow();
            dialog.exec();
        }
        if (dialog.result() == QDialog::Accepted) {
            m_state.user = dialog.selected().name;
            chosen = true;
        }
    }
    // A cancelled choice leaves no user at all, even if one was current before.
    if (!chosen) {
        users.record().clear();
        users.record().setText(users.record().field("U_:NAME"), kNoUserSelected);
        m_state.user = kNoUserSelected;
    }
    reloadQueue();
    refreshList();
    // Without a user the window has nothing to show, so it goes to the tray.
    if (!chosen)
        goToTray();
    return chosen;
}

void MonitorWindow::reloadQueue() {
    // The shared Passwords buffer is what another action may be working on: it is kept.
    FileManager& passwords = m_state.database.passwords();
    // Copied by value so the buffer's contents can be put back after the reload, which uses the
    // same buffer.
    const RecordBuffer kept = passwords.record();
    if (m_state.hasUser())
        m_queue->reload(m_state.user);
    else
        m_queue->queue().clear();
    passwords.record() = kept;
}

void MonitorWindow::refreshList() {
    // The highlighted entry's id is kept so the same entry stays highlighted after the model
    // restarts, even if its row number changes.
    const PasswordRow* current = m_model->row(m_list->currentIndex().row());
    const std::optional<std::int64_t> id =
        current != nullptr ? std::optional<std::int64_t>(current->id) : std::nullopt;
    // Without a user the list is empty.
    m_model->restart(m_state.hasUser() ? m_state.user : std::string(), PasswordListTab::Service,
                     m_state.clock.today());
    std::optional<int> row = id ? m_model->rowOfId(*id) : std::nullopt;
    // When that entry is gone, the first row is highlighted instead; an empty list highlights
    // nothing.
    if (!row && m_model->rowCount() > 0)
        row = 0;
    if (row)
        m_list->selectRow(*row);
    updateButtons();
}

void MonitorWindow::updateButtons() {
    const bool rows = m_model->rowCount() > 0;
    for (QPushButton* button : m_rowButtons)
        button->setEnabled(rows);
    // Adding needs a user but not a row.
    m_addButton->setEnabled(m_state.hasUser());
}

QPushButton* MonitorWindow::button(const QString& text) const {
    QString name = text;
    return findChild<QPushButton*>(name.remove(QLatin1Char('&')));
}

// Every button reads the highlighted entry's whole record again: the row holds only a few
// fields, and the vault may have changed the entry since the list was read.
bool MonitorWindow::rereadHighlighted(bool forChange) {
    // False when nothing is highlighted; the caller then does nothing.
    const PasswordRow* row = m_model->row(m_list->currentIndex().row());
    if (row == nullptr)
        return false;
    FileManager& passwords = m_state.database.passwords();
    RecordBuffer& record = passwords.record();
    record.clear();
    // The record is found by its id through the P_:KEYID key; forChange is passed through so an
    // edit reads the record for change.
    record.setInteger(record.field("P_:ID"), row->id);
    if (passwords.fetch(record.description().keyIndex("P_:KEYID"), forChange) != FileLevel::Ok) {
        // On failure the buffer is emptied and the list refreshed, so the vanished entry drops out
        // of it.
        record.clear();
        m_state.ui.message(
            {"Record Not Found", "The highlighted entry is no longer in the password file."});
        refreshList();
        return false;
    }
    return true;
}

bool MonitorWindow::decipherBuffer() {
    RecordBuffer& record = m_state.database.passwords().record();
    // Deciphers the buffer's password fields in place with the owner key and the current cipher.
    if (decryptPassword(passwordFieldsOf(record), m_state.database.ownerKey().str(),
                        m_state.settings.encType) != FieldCipher::kOk) {
        // On failure the fields are blanked so no half-deciphered text stays in the shared buffer.
        blankPasswordFields(passwordFieldsOf(record));
        m_state.ui.message({"Error", "The password of this entry could not be deciphered."});
        return false;
    }
    return true;
}

void MonitorWindow::showToolsMenu() {
    QMenu* menu = makePopup(this);
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    QWidget* tools = button(QStringLiteral("&Tools"));
    // The menu opens under the Tools button, or at the pointer if that button cannot be found.
    menu->popup(tools != nullptr ? tools->mapToGlobal(QPoint(0, tools->height())) : QCursor::pos());
}

void MonitorWindow::startUrl() {
    if (!rereadHighlighted(false))
        return;
    RecordBuffer& record = m_state.database.passwords().record();
    // The URL is copied out before the buffer is cleared.
    const std::string url(trim(record.text(record.field("P_:URL"))));
    record.clear();
    // A failure to open is not reported.
    if (!url.empty())
        m_state.shell.openDocument(url);
}

void MonitorWindow::runForm(Request request) {
    // The form takes the current user from the Users buffer.
    if (!loadCurrentUser())
        return;
    RecordBuffer& record = m_state.database.passwords().record();
    // The form works on the Passwords buffer: an insert starts from whatever it holds, a change
    // from the record read again by edit().
    m_form(request, this);
    // Cleared after the form, then queue and list are reloaded so any saved change shows.
    record.clear();
    reloadQueue();
    refreshList();
}

void MonitorWindow::add() {
    if (m_state.hasUser())
        runForm(Request::Insert);
}

void MonitorWindow::edit() {
    if (rereadHighlighted(true))
        runForm(Request::Change);
}

void MonitorWindow::openOptions() {
    MonitorOptionsDialog dialog(m_state.settingsStore, m_state.ui, m_state.settings,
                                isVisible() && !m_inTray ? this : nullptr);
    dialog.exec();
    // The icon, list and stay-on-top flag are refreshed because the options may have changed what
    // they depend on.
    setWindowIcon(monitor_pictures::baseIcon(m_state.settings.askOnRestore));
    refreshList();
    applyStayOnTop();
}

void MonitorWindow::send() {
    if (!rereadHighlighted(false))
        return;
    RecordBuffer& record = m_state.database.passwords().record();
    const std::string preset = m_preset->currentText().toStdString();
    // Only the entry-text preset starts the entry's program and uses its wait and paste text;
    // every other preset sends a single field.
    const bool entryText = preset == kPresets[0];
    if (entryText)
        startEntryProgram(std::string(record.text(record.field("P_:FILENAME"))), m_state.shell,
                          m_state.ui);
    // Examples: the entry-text preset with a wait of 5 sends after 5 seconds; with 0, after 1; any
    // other preset, after 1 whatever the entry says.
    long seconds = static_cast<long>(record.integer(record.field("P_:SECONDSTOWAIT")));
    // A single field goes to the window with the focus a second later.
    if (!entryText || seconds == 0)
        seconds = 1;
    const std::string sendText =
        entryText ? std::string(record.text(record.field("P_:PASTE"))) : presetSendText(preset);
    // Nothing is sent when the text is blank or the password cannot be deciphered; the buffer is
    // cleared either way.
    if (trim(sendText).empty() || !decipherBuffer()) {
        record.clear();
        return;
    }
    SendSource source = sendSourceOf(record, m_state.user);
    source.sendText = sendText;
    source.secondsToWait = seconds;
    // Queued, so the window hides once this call returns; once in the tray, the port no longer
    // targets this window for sends without a title.
    QMetaObject::invokeMethod(this, &MonitorWindow::goToTray, Qt::QueuedConnection);
    m_queue->queueOnDemand(source);
    // The queue keeps its own push text; the plain password leaves the shared buffer.
    record.clear();
}

void MonitorWindow::copyToClipboard() {
    if (!rereadHighlighted(false))
        return;
    RecordBuffer& record = m_state.database.passwords().record();
    const std::string preset = m_preset->currentText().toStdString();
    // A preset naming a plain field copies that field as it is; only the password needs
    // deciphering first.
    if (const char* field = presetField(preset); field != nullptr) {
        m_state.clipboard.setText(std::string(record.text(record.field(field))));
    } else if (decipherBuffer()) {
        // The one plain copy is wiped when it goes.
        const SecretText password(
            std::string(plainPassword(record.bytes(record.field("P_:PASSWORD")))));
        // The plain copy lives only in this SecretText for the length of this block.
        m_state.clipboard.setText(password.str(), true);
    }
    record.clear();
}

void MonitorWindow::goToTray() {
    if (m_inTray)
        return;
    // The name is kept as m_trayPicture so showTrayPicture can skip redrawing the same picture.
    const QString base = monitor_pictures::baseIconName(m_state.settings.askOnRestore);
    const QString tip =
        QString::fromStdString(cutToWidth(windowTitle().toStdString(), kTipCharacters));
    // add returns false when no tray icon can be shown; the window then stays in the task bar.
    if (m_tray.add(monitor_pictures::baseIcon(m_state.settings.askOnRestore), tip)) {
        m_inTray = true;
        m_trayPicture = base;
        hide();
        // Hidden in its normal state: a window mapped again while still marked minimised
        // carries an iconic start-up hint, and the window manager would show it minimised
        // (and so send it straight back here) when it is restored.
        if (isMinimized()) {
            // m_goingToTray keeps changeEvent from queuing another tray request for this state
            // change.
            m_goingToTray = true;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            m_goingToTray = false;
        }
        return;
    }
    // No notification area: the window waits minimised in the task bar.
    if (!isMinimized()) {
        m_goingToTray = true;
        showMinimized();
        m_goingToTray = false;
    }
}

void MonitorWindow::restore() {
    // A window without a user, or with ask-on-restore on, needs a user chosen first; a cancelled
    // choice has already sent the window back to the tray.
    if (!m_state.hasUser() || m_state.settings.askOnRestore) {
        if (!selectUser()) {
            applyStayOnTop();
            return;
        }
    }
    if (m_inTray) {
        // The tray icon is removed before the window shows, so the program never shows both.
        m_tray.remove();
        m_inTray = false;
        m_trayPicture.clear();
    }
    showNormal();
    raise();
    activateWindow();
    m_list->setFocus();
    applyStayOnTop();
}

void MonitorWindow::applyStayOnTop() {
    // Once set it stays for the session: taking it away again would take the window down and
    // up again in front of the person.
    if (m_inTray || !m_state.settings.stayOnTop || m_stayOnTopApplied)
        return;
    m_stayOnTopApplied = true;
    const bool shown = isVisible();
    // Changing a window flag hides a shown widget, so it is shown again straight after.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        show();
}

std::vector<PopupItem> MonitorWindow::popupItems() const {
    PopupSituation situation;
    // A window out of the tray gets the shown-window menu; in the tray, the tray menu.
    situation.windowShown = !m_inTray;
    situation.askOnRestore = m_state.settings.askOnRestore;
    situation.monitorOn = m_queue->monitorOn();
    return vn::popupItems(situation);
}

QMenu* MonitorWindow::makePopup(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("MonitorPopup"));
    for (const PopupItem& item : popupItems()) {
        if (!item.choice) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(item.text));
        // The choice is copied into the slot, since the item goes when the loop ends.
        const PopupChoice choice = *item.choice;
        // Queued: the menu is gone before a window or a question of the choice opens.
        connect(action, &QAction::triggered, this, [this, choice] {
            QMetaObject::invokeMethod(
                this, [this, choice] { this->choose(choice); }, Qt::QueuedConnection);
        });
    }
    return menu;
}

// Runs a popup choice, then applies stay-on-top, since a choice may have shown the window or
// changed the option.
void MonitorWindow::choose(PopupChoice choice) {
    switch (choice) {
    case PopupChoice::SwitchMonitor:
        switchMonitor();
        break;
    case PopupChoice::Refresh:
        reloadQueue();
        break;
    case PopupChoice::Restore:
        restore();
        break;
    case PopupChoice::Preferences:
        openOptions();
        break;
    case PopupChoice::About:
        showAbout();
        break;
    case PopupChoice::Exit:
        // Closing is queued so this call, and the stay-on-top step after it, finish before the
        // window closes.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        break;
    }
    applyStayOnTop();
}

void MonitorWindow::switchMonitor() {
    // Turning the monitor off with the window in the tray also stops the animation, via
    // showTrayPicture below.
    m_queue->setMonitor(!m_queue->monitorOn());
    // A still tray picture says that nothing is being watched.
    if (!m_queue->monitorOn() && m_inTray)
        showTrayPicture(monitor_pictures::baseIconName(m_state.settings.askOnRestore));
}

void MonitorWindow::showAbout() {
    showMonitorAbout(isVisible() && !m_inTray ? this : nullptr);
}

// Does nothing outside the tray or when the same picture is already shown.
void MonitorWindow::showTrayPicture(const QString& name) {
    if (!m_inTray || m_trayPicture == name)
        return;
    m_trayPicture = name;
    // The name carries both choices: a leading 'r' picks the ask-on-restore set, and "bar" marks
    // an animation frame drawn from m_frame.
    const bool ask = name.startsWith(QLatin1Char('r'));
    if (name.contains(QStringLiteral("bar")))
        m_tray.change(monitor_pictures::animationFrame(m_frame, ask));
    else
        m_tray.change(monitor_pictures::baseIcon(ask));
}

void MonitorWindow::runTimer() {
    const bool ask = m_state.settings.askOnRestore;
    const QString base = monitor_pictures::baseIconName(ask);
    // The icon is set on every tick, so an ask-on-restore change from the periodic refresh shows
    // within a second.
    setWindowIcon(monitor_pictures::baseIcon(ask));
    // The queue ticks only while it has entries and the monitor is on.
    if (!m_queue->queue().empty() && m_queue->monitorOn()) {
        m_queue->onTimerTick();
        if (m_inTray) {
            // Counts 1 to 8 and wraps: 0 gives 1, 7 gives 8, 8 gives 1.
            m_frame = m_frame % kAnimationFrames + 1;
            showTrayPicture(monitor_pictures::animationFrameName(m_frame, ask));
        }
    }
    // An empty queue in the tray shows the still picture, ending any animation.
    if (m_inTray && m_queue->queue().empty())
        showTrayPicture(base);
    if (++m_ticks >= kTicksBetweenRefreshes) {
        m_ticks = 0;
        // After 51 ticks the counter restarts and the settings are read again; refresh keeps
        // stay-on-top and the cipher as they are.
        monitor_settings::refresh(m_state.settingsStore, m_state.settings);
    }
}

// Minimising by the person, but not the window's own minimising in goToTray, queues a tray
// request; queued so the state change finishes first.
void MonitorWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The person minimising the window sends it to the tray.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_goingToTray && !m_inTray)
        QMetaObject::invokeMethod(this, &MonitorWindow::goToTray, Qt::QueuedConnection);
}

void MonitorWindow::saveListLayout() {
    QHeaderView* header = m_list->horizontalHeader();
    std::string widths;
    std::string order;
    for (int column = 0; column < MonitorListModel::Count; ++column) {
        const std::string sep = column == 0 ? "" : ",";
        // Widths are stored by logical column; the order stores each column's visual position, so
        // three columns shown as 2, 0, 1 give "1,2,0".
        widths += sep + std::to_string(header->sectionSize(column));
        order += sep + std::to_string(header->visualIndex(column));
    }
    m_state.places.setValue(kListSection, "Widths", widths);
    m_state.places.setValue(kListSection, "Order", order);
}

void MonitorWindow::restoreListLayout() {
    // Any part that is not a number makes the whole list empty, so the size checks below reject
    // it.
    auto numbers = [](const std::string& text) {
        std::vector<int> out;
        for (const QString& part : QString::fromStdString(text).split(QLatin1Char(','))) {
            bool ok = false;
            const int value = part.trimmed().toInt(&ok);
            if (!ok)
                return std::vector<int>();
            out.push_back(value);
        }
        return out;
    };
    QHeaderView* header = m_list->horizontalHeader();
    const std::vector<int> widths = numbers(m_state.places.value(kListSection, "Widths"));
    // Widths are used only when there is one for each column; zero or negative widths keep the
    // default, and larger ones are capped at 2000.
    if (widths.size() == static_cast<std::size_t>(MonitorListModel::Count))
        for (int column = 0; column < MonitorListModel::Count; ++column)
            if (widths[static_cast<std::size_t>(column)] > 0)
                header->resizeSection(column,
                                      std::min(widths[static_cast<std::size_t>(column)], 2000));
    const std::vector<int> order = numbers(m_state.places.value(kListSection, "Order"));
    // The order is used only when there is one number for each column.
    if (order.size() != static_cast<std::size_t>(MonitorListModel::Count))
        return;
    // Only a true arrangement of the columns is used.
    std::vector<int> sorted = order;
    // The sorted numbers must be 0 to Count-1, each once: "0,0,2" sorts to 0,0,2, fails at 1 and
    // is ignored.
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < MonitorListModel::Count; ++i)
        if (sorted[static_cast<std::size_t>(i)] != i)
            return;
    // Slots are filled from the left: for each visual slot the column wanted there is moved into
    // it, and later moves only shift columns to the right of the slots already filled.
    for (int visual = 0; visual < MonitorListModel::Count; ++visual)
        for (int column = 0; column < MonitorListModel::Count; ++column)
            if (order[static_cast<std::size_t>(column)] == visual)
                header->moveSection(header->visualIndex(column), visual);
}

void MonitorWindow::closeEvent(QCloseEvent* event) {
    // The timer stops first, so no tick runs while the window closes down.
    m_timer->stop();
    if (m_inTray) {
        // The tray icon is taken away so none is left behind once the program closes.
        m_tray.remove();
        m_inTray = false;
        m_trayPicture.clear();
    }
    saveListLayout();
    saveWindowPlace(*this, m_state.places, kWindowPlace);
    // Column layout and window place are both written to the places file before it is saved.
    m_state.places.save();
    event->accept();
    // Emitted after the event is accepted, so a listener can rely on the window being closed.
    emit closed();
}

} // namespace vn
