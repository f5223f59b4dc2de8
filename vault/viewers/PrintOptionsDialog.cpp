/*
 * Builds the modal Print Options window for a text of a given length and turns its controls into a
 * PrintRequest. The range choice is All, Selection (offered only when a line is highlighted) or a
 * first/last line range. The range's spin boxes are enabled only while that choice is checked.
 * Print accepts and Cancel rejects, and the caller then reads request(). Print Setup opens the
 * platform print dialog on the printer passed in, so choices made there stay with that printer.
 */
#include "vault/viewers/PrintOptionsDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace vn {

PrintOptionsDialog::PrintOptionsDialog(QPrinter& printer, int lineCount, bool hasSelection,
                                       QWidget* parent)
    : QDialog(parent), m_printer(printer), m_all(new QRadioButton(tr("&All"))),
      m_selection(new QRadioButton(tr("&Selection"))),
      m_lineRange(new QRadioButton(tr("&Line Range"))), m_first(new QSpinBox), m_last(new QSpinBox),
      m_preview(new QCheckBox(tr("Pre&view Before Printing?"), this)),
      m_print(new QPushButton(tr("&Print"), this)),
      m_setup(new QPushButton(tr("Print &Setup..."), this)),
      m_cancel(new QPushButton(tr("&Cancel"), this)) {
    setWindowTitle(tr("Print Options"));
    setObjectName("PrintOptions");

    // At least one line, so the spin boxes get a valid 1..N range even for an empty text: 0 lines
    // gives 1..1, while 120 lines gives 1..120 with Last starting at 120.
    const int lines = std::max(lineCount, 1);
    for (QSpinBox* box : {m_first, m_last})
        box->setRange(1, lines);
    m_first->setValue(1);
    m_last->setValue(lines);
    m_all->setChecked(true);
    // Selection cannot be picked when no line is highlighted.
    m_selection->setEnabled(hasSelection);

    auto* range = new QGroupBox(tr("&Range to Print"), this);
    auto* limits = new QFormLayout;
    limits->addRow(tr("&First:"), m_first);
    limits->addRow(tr("&Last:"), m_last);
    auto* rangeLayout = new QVBoxLayout(range);
    rangeLayout->addWidget(m_all);
    rangeLayout->addWidget(m_selection);
    rangeLayout->addWidget(m_lineRange);
    rangeLayout->addLayout(limits);

    // The line numbers only count while a line range is chosen.
    const auto followChoice = [this] {
        m_first->setEnabled(m_lineRange->isChecked());
        m_last->setEnabled(m_lineRange->isChecked());
    };
    // toggled fires both when Line Range becomes checked and when another choice unchecks it, so
    // one connection covers both ways.
    connect(m_lineRange, &QRadioButton::toggled, this, followChoice);
    // Run once by hand to set the starting state: All is checked, so both boxes start disabled.
    followChoice();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_setup);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* fields = new QVBoxLayout;
    fields->addWidget(range);
    fields->addWidget(m_preview);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    m_print->setDefault(true);
    connect(m_print, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_setup, &QPushButton::clicked, this, &PrintOptionsDialog::showSetup);
}

PrintRequest PrintOptionsDialog::request() const {
    PrintRequest request;
    // Selection is tested before Line Range, and All is what is left; the line numbers are copied
    // whatever the choice, and linesToPrint ignores them outside a line range.
    request.extent = m_selection->isChecked()   ? PrintExtent::Selection
                     : m_lineRange->isChecked() ? PrintExtent::LineRange
                                                : PrintExtent::All;
    request.firstLine = m_first->value();
    request.lastLine = m_last->value();
    request.preview = m_preview->isChecked();
    return request;
}

void PrintOptionsDialog::showSetup() {
    QPrintDialog setup(&m_printer, this);
    setup.setWindowTitle(tr("Print Setup"));
    // Which lines to print is chosen here, not in the printer's own dialog.
    setup.setOption(QAbstractPrintDialog::PrintSelection, false);
    setup.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // The dialog's result is not checked; later prints use the printer as this dialog leaves it.
    setup.exec();
}

} // namespace vn
