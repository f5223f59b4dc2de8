/*
 * Lets the person build an ordered list of exchange fields, each with a picture, and export one
 * user's passwords with it. Each list item carries its field index and picture in item data roles,
 * and columns() turns the export list into ExportColumn values in row order. add, remove, shift
 * and editPicture change that list, and showPicture mirrors the current row's picture. ok opens a
 * DelimitedFile for writing, runs exportPasswords and asks to be closed in every case except an
 * empty list.
 */
#include "vault/exchange/ExportWindow.h"

#include "data/exchange/DelimitedFile.h"
#include "data/exchange/ExchangeFields.h"
#include "data/exchange/PictureEditor.h"
#include "framework/seams/UserInterface.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vn {
namespace {

// kFieldRole is set on the items of both lists, while kPictureRole is set only on export rows.
constexpr int kFieldRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;

QPushButton* button(const char* text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

// Column 1 shows the picture as pictureShown renders it for export; it is recomputed whenever the
// picture changes.
void showKind(QTreeWidgetItem* item) {
    const std::string picture = item->data(0, kPictureRole).toString().toStdString();
    item->setText(1, QString::fromStdString(pictureShown(picture, PictureShownFor::Export)));
}

} // namespace

ExportWindow::ExportWindow(Services services, std::string user, QWidget* parent)
    : QWidget(parent), m_services(services), m_user(std::move(user)), m_all(new QListWidget(this)),
      m_export(new QTreeWidget(this)), m_picture(new QLineEdit(this)),
      m_header(new QCheckBox(QStringLiteral("Include &header record with field names"), this)),
      m_formulas(new QCheckBox(
          QStringLiteral("Protect texts from spreadsheet &formulas (= + - @ get a ' in front)"),
          this)) {
    setWindowTitle(QStringLiteral("Choose Fields for Export..."));
    setObjectName(QStringLiteral("ExportPasswords"));
    m_all->setObjectName(QStringLiteral("allFields"));
    m_all->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row i of All Fields holds field index i, so the rows stay in exchangeFields() order.
    for (std::size_t i = 0; i < kExchangeFieldCount; ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(exchangeFields()[i].name), m_all);
        item->setData(kFieldRole, static_cast<int>(i));
    }
    m_export->setObjectName(QStringLiteral("exportFields"));
    m_export->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_export->setRootIsDecorated(false);
    m_export->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Picture")});
    m_export->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setReadOnly(true);
    m_header->setObjectName(QStringLiteral("header"));
    m_formulas->setObjectName(QStringLiteral("formulas"));
    m_formulas->setToolTip(QStringLiteral(
        "A spreadsheet runs a cell that starts with = + - or @ as a formula. Ticked, such "
        "texts are written with a ' in front, which the spreadsheet shows as plain text."));

    auto* addButton = button("&Add ->", "add", this);
    auto* removeButton = button("&Remove", "remove", this);
    auto* upButton = button("Shift &Up", "up", this);
    auto* downButton = button("Shift &Down", "down", this);
    auto* pictureButton = button("&Picture", "pictureButton", this);
    auto* okButton = button("&OK", "ok", this);
    auto* cancelButton = button("&Cancel", "cancel", this);
    okButton->setDefault(true);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {addButton, removeButton, upButton, downButton, pictureButton})
        middle->addWidget(b);
    middle->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("All Fields"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Export Fields"), this), 0, 2);
    grid->addWidget(m_all, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_export, 1, 2);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(new QLabel(QStringLiteral("Picture"), this));
    pictureRow->addWidget(m_picture);
    grid->addLayout(pictureRow, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_header);
    layout->addWidget(m_formulas);
    layout->addLayout(buttons);

    connect(addButton, &QPushButton::clicked, this, &ExportWindow::add);
    connect(removeButton, &QPushButton::clicked, this, &ExportWindow::remove);
    connect(upButton, &QPushButton::clicked, this, [this] { shift(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { shift(1); });
    connect(pictureButton, &QPushButton::clicked, this, &ExportWindow::editPicture);
    connect(okButton, &QPushButton::clicked, this, &ExportWindow::ok);
    // Cancel closes without writing anything by emitting closeRequested directly.
    connect(cancelButton, &QPushButton::clicked, this, &ExportWindow::closeRequested);
    connect(m_export, &QTreeWidget::currentItemChanged, this, &ExportWindow::showPicture);
    // A double-click runs add on the current selection.
    connect(m_all, &QListWidget::itemDoubleClicked, this, &ExportWindow::add);
    resize(620, 420);
}

// Each row gives its field index and its own picture, which editPicture may have changed from the
// field's default.
std::vector<ExportColumn> ExportWindow::columns() const {
    std::vector<ExportColumn> out;
    for (int i = 0; i < m_export->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_export->topLevelItem(i);
        out.push_back({static_cast<std::size_t>(item->data(0, kFieldRole).toInt()),
                       item->data(0, kPictureRole).toString().toStdString()});
    }
    return out;
}

void ExportWindow::add() {
    const QList<QListWidgetItem*> chosen = m_all->selectedItems();
    QList<QListWidgetItem*> ordered;
    // In the order of the list, whatever order they were picked in.
    for (int i = 0; i < m_all->count(); ++i) {
        if (chosen.contains(m_all->item(i)))
            ordered << m_all->item(i);
    }
    m_export->clearSelection();
    QTreeWidgetItem* last = nullptr;
    for (QListWidgetItem* source : ordered) {
        const int field = source->data(kFieldRole).toInt();
        QTreeWidgetItem* existing = nullptr;
        // A field already in the export list is selected again instead of being added twice; e.g.
        // adding fields 2 and 5 while 5 is listed appends only 2 and selects both.
        for (int i = 0; i < m_export->topLevelItemCount(); ++i) {
            if (m_export->topLevelItem(i)->data(0, kFieldRole).toInt() == field)
                existing = m_export->topLevelItem(i);
        }
        if (existing == nullptr) {
            existing = new QTreeWidgetItem(m_export, {source->text()});
            existing->setData(0, kFieldRole, field);
            // A new row starts with the field's default picture from exchangeFields().
            existing->setData(
                0, kPictureRole,
                QString::fromUtf8(exchangeFields()[static_cast<std::size_t>(field)].picture));
            showKind(existing);
        }
        existing->setSelected(true);
        last = existing;
    }
    // The last added row becomes current without changing the selection, so Picture and Shift act
    // on it.
    if (last != nullptr)
        m_export->setCurrentItem(last, 0, QItemSelectionModel::NoUpdate);
    showPicture();
}

void ExportWindow::remove() {
    // Deleting a QTreeWidgetItem takes it out of the tree; the picture box then follows the new
    // current row, if there is one.
    for (QTreeWidgetItem* item : m_export->selectedItems())
        delete item;
    showPicture();
}

// Moves the current row by the given number of places, and nothing moves past either end; e.g.
// with 3 rows, Shift Down on row 2 gives to = 3 and returns.
void ExportWindow::shift(int by) {
    QTreeWidgetItem* item = m_export->currentItem();
    if (item == nullptr)
        return;
    const int from = m_export->indexOfTopLevelItem(item);
    const int to = from + by;
    if (to < 0 || to >= m_export->topLevelItemCount())
        return;
    // The item is taken out and reinserted; clearing the selection and then setting it current
    // leaves only the moved row selected.
    m_export->takeTopLevelItem(from);
    m_export->insertTopLevelItem(to, item);
    m_export->clearSelection();
    m_export->setCurrentItem(item);
}

void ExportWindow::editPicture() {
    QTreeWidgetItem* item = m_export->currentItem();
    if (item == nullptr)
        return;
    const std::string old = item->data(0, kPictureRole).toString().toStdString();
    const std::string edited = m_services.pictures.editPicture(old);
    // An empty or all-blank result from the picture editor means no change.
    if (edited.find_first_not_of(' ') == std::string::npos)
        return;
    item->setData(0, kPictureRole, QString::fromStdString(edited));
    showKind(item);
    showPicture();
}

void ExportWindow::showPicture() {
    const QTreeWidgetItem* item = m_export->currentItem();
    // With no current row, the picture box is emptied.
    m_picture->setText(item == nullptr ? QString() : item->data(0, kPictureRole).toString());
}

void ExportWindow::ok() {
    if (m_export->topLevelItemCount() == 0) {
        m_services.ui.message({"No Fields Selected for Export!",
                               "You must select one or more fields to export.", Icon::Exclamation,
                               ButtonOk, ButtonOk});
        return;
    }
    DelimitedFile file(m_services.ui, &m_services.pictures);
    // When no file is opened for writing, the window closes without exporting.
    if (!file.openForWriting("")) {
        emit closeRequested();
        return;
    }
    // The request carries the user chosen before the window opened, the rows in order, both tick
    // boxes and the cipher type.
    ExportRequest request{m_user, columns(), m_header->isChecked(), m_formulas->isChecked(),
                          m_services.encType};
    const ExportOutcome outcome =
        exportPasswords(file, m_services.passwords, m_services.ui, request);
    // The count is reported only when exportPasswords finished; otherwise the window closes
    // without a message.
    if (outcome.finished) {
        m_services.ui.message({"Done", std::to_string(outcome.written) + " record(s) exported.",
                               Icon::Information, ButtonOk, ButtonOk});
    }
    emit closeRequested();
}

} // namespace vn
