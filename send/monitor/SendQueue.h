#pragma once

#include "send/monitor/SendQueueEntry.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace vn {

// The in-memory send queue, kept in ascending order of window title. Several threads add to it
// while the monitor pass works through it, so every call takes the lock that the queue shares
// with the open-list register; no call holds it across a wait.
//
// Entries are named by an id that stays valid while the entry is queued: a pass takes the ids
// in order when it starts and visits them one by one, so entries added or deleted meanwhile by
// other threads never make it skip or repeat one.
class SendQueue {
public:
    using Id = std::uint64_t;

    explicit SendQueue(std::mutex& lock) : m_lock(lock) {}

    // Inserted after the entries with the same title.
    Id add(SendQueueEntry entry);
    std::vector<Id> idsInOrder() const;
    // Nothing for an entry that has left the queue or is being typed (claimed).
    std::optional<SendQueueEntry> get(Id id) const;
    // Marks the entry as being typed, so that nothing else sends it meanwhile; false when it
    // has left the queue or is claimed already. put() and release() end the claim.
    bool claim(Id id);
    void release(Id id);
    // False when the entry has left the queue meanwhile.
    bool put(Id id, SendQueueEntry entry);
    bool remove(Id id);
    void clear();
    void removeUser(const std::string& user);
    // Drops the monitored entries and keeps the on-demand sends, which belong to no list.
    void removeMonitored();
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    std::vector<SendQueueEntry> entries() const;

private:
    struct Slot {
        Id id;
        SendQueueEntry entry;
        bool claimed = false;
    };
    std::vector<Slot>::iterator find(Id id);

    std::mutex& m_lock;
    std::vector<Slot> m_slots;
    Id m_nextId = 1;
};

} // namespace vn
