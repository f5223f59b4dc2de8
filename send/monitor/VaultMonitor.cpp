/*
 * Runs the vault's monitor on the main window's side. List windows feed the open-list register and
 * queue on-demand sends, each posting a notice; onRegisterChanged turns the register's statuses
 * into loads and drops in the queue. Timer ticks and send-now notices run MonitorPass, and because
 * passes let events run, a send-now notice arriving during one is served by runPasses once that
 * pass ends.
 */
#include "send/monitor/VaultMonitor.h"

#include "framework/runtime/Utf8.h"
#include "framework/seams/Clock.h"
#include "framework/seams/UserInterface.h"
#include "send/monitor/MonitorClaims.h"
#include "send/monitor/MonitoredEntrySource.h"
#include "send/monitor/QueueEntries.h"

namespace vn {

// With error text "Bad key  " and number 5 the second line reads "Bad key 5.".
std::string decryptFailureText(const std::string& cipherError, int cipherErrorNumber) {
    return "Error decrypting for this service.\n" + trimRight(cipherError) + " " +
           std::to_string(cipherErrorNumber) + ".";
}

VaultMonitor::VaultMonitor(MonitorPass::Services services, VaultNotices& notices,
                           MonitoredEntrySource& entries, bool monitorAtStart)
    : m_services(services), m_pass(m_queue, services), m_notices(notices), m_entries(entries),
      m_monitorOn(monitorAtStart) {}

VaultMonitor::~VaultMonitor() {
    if (MonitorClaims* claims = m_pass.claims())
        claims->releaseAll();
}

void VaultMonitor::useClaims(MonitorClaims* claims) {
    if (MonitorClaims* earlier = m_pass.claims(); earlier && earlier != claims)
        earlier->releaseAll();
    m_pass.useClaims(claims);
}

void VaultMonitor::queueOnDemand(const SendSource& source) {
    SendQueueEntry entry = onDemandEntry(source, m_services.clock.now(), QueueOwner::Vault);
    // With the monitor off, ticks run no pass until a send-now notice has set the flag, so one is
    // posted here.
    if (!m_monitorOn)
        m_notices.postSendNow();
    m_notices.postMinimiseForSend();
    m_queue.add(std::move(entry));
}

void VaultMonitor::listOpened(const std::string& user) {
    m_register.listOpened(user);
    m_notices.postRegisterChanged();
}

void VaultMonitor::listClosed(const std::string& user) {
    m_register.listClosed(user);
    m_notices.postRegisterChanged();
}

void VaultMonitor::monitoredEntrySaved(const std::string& user) {
    m_register.entryChanged(user);
    m_notices.postRegisterChanged();
}

void VaultMonitor::onTimerTick() {
    // A tick during a pass (its waits let the timer run) is covered by that pass.
    if (m_pass.running())
        return;
    if (!m_queue.empty() && (m_monitorOn || m_sendNow))
        runPasses(m_sendNow);
}

void VaultMonitor::onSendNowNotice() {
    // Once set, the flag stays: later ticks keep delivering on-demand sends with the monitor off.
    m_sendNow = true;
    if (m_pass.running()) {
        m_sendNowPending = true; // served as soon as the pass under way has ended
        return;
    }
    runPasses(true);
}

void VaultMonitor::runPasses(bool sendNow) {
    m_pass.run(m_monitorOn, sendNow);
    // Each pass may receive further notices while it waits; passes repeat until one ends with none
    // pending.
    while (m_sendNowPending) {
        m_sendNowPending = false;
        m_pass.run(m_monitorOn, true);
    }
}

void VaultMonitor::onEmptyQueueNotice() {
    m_queue.clear();
}

void VaultMonitor::onRegisterChanged() {
    // With no list open no monitored entry stays; an on-demand send belongs to no list and
    // still goes out.
    MonitorClaims* claims = m_pass.claims();
    if (m_register.empty()) {
        m_queue.removeMonitored();
        if (claims)
            claims->releaseAll();
        return;
    }
    // Works on a copy. settle only acts when the status is still the one handled here, and Current
    // users are skipped without settling.
    for (const OpenListRegister::Entry& entry : m_register.entries()) {
        switch (entry.status) {
        case OpenListRegister::Status::Added:
            loadUser(entry.user);
            break;
        case OpenListRegister::Status::Changed:
            m_queue.removeUser(entry.user);
            loadUser(entry.user);
            break;
        case OpenListRegister::Status::Closed:
            m_queue.removeUser(entry.user);
            if (claims)
                claims->release(entry.user);
            break;
        case OpenListRegister::Status::Current:
            continue;
        }
        m_register.settle(entry.user, entry.status);
    }
    // Settling Closed users removes them, so the register may only now be empty.
    if (m_register.empty()) {
        m_queue.removeMonitored();
        if (claims)
            claims->releaseAll();
    }
}

void VaultMonitor::loadUser(const std::string& user) {
    // A failed decipher shows its message and the entry is still queued from the source it came
    // with.
    m_entries.forEachMonitored(user, [this, &user](const MonitoredEntrySource::Loaded& loaded) {
        if (loaded.decryptFailed) {
            m_services.ui.message({trimRight(loaded.source.service),
                                   decryptFailureText(loaded.cipherError, loaded.cipherErrorNumber),
                                   Icon::Exclamation, ButtonOk, ButtonOk});
        }
        SendSource source = loaded.source;
        source.user = user;
        m_queue.add(monitoredEntry(source, m_services.clock.now(), QueueOwner::Vault));
    });
}

void VaultMonitor::setMonitor(bool on) {
    if (on) {
        m_monitorOn = true;
        // Drops on-demand sends too. The reload happens when the posted notice reaches
        // onRegisterChanged, which loads every user that is not Closed as Added.
        m_queue.clear();
        m_register.markAllAdded();
        m_notices.postRegisterChanged();
    } else {
        m_monitorOn = false;
        m_queue.clear();
        // Another program may type the entries meanwhile.
        if (MonitorClaims* claims = m_pass.claims())
            claims->releaseAll();
    }
}

std::string VaultMonitor::indicator() const {
    return m_monitorOn && !m_queue.empty() ? "*" : " ";
}

std::string VaultMonitor::statusText() const {
    if (!m_monitorOn)
        return "Monitor Off";
    // At most the first two users in name order are named: Anne, Bob and Carl give "Monitoring
    // Anne, Bob".
    const std::vector<std::string> users = m_register.users();
    std::string text = "Monitoring ";
    if (!users.empty())
        text += users[0];
    if (users.size() > 1)
        text += ", " + users[1];
    return text;
}

} // namespace vn
