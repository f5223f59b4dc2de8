#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace vn {

// Turns the end of the desktop session (the session manager's request, or SIGTERM/SIGHUP as a
// logging-out desktop sends them) into an orderly shutdown on the event loop instead of the
// program being cut off. Open modal dialogs are closed first, newest first, each with its
// harmless answer (Escape's), so that every exec() returns to its caller before any window that
// owns a dialog is closed; only then is onSessionEnd called to close the windows in order.
class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionEndWatcher(std::function<void()> onSessionEnd, QObject* parent = nullptr);
    ~SessionEndWatcher() override;

    // What a signal or the session manager starts; also callable directly.
    void endSession();

private:
    void signalled();
    void closeNextModal();

    std::function<void()> m_onSessionEnd;
    QSocketNotifier* m_notifier = nullptr;
    bool m_ended = false;
    int m_attempts = 0;
};

} // namespace vn
