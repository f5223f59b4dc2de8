/*
 * A modal dialog runs one job on a worker thread while a nested event loop keeps the interface
 * alive, showing the percent the job reports. Reports cross to the GUI thread as queued calls.
 * m_running keeps the window open until the job has ended.
 */
#include "vault/options/ProgressWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <thread>

namespace vn {

ProgressWindow::ProgressWindow(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent), m_percent(new QLabel(QStringLiteral("0% Completed"), this)),
      m_bar(new QProgressBar(this)) {
    setWindowTitle(title);
    setObjectName(QStringLiteral("Progress"));
    // No close button: the work cannot be stopped half-way.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    m_percent->setObjectName(QStringLiteral("percent"));
    m_percent->setAlignment(Qt::AlignCenter);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("text"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_percent);
    layout->addWidget(m_bar);
    layout->addWidget(label);
    setMinimumWidth(300);
}

void ProgressWindow::report(std::int64_t done, std::int64_t total) {
    // Called on the worker thread; the queued call makes showProgress run on the window's thread.
    QMetaObject::invokeMethod(
        this, [this, done, total] { showProgress(done, total); }, Qt::QueuedConnection);
}

void ProgressWindow::showProgress(std::int64_t done, std::int64_t total) {
    // For example, 3 of 8 gives 37; a total of 0 or less shows 100, and a done count past the
    // total is capped at 100.
    const int percent =
        total > 0 ? static_cast<int>(std::min<std::int64_t>(100, done * 100 / total)) : 100;
    m_bar->setValue(percent);
    m_percent->setText(QStringLiteral("%1% Completed").arg(percent));
}

void ProgressWindow::runToTheEnd(const Work& work) {
    m_running = true;
    QDialog::show();
    QEventLoop loop;
    // work and loop are captured by reference; they outlive the thread because join comes before
    // returning.
    std::thread worker([this, &work, &loop] {
        work([this](std::int64_t done, std::int64_t total) { report(done, total); });
        // Queued, so the quit takes effect even when the work ends before loop.exec() starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    // Progress reports still queued would find the window gone.
    QCoreApplication::removePostedEvents(this);
    // Cleared before close() so that closeEvent accepts it.
    m_running = false;
    close();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    // Escape would cancel a dialog; there is nothing to cancel here.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace vn
