/*
 * Shows a ReportDocument one page at a time as an image in a scroll area, with page buttons, a
 * zoom list and Print, Save as PDF and Close buttons. Page changes go through showPage, and zoom
 * changes through setZoomPercent or zoomChosen. Each ends in render, which redraws the current
 * page at m_zoom and refreshes the page text and the buttons' enabled state. Printing and saving
 * are left to the Actions passed in, and only a successful print sets printed().
 */
#include "vault/reports/ReportPreviewDialog.h"

#include "reports/ReportDocument.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vn {
namespace {

constexpr int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300};
// Negative item data marks the two fit choices, so zoomChosen tells them from percents by sign
// alone.
constexpr int kFitWidth = -1;
constexpr int kFitPage = -2;

QToolButton* navigationButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    // The tooltip doubles as the object name, so each button can be looked up by it, for example
    // "Next Page".
    button->setObjectName(tip);
    return button;
}

} // namespace

// m_pageView is made without a parent; setWidget below hands it to the scroll area, which then
// owns it.
ReportPreviewDialog::ReportPreviewDialog(ReportDocument& document, Actions actions, QWidget* parent)
    : QDialog(parent), m_document(document), m_actions(std::move(actions)),
      m_scroll(new QScrollArea(this)), m_pageView(new QLabel), m_pageLabel(new QLabel(this)),
      m_zoomChoice(new QComboBox(this)),
      m_first(navigationButton(QStringLiteral("|<"), QStringLiteral("First Page"), this)),
      m_previous(navigationButton(QStringLiteral("<"), QStringLiteral("Previous Page"), this)),
      m_next(navigationButton(QStringLiteral(">"), QStringLiteral("Next Page"), this)),
      m_last(navigationButton(QStringLiteral(">|"), QStringLiteral("Last Page"), this)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Preview - ") + document.title());
    setSizeGripEnabled(true);

    m_pageLabel->setObjectName(QStringLiteral("PageOfPages"));
    for (int zoom : kZooms)
        m_zoomChoice->addItem(QStringLiteral("%1%").arg(zoom), zoom);
    m_zoomChoice->addItem(QStringLiteral("Page Width"), kFitWidth);
    m_zoomChoice->addItem(QStringLiteral("Whole Page"), kFitPage);
    m_zoomChoice->setCurrentIndex(m_zoomChoice->findData(100));
    m_zoomChoice->setObjectName(QStringLiteral("Zoom"));
    m_zoomChoice->setToolTip(QStringLiteral("Zoom"));
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    zoomLabel->setBuddy(m_zoomChoice);

    auto* printButton = new QPushButton(QStringLiteral("&Print..."), this);
    printButton->setObjectName(QStringLiteral("Print"));
    auto* pdfButton = new QPushButton(QStringLiteral("Save as P&DF..."), this);
    pdfButton->setObjectName(QStringLiteral("SavePdf"));
    auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("Close"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(zoomLabel);
    bar->addWidget(m_zoomChoice);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    m_pageView->setAlignment(Qt::AlignCenter);
    m_pageView->setObjectName(QStringLiteral("PageView"));
    m_scroll->setWidget(m_pageView);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { firstPage(); });
    connect(m_previous, &QToolButton::clicked, this, [this] { previousPage(); });
    connect(m_next, &QToolButton::clicked, this, [this] { nextPage(); });
    connect(m_last, &QToolButton::clicked, this, [this] { lastPage(); });
    // activated fires only for the person's choice, not for setCurrentIndex in setZoomPercent, so
    // matching the list to a zoom does not call back into zoomChosen.
    connect(m_zoomChoice, &QComboBox::activated, this, &ReportPreviewDialog::zoomChosen);
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(pdfButton, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 700);
    // Draws the first page now so the window opens showing it.
    showPage(0);
}

QString ReportPreviewDialog::pageText() const {
    return QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(m_document.pageCount());
}

void ReportPreviewDialog::showPage(int page) {
    // The inner max keeps the upper bound at 0 when the document has no pages. With 5 pages,
    // showPage(7) shows index 4 and showPage(-1) shows index 0.
    m_page = std::clamp(page, 0, std::max(0, m_document.pageCount() - 1));
    render();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewDialog::lastPage() {
    showPage(m_document.pageCount() - 1);
}

void ReportPreviewDialog::setZoomPercent(int percent) {
    // Key steps can land on any value from 10 to 400, and the list follows only when the value is
    // one of its presets. 100+25=125 selects "125%", while 87+25=112 leaves the list on its
    // previous item.
    m_zoom = std::clamp(percent, 10, 400);
    const int index = m_zoomChoice->findData(m_zoom);
    if (index >= 0)
        m_zoomChoice->setCurrentIndex(index);
    render();
}

void ReportPreviewDialog::zoomChosen(int index) {
    const int choice = m_zoomChoice->itemData(index).toInt();
    if (choice > 0) {
        setZoomPercent(choice);
        return;
    }
    // Fit the page into the visible area.
    const QSizeF page(m_document.layout().pageWidth(), m_document.layout().pageHeight());
    const double dpi = logicalDpiX();
    // The viewport less 24 pixels each way, so the fitted page keeps a small margin inside it.
    const QSize area = m_scroll->viewport()->size() - QSize(24, 24);
    const double pixelsPerDecipoint = dpi / kDecipointsPerInch;
    // The width fit is the viewport width over the page width in pixels at 100%. Whole Page also
    // takes the height fit and keeps the smaller of the two, so both sides fit.
    double scale = area.width() / (page.width() * pixelsPerDecipoint);
    if (choice == kFitPage)
        scale = std::min(scale, area.height() / (page.height() * pixelsPerDecipoint));
    // Truncated to a whole percent: a scale of 0.874 gives 87. The list stays on the fit item that
    // was activated.
    m_zoom = std::clamp(static_cast<int>(scale * 100), 10, 400);
    render();
}

void ReportPreviewDialog::render() {
    m_pageLabel->setText(pageText());
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < m_document.pageCount());
    m_last->setEnabled(m_page + 1 < m_document.pageCount());
    // Only the page on show is drawn; the one before it is let go.
    const double dpi = logicalDpiX() * devicePixelRatioF();
    const double scale = dpi / kDecipointsPerInch * m_zoom / 100.0;
    const QSize size(static_cast<int>(m_document.layout().pageWidth() * scale),
                     static_cast<int>(m_document.layout().pageHeight() * scale));
    m_image = QImage(size, QImage::Format_RGB32);
    // With the ratio set on the image, it shows at logical size and the painter applies the ratio
    // itself. That is why the painter's own scale below is divided by it.
    m_image.setDevicePixelRatio(devicePixelRatioF());
    m_image.fill(Qt::white);
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale / devicePixelRatioF(), scale / devicePixelRatioF());
        m_document.renderPage(painter, m_page);
    }
    m_pageView->setPixmap(QPixmap::fromImage(m_image));
}

void ReportPreviewDialog::print() {
    // Guarded because either action may be empty. printed stays true once a print has succeeded,
    // even if a later one fails.
    if (m_actions.print && m_actions.print())
        m_printed = true;
}

void ReportPreviewDialog::savePdf() {
    if (m_actions.savePdf)
        m_actions.savePdf();
}

void ReportPreviewDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_Home:
        // Home and End move pages only with Ctrl; without it they go to the base dialog like any
        // key not handled here.
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    // Steps of 25 percent, held to 10–400 by setZoomPercent.
    case Qt::Key_Plus:
        setZoomPercent(m_zoom + 25);
        return;
    case Qt::Key_Minus:
        setZoomPercent(m_zoom - 25);
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vn
