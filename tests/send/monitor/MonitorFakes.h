/*
 * Test doubles for the vault monitor: a clock that can run a hook during a wait, a send port that
 * matches windows from a list and records every send with its time, an entry source that hands out
 * monitored entries per user, and a notices sink that records what was posted. Tests fill the
 * public vectors and maps, drive the monitor, then read back sent, activated, loads and posted.
 * FakeSendPort holds the clock by reference, so the clock must outlive it and each send is stamped
 * with the time of day it happened.
 */
#pragma once

#include "framework/runtime/DayNumber.h"
#include "framework/runtime/Utf8.h"
#include "framework/seams/Clock.h"
#include "framework/seams/ScriptedUserInterface.h"
#include "send/monitor/MonitorPass.h"
#include "send/monitor/MonitoredEntrySource.h"
#include "send/monitor/SendPort.h"
#include "send/monitor/VaultMonitor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vn::testing_support {

// A clock that can run something while a pass waits (a window closing meanwhile).
class HookedClock : public FakeClock {
public:
    using FakeClock::FakeClock;
    // The base wait moves the clock first, so the hook sees the later time, as a change made while
    // typing pauses would.
    void wait(long hundredths) override {
        FakeClock::wait(hundredths);
        if (onWait)
            onWait();
    }
    // Left empty when unset; the check before the call makes an empty hook do nothing.
    std::function<void()> onWait;
};

// Windows with a title and the texts inside; matching by whole title or a leading "*" pattern
// is enough here (the full rules are tested with the locator).
class FakeSendPort : public SendPort {
public:
    struct Window {
        WindowHandle handle;
        std::string title;
        std::string contents;
    };
    struct Sent {
        WindowHandle window;
        std::string text;
        bool direct;
        long at;
    };

    explicit FakeSendPort(Clock& clock) : m_clock(clock) {}

    // Returns the first window in list order whose title matches and whose contents contain the
    // given text, so an empty contents string matches any window; returns 0 when none do. A
    // leading "*" turns the rest into a case-insensitive substring search, so "*bank" matches "My
    // Bank - login".
    WindowHandle findWindow(const std::string& pattern, const std::string& contents) override {
        ++finds;
        lastContents = contents;
        for (const Window& w : windows) {
            const bool titleMatches =
                pattern.starts_with("*")
                    ? toUpperAscii(w.title).find(toUpperAscii(pattern.substr(1))) !=
                          std::string::npos
                    : equalsIgnoreCase(w.title, pattern);
            if (titleMatches && w.contents.find(contents) != std::string::npos)
                return w.handle;
        }
        return 0;
    }
    void activate(WindowHandle window) override { activated.push_back(window); }
    WindowHandle ownFocusWindow() override { return ownFocus; }
    // Records the send at the current time of day and returns nextOutcome unchanged, so a failure
    // set by a test repeats until the test sets another outcome.
    SendOutcome send(WindowHandle window, const std::string& text, bool direct) override {
        sent.push_back({window, text, direct, m_clock.timeOfDay()});
        return nextOutcome;
    }

    std::vector<Window> windows;
    WindowHandle ownFocus = 0;
    std::vector<Sent> sent;
    std::vector<WindowHandle> activated;
    int finds = 0;
    std::string lastContents;
    SendOutcome nextOutcome;

private:
    Clock& m_clock;
};

// Monitored entries by user, as the data layer would read them.
class FakeEntrySource : public MonitoredEntrySource {
public:
    // map::operator[] creates an empty list for an unknown user, so a load for them is still
    // counted but visits nothing.
    void forEachMonitored(const std::string& user,
                          const std::function<void(const Loaded&)>& visit) override {
        ++loads[user];
        for (const Loaded& loaded : byUser[user])
            visit(loaded);
    }

    // An entry typing its own name: "[Name]" with the name field set to the text.
    void addEntry(const std::string& user, const std::string& title, const std::string& typed,
                  long secondsToWait = 0, long doNotRepeat = 0) {
        // The typed texts are kept here and assigned to the entries by index in refreshViews, so
        // byUser and m_texts must keep the same length and order for each user.
        auto& texts = m_texts[user];
        texts.push_back(typed);
        Loaded loaded;
        loaded.source.windowTitle = title;
        loaded.source.sendText = "[Name]";
        loaded.source.user = user;
        loaded.source.service = title + " service";
        loaded.source.secondsToWait = secondsToWait;
        loaded.source.doNotRepeatSeconds = doNotRepeat;
        // Ids count up across every user of this source, so no two entries share a record id.
        loaded.source.recordId = ++m_lastRecordId;
        byUser[user].push_back(loaded);
        refreshViews(user);
    }

    std::map<std::string, std::vector<Loaded>> byUser;
    std::map<std::string, int> loads;

private:
    // Reassigns every entry's name from the stored texts, not only the newest entry's.
    void refreshViews(const std::string& user) {
        auto& entries = byUser[user];
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].source.fields.name = m_texts[user][i];
    }
    std::map<std::string, std::vector<std::string>> m_texts;
    std::int64_t m_lastRecordId = 0; // record keys count from 1, as in the table
};

class RecordingNotices : public VaultNotices {
public:
    // Each notice is recorded as a short word in call order, so tests can check both which notices
    // were posted and their order.
    void postSendNow() override { posted.push_back("send-now"); }
    void postMinimiseForSend() override { posted.push_back("minimise"); }
    void postRegisterChanged() override { posted.push_back("register"); }
    std::vector<std::string> posted;
};

// Builds a time of day with joinTime; at(10, 0) is 10:00, and the monitor tests divide differences
// by 100 to get seconds, so the unit is hundredths.
inline long at(int hours, int minutes, int seconds = 0, int hundredths = 0) {
    return joinTime(hours, minutes, seconds, hundredths);
}

} // namespace vn::testing_support
