#pragma once

#include "framework/runtime/DetachedStart.h"
#include "framework/seams/Shell.h"

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace vn {

// Follows a DetachedStart on the event loop and tells done, once, whether the program could be
// started: when it is known, or as a failure when the limit passes first (the start is then
// given up). Deletes itself afterwards.
class DetachedStartWatch : public QObject {
    Q_OBJECT
public:
    static void watch(QObject* parent, std::unique_ptr<DetachedStart> start, int limitMilliseconds,
                      std::string programName, std::function<void(const ProgramResult&)> done);

private:
    DetachedStartWatch(QObject* parent, std::unique_ptr<DetachedStart> start,
                       std::string programName, std::function<void(const ProgramResult&)> done);
    void check();
    void giveUp();
    void finish(bool started);

    std::unique_ptr<DetachedStart> m_start;
    std::string m_name;
    std::function<void(const ProgramResult&)> m_done;
    QSocketNotifier* m_notifier;
    QTimer* m_limit;
    bool m_finished = false;
};

} // namespace vn
