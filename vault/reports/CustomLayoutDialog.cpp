/*
 * Edits a CustomLayout: which report fields are printed and in what column order, the sort choice,
 * and an optional one-field filter. The constructor builds the widgets and their connections, then
 * loads the initial layout through showLayout. chosen reads the widgets back into a new layout.
 * accept runs that layout through layoutProblem and, when a problem is returned, shows it and
 * keeps the dialog open. Each column item carries its field key under kFieldRole, apart from the
 * label it shows.
 */
#include "vault/reports/CustomLayoutDialog.h"

#include "framework/seams/UserInterface.h"
#include "reports/ReportKinds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vn {
namespace {

constexpr int kFieldRole = Qt::UserRole;

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CustomLayoutDialog::CustomLayoutDialog(const CustomLayout& initial, UserInterface& ui,
                                       QWidget* parent)
    : QDialog(parent), m_ui(ui), m_columns(new QListWidget(this)), m_order(new QComboBox(this)),
      m_filterField(new QComboBox(this)), m_comparison(new QComboBox(this)),
      m_value(new QLineEdit(this)) {
    setObjectName(QStringLiteral("CustomReport"));
    setWindowTitle(QStringLiteral("Custom Report"));

    m_columns->setObjectName(QStringLiteral("Columns"));
    m_columns->setToolTip(QStringLiteral("Tick the fields to print; their order here is the "
                                         "order of the columns"));
    auto* up = new QPushButton(QStringLiteral("Move &Up"), this);
    auto* down = new QPushButton(QStringLiteral("Move Do&wn"), this);
    up->setObjectName(QStringLiteral("MoveUp"));
    down->setObjectName(QStringLiteral("MoveDown"));
    auto* columnsLabel = new QLabel(QStringLiteral("&Columns:"), this);
    columnsLabel->setBuddy(m_columns);
    auto* moveButtons = new QVBoxLayout;
    moveButtons->addWidget(up);
    moveButtons->addWidget(down);
    moveButtons->addStretch();
    auto* columnsRow = new QHBoxLayout;
    columnsRow->addWidget(m_columns, 1);
    columnsRow->addLayout(moveButtons);

    m_order->setObjectName(QStringLiteral("Order"));
    for (const ReportSortChoice& choice : customSortChoices())
        m_order->addItem(q(choice.name));

    m_filterField->setObjectName(QStringLiteral("FilterField"));
    // Item 0 carries an empty field key and means no filter. filterFieldChanged tests for index 0,
    // and chosen stores the empty key for it.
    m_filterField->addItem(QStringLiteral("(every entry)"), QString());
    for (const ReportField& field : customReportFields())
        m_filterField->addItem(q(field.label), q(field.field));
    m_comparison->setObjectName(QStringLiteral("FilterComparison"));
    // The comparison enum is stored as int item data. chosen casts it back, and showLayout finds
    // it with findData.
    for (const FilterComparisonText& c : filterComparisons())
        m_comparison->addItem(QString::fromUtf8(c.text), static_cast<int>(c.comparison));
    m_value->setObjectName(QStringLiteral("FilterValue"));
    m_value->setMaxLength(255);

    auto* filter = new QGroupBox(QStringLiteral("Only entries where"), this);
    auto* filterForm = new QFormLayout(filter);
    filterForm->addRow(QStringLiteral("&Field:"), m_filterField);
    filterForm->addRow(QStringLiteral("Co&mparison:"), m_comparison);
    filterForm->addRow(QStringLiteral("&Value:"), m_value);

    auto* orderForm = new QFormLayout;
    orderForm->addRow(QStringLiteral("&Order by:"), m_order);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("OK"));
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(columnsLabel);
    layout->addLayout(columnsRow, 1);
    layout->addLayout(orderForm);
    layout->addWidget(filter);
    layout->addWidget(buttons);

    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomLayoutDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before showLayout runs, so loading a layout that changes the field index already
    // updates the enabling.
    connect(m_filterField, &QComboBox::currentIndexChanged, this,
            &CustomLayoutDialog::filterFieldChanged);
    showLayout(initial);
    resize(440, 560);
}

// The chosen columns come first in their saved order, then the remaining fields in list order. For
// example, columns ["b","a"] over fields a, b, c give the order b, a, c, with b and a ticked.
// Names for which findReportField gives null are dropped.
void CustomLayoutDialog::showLayout(const CustomLayout& layout) {
    m_columns->clear();
    // The chosen columns first, in their order, then the others in the list's order.
    std::vector<const ReportField*> ordered;
    for (const std::string& column : layout.columns) {
        if (const ReportField* field = findReportField(column))
            ordered.push_back(field);
    }
    for (const ReportField& field : customReportFields()) {
        // The search compares addresses, so a field counts as already placed only when
        // findReportField points into the same entries that customReportFields returns.
        if (std::find(ordered.begin(), ordered.end(), &field) == ordered.end())
            ordered.push_back(&field);
    }
    for (const ReportField* field : ordered) {
        auto* item = new QListWidgetItem(q(field->label), m_columns);
        item->setData(kFieldRole, q(field->field));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool chosen = std::find(layout.columns.begin(), layout.columns.end(), field->field) !=
                            layout.columns.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    // Selects the first row so the move buttons act at once. On an empty list no row is current,
    // and moveCurrent returns early.
    m_columns->setCurrentRow(0);
    const int order = m_order->findText(q(layout.sortName));
    // findText and findData give -1 for an unknown name, and clamping to 0 selects the first item.
    // For the filter field, that first item is "(every entry)".
    m_order->setCurrentIndex(std::max(0, order));
    const int field = m_filterField->findData(q(layout.filter.field));
    m_filterField->setCurrentIndex(std::max(0, field));
    m_comparison->setCurrentIndex(
        std::max(0, m_comparison->findData(static_cast<int>(layout.filter.comparison))));
    m_value->setText(q(layout.filter.value));
    // Called directly because the field index may not change (for example, it is already 0), and
    // then no signal would fire.
    filterFieldChanged();
}

CustomLayout CustomLayoutDialog::chosen() const {
    CustomLayout layout;
    // Clearing first means only ticked items end up in the list, whatever a default-built layout
    // holds.
    layout.columns.clear();
    for (int i = 0; i < m_columns->count(); ++i) {
        const QListWidgetItem* item = m_columns->item(i);
        if (item->checkState() == Qt::Checked)
            layout.columns.push_back(item->data(kFieldRole).toString().toStdString());
    }
    layout.sortName = m_order->currentText().toStdString();
    layout.filter.field = m_filterField->currentData().toString().toStdString();
    // The comparison and value are read only for an active filter. Otherwise they keep their
    // default-built values, and text left in the disabled value box is dropped.
    if (layout.filter.active()) {
        layout.filter.comparison =
            static_cast<FilterComparison>(m_comparison->currentData().toInt());
        layout.filter.value = m_value->text().toStdString();
    }
    return layout;
}

void CustomLayoutDialog::accept() {
    // An invalid layout shows its problem text and returns without closing, so the user can
    // correct it.
    if (const auto problem = layoutProblem(chosen())) {
        m_ui.message({"Custom Report", *problem, Icon::Exclamation, ButtonOk, ButtonOk});
        return;
    }
    QDialog::accept();
}

void CustomLayoutDialog::moveCurrent(int by) {
    // For example, with four rows and row 2 current, a move by -1 targets row 1: the item is taken
    // out and reinserted there, and stays current. Moving row 0 up, the last row down, or moving
    // with no current row does nothing.
    const int row = m_columns->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= m_columns->count())
        return;
    QListWidgetItem* item = m_columns->takeItem(row);
    m_columns->insertItem(target, item);
    m_columns->setCurrentRow(target);
}

void CustomLayoutDialog::filterFieldChanged() {
    // Comparison and value are usable only when a real field is picked; index 0 is "(every
    // entry)".
    const bool active = m_filterField->currentIndex() > 0;
    m_comparison->setEnabled(active);
    m_value->setEnabled(active);
}

} // namespace vn
