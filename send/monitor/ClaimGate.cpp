/*
 * Decides, per pass and per user, whether monitored entries may be typed, and asks MonitorClaims
 * at most once per user in each pass by caching the answer in m_answers until startPass. When a
 * claim is newly taken with handover sends, those sends are applied to the user's queued entries,
 * matched by record key, before mayType returns. noteSent forwards monitored sends that have a
 * record key, and the unavailable message is shown once for the life of the gate.
 */
#include "send/monitor/ClaimGate.h"

#include "framework/seams/UserInterface.h"

#include <algorithm>

namespace vn {

void applyClaimedSend(SendQueueEntry& entry, const ClaimedSend& send) {
    if (send.dropped) {
        // Only a send that this program's load of the entry had to wait for: an entry loaded
        // afterwards is loaded again, as after a reload, and the window handle may have been
        // given to a new window since.
        if (send.sentAt >= entry.loadedAt)
            entry.typedWindow = send.window;
        return;
    }
    // Re-armed: not before the holder's due time, nor before this program's own.
    entry.typedWindow = 0;
    entry.dontCheckBefore = std::max(entry.dontCheckBefore, send.dueAgain);
}

std::string unavailableClaimsText(const std::string& problem) {
    return "The window monitor cannot agree with other Varnolt programs on who types the "
           "monitored entries (" +
           problem +
           ").\nAn entry that another Varnolt program also watches may be typed more than once.";
}

bool ClaimGate::mayType(SendQueue& queue, const SendQueueEntry& entry) {
    // These cases return before the cache, so nothing is stored in m_answers for them.
    if (m_claims == nullptr || entry.immediate)
        return true;
    if (auto known = m_answers.find(entry.user); known != m_answers.end())
        return known->second;
    MonitorClaims::Hold hold = m_claims->hold(entry.user);
    bool may = true;
    switch (hold.state) {
    case MonitorClaims::State::Held:
        if (!hold.handover.empty()) {
            for (SendQueue::Id id : queue.idsInOrder()) {
                std::optional<SendQueueEntry> queued = queue.get(id);
                // Skips entries gone since the listing, on-demand entries, other users' entries
                // and entries without a record key, because handover sends are matched by recordId
                // alone.
                if (!queued || queued->immediate || queued->user != entry.user ||
                    queued->recordId == 0)
                    continue;
                const auto send = std::find_if(
                    hold.handover.begin(), hold.handover.end(),
                    [&queued](const ClaimedSend& s) { return s.recordId == queued->recordId; });
                if (send == hold.handover.end())
                    continue;
                applyClaimedSend(*queued, *send);
                // The changed entry is written back to the queue, so the `entry` passed in may now
                // be out of date.
                queue.put(id, std::move(*queued));
            }
        }
        break;
    case MonitorClaims::State::Busy:
        may = false;
        break;
    case MonitorClaims::State::Unavailable:
        // Unavailable leaves `may` true: entries are typed without coordination.
        reportOnce(hold.problem);
        break;
    }
    // Busy answers are cached too, so the user's later entries in this pass are refused without
    // asking again.
    m_answers[entry.user] = may;
    return may;
}

void ClaimGate::noteSent(const SendQueueEntry& entry, WindowHandle target, bool dropped,
                         Moment dueAgain, Moment now) {
    // A send without a record key could never be matched in a handover, so it is not recorded.
    if (m_claims == nullptr || entry.immediate || entry.recordId == 0)
        return;
    m_claims->noteSent(entry.user, {entry.recordId, target, dropped, dropped ? 0 : dueAgain, now});
}

void ClaimGate::reportOnce(const std::string& problem) {
    if (m_reported)
        return;
    m_reported = true;
    m_ui.message(
        {"Window Monitor", unavailableClaimsText(problem), Icon::Exclamation, ButtonOk, ButtonOk});
}

} // namespace vn
