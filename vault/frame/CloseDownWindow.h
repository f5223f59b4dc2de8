#pragma once

#include "vault/frame/CloseDownCountdown.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace vn {

// "Automatic Close Down": ten seconds, then the program closes unless Cancel is pressed.
class CloseDownWindow : public QWidget {
    Q_OBJECT
public:
    CloseDownWindow(Clock& clock, std::function<void()> closeProgram, QWidget* parent = nullptr);

    // One tick of its timer (also driven by tests).
    void tick();
    QString countdownText() const;

private:
    CloseDownCountdown m_countdown;
    std::function<void()> m_closeProgram;
    QLabel* m_seconds;
    QTimer* m_timer;
    bool m_done = false;
};

} // namespace vn
