/*
 * Builds and runs the password list window for one user. Its parts are a tab bar choosing the sort
 * order, a table fed by PasswordListModel, and buttons or a popup menu for actions on the
 * highlighted entry. The caller must call start() after construction. start() opens the password
 * file and reader, restores the stored tab, loads rows and registers the list with the monitor.
 * finish(), reached from close or destruction, saves the tab and undoes exactly what start got
 * done. Every entry action rereads the full record into the password file's shared record buffer,
 * acts on it, then clears it. Actions that may change data end with refresh(), which reloads rows
 * while keeping the highlighted entry.
 */
#include "vault/passwords/PasswordListWindow.h"

#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "framework/files/FileManager.h"
#include "framework/forms/WindowRequest.h"
#include "framework/runtime/IniFile.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Clock.h"
#include "framework/seams/Shell.h"
#include "framework/seams/UserInterface.h"
#include "framework/ui/DialogUnits.h"
#include "framework/ui/ListCommandKeys.h"
#include "framework/ui/RecordListView.h"
#include "send/monitor/VaultMonitor.h"
#include "vault/VaultState.h"
#include "vault/frame/ClipboardFilter.h"
#include "vault/frame/EntrySendSource.h"
#include "vault/frame/ListHighlight.h"
#include "vault/passwords/ClipboardDisplay.h"
#include "vault/passwords/EntryProgram.h"
#include "vault/passwords/PasswordForm.h"
#include "vault/passwords/PasswordListModel.h"
#include "vault/passwords/PasswordListRules.h"
#include "vault/signin/SignIn.h"
#include "vault/signin/UserDirectory.h"
#include "vault/viewers/DisplayAll.h"
#include "vault/wizard/NewAccountWizard.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace vn {
namespace {

constexpr const char* kPlaceSection = "Settings";
constexpr const char* kPlaceKey = "BrowsePasswords";
// The smallest size in dialog units.
constexpr int kMinimumWidthUnits = 384;
// Width and height of the window's minimum size, turned into pixels through dialogUnits.
constexpr int kMinimumHeightUnits = 200;

// Column widths in dialog units.
constexpr int kColumnUnits[] = {75, 74, 82, 81, 44, 45};

// The width a cell of the view needs to show the text uncut, as the view itself measures it
// (the item's margins and the grid line included).
int itemWidth(const QTableView& view, const QString& text) {
    // The option mirrors the view's own font and style, so the measured width matches what the
    // view would need to draw the text.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    const int grid = view.showGrid() ? 1 : 0;
    return view.style()
               ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view)
               .width() +
           grid;
}

} // namespace

// The model keeps a reference to *m_reader, so the reader is built before the model and handed to
// it here.
PasswordListWindow::PasswordListWindow(const PasswordServices& services, std::string user,
                                       QWidget* parent)
    : QWidget(parent), m_services(services), m_user(std::move(user)),
      m_reader(std::make_unique<PasswordRowReader>(services.state.driver,
                                                   services.state.database.passwords().setup())),
      m_tabs(new QTabBar(this)), m_list(new QTableView(this)),
      m_model(new PasswordListModel(*m_reader, this)),
      m_clipboardDisplay(new ClipboardDisplay(services.state.clipboard, this)) {
    setObjectName("BrowsePasswords");
    setWindowTitle(QString::fromStdString(passwordListTitle(m_user)));
    setMinimumSize(dialogUnits(*this, kMinimumWidthUnits, kMinimumHeightUnits));

    // Actions call the form, the wizard and the user chooser through these members rather than
    // directly, so they can be replaced.
    m_form = [this](Request request, const RecordBuffer* copyOf, QWidget* owner) {
        return runPasswordForm(m_services, request, copyOf, owner);
    };
    m_wizard = [this](const std::string& owner, QWidget* parentWindow) {
        return runNewAccountWizard(m_services, owner, parentWindow);
    };
    // Fills name only when the user confirms a choice; returns false on cancel and leaves name
    // untouched.
    m_chooseUser = [this](std::string& name) {
        SelectedUser selected;
        if (!selectUser(m_services.state, this, selected)) {
            return false;
        }
        name = selected.name;
        return true;
    };

    for (const char* text : {"Service", "URL", "Name", "Date", "Expired"}) {
        m_tabs->addTab(QString::fromUtf8(text));
    }
    setUpRecordList(*m_list, *m_model);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes whatever width the others leave.
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Dialog units are a quarter of the average character width; neither a heading nor a date
    // is ever cut.
    for (int column = 0; column < PasswordListModel::ColumnCount; ++column) {
        // Each column gets the widest of three widths: its designed width, the header's size hint
        // and the widest date sample. For a text column the sample list is empty, so only the
        // first two count.
        int width = std::max(dialogUnits(*m_list, kColumnUnits[column], 0).width(),
                             m_list->horizontalHeader()->sectionSizeHint(column));
        for (const QString& sample : PasswordListModel::widestSamples(column))
            width = std::max(width, itemWidth(*m_list, sample));
        m_list->setColumnWidth(column, width);
    }
    // Insert, Delete, Ctrl+Enter and a double click work only while the list holds rows.
    ListButtons present;
    // present lists the commands the keys may offer at all; the callback below decides, at each
    // use, which are enabled.
    present.insert = present.change = present.remove = true;
    auto* keys = new ListCommandKeys(
        m_list, present,
        [this] {
            ListButtons enabled;
            enabled.insert = enabled.change = enabled.remove = m_model->rowCount() > 0;
            return enabled;
        },
        [this](ListCommand command) {
            if (command == ListCommand::Insert) {
                add();
            } else if (command == ListCommand::Change) {
                change();
            } else if (command == ListCommand::Delete) {
                remove();
            }
        });
    keys->setPopupMaker([this](QWidget* owner) { return makePopup(owner); });
    // The step locator.
    m_list->installEventFilter(this);
    m_clipboardDisplay->followMasking([this] { return m_services.state.settings.hideClipboard; });

    auto makeButton = [this](const char* text, const char* tip, auto action, bool needsRows) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        // The object name is the caption without '&', and button() looks buttons up by the same
        // stripped name.
        button->setObjectName(QString::fromUtf8(text).remove(QLatin1Char('&')));
        if (tip != nullptr) {
            button->setToolTip(QString::fromUtf8(tip));
        }
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        // These buttons act on the highlighted entry; updateButtons disables them whenever the
        // list is empty.
        if (needsRows) {
            m_rowButtons.push_back(button);
        }
        return button;
    };
    QPushButton* startUrl = makeButton(
        "Start URL", "Start the URL or document associated\nwith the highlighted password record",
        [this] { this->startUrl(); }, true);
    QPushButton* sendButton = makeButton(
        "Send", "Send password or other information\nto another application", [this] { send(); },
        true);
    QPushButton* setUserButton = makeButton(
        "Set User", "Change to password list for another user", [this] { setUser(); }, false);

    auto* copyGroup = new QGroupBox(tr("Copy to clipboard"), this);
    auto* copyRow = new QHBoxLayout(copyGroup);
    const struct {
        const char* text;
        const char* tip;
        Field field;
    } copies[] = {
        {"&Name", "Copy Name onto Clipboard", Field::Name},
        {"&Password", nullptr, Field::Password},
        {"&URL", nullptr, Field::Url},
        {"No&tes", nullptr, Field::Notes},
        {"&More Notes", nullptr, Field::MoreNotes},
        {"&Service", nullptr, Field::Service},
    };
    std::vector<QWidget*> copyButtons;
    for (const auto& copy : copies) {
        const Field field = copy.field;
        copyButtons.push_back(makeButton(
            copy.text, copy.tip, [this, field] { copyField(field); }, true));
        copyRow->addWidget(copyButtons.back());
    }

    QPushButton* wizard = makeButton(
        "Wi&zard", "Add an account step by step", [this] { runWizard(); }, false);
    QPushButton* addButton = makeButton(
        "&Add", "Add password/information", [this] { add(); }, false);
    QPushButton* copyButton = makeButton(
        "Cop&y", nullptr, [this] { copyEntry(); }, true);
    QPushButton* changeButton = makeButton(
        "&Change", "Edit password/information", [this] { change(); }, true);
    QPushButton* deleteButton = makeButton(
        "&Delete", "Remove password/information", [this] { remove(); }, true);
    QPushButton* closeButton = makeButton(
        "Cl&ose", "Exit this password list",
        [this] {
            // Inside an MDI area the frame is closed rather than this widget, so the frame goes
            // away rather than leaving an empty sub-window.
            if (QWidget* frame = parentWidget();
                frame != nullptr && frame->inherits("QMdiSubWindow")) {
                frame->close();
            } else {
                close();
            }
        },
        false);

    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(startUrl);
    actionRow->addWidget(sendButton);
    actionRow->addWidget(setUserButton);
    actionRow->addStretch();
    auto* clipboardLabel = new QLabel(tr("Clipboard:"), this);
    clipboardLabel->setBuddy(m_clipboardDisplay);
    actionRow->addWidget(clipboardLabel);
    actionRow->addWidget(m_clipboardDisplay, 1);

    auto* recordRow = new QHBoxLayout;
    for (QPushButton* button : {wizard, addButton, copyButton, changeButton, deleteButton}) {
        recordRow->addWidget(button);
    }
    recordRow->addStretch();
    recordRow->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_list, 1);
    layout->addLayout(actionRow);
    layout->addWidget(copyGroup);
    layout->addLayout(recordRow);
    // This starting size is what the opener expands the sub-window's size hint to before any
    // stored place applies.
    resize(900, 520);

    // Tab moves from the list to the actions on its entry first.
    std::vector<QWidget*> order{m_tabs,     m_list,        startUrl,
                                sendButton, setUserButton, m_clipboardDisplay};
    order.insert(order.end(), copyButtons.begin(), copyButtons.end());
    order.insert(order.end(),
                 {wizard, addButton, copyButton, changeButton, deleteButton, closeButton});
    // Chains each widget to the next in the vector, so Tab visits them in exactly this sequence.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Tab index i maps to PasswordListTab value i + 1; start() and selectTab use the inverse,
        // value - 1.
        selectTab(static_cast<PasswordListTab>(index + 1));
        m_list->setFocus();
    });
    // Row buttons follow the row count both after a reset and after each fetched batch is
    // appended.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { updateButtons(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { updateButtons(); });
    updateButtons();
}

PasswordListWindow::~PasswordListWindow() {
    finish();
}

// Returns false and leaves the window unusable if the file or the reader cannot be opened. The
// opener then deletes the window without showing it.
bool PasswordListWindow::start() {
    FileManager& passwords = m_services.state.database.passwords();
    if (passwords.open() != FileLevel::Ok) {
        return false;
    }
    // Set before the reader is opened, so a reader failure still lets finish() close the password
    // file.
    m_opened = true;
    if (const int code = m_reader->open(); code != 0) {
        m_services.state.ui.message(
            {"File Access Error",
             "The password list cannot be read (error " + std::to_string(code) + ")."});
        return false;
    }
    const std::string stored =
        m_services.state.positions.value(kPlaceSection, kPlaceKey, std::string());
    long number = 0;
    // A stored value that is missing or not a number falls back to 0 before tabFromNumber converts
    // it.
    try {
        number = stored.empty() ? 0 : std::stol(stored);
    } catch (const std::exception&) {
        number = 0;
    }
    m_tab = tabFromNumber(number);
    {
        // Blocks currentChanged, which would otherwise run selectTab and refresh; the restart()
        // below loads the rows once.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(static_cast<int>(m_tab) - 1);
    }
    restart();
    m_services.monitor.listOpened(m_user);
    // Records that listOpened ran, so finish() sends listClosed only when it did.
    m_registered = true;
    return true;
}

void PasswordListWindow::restart() {
    m_model->restart(m_user, m_tab, m_services.state.clock.today());
    // Highlights the first row when there is one, giving actions and the locator a current row.
    if (m_model->rowCount() > 0) {
        m_list->selectRow(0);
    }
    updateButtons();
}

void PasswordListWindow::selectTab(PasswordListTab tab) {
    m_tab = tab;
    // The signal is blocked while the tab bar is moved to match, so this call does not re-enter
    // through currentChanged.
    if (m_tabs->currentIndex() != static_cast<int>(tab) - 1) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(static_cast<int>(tab) - 1);
    }
    refresh();
}

void PasswordListWindow::refresh() {
    // The id is taken before restart() clears the rows; selectId may then read batches until it
    // finds that entry again.
    const auto id = currentId();
    restart();
    if (id) {
        selectId(*id);
    }
}

std::optional<std::int64_t> PasswordListWindow::currentId() const {
    // An invalid current index has row -1, for which row() gives nullptr, so no highlight yields
    // nullopt.
    const PasswordRow* row = m_model->row(m_list->currentIndex().row());
    if (row == nullptr) {
        return std::nullopt;
    }
    return row->id;
}

bool PasswordListWindow::selectId(std::int64_t id) {
    const auto row = m_model->rowOfId(id);
    if (!row) {
        return false;
    }
    // Both selects and scrolls, since a found row may lie in a batch the view has not yet shown.
    m_list->selectRow(*row);
    m_list->scrollTo(m_model->index(*row, 0));
    return true;
}

void PasswordListWindow::updateButtons() {
    const bool rows = m_model->rowCount() > 0;
    for (QPushButton* button : m_rowButtons) {
        button->setEnabled(rows);
    }
}

QPushButton* PasswordListWindow::button(const QString& text) const {
    QString name = text;
    // Strips '&' from the caption so it matches the object name makeButton gave the button.
    return findChild<QPushButton*>(name.remove(QLatin1Char('&')));
}

// Every action reads the highlighted entry's whole record again: the rows hold only a few
// fields, and another window or station may have changed it since the list was read.
bool PasswordListWindow::rereadHighlighted(bool forChange) {
    // Fetches the record by the P_:KEYID key after putting the row's id into an otherwise cleared
    // buffer. forChange is passed through to fetch, and only Change and Delete set it.
    const auto id = currentId();
    if (!id) {
        return false;
    }
    FileManager& passwords = m_services.state.database.passwords();
    RecordBuffer& record = passwords.record();
    record.clear();
    record.setInteger(record.field("P_:ID"), *id);
    const int key = record.description().keyIndex("P_:KEYID");
    if (passwords.fetch(key, forChange) != FileLevel::Ok) {
        m_services.state.ui.message(
            {"Record Not Found", "The highlighted entry is no longer in the password file."});
        // The buffer is cleared and the list reloaded, so the vanished entry no longer shows.
        record.clear();
        refresh();
        return false;
    }
    return true;
}

// Deciphers the password fields in place in the shared buffer, using the owner key and the set
// cipher type.
bool PasswordListWindow::decipherBuffer() {
    RecordBuffer& record = m_services.state.database.passwords().record();
    if (decryptPassword(passwordFieldsOf(record), m_services.state.database.ownerKey().str(),
                        m_services.state.settings.encType) != FieldCipher::kOk) {
        // On failure the password fields are blanked, so no half-deciphered bytes remain in the
        // buffer.
        blankPasswordFields(passwordFieldsOf(record));
        m_services.state.ui.message(
            {"Error", "The password of this entry could not be deciphered."});
        return false;
    }
    return true;
}

void PasswordListWindow::afterAction() {
    m_list->setFocus();
}

void PasswordListWindow::startUrl() {
    if (!rereadHighlighted(false)) {
        return;
    }
    RecordBuffer& record = m_services.state.database.passwords().record();
    // The URL is copied out before the buffer is cleared.
    const std::string url(record.text(record.field("P_:URL")));
    record.clear();
    if (!url.empty()) {
        // A failure to start is not reported.
        m_services.state.shell.openDocument(url);
    }
}

void PasswordListWindow::send() {
    // Focus returns to the list even when the reread or the deciphering fails.
    if (!rereadHighlighted(false) || !decipherBuffer()) {
        afterAction();
        return;
    }
    VaultState& state = m_services.state;
    RecordBuffer& record = state.database.passwords().record();
    // Starts the program named in P_:FILENAME first; the send source is then built from the same
    // deciphered buffer.
    startEntryProgram(std::string(record.text(record.field("P_:FILENAME"))), state.shell, state.ui);

    const SendSource source = sendSourceOf(record, m_user);
    m_services.monitor.queueOnDemand(source);
    // The queue keeps its own push text; the plain password leaves the shared buffer.
    record.clear();
    afterAction();
    refresh();
}

void PasswordListWindow::copyField(Field field) {
    if (!rereadHighlighted(false)) {
        return;
    }
    RecordBuffer& record = m_services.state.database.passwords().record();
    // Only the password needs deciphering; the other fields are copied as stored.
    if (field == Field::Password) {
        if (decipherBuffer()) {
            // The one plain copy is wiped when it goes.
            const SecretText password(
                std::string(plainPassword(record.bytes(record.field("P_:PASSWORD")))));
            m_services.state.clipboard.setText(password.str(), true);
        }
    } else {
        // P_:SERVICE is the default, so Field::Service and any unlisted field copy the service.
        const char* name = "P_:SERVICE";
        switch (field) {
        case Field::Name:
            name = "P_:NAME";
            break;
        case Field::Url:
            name = "P_:URL";
            break;
        case Field::Notes:
            name = "P_:NOTES";
            break;
        case Field::MoreNotes:
            name = "P_:MORENOTES";
            break;
        default:
            break;
        }
        m_services.state.clipboard.setText(std::string(record.text(record.field(name))));
    }
    // Cleared on every path that reads the record, including a failed decipher, and the clipboard
    // display is then refreshed.
    record.clear();
    m_clipboardDisplay->refresh();
    afterAction();
}

void PasswordListWindow::runForm(Request request, const RecordBuffer* copyOf) {
    RecordBuffer& record = m_services.state.database.passwords().record();
    // After the form returns, the shared buffer still holds the record it worked on. Its id is
    // read before the buffer is cleared.
    const Response response = m_form(request, copyOf, this);
    const std::int64_t id = record.integer(record.field("P_:ID"));
    record.clear();
    refresh();
    // The new entry is selected only after a completed insert with a nonzero id, and only after
    // refresh() has reloaded the rows that now hold it.
    if (response == Response::Completed && request == Request::Insert && id != 0) {
        selectId(id);
    }
    afterAction();
}

void PasswordListWindow::add() {
    runForm(Request::Insert, nullptr);
}

// Runs the wizard for this list's user. On completion with a nonzero id left in the buffer, the
// new entry is selected as in runForm.
void PasswordListWindow::runWizard() {
    RecordBuffer& record = m_services.state.database.passwords().record();
    const Response response = m_wizard(m_user, this);
    const std::int64_t id = record.integer(record.field("P_:ID"));
    record.clear();
    refresh();
    if (response == Response::Completed && id != 0) {
        selectId(id);
    }
    afterAction();
}

void PasswordListWindow::copyEntry() {
    if (!rereadHighlighted(false)) {
        return;
    }
    RecordBuffer& record = m_services.state.database.passwords().record();
    // The copy is taken before the shared buffer is cleared and reused by the form. The form then
    // starts from the copied values with the new service name.
    RecordBuffer copy(record);
    const int service = copy.field("P_:SERVICE");
    copy.setText(service, copyServiceName(copy.text(service), m_services.state.clock.timeOfDay()));
    record.clear();
    runForm(Request::Insert, &copy);
}

void PasswordListWindow::change() {
    if (rereadHighlighted(true)) {
        runForm(Request::Change, nullptr);
    }
}

void PasswordListWindow::remove() {
    if (rereadHighlighted(true)) {
        runForm(Request::Delete, nullptr);
    }
}

// Displays the whole entry, deciphering through runDisplayAll. A failure to decipher is reported,
// and the buffer is cleared either way.
void PasswordListWindow::displayAll() {
    if (!rereadHighlighted(false)) {
        return;
    }
    FileManager& passwords = m_services.state.database.passwords();
    if (!runDisplayAll(passwords, m_services.state.database.ownerKey().str(),
                       m_services.state.settings.encType, this)) {
        m_services.state.ui.message(
            {"Error", "The password of this entry could not be deciphered."});
    }
    passwords.record().clear();
    afterAction();
}

void PasswordListWindow::filterClipboard() {
    Clipboard& clipboard = m_services.state.clipboard;
    // Replaces the clipboard text with its filtered form, then shows the result.
    clipboard.setText(filterClipboardText(clipboard.text()));
    m_clipboardDisplay->refresh();
    afterAction();
}

void PasswordListWindow::setUser() {
    FileManager& users = m_services.state.database.users();
    // The users file's buffer is saved because the chooser may load other users into it.
    const RecordBuffer kept = users.record();
    std::string chosen;
    if (!m_chooseUser(chosen)) {
        // Back to the user the list was showing, if that user is still there.
        users.record() = kept;
        // After a cancel, the list's own user is reloaded. If that user is gone, the buffer is
        // cleared and the window asks its frame to close.
        if (!user_directory::load(users, m_user)) {
            users.record().clear();
            emit closeRequested();
            return;
        }
        afterAction();
        return;
    }
    // The monitor is told only when the user really changes, so each listOpened still has one
    // matching listClosed.
    if (chosen != m_user) {
        m_services.monitor.listClosed(m_user);
        m_user = chosen;
        m_services.monitor.listOpened(m_user);
    }
    setWindowTitle(QString::fromStdString(passwordListTitle(m_user)));
    // The MDI frame shows its own title copy, so it must be updated together with the widget's.
    if (QWidget* frame = parentWidget(); frame != nullptr && frame->inherits("QMdiSubWindow")) {
        frame->setWindowTitle(windowTitle());
    }
    restart();
    afterAction();
}

QMenu* PasswordListWindow::makePopup(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // Set User and Filter Clipboard stay enabled with an empty list; every other item needs at
    // least one row.
    const bool rows = m_model->rowCount() > 0;
    auto add = [this, menu](const char* text, auto action, bool enabled = true) {
        QAction* item = menu->addAction(QString::fromUtf8(text));
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, this, action);
    };
    add(
        "Start URL", [this] { startUrl(); }, rows);
    add(
        "Send", [this] { send(); }, rows);
    add("Set User", [this] { setUser(); });
    menu->addSeparator();
    add(
        "&Name", [this] { copyField(Field::Name); }, rows);
    add(
        "&Password", [this] { copyField(Field::Password); }, rows);
    add(
        "&URL", [this] { copyField(Field::Url); }, rows);
    add(
        "No&tes", [this] { copyField(Field::Notes); }, rows);
    add(
        "&More Notes", [this] { copyField(Field::MoreNotes); }, rows);
    add(
        "&Service", [this] { copyField(Field::Service); }, rows);
    menu->addSeparator();
    add("Filter Clipboard", [this] { filterClipboard(); });
    menu->addSeparator();
    add(
        "Display All", [this] { displayAll(); }, rows);
    add(
        "Cop&y", [this] { copyEntry(); }, rows);
    return menu;
}

bool PasswordListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
        const bool alt = key->modifiers().testFlag(Qt::AltModifier);
        // Home and End, with or without Ctrl, reach the ends of the whole list, not just of the
        // rows read so far (the view alone would also take End to the last column).
        if (!alt && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            navigate(key->key() == Qt::Key_Home ? RecordMove::FirstPage : RecordMove::LastPage);
            return true;
        }
        // The step locator: a typed character moves to the first row that begins with it.
        const QString text = key->text();
        // Any single printable, non-space key without Ctrl or Alt is consumed by the locator, even
        // when no row matches. This stops the view from running its own keyboard search.
        if (!ctrl && !alt && text.size() == 1 && text.front().isPrint() &&
            !text.front().isSpace()) {
            if (const auto row = m_model->locate(text.front())) {
                m_list->selectRow(*row);
                m_list->scrollTo(m_model->index(*row, 0));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Adding needs no rows; every other move needs at least one.
bool PasswordListWindow::canNavigate(RecordMove move) const {
    if (move == RecordMove::Insert) {
        return true;
    }
    return m_model->rowCount() > 0;
}

void PasswordListWindow::navigate(RecordMove move) {
    if (move == RecordMove::Insert) {
        add();
        return;
    }
    // Reads every remaining batch before moving, so LastPage lands on the true last row.
    if (move == RecordMove::LastPage) {
        // The last page of the whole list, not of the rows read so far.
        while (m_model->canFetchMore({})) {
            m_model->fetchMore({});
        }
    }
    moveHighlight(*m_list, move);
}

void PasswordListWindow::closeEvent(QCloseEvent* event) {
    finish();
    event->accept();
}

// Runs once, whether reached from closeEvent or the destructor. Each step is guarded, since
// start() may have stopped before the file opened or before the list was registered.
void PasswordListWindow::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (!m_opened) {
        return;
    }
    VaultState& state = m_services.state;
    // The tab is stored as its enum number, which start() reads back through tabFromNumber.
    state.positions.setValue(kPlaceSection, kPlaceKey, std::to_string(static_cast<int>(m_tab)));
    state.positions.save();
    if (m_registered) {
        m_services.monitor.listClosed(m_user);
        m_registered = false;
    }
    state.database.passwords().close();
    m_opened = false;
}

} // namespace vn
