#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace vn {

// Turns the end of the desktop session (the session manager's request, or SIGTERM/SIGHUP as a
// logging-out desktop sends them) into one call on the event loop, so the program shuts down in
// its normal order instead of being cut off.
class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionEndWatcher(std::function<void()> onSessionEnd, QObject* parent = nullptr);
    ~SessionEndWatcher() override;

private:
    void signalled();

    std::function<void()> m_onSessionEnd;
    QSocketNotifier* m_notifier = nullptr;
    bool m_ended = false;
};

} // namespace vn
