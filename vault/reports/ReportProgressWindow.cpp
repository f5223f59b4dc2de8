/*
 * A modal window that a report updates while it reads. setProgress writes the records read on
 * every call, and writes the percent label and bar only when the percent changes. Cancel, Escape
 * and a close all just set a flag, which the report picks up with takeCancelRequest while the
 * window stays open.
 */
#include "vault/reports/ReportProgressWindow.h"

#include "framework/runtime/Picture.h"
#include "reports/ReportStrings.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vn {

ReportProgressWindow::ReportProgressWindow(const ReportStrings& strings, bool preview,
                                           QWidget* parent)
    : QDialog(parent), m_percentSuffix(QString::fromStdString(strings.progressPercentText)),
      m_recordsLabel(QString::fromStdString(strings.progressRecordsText)),
      m_percentLabel(new QLabel(this)), m_records(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("ReportProgress"));
    setWindowTitle(QString::fromStdString(preview ? strings.progressTitlePreview
                                                  : strings.progressTitlePrint));
    // The rest of the program waits while the report reads; its timer duties still run.
    setWindowModality(Qt::ApplicationModal);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_percentLabel->setObjectName(QStringLiteral("Percent"));
    m_records->setObjectName(QStringLiteral("RecordsRead"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_percentLabel);
    layout->addWidget(m_bar);
    layout->addWidget(m_records);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
    setMinimumWidth(320);
    // m_percent starts at -1, so this first call always fills the percent label and bar with 0.
    setProgress(0, 0);
}

QString ReportProgressWindow::percentText() const {
    return m_percentLabel->text();
}

void ReportProgressWindow::setProgress(int percent, long long recordsRead) {
    m_records->setText(QStringLiteral("%1: %2").arg(m_recordsLabel).arg(recordsRead));
    if (percent == m_percent)
        return;
    m_percent = percent;
    // The number is formatted by the "@n3" picture and trimmed of surrounding spaces before the
    // suffix is added.
    m_percentLabel->setText(QString::fromStdString(formatNumber("@n3", percent)).trimmed() +
                            m_percentSuffix);
    m_bar->setValue(percent);
}

bool ReportProgressWindow::takeCancelRequest() {
    // Reading clears the flag, so each request is reported once and a later request must set it
    // again.
    const bool requested = m_cancelRequested;
    m_cancelRequested = false;
    return requested;
}

// The base reject is never called, so Escape leaves the window open.
void ReportProgressWindow::reject() {
    // Escape: a request to stop, not a close.
    m_cancelRequested = true;
}

void ReportProgressWindow::closeEvent(QCloseEvent* event) {
    m_cancelRequested = true;
    // Ignored so the window stays until the report closes it.
    event->ignore();
}

} // namespace vn
