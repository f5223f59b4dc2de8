#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace vn {

// The users whose password lists are open, with what the monitor still has to do for each:
// Added (load the user's monitored entries), Changed (load them afresh), Closed (drop them),
// or Current. Shares its lock with the send queue.
class OpenListRegister {
public:
    enum class Status { Current, Added, Changed, Closed };
    struct Entry {
        std::string user;
        Status status = Status::Current;
        int openLists = 0; // a user stays monitored while any of their lists is open
        bool operator==(const Entry&) const = default;
    };

    explicit OpenListRegister(std::mutex& lock) : m_lock(lock) {}

    // A list opened for the user: Added when the user is new here, else Changed.
    void listOpened(const std::string& user);
    // A list closed: Closed once the user's last list is gone.
    void listClosed(const std::string& user);
    // An entry with the monitor flag saved.
    void entryChanged(const std::string& user);
    // Every registered user to be loaded afresh (the monitor was switched on).
    void markAllAdded();

    // In ascending order of user name.
    std::vector<Entry> entries() const;
    bool empty() const;
    // Users with their lists open, in order, for the status bar.
    std::vector<std::string> users() const;

    // Records that the work for the user has been done: Closed users leave the register, the
    // others become Current.
    void settle(const std::string& user, Status handled);

private:
    std::vector<Entry>::iterator find(const std::string& user);
    Entry& entryFor(const std::string& user);

    std::mutex& m_lock;
    std::vector<Entry> m_entries;
};

} // namespace vn
