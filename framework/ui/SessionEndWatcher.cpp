#include "framework/ui/SessionEndWatcher.h"

#include "framework/forms/SessionEnding.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vn {
namespace {

// A dialog that keeps reappearing is given this many tries (a few seconds in all) before the
// event loops are simply ended, which still unwinds every dialog before its owner goes.
constexpr int kMaxModalAttempts = 200;
constexpr int kAttemptMs = 15;

int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

SessionEndWatcher::SessionEndWatcher(std::function<void()> onSessionEnd, QObject* parent)
    : QObject(parent), m_onSessionEnd(std::move(onSessionEnd)) {
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        signalPipe[0] = signalPipe[1] = -1;
    if (signalPipe[1] >= 0) {
        m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEndWatcher::signalled);
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QGuiApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { endSession(); });
    }
}

SessionEndWatcher::~SessionEndWatcher() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

void SessionEndWatcher::signalled() {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
    endSession();
}

void SessionEndWatcher::endSession() {
    if (m_ended)
        return;
    m_ended = true;
    markSessionEnding();
    closeNextModal();
}

// Runs from the event loop of whatever modal dialog is open. Closing that dialog returns its
// exec() to its caller once this call is back in that loop, so each step is a fresh timer call
// and the next step is queued before the close, which may itself show another question.
void SessionEndWatcher::closeNextModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        m_onSessionEnd();
        return;
    }
    if (++m_attempts > kMaxModalAttempts) {
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(kAttemptMs, this, &SessionEndWatcher::closeNextModal);
    // A message box answers its escape button; a dialog runs its own reject().
    modal->close();
}

} // namespace vn
