/*
 * Shows the user names from a UserSelection in a list and passes the chosen one to
 * UserSelection::choose for its password check. It also restores and saves the window's place in
 * the places file. start must run before exec: it restores the place, opens the selection and
 * fills the list, and it may finish the dialog by itself. done is the single exit for both accept
 * and reject, so cancelling the selection and saving the place happen however the window closes.
 */
#include "vault/signin/SelectUserDialog.h"

#include "framework/runtime/IniFile.h"
#include "framework/ui/WindowPlaces.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vn {
namespace {
constexpr const char* kPlace = "SelectUsers";
}

SelectUserDialog::SelectUserDialog(UserSelection& selection, IniFile& places, QWidget* parent)
    : QDialog(parent), m_selection(selection), m_places(places), m_list(new QTreeWidget(this)),
      m_select(new QPushButton(tr("&Select"), this)),
      m_cancel(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Select User"));
    setObjectName(kPlace);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({tr("Name")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(true);

    m_select->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_select);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(300, 320);

    connect(m_select, &QPushButton::clicked, this, &SelectUserDialog::choose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Return reaches the default button "&Select" by itself; the list's own activation on
    // Return would choose a second time, so only a double click chooses from the list.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
}

bool SelectUserDialog::start() {
    restoreWindowPlace(*this, m_places, kPlace);
    // done saves the place only after it was restored here, and only while the window is visible,
    // so a dialog that finishes inside start without being shown writes nothing.
    m_placed = true;
    if (!m_selection.open()) {
        // reject runs done, which clears the record buffer through cancel.
        reject();
        return false;
    }
    m_list->clear();
    for (const std::string& name : m_selection.names()) {
        m_list->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(name)}));
    }
    // The first name becomes current so that pressing Return on the default button chooses it.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    // When the selection asks for it, the choice is made without showing the window; start returns
    // false only if that choice was accepted.
    if (m_selection.choosesAtOnce()) {
        choose();
        // A single user whose check failed stays in the list to be tried again or cancelled.
        return result() != QDialog::Accepted;
    }
    return true;
}

void SelectUserDialog::choose() {
    QTreeWidgetItem* item = m_list->currentItem();
    if (item == nullptr) {
        return;
    }
    // A failed check keeps the window open with focus back on the list for another attempt;
    // UserSelection has already cleared the buffer by then.
    if (m_selection.choose(item->text(0).toStdString(), m_selected)) {
        accept();
        return;
    }
    m_list->setFocus();
}

void SelectUserDialog::done(int result) {
    // Any result other than Accepted clears both the Users buffer and the held selection, so no
    // half-chosen user or password survives.
    if (result != QDialog::Accepted) {
        m_selection.cancel();
        m_selected = SelectedUser();
    }
    if (m_placed && isVisible()) {
        saveWindowPlace(*this, m_places, kPlace);
        m_places.save();
    }
    QDialog::done(result);
}

} // namespace vn
