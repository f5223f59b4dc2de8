#pragma once

#include "send/monitor/MonitorPass.h"
#include "send/monitor/OpenListRegister.h"
#include "send/monitor/SendQueue.h"
#include "send/monitor/SendSource.h"

#include <atomic>
#include <mutex>
#include <string>

namespace vn {

class MonitorClaims;
class MonitoredEntrySource;

// Notices the vault's main window receives from the monitor and the list windows; the window
// delivers each one to itself as a queued call, so they run on its own thread.
class VaultNotices {
public:
    virtual ~VaultNotices() = default;
    virtual void postSendNow() = 0;
    virtual void postMinimiseForSend() = 0;
    virtual void postRegisterChanged() = 0;
};

// The vault's send queue, open-list register and monitor switch, driven by the main window's
// timer and notices. List windows queue on-demand sends and report their users here.
class VaultMonitor {
public:
    VaultMonitor(MonitorPass::Services services, VaultNotices& notices,
                 MonitoredEntrySource& entries, bool monitorAtStart);
    ~VaultMonitor();
    VaultMonitor(const VaultMonitor&) = delete;
    VaultMonitor& operator=(const VaultMonitor&) = delete;

    // Shares the typing of monitored entries with other programs on the same data folder: a
    // registered user's claim is taken by the pass that first wants to type one of the user's
    // entries and released when the user's last list closes or the monitor is switched off.
    // nullptr (the default) types without asking. The claims must outlive the monitor.
    void useClaims(MonitorClaims* claims);

    // The list window's "Send" for a deciphered entry.
    void queueOnDemand(const SendSource& source);

    // The open-list register; each change notifies the main window.
    void listOpened(const std::string& user);
    void listClosed(const std::string& user);
    void monitoredEntrySaved(const std::string& user);

    // Main window side.
    void onTimerTick();
    void onSendNowNotice();
    void onEmptyQueueNotice();
    void onRegisterChanged();
    // The monitor command: on reloads every registered user's monitored entries, off empties
    // the queue.
    void setMonitor(bool on);

    bool monitorOn() const { return m_monitorOn; }
    // "*" while the monitor is on and something is queued, else a blank.
    std::string indicator() const;
    // "Monitoring Anne, Bob" or "Monitor Off".
    std::string statusText() const;

    SendQueue& queue() { return m_queue; }
    OpenListRegister& openLists() { return m_register; }

private:
    void loadUser(const std::string& user);
    // A pass, then the send-now notices that came in while it ran.
    void runPasses(bool sendNow);

    std::mutex m_lock; // one lock for the queue and the register
    SendQueue m_queue{m_lock};
    OpenListRegister m_register{m_lock};
    MonitorPass::Services m_services;
    MonitorPass m_pass;
    VaultNotices& m_notices;
    MonitoredEntrySource& m_entries;
    std::atomic<bool> m_monitorOn;
    bool m_sendNow = false;
    bool m_sendNowPending = false;
};

// "Error decrypting for this service." and the cipher's error, as shown while loading.
std::string decryptFailureText(const std::string& cipherError, int cipherErrorNumber);

} // namespace vn
