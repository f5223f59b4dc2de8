/*
 * Runs the read-only text viewer. openFile reads a file through readTextLines into both m_lines
 * and the list, and enables Print and Search; closeFile, also run by done, clears them and closes
 * any Find window. Search goes through one modeless FindDialog whose findNext signal drives
 * findNext here. Printing goes through a modal PrintOptionsDialog, then linesToPrint and
 * printLines, using one QPrinter the viewer owns so setup choices last between prints. Messages
 * reach the person through the UserInterface given at construction.
 */
#include "vault/viewers/TextFileViewer.h"

#include "framework/seams/UserInterface.h"
#include "vault/viewers/FindDialog.h"
#include "vault/viewers/PrintOptionsDialog.h"
#include "vault/viewers/TextFileLines.h"
#include "vault/viewers/TextPrinting.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace vn {

TextFileViewer::TextFileViewer(UserInterface& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_list(new QListWidget(this)),
      m_printButton(new QPushButton(tr("&Print..."), this)),
      m_searchButton(new QPushButton(tr("&Search..."), this)),
      m_closeButton(new QPushButton(tr("&Close"), this)), m_printer(std::make_unique<QPrinter>()) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Courier New is preferred, with the system fixed font's own family as the fallback.
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    fixed.setStyleHint(QFont::TypeWriter);
    m_list->setFont(fixed);
    // Single selection keeps the highlighted line to at most one, which highlightedLine and the
    // Selection print choice rely on.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long lines scroll sideways rather than being cut with an ellipsis.
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    m_closeButton->setDefault(true);
    // Print and Search wait for openFile; until then there are no lines to act on.
    m_printButton->setEnabled(false);
    m_searchButton->setEnabled(false);
    connect(m_printButton, &QPushButton::clicked, this, &TextFileViewer::showPrintOptions);
    connect(m_searchButton, &QPushButton::clicked, this, &TextFileViewer::showFind);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

TextFileViewer::~TextFileViewer() = default;

bool TextFileViewer::openFile(const QString& path) {
    // Clearing first means a failed open leaves the viewer empty rather than showing the previous
    // file.
    closeFile();
    TextFileLines read = readTextLines(path);
    if (!read.ok()) {
        tell(windowTitle(), read.error);
        return false;
    }
    m_path = path;
    m_lines = std::move(read.lines);
    m_list->addItems(m_lines);
    widenForLines();
    m_printButton->setEnabled(true);
    m_searchButton->setEnabled(true);
    return true;
}

// Wide enough for the longest line where the screen allows it.
void TextFileViewer::widenForLines() {
    const QFontMetrics metrics(m_list->font());
    int widest = 0;
    for (const QString& line : m_lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // chrome is everything the window adds around the list's viewport. With a widest line of 800,
    // chrome of 40 and an average character of 8, wanted is 856 before the cap at nine tenths of
    // the screen's available width.
    const int chrome = width() - m_list->viewport()->width();
    int wanted = widest + chrome + metrics.averageCharWidth() * 2;
    if (const QScreen* screen = this->screen()) {
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    }
    // The window only grows; a narrower file never shrinks it.
    if (wanted > width()) {
        resize(wanted, height());
    }
}

void TextFileViewer::closeFile() {
    // The Find window deletes itself when closed, and its destroyed connection then resets m_find.
    if (m_find != nullptr)
        m_find->close();
    m_list->clear();
    m_lines.clear();
    m_path.clear();
    m_printButton->setEnabled(false);
    m_searchButton->setEnabled(false);
}

void TextFileViewer::done(int result) {
    // Runs for accept, reject and Escape alike, so the file is released however the window ends.
    closeFile();
    QDialog::done(result);
}

std::optional<int> TextFileViewer::highlightedLine() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // With single selection the first selected item is the only one.
    return m_list->row(selected.front());
}

int TextFileViewer::firstShownLine() const {
    // The item at the viewport's top-left corner, or 0 when there is none, as in an empty list.
    const QModelIndex top = m_list->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

bool TextFileViewer::findNext(const TextSearch& search) {
    const std::optional<int> found = findLine(m_lines, search, highlightedLine(), firstShownLine());
    if (!found) {
        tell(tr("Find"), tr("\"%1\" was not found.").arg(search.text), Icon::Information);
        return false;
    }
    // ClearAndSelect leaves the found line as the only highlighted one, so highlightedLine reports
    // it for the next search.
    m_list->setCurrentRow(*found, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(*found));
    return true;
}

void TextFileViewer::showFind() {
    if (m_find == nullptr) {
        m_find = new FindDialog(this);
        // Created once and reused; WA_DeleteOnClose frees it on close, and the destroyed
        // connection clears m_find so the next request builds a new one.
        m_find->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_find, &FindDialog::findNext, this, &TextFileViewer::findNext);
        connect(m_find, &QObject::destroyed, this, [this] { m_find = nullptr; });
    }
    // Each request brings the window forward and puts the cursor in the text field, whether the
    // window is new or already open.
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->findWhat()->setFocus();
}

void TextFileViewer::showPrintOptions() {
    PrintOptionsDialog options(*m_printer, static_cast<int>(m_lines.size()),
                               highlightedLine().has_value(), this);
    if (options.exec() == QDialog::Accepted)
        print(options.request());
}

bool TextFileViewer::print(const PrintRequest& request) {
    const PrintLines range =
        linesToPrint(request, static_cast<int>(m_lines.size()), highlightedLine());
    if (!range.printable()) {
        tell(tr("Print Options"), QString::fromStdString(range.refusal));
        return false;
    }
    const QString title = windowTitle();
    const QFont font = m_list->font();
    if (request.preview) {
        QPrintPreviewDialog preview(m_printer.get(), this);
        // The lambda captures range, font and title by reference; they are locals of this
        // function, and the preview runs modally here, so they outlive every repaint.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* printer) {
            printLines(*printer, m_lines, range.first, range.last, font, title);
        });
        // True when the person printed from the preview.
        return preview.exec() == QDialog::Accepted;
    }
    // A false result from printLines is taken as printing not starting, so the person is pointed
    // to Print Setup.
    if (!printLines(*m_printer, m_lines, range.first, range.last, font, title)) {
        tell(tr("Print"), tr("Printing could not be started. Choose a printer with "
                             "\"Print Setup...\" and try again."));
        return false;
    }
    return true;
}

void TextFileViewer::tell(const QString& title, const QString& text, Icon icon) {
    MessageRequest request;
    request.title = title.toStdString();
    request.text = text.toStdString();
    request.icon = icon;
    m_ui.message(request);
}

} // namespace vn
