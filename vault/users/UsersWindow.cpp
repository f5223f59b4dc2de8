/*
 * Shows the Users list in an MDI child window and runs a form procedure for each list command.
 * start opens the relation tables, makes sure a first user exists, restores the saved column width
 * and fills the list. run calls the procedure, then reads the list again and places the highlight.
 * finish saves the width and closes the relations once, whether reached from closeEvent or the
 * destructor. userFormProcedure builds the procedure from UserMaintenance and UpdateUserDialog,
 * and openUsersList wires all of it into a subwindow.
 */
#include "vault/users/UsersWindow.h"

#include "framework/files/FileManager.h"
#include "framework/files/RelationManager.h"
#include "framework/forms/ListLayoutStore.h"
#include "framework/runtime/IniFile.h"
#include "framework/runtime/Utf8.h"
#include "framework/ui/ListCommandKeys.h"
#include "vault/VaultState.h"
#include "vault/frame/ListHighlight.h"
#include "vault/frame/PlacedSubWindow.h"
#include "vault/signin/SecurityCheckDialog.h"
#include "vault/signin/UserDirectory.h"
#include "vault/users/UpdateUserDialog.h"
#include "vault/users/UserMaintenance.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace vn {
namespace {

// Used both as the object name and as the key under which the window place and the column layout
// are kept.
constexpr const char* kPlace = "BrowseUsers";
constexpr int kNameWidth = 30;
constexpr int kDesignedWidth = 220;

// Only the displayed text is cut to this width; the full name goes into the item's UserRole data,
// which every lookup uses.
std::string shownName(const std::string& name) {
    return std::string(cutToWidth(name, kNameWidth));
}

} // namespace

UsersWindow::UsersWindow(FileManager& users, RelationManager& relations, IniFile& places,
                         FormProcedure form, QWidget* parent)
    : QWidget(parent), m_users(users), m_relations(relations), m_places(places),
      m_form(std::move(form)), m_layout(std::make_unique<ListLayoutStore>(places, kPlace)),
      m_list(new QTreeWidget(this)), m_locator(new QLineEdit(this)),
      m_add(new QPushButton(tr("&Add"), this)), m_change(new QPushButton(tr("&Change"), this)),
      m_delete(new QPushButton(tr("&Delete"), this)), m_close(new QPushButton(tr("Cl&ose"), this)),
      m_keys(nullptr) {
    setWindowTitle(tr("Users"));
    setObjectName(kPlace);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({tr("Name")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // The person's column width is kept, so the column does not stretch with the window.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, kDesignedWidth);

    auto* locatorRow = new QHBoxLayout;
    auto* locatorLabel = new QLabel(tr("Locate:"), this);
    locatorLabel->setBuddy(m_locator);
    m_locator->setMaxLength(128);
    locatorRow->addWidget(locatorLabel);
    locatorRow->addWidget(m_locator);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_change);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(locatorRow);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(360, 380);

    ListButtons present;
    present.insert = present.change = present.remove = true;
    // The keys share the buttons' enable rule and command runner, so a key command acts on the
    // same highlight a button would.
    m_keys = new ListCommandKeys(
        m_list, present, [this] { return enabledButtons(); },
        [this](ListCommand command) { run(command); });

    connect(m_add, &QPushButton::clicked, this, [this] { run(ListCommand::Insert); });
    connect(m_change, &QPushButton::clicked, this, [this] { run(ListCommand::Change); });
    connect(m_delete, &QPushButton::clicked, this, [this] { run(ListCommand::Delete); });
    // Inside a subwindow the whole child window is closed, not just the widget within it.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->close();
        } else {
            close();
        }
    });
    connect(m_locator, &QLineEdit::textEdited, this, &UsersWindow::locate);
    // Change and Delete follow the highlight, so they are disabled whenever no row is current.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
}

// Covers destruction without a close event; m_finished makes a second call from closeEvent a
// no-op.
UsersWindow::~UsersWindow() {
    finish();
}

bool UsersWindow::start() {
    // If the open fails, m_opened stays false, so finish will not close relations it never opened.
    if (m_relations.open() != FileLevel::Ok) {
        return false;
    }
    m_opened = true;
    // From here on a failure still leaves m_opened set, so finish closes the relations and saves
    // the layout.
    if (user_directory::ensureFirstUser(m_users) != FileLevel::Ok) {
        return false;
    }
    if (const auto saved = m_layout->layoutOnOpen(designedLayout())) {
        applyColumnLayout(*saved);
    }
    reload();
    return true;
}

void UsersWindow::reload() {
    // Taken before clearing so the same user is highlighted after the reread; if that user is gone
    // the first row is chosen, and an empty list leaves no current row.
    const std::string current = currentName();
    m_list->clear();
    for (const std::string& name : user_directory::namesInOrder(m_users)) {
        auto* item = new QTreeWidgetItem({QString::fromStdString(shownName(name))});
        item->setData(0, Qt::UserRole, QString::fromStdString(name));
        m_list->addTopLevelItem(item);
    }
    if (!selectName(current) && m_list->topLevelItemCount() > 0) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
    }
    updateButtons();
}

std::string UsersWindow::currentName() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    // The full name from UserRole, not the possibly cut displayed text.
    return item == nullptr ? std::string() : item->data(0, Qt::UserRole).toString().toStdString();
}

bool UsersWindow::selectName(const std::string& name) {
    // Exact, case-sensitive match on the full name; the first equal row wins.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString().toStdString() == name) {
            m_list->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

// Goes to the first user whose name starts at or after the typed text, ignoring letter case as
// the name key does.
void UsersWindow::locate(const QString& text) {
    // Clearing the locator leaves the highlight where it is.
    if (text.isEmpty()) {
        return;
    }
    QTreeWidgetItem* target = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const QString name = item->data(0, Qt::UserRole).toString();
        // Only the first text.size() characters are compared. Typing "Bo" over "alice", "bob":
        // "al" sorts before "Bo", while "bo" equals it ignoring case, so bob is chosen.
        if (QString::compare(name.left(text.size()), text, Qt::CaseInsensitive) >= 0) {
            target = item;
            break;
        }
    }
    // Text after every name goes to the last row.
    if (target == nullptr && m_list->topLevelItemCount() > 0) {
        target = m_list->topLevelItem(m_list->topLevelItemCount() - 1);
    }
    m_list->setCurrentItem(target);
}

ListButtons UsersWindow::enabledButtons() const {
    ListButtons enabled;
    enabled.insert = true;
    enabled.change = enabled.remove = m_list->currentItem() != nullptr;
    return enabled;
}

void UsersWindow::updateButtons() {
    const ListButtons enabled = enabledButtons();
    m_change->setEnabled(enabled.change);
    m_delete->setEnabled(enabled.remove);
}

void UsersWindow::run(ListCommand command) {
    const auto request = requestFor(command);
    // Commands without a request, or a window without a form procedure, do nothing.
    if (!request || !m_form) {
        return;
    }
    // An insert runs on a blank name; a change or delete needs a highlighted user.
    const std::string name = *request == Request::Insert ? std::string() : currentName();
    if (*request != Request::Insert && name.empty()) {
        return;
    }
    const bool change = *request == Request::Change;
    // The names are captured only for a change, to find a rename afterwards.
    const std::vector<std::string> before =
        change ? user_directory::namesInOrder(m_users) : std::vector<std::string>();
    // The list is read again after any response, since a delete or rename alters it.
    m_form(*request, name);
    reload();
    // A renamed user is listed under a name that was not there before: the highlight follows.
    if (change) {
        // Example: before "ann", "bob"; bob renamed to "rob" leaves "rob" as the one new name, so
        // it is selected. An unchanged name finds nothing new and keeps reload's choice.
        for (const std::string& listed : user_directory::namesInOrder(m_users)) {
            if (std::find(before.begin(), before.end(), listed) == before.end()) {
                selectName(listed);
                break;
            }
        }
    }
    m_list->setFocus();
}

// Insert needs a form procedure; every other move needs at least one row.
bool UsersWindow::canNavigate(RecordMove move) const {
    if (move == RecordMove::Insert) {
        return m_form && enabledButtons().insert;
    }
    return m_list->topLevelItemCount() > 0;
}

void UsersWindow::navigate(RecordMove move) {
    if (move == RecordMove::Insert) {
        run(ListCommand::Insert);
        return;
    }
    moveHighlight(*m_list, move);
}

// Gives "Name,220", the same shape columnLayout writes and applyColumnLayout reads.
std::string UsersWindow::designedLayout() {
    return "Name," + std::to_string(kDesignedWidth);
}

std::string UsersWindow::columnLayout() const {
    return "Name," + std::to_string(m_list->columnWidth(0));
}

// Accepts only "Name,<width>" with 0 < width < 10000. "Name,180" sets 180; "Name,180x" is refused
// because stoi stops before the x; "Size,180" is ignored.
void UsersWindow::applyColumnLayout(const std::string& layout) {
    const auto comma = layout.find(',');
    if (comma == std::string::npos || layout.substr(0, comma) != "Name") {
        return;
    }
    try {
        std::size_t used = 0;
        // stoi throws on text that is not a number or is out of int range; the catch below keeps
        // the current width.
        const int width = std::stoi(layout.substr(comma + 1), &used);
        if (used == layout.size() - comma - 1 && width > 0 && width < 10000) {
            m_list->setColumnWidth(0, width);
        }
    } catch (const std::exception&) {
        // A damaged entry leaves the designed layout.
    }
}

void UsersWindow::closeEvent(QCloseEvent* event) {
    finish();
    event->accept();
}

// Runs once; the layout is saved only while the relations are open, which also marks start as
// having opened them.
void UsersWindow::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_opened) {
        m_layout->save(columnLayout());
        m_relations.close();
        m_opened = false;
    }
}

UsersWindow::FormProcedure userFormProcedure(FileManager& users, UserInterface& ui, Clock& clock,
                                             PasswordPrompt& prompt, QWidget* parent) {
    // Captures the references, so users, ui, clock and prompt must stay alive as long as the
    // procedure does.
    return [&users, &ui, &clock, &prompt, parent](Request request, const std::string& name) {
        UserMaintenance guard(users, ui, prompt);
        // A delete never opens the update dialog: remove does the whole request.
        if (request == Request::Delete) {
            return guard.remove(name);
        }
        SecretText password;
        // A change proves the password first and passes it on as the original; an insert passes an
        // empty one.
        if (request == Request::Change && !guard.beginChange(name, password)) {
            return Response::Cancelled;
        }
        UpdateUserDialog form(users, ui, clock, request, std::move(password), parent);
        // When start reports the form already finished, the modal run is skipped, and the record
        // buffer is cleared in every case.
        if (form.start()) {
            form.exec();
        }
        users.record().clear();
        return form.response();
    };
}

namespace {

// The list's child window: owns the prompt its form procedure uses.
class UsersSubWindow : public PlacedSubWindow {
public:
    explicit UsersSubWindow(VaultState& state)
        : PlacedSubWindow(state.positions, kPlace), m_prompt(this) {}
    PasswordPrompt& prompt() { return m_prompt; }

private:
    DialogPasswordPrompt m_prompt;
};

} // namespace

QMdiSubWindow* openUsersList(VaultState& state, QMdiArea* area) {
    // The subwindow is made first so its prompt exists before the form procedure captures it.
    auto* sub = new UsersSubWindow(state);
    auto* window = new UsersWindow(
        state.database.users(), state.database.userRelations(), state.positions,
        userFormProcedure(state.database.users(), state.ui, state.clock, sub->prompt(), area));
    sub->setWidget(window);
    sub->setWindowTitle(window->windowTitle());
    // On failure the subwindow is deleted together with the window it holds, and it is never added
    // to the area.
    if (!window->start()) {
        delete sub;
        return nullptr;
    }
    area->addSubWindow(sub);
    // The saved place is restored only after the subwindow is in the area.
    sub->restorePlace();
    sub->show();
    window->list()->setFocus();
    return sub;
}

} // namespace vn
