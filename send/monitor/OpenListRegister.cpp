/*
 * Keeps one entry per user in ascending order of name, counting that user's open lists and
 * recording the work still due. Every public call takes the lock shared with the send queue, and
 * find and entryFor run only under it. The monitor reads entries(), acts on each status, then
 * calls settle with the status it handled, so a change that arrives meanwhile survives for the
 * next notice.
 */
#include "send/monitor/OpenListRegister.h"

#include <algorithm>

namespace vn {

std::vector<OpenListRegister::Entry>::iterator OpenListRegister::find(const std::string& user) {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&user](const Entry& e) { return e.user == user; });
}

OpenListRegister::Entry& OpenListRegister::entryFor(const std::string& user) {
    auto it = find(user);
    if (it != m_entries.end())
        return *it;
    // lower_bound keeps the vector sorted, so entries() and users() come out in name order.
    const auto at =
        std::lower_bound(m_entries.begin(), m_entries.end(), user,
                         [](const Entry& e, const std::string& u) { return e.user < u; });
    return *m_entries.insert(at, Entry{user, Status::Added, 0});
}

void OpenListRegister::listOpened(const std::string& user) {
    std::lock_guard guard(m_lock);
    // Checked before entryFor, which would insert the user: a user still listed as Closed who
    // opens a list again becomes Changed, with openLists going from 0 to 1.
    const bool known = find(user) != m_entries.end();
    Entry& entry = entryFor(user);
    entry.status = known ? Status::Changed : Status::Added;
    ++entry.openLists;
}

void OpenListRegister::listClosed(const std::string& user) {
    std::lock_guard guard(m_lock);
    auto it = find(user);
    if (it == m_entries.end())
        return;
    // With two lists open, the first close leaves 1 and the status as it was; the second reaches 0
    // and marks Closed, and the clamp keeps the count from going below 0.
    if (--it->openLists <= 0) {
        it->openLists = 0;
        it->status = Status::Closed;
    }
}

void OpenListRegister::entryChanged(const std::string& user) {
    std::lock_guard guard(m_lock);
    auto it = find(user);
    // Only users with an open list are monitored by this program.
    if (it != m_entries.end() && it->status != Status::Closed)
        it->status = it->status == Status::Added ? Status::Added : Status::Changed;
}

void OpenListRegister::markAllAdded() {
    std::lock_guard guard(m_lock);
    // Closed users are left as they are, so they are still dropped when the register is next
    // handled.
    for (Entry& e : m_entries)
        if (e.status != Status::Closed)
            e.status = Status::Added;
}

std::vector<OpenListRegister::Entry> OpenListRegister::entries() const {
    std::lock_guard guard(m_lock);
    return m_entries;
}

bool OpenListRegister::empty() const {
    std::lock_guard guard(m_lock);
    return m_entries.empty();
}

std::vector<std::string> OpenListRegister::users() const {
    std::lock_guard guard(m_lock);
    std::vector<std::string> result;
    for (const Entry& e : m_entries)
        result.push_back(e.user);
    return result;
}

void OpenListRegister::settle(const std::string& user, Status handled) {
    std::lock_guard guard(m_lock);
    auto it = find(user);
    if (it == m_entries.end() || it->status != handled)
        return; // changed again meanwhile: the next notice deals with it
    if (handled == Status::Closed)
        m_entries.erase(it);
    else
        it->status = Status::Current;
}

} // namespace vn
