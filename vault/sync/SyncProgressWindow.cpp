/*
 * The engine drives the window through start and advance. start keeps the total and shows the
 * window; advance turns the count into a percent, updates bar and label, emits progressed and
 * pumps events so a Cancel click is seen, then says whether to go on. reject only sets the flag,
 * so the window stays until its caller hides it.
 */
#include "vault/sync/SyncProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vn {

SyncProgressWindow::SyncProgressWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProcessingRecords"));
    setWindowTitle(QStringLiteral("Processing Records"));
    // Application modality keeps the other windows from taking input while events are processed
    // during the run.
    setWindowModality(Qt::ApplicationModal);
    m_percent = new QLabel(QStringLiteral("0% Completed"), this);
    m_percent->setObjectName(QStringLiteral("percent"));
    m_percent->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAlignment(Qt::AlignCenter);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // Cancel goes through reject, as Escape and closing do, so all three end in the same flag.
    connect(m_cancel, &QPushButton::clicked, this, &SyncProgressWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_percent);
    layout->addWidget(m_text);
    layout->addWidget(m_cancel, 0, Qt::AlignCenter);
    setMinimumWidth(320);
}

void SyncProgressWindow::start(std::int64_t total, const std::string& text) {
    m_total = total;
    m_text->setText(QString::fromStdString(text));
    show();
    QApplication::processEvents();
}

bool SyncProgressWindow::advance(std::int64_t done) {
    // Integer percent, rounded down: total 40 and done 10 give 1000 / 40 = 25; a count past the
    // total is capped at 100, and a total of 0 or less shows 100 without dividing.
    const int percent =
        m_total <= 0 ? 100 : static_cast<int>(std::min<std::int64_t>(100, done * 100 / m_total));
    m_bar->setValue(percent);
    m_percent->setText(QStringLiteral("%1% Completed").arg(percent));
    emit progressed(percent);
    QApplication::processEvents();
    // The flag is read after processEvents, so a click handled in that call stops the run at this
    // entry.
    return !m_cancelled;
}

QString SyncProgressWindow::percentText() const {
    return m_percent->text();
}

void SyncProgressWindow::reject() {
    // The run stops after the entry in hand; the window closes when the run has ended.
    m_cancelled = true;
    // QDialog::reject is not called, so the window stays shown; the disabled button shows that the
    // cancel was taken.
    m_cancel->setEnabled(false);
}

} // namespace vn
