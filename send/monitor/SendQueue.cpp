/*
 * Keeps slots of id, entry and claim flag in a vector sorted by window title, with every public
 * call under the shared lock; find runs only while that lock is held. A pass reads idsInOrder,
 * fetches each entry with get, claims it while typing, and ends the claim with put when re-arming
 * or release, or drops it with remove. Ids come from a counter starting at 1 and are never reused,
 * so an id a pass holds never names a different entry.
 */
#include "send/monitor/SendQueue.h"

#include <algorithm>

namespace vn {

SendQueue::Id SendQueue::add(SendQueueEntry entry) {
    std::lock_guard guard(m_lock);
    const Id id = m_nextId++;
    // upper_bound puts the new slot after equal titles: with titles A, B, B, another B lands at
    // index 3, so entries sharing a title keep the order they were added in.
    const auto at = std::upper_bound(
        m_slots.begin(), m_slots.end(), entry.windowTitle,
        [](const std::string& title, const Slot& slot) { return title < slot.entry.windowTitle; });
    m_slots.insert(at, Slot{id, std::move(entry), false});
    return id;
}

std::vector<SendQueue::Id> SendQueue::idsInOrder() const {
    std::lock_guard guard(m_lock);
    std::vector<Id> ids;
    ids.reserve(m_slots.size());
    for (const Slot& slot : m_slots)
        ids.push_back(slot.id);
    return ids;
}

std::vector<SendQueue::Slot>::iterator SendQueue::find(Id id) {
    return std::find_if(m_slots.begin(), m_slots.end(),
                        [id](const Slot& slot) { return slot.id == id; });
}

std::optional<SendQueueEntry> SendQueue::get(Id id) const {
    std::lock_guard guard(m_lock);
    for (const Slot& slot : m_slots)
        if (slot.id == id && !slot.claimed)
            return slot.entry;
    return std::nullopt;
}

bool SendQueue::claim(Id id) {
    std::lock_guard guard(m_lock);
    auto it = find(id);
    if (it == m_slots.end() || it->claimed)
        return false;
    it->claimed = true;
    return true;
}

void SendQueue::release(Id id) {
    std::lock_guard guard(m_lock);
    if (auto it = find(id); it != m_slots.end())
        it->claimed = false;
}

bool SendQueue::put(Id id, SendQueueEntry entry) {
    std::lock_guard guard(m_lock);
    auto it = find(id);
    if (it == m_slots.end())
        return false;
    const bool sameTitle = it->entry.windowTitle == entry.windowTitle;
    it->entry = std::move(entry);
    // Putting ends the claim; a changed title moves the slot to its sorted place, after any equal
    // titles.
    it->claimed = false;
    if (!sameTitle) {
        Slot moved = std::move(*it);
        m_slots.erase(it);
        const auto at = std::upper_bound(m_slots.begin(), m_slots.end(), moved.entry.windowTitle,
                                         [](const std::string& title, const Slot& slot) {
                                             return title < slot.entry.windowTitle;
                                         });
        m_slots.insert(at, std::move(moved));
    }
    return true;
}

bool SendQueue::remove(Id id) {
    std::lock_guard guard(m_lock);
    auto it = find(id);
    if (it == m_slots.end())
        return false;
    m_slots.erase(it);
    return true;
}

void SendQueue::clear() {
    std::lock_guard guard(m_lock);
    m_slots.clear();
}

void SendQueue::removeUser(const std::string& user) {
    std::lock_guard guard(m_lock);
    std::erase_if(m_slots, [&user](const Slot& slot) { return slot.entry.user == user; });
}

void SendQueue::removeMonitored() {
    std::lock_guard guard(m_lock);
    // immediate marks on-demand sends, so only those stay.
    std::erase_if(m_slots, [](const Slot& slot) { return !slot.entry.immediate; });
}

std::size_t SendQueue::size() const {
    std::lock_guard guard(m_lock);
    return m_slots.size();
}

std::vector<SendQueueEntry> SendQueue::entries() const {
    std::lock_guard guard(m_lock);
    std::vector<SendQueueEntry> result;
    for (const Slot& slot : m_slots)
        result.push_back(slot.entry);
    return result;
}

} // namespace vn
