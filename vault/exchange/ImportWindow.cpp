/*
 * Lets the person map the columns of an opened delimited file onto the exchange fields before an
 * import. m_columns holds each column's picture and the value from the line shown.
 * m_plan.targetColumn holds, for each target field, the column index assigned to it or -1.
 * showColumns and showTargets redraw both lists from these after every change. Next steps through
 * the file's lines, Auto assigns through autoAssign, and OK hands the file and a finished plan to
 * importRequested and asks to be closed.
 */
#include "vault/exchange/ImportWindow.h"

#include "data/exchange/DelimitedFile.h"
#include "data/exchange/PictureEditor.h"
#include "framework/seams/UserInterface.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vn {
namespace {

// Both lists are flat, three-column, single-selection trees.
QTreeWidget* makeList(const QStringList& headers, const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

ImportWindow::ImportWindow(UserInterface& ui, PictureEditor& pictures,
                           std::unique_ptr<DelimitedFile> file, QWidget* parent)
    : QWidget(parent), m_ui(ui), m_pictures(pictures), m_file(std::move(file)),
      m_columnList(makeList(
          {QStringLiteral("Import Field"), QStringLiteral("Picture"), QStringLiteral("Value")},
          "columns", this)),
      m_targetList(makeList(
          {QStringLiteral("Target Field"), QStringLiteral("="), QStringLiteral("Import Field")},
          "targets", this)),
      m_strip(new QCheckBox(QStringLiteral("Strip &header record (field names)"), this)),
      m_recordNumber(new QLabel(QStringLiteral("1"), this)) {
    setWindowTitle(QStringLiteral("Assign fields for Import..."));
    setObjectName(QStringLiteral("ImportPasswords"));
    m_strip->setObjectName(QStringLiteral("strip"));
    m_recordNumber->setObjectName(QStringLiteral("recordNumber"));
    // readImportColumns sets the column count, and m_plan keeps one picture slot per column.
    m_columns = readImportColumns(*m_file);
    m_plan.pictures.resize(m_columns.size());

    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, const char*> texts[] = {{"&Next", "next"},
                                                         {"&Picture", "picture"},
                                                         {"&Assign", "assign"},
                                                         {"A&uto", "auto"},
                                                         {"&Unassign", "unassign"}};
    // The buttons are not kept in fields; button() finds them later by these object names.
    for (const auto& [text, name] : texts) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* recordRow = new QHBoxLayout;
    recordRow->addWidget(new QLabel(QStringLiteral("Rec#"), this));
    recordRow->addWidget(m_recordNumber);
    recordRow->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(m_columnList, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(m_targetList, 0, 2);
    grid->addLayout(recordRow, 1, 0);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_strip);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    connect(button("next"), &QPushButton::clicked, this, &ImportWindow::next);
    connect(button("picture"), &QPushButton::clicked, this, &ImportWindow::editPicture);
    connect(button("assign"), &QPushButton::clicked, this, &ImportWindow::assign);
    connect(button("auto"), &QPushButton::clicked, this, &ImportWindow::autoAssignColumns);
    connect(button("unassign"), &QPushButton::clicked, this, &ImportWindow::unassign);
    connect(ok, &QPushButton::clicked, this, &ImportWindow::ok);
    connect(cancel, &QPushButton::clicked, this, &ImportWindow::closeRequested);
    connect(m_columnList, &QTreeWidget::itemDoubleClicked, this, &ImportWindow::assign);

    // Target row i stands for exchange field i, matching index i of m_plan.targetColumn.
    for (std::size_t i = 0; i < kExchangeFieldCount; ++i)
        new QTreeWidgetItem(m_targetList, {QString::fromUtf8(exchangeFields()[i].name)});
    showColumns();
    showTargets();
    // The first rows are made current so Assign works before any click; with no columns, the
    // column list has no current row.
    m_columnList->setCurrentItem(m_columnList->topLevelItem(0));
    m_targetList->setCurrentItem(m_targetList->topLevelItem(0));
    for (QTreeWidget* list : {m_columnList, m_targetList}) {
        list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        list->header()->setStretchLastSection(true);
    }
    resize(860, 480);
}

ImportWindow::~ImportWindow() = default;

QPushButton* ImportWindow::button(const char* name) const {
    // Returns nullptr when no child button has that object name.
    return findChild<QPushButton*>(QString::fromUtf8(name));
}

void ImportWindow::showColumns() {
    // Rows are added until there is one per column and are not removed here; the current row is
    // kept by its index.
    const int current = m_columnList->indexOfTopLevelItem(m_columnList->currentItem());
    while (m_columnList->topLevelItemCount() < static_cast<int>(m_columns.size()))
        new QTreeWidgetItem(m_columnList);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        QTreeWidgetItem* item = m_columnList->topLevelItem(static_cast<int>(i));
        item->setText(0, QString::fromStdString(importColumnName(i)));
        item->setText(
            1, QString::fromStdString(pictureShown(m_columns[i].picture, PictureShownFor::Import)));
        // The tooltip gives the raw picture behind the shown form.
        item->setToolTip(1, QString::fromStdString(m_columns[i].picture));
        item->setText(2, QString::fromStdString(m_columns[i].value));
    }
    if (current >= 0)
        m_columnList->setCurrentItem(m_columnList->topLevelItem(current));
}

void ImportWindow::showTargets() {
    for (std::size_t i = 0; i < kExchangeFieldCount; ++i) {
        QTreeWidgetItem* item = m_targetList->topLevelItem(static_cast<int>(i));
        // A negative column means the target is unassigned, and both its cells are left blank.
        const int column = m_plan.targetColumn[i];
        item->setText(1, column >= 0 ? QStringLiteral("=") : QString());
        item->setText(2, column >= 0 ? QString::fromStdString(
                                           importColumnName(static_cast<std::size_t>(column)))
                                     : QString());
    }
}

void ImportWindow::next() {
    // When there is no file (after OK has moved it away) or readLine fails, Next is disabled
    // instead.
    if (!m_file || !m_file->readLine()) {
        button("next")->setEnabled(false);
        return;
    }
    // showImportLine refreshes m_columns from the new line before the redraw; Auto stays disabled
    // after the first Next.
    showImportLine(*m_file, m_columns);
    ++m_record;
    m_recordNumber->setText(QString::number(m_record));
    button("auto")->setEnabled(false);
    showColumns();
}

void ImportWindow::editPicture() {
    const int current = m_columnList->indexOfTopLevelItem(m_columnList->currentItem());
    if (current < 0)
        return;
    // Pictures belong to columns, so a changed picture holds for every line imported from that
    // column.
    ImportColumn& column = m_columns[static_cast<std::size_t>(current)];
    const std::string edited = m_pictures.editPicture(column.picture);
    if (edited.find_first_not_of(' ') == std::string::npos)
        return;
    column.picture = edited;
    showColumns();
}

void ImportWindow::assign() {
    const int column = m_columnList->indexOfTopLevelItem(m_columnList->currentItem());
    const int target = m_targetList->indexOfTopLevelItem(m_targetList->currentItem());
    if (column < 0 || target < 0)
        return;
    // One column can feed several targets, and assigning a target again replaces its column. E.g.
    // putting column 3 onto target 0 sets targetColumn[0] = 3 and moves the target list to row 1.
    m_plan.targetColumn[static_cast<std::size_t>(target)] = column;
    showTargets();
    // On to the next field, as one usually assigns them in a row.
    if (QTreeWidgetItem* below = m_targetList->itemBelow(m_targetList->currentItem()))
        m_targetList->setCurrentItem(below);
}

void ImportWindow::autoAssignColumns() {
    // When autoAssign returns true, the header line is also marked to be stripped.
    if (autoAssign(m_columns, m_plan))
        m_strip->setChecked(true);
    showColumns();
    showTargets();
}

void ImportWindow::unassign() {
    const int target = m_targetList->indexOfTopLevelItem(m_targetList->currentItem());
    if (target < 0)
        return;
    // -1 marks the target as unassigned, as showTargets reads it.
    m_plan.targetColumn[static_cast<std::size_t>(target)] = -1;
    showTargets();
}

void ImportWindow::ok() {
    // After the first accepted OK the file has been handed on, so further clicks do nothing.
    if (!m_file)
        return;
    if (!m_plan.anyAssigned()) {
        m_ui.message({"No Fields Selected for Import!",
                      "You must select one or more fields to import.", Icon::Exclamation, ButtonOk,
                      ButtonOk});
        return;
    }
    // The plan is copied and completed with the strip tick and the pictures as edited, one per
    // column in column order.
    ImportPlan plan = m_plan;
    plan.stripHeader = m_strip->isChecked();
    plan.pictures.clear();
    for (const ImportColumn& column : m_columns)
        plan.pictures.push_back(column.picture);
    // The file moves into a shared_ptr, leaving m_file empty, and the window asks to close right
    // after.
    emit importRequested(std::shared_ptr<DelimitedFile>(std::move(m_file)), std::move(plan));
    emit closeRequested();
}

} // namespace vn
