#include "send/monitor/MonitorPass.h"

#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clock.h"
#include "framework/seams/UserInterface.h"
#include "send/monitor/DueRule.h"
#include "send/monitor/SendPort.h"

#include <algorithm>

namespace vn {
namespace {

// A re-armed entry is not examined again before this much time has passed after its send.
constexpr long kReArmMargin = 50;

bool isBlank(const std::string& text) {
    return trimRight(text).empty();
}

// A monitored entry handed over as dropped after a send into this window.
bool typedBefore(const SendQueueEntry& entry, WindowHandle target) {
    return entry.typedWindow != 0 && entry.typedWindow == target;
}

} // namespace

std::string missingWindowText(const std::string& pattern) {
    return "The associated window does not exist (" + trimRight(pattern) + ").";
}

MonitorPass::MonitorPass(SendQueue& queue, Services services)
    : m_queue(queue), m_services(std::move(services)), m_gate(m_services.ui) {}

void MonitorPass::letEventsRun() {
    if (m_services.letEventsRun)
        m_services.letEventsRun();
}

bool MonitorPass::mayType(SendQueue::Id id, std::optional<SendQueueEntry>& entry) {
    if (entry->immediate)
        return true;
    if (!m_gate.mayType(m_queue, *entry))
        return false;
    entry = m_queue.get(id);
    return entry.has_value();
}

bool MonitorPass::run(bool monitorOn, bool sendNow) {
    if (m_running)
        return false;
    if (m_queue.empty() || (!monitorOn && !sendNow))
        return true;
    m_running = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{m_running};
    m_services.port.forgetWindows();
    m_gate.startPass();
    onDemandSweep(monitorOn, sendNow);
    if (!m_queue.empty())
        monitoredSweep(sendNow);
    return true;
}

void MonitorPass::onDemandSweep(bool monitorOn, bool& sendNow) {
    std::vector<SendQueue::Id> ids = m_queue.idsInOrder();
    std::reverse(ids.begin(), ids.end());
    for (SendQueue::Id id : ids) {
        if (m_queue.empty())
            return;
        std::optional<SendQueueEntry> entry = m_queue.get(id);
        if (!entry)
            continue;
        if (!monitorOn && sendNow && !entry->immediate) {
            m_queue.remove(id);
            letEventsRun();
            continue;
        }
        if (!isDue(entry->dontCheckBefore, m_services.clock.now())) {
            letEventsRun();
            continue;
        }
        const bool blankTitle = isBlank(entry->windowTitle);
        if (!blankTitle && !entry->immediate)
            continue;
        if (blankTitle) {
            if (!mayType(id, entry) || !isDue(entry->dontCheckBefore, m_services.clock.now()))
                continue;
            const WindowHandle focus = m_services.port.ownFocusWindow();
            if (!typedBefore(*entry, focus))
                sendEntry(id, std::move(*entry), focus, sendNow);
            continue;
        }
        const WindowHandle target =
            m_services.port.findWindow(entry->windowTitle, entry->windowContents);
        if (!isLocatedWindow(target)) {
            m_queue.remove(id);
            m_services.ui.message({"Cannot Send", missingWindowText(entry->windowTitle),
                                   Icon::Exclamation, ButtonOk, ButtonOk});
            continue;
        }
        m_services.port.activate(target);
        sendEntry(id, std::move(*entry), target, sendNow);
    }
}

void MonitorPass::monitoredSweep(bool& sendNow) {
    std::vector<SendQueue::Id> ids = m_queue.idsInOrder();
    std::reverse(ids.begin(), ids.end());
    for (SendQueue::Id id : ids) {
        std::optional<SendQueueEntry> entry = m_queue.get(id);
        if (!entry)
            continue;
        if (!isDue(entry->dontCheckBefore, m_services.clock.now())) {
            letEventsRun();
            continue;
        }
        // Another program holds the user's claim, or the entry was re-armed by the handover.
        if (!mayType(id, entry) || !isDue(entry->dontCheckBefore, m_services.clock.now())) {
            letEventsRun();
            continue;
        }
        if (isBlank(entry->windowTitle)) {
            const WindowHandle focus = m_services.port.ownFocusWindow();
            if (!typedBefore(*entry, focus))
                sendEntry(id, std::move(*entry), focus, sendNow);
            letEventsRun();
            continue;
        }
        const WindowHandle target =
            m_services.port.findWindow(entry->windowTitle, entry->windowContents);
        if (entry->typedWindow != 0 && target != entry->typedWindow) {
            // The window the entry was handed over for is gone: a window that shows up
            // from now on is a new one, even with the same handle.
            entry->typedWindow = 0;
            m_queue.put(id, *entry);
        }
        if (!isLocatedWindow(target) || typedBefore(*entry, target))
            continue;
        m_services.port.activate(target);
        if (entry->secondsToWait <= 0) {
            sendEntry(id, std::move(*entry), target, sendNow);
            continue;
        }
        // Give the window time to settle, then send only if it is still the first match. The
        // end is a whole moment, so a wait across midnight is waited like any other.
        const Moment end = m_services.clock.now() + static_cast<Moment>(entry->secondsToWait) * 100;
        for (Moment now = m_services.clock.now(); now < end; now = m_services.clock.now())
            m_services.clock.wait(
                static_cast<long>(std::min<Moment>(end - now, kHundredthsPerDay)));
        m_services.port.forgetWindows();
        if (m_services.port.findWindow(entry->windowTitle, {}) == target)
            sendEntry(id, std::move(*entry), target, sendNow);
        else
            letEventsRun();
    }
}

void MonitorPass::sendEntry(SendQueue::Id id, SendQueueEntry entry, WindowHandle target,
                            bool& sendNow) {
    // Gone (unloaded, emptied) while its window was looked for, or being typed already.
    if (!m_queue.claim(id))
        return;
    const SendOutcome outcome =
        m_services.port.send(target, entry.pushText.str(), entry.directSend);
    m_services.port.forgetWindows();
    if (!outcome.message.empty() && entry.immediate) {
        // The person pressed Send and waits for it: say what went wrong. Monitored entries
        // stay quiet and are tried again.
        m_services.ui.message({outcome.sent ? "Send Incomplete" : "Cannot Send", outcome.message,
                               Icon::Exclamation, ButtonOk, ButtonOk});
    }
    if (!outcome.sent && !entry.immediate) {
        // Not typed (the window would not take the focus): tried again later, after a rest
        // that grows with each failure so that the window is not raised on every tick.
        ++entry.failedSends;
        entry.dontCheckBefore = m_services.clock.now() + retryDelay(entry.failedSends);
        m_queue.put(id, std::move(entry));
        return;
    }
    if (entry.interval == 0 || entry.immediate) {
        m_gate.noteSent(entry, target, true, 0, m_services.clock.now());
        m_queue.remove(id);
    } else {
        entry.failedSends = 0;
        entry.typedWindow = 0;
        entry.dontCheckBefore = m_services.clock.now() + kReArmMargin + entry.interval;
        m_gate.noteSent(entry, target, false, entry.dontCheckBefore, m_services.clock.now());
        m_queue.put(id, std::move(entry));
    }
    if (m_queue.empty())
        sendNow = false;
}

} // namespace vn
