/*
 * Shows the automatic close-down warning with a countdown, refreshed by a timer from
 * CloseDownCountdown. Once the countdown says time is up, it calls the closeProgram callback.
 * Cancel closes the window through closeChildWindow.
 */
#include "vault/frame/CloseDownWindow.h"

#include "vault/frame/ChildWindows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vn {

// The countdown's ten seconds start here, when the window is built, not when it is shown.
CloseDownWindow::CloseDownWindow(Clock& clock, std::function<void()> closeProgram, QWidget* parent)
    : QWidget(parent), m_countdown(clock), m_closeProgram(std::move(closeProgram)),
      m_seconds(new QLabel(QString::fromUtf8(CloseDownCountdown::kInitialText), this)),
      m_timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Automatic Close Down"));
    setObjectName(QStringLiteral("Countdown"));
    auto* layout = new QVBoxLayout(this);
    auto* message =
        new QLabel(QStringLiteral("Due to inactivity, Varnolt will shut down in"), this);
    QFont big = m_seconds->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_seconds->setFont(big);
    m_seconds->setObjectName(QStringLiteral("seconds"));
    m_seconds->setAlignment(Qt::AlignCenter);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // The default button, so pressing Enter cancels the shutdown.
    cancel->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addWidget(message);
    layout->addWidget(m_seconds);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { closeChildWindow(this); });
    // Whole seconds are shown; a half-second timer keeps the text close to the truth.
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &CloseDownWindow::tick);
    m_timer->start();
}

void CloseDownWindow::tick() {
    // m_done makes the close happen at most once, even if tick() is called again after the timer
    // stops.
    if (m_done)
        return;
    const CloseDownCountdown::Tick result = m_countdown.tick();
    m_seconds->setText(QString::fromStdString(result.text));
    if (result.closeProgram) {
        m_done = true;
        m_timer->stop();
        // Queued, so the program closes from its event loop and not from inside this tick.
        QTimer::singleShot(0, this, [close = m_closeProgram] { close(); });
    }
}

QString CloseDownWindow::countdownText() const {
    // What the label shows now: kInitialText until the first tick.
    return m_seconds->text();
}

} // namespace vn
