#pragma once

#include <QObject>
#include <functional>

namespace vn {

// Watches every window of the program for user input (keys, mouse clicks, the wheel) and
// reports it; timer ticks, activation changes and posted notices are not activity.
class ActivityFilter : public QObject {
    Q_OBJECT
public:
    explicit ActivityFilter(std::function<void()> onActivity, QObject* parent = nullptr);

    static bool isUserEvent(int type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onActivity;
};

} // namespace vn
